// What the device-engine tests share: the program's 27 default values as the controller defines them,
// a thread-safe recorder of the root module's reported changes, a receiver that records what the
// device-communication interface delivers, and the text of a thrown framework exception.
#pragma once

#include "DeviceControl/Communication/DeviceCommunicationReceiver.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModule.h"
#include "Libraries/DeviceControlClient/Support/SimulatedDevices.h"
#include "OrbFramework/Utilities/Storage/IArray.h"
#include "OrbFramework/Utilities/Storage/ParamDescriptor.h"
#include "OrbFramework/objectbase/Exception.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace DeviceControlTest
{

using SimulatedDevices::Bytes;

// Both constants are 20 seconds and must stay equal; the millisecond form is for calls that take a
// plain count of milliseconds, such as WaitUntilDelivered.
inline constexpr auto kPatience = std::chrono::seconds(20);
inline constexpr uint32_t kPatienceMilliseconds = 20000;

// The default bytes of offsets 0 to 26.
inline const std::vector<std::vector<uint8_t>>& DefaultBytes()
{
    // A function-local static, so the table is built once on first use, and C++ makes that first
    // use thread-safe. The index is the offset: 27 rows for offsets 0 to 26, with rows of 2, 6, 4
    // or 3 bytes.
    static const std::vector<std::vector<uint8_t>> defaults = {{0x00, 0x02},
                                                               {0x00, 0x02},
                                                               {0x00, 0x00, 0x00, 0x02, 0x00, 0x78},
                                                               {0x24, 0x00, 0x00, 0x00},
                                                               {0x25, 0x01, 0x01, 0x00},
                                                               {0x26, 0x02, 0x02, 0x00},
                                                               {0x27, 0x03, 0x03, 0x00},
                                                               {0x28, 0x04, 0x04, 0x00},
                                                               {0x29, 0x05, 0x05, 0x00},
                                                               {0x2A, 0x06, 0x06, 0x00},
                                                               {0x2B, 0x07, 0x07, 0x00},
                                                               {0x2C, 0x08, 0x08, 0x00},
                                                               {0x2D, 0x09, 0x09, 0x00},
                                                               {0x2E, 0x0A, 0x0A, 0x00},
                                                               {0x2F, 0x0B, 0x0B, 0x00},
                                                               {0x30, 0x0C, 0x0C, 0x00},
                                                               {0x31, 0x0D, 0x0D, 0x00},
                                                               {0x32, 0x0E, 0x0E, 0x00},
                                                               {0x33, 0x0F, 0x0F, 0x00},
                                                               {0x00, 0x00, 0x7F},
                                                               {0x01, 0x00, 0x7F},
                                                               {0x02, 0x00, 0x7F},
                                                               {0x03, 0x00, 0x7F},
                                                               {0x04, 0x00, 0x7F},
                                                               {0x05, 0x00, 0x7F},
                                                               {0x06, 0x00, 0x7F},
                                                               {0x07, 0x00, 0x7F}};
    return defaults;
}

// The offset must be 0 to 26. There is no range check, so any other value indexes past the table.
inline Orb::Variant DefaultValue(int32_t offset)
{
    const std::vector<uint8_t>& bytes = DefaultBytes()[static_cast<size_t>(offset)];
    Orb::Variant value;
    // The variant gets the row's bytes and its exact length, so the result compares equal to a
    // Bytes(...) value with the same contents.
    value.SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return value;
}

// The text of the framework exception the call throws, or "" when it throws nothing. Records a
// failure when something other than a framework logic error is thrown.
inline std::string LogicErrorText(const std::function<void()>& call)
{
    try
    {
        // An exception that does not derive from std::exception is not caught here and leaves the
        // test.
        call();
    }
    catch (const Orb::Exception<std::logic_error>& error)
    {
        // This handler comes before the std::exception one, so a framework logic error is taken
        // here and never reaches the generic branch.
        return error.what();
    }
    catch (const std::exception& other)
    {
        // After the failure is recorded, the call still returns "", the same as when nothing is
        // thrown.
        ADD_FAILURE() << "not a framework logic error: " << other.what();
    }
    return std::string();
}

// The root module's change callback, recording on whichever thread reports.
class ChangeRecorder
{
public:
    // This is a static trampoline for a C-style callback. userData must point to a ChangeRecorder
    // that lives as long as the root can report, which is the one passed to Initialize.
    static void Callback(void* userData, const Orb::IArray<Orb::ParamValue>& values)
    {
        static_cast<ChangeRecorder*>(userData)->Record(values);
    }

    void Record(const Orb::IArray<Orb::ParamValue>& values)
    {
        // Reports can arrive on any thread at the same moment as a test reads, so every access to
        // the vectors goes through mLock.
        std::lock_guard<std::mutex> guard(mLock);
        // One report may carry several values, and each is appended in order. A report with two
        // values adds two changes.
        for (uint32_t i = 0; i < values.GetCount(); ++i)
            mChanges.push_back(values.GetAt(i));
        // One thread id is kept per report, not per value, so Threads() can be shorter than
        // Changes().
        mThreads.push_back(std::this_thread::get_id());
        // This wakes every WaitFor or WaitForValue, which then checks its condition again against
        // the whole history.
        mChanged.notify_all();
    }

    std::vector<Orb::ParamValue> Changes() const
    {
        std::lock_guard<std::mutex> guard(mLock);
        // The vector is returned by copy, so the caller can inspect it without holding the lock
        // while reports keep coming.
        return mChanges;
    }

    std::vector<std::thread::id> Threads() const
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mThreads;
    }

    size_t Count() const
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mChanges.size();
    }

    // Waits until a change with that id was reported.
    bool WaitFor(int32_t id) const
    {
        std::unique_lock<std::mutex> guard(mLock);
        // The predicate scans every change recorded since the last Clear, including those reported
        // before this call. The result is true as soon as a match exists and false once kPatience
        // passes without one.
        return mChanged.wait_for(guard, kPatience,
                                 [&]
                                 {
                                     for (const Orb::ParamValue& change : mChanges)
                                     {
                                         if (change.descriptor.id == id)
                                             return true;
                                     }
                                     return false;
                                 });
    }

    // Waits until that value was reported for that id.
    bool WaitForValue(int32_t id, const Orb::Variant& value) const
    {
        std::unique_lock<std::mutex> guard(mLock);
        return mChanged.wait_for(guard, kPatience,
                                 [&]
                                 {
                                     for (const Orb::ParamValue& change : mChanges)
                                     {
                                         // A match needs both the id and an equal Variant. The
                                         // same id reported with another value keeps the wait
                                         // going.
                                         if (change.descriptor.id == id && change.value == value)
                                             return true;
                                     }
                                     return false;
                                 });
    }

    // Clear empties both histories together so that changes and threads stay in step. Waits
    // started after it see only new reports.
    void Clear()
    {
        std::lock_guard<std::mutex> guard(mLock);
        mChanges.clear();
        mThreads.clear();
    }

