// Where the system keeps its font files, as fontconfig knows them, and the system's sans-serif face:
// the font file table scans these folders and falls back to that face.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <vector>

namespace Orb
{

// fontconfig's configured font folders (empty when fontconfig cannot be initialised).
std::vector<WString> GetSystemFontFolders();

// The TrueType files (".ttf") and then the TrueType collections (".ttc") below the folders, searched
// recursively, extensions matched in any letter case; each group sorted by path, each file once.
std::vector<WString> ListFontFiles(const std::vector<WString>& folders);

// The family fontconfig chooses for "sans-serif" (e.g. "DejaVu Sans"); empty when it has none.
WString GetSystemSansSerifFace();

} // namespace Orb
