// Turns a module-specific special id (-256 to -129) into one of the module's own parameters. The
// controller's modules define no special ids, so nothing is ever translated; the translator is kept so
// that the leaves' write path has the shape every generated module shares.
#pragma once

#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"

#include <cstdint>

class LParameterizedModule;

class LSpecialParamTranslator
{
public:
    explicit LSpecialParamTranslator(const LParameterizedModule& module) : mModule(module) {}

    // Sets translated to {the module's first id - 1, no qualifier} and answers -1: nothing translated.
    int32_t Translate(const Orb::ParamDescriptor& special, Orb::ParamDescriptor& translated) const;

private:
    const LParameterizedModule& mModule;
};
