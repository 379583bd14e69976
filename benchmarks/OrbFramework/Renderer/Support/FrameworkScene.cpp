/*
 * Turns the shared RenderScene into framework objects once: a sheet bitmap holding the scene's
 * pixels, one sub-bitmap per part, a WString per text and one font. Paint replays the scene
 * through any LRenderer between RenderStart and RenderFinish, clipped to the dirty rectangle.
 * WalkingDirtyArea picks the rectangle that a dirty-area benchmark passes to Paint at each step.
 */
#include "OrbFramework/Renderer/Support/FrameworkScene.h"

#include "OrbFramework/Renderer/Support/RenderScene.h"

#include <algorithm>

namespace OrbBench
{

FrameworkScene::FrameworkScene() : mFont(Orb::LFont::Get(u"Arial", RenderScene::kFontPoints, 0))
{
    const RenderScene& scene = RenderScene::Get();
    mSheet = Orb::LBitmap::CreateFilledBitmap({RenderScene::kSheetSize, RenderScene::kSheetSize}, {});
    Platform::ArgbImage* pixels = mSheet->GetPixelImage();
    // The straight ARGB values are copied unchanged, and MarkChanged follows once the writing is
    // done.
    std::copy(scene.sheetPixels.begin(), scene.sheetPixels.end(), pixels->GetPixels());
    pixels->MarkChanged();
    // mParts stays index-aligned with scene.parts, which Paint relies on when it indexes both with
    // i.
    for (const ScenePart& part : scene.parts)
        mParts.push_back(
            mSheet->CreateSubBitmap(part.sheetX, part.sheetY, part.sheetWidth, part.sheetHeight));
    for (const SceneText& text : scene.texts)
        mTexts.push_back(Orb::WString(std::u16string(text.text).c_str()));
}

void FrameworkScene::Paint(Orb::LRenderer& renderer, const Orb::RCPtr<Orb::LRenderContextInfo>& context,
                           const Orb::RectT<int32_t>& dirty) const
{
    renderer.RenderStart(context);
    // The clip is pushed before any drawing, and PopState pairs with it before RenderFinish.
    renderer.PushClip(Orb::RectT<double>(0, 0, dirty.x + dirty.width, dirty.y + dirty.height),
                      Orb::RectT<double>(dirty), nullptr, false);
    const RenderScene& scene = RenderScene::Get();
    for (size_t i = 0; i < scene.parts.size(); ++i)
    {
        const ScenePart& part = scene.parts[i];
        if (part.x >= dirty.x + dirty.width || part.y >= dirty.y + dirty.height ||
            part.x + part.width <= dirty.x || part.y + part.height <= dirty.y)
            continue; // as the control tree skips what the dirty area does not touch
        renderer.DrawBitmap(mParts[i], {part.x, part.y, part.width, part.height}, part.resizeType);
    }
    for (const SceneFill& fill : scene.fills)
    {
        if (fill.x >= dirty.x + dirty.width || fill.y >= dirty.y + dirty.height ||
            fill.x + fill.width <= dirty.x || fill.y + fill.height <= dirty.y)
            continue;
        renderer.FillRect(
            Orb::RectT<float>(float(fill.x), float(fill.y), float(fill.width), float(fill.height)),
            Orb::RGBAColor::FromARGB(fill.argb), true);
    }
    // Only the width is compared, so texts are drawn for any dirty rectangle spanning the full
    // 1200 pixels.
    if (dirty.width == RenderScene::kWidth)
        for (size_t i = 0; i < scene.texts.size(); ++i)
            renderer.DrawText(mTexts[i], *mFont, {scene.texts[i].x, scene.texts[i].y},
                              Orb::RGBAColor::FromARGB(0xFF1A1A1Au));
    renderer.PopState();
    renderer.RenderFinish(context);
}

Orb::RectT<int32_t> WalkingDirtyArea(int64_t step)
{
    // The modulo keeps the area inside the window: x < 1100 and y < 650. At step 40, x = 1480 %
    // 1100 = 380 and y = 920 % 650 = 270.
    return {int32_t(step * 37 % (RenderScene::kWidth - 100)),
            int32_t(step * 23 % (RenderScene::kHeight - 100)), 100, 100};
}

} // namespace OrbBench
