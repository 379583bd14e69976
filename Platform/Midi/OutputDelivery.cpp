/*
 * Queues notices from any thread under mMutex and hands them to the handler one at a time, in
 * posting order, on the delivery thread that Run occupies. A notice is either a send's completion
 * tag or the single disconnection. Run releases the lock around each handler call, so posting and
 * closing never wait on the handler. Close sets mClosing, which makes every later post a no-op and
 * makes Run return at its next wake.
 */
#include "Platform/Midi/OutputDelivery.h"
#include "Platform/Midi/DeliveryThread_p.h"

namespace Platform::Midi
{

std::shared_ptr<OutputDelivery> OutputDelivery::Create(OutputHandler& handler)
{
    std::shared_ptr<OutputDelivery> delivery(new OutputDelivery(handler));
    // As for input: the thread keeps the object alive while a handler call unwinds.
    delivery->mThread = StartDeliveryThread([self = delivery] { self->Run(); });
    return delivery;
}

OutputDelivery::OutputDelivery(OutputHandler& handler) : mHandler(handler) {}

OutputDelivery::~OutputDelivery() = default;

void OutputDelivery::PostCompletion(uint64_t requestTag)
{
    std::lock_guard lock(mMutex);
    // After Close a completion is dropped rather than queued, so it can never reach the handler.
    if (mClosing)
    {
        return;
    }
    mNotices.push_back({false, requestTag});
    mWork.notify_all();
}

void OutputDelivery::PostDisconnected()
{
    std::lock_guard lock(mMutex);
    // mDisconnected makes disconnection a one-shot notice: repeated posts add nothing.
    if (mClosing || mDisconnected)
    {
        return;
    }
    mDisconnected = true;
    mNotices.push_back({true, 0});
    mWork.notify_all();
}

void OutputDelivery::Close()
{
    bool onDeliveryThread = false;
    {
        std::lock_guard lock(mMutex);
        mClosing = true;
        // Pending notices are thrown away. A handler call already running still finishes, because
        // Run checks mClosing only before taking the next notice.
        mNotices.clear();
        // Compared under the lock, because Run sets and clears mDeliveryThreadId under it. This
        // tells whether Close was called from inside a handler call.
        onDeliveryThread = std::this_thread::get_id() == mDeliveryThreadId;
        mWork.notify_all();
    }
    EndDeliveryThread(*mThread, onDeliveryThread);
}

bool OutputDelivery::IsClosed() const
{
    std::lock_guard lock(mMutex);
    return mClosing;
}

bool OutputDelivery::IsDisconnected() const
{
    std::lock_guard lock(mMutex);
    return mDisconnected;
}

void OutputDelivery::Run()
{
    std::unique_lock lock(mMutex);
    mDeliveryThreadId = std::this_thread::get_id();
    for (;;)
    {
        mWork.wait(lock, [&] { return mClosing || !mNotices.empty(); });
        if (mClosing)
        {
            // The system thread may run other routines from now on: it is this delivery's no more.
            mDeliveryThreadId = {};
            return;
        }
        const Notice notice = mNotices.front();
        mNotices.pop_front();
        // Unlocked so the handler may post or call Close from inside its own call without
        // deadlocking on mMutex.
        lock.unlock();
        if (notice.disconnected)
        {
            mHandler.OnDisconnected();
        }
        else
        {
            mHandler.OnLongMessageSent(notice.requestTag);
        }
        lock.lock();
    }
}

} // namespace Platform::Midi
