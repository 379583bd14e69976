// The raster renderer's text: line metrics, measuring and drawing one line, all through the same
// platform face, so that a face missing on this machine falls back to sans-serif in all three alike.
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"

#include "OrbFramework/Renderer/Gdi/GdiFontMetrics.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "Platform/Graphics/Canvas.h"
#include "Platform/Graphics/ScreenMetrics.h"

#include <string_view>

namespace Orb
{
namespace
{

// Font sizes are points; drawing surfaces have the platform's fixed resolution.
constexpr float kPixelsPerPoint = float(Platform::kScreenDpi) / 72.0f;

std::u16string_view TextOf(const WString& text)
{
    return std::u16string_view(text.GetData());
}

} // namespace

const Platform::TextFont& LGDIRenderer::GetTextFont(const LFont& font, float points)
{
    std::unique_ptr<Platform::TextFont>& slot = mTextFonts[std::make_pair(font.GetUniqueID(), points)];
    if (!slot)
        slot = std::make_unique<Platform::TextFont>(TextOf(font.GetFace()), double(points * kPixelsPerPoint),
                                                    (font.GetStyle() & LFont::kBold) != 0,
                                                    (font.GetStyle() & LFont::kItalic) != 0);
    return *slot;
}

int32_t LGDIRenderer::GetFontMetrics(const LFont& font, int32_t& height, int32_t& ascent, int32_t& descent)
{
    const GdiLineMetrics metrics =
        ComputeGdiLineMetrics(GetTextFont(font, font.GetSize()).GetDesignMetrics(), font.GetSize());
    height = metrics.height;
    ascent = metrics.ascent;
    descent = metrics.descent;
    return 0;
}

RectT<float> LGDIRenderer::MeasureText(const WString& text, const LFont& font)
{
    if (text.IsEmpty())
        return RectT<float>(0, 0, 0, 0);
    int32_t height = 0, ascent = 0, descent = 0;
    GetFontMetrics(font, height, ascent, descent);
    const double width = GetTextFont(font, font.GetSize()).MeasureWidth(TextOf(text));
    return RectT<float>(0, float(ascent), float(width), float(height));
}

void LGDIRenderer::DrawText(const WString& text, const LFont& font, const PointT<int32_t>& position,
                            const RGBAColor& color)
{
    if (!mActiveContext || text.IsEmpty())
        return;
    // One pixel higher than the position, where the system has always put its text.
    mActiveContext->GetGraphics().DrawText(GetTextFont(font, font.GetSize() * mTextScale), TextOf(text),
                                           position.x, position.y - 1.0, color.ToARGB());
}

} // namespace Orb
