// A new empty folder for a test's files, removed with everything in it when the object goes.
#pragma once

#include <string>

namespace OrbTest
{

class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Absolute, without a trailing "/"; empty when no folder could be made.
    const std::string& GetPath() const { return mPath; }

private:
    std::string mPath;
};

} // namespace OrbTest
