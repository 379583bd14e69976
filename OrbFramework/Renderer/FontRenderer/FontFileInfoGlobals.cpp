#include "OrbFramework/Renderer/FontRenderer/FontFileInfoGlobals_p.h"

namespace Orb
{

FontFileTable& GetFontFileTable()
{
    static FontFileTable* const table = new FontFileTable();
    return *table;
}

FontFileMap& GetFontFileMap()
{
    // Built right after the table, so it is destroyed never and found always.
    GetFontFileTable();
    static FontFileMap* const map = new FontFileMap();
    return *map;
}

} // namespace Orb
