// A private "xdg-open" first in PATH for the object's life: it writes each argument it is given on a
// line of its own and ends with the status it was installed with, at once or, held, once released.
// No real viewer opens in a test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OrbTest
{

class StandInViewer
{
public:
    StandInViewer()
        : mFolder(std::filesystem::temp_directory_path() / ("tavik-viewer-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(mFolder / "bin");
        const char* path = std::getenv("PATH");
        mOldPath = path != nullptr ? path : "";
        ::setenv("PATH", ((mFolder / "bin").string() + ":" + mOldPath).c_str(), 1);
    }
    ~StandInViewer()
    {
        if (mRelease >= 0)
            ::close(mRelease);
        ::setenv("PATH", mOldPath.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    StandInViewer(const StandInViewer&) = delete;
    StandInViewer& operator=(const StandInViewer&) = delete;

    // held: the viewer does not end before Release (nor, as a bound, before 30 seconds have passed).
    void Install(int status, bool held = false)
    {
        const std::filesystem::path viewer = mFolder / "bin" / "xdg-open";
        const std::filesystem::path release = mFolder / "release";
        if (held && !std::filesystem::exists(release))
            ::mkfifo(release.c_str(), 0600);
        const std::string wait = "timeout 30 sh -c 'read line < \"$0\"' '" + release.string() + "'\n";
        std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (mFolder / "arguments").string() << "'\n"
                              << (held ? wait : "") << "exit " << status << "\n";
        std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    }
    // Lets a held viewer end.
    void Release()
    {
        if (mRelease < 0)
            mRelease = ::open((mFolder / "release").c_str(), O_RDWR | O_NONBLOCK);
        [[maybe_unused]] const ssize_t written = ::write(mRelease, "\n", 1);
    }
    // What the viewer was given last, one argument a line; "" when it has not run since.
    std::string TakeArguments()
    {
        std::ifstream file(mFolder / "arguments");
        std::stringstream text;
        text << file.rdbuf();
        file.close();
        std::error_code ignored;
        std::filesystem::remove(mFolder / "arguments", ignored);
        return text.str();
    }
    // A folder of its own the test may write into.
    const std::filesystem::path& Folder() const { return mFolder; }

private:
    std::filesystem::path mFolder;
    std::string mOldPath;
    int mRelease = -1;
};

} // namespace OrbTest
