// The engine's write and read paths: an edit that changes a value and is posted to the "application"
// centre, one that changes nothing, and reading all 27 values as a save or a program send does.
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Utilities/Storage/Array.h"
#include "Panel/Engine/RootModuleEngine.h"

#include <benchmark/benchmark.h>

namespace
{

Orb::RCPtr<LRootModuleEngine> StartEngine()
{
    Orb::RCPtr<LRootModuleEngine> engine = LRootModuleEngine::Create(
        [] {
            return LDeviceCommunicationInterface::Create(
                Orb::WString(u"/nonexistent/libDeviceControlClient.so"));
        });
    engine->Initialize(0);
    Orb::GetApplicationNotificationCenter()->Drain();
    return engine;
}

Orb::Variant PadValue(uint8_t note)
{
    const uint8_t bytes[] = {note, 0x01, 0x01, 0x00};
    Orb::Variant value;
    value.SetBytes(bytes, sizeof bytes);
    return value;
}

// Each write changes the value, so each is stored and posted; the centre is emptied every 256 posts,
// as the UI thread's pump keeps it short.
void BM_EngineSetParamValueChanging(benchmark::State& state)
{
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine();
    const Orb::RCPtr<Orb::LNotificationCenter> center = Orb::GetApplicationNotificationCenter();
    const Orb::Variant values[] = {PadValue(0x30), PadValue(0x31)};
    const Orb::ParamDescriptor pad(3);
    uint32_t turn = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(engine->SetParamValue(pad, values[turn & 1]));
        if ((++turn & 0xFF) == 0)
            center->Drain();
    }
    center->Drain();
}
BENCHMARK(BM_EngineSetParamValueChanging);

void BM_EngineSetParamValueUnchanged(benchmark::State& state)
{
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine();
    const Orb::Variant value = PadValue(0x30);
    const Orb::ParamDescriptor pad(3);
    engine->SetParamValue(pad, value);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->SetParamValue(pad, value));
    Orb::GetApplicationNotificationCenter()->Drain();
}
BENCHMARK(BM_EngineSetParamValueUnchanged);

void BM_EngineGetAllParamValues(benchmark::State& state)
{
    const Orb::RCPtr<LRootModuleEngine> engine = StartEngine();
    Orb::Array<Orb::ParamValue> values;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->GetParamValues(Orb::ParamRange{0, 27}, values, -1));
}
BENCHMARK(BM_EngineGetAllParamValues);

} // namespace
