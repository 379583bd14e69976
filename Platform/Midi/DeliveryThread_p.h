// How the input and output deliveries start and end their threads.
#pragma once

#include "Platform/Kernel/Thread.h"
#include "Platform/Kernel/WaitResult.h"

#include <functional>
#include <memory>
#include <system_error>

namespace Platform::Midi
{

// A started thread running the delivery loop; thrown as std::thread would when no thread can be made.
inline std::unique_ptr<Thread> StartDeliveryThread(std::function<void()> loop)
{
    auto thread = std::make_unique<Thread>(
        [loop = std::move(loop)]
        {
            loop();
            return 0u;
        });
    if (!thread->IsValid())
    {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "no thread for the MIDI delivery");
    }
    thread->Resume();
    return thread;
}

// Waits for the delivery thread to end, unless Close runs on that thread itself (a handler closing its
// own port): then the thread is let go, and ends as soon as the handler returns.
inline void EndDeliveryThread(Thread& thread, bool onDeliveryThread)
{
    if (!onDeliveryThread)
    {
        thread.Join(WaitForever);
    }
}

} // namespace Platform::Midi
