// Stand-ins for what a test replaces around the controls it tries: a popup menu that only keeps the
// menu it is asked to show, and the clipboard service over the process's memory.
#pragma once

#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/ControlBase/Control/PopupControls.h"
#include "OrbFramework/System/ClipBoard/LClipboard.h"
#include "Platform/Window/Clipboard.h"

#include <memory>
#include <utility>

namespace OrbTest
{

// Stands in for the popup menu: keeps the menu it is given.
class RecordingPopup : public Orb::LControl, public Orb::IPopupMenuControl
{
public:
    RecordingPopup(Orb::LControl* parent, const Orb::WString& name) : Orb::LControl(parent, name) {}
    int32_t SetMenuDescriptor(const Orb::RCPtr<Orb::IMenuDescription>& menu) override
    {
        shown = menu;
        return 0;
    }
    int32_t ShowAtCursor() override { return 0; }

    Orb::RCPtr<Orb::IMenuDescription> shown;

protected:
    ~RecordingPopup() override = default;
};

// Puts a clipboard service over memory in place of the started application's and returns its store,
// through which the test plays the other programs.
inline Platform::MemoryClipboardStore* InstallMemoryClipboard()
{
    if (Orb::LClipboard* previous = Orb::GetClipboard())
        previous->UnsubscribeAll();
    auto store = std::make_unique<Platform::MemoryClipboardStore>();
    Platform::MemoryClipboardStore* kept = store.get();
    const Orb::RCPtr<Orb::LClipboard> clipboard =
        Orb::LClipboard::Create(std::make_unique<Platform::Clipboard>(std::move(store)));
    clipboard->Initialize();
    Orb::SetClipboard(clipboard);
    return kept;
}

} // namespace OrbTest
