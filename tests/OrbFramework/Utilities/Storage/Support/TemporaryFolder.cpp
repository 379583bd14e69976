/*
 * Makes a uniquely named, empty folder under the system temporary directory with mkdtemp, and
 * removes it with all its contents on destruction. Any failure leaves the path empty.
 */
#include "OrbFramework/Utilities/Storage/Support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace OrbTest
{

TemporaryFolder::TemporaryFolder()
{
    std::error_code error;
    // mkdtemp rewrites the trailing XXXXXX in place, which is why it is handed the string's
    // writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "orb-test-XXXXXX").string();
    if (!error && mkdtemp(pattern.data()) != nullptr)
    {
        mPath = pattern;
    }
}

TemporaryFolder::~TemporaryFolder()
{
    if (!mPath.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
}

} // namespace OrbTest
