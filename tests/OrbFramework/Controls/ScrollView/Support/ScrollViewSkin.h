// Skin pieces for scroll views in tests: SubControls with layout attributes, and the corner with the
// two bars measured against it, as the application's skins lay them out.
#pragma once

#include <string>

namespace OrbTest
{

std::string Attr(const std::string& name, const std::string& value);
// A SubControl of the class with the layout attributes, one look list and the inner SubControls.
std::string SkinControl(const std::string& cls, const std::string& name, const std::string& layout,
                        const std::string& looks, const std::string& inner = "");
// Position and size attributes.
std::string Box(int x, int y, int w, int h);
// "corner" in the bottom-right corner (cornerSize on both axes) and the bars "vBar" (unless left out)
// and "hBar" beside it.
std::string ScrollBars(int cornerSize, bool withVerticalBar = true);

} // namespace OrbTest
