// The application's engine (GetEngine) seen as an IProgramEngine. The engine is looked up at every
// call, so the view follows the application's engine and never keeps one alive; without an engine the
// values are refused.
#pragma once

#include "Panel/Engine/PresetEditorCommon/IProgramEngine.h"
#include "OrbFramework/objectbase/RCPtr.h"

namespace Orb
{

class LApplicationProgramEngine : public IProgramEngine
{
public:
    static RCPtr<IProgramEngine> Create();

    // 0 without an engine.
    int32_t GetRootFirstParamID() override;
    // E_FAIL without an engine (values untouched).
    int32_t GetParamValues(const ParamRange& range, IArray<ParamValue>& values, int32_t startIndex) override;
    // E_FAIL without an engine.
    int32_t SetParamValue(const ParamDescriptor& descriptor, const Variant& value) override;
    // True while there is an engine in its connected state.
    bool IsAcceptingValues() override;
};

} // namespace Orb
