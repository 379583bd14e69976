#include "Platform/Resources/EmbeddedResources.h"

#include <map>
#include <string>
#include <utility>

namespace Platform
{

namespace
{

using ResourceKey = std::pair<std::string, std::string>;

// Built on first use (the generated tables register before main, in no fixed order) and never
// destroyed, so a lookup from a static object's destructor still works.
std::map<ResourceKey, const EmbeddedResource*, std::less<>>& Registry()
{
    static auto* registry = new std::map<ResourceKey, const EmbeddedResource*, std::less<>>();
    return *registry;
}

} // namespace

void RegisterResources(const EmbeddedResource* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        Registry().emplace(ResourceKey(entries[i].type, entries[i].name), &entries[i]);
}

std::span<const uint8_t> FindResource(std::string_view type, std::string_view name)
{
    const auto found = Registry().find(ResourceKey(std::string(type), std::string(name)));
    if (found == Registry().end())
        return {};
    return std::span<const uint8_t>(found->second->data, found->second->size);
}

bool HasResource(std::string_view type, std::string_view name)
{
    return Registry().count(ResourceKey(std::string(type), std::string(name))) != 0;
}

} // namespace Platform
