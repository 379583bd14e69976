// Device selection, the connection state and the worker that watches the selected device and the list
// of remote devices.
#include "Panel/Engine/RootModuleEngine.h"

#include "Libraries/DeviceControlClient/DeviceControlClientApi.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Utilities/Threads/ThreadConstants.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <array>
#include <chrono>

// Asks the interface for every device through a default filter; without an interface it answers
// E_FAIL and leaves the list as it was.
int32_t LRootModuleEngine::GetDeviceList(DeviceList& list)
{
    return mInterface ? mInterface->GetDeviceList(LDeviceCommunicationInterface::DeviceFilter(), list)
                      : Orb::E_FAIL;
}

// A device is watched when the watch byte of its info block is non-zero; an empty variant, a
// missing interface or a failing info query all count as not watched.
bool LRootModuleEngine::IsWatchedDevice(const Orb::Variant& device) const
{
    if (device.IsEmpty() || !mInterface)
        return false;
    std::array<uint8_t, VLX_DEVICE_INFO_SIZE> block{};
    if (mInterface->GetDeviceInfo(device, block.data()) < 0)
        return false;
    return block[VLX_DEVICE_INFO_WATCH_OFFSET] != 0;
}

// Drops the current device, then connects the new one. On success the device is selected, and the
// worker runs only if the device is watched. On failure with keepOnFailure, a watched device stays
// selected as a pending reconnection for the worker to retry. Any other failure leaves nothing
// selected.
int32_t LRootModuleEngine::SelectDevice(const Orb::Variant& device, bool keepOnFailure)
{
    // mBusy makes DisconnectDevice and StopWorkerWhenIdle hold back their state update and worker
    // stop, so the worker is not stopped between the disconnect and the new connection; both steps
    // run once at the end.
    mBusy.store(true);
    DisconnectDevice();
    int32_t result;
    bool startWorker = false;
    {
        Orb::MutexLock lock(mEngineLock);
        result = mRoot->ConnectDevice(device);
        if (result >= 0)
        {
            mSelectedDevice = device;
            startWorker = IsWatchedDevice(device);
        }
        else if (keepOnFailure)
        {
            if (IsWatchedDevice(device))
            {
                mReconnectionPending = true;
                mSelectedDevice = device;
                startWorker = true;
            }
        }
        else
            mSelectedDevice.Clear();
    }
    // Started outside the lock: starting may wait for a worker that is ending, and its last pass may
    // need the lock.
    if (startWorker)
        StartWorker();
    mBusy.store(false);
    UpdateConnectionState();
    // With the new state known, a worker left with nothing to do is told to stop.
    StopWorkerWhenIdle();
    return result;
}

// Clears any pending reconnection along with the selection, so the worker stops retrying; the
// result is E_FAIL when there is no interface.
int32_t LRootModuleEngine::DisconnectDevice()
{
    int32_t result = Orb::E_FAIL;
    {
        Orb::MutexLock lock(mEngineLock);
        mReconnectionPending = false;
        mSelectedDevice.Clear();
        if (mInterface)
            result = mInterface->DisconnectDevice();
    }
    if (!mBusy.load())
    {
        UpdateConnectionState();
        StopWorkerWhenIdle();
    }
    return result;
}

// An active link is Connected even while a reconnection is pending; otherwise the pending flag
// picks ReconnectionPending over NoConnection.
void LRootModuleEngine::UpdateConnectionState()
{
    Orb::MutexLock lock(mEngineLock);
    if (!mInterface)
        return;
    if (mInterface->IsLinkActive())
        SetState(Connected);
    else
        SetState(mReconnectionPending ? ReconnectionPending : NoConnection);
}

// Only a change is posted, so setting the same state twice sends one notification; the check and
// the store share the lock.
void LRootModuleEngine::SetState(DeviceConnectionState state)
{
    Orb::MutexLock lock(mEngineLock);
    if (mState.load() == state)
        return;
    mState.store(state);
    const Orb::RCPtr<ConnectionStateHolder> holder = ConnectionStateHolder::Create();
    holder->Value() = state;
    PostToApplication(NID_DEVICE_CONNECTION_STATE_CHANGE, holder);
}

void LRootModuleEngine::PostRemoteDeviceCount(uint32_t count) const
{
    const Orb::RCPtr<DeviceCountHolder> holder = DeviceCountHolder::Create();
    holder->Value() = count;
    PostToApplication(NID_REMOTE_DEVICE_LIST_CHANGE, holder);
}

