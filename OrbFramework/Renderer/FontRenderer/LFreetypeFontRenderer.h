// The font renderer over FreeType: faces found through the font file table, sizes and faces cached by
// FreeType's cache manager, glyphs rasterised at a fixed 96 dpi only when the processor lacks them.
#pragma once

#include "OrbFramework/Renderer/FontRenderer/LFontRenderer.h"

namespace Orb
{

class LFreetypeFontRenderer : public LFontRenderer
{
public:
    static constexpr int32_t kDotsPerInch = 96;

    // Takes a share of the process-wide FreeType library (made, with the font file table, by the
    // first renderer and ended with the last).
    LFreetypeFontRenderer(const RCPtr<LGlyphProcessor>& firstProcessor,
                          const RCPtr<LGlyphProcessor>& secondProcessor);

    int32_t GetFontMetrics(const LFont& font, int32_t& height, int32_t& ascent, int32_t& descent) override;
    int32_t ProcessText(const WString& text, const LFont& font, const RCPtr<LGlyphProcessor>& processor,
                        int32_t startTag, float widthLimit, int32_t flags) override;

    // How many renderers share the library now (0: none is open).
    static int32_t GetLibraryUsers();
    // Whether the shared library and its cache manager are open.
    static bool IsLibraryOpen();

protected:
    ~LFreetypeFontRenderer() override;
};

} // namespace Orb
