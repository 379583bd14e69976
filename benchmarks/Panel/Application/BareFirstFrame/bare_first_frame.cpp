// The least a program can do for its first frame: SDL2 opens a 1200 x 750 window, cairo draws one
// bitmap into its surface, the surface is shown. Reports the frame on the descriptor named by
// ORB_FIRST_FRAME_FD, then waits for the quit request. The yardstick of the editor's start-up.
#include <SDL.h>
#include <cairo.h>

#include <cstdlib>
#include <unistd.h>

int main()
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1200, 750, SDL_WINDOW_SHOWN);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (screen == nullptr)
        return 1;
    cairo_surface_t* bitmap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1200, 750);
    cairo_t* painter = cairo_create(bitmap);
    cairo_set_source_rgb(painter, 0.12, 0.15, 0.21);
    cairo_paint(painter);
    cairo_destroy(painter);
    SDL_LockSurface(screen);
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(screen->pixels), CAIRO_FORMAT_RGB24, screen->w, screen->h, screen->pitch);
    cairo_t* window_painter = cairo_create(target);
    cairo_set_source_surface(window_painter, bitmap, 0, 0);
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
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT)
    {
    }
    cairo_surface_destroy(bitmap);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
