// The content both sides of the renderer benchmarks draw, as much as the editor's main window draws
// in a full repaint: a skin sheet and 52 parts of a 1200 x 750 window cut from it (a narrow background
// stretched over the window, stretched panels, centred knob caps, buttons at their own size), 311
// plain fills and 383 short texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrbBench
{

struct ScenePart
{
    int32_t sheetX, sheetY, sheetWidth, sheetHeight; // the part's cell in the sheet
    int32_t x, y, width, height;                     // where it is drawn
    int32_t resizeType;                              // 0 stretch, 1 tile, 2 centre
};

struct SceneFill
{
    int32_t x, y, width, height;
    uint32_t argb;
};

struct SceneText
{
    std::u16string text;
    int32_t x, y;
};

struct RenderScene
{
    static constexpr int32_t kWidth = 1200;
    static constexpr int32_t kHeight = 750;
    static constexpr int32_t kSheetSize = 256;
    static constexpr float kFontPoints = 9.75f;

    std::vector<uint32_t> sheetPixels; // straight ARGB, kSheetSize x kSheetSize
    std::vector<ScenePart> parts;      // drawn first, then the fills, then the texts
    std::vector<SceneFill> fills;
    std::vector<SceneText> texts;

    static const RenderScene& Get();
};

// Short texts of the kind a skin measures while laying out labels.
std::vector<std::u16string> MakeShortTexts(int count);

} // namespace OrbBench
