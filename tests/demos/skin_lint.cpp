// Checks a skin document the way the editor reads it, and lists what would go wrong when its controls
// are built or drawn (see SkinLint.h). Exit status 0 when the skin is sound, 1 with findings, 2 when
// the document cannot be read at all.
//
//   skin_lint <skin.xml> [--images <folder>] [--classes <file>]
//
// --images: the folder whose files become the "::" image resources (the build embeds them by the
//           same naming rule); without it images are not checked.
// --classes: a file with one registered control class name per line; without it classes are not
//            checked.
#include "OrbFramework/ControlBase/ControlFactory/SkinLint.h"
#include "OrbFramework/Utilities/Graphics/EmbeddedResource.h"
#include "OrbFramework/Utilities/Storage/File.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace
{

using namespace Orb;

Orb::RCPtr<Orb::LControl>& NoCreator(Orb::RCPtr<Orb::LControl>& out, const Orb::RCPtr<Orb::LControl>&,
                                     const Orb::RCPtr<Orb::LControlDescriptor>&)
{
    return out;
}

int Usage()
{
    std::fprintf(stderr, "usage: skin_lint <skin.xml> [--images <folder>] [--classes <file>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const char* skinPath = nullptr;
    const char* imageFolder = nullptr;
    const char* classFile = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--images") == 0 && i + 1 < argc)
            imageFolder = argv[++i];
        else if (std::strcmp(argv[i], "--classes") == 0 && i + 1 < argc)
            classFile = argv[++i];
        else if (argv[i][0] != '-' && skinPath == nullptr)
            skinPath = argv[i];
        else
            return Usage();
    }
    if (skinPath == nullptr)
        return Usage();

    RCPtr<LControlFactory> factory(new LControlFactory(WString(u"PresetEditor")));
    factory->SetResourceFolderPrefix(WString(u"::"));
    SkinLintOptions options;
    options.checkClasses = classFile != nullptr;
    if (classFile != nullptr)
    {
        std::ifstream classes(classFile);
        if (!classes)
        {
            std::fprintf(stderr, "skin_lint: cannot read %s\n", classFile);
            return 2;
        }
        for (std::string line; std::getline(classes, line);)
        {
            if (!line.empty())
                factory->RegisterControlClass(WString(line.c_str()), NoCreator);
        }
    }
    std::set<std::string> images;
    if (imageFolder != nullptr)
    {
        Array<WString> files;
        if (File::ListFolder(WString(imageFolder), WString(u"*"), files) < 0)
        {
            std::fprintf(stderr, "skin_lint: cannot list %s\n", imageFolder);
            return 2;
        }
        for (uint32_t i = 0; i < files.GetCount(); ++i)
        {
            const WString& file = files.GetAt(i);
            images.insert(GetResourceName(u"::" + file.SubString(file.ReverseFind(u'/') + 1)).GetData());
        }
        options.imageExists = [&images](const WString& path) {
            return IsResourcePath(path) ? images.count(GetResourceName(path).GetData()) != 0
                                        : File::Exists(path);
        };
    }
    else
    {
        options.imageExists = [](const WString&) { return true; };
    }

    if (factory->LoadSkins(WString(skinPath)) < 0)
    {
        if (factory->GetLastParseError().IsEmpty())
            std::fprintf(stderr, "skin_lint: %s cannot be read\n", skinPath);
        else
            std::fprintf(stderr, "skin_lint: %s is not well-formed: line %d: %s\n", skinPath,
                         factory->GetLastParseErrorLine(), factory->GetLastParseError().ToUTF8().GetData());
        for (const WString& problem : factory->GetReadProblems())
            std::fprintf(stderr, "  %s\n", problem.ToUTF8().GetData());
        return 2;
    }
    const std::vector<WString> findings = LintSkin(*factory, options);
    for (const WString& finding : findings)
        std::printf("%s\n", finding.ToUTF8().GetData());
    std::printf("skin_lint: %s: %zu finding%s%s%s\n", skinPath, findings.size(),
                findings.size() == 1 ? "" : "s", classFile == nullptr ? " (classes not checked)" : "",
                imageFolder == nullptr ? " (images not checked)" : "");
    return findings.empty() ? 0 : 1;
}
