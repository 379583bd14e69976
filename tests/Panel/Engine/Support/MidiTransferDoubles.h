// Stand-ins for what the MIDI transfer talks to: an engine that keeps 27 values and can refuse them or
// hold a transfer up at a chosen step, a client that records the captured messages a MIDI transport
// announces, and the application registration that lets GetEngine find a real engine.
#pragma once

#include "Panel/AppServices/ApplicationServices.h"
#include "Panel/Engine/PresetEditorCommon/IProgramEngine.h"
#include "Panel/Engine/PresetEditorCommon/LMidiCommInterface.h"
#include "OrbFramework/Notification/LNotificationClient.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace MidiTransferTest
{

using Bytes = std::vector<uint8_t>;

// Long enough never to matter on a loaded machine; a wait that runs out fails the test instead of
// hanging it.
inline constexpr auto kPatience = std::chrono::seconds(20);

// A latch one thread opens and others wait on.
class Latch
{
public:
    void Open();
    bool Wait() const; // false when it was not opened within kPatience
    bool IsOpen() const;

private:
    mutable std::mutex mMutex;
    mutable std::condition_variable mOpened;
    bool mOpen = false;
};

class LRecordingProgramEngine : public Orb::IProgramEngine
{
public:
    static constexpr uint32_t ValueCount = 27;

    static Orb::RCPtr<LRecordingProgramEngine> Create(int32_t firstId = 0);

    int32_t GetRootFirstParamID() override;
    int32_t GetParamValues(const Orb::ParamRange& range, Orb::IArray<Orb::ParamValue>& values,
                           int32_t startIndex) override;
    int32_t SetParamValue(const Orb::ParamDescriptor& descriptor, const Orb::Variant& value) override;
    bool IsAcceptingValues() override;

    // The value of id firstId + index as bytes (empty when it is no byte array).
    Bytes ValueBytes(uint32_t index) const;
    void SetValue(uint32_t index, const Orb::Variant& value);
    void SetValueBytes(uint32_t index, const Bytes& bytes);
    // The values in wire order, 98 bytes with the controller's sizes.
    Bytes ProgramBytes() const;

    // Refused writes answer E_FAIL and change nothing.
    void SetRefusing(bool refusing);
    // Writes of this index and the ones after it answer E_FAIL; kept: the value is stored all the same
    // (as the engine does when its write to the device fails), else nothing changes.
    void RefuseFrom(uint32_t index, bool kept);
    // What IsAcceptingValues answers (true at first); a write itself is not affected.
    void SetAccepting(bool accepting);
    // Ids written (accepted or not), in order.
    std::vector<int32_t> WrittenIds() const;

    // Holds the next first-id query, or the write of the given index, until the latch opens; `reached`
    // opens when the held call is entered.
    void HoldFirstIdQuery(Latch& reached, Latch& release);
    void HoldWrite(uint32_t index, Latch& reached, Latch& release);

private:
    explicit LRecordingProgramEngine(int32_t firstId);

    const int32_t mFirstId;
    mutable std::mutex mMutex;
    std::array<Orb::Variant, ValueCount> mValues;
    std::vector<int32_t> mWrittenIds;
    bool mRefusing = false;
    std::optional<uint32_t> mRefusedFrom;
    bool mRefusedKept = false;
    bool mAccepting = true;
    Latch* mFirstIdReached = nullptr;
    Latch* mFirstIdRelease = nullptr;
    std::optional<uint32_t> mHeldWrite;
    Latch* mWriteReached = nullptr;
    Latch* mWriteRelease = nullptr;
};

struct CapturedMessage
{
    Bytes bytes;
    Orb::WString portName;
    uint32_t timeStamp = 0;
};

// Subscribes to a transport's "NID_MIDI_DATA_CAPTURED" and keeps what it announces.
class LCapturedMessageRecorder : public Orb::LNotificationClient
{
public:
    static Orb::RCPtr<LCapturedMessageRecorder> Create();

    void Listen(const Orb::RCPtr<Orb::LMidiCommInterface>& midi);
    // Runs inside each announcement before it is recorded (tests use it to hold the pool thread).
    void SetHook(std::function<void(const CapturedMessage&)> hook);

    int32_t ReceiveNotification(const Orb::RCPtr<Orb::LNotificationDistributor>& sender,
                                const Orb::RCPtr<Orb::LNotification>& notification) override;

    std::vector<CapturedMessage> Messages() const;
    bool WaitForMessages(size_t count) const;
    // Waits until more than `after` messages are in and the latest is this one; false when that did not
    // happen within kPatience.
    bool WaitForLatest(const Bytes& bytes, size_t after = 0) const;

private:
    LCapturedMessageRecorder() = default;

    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::function<void(const CapturedMessage&)> mHook;
    std::vector<CapturedMessage> mMessages;
};

// Registers an application whose GetEngine answers the given engine, for its own lifetime.
class ScopedApplicationEngine : public IApplicationServices
{
public:
    explicit ScopedApplicationEngine(const Orb::RCPtr<LRootModuleEngine>& engine);
    ~ScopedApplicationEngine();
    ScopedApplicationEngine(const ScopedApplicationEngine&) = delete;
    ScopedApplicationEngine& operator=(const ScopedApplicationEngine&) = delete;

    Orb::RCPtr<LRootModuleEngine> GetEngine() override { return mEngine; }
    Orb::WString GetAppString(const Orb::WString&) override { return {}; }
    int32_t AppMessageBox(const Orb::WString&, const Orb::WString&, uint32_t) override { return 0; }
    Orb::IIniFileManager* GetIniFileManager() override { return nullptr; }
    int32_t GetSettingsHandle(int32_t) override { return 0; }

private:
    Orb::RCPtr<LRootModuleEngine> mEngine;
    IApplicationServices* mPrevious;
};

// Bytes of a variant holding a byte array.
Bytes BytesOf(const Orb::Variant& value);
Orb::Variant ByteArray(const Bytes& bytes);

} // namespace MidiTransferTest