int32_t LRootModuleEngine::SetDeviceListPolling(bool on)
{
    // Turning polling on while it is on, or off while it is off, does nothing and answers S_OK.
    if (mPolling.load() == on)
        return Orb::S_OK;
    if (!on)
    {
        mPolling.store(false);
        StopWorkerWhenIdle();
        return Orb::S_OK;
    }
    // Without an interface there is nothing to ask, and the answer must not be kept for later calls.
    if (!mInitialised.load(std::memory_order_acquire) || !mInterface)
        return Orb::E_FAIL;
    mPolling.store(true);
    // The first turn-on asks for the list once, with no wait; that answer, success or failure, is
    // kept and returned by every later turn-on without asking again.
    if (!mQueried.load())
    {
        DeviceList firstList;
        mFirstQueryResult.store(mInterface->WaitForRemoteDeviceListChange(
            LDeviceCommunicationInterface::DeviceFilter(), firstList, 0));
        mQueried.store(true);
    }
    const int32_t result = mFirstQueryResult.load();
    // A failing answer leaves polling off and starts no worker.
    if (result < 0)
    {
        mPolling.store(false);
        return result;
    }
    StartWorker();
    return result;
}

// While polling, the worker's cached list is returned without asking the device; otherwise the
// interface is asked once, with no wait, and the cache is replaced by its answer.
int32_t LRootModuleEngine::GetRemoteDeviceList(DeviceList& list)
{
    if (mPolling.load())
    {
        Orb::MutexLock lock(mEngineLock);
        list = mRemoteDevices;
        return Orb::S_OK;
    }
    if (!mInitialised.load(std::memory_order_acquire) || !mInterface)
        return Orb::E_FAIL;
    DeviceList refreshed;
    const int32_t result = mInterface->WaitForRemoteDeviceListChange(
        LDeviceCommunicationInterface::DeviceFilter(), refreshed, 0);
    Orb::MutexLock lock(mEngineLock);
    mRemoteDevices = refreshed;
    if (result < 0)
        return result;
    list = mRemoteDevices;
    return Orb::S_OK;
}

int32_t LRootModuleEngine::StartWorker()
{
    // A running worker that is not stopping is reused and answers S_FALSE; one that is ending is
    // waited for first, so a new loop starts only after the old one has returned.
    if (mThreader.IsBusy())
    {
        if (!mStop.load())
            return Orb::S_FALSE;
        if (!WaitWorkerStopped())
            return Orb::E_FAIL;
    }
    mStop.store(false);
    // The threader's reference to the engine is an internal one from the trigger on, so the
    // application's last release finds only internal references left and stops the worker. It is given
    // back at the end of the loop.
    AddInternalReferences(1);
    const int32_t triggered = mThreader.TriggerWithoutEvent(Orb::RCPtr<Orb::LThreadWorker>(this), nullptr,
                                                            Orb::ThreadPriorityNormal);
    if (triggered < 0)
    {
        // A failed trigger gives the reference back and marks the worker as stopped.
        AddInternalReferences(-1);
        mStop.store(true);
        return Orb::E_FAIL;
    }
    return Orb::S_OK;
}

// The worker is kept while polling, during a SelectDevice, while a reconnection is pending and
// while connected to a watched device; it is asked to stop on NoConnection or on a connection to
// an unwatched device.
void LRootModuleEngine::StopWorkerWhenIdle()
{
    if (!mThreader.IsBusy() || mStop.load() || mPolling.load() || mBusy.load())
        return;
    const DeviceConnectionState state = mState.load();
    bool stop = state == NoConnection;
    if (state == Connected)
    {
        Orb::Variant selected;
        {
            Orb::MutexLock lock(mEngineLock);
            selected = mSelectedDevice;
        }
        stop = !IsWatchedDevice(selected);
    }
    if (stop)
        RequestWorkerStop();
}

void LRootModuleEngine::RequestWorkerStop()
{
    {
        // mStop is set under the sleep lock, so a worker that has just checked it in
        // SleepUnlessStopped cannot miss the wake and sleep out its full interval.
        std::lock_guard lock(mSleepLock);
        mStop.store(true);
    }
    mSleepWake.notify_all();
}

