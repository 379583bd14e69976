#include "Panel/UI/Panels/LKnobGroupPanel.h"

#include "OrbFramework/objectbase/OrbResult.h"

#include <string>

namespace Orb
{

LKnobGroupPanel::LKnobGroupPanel(LControl* parent, const WString& name) : LControlClass(parent, name) {}

LKnobGroupPanel::~LKnobGroupPanel() = default;

int32_t LKnobGroupPanel::Initialize()
{
    const int32_t result = LPanel::Initialize();
    if (result < 0)
        return result;
    CreateClassHandler();
    mMembers.clear();
    for (int i = 1; i <= 8; ++i)
    {
        const std::u16string name = u"knob" + std::u16string(1, char16_t(u'0' + i));
        RCPtr<LKnobEditPanel> member(
            dynamic_cast<LKnobEditPanel*>(FindChildByName(WString(name.c_str())).Get()));
        if (!member)
            ORB_THROW_FAILED_RESULT(E_FAIL);
        mMembers.push_back(member);
    }
    return result;
}

RCPtr<IHardwareKnob> LKnobGroupPanel::GetKnob(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(mMembers.size()))
        return {};
    return RCPtr<IHardwareKnob>(mMembers[static_cast<size_t>(index)].Get());
}

} // namespace Orb
