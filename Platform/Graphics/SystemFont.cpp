/*
 * Asks fontconfig what its default sans-serif pattern resolves to and fills a SystemFont with the
 * resolved family and the pattern's size, weight and slant. It can also start fontconfig ahead of
 * the first font.
 */
#include "Platform/Graphics/SystemFont.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace Platform
{

std::optional<SystemFont> GetSystemFont()
{
    // The process's current configuration: the one the text renderers resolve faces with.
    if (!FcInit())
        return std::nullopt;
    // A null configuration makes each fontconfig call below use the current one.
    FcConfig* config = nullptr;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")), &FcPatternDestroy);
    if (!pattern)
        return std::nullopt;
    // Configuration rules and then library defaults fill in the pattern, which supplies the size,
    // weight and slant read below; only the family is taken from the matched font.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
        FcFontMatch(config, pattern.get(), &result), &FcPatternDestroy);
    FcChar8* family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        family == nullptr)
        return std::nullopt;
    SystemFont font;
    font.face = reinterpret_cast<const char*>(family);
    // The size asked for is the desktop's; the matched font (scalable) carries it over.
    double points = 0.0;
    if (FcPatternGetDouble(pattern.get(), FC_SIZE, 0, &points) != FcResultMatch || points <= 0.0)
        return std::nullopt;
    font.points = float(points);
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern.get(), FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(pattern.get(), FC_SLANT, 0, &slant);
    // Weights from FC_WEIGHT_BOLD upwards count as bold, and any slant other than roman, oblique
    // included, counts as italic.
    font.bold = weight >= FC_WEIGHT_BOLD;
    font.italic = slant != FC_SLANT_ROMAN;
    return font;
}

bool PrepareFontConfiguration()
{
    return FcInit() != FcFalse;
}

} // namespace Platform
