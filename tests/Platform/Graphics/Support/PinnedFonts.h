// Points fontconfig at the tests' own configuration (Liberation fonts only) before anything loads a
// font, so text metrics are the same on every machine. Include in one source of a suite.
#pragma once

#include <cstdlib>

namespace OrbTest
{

inline const bool gFontsPinned = []
{
    setenv("FONTCONFIG_FILE", ORB_TEST_DATA_DIR "/Platform/Graphics/data/fonts.conf", 1);
    return true;
}();

} // namespace OrbTest
