// SDL's video and event subsystems, started with the program's settings on first use and kept while
// anything uses them.
#pragma once

namespace Platform
{

class SdlVideo
{
public:
    // Starts SDL video (the driver SDL_VIDEODRIVER names, else SDL's choice); not ready when it cannot,
    // and when SDL, not SDL_VIDEODRIVER, chose a driver that shows nothing (no display there).
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool IsReady() const { return mReady; }
    // SDL's text of the last failure.
    static const char* GetError();

private:
    // The drivers that show no window on any screen.
    static bool ShowsNothing(const char* driver);
    static bool IsNamedByTheUser(const char* driver);

    bool mReady = false;
};

} // namespace Platform
