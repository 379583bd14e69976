// Draws shapes, skin-like bitmaps and text through the raster renderer into a real SDL window, then
// keeps the window up (repainting one small area now and then) for the given number of seconds, so a
// person (or a screenshot under Xvfb) can see what the renderer puts on the screen.
//   raster_renderer_demo [seconds]
// Under Xvfb (the picture kept in tests/OrbFramework/Renderer/Gdi/data/raster_renderer_demo.png):
//   xvfb-run -a -s "-screen 0 1280x800x24" bash -c \
//     'raster_renderer_demo 4 & sleep 2; import -window root shot.png; wait'
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "Platform/Window/SdlWindowPresenter.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace
{

using Orb::LFont;
using Orb::PointT;
using Orb::RCPtr;
using Orb::RectT;
using Orb::RGBAColor;

// The window, the renderer and the render context all use this 640 x 400 size, and the first
// frame's dirty rectangle covers all of it.
constexpr int kWidth = 640;
constexpr int kHeight = 400;

RGBAColor Colour(uint32_t argb)
{
    // The argument is read as 0xAARRGGBB, so 0x80FF00FF further down is half-transparent magenta.
    return RGBAColor::FromARGB(argb);
}

// A 64 x 32 sheet of two 32 x 32 cells: a bevelled button face and a striped panel.
RCPtr<Orb::LBitmap> MakeSheet()
{
    // Every pixel of both cells is overwritten by the loop below, so the fill colour never shows.
    auto sheet = Orb::LBitmap::CreateFilledBitmap(PointT<int32_t>(64, 32), RGBAColor());
    Platform::ArgbImage* pixels = sheet->GetPixelImage();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            // A two-pixel border on each side: columns and rows 0, 1, 30 and 31.
            const bool edge = x < 2 || y < 2 || x > 29 || y > 29;
            // A vertical gradient: shade is 0x50 at y = 0 and 0x50 + 31 * 3 = 0xAD at y = 31, with
            // blue fixed at 0xE0.
            const uint32_t shade = 0x50 + uint32_t(y) * 3;
            pixels->SetPixel(x, y, edge ? 0xFF203040u : 0xFF000000u | (shade << 16) | (shade << 8) | 0xE0u);
            // The stripes run diagonally and change every 4 steps of x + y. For example, x + y =
            // 0..3 gives the 0xC0 partly transparent colour and x + y = 4..7 gives the opaque one.
            pixels->SetPixel(32 + x, y, ((x + y) / 4) % 2 ? 0xFF2E3B4Eu : 0xC0485C78u);
        }
    // Called once after all the direct pixel writes rather than once per pixel.
    pixels->MarkChanged();
    return sheet;
}

void PaintAll(Orb::LRenderer& renderer, const RCPtr<Orb::LBitmap>& sheet)
{
    // The whole surface is cleared first because the first frame's dirty region is the full
    // window.
    renderer.FillRect({0, 0, kWidth, kHeight}, Colour(0xFF1B2230u), true);
    auto button = sheet->CreateSubBitmap(0, 0, 32, 32);
    auto panel = sheet->CreateSubBitmap(32, 0, 32, 32);
    // The 32 x 32 panel cell is tiled over a 280 x 170 area. The text below is drawn after it, so
    // the text lies on top.
    renderer.DrawBitmap(panel, {20, 20, 280, 170}, Orb::kResizeTile);
    renderer.DrawBitmap(button, {340, 20, 120, 40}, Orb::kResizeStretch);
    renderer.DrawBitmap(button, {480, 20, 140, 40}, Orb::kResizeStretch);
    // This centres the cell in a rectangle of exactly its own size; the next call centres it in a
    // 20 x 20 rectangle, smaller than the cell.
    renderer.DrawBitmap(button, {340, 80, 32, 32}, Orb::kResizeCenter);
    renderer.DrawBitmap(button, {390, 80, 20, 20}, Orb::kResizeCenter);

    const auto title = LFont::Get(u"Arial", 12, LFont::kBold);
    const auto body = LFont::Get(u"Arial", 9.75f, 0);
    const auto italic = LFont::Get(u"Arial", 9, LFont::kItalic);
    renderer.DrawText(u"Tavik Rededaze", *title, {36, 32}, Colour(0xFFFFFFFFu));
    renderer.DrawText(u"Pad 1  Note 36  Velocity 127", *body, {36, 60}, Colour(0xFFE0E6F0u));
    renderer.DrawText(u"Knob 3  CC 74  Channel 2", *body, {36, 80}, Colour(0xFFE0E6F0u));
    renderer.DrawText(u"Note repeat: 1/16 swing", *italic, {36, 100}, Colour(0xFFFFD080u));
    // Positioned over the stretched buttons drawn above (340..460 and 480..620), so it must be
    // drawn after them.
    renderer.DrawText(u"Send", *body, {384, 32}, Colour(0xFF101820u));
    renderer.DrawText(u"Fetch", *body, {530, 32}, Colour(0xFF101820u));

    // Shapes, nested in a clip that cuts the last rectangle.
    renderer.PushClip({20, 210, 600, 170}, {20, 210, 600, 170}, nullptr, false);
    renderer.FillAndStrokeRect({10, 10, 120, 60}, Colour(0xFF3C7A4Cu), Colour(0xFFFFFFFFu), 1);
    renderer.StrokeRect({150, 10, 120, 60}, Colour(0xFFFF8040u), 3);
    // The lines fan out: each starts at 290 + 10i and ends at 290 + 20i, so the last runs from 360
    // to 430.
    for (int i = 0; i < 8; ++i)
        renderer.DrawLine({290.0f + i * 10, 10}, {290.0f + i * 20, 70}, Colour(0xFF80C0FFu), 1);
    Orb::PolylineT<float> star;
    for (PointT<float> p : {PointT<float>(30, 0), PointT<float>(48, 56), PointT<float>(0, 20),
                            PointT<float>(60, 20), PointT<float>(12, 56)})
        star.AddVertex(p);
    // Joining the five vertices in order crosses the edges into a five-pointed star.
    renderer.FillPolygon(star, Colour(0xFFFFE040u), {470, 10}, {1, 1}, true);
    renderer.DrawPolygon(star, Colour(0xFFFF4040u), {540, 10}, {1, 1}, true);
    Orb::ColorRectListT<float> bars;
    // Every bar ends at y + height = 70. For example, i = 0 gives y 60 with height 10, and i = 11
    // gives y 5 with height 65.
    for (int i = 0; i < 12; ++i)
        bars.Add({float(i * 12), float(60 - i * 5), 10, float(i * 5 + 10)},
                 0xFF000000u | uint32_t(i * 20) << 16 | 0x60A0u);
    renderer.DrawColorRectList(bars, {10, 90}, true);
    renderer.FillRect({560, 120, 100, 100}, Colour(0x80FF00FFu), true); // cut by the clip
    // This pairs with the PushClip above; without it the clip would stay in force for
    // PaintCounter.
    renderer.PopState();
}