private:
    // The lock and the condition are mutable so that the const readers and waits can lock and
    // wait.
    mutable std::mutex mLock;
    mutable std::condition_variable mChanged;
    std::vector<Orb::ParamValue> mChanges;
    std::vector<std::thread::id> mThreads;
};

// A receiver of the device-communication interface that records every set, optionally holding the
// first delivery until released, and optionally acting inside a delivery.
class RecordingReceiver : public DeviceCommunicationReceiver
{
public:
    void OnParamValues(const Orb::ParamValues& values) override
    {
        std::unique_lock<std::mutex> guard(mLock);
        // Only the first delivery is held. mEntered stays true afterwards, so a second delivery
        // that arrives while the first is held passes through and is recorded before the first.
        if (holdFirst && mSets.empty() && !mEntered)
        {
            mEntered = true;
            mChanged.notify_all();
            // wait releases mLock while it blocks, which lets Release and the waiting test take
            // the lock. If Release came earlier, this returns at once.
            mChanged.wait(guard, [&] { return mReleased; });
        }
        mSets.push_back(SimulatedDevices::Entries(values));
        mThreads.push_back(std::this_thread::get_id());
        if (actionInside)
        {
            // The action runs without the lock, so it can call Sets, Threads or Release on this
            // receiver without blocking on its own non-recursive mutex.
            guard.unlock();
            actionInside();
            guard.lock();
        }
        // Waiters are woken only after the action has finished.
        mChanged.notify_all();
    }

    int32_t OnReceiverQuery(int32_t, int32_t, int32_t) override { return 0; }

    bool WaitForSets(size_t count)
    {
        std::unique_lock<std::mutex> guard(mLock);
        // The count covers every set this receiver has recorded, because nothing here clears
        // mSets.
        return mChanged.wait_for(guard, kPatience, [&] { return mSets.size() >= count; });
    }

    bool WaitUntilEntered()
    {
        std::unique_lock<std::mutex> guard(mLock);
        return mChanged.wait_for(guard, kPatience, [&] { return mEntered; });
    }

    void Release()
    {
        std::lock_guard<std::mutex> guard(mLock);
        // mReleased is never reset, so one Release frees the held delivery and every later one.
        mReleased = true;
        mChanged.notify_all();
    }

    std::vector<std::vector<Orb::ParamValue>> Sets()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mSets;
    }

    std::vector<std::thread::id> Threads()
    {
        std::lock_guard<std::mutex> guard(mLock);
        return mThreads;
    }

    // holdFirst and actionInside are read under mLock but written without it, so a test sets them
    // before the interface can deliver.
    bool holdFirst = false;
    std::function<void()> actionInside;

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::vector<Orb::ParamValue>> mSets;
    std::vector<std::thread::id> mThreads;
    bool mEntered = false;
    bool mReleased = false;
};

} // namespace DeviceControlTest
