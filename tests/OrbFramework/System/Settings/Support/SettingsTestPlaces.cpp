/*
 * Finds the test libraries' folders: ORB_TEST_BIN_DIR when set and non-empty, otherwise the
 * executable's folder, with the scripted library in its scripted-ini subfolder.
 */
#include "OrbFramework/System/Settings/Support/SettingsTestPlaces.h"

#include "Platform/Kernel/ProcessPaths.h"

#include <cstdlib>

namespace OrbTest
{

std::string GetTestBinaryFolder()
{
    const char* folder = std::getenv("ORB_TEST_BIN_DIR");
    return folder != nullptr && *folder != '\0' ? std::string(folder) : Platform::GetExecutableFolder();
}

std::string GetScriptedLibraryFolder()
{
    return GetTestBinaryFolder() + "/scripted-ini";
}

} // namespace OrbTest
