/*
 * Builds the benchmark scene on the first call to Get and hands out that one const instance from
 * then on. MakeScene generates the sheet's pixels, then lists the parts, fills and texts in the
 * order they are drawn. MakeShortTexts makes separate label strings for measuring.
 */
#include "OrbFramework/Renderer/Support/RenderScene.h"

#include <string>

namespace OrbBench
{
namespace
{

std::u16string ToUtf16(const std::string& text)
{
    // Widens each byte to one UTF-16 unit, which is right only for ASCII input.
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
            // Alpha is 0xC0 on 64-pixel squares where (x / 64 + y / 64) % 3 == 0, such as (0, 0),
            // and 0xFF elsewhere, such as (64, 0). Red is x and green is y, both below 256, so
            // each fits its byte.
            const uint32_t alpha = (x / 64 + y / 64) % 3 == 0 ? 0xC0u : 0xFFu;
            scene.sheetPixels[size_t(y) * size + x] =
                (alpha << 24) | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x40u;
        }
    // The background: an 8-pixel-wide column stretched over the window.
    scene.parts.push_back({248, 0, 8, 256, 0, 0, RenderScene::kWidth, RenderScene::kHeight, 0});
    // 16 pads and 4 sections stretched from 32 x 32 cells, 8 knob caps centred, 23 buttons at their
    // own 48 x 24 size: 52 parts in all.
    for (int i = 0; i < 4; ++i)
        scene.parts.push_back({64 + i * 32, 0, 32, 32, 20 + (i % 2) * 580, 80 + (i / 2) * 330, 560, 316, 0});
    // Fields run sheetX, sheetY, sheetWidth, sheetHeight, x, y, width, height, resizeType. Pads
    // come 8 to a row, 140 apart, with 20 extra from the fifth column on: i = 5 gives x = 32 + 700
    // + 20 = 752, and rows sit at y 240 and 380.
    for (int i = 0; i < 16; ++i)
        scene.parts.push_back({64 + (i % 4) * 32, 32, 32, 32, 32 + (i % 8) * 140 + (i % 8 >= 4 ? 20 : 0),
                               240 + (i / 8) * 140, 132, 136, 0});
    // Type 2 parts: 48 x 48 cells drawn at 44 x 44, 98 pixels apart on one row at y 450.
    for (int i = 0; i < 8; ++i)
        scene.parts.push_back({0, 64, 48, 48, 40 + i * 98, 450, 44, 44, 2});
    // Buttons come 10 to a row, 115 apart, at y 650, 680 and 710; their cells cycle over five
    // 48-pixel columns.
    for (int i = 0; i < 23; ++i)
        scene.parts.push_back(
            {(i % 5) * 48, 128, 48, 24, 30 + (i % 10) * 115, 650 + (i / 10) * 30, 48, 24, 0});
    // Fields and their arrows, the fills of a full frame.
    for (int i = 0; i < 311; ++i)
        scene.fills.push_back({10 + (i % 20) * 59, 30 + (i / 20) * 46, i % 3 == 2 ? 16 : 40, 22,
                               0xFF000000u | uint32_t(0x101820 + (i % 7) * 0x080808)});
    // Captions and values, 383 texts.
    const char* const words[] = {"Note", "PC", "CC", "Momentary", "Channel 1", "C#", "127", "TEMPO", "Send"};
    // Texts come 16 to a row, 74 pixels apart, with rows 29 apart. Odd i get i % 128 appended: i =
    // 129 gives words[3] plus " 1", that is "Momentary 1".
    for (int i = 0; i < 383; ++i)
    {
        std::string text = words[i % 9];
        if (i % 2 != 0)
            text.append(" ").append(std::to_string(i % 128));
        scene.texts.push_back({ToUtf16(text), 4 + (i % 16) * 74, 28 + (i / 16) * 29});
    }
    return scene;
}

} // namespace

const RenderScene& RenderScene::Get()
{
    // A function-local static is initialised once, on first use, and C++11 makes that
    // initialisation thread-safe.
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
