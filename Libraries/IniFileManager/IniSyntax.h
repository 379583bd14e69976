// Reading and writing the INI text of a settings file (the format FORMAT.md describes).
#pragma once

#include "Libraries/IniFileManager/IniDocument.h"

#include <optional>
#include <string>
#include <string_view>

namespace IniFile
{

// Nothing when the text is not in the format or breaks one of its limits: a file that cannot be read
// whole is refused rather than read in part, so a later rewrite cannot drop what it held.
std::optional<Document> ParseDocument(std::string_view text);

// Text that ParseDocument reads back as an equal document.
std::string SerializeDocument(const Document& document);

} // namespace IniFile
