/*
 * Owns the lists of open capture and render ports, guarded by mMutex, and hands them out by name.
 * The device is opened only when no listed port matches. Each listed port counts the list's hold
 * as an internal reference and leaves the list through RemovePort once only that hold remains.
 * Captured messages queued by capture ports become work items on mPool, where DoWork wraps each in
 * a "data captured" notification and distributes it.
 */
#include "Panel/Engine/PresetEditorCommon/LMidiComm.h"

#include "OrbFramework/Notification/LNotification.h"
#include "Panel/Engine/PresetEditorCommon/LQueueMarker.h"

#include <type_traits>

namespace Orb
{

RCPtr<LMidiCommInterface> LMidiComm::Create(uint32_t sendTimeoutMilliseconds)
{
    return RCPtr<LMidiCommInterface>(new LMidiComm(sendTimeoutMilliseconds));
}

LMidiComm::LMidiComm(uint32_t sendTimeoutMilliseconds)
    : mPool(LThreadPool::Create(1, ThreadPriorityHighest)), mBackEnd(Platform::Midi::CurrentBackEnd()),
      mSendTimeout(sendTimeoutMilliseconds)
{
}

LMidiComm::~LMidiComm()
{
    // Every port holds a reference to this object, so none is open any more; the pool's tasks held
    // one too, so none is queued.
    if (mPool)
        mPool->Shutdown();
}

// Case-insensitive substring match, and an empty request matches any name: "usb" matches "USB MIDI
// In".
bool LMidiComm::PortNameMatches(const WString& candidate, const WString& request)
{
    if (request.IsEmpty())
        return true;
    return candidate.ToLower().Find(request.ToLower()) >= 0;
}

template <class Port>
int32_t LMidiComm::OpenPort(RCPtrArray<Port, 1, 0>& list,
                            const std::vector<Platform::Midi::PortInfo>& devices, const WString& name,
                            PortReference& port)
{
    port.Reset();
    RCPtr<Port> created;
    bool opened = false;
    {
        MutexLock lock(mMutex);
        // Already-open ports are searched newest first and shared rather than opening the device a
        // second time.
        for (uint32_t i = list.GetCount(); i-- > 0;)
        {
            const RCPtr<Port>& listed = list.GetAt(i);
            if (PortNameMatches(listed->GetName(), name))
            {
                port = listed;
                return S_OK;
            }
        }
        const Platform::Midi::PortInfo* device = nullptr;
        // The first device in the back end's order that matches is the one opened.
        for (const Platform::Midi::PortInfo& candidate : devices)
        {
            if (PortNameMatches(WString(candidate.name.c_str()), name))
            {
                device = &candidate;
                break;
            }
        }
        if (device == nullptr)
            return E_FAIL;
        created = RCPtr<Port>(new Port(WString(device->name.c_str()), RCPtr<LMidiComm>(this)));
        // If Append fails after a successful Open, the port is never listed and is released below
        // with the others.
        if (created->Open(*mBackEnd, *device) == Platform::Midi::Result::Ok && list.Append(created) >= 0)
        {
            // Marked listed before Start: handler calls that arrive once it starts wait on this
            // lock and then find the port capturing.
            if constexpr (std::is_same_v<Port, LMidiCapturePort>)
                created->SetListed(true);
            // This internal reference stands for the list's hold and is what RemovePort later
            // weighs against the total count.
            created->AddInternalReferences(1);
            port = created;
            opened = true;
            if constexpr (std::is_same_v<Port, LMidiCapturePort>)
                opened = created->Start() == Platform::Midi::Result::Ok;
        }
    }
    if (opened)
        return S_OK;
    // Released without the lock: closing a port waits for its device callbacks, which take it.
    port.Reset();
    created.Reset();
    return E_FAIL;
}

int32_t LMidiComm::OpenCapturePort(const WString& name, PortReference& port)
{
    return OpenPort(mCapturePorts, mBackEnd->ListInputPorts(), name, port);
}

int32_t LMidiComm::OpenRenderPort(const WString& name, PortReference& port)
{
    return OpenPort(mRenderPorts, mBackEnd->ListOutputPorts(), name, port);
}

int32_t LMidiComm::Send(const PortReference& port, const IArray<signed char>& message)
{
    const ConstRCPtr<LMidiRenderPort> renderPort = DynamicCast<LMidiRenderPort>(port);
    // Anything that is not a render port, and an empty message, is rejected before reaching a
    // device.
    if (!renderPort || message.GetCount() == 0)
        return E_INVALIDARG;
    return ConstPointerCast(renderPort)->Send(message, mSendTimeout.load());
}

int32_t LMidiComm::DoWork(const ConstRCPtr<LRefCountedObject>& parameters)
{
    // The captured message becomes the notification's parameter; no notification means E_FAIL and
    // nothing is distributed.
    const RCPtr<LNotification> notification = LNotification::Create(kMidiDataCapturedName, parameters);
    if (!notification)
        return E_FAIL;
    return Distribute(notification);
}

template <class Port>
int32_t LMidiComm::RemovePort(RCPtrArray<Port, 1, 0>& list, Port* port, RCPtr<Port>& listReference)
{
    MutexLock lock(mMutex);
    for (uint32_t i = 0; i < list.GetCount(); ++i)
    {
        if (list.GetAt(i).Get() != port)
            continue;
        // An open by name may have handed the port out again since its release began.
        if (port->GetReferenceCount() != port->GetInternalReferenceCount() + 1)
            return S_FALSE;
        // Unlisting first makes handler calls already waiting on the lock drop their data instead
        // of queueing it.
        if constexpr (std::is_same_v<Port, LMidiCapturePort>)
            port->SetListed(false);
        // The list's reference moves into listReference, so the caller releases it after the lock
        // is gone.
        list.RemoveItem(i, listReference);
        return S_OK;
    }
    return E_FAIL;
}

int32_t LMidiComm::RemoveCapturePort(LMidiCapturePort* port, RCPtr<LMidiCapturePort>& listReference)
{
    return RemovePort(mCapturePorts, port, listReference);
}

int32_t LMidiComm::RemoveRenderPort(LMidiRenderPort* port, RCPtr<LMidiRenderPort>& listReference)
{
    return RemovePort(mRenderPorts, port, listReference);
}

void LMidiComm::QueueCapturedMessage(const RCPtr<LMidiCaptureNotificationData>& message)
{
    // Each message is its own work item with this object as the worker, so DoWork runs on the
    // pool, off the device's delivery thread.
    mPool->QueueWork(ConstRCPtr<LThreadWorker>(this), message, ThreadPriorityNormal);
}

bool LMidiComm::WaitForAnnouncedMessages(uint32_t timeoutMilliseconds)
{
    // Without a pool nothing can be pending, so there is nothing to wait for.
    return !mPool || LQueueMarker::WaitThrough(*mPool, timeoutMilliseconds);
}

uint32_t LMidiComm::GetCapturePortCount() const
{
    // Counted under the lock because opens and removals change the lists from other threads.
    MutexLock lock(mMutex);
    return mCapturePorts.GetCount();
}

uint32_t LMidiComm::GetRenderPortCount() const
{
    MutexLock lock(mMutex);
    return mRenderPorts.GetCount();
}

} // namespace Orb
