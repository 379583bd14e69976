// The skin reader on arbitrary bytes, twice over one factory (state carries over between documents),
// then the lint over what was built. Whatever the bytes, the tree it builds is consistent: every child
// names its parent, every look-list entry lies inside its list.
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/ControlBase/ControlFactory/SkinLint.h"
#include "OrbFramework/ControlBase/Look/LLookDescriptor.h"

#include <cstdint>
#include <cstdlib>

namespace
{

void CheckTree(const Orb::LControlDescriptor& descriptor, int depth)
{
    for (uint32_t i = 0; i < descriptor.GetChildCount(); ++i)
    {
        const Orb::RCPtr<Orb::LControlDescriptor>& child = descriptor.GetChild(i);
        if (!child || child->GetParent() != &descriptor || !child->GetLayout())
            std::abort();
        CheckTree(*child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > UINT32_MAX)
        return 0;
    Orb::RCPtr<Orb::LControlFactory> factory(new Orb::LControlFactory(Orb::WString(u"App")));
    factory->SetResourceFolderPrefix(Orb::WString(u"::"));
    for (int pass = 0; pass < 2; ++pass)
    {
        const int32_t result = factory->ParseXml(data, uint32_t(size));
        if (result != 0 && result != Orb::E_FAIL)
            std::abort();
    }
    for (uint32_t i = 0; i < factory->GetSkinCount(); ++i)
        CheckTree(*factory->GetSkins().GetAt(i), 0);
    Orb::SkinLintOptions options;
    options.imageExists = [](const Orb::WString&) { return false; };
    Orb::LintSkin(*factory, options);
    Orb::WString face;
    float fontSize = 0;
    int32_t style = 0;
    factory->GetSkinFont(face, fontSize, style);
    return 0;
}
