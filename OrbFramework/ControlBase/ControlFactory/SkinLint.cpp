/*
 * Collects skin authoring problems from a factory as text lines. The reader's recorded problems
 * come first, then a depth-first walk of each skin's descriptor tree, then the image and mask of
 * every part. For each parent, a first pass over its children reports duplicate names and
 * unregistered classes while gathering their names. A second pass checks each child's layout
 * references against those names and then descends. SkinChecker accumulates the findings for one
 * LintSkin call, and Run moves them out.
 */
#include "OrbFramework/ControlBase/ControlFactory/SkinLint.h"

#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/VisualPart/LVisualPartDescriptor.h"
#include "OrbFramework/Utilities/Graphics/EmbeddedResource.h"
#include "OrbFramework/Utilities/Storage/File.h"

#include <set>

namespace Orb
{

namespace
{

// Paths for which IsResourcePath holds are looked up among the embedded "GDIPLUS" resources; all
// others are looked up on disk.
bool DefaultImageExists(const WString& path)
{
    if (IsResourcePath(path))
        return !FindEmbeddedResource("GDIPLUS", path).empty();
    return File::Exists(path);
}

// "a/b/c": where a descriptor sits in the tree.
WString PathOf(const LControlDescriptor& descriptor)
{
    // The loop stops before adding the root's name. For example, "OK" inside "Dlg" under a skin
    // root yields "Dlg/OK", and a direct child of the root yields just its own name.
    WString path = descriptor.GetName();
    for (const LControlDescriptor* parent = descriptor.GetParent(); parent != nullptr;
         parent = parent->GetParent())
    {
        if (parent->GetParent() == nullptr)
            break; // the top-level skin descriptor is named after the application, not a control
        path = parent->GetName() + u"/" + path;
    }
    return path;
}

class SkinChecker
{
public:
    SkinChecker(const LControlFactory& factory, const SkinLintOptions& options)
        : mFactory(factory), mOptions(options)
    {
    }

    std::vector<WString> Run()
    {
        for (const WString& problem : mFactory.GetReadProblems())
            mFindings.push_back(problem);
        const RCPtrArray<LControlDescriptor>& skins = mFactory.GetSkins();
        for (uint32_t i = 0; i < skins.GetCount(); ++i)
        {
            if (skins.GetAt(i))
                CheckChildren(*skins.GetAt(i));
        }
        CheckImages();
        return std::move(mFindings);
    }

private:
    void CheckChildren(const LControlDescriptor& parent)
    {
        // Every child's name is gathered before any references are checked, so a reference to a
        // sibling declared later still resolves.
        std::set<WString> names;
        for (uint32_t i = 0; i < parent.GetChildCount(); ++i)
        {
            const LControlDescriptor& child = *parent.GetChild(i);
            // Each repeat after the first is reported, so three children named "OK" give two
            // findings.
            if (!names.insert(child.GetName()).second)
                mFindings.push_back(u"two siblings named \"" + PathOf(child) + u"\"");
            if (mOptions.checkClasses && !mFactory.IsControlClassRegistered(child.GetClassName()))
                mFindings.push_back(u"\"" + PathOf(child) + u"\" has the unregistered class \"" +
                                    child.GetClassName() + u"\"");
        }
        for (uint32_t i = 0; i < parent.GetChildCount(); ++i)
        {
            const LControlDescriptor& child = *parent.GetChild(i);
            CheckReferences(child, names);
            CheckChildren(child);
        }
    }

    void CheckReferences(const LControlDescriptor& control, const std::set<WString>& siblings)
    {
        const RCPtr<LLayoutDescriptor>& layout = control.GetLayout();
        if (!layout)
            return;
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            const char16_t* axisName = axis == 0 ? u"X" : u"Y";
            if (layout->Position(axis).referenceKind == PositionToSibling)
                CheckSibling(control, siblings, layout->Position(axis).referenceName, axisName, u"position");
            if (layout->Size(axis).referenceKind == SizeToSibling)
                CheckSibling(control, siblings, layout->Size(axis).referenceName, axisName, u"size");
            // Limits are checked only when they hold a reference. "Parent", "Client" and
            // "Children" are skipped as non-sibling keywords.
            for (const SizeLimitSpec* limit : {&layout->MinSize(axis), &layout->MaxSize(axis)})
            {
                // A limit may also name the parent or the children's bounds.
                const WString& name = limit->referenceName;
                if (limit->hasReference && name != u"Parent" && name != u"Client" && name != u"Children")
                    CheckSibling(control, siblings, name, axisName, u"size limit");
            }
        }
    }

    void CheckSibling(const LControlDescriptor& control, const std::set<WString>& siblings,
                      const WString& name, const char16_t* axis, const char16_t* what)
    {
        // A control that refers to itself is reported as well, even though its own name is in the
        // set.
        if (siblings.count(name) == 0 || name == control.GetName())
            mFindings.push_back(u"\"" + PathOf(control) + u"\" takes its " + WString(axis) + u" " +
                                WString(what) + u" from \"" + name + u"\", which is no sibling");
    }

    void CheckImages()
    {
        // A caller-supplied imageExists replaces the default check of embedded resources or files.
        const auto exists = mOptions.imageExists ? mOptions.imageExists : DefaultImageExists;
        for (const auto& [name, part] : mFactory.GetParts())
        {
            if (!part)
                continue;
            // An empty path means the part has no image or mask, so there is nothing to check.
            if (!part->mImage.path.IsEmpty() && !exists(part->mImage.path))
                mFindings.push_back(u"part \"" + name + u"\" shows the missing image \"" + part->mImage.path +
                                    u"\"");
            if (!part->mMask.path.IsEmpty() && !exists(part->mMask.path))
                mFindings.push_back(u"part \"" + name + u"\" is masked by the missing image \"" +
                                    part->mMask.path + u"\"");
        }
    }

    const LControlFactory& mFactory;
    const SkinLintOptions& mOptions;
    std::vector<WString> mFindings;
};

} // namespace

std::vector<WString> LintSkin(const LControlFactory& factory, const SkinLintOptions& options)
{
    return SkinChecker(factory, options).Run();
}

} // namespace Orb
