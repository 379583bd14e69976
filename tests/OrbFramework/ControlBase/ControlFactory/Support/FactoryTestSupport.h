// Helpers of the control-factory tests: documents written to temporary files, the fixture folder,
// texts of the factory's string tables.
#pragma once

#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include <string>

namespace Orb::Testing
{

// The path of a fixture in tests/OrbFramework/ControlBase/ControlFactory/data.
WString FactoryFixture(const char* name);
// A new temporary file holding bytes; removed when the test program ends.
WString WriteTemporaryDocument(const std::string& bytes);
// The UTF-16 little-endian form of a UTF-8 text, behind a byte-order mark.
std::string ToUtf16WithBom(const std::string& utf8);
// The text of an ID in a table of the factory, "<no table>" or "<absent>" when it is not there.
std::string TableText(const LControlFactory& factory, const char16_t* tableId, const char16_t* id);
// Parses a skin document given as UTF-8 text.
int32_t ParseSkin(LControlFactory& factory, const std::string& document);

} // namespace Orb::Testing