bool LRootModuleEngine::WaitWorkerStopped()
{
    if (!mThreader.IsBusy())
        return true;
    RequestWorkerStop();
    // The worker dropping the engine's last reference ends up here on its own thread: its loop has
    // returned already, and waiting for itself would only stall.
    if (IsWorkerThread())
        return false;
    // Checks about once a millisecond, WorkerStopPolls times, then answers whether the threader is
    // free.
    for (uint32_t poll = 0; poll < WorkerStopPolls; ++poll)
    {
        if (!mThreader.IsBusy())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !mThreader.IsBusy();
}

void LRootModuleEngine::SleepUnlessStopped(uint32_t milliseconds)
{
    std::unique_lock lock(mSleepLock);
    // Returns after the interval or as soon as a stop is requested, whichever comes first.
    mSleepWake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return mStop.load(); });
}

int32_t LRootModuleEngine::DoWork(const Orb::ConstRCPtr<Orb::LRefCountedObject>&)
{
    // Recorded for IsWorkerThread, so WaitWorkerStopped can tell when it runs on the worker
    // itself.
    mWorkerThread.store(std::this_thread::get_id());
    // Without an application notification center the loop is skipped and the worker ends at once.
    if (Orb::GetApplicationNotificationCenter())
    {
        // The first pass with polling on is a full search, so the list is known at once.
        uint32_t waitPasses = WaitPassesPerQuery;
        bool lastQueryAnsweredOne = false;
        while (!mStop.load())
            RunWorkerPass(waitPasses, lastQueryAnsweredOne);
    }
    // From here on the threader's reference is an ordinary one again, dropped when this returns.
    AddInternalReferences(-1);
    return 0;
}

// Each pass first retries a pending reconnection of a watched device. It then either sleeps, when
// polling is off, or refreshes the remote device list, by a full query or by waiting for a change.
void LRootModuleEngine::RunWorkerPass(uint32_t& waitPasses, bool& lastQueryAnsweredOne)
{
    const LDeviceCommunicationInterface::DeviceFilter anyDevice;
    bool watched;
    {
        Orb::MutexLock lock(mEngineLock);
        watched = IsWatchedDevice(mSelectedDevice);
    }
    if (watched)
    {
        UpdateConnectionState();
        Orb::MutexLock lock(mEngineLock);
        // Only a pending reconnection is retried, with one ConnectDevice attempt per pass; success
        // clears the flag and posts Connected.
        if (mState.load() == ReconnectionPending && !mSelectedDevice.IsEmpty() &&
            mRoot->ConnectDevice(mSelectedDevice) >= 0)
        {
            mReconnectionPending = false;
            SetState(Connected);
        }
    }

    const uint32_t interval = mPassInterval.load();
    if (!mPolling.load())
    {
        SleepUnlessStopped(interval);
        return;
    }
    // With WaitPassesPerQuery as N: after a full query waitPasses is 0, each of the next N passes
    // waits for a change, and the pass after them queries in full again. A query that answers 1
    // makes the next pass query in full too.
    if (lastQueryAnsweredOne || waitPasses >= WaitPassesPerQuery)
    {
        waitPasses = 0;
        DeviceList found;
        const int32_t result = mInterface->GetRemoteDevices(anyDevice, found);
        // An answer that arrives after a stop request is dropped; the count is posted only when
        // the list differs from the cache.
        if (!mStop.load() && result >= 0)
        {
            lastQueryAnsweredOne = result == 1;
            Orb::MutexLock lock(mEngineLock);
            if (!found.IsEqual(mRemoteDevices))
            {
                mRemoteDevices = found;
                PostRemoteDeviceCount(mRemoteDevices.GetCount());
            }
        }
        SleepUnlessStopped(interval);
        return;
    }
    ++waitPasses;
    DeviceList known;
    {
        Orb::MutexLock lock(mEngineLock);
        known = mRemoteDevices;
    }
    // Waits up to the interval with the cached list as reference. An answer of 0 stores known, as
    // the call left it, as the new list; positive answers change nothing.
    const int32_t result = mInterface->WaitForRemoteDeviceListChange(anyDevice, known, interval);
    if (mStop.load())
        return;
    if (result == 0)
    {
        Orb::MutexLock lock(mEngineLock);
        mRemoteDevices = known;
        PostRemoteDeviceCount(mRemoteDevices.GetCount());
    }
    else if (result < 0)
    {
        // A failing list query answers at once: without this pause the worker would spin.
        SleepUnlessStopped(interval);
    }
}
