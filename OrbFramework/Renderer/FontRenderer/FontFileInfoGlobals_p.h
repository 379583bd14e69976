// The font file table's two process-wide objects. In the framework's global order they come last,
// after the line separator: the font table, then the font map. Both are built on first use and never
// destroyed, so a renderer released during exit still finds them.
#pragma once

#include "OrbFramework/Renderer/FontRenderer/LFontFileInfo.h"
#include "OrbFramework/Utilities/Graphics/LFont.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/Utilities/Storage/RCPtrMap.h"

namespace Orb
{

using FontFileTable = RCPtrArray<LFontFileInfo>;

using FontFileMap = RCPtrMap<LFont, LFontFileInfo, 8>;

// The families in order of discovery.
FontFileTable& GetFontFileTable();
// Font identity -> its family, filled by GetFileID.
FontFileMap& GetFontFileMap();

} // namespace Orb
