/*
 * Decides which back end MIDI users get. A replacement set by tests or code wins; otherwise the
 * ALSA back end is created lazily once and kept for the life of the process. Both pointers sit in
 * one function-local static under one mutex.
 */
#include "Platform/Midi/BackEnd.h"

#include "Platform/Midi/AlsaBackEnd.h"

#include <mutex>
#include <utility>

namespace Platform::Midi
{

namespace
{

struct CurrentSelection
{
    std::mutex mutex;
    std::shared_ptr<BackEnd> replacement;
    std::shared_ptr<BackEnd> systemBackEnd;
};

CurrentSelection& Selection()
{
    static CurrentSelection selection;
    return selection;
}

} // namespace

std::string_view ToString(Result result)
{
    // An out-of-range value falls through the switch to the final text.
    switch (result)
    {
    case Result::Ok:
        return "ok";
    case Result::NoSuchPort:
        return "no such port";
    case Result::Busy:
        return "port busy";
    case Result::Refused:
        return "refused";
    case Result::InvalidArgument:
        return "invalid argument";
    case Result::Closed:
        return "port closed";
    case Result::Disconnected:
        return "device disconnected";
    }
    return "unknown result";
}

std::shared_ptr<BackEnd> CurrentBackEnd()
{
    auto& selection = Selection();
    std::lock_guard lock(selection.mutex);
    if (selection.replacement)
    {
        return selection.replacement;
    }
    // The system back end is kept even while a replacement is current, so removing the replacement
    // brings back the same instance.
    if (!selection.systemBackEnd)
    {
        selection.systemBackEnd = std::make_shared<AlsaBackEnd>();
    }
    return selection.systemBackEnd;
}

void SetCurrentBackEnd(std::shared_ptr<BackEnd> backEnd)
{
    auto& selection = Selection();
    std::shared_ptr<BackEnd> previous;
    {
        std::lock_guard lock(selection.mutex);
        previous = std::exchange(selection.replacement, std::move(backEnd));
    }
    // The previous back end may go away here; never while the selection lock is held, since its
    // destructor joins threads.
}

// Only the previous replacement is saved, which is null when none was set, so restoring it can
// bring back the system back end.
ScopedCurrentBackEnd::ScopedCurrentBackEnd(std::shared_ptr<BackEnd> backEnd)
{
    auto& selection = Selection();
    std::lock_guard lock(selection.mutex);
    mPrevious = std::exchange(selection.replacement, std::move(backEnd));
}

ScopedCurrentBackEnd::~ScopedCurrentBackEnd()
{
    // Restoring goes through SetCurrentBackEnd so that the scoped back end is released outside the
    // selection lock.
    SetCurrentBackEnd(std::move(mPrevious));
}

} // namespace Platform::Midi
