// How the input and output deliveries end their threads on Close.
#pragma once

#include <mutex>
#include <thread>

namespace Platform::Midi
{

// Joins the delivery thread, unless Close runs on that thread itself (a handler closing its own port):
// then the thread is let go, and ends as soon as the handler returns. The join lock keeps two closing
// threads from joining at once.
inline void EndDeliveryThread(std::mutex& joinMutex, std::thread& thread, bool onDeliveryThread)
{
    std::lock_guard join(joinMutex);
    if (!thread.joinable())
    {
        return;
    }
    if (onDeliveryThread)
    {
        thread.detach();
    }
    else
    {
        thread.join();
    }
}

} // namespace Platform::Midi
