// SDL's video and event subsystems, started with the program's settings on first use and kept while
// anything uses them.
#pragma once

namespace Platform
{

class SdlVideo
{
public:
    // Starts SDL video (the driver SDL_VIDEODRIVER names, else SDL's choice); not ready when it cannot,
    // and when SDL, not SDL_VIDEODRIVER, chose a driver that shows nothing (no display there). An X
    // server that refuses the connection only for the moment is asked again, for under 2 s.
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool IsReady() const { return mReady; }
    // SDL's text of the last failure.
    static const char* GetError();

private:
    // One start of SDL's video; false when it failed or chose a driver that shows nothing unasked.
    static bool StartOnce(bool running);
    // Whether SDL may choose X11: SDL_VIDEODRIVER names none, or names x11 among others.
    static bool MayUseX11();
    // The drivers that show no window on any screen.
    static bool ShowsNothing(const char* driver);
    static bool IsNamedByTheUser(const char* driver);

    bool mReady = false;
};

} // namespace Platform
