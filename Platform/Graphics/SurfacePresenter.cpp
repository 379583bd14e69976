/*
 * Keeps a table from window handle to presenter, so that the renderer, given only a handle, finds
 * what the window layer registered. Registering null drops that handle's entry, and registering
 * again for a handle replaces its presenter.
 */
#include "Platform/Graphics/SurfacePresenter.h"

#include <map>

namespace Platform
{
namespace
{

// Presenters live on the UI thread only, like the windows they serve.
std::map<const void*, std::shared_ptr<SurfacePresenter>>& GetPresenters()
{
    // The map is allocated on the heap and never freed, so a lookup made while statics are being
    // destroyed still finds a live map.
    static auto* presenters = new std::map<const void*, std::shared_ptr<SurfacePresenter>>();
    return *presenters;
}

} // namespace

std::shared_ptr<SurfacePresenter> FindPresenter(const void* window)
{
    auto& presenters = GetPresenters();
    const auto found = presenters.find(window);
    return found == presenters.end() ? nullptr : found->second;
}

void RegisterPresenter(const void* window, std::shared_ptr<SurfacePresenter> presenter)
{
    auto& presenters = GetPresenters();
    if (presenter)
        presenters[window] = std::move(presenter);
    else
        presenters.erase(window);
}

} // namespace Platform
