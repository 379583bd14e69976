// A MIDI manager over a recording program engine, talking to a simulated controller on a virtual MIDI
// system: the starting point of the manager's single-threaded and threaded tests.
#pragma once

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/Support/SimulatedTavikController.h"
#include "Panel/Engine/Support/VirtualMidiSetup.h"

#include <gtest/gtest.h>

namespace MidiTransferTest
{

// A successful get returns as soon as the dump is in; only gets that must fail wait their time-out out.
constexpr uint32_t kLongWait = 20000;

inline Bytes ToBytes(const SimulatedTavikController::Program& program)
{
    return Bytes(program.begin(), program.end());
}

class MidiManagerFixture : public testing::Test, protected VirtualMidiSetup
{
protected:
    SimulatedTavikController mController{*mBackEnd};
    Orb::RCPtr<LRecordingProgramEngine> mEngine = LRecordingProgramEngine::Create();
    Orb::RCPtr<Orb::LMidiManager> mManager = [this]
    {
        auto manager = Orb::LMidiManager::Create(mEngine);
        manager->SetTimeouts(kLongWait, kLongWait);
        return manager;
    }();
};

} // namespace MidiTransferTest
