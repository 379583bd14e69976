// The text tests of this suite run on the pinned fonts, with fontconfig's kept memory not counted.
#include "Platform/Graphics/Support/FontLibraryLeaks.h"
#include "Platform/Graphics/Support/PinnedFonts.h"
