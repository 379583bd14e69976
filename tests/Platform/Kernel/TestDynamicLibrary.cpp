/*
 * Checks that LibraryFileName maps logical library names to shared-object file names. It also
 * checks how DynamicLibrary opens a library, looks up exports, reports errors, closes, and moves
 * ownership between objects. libm.so.6 is the library these tests load and query for sqrt.
 */
#include "Platform/Kernel/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

using Platform::DynamicLibrary;

struct NameCase
{
    const char* logical;
    const char* expected;
};

TEST(LibraryFileName, MapsLogicalNamesToSharedObjectNames)
{
    // A .dll suffix in any case is replaced by a lib prefix and a .so suffix. Backslashes become
    // slashes while the folder is kept, and a bare name also gets the prefix and the suffix. A
    // name already ending in .so or .so.6 is left unchanged, as are a folder with no file name and
    // the empty string.
    const NameCase cases[] = {
        {"IniFileManager.dll", "libIniFileManager.so"},
        {"DeviceControlClient.dll", "libDeviceControlClient.so"},
        {"DeviceControlClient.DLL", "libDeviceControlClient.so"},
        {"/opt/editor/IniFileManager.dll", "/opt/editor/libIniFileManager.so"},
        {"C:\\Program Files\\Editor\\IniFileManager.dll", "C:/Program Files/Editor/libIniFileManager.so"},
        {"folder\\", "folder/"},
        {"IniFileManager", "libIniFileManager.so"},
        {"libm.so.6", "libm.so.6"},
        {"/usr/lib/libfoo.so", "/usr/lib/libfoo.so"},
        {"", ""},
    };
    for (const auto& nameCase : cases)
        EXPECT_EQ(nameCase.expected, Platform::LibraryFileName(nameCase.logical)) << nameCase.logical;
}

TEST(DynamicLibrary, LoadsALibraryAndFindsItsExports)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Open("libm.so.6")) << library.GetLastError();
    EXPECT_TRUE(library.IsOpen());
    // FindFunction returns the found symbol as the requested function pointer type, so sqrt can be
    // called directly.
    auto squareRoot = library.FindFunction<double (*)(double)>("sqrt");
    ASSERT_NE(nullptr, squareRoot);
    EXPECT_EQ(3.0, squareRoot(9.0));

    EXPECT_EQ(nullptr, library.FindSymbol("NoSuchExportAnywhere"));
    // A failed lookup records an error naming the missing symbol.
    EXPECT_NE(std::string::npos, library.GetLastError().find("NoSuchExportAnywhere"));
    EXPECT_EQ(nullptr, library.FindSymbol(nullptr));

    // Close succeeds only while the library is open. A second Close returns false, and lookups
    // then give nullptr.
    EXPECT_TRUE(library.Close());
    EXPECT_FALSE(library.IsOpen());
    EXPECT_FALSE(library.Close());
    EXPECT_EQ(nullptr, library.FindSymbol("sqrt"));
}

TEST(DynamicLibrary, MissingLibraryFailsWithAReadableReason)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.Open("/nonexistent/folder/libNothingHere.so"));
    EXPECT_FALSE(library.IsOpen());
    // The error text names the file that failed to load.
    EXPECT_NE(std::string::npos, library.GetLastError().find("libNothingHere.so"));
    // An empty path fails and still leaves an error text.
    EXPECT_FALSE(library.Open(""));
    EXPECT_FALSE(library.GetLastError().empty());
}

TEST(DynamicLibrary, OwnershipMovesWithTheObject)
{
    DynamicLibrary first;
    ASSERT_TRUE(first.Open("libm.so.6"));
    // Moving the library leaves the source closed while the destination can still find sqrt. This
    // holds for move construction and move assignment alike.
    DynamicLibrary second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_NE(nullptr, second.FindSymbol("sqrt"));
    DynamicLibrary third;
    third = std::move(second);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_NE(nullptr, third.FindSymbol("sqrt"));
}

} // namespace
