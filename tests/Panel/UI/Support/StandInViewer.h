// A private "xdg-open" first in PATH for the object's life: it writes each argument it is given on a
// line of its own and ends with the status it was installed with. No real viewer opens in a test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
        ::setenv("PATH", mOldPath.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    StandInViewer(const StandInViewer&) = delete;
    StandInViewer& operator=(const StandInViewer&) = delete;

    void Install(int status)
    {
        const std::filesystem::path viewer = mFolder / "bin" / "xdg-open";
        std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (mFolder / "arguments").string() << "'\nexit " << status << "\n";
        std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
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
};

} // namespace OrbTest
