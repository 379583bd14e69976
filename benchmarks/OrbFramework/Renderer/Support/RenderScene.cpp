#include "OrbFramework/Renderer/Support/RenderScene.h"

#include <string>

namespace OrbBench
{
namespace
{

std::u16string ToUtf16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

RenderScene MakeScene()
{
    RenderScene scene;
    const int32_t size = RenderScene::kSheetSize;
    scene.sheetPixels.resize(size_t(size) * size);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            const uint32_t alpha = (x / 64 + y / 64) % 3 == 0 ? 0xC0u : 0xFFu;
            scene.sheetPixels[size_t(y) * size + x] =
                (alpha << 24) | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x40u;
        }
    // Background: one 64 x 64 cell tiled over the window.
    scene.parts.push_back({0, 0, 64, 64, 0, 0, RenderScene::kWidth, RenderScene::kHeight, 1});
    // 40 panels stretched from 32 x 32 cells, and 80 buttons at their own 48 x 24 size.
    for (int i = 0; i < 40; ++i)
        scene.parts.push_back(
            {64 + (i % 4) * 32, 0, 32, 32, 20 + (i % 5) * 235, 20 + (i / 5) * 90, 220, 80, 0});
    for (int i = 0; i < 80; ++i)
        scene.parts.push_back(
            {(i % 5) * 48, 128, 48, 24, 30 + (i % 10) * 115, 50 + (i / 10) * 90, 48, 24, 0});
    for (int i = 0; i < 60; ++i)
        scene.texts.push_back({ToUtf16("Pad " + std::to_string(i % 16 + 1) + "  Note " +
                                       std::to_string(36 + i) + "  Velocity curve " + std::to_string(i % 4)),
                               40 + (i % 3) * 380, 15 + (i / 3) * 36});
    return scene;
}

} // namespace

const RenderScene& RenderScene::Get()
{
    static const RenderScene scene = MakeScene();
    return scene;
}

std::vector<std::u16string> MakeShortTexts(int count)
{
    std::vector<std::u16string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(ToUtf16("Knob " + std::to_string(i % 40) + (i % 3 == 0 ? " CC" : " Ch ")));
    return texts;
}

} // namespace OrbBench
