// The "::" naming rule of embedded resources: a path that begins with "::" names a resource; the rest
// is upper-cased character by character and every '.' and ' ' becomes '_' ("::App Skins.xml" is
// APP_SKINS_XML). Used for images ("GDIPLUS") and the skin and string-table documents ("ORBXML").
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>
#include <span>

namespace Orb
{

// Whether the path begins with "::".
bool IsResourcePath(const WString& path);
// The resource name of a "::" path (the prefix dropped), or of a bare name.
NString GetResourceName(const WString& path);
// The bytes of the resource a "::" path names, of the given type; empty when the path is not a
// resource path or there is no such resource.
std::span<const uint8_t> FindEmbeddedResource(const char* type, const WString& path);

} // namespace Orb
