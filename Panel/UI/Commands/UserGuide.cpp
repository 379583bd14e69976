#include "Panel/UI/Commands/UserGuide.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace Orb
{

WString UserGuidePath(const WString& executableFolder)
{
    const std::u16string path = std::u16string(executableFolder.GetData(), executableFolder.GetLength()) +
                                u"/Tavik Rededaze Program Editor - User Guide - v1.0.pdf";
    return WString(path.c_str());
}

bool OpenDocument(const WString& path)
{
    const std::string file = path.ToUTF8().GetData();
    struct stat info
    {
    };
    if (file.empty() || stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // A grandchild runs the viewer, so that nothing is left to reap once it ends.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(file.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    // xdg-open hands the file to the viewer and ends; its exit status says whether that worked.
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace Orb