// The small area repainted on its own, to show that only dirty rectangles are presented.
void PaintCounter(Orb::LRenderer& renderer, int count)
{
    const auto font = LFont::Get(u"Arial", 9.75f, LFont::kBold);
    // The fill covers the previous number before the new one is drawn. The 140 x 30 area matches
    // the dirty rectangle passed in main.
    renderer.FillRect({340, 130, 140, 30}, Colour(0xFF101820u), true);
    // 139 x 29 keeps the 1-pixel stroke inside the filled area.
    renderer.StrokeRect({340, 130, 139, 29}, Colour(0xFF80C0FFu), 1);
    renderer.DrawText(u"Frame " + Orb::WString(std::to_string(count).c_str()), *font, {350, 137},
                      Colour(0xFF80FF80u));
}

void Frame(Orb::LRenderer& renderer, const RCPtr<Orb::LRenderContextInfo>& context,
           const RectT<int32_t>& dirty, const std::function<void()>& paint)
{
    // Subtracting a huge rectangle empties the dirty region, so only the rectangle added next is
    // repainted.
    context->GetDirtyRegion().SubtractRect(-100000, -100000, 100000, 100000);
    // AddRect takes edges, not a size: {340, 130, 140, 30} becomes 340, 130, 480, 160.
    context->GetDirtyRegion().AddRect(dirty.x, dirty.y, dirty.x + dirty.width, dirty.y + dirty.height);
    renderer.RenderStart(context);
    paint();
    renderer.RenderFinish(context);
}

} // namespace

int main(int argc, char** argv)
{
    // atof returns 0 for a non-numeric argument, so the loop below then ends at once.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    Platform::SdlWindowPresenter::PrepareFramebufferHint();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Raster renderer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, SDL_WINDOW_SHOWN);
    if (window == nullptr)
    {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    auto presenter = std::make_shared<Platform::SdlWindowPresenter>(window);
    Platform::RegisterPresenter(window, presenter);
    {
        // The raster kind has to be registered before Create can be asked for kRendererRaster.
        Orb::LGDIRenderer::RegisterRendererKind();
        RCPtr<Orb::LRenderer> renderer =
            Orb::LRenderer::Create(Orb::kRendererRaster, {0, 0, kWidth, kHeight}, window);
        RCPtr<Orb::LRenderContextInfo> context;
        renderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, window, 0, context);
        const RCPtr<Orb::LBitmap> sheet = MakeSheet();
        Frame(*renderer, context, {0, 0, kWidth, kHeight},
              [&]
              {
                  PaintAll(*renderer, sheet);
                  PaintCounter(*renderer, 0);
              });

        int count = 0;
        const uint32_t start = SDL_GetTicks();
        // Ticks come every 500 ms. Adding to nextTick keeps the cadence fixed; after a stall, the
        // missed ticks fire on successive loop passes.
        uint32_t nextTick = start + 500;
        bool running = true;
        // The unsigned subtraction still gives the elapsed time if the SDL tick counter wraps.
        while (running && SDL_GetTicks() - start < uint32_t(seconds * 1000))
        {
            SDL_Event event;
            while (SDL_PollEvent(&event))
            {
                if (event.type == SDL_QUIT)
                    running = false;
                else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
                    presenter->OnExposed();
            }
            if (SDL_GetTicks() >= nextTick)
            {
                nextTick += 500;
                // The pre-increment makes the first repaint show "Frame 1", after the initial
                // "Frame 0".
                Frame(*renderer, context, {340, 130, 140, 30}, [&] { PaintCounter(*renderer, ++count); });
            }
            // Sleeping keeps the loop from spinning and sets its timing resolution at about 10 ms.
            SDL_Delay(10);
        }
    }
    // The renderer and context have already left scope, so the presenter is unregistered before
    // the window is destroyed.
    Platform::RegisterPresenter(window, nullptr);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
