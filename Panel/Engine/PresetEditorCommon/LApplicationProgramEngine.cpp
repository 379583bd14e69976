/*
 * Forwards each IProgramEngine call to whatever GetEngine returns at that moment. The engine is
 * held only for the call, and every method has a fixed answer for the case where there is no
 * engine.
 */
#include "Panel/Engine/PresetEditorCommon/LApplicationProgramEngine.h"

#include "Panel/AppServices/ApplicationServices.h"

namespace Orb
{

RCPtr<IProgramEngine> LApplicationProgramEngine::Create()
{
    return RCPtr<IProgramEngine>(new LApplicationProgramEngine());
}

int32_t LApplicationProgramEngine::GetRootFirstParamID()
{
    // Fetched afresh on each call, so an engine replaced between calls is picked up at once.
    const RCPtr<LRootModuleEngine> engine = ::GetEngine();
    return engine ? engine->GetRootFirstParamID() : 0;
}

int32_t LApplicationProgramEngine::GetParamValues(const ParamRange& range, IArray<ParamValue>& values,
                                                  int32_t startIndex)
{
    const RCPtr<LRootModuleEngine> engine = ::GetEngine();
    return engine ? engine->GetParamValues(range, values, startIndex) : E_FAIL;
}

int32_t LApplicationProgramEngine::SetParamValue(const ParamDescriptor& descriptor, const Variant& value)
{
    const RCPtr<LRootModuleEngine> engine = ::GetEngine();
    return engine ? engine->SetParamValue(descriptor, value) : E_FAIL;
}

bool LApplicationProgramEngine::IsAcceptingValues()
{
    const RCPtr<LRootModuleEngine> engine = ::GetEngine();
    // Any state other than Connected refuses, as does a missing engine.
    return engine && engine->GetDeviceConnectionState() == LRootModuleEngine::Connected;
}

} // namespace Orb
