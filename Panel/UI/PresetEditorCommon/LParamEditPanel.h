// What every parameter edit panel shares: it finds the child controls its layout names, keeps the value
// it was last given, hands the whole value to the top-level module whenever the user changes one child,
// and shows a value from the engine in its children.
//
// The kept value is the truth: an edit changes only the bytes of the edited field, so a byte the
// children cannot show (hidden, out of range, naming no item) goes back exactly as it came.
#pragma once

#include "OrbFramework/Controls/ControlClass/LControlClass.h"
#include "OrbFramework/Controls/Panel/LPanel.h"
#include "OrbFramework/Utilities/Storage/Variant.h"
#include "Panel/UI/PresetEditorCommon/ParamByteLayout.h"

#include <vector>

class LParameterizedModule;

namespace Orb
{

class LParamEditPanel : public LControlClass<LParamEditPanel, LPanel>
{
public:
    LParamEditPanel(LControl* parent, const WString& name, const ParamLayout& layout);

    int32_t Initialize() override;

    // Shows a value of the layout's length in the children (E_FAIL and no change for another length).
    int32_t ApplyValue(const Variant& value);

    // The value the panel would send now (empty before it was given or edited one).
    const ParamBytes& GetKeptValue() const { return mValue; }
    const ParamLayout& GetLayout() const { return mLayout; }
    // The child control showing a field (after Initialize).
    RCPtr<LControl> GetFieldControl(const ParamField& field) const;

protected:
    ~LParamEditPanel() override;

    // The module the panel is in the parameter tree, for its id.
    virtual LParameterizedModule& GetPanelModule() = 0;

private:
    int32_t OnChildChange(const RCPtr<LNotificationDistributor>& sender,
                          const RCPtr<LNotification>& notification);
    int CurrentSetting(const ParamField& field) const;
    void SendValue();

    const ParamLayout& mLayout;
    std::vector<RCPtr<LControl>> mFields; // in the layout's order
    ParamBytes mValue;
    bool mApplying = false;
};

} // namespace Orb
