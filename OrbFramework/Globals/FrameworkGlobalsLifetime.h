// Keeps the framework's process-wide objects (FrameworkGlobals.h) usable until every static object of
// every translation unit that includes this header has been destroyed.
//
// Each including translation unit gets one keeper, constructed before the static objects defined after
// the include and destroyed after them. The last keeper to go runs the framework's exit teardown, so a
// global application object that releases notification centres or notifications in its destructor
// still finds the pools and locks alive, whatever order the static objects of the program die in.
#pragma once

namespace Orb
{

class FrameworkGlobalsLifetime
{
public:
    FrameworkGlobalsLifetime() noexcept;
    ~FrameworkGlobalsLifetime();

    FrameworkGlobalsLifetime(const FrameworkGlobalsLifetime&) = delete;
    FrameworkGlobalsLifetime& operator=(const FrameworkGlobalsLifetime&) = delete;
};

namespace
{
// One keeper per translation unit (internal linkage on purpose).
[[maybe_unused]] const FrameworkGlobalsLifetime sFrameworkGlobalsKeeper;
} // namespace

} // namespace Orb
