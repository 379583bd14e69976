/*
 * Builds skin markup as strings for the scroll-view tests. Attr makes one attribute, SkinControl
 * wraps a layout, a single-look Skin element and nested markup into a SubControl, and Box and
 * ScrollBars assemble layouts from Attr. ScrollBars puts a square "corner" in the parent's
 * bottom-right and measures the bars against that corner. As a result, the corner's size is also
 * the bars' thickness.
 */
#include "OrbFramework/Controls/ScrollView/Support/ScrollViewSkin.h"

namespace OrbTest
{

std::string Attr(const std::string& name, const std::string& value)
{
    // The leading space lets attributes be joined straight onto an element name or onto each
    // other; for example, Attr("XSizeAbs", "17") gives ` XSizeAbs="17"`.
    return " " + name + "=\"" + value + "\"";
}

std::string SkinControl(const std::string& cls, const std::string& name, const std::string& layout,
                        const std::string& looks, const std::string& inner)
{
    // The layout is appended right after the Name attribute, so it must start with a space, as
    // Attr output does; the inner markup follows the Skin element.
    return "<SubControl Class=\"" + cls + "\" Name=\"" + name + "\"" + layout +
           "><Skin Name=\"s\" LookList=\"" + looks + "\"/>" + inner + "</SubControl>";
}

std::string Box(int x, int y, int w, int h)
{
    return Attr("XPositionAbs", std::to_string(x)) + Attr("YPositionAbs", std::to_string(y)) +
           Attr("XSizeAbs", std::to_string(w)) + Attr("YSizeAbs", std::to_string(h));
}

namespace
{
// A bar without parts, sized by its layout alone: the view sets its value, range and steps all the
// same.
std::string Bar(const std::string& name, const std::string& layout)
{
    // The zero absolute sizes follow the layout, so a bar's extent comes only from the relative
    // size attributes the caller gives.
    return SkinControl("Framework.ScrollBar", name, layout + Attr("XSizeAbs", "0") + Attr("YSizeAbs", "0"),
                       "Fixture.Panel");
}
} // namespace

std::string ScrollBars(int cornerSize, bool withVerticalBar)
{
    // Both the corner and the bars are docked on both axes.
    const std::string docked = Attr("XIsDocked", "True") + Attr("YIsDocked", "True");
    const std::string size = std::to_string(cornerSize);
    // The vertical bar is placed by the corner's X and takes the corner's full width (XSizeRel 1);
    // it is built even when it is left out.
    const std::string vertical =
        Bar("vBar", docked + Attr("XPositionToControl", "corner") + Attr("XSizeToControl", "corner") +
                        Attr("XSizeRel", "1") + Attr("YPositionToControl", "Parent") +
                        Attr("YSizeToControl", "corner"));
    // XPositionRel 1 with XPlacementAnchor 1 (and the same on Y) sets the corner's far edges on
    // the parent's far edges, with cornerSize on both axes.
    return SkinControl("Fixture.Panel", "corner",
                       docked + Attr("XPositionToControl", "Parent") + Attr("XPositionRel", "1") +
                           Attr("XPlacementAnchor", "1") + Attr("YPositionToControl", "Parent") +
                           Attr("YPositionRel", "1") + Attr("YPlacementAnchor", "1") +
                           Attr("XSizeAbs", size) + Attr("YSizeAbs", size),
                       "Fixture.Panel") +
           (withVerticalBar ? vertical : std::string()) +
           Bar("hBar", docked + Attr("XPositionToControl", "Parent") + Attr("XSizeToControl", "corner") +
                           Attr("YPositionToControl", "corner") + Attr("YSizeToControl", "corner") +
                           Attr("YSizeRel", "1"));
}

} // namespace OrbTest
