// The settings library's INI reader on arbitrary bytes: whatever it accepts must write back to a text
// that reads as the same settings and writes the same again, or a save would change the settings.
#include "Libraries/IniFileManager/IniSyntax.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<IniFile::Document> document =
        IniFile::ParseDocument(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document)
        return 0;
    const std::string written = IniFile::SerializeDocument(*document);
    const std::optional<IniFile::Document> reread = IniFile::ParseDocument(written);
    if (!reread || !(*reread == *document) || IniFile::SerializeDocument(*reread) != written)
        std::abort();
    return 0;
}
