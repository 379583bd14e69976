// Where the settings client's tests find the INI libraries.
#pragma once

#include <string>

namespace OrbTest
{

// The folder of the test executables and the real settings library (ORB_TEST_BIN_DIR, else the
// executable's own folder).
std::string GetTestBinaryFolder();

// The folder of the scripted settings library, which lacks some exports.
std::string GetScriptedLibraryFolder();

} // namespace OrbTest
