/*
 * Implements the test doubles. The Latch is a mutex and condition variable; the byte helpers
 * convert Variants. The recording engine keeps 27 values under one mutex. Its hold points swap
 * their latch pointers out under the lock, then open and wait outside it, so each hold fires once
 * and other engine calls can proceed meanwhile. The captured-message recorder stores each
 * announcement after running an optional hook. ScopedApplicationEngine swaps itself in as the
 * application services and restores the previous ones on destruction.
 */
#include "Panel/Engine/Support/MidiTransferDoubles.h"

#include "Panel/Engine/PresetEditorCommon/LMidiCaptureNotificationData.h"
#include "Panel/Engine/PresetEditorCommon/ProgramSysEx.h"
#include "OrbFramework/Notification/LNotificationDistributor.h"

namespace MidiTransferTest
{

void Latch::Open()
{
    // Setting the flag under the lock and notifying every waiter means no waiter misses the
    // opening.
    std::lock_guard lock(mMutex);
    mOpen = true;
    mOpened.notify_all();
}

bool Latch::Wait() const
{
    std::unique_lock lock(mMutex);
    // The predicate covers a latch opened before Wait and spurious wake-ups; it returns false once
    // kPatience runs out.
    return mOpened.wait_for(lock, kPatience, [&] { return mOpen; });
}

bool Latch::IsOpen() const
{
    std::lock_guard lock(mMutex);
    return mOpen;
}

Bytes BytesOf(const Orb::Variant& value)
{
    // Any non-byte variant, or one with no data, gives empty bytes.
    if (value.GetType() != Orb::Variant::TypeBytes)
        return {};
    uint32_t length = 0;
    const uint8_t* data = value.GetConstData(length);
    return data == nullptr ? Bytes() : Bytes(data, data + length);
}

Orb::Variant ByteArray(const Bytes& bytes)
{
    Orb::Variant value;
    value.SetBytes(bytes.data(), uint32_t(bytes.size()));
    return value;
}

Orb::RCPtr<LRecordingProgramEngine> LRecordingProgramEngine::Create(int32_t firstId)
{
    return Orb::RCPtr<LRecordingProgramEngine>(new LRecordingProgramEngine(firstId));
}

LRecordingProgramEngine::LRecordingProgramEngine(int32_t firstId) : mFirstId(firstId)
{
    // Distinct starting values of the controller's sizes, so that any value a transfer changes shows.
    uint8_t next = 0x30;
    // Bytes count up from 0x30, masked to seven bits. Id 0 is 30 31, id 1 is 32 33, id 2 is 34 to
    // 39, and byte 80 wraps to 0x00.
    for (uint32_t i = 0; i < ValueCount; ++i)
    {
        Bytes bytes(Orb::ProgramSysEx::ValueSizes[i]);
        for (uint8_t& byte : bytes)
            byte = next++ & 0x7F;
        mValues[i] = ByteArray(bytes);
    }
}

int32_t LRecordingProgramEngine::GetRootFirstParamID()
{
    Latch* reached = nullptr;
    Latch* release = nullptr;
    {
        std::lock_guard lock(mMutex);
        // Taking the latches out clears them, so only the next query is held and later ones return
        // at once.
        std::swap(reached, mFirstIdReached);
        std::swap(release, mFirstIdRelease);
    }
    if (reached != nullptr)
    {
        reached->Open();
        // Proceeds even if release was not opened within kPatience.
        release->Wait();
    }
    return mFirstId;
}

int32_t LRecordingProgramEngine::GetParamValues(const Orb::ParamRange& range,
                                                Orb::IArray<Orb::ParamValue>& values, int32_t startIndex)
{
    std::lock_guard lock(mMutex);
    // A negative start index replaces the array's contents; otherwise entries are written from
    // startIndex, growing the array if needed.
    if (startIndex < 0)
    {
        values.SetCount(0);
        startIndex = 0;
    }
    // A negative count sizes nothing, and the loop below then does not run.
    const uint32_t end = uint32_t(startIndex) + uint32_t(std::max(range.count, 0));
    if (values.GetCount() < end)
        values.SetCount(end);
    for (int32_t i = 0; i < range.count; ++i)
    {
        const int32_t id = range.firstId + i;
        Orb::ParamValue& entry = values.GetAt(uint32_t(startIndex + i));
        entry.descriptor = Orb::ParamDescriptor(id);
        const int32_t index = id - mFirstId;
        // Ids outside firstId to firstId + 26 get an empty value.
        if (index >= 0 && uint32_t(index) < ValueCount)
            entry.value = mValues[uint32_t(index)];
        else
            entry.value.Clear();
    }
    return 0;
}

int32_t LRecordingProgramEngine::SetParamValue(const Orb::ParamDescriptor& descriptor,
                                               const Orb::Variant& value)
{
    const int32_t index = descriptor.id - mFirstId;
    Latch* reached = nullptr;
    Latch* release = nullptr;
    {
        std::lock_guard lock(mMutex);
        // Every write is recorded before any refusal check, so WrittenIds includes refused writes.
        mWrittenIds.push_back(descriptor.id);
        if (mHeldWrite && int32_t(*mHeldWrite) == index)
        {
            // The hold is one-shot: later writes of the same index pass straight through.
            mHeldWrite.reset();
            std::swap(reached, mWriteReached);
            std::swap(release, mWriteRelease);
        }
    }
    if (reached != nullptr)
    {
        reached->Open();
        release->Wait();
    }
    std::lock_guard lock(mMutex);
    // A refusing or out-of-range write fails without storing.
    if (mRefusing || index < 0 || uint32_t(index) >= ValueCount)
        return Orb::E_FAIL;
    // With RefuseFrom, writes at or beyond that index fail. When kept, the value is stored first
    // and the write still fails.
    const bool refused = mRefusedFrom && uint32_t(index) >= *mRefusedFrom;
    if (refused && !mRefusedKept)
        return Orb::E_FAIL;
    const bool changed = mValues[uint32_t(index)] != value;
    mValues[uint32_t(index)] = value;
    if (refused)
        return Orb::E_FAIL;
    // Returns 0 when the value changed and 1 when it was already equal.
    return changed ? 0 : 1;
}

bool LRecordingProgramEngine::IsAcceptingValues()
{
    std::lock_guard lock(mMutex);
    return mAccepting;
}

void LRecordingProgramEngine::RefuseFrom(uint32_t index, bool kept)
{
    std::lock_guard lock(mMutex);
    mRefusedFrom = index;
    mRefusedKept = kept;
}

void LRecordingProgramEngine::SetAccepting(bool accepting)
{
    std::lock_guard lock(mMutex);
    mAccepting = accepting;
}

Bytes LRecordingProgramEngine::ValueBytes(uint32_t index) const
{
    std::lock_guard lock(mMutex);
    // at throws for an index of 27 or more.
    return BytesOf(mValues.at(index));
}

void LRecordingProgramEngine::SetValue(uint32_t index, const Orb::Variant& value)
{
    std::lock_guard lock(mMutex);
    mValues.at(index) = value;
}

void LRecordingProgramEngine::SetValueBytes(uint32_t index, const Bytes& bytes)
{
    // Like SetValue, this bypasses refusal, holds and the write record.
    SetValue(index, ByteArray(bytes));
}

Bytes LRecordingProgramEngine::ProgramBytes() const
{
    Bytes program;
    for (uint32_t i = 0; i < ValueCount; ++i)
    {
        // Each value is read under its own lock, not as one snapshot.
        const Bytes value = ValueBytes(i);
        program.insert(program.end(), value.begin(), value.end());
    }
    return program;
}

void LRecordingProgramEngine::SetRefusing(bool refusing)
{
    std::lock_guard lock(mMutex);
    mRefusing = refusing;
}

std::vector<int32_t> LRecordingProgramEngine::WrittenIds() const
{
    std::lock_guard lock(mMutex);
    return mWrittenIds;
}

void LRecordingProgramEngine::HoldFirstIdQuery(Latch& reached, Latch& release)
{
    std::lock_guard lock(mMutex);
    // Only the pointers are kept: both latches must outlive the held call.
    mFirstIdReached = &reached;
    mFirstIdRelease = &release;
}

void LRecordingProgramEngine::HoldWrite(uint32_t index, Latch& reached, Latch& release)
{
    std::lock_guard lock(mMutex);
    // One write is held at a time; a second HoldWrite replaces the first.
    mHeldWrite = index;
    mWriteReached = &reached;
    mWriteRelease = &release;
}

Orb::RCPtr<LCapturedMessageRecorder> LCapturedMessageRecorder::Create()
{
    return Orb::RCPtr<LCapturedMessageRecorder>(new LCapturedMessageRecorder());
}

void LCapturedMessageRecorder::Listen(const Orb::RCPtr<Orb::LMidiCommInterface>& midi)
{
    Subscribe(midi, Orb::kMidiDataCapturedName);
}

void LCapturedMessageRecorder::SetHook(std::function<void(const CapturedMessage&)> hook)
{
    std::lock_guard lock(mMutex);
    mHook = std::move(hook);
}

int32_t LCapturedMessageRecorder::ReceiveNotification(const Orb::RCPtr<Orb::LNotificationDistributor>&,
                                                      const Orb::RCPtr<Orb::LNotification>& notification)
{
    if (!notification || notification->GetId() != Orb::InternNID(Orb::kMidiDataCapturedName))
        return 0;
    const auto data = Orb::DynamicCast<Orb::LMidiCaptureNotificationData>(
        Orb::ConstRCPtr<Orb::LRefCountedObject>(notification->GetParameter()));
    // A notification without capture data is not handled and answers 0.
    if (!data)
        return 0;
    CapturedMessage message;
    // A zero-length capture leaves the bytes empty without reading GetData.
    if (data->GetLength() > 0)
        message.bytes.assign(data->GetData(), data->GetData() + data->GetLength());
    message.portName = data->GetPortName();
    message.timeStamp = data->GetTimeStamp();
    std::function<void(const CapturedMessage&)> hook;
    {
        std::lock_guard lock(mMutex);
        // The hook is copied under the lock and run outside it, so a hook that blocks does not
        // stop Messages or the waits from taking the mutex.
        hook = mHook;
    }
    if (hook)
        hook(message);
    std::lock_guard lock(mMutex);
    // The message is recorded only after the hook returns, so a held hook delays both its
    // appearance and the waiters' wake-up.
    mMessages.push_back(std::move(message));
    mChanged.notify_all();
    return 1;
}

std::vector<CapturedMessage> LCapturedMessageRecorder::Messages() const
{
    std::lock_guard lock(mMutex);
    return mMessages;
}

bool LCapturedMessageRecorder::WaitForMessages(size_t count) const
{
    std::unique_lock lock(mMutex);
    // True once at least count messages are in, even if more arrived.
    return mChanged.wait_for(lock, kPatience, [&] { return mMessages.size() >= count; });
}

bool LCapturedMessageRecorder::WaitForLatest(const Bytes& bytes, size_t after) const
{
    std::unique_lock lock(mMutex);
    return mChanged.wait_for(lock, kPatience,
                             [&] { return mMessages.size() > after && mMessages.back().bytes == bytes; });
}

ScopedApplicationEngine::ScopedApplicationEngine(const Orb::RCPtr<LRootModuleEngine>& engine)
    : mEngine(engine), mPrevious(SetApplicationServices(this))
{
}

ScopedApplicationEngine::~ScopedApplicationEngine()
{
    SetApplicationServices(mPrevious);
}

} // namespace MidiTransferTest
