// The yardstick of the editor's start-up: SDL2 opens a 1200 x 750 window and cairo and pango draw what
// the editor's first frame draws, recorded from the editor's own drawing calls (the file that
// BARE_FRAME_RECORDING names, written by record_first_frame): the same fills and outlines, the skin
// images read from their PNG files and scaled or copied where the editor scales or copies them, the
// same texts in the same fonts, each laid out once. The picture is copied to the window's surface and
// shown. Reports the frame on the descriptor named by ORB_FIRST_FRAME_FD, then waits for the quit
// request; with BARE_WAKE_MILLISECONDS set it wakes that often meanwhile, as the editor's loop does.
#include "Panel/Support/RecordedFrameReplay.h"

#include <SDL.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main()
{
    const char* recording = std::getenv("BARE_FRAME_RECORDING");
    OrbBench::RecordedFrame frame;
    if (recording == nullptr || !frame.Read(recording))
    {
        std::fprintf(stderr, "BARE_FRAME_RECORDING names no recorded frame\n");
        return 1;
    }
    const int kWidth = frame.width;
    const int kHeight = frame.height;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (screen == nullptr)
        return 1;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    OrbBench::RecordedFrameReplay replay(frame, TAVIK_SKIN_IMAGE_DIR);
    replay.Draw(picture);
    SDL_LockSurface(screen);
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(screen->pixels), CAIRO_FORMAT_RGB24, screen->w, screen->h, screen->pitch);
    cairo_t* window_painter = cairo_create(target);
    cairo_set_source_surface(window_painter, picture, 0, 0);
    cairo_paint(window_painter);
    cairo_destroy(window_painter);
    cairo_surface_destroy(target);
    SDL_UnlockSurface(screen);
    SDL_UpdateWindowSurface(window);
    if (const char* probe = std::getenv("ORB_FIRST_FRAME_FD"))
    {
        const int descriptor = std::atoi(probe);
        [[maybe_unused]] const ssize_t written = write(descriptor, "1", 1);
        close(descriptor);
    }
    const char* wake = std::getenv("BARE_WAKE_MILLISECONDS");
    const int period = wake != nullptr ? std::atoi(wake) : 0;
    SDL_Event event;
    for (bool running = true; running;)
    {
        if (period > 0 ? SDL_WaitEventTimeout(&event, period) : SDL_WaitEvent(&event))
            running = event.type != SDL_QUIT;
        else if (period <= 0)
            running = false;
    }
    cairo_surface_destroy(picture);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
