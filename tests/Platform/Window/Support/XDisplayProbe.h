// Whether the X server the tests run with (DISPLAY) takes a connection: tests on the real display skip
// without one. (Xlib stays out of the header: its macros clash with the test framework's names.)
#pragma once

namespace PlatformTest
{

bool HasXDisplay();

} // namespace PlatformTest
