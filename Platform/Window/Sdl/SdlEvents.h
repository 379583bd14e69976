// SDL's event subsystem on its own, kept while this object lives. Its start opens SDL's connection to
// the session bus; on a machine without one that forks a child to launch one (the session bus's
// autolaunch). SDL's video start, which follows, forks nothing more: a program that starts threads
// of its own while the video starts starts them after this.
#pragma once

namespace Platform
{

class SdlEvents
{
public:
    SdlEvents();
    ~SdlEvents();
    SdlEvents(const SdlEvents&) = delete;
    SdlEvents& operator=(const SdlEvents&) = delete;

    bool IsReady() const { return mReady; }

private:
    bool mReady = false;
};

} // namespace Platform
