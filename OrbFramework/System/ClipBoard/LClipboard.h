// The application's one clipboard service. It routes the edit requests ("NID_EDIT_DELETE_REQ",
// "NID_EDIT_CUT_REQ", "NID_EDIT_COPY_REQ", "NID_EDIT_PASTE_REQ" on the application centre) to the edit
// target of the focused control of the active window, and moves clipboard items between the program
// and the system clipboard: text items go out as text; any other item stays in the program and only
// the private marker goes out, and while the marker is there the program's item stays current.
#pragma once

#include "OrbFramework/Notification/LNotificationClient.h"
#include "OrbFramework/Notification/NotificationHandler.h"
#include "OrbFramework/objectbase/RCPtr.h"
#include "Platform/Window/Clipboard.h"

#include <cstdint>
#include <memory>

namespace Orb
{

class LControl;

class LClipboard : public LNotificationClient
{
public:
    // Edit operation codes (the control base's edit operations take the same).
    enum EditOperation : int32_t
    {
        kEditDelete = 0,
        kEditCut = 1,
        kEditCopy = 2,
        kEditPaste = 3
    };

    // Over the given clipboard; null: the desktop's (SDL).
    explicit LClipboard(std::unique_ptr<Platform::Clipboard> clipboard = nullptr);
    static RCPtr<LClipboard> Create(std::unique_ptr<Platform::Clipboard> clipboard = nullptr);

    // Registers the four edit handlers on the application centre: 0, or E_FAIL when a registration
    // failed (nothing stays registered then).
    virtual int32_t Initialize();
    // The same on another source of the requests (null: none, which fails).
    int32_t InitializeOn(const RCPtr<LNotificationDistributor>& source);
    bool IsInitialized() const { return mInitialized; }
    bool CanExecute(int32_t operation);
    // 1 when nothing was done, else the edit target's result.
    int32_t Execute(int32_t operation);
    // The current item: the program's own while it is on the clipboard, else a new text item with the
    // clipboard's text, else null.
    RCPtr<LRefCountedObject> GetContent();
    // 0; E_FAIL when the clipboard refused it; 1 while another SetContent runs. A null item only empties
    // the program's cache.
    int32_t SetContent(const RCPtr<LRefCountedObject>& item);
    // Another program took the clipboard: the program's own item is gone.
    void OnClipboardLost();

    Platform::Clipboard& GetPlatformClipboard() { return *mClipboard; }

    int32_t ReleaseInternalReferences() override;
    int32_t ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                const RCPtr<LNotification>& notification) override;
    int32_t Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name) override;

protected:
    ~LClipboard() override;

private:
    using Handler = LNotificationHandler<LClipboard>;

    // The handler of one edit request; it answers 1 whatever the edit gave.
    template <int32_t Operation>
    int32_t OnEditRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
    {
        Execute(Operation);
        return 1;
    }
    RCPtr<LControl> FindEditTarget();

    std::unique_ptr<Platform::Clipboard> mClipboard;
    RCPtr<Handler> mHandlers;
    uint32_t mSequence = 0;
    RCPtr<LRefCountedObject> mItem;
    bool mInitialized = false;
    bool mWriting = false;
};

// The application's clipboard service while one is installed (the framework application installs it
// when it is made, connects it to the edit requests at start-up and removes it at shut-down); null
// otherwise.
LClipboard* GetClipboard();
void SetClipboard(const RCPtr<LClipboard>& clipboard);

} // namespace Orb
