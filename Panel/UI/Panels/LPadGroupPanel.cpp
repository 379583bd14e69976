/*
 * Sets up a pad bank panel. After the base panel's set-up succeeds, it collects its LPadEditPanel
 * members under the name "pad" and hands them out by index as pads.
 */
#include "Panel/UI/Panels/LPadGroupPanel.h"

#include "Panel/UI/Panels/BankMembers.h"

namespace Orb
{

LPadGroupPanel::LPadGroupPanel(LControl* parent, const WString& name) : LControlClass(parent, name) {}

LPadGroupPanel::~LPadGroupPanel() = default;

int32_t LPadGroupPanel::Initialize()
{
    const int32_t result = LPanel::Initialize();
    // A failed base set-up returns its negative code before any member is looked up, so mMembers
    // stays empty.
    if (result < 0)
        return result;
    CreateClassHandler();
    mMembers = FindBankMembers<LPadEditPanel>(*this, u"pad", ORB_THROW_SITE);
    return result;
}

RCPtr<IPad> LPadGroupPanel::GetPad(int32_t index)
{
    return BankMemberAt<IPad>(mMembers, index);
}

} // namespace Orb
