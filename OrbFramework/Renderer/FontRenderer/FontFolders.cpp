/*
 * Finds where fontconfig keeps font files and which family it matches to "sans-serif", and walks
 * folders for TrueType files. GetSystemFontFolders and GetSystemSansSerifFace each load their own
 * fontconfig configuration and destroy it before returning, so no state is shared between calls.
 * ListFontFiles collects paths into two sets, which give both one entry per path and the byte
 * order of the returned list.
 */
#include "OrbFramework/Renderer/FontRenderer/FontFolders.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace Orb
{

namespace
{

// Lowers ASCII letters only, so "Font.TTF" gives ".ttf"; other bytes pass through unchanged. The
// dot is part of the result.
std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    return extension;
}

} // namespace

std::vector<WString> GetSystemFontFolders()
{
    std::vector<WString> folders;
    // Only the directory list is needed, so the configuration is loaded without scanning its
    // fonts.
    FcConfig* config = FcInitLoadConfig();
    if (config == nullptr)
        return folders;
    if (FcStrList* list = FcConfigGetFontDirs(config))
    {
        // Each string is copied into a WString before FcStrListDone releases the list.
        while (FcChar8* folder = FcStrListNext(list))
            folders.push_back(WString(reinterpret_cast<const char*>(folder)));
        FcStrListDone(list);
    }
    FcConfigDestroy(config);
    return folders;
}

std::vector<WString> ListFontFiles(const std::vector<WString>& folders)
{
    std::set<std::string> fonts;
    std::set<std::string> collections;
    for (const WString& folder : folders)
    {
        // The error_code overloads keep an unreadable folder from throwing. Any error, including
        // one from is_regular_file, ends the walk of that folder while keeping the files already
        // found; the next folder then starts afresh.
        std::error_code error;
        const std::filesystem::path root(folder.ToUTF8().GetData());
        std::filesystem::recursive_directory_iterator it(
            root, std::filesystem::directory_options::skip_permission_denied, error);
        for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        {
            if (!it->is_regular_file(error))
                continue;
            const std::string extension = LowerExtension(it->path());
            // The same file reached through two configured folders (or a link) counts once.
            std::error_code canonicalError;
            const std::filesystem::path canonical =
                std::filesystem::weakly_canonical(it->path(), canonicalError);
            // When the canonical form cannot be computed, the path as iterated is used instead.
            const std::string path = (canonicalError ? it->path() : canonical).string();
            if (extension == ".ttf")
                fonts.insert(path);
            else if (extension == ".ttc")
                collections.insert(path);
        }
    }
    // Sets iterate in sorted order, so every ".ttf" path comes first, in order, followed by every
    // ".ttc" path.
    std::vector<WString> files;
    for (const std::string& path : fonts)
        files.push_back(WString(path.c_str()));
    for (const std::string& path : collections)
        files.push_back(WString(path.c_str()));
    return files;
}

WString GetSystemSansSerifFace()
{
    WString face;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return face;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern != nullptr)
    {
        // fontconfig's substitution steps must run before matching: the configuration turns the
        // generic "sans-serif" into concrete families, and the default step fills in the remaining
        // properties.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result))
        {
            FcChar8* family = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
                face = WString(reinterpret_cast<const char*>(family));
            // The family has already been copied into face, so the match can be freed here.
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return face;
}

} // namespace Orb
