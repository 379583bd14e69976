/*
 * Builds the guide's path from the executable's folder, then starts xdg-open on it with
 * posix_spawnp and reaps the child with waitpid. Poll and Wait share Reap. Once the child is
 * reaped, Reap keeps its outcome, so later calls return it unchanged until the next Start.
 */
#include "Panel/UI/Commands/UserGuide.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>

// The process environment, passed on to the spawned child.
extern char** environ;

namespace Orb
{

WString UserGuidePath(const WString& executableFolder)
{
    // The file name is joined with '/'; a folder given with a trailing slash still works, as POSIX
    // reads "//" inside a path like "/".
    const std::u16string path = std::u16string(executableFolder.GetData(), executableFolder.GetLength()) +
                                u"/Tavik Rededaze Program Editor - User Guide - v1.0.pdf";
    return WString(path.c_str());
}

bool DocumentViewer::Start(const WString& path)
{
    // Reset first, so a failed start leaves no child and reports Failed.
    mChild = -1;
    mOutcome = Outcome::Failed;
    const std::string file = path.ToUTF8().GetData();
    struct stat info
    {
    };
    if (file.empty() || stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::string program = "xdg-open";
    // posix_spawnp takes non-const char* arguments, so the program name is copied into a writable
    // string.
    char* argv[] = {program.data(), const_cast<char*>(file.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    mChild = child;
    mOutcome = Outcome::Running;
    return true;
}

DocumentViewer::Outcome DocumentViewer::Reap(bool block)
{
    if (mChild <= 0)
        return mOutcome;
    int status = 0;
    pid_t reaped = 0;
    // Retries a wait interrupted by a signal; with WNOHANG, a result of 0 means xdg-open is still
    // running.
    while ((reaped = waitpid(mChild, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR)
    {
    }
    if (reaped == 0)
        return mOutcome;
    // xdg-open hands the file to the viewer and ends; its exit status says whether that worked.
    mOutcome = reaped == mChild && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Opened
                                                                                   : Outcome::Failed;
    // A wait error other than EINTR also ends as Failed; the child is forgotten, so later calls
    // return the stored outcome.
    mChild = -1;
    return mOutcome;
}

DocumentViewer::Outcome DocumentViewer::Poll()
{
    return Reap(false);
}

DocumentViewer::Outcome DocumentViewer::Wait()
{
    return Reap(true);
}

} // namespace Orb
