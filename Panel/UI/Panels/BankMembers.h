// What the two banks share: their eight members found by name ("pad1".."pad8", "knob1".."knob8") and
// handed out by position.
#pragma once

#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <string>
#include <vector>

namespace Orb
{

// The eight members in order; a member that is missing or of another class fails the bank with E_FAIL.
template <class Member>
std::vector<RCPtr<Member>> FindBankMembers(LControl& bank, const char16_t* prefix, const ThrowSite& site)
{
    std::vector<RCPtr<Member>> members;
    for (int i = 1; i <= 8; ++i)
    {
        const std::u16string name = prefix + std::u16string(1, char16_t(u'0' + i));
        RCPtr<Member> member(dynamic_cast<Member*>(bank.FindChildByName(WString(name.c_str())).Get()));
        if (!member)
            ThrowFailedResult(site, E_FAIL);
        members.push_back(member);
    }
    return members;
}

// The member at that position, empty outside the bank.
template <class Interface, class Member>
RCPtr<Interface> BankMemberAt(const std::vector<RCPtr<Member>>& members, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(members.size()))
        return {};
    return RCPtr<Interface>(members[static_cast<size_t>(index)].Get());
}

} // namespace Orb
