#include "OrbFramework/Renderer/FontRenderer/FontFileInfoGlobals_p.h"

namespace Orb
{

FontFileTable& GetFontFileTable()
{
    static FontFileTable* const table = new FontFileTable();
    return *table;
}

} // namespace Orb
