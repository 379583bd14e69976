// SDL's video and event subsystems, started with the program's settings on first use and kept while
// anything uses them.
#pragma once

namespace Platform
{

class SdlVideo
{
public:
    // Starts SDL video (the driver SDL_VIDEODRIVER names, else SDL's choice); false when it cannot.
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool IsReady() const { return mReady; }
    // SDL's text of the last failure.
    static const char* GetError();

private:
    bool mReady = false;
};

} // namespace Platform
