// The generated case-mapping runs behind StringCase.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Orb::CaseMappingDetail
{

struct CaseRun
{
    char16_t first;
    char16_t last;
    int32_t delta;
    uint8_t step;
};

extern const CaseRun kLowerRuns[];
extern const size_t kLowerRunCount;
extern const CaseRun kUpperRuns[];
extern const size_t kUpperRunCount;

} // namespace Orb::CaseMappingDetail
