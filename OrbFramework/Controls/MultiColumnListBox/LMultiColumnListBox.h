// A table shown as a row of list boxes, one per column ("listboxNoScroll1", "listboxNoScroll2", ...),
// with an optional header button above each ("buttonColumnHeader1", ...), registered as
// "Framework.listbox2ColumnSortable". The columns hold the same rows: selecting, hovering or scrolling in
// one is mirrored in the others, and a header click sorts every column by that column's texts,
// ascending first, then alternating. A sort by a column the table does not have is refused.
#pragma once

#include "OrbFramework/Controls/Button/LButton.h"
#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/ListBox/LListBox.h"
#include "OrbFramework/Controls/Panel/LPanel.h"

#include <vector>

namespace Orb
{

class LMultiColumnListBox : public LControlClass<LMultiColumnListBox, LPanel>
{
public:
    LMultiColumnListBox(LControl* parent, const WString& name);

    // 0; E_INVALIDARG for a column the table does not have (nothing changes).
    int32_t PerformSort(int32_t column);
    // Whether the texts compare below, folding A-Z to a-z and comparing other units as they are.
    static bool KeyLess(const WString& a, const WString& b);

    uint32_t GetColumnCount() const { return uint32_t(mColumns.size()); }
    const RCPtr<LListBox>& GetColumn(uint32_t index) const { return mColumns[index]; }
    uint32_t GetHeaderCount() const { return uint32_t(mHeaders.size()); }
    bool IsNextSortAscending(uint32_t column) const
    {
        return column < mNextAscending.size() && mNextAscending[column];
    }

    // ---- Overrides ----
    int32_t ScrollContent(const PointD& oldOffset, const PointD& newOffset) override;
    int32_t OnChildChanged(LControl* child) override;
    RectD GetClientSize() const override;
    // The panel's result; with header buttons, 1 when there are as many as columns, else 0.
    int32_t Initialize() override;
    int32_t OnCreated() override;

protected:
    ~LMultiColumnListBox() override = default;

private:
    using Member = int32_t (LMultiColumnListBox::*)(const RCPtr<LNotificationDistributor>&,
                                                    const RCPtr<LNotification>&);

    int32_t OnColumnItemHoverChanged(const RCPtr<LNotificationDistributor>& sender,
                                     const RCPtr<LNotification>& notification);
    int32_t OnColumnSelectionChanged(const RCPtr<LNotificationDistributor>& sender,
                                     const RCPtr<LNotification>& notification);
    int32_t OnColumnItemActivated(const RCPtr<LNotificationDistributor>& sender,
                                  const RCPtr<LNotification>& notification);
    int32_t OnColumnItemDoubleClicked(const RCPtr<LNotificationDistributor>& sender,
                                      const RCPtr<LNotification>& notification);
    int32_t OnColumnScrollOffsetChanged(const RCPtr<LNotificationDistributor>& sender,
                                        const RCPtr<LNotification>& notification);
    int32_t OnColumnClientExtentChanged(const RCPtr<LNotificationDistributor>& sender,
                                        const RCPtr<LNotification>& notification);
    int32_t OnHeaderClicked(const RCPtr<LNotificationDistributor>& sender,
                            const RCPtr<LNotification>& notification);

    void Subscribe(Member member, LControl* sender, const char16_t* id);
    int32_t ColumnIndexOf(const LNotificationDistributor* sender) const;
    void ApplyColumnSizeLimits();
    void UpdateClientExtent();
    static RCPtr<LNotificationDistributor> AsSender(LControl* control)
    {
        return RCPtr<LNotificationDistributor>(control);
    }

    std::vector<RCPtr<LListBox>> mColumns;
    std::vector<RCPtr<LButton>> mHeaders;
    std::vector<bool> mNextAscending;
};

} // namespace Orb
