/*
 * Turns a "::" path into an embedded resource name and looks up its bytes in the platform's
 * resource table. Any other path returns nothing, without a lookup.
 */
#include "OrbFramework/Utilities/Graphics/EmbeddedResource.h"

#include "Platform/Resources/EmbeddedResources.h"

namespace Orb
{

bool IsResourcePath(const WString& path)
{
    const char16_t* text = path.GetData();
    return text[0] == u':' && text[1] == u':';
}

NString GetResourceName(const WString& path)
{
    // A bare name passes through unchanged, so "a b.png" and "::a b.png" both give A_B_PNG.
    WString name = IsResourcePath(path) ? path.SubString(2) : path;
    name = name.ToUpper();
    name.ReplaceChars(u". ", u'_');
    return name.ToUTF8();
}

std::span<const uint8_t> FindEmbeddedResource(const char* type, const WString& path)
{
    if (!IsResourcePath(path))
        return {};
    const NString name = GetResourceName(path);
    return Platform::FindResource(type, std::string_view(name.GetData(), name.GetLength()));
}

} // namespace Orb
