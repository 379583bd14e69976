// The yardstick of the editor's start-up: SDL2 opens a 1200 x 750 window and cairo and pango draw as
// much as the editor's first frame draws — 311 fills, 52 skin images read from their PNG files and
// scaled to their places, 383 one-line texts — into a picture that is copied to the window's surface
// and shown. Reports the frame on the descriptor named by ORB_FIRST_FRAME_FD, then waits for the quit
// request; with BARE_WAKE_MILLISECONDS set it wakes that often meanwhile, as the editor's loop does.
#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kWidth = 1200;
constexpr int kHeight = 750;
// What the editor's main window draws for its first frame.
constexpr int kFills = 311;
constexpr int kImages = 52;
constexpr int kTexts = 383;

const char* const kImageFiles[] = {
    "bodyface.png",       "padface_green.png", "padface_red.png", "knobcap.png",   "comboarrow.png",
    "comboarrow_off.png", "productlogo.png",   "companylogo.png", "menuarrow.png", "menuarrow_lit.png"};

// Image i read from its file and scaled to where it goes; image 0 is the background stretched over the
// window.
void DrawImage(cairo_t* cr, int i)
{
    const std::string file =
        std::string(TAVIK_SKIN_IMAGE_DIR) + "/" + kImageFiles[i % (sizeof kImageFiles / sizeof *kImageFiles)];
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const double toWidth = i == 0 ? kWidth : width + 8 * (i % 4);
    const double toHeight = i == 0 ? kHeight : height + 4 * (i % 3);
    const double x = i == 0 ? 0 : (i * 97) % (kWidth - 140);
    const double y = i == 0 ? 0 : 24 + (i * 53) % (kHeight - 160);
    if (width > 0 && height > 0)
    {
        cairo_save(cr);
        cairo_rectangle(cr, x, y, toWidth, toHeight);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, toWidth / width, toHeight / height);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(image);
}

void DrawScene(cairo_t* cr)
{
    DrawImage(cr, 0);
    // Fills: panels, fields and buttons in a grid.
    for (int i = 0; i < kFills; ++i)
    {
        cairo_set_source_rgba(cr, 0.1 + (i % 7) * 0.1, 0.15 + (i % 5) * 0.1, 0.2 + (i % 3) * 0.1, 1);
        cairo_rectangle(cr, (i % 20) * 60, 24 + (i / 20) * 45, 56, 40);
        cairo_fill(cr);
    }
    for (int i = 1; i < kImages; ++i)
        DrawImage(cr, i);
    // Texts: captions and values through one layout in the skin's font.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Arial");
    pango_font_description_set_absolute_size(font, 9.75 * 96 / 72 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    const char* const words[] = {"Note", "PC", "CC", "Momentary", "Channel 1", "C#", "127", "TEMPO", "Send"};
    cairo_set_source_rgba(cr, 0.9, 0.9, 0.95, 1);
    for (int i = 0; i < kTexts; ++i)
    {
        char text[32];
        const int length = i % 2 != 0 ? std::snprintf(text, sizeof text, "%s %d", words[i % 9], i % 128)
                                      : std::snprintf(text, sizeof text, "%s", words[i % 9]);
        pango_layout_set_text(layout, text, length);
        cairo_move_to(cr, (i % 16) * 74 + 4, 28 + (i / 16) * 29);
        pango_cairo_show_layout(cr, layout);
    }
    g_object_unref(layout);
}

} // namespace

int main()
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (screen == nullptr)
        return 1;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* painter = cairo_create(picture);
    DrawScene(painter);
    cairo_destroy(painter);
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
