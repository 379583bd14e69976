// SubControl elements for the control tests' inline skins: a control placed at an absolute rectangle
// with a look list, create params and children, and extra look lists added to a fixture skin.
#pragma once

#include <string>

namespace OrbTest
{

inline std::string SubControl(const std::string& cls, const std::string& name, int x, int y, int w, int h,
                              const std::string& lookList, const std::string& inner = "",
                              const std::string& params = "")
{
    std::string element = "<SubControl Class=\"" + cls + "\" Name=\"" + name + "\" XPositionAbs=\"" +
                          std::to_string(x) + "\" YPositionAbs=\"" + std::to_string(y) + "\" XSizeAbs=\"" +
                          std::to_string(w) + "\" YSizeAbs=\"" + std::to_string(h) + "\">";
    if (!lookList.empty())
        element += "<Skin Name=\"s\" LookList=\"" + lookList + "\"/>";
    if (!params.empty())
        element += "<CreateParamList>" + params + "</CreateParamList>";
    return element + inner + "</SubControl>";
}

inline std::string CreateParam(const std::string& id, const std::string& value,
                               const std::string& type = "String")
{
    return "<CreateParam ID=\"" + id + "\" Type=\"" + type + "\">" + value + "</CreateParam>";
}

// The element with more attributes in its opening tag ("IsVisible=\"False\"").
inline std::string WithAttributes(std::string element, const std::string& attributes)
{
    element.insert(element.find('>'), " " + attributes);
    return element;
}

// The root control "mainControl" of the given size over the fixture's background, holding the children.
inline std::string MainControl(int w, int h, const std::string& children)
{
    return "<SubControl Class=\"Fixture.Panel\" Name=\"mainControl\" XSizeAbs=\"" + std::to_string(w) +
           "\" YSizeAbs=\"" + std::to_string(h) + "\"><Skin Name=\"m\" LookList=\"Fixture.Back\"/>" +
           children + "</SubControl>";
}

// The skin document with more look lists (whole "<LookList>" elements) beside the fixture's own.
inline std::string WithLookLists(std::string document, const std::string& lookLists)
{
    const std::string end = "</LookLists>";
    const size_t at = document.find(end);
    if (at != std::string::npos)
        document.insert(at, lookLists);
    return document;
}

} // namespace OrbTest
