/*
 * Builds captured-message objects whose storage comes from a process-wide ReuseAllocator through
 * class-level new and delete, and grows their byte buffer safely against overflow.
 */
#include "Panel/Engine/PresetEditorCommon/LMidiCaptureNotificationData.h"

#include <cstring>
#include <new>

namespace Orb
{

LMidiCaptureNotificationData::LMidiCaptureNotificationData(const WString& portName) : mPortName(portName) {}

LMidiCaptureNotificationData::~LMidiCaptureNotificationData() = default;

RCPtr<LMidiCaptureNotificationData> LMidiCaptureNotificationData::Create(const WString& portName)
{
    return RCPtr<LMidiCaptureNotificationData>(new LMidiCaptureNotificationData(portName));
}

int32_t LMidiCaptureNotificationData::AppendBytes(const void* data, uint32_t n)
{
    const uint32_t count = mBytes.GetCount();
    // Zero bytes changes nothing and is accepted even with null data.
    if (n == 0)
        return int32_t(count);
    // The sum is done in 64 bits so that count + n cannot wrap. For example, 0xFFFFFFFF + 1 would
    // be 0 in 32 bits and slip past the check.
    if (data == nullptr || uint64_t(count) + n > mBytes.GetMaxCount())
        return E_INVALIDARG;
    const int32_t resized = mBytes.Resize(count + n);
    if (resized < 0)
        return resized;
    std::memcpy(mBytes.GetData() + count, data, n);
    return resized;
}

ReuseAllocator<LMidiCaptureNotificationData, 4>& LMidiCaptureNotificationData::GetAllocator()
{
    // Never deleted, so the pool outlives static destruction.
    static auto* allocator = new ReuseAllocator<LMidiCaptureNotificationData, 4>(true);
    return *allocator;
}

void* LMidiCaptureNotificationData::operator new(std::size_t size)
{
    void* storage = GetAllocator().Allocate(size);
    // An allocator failure becomes std::bad_alloc, which the capture port's handlers catch and
    // treat as a lost message.
    if (storage == nullptr)
        throw std::bad_alloc();
    return storage;
}

void LMidiCaptureNotificationData::operator delete(void* pointer) noexcept
{
    GetAllocator().Free(pointer);
}

} // namespace Orb
