/*
 * Holds the table lookups behind the inline case mapping of StringCase.h and the case-insensitive
 * comparison of zero-terminated texts. Each direction has a 65536-entry table that is filled from
 * the generated runs on first use. Every unit maps to itself unless a run shifts it by that run's
 * delta. CompareNoCase lowers both texts unit by unit and orders them by the unsigned value of the
 * lowered units.
 */
#include "OrbFramework/Utilities/Storage/StringCase.h"

#include "OrbFramework/Utilities/Storage/StringCaseMapping_p.h"

#include <memory>
#include <type_traits>

namespace Orb
{

namespace CaseMappingDetail
{
namespace
{

// A full table of the 65536 units, built once from the runs on first use.
class CaseTable
{
public:
    CaseTable(const CaseRun* runs, size_t count) : mUnits(new char16_t[0x10000])
    {
        for (uint32_t unit = 0; unit < 0x10000; ++unit)
            mUnits[unit] = static_cast<char16_t>(unit);
        // A run covers first, first + step and so on up to last, and adds delta to each of those
        // units; later runs overwrite earlier ones.
        for (size_t i = 0; i < count; ++i)
            for (uint32_t unit = runs[i].first; unit <= runs[i].last; unit += runs[i].step)
                mUnits[unit] = static_cast<char16_t>(static_cast<int32_t>(unit) + runs[i].delta);
    }
    char16_t Map(char16_t unit) const { return mUnits[unit]; }

private:
    std::unique_ptr<char16_t[]> mUnits;
};

const CaseTable& LowerTable()
{
    // A function-local static, so the table is built once, on the first call, and the language
    // makes that initialization thread-safe.
    static const CaseTable table(kLowerRuns, kLowerRunCount);
    return table;
}

const CaseTable& UpperTable()
{
    static const CaseTable table(kUpperRuns, kUpperRunCount);
    return table;
}

} // namespace

char16_t MapLowerFromTable(char16_t unit)
{
    return LowerTable().Map(unit);
}

char16_t MapUpperFromTable(char16_t unit)
{
    return UpperTable().Map(unit);
}

} // namespace CaseMappingDetail

namespace
{

template <class C> int32_t CompareNoCaseOf(const C* a, const C* b)
{
    static const C kEmpty[1] = {0};
    if (a == nullptr)
        a = kEmpty;
    if (b == nullptr)
        b = kEmpty;
    for (;; ++a, ++b)
    {
        using Unsigned = std::make_unsigned_t<C>;
        // Unsigned, so that narrow bytes from 0x80 up sort after ASCII instead of before it.
        const auto left = static_cast<Unsigned>(ToLowerUnit(*a));
        const auto right = static_cast<Unsigned>(ToLowerUnit(*b));
        if (left != right)
            return left < right ? -1 : 1;
        // Equal up to a terminator in both texts, so "Abc" and "aBC" give 0, while "abc" against
        // "abd" stops at c and gives -1.
        if (left == 0)
            return 0;
    }
}

} // namespace

int32_t CompareNoCase(const char16_t* a, const char16_t* b)
{
    return CompareNoCaseOf(a, b);
}

int32_t CompareNoCase(const char* a, const char* b)
{
    return CompareNoCaseOf(a, b);
}

} // namespace Orb
