// Files compiled into the executable at build time (orb_embed_resources in cmake/OrbResources.cmake),
// found by type ("ORBXML", "GDIPLUS", "ICON", "CURSOR", ...) and name. The bytes live as long as the
// program. Types and names are compared exactly; the "::" naming rule that turns a path into a name
// belongs to the callers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Platform
{

struct EmbeddedResource
{
    const char* type;
    const char* name;
    const uint8_t* data;
    size_t size;
};

// The bytes of the resource, or an empty span when there is none of that type and name (an embedded
// empty file is found but empty, which callers treat as missing).
std::span<const uint8_t> FindResource(std::string_view type, std::string_view name);
bool HasResource(std::string_view type, std::string_view name);

// Adds a table of resources to the lookup; the generated sources call it from a static object, so a
// table is known before main. The entries must stay valid for the program's life. A name already known
// for its type keeps its first entry.
void RegisterResources(const EmbeddedResource* entries, size_t count);

} // namespace Platform
