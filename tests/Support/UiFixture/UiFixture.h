// The headless UI of a test: the framework application with its main window on a fake native window,
// the raster renderer drawing into memory, the control library registered and a skin read from inline
// XML; the test drives it by control path and a manual clock and looks at what it drew.
//
//     UiFixture ui;
//     ASSERT_TRUE(ui.Start(kSkin, kStrings));               // root control "mainControl"
//     ui.Click("programBankPanel/getProgram1");              // pointer to its middle, left press, release
//     ui.Key("Ctrl+VKEY_S");                                  // key names of the hot-key tables
//     ui.Type(u"120");                                        // characters to the focused control
//     ui.Advance(300);                                        // clock +300 ms in idle passes of 33 ms
//     auto recorder = ui.Record("pad", {u"NID_LEFT_CLICK"}); // what the control sends from now on
//     uint32_t argb = ui.Pixel(10, 10);                       // paints what is invalid, reads the window
//     ui.SavePng("shot.png");
//
// Text is drawn with the tests' pinned fonts (Liberation), and fontconfig's kept memory is not
// reported as leaked: the fixture carries both, so a suite linking it must not include
// FontLibraryLeaks.h or PinnedFonts.h again.
//
// Input goes through the window host exactly as the native events would (pointer position and buttons
// are kept in the fake native window), and timed behaviour runs from idle passes the test pumps.
#pragma once

#include "Support/UiFixture/UiFixtureApplication.h"
#include "Support/UiFixture/UiNotificationRecorder.h"

#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlDescriptor.h"
#include "OrbFramework/Renderer/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace OrbTest
{

class UiFixture
{
public:
    UiFixture();
    ~UiFixture();
    UiFixture(const UiFixture&) = delete;
    UiFixture& operator=(const UiFixture&) = delete;

    // ---- Set-up ----
    // A class of the test's own, registered with the factory before the skin is used.
    void AddClass(const Orb::WString& className, Orb::ControlCreateFunction create);
    // The client size of the main window (before Start).
    void SetWindowSize(int32_t width, int32_t height);
    // The application's global hot keys: the string table's entries "<prefix>.<notification id>",
    // bound at start-up as an application binds its hot-key table (before Start).
    void SetHotKeyTable(const Orb::WString& prefix) { mHotKeyTable = prefix; }
    // Where the skin's images are found (before Start): "::" for the resources embedded in the test,
    // a folder with a trailing "/" for files; without one they are looked up as written.
    void SetResourceFolderPrefix(const Orb::WString& prefix) { mResourcePrefix = prefix; }
    // What makes the window's raster renderer (before Start): a stand-in of the raster renderer's own
    // (one that records what it draws); null, the raster renderer itself.
    void SetRasterRendererCreator(Orb::RendererCreator creator) { mRasterRendererCreator = creator; }
    // Reads the skin (and string tables), starts the application, opens the main window and makes the
    // named root control; paints once. The string document is the string-table XML in UTF-8.
    ::testing::AssertionResult Start(const std::string& skinXml, const std::string& stringsXml = "",
                                     const char16_t* rootControl = u"mainControl");

    // ---- What runs ----
    UiFixtureApplication& App() const { return *mApp; }
    Orb::OSWindow& Window() const { return *mWindow; }
    Orb::LRootWindow& RootWindow() const;
    Orb::LControlFactory& Factory() const { return *mFactory; }
    Platform::ManualClock& Clock() { return mParts.clock; }
    // The message boxes the application showed (and what they answer).
    Platform::ScriptedMessageBox& MessageBoxes() { return mParts.messageBox; }
    Orb::RCPtr<Orb::LControl> Root() const;

    // The control at the path of names below the root control ("panel/button"); "" is the root
    // control. Null when a name is missing.
    Orb::RCPtr<Orb::LControl> Find(const std::string& path) const;
    template <class T> Orb::RCPtr<T> FindAs(const std::string& path) const
    {
        return Orb::DynamicCast<T>(Find(path));
    }
    // The middle of the control in window client coordinates.
    Orb::PointI CenterOf(const std::string& path) const;
    Orb::PointI OriginOf(const std::string& path) const;

    // ---- Pointer (window client coordinates) ----
    void MoveTo(Orb::PointI point);
    void MoveTo(const std::string& path) { MoveTo(CenterOf(path)); }
    void Press(Orb::PointI point, uint32_t button = 1);
    void Press(const std::string& path, uint32_t button = 1) { Press(CenterOf(path), button); }
    void Release(Orb::PointI point, uint32_t button = 1);
    void Release(const std::string& path, uint32_t button = 1) { Release(CenterOf(path), button); }
    // Move there, press and release the button.
    void Click(Orb::PointI point, uint32_t button = 1);
    void Click(const std::string& path, uint32_t button = 1) { Click(CenterOf(path), button); }
    // Press at from, move to to in a few steps, release there.
    void Drag(Orb::PointI from, Orb::PointI to);
    // The pointer leaves the window.
    void Leave();

    // ---- Keyboard ----
    // A key combination as the hot-key tables write it ("VKEY_RETURN", "Ctrl+VKEY_S", "Shift+VKEY_TAB"):
    // pressed and released. Fails the test for a name that is no key.
    void Key(const std::string& combination);
    void KeyDown(const std::string& combination);
    void KeyUp(const std::string& combination);
    // One character message per UTF-16 unit.
    void Type(const std::u16string& text);

    // ---- Time and idle ----
    // One idle pass (the window's queue, "NID_IDLE", deferred work), then a paint of what is invalid.
    void Pump();
    // Moves the clock on in steps of at most 33 ms (the window's idle period), pumping after each.
    void Advance(uint32_t milliseconds);

    // ---- Other windows (modal ones run their own loop: schedule the steps inside it with After) ----
    // The window made last (a modal or modeless window once one is open); the main window otherwise.
    Orb::OSWindow* TopWindow() const;
    // A host message to the window, handled at once.
    void SendTo(Orb::OSWindow* window, Platform::HostMessage message);
    // Left click at a client point of the window (its pointer and buttons kept in its fake window).
    void ClickIn(Orb::OSWindow* window, Orb::PointI point);
    // The middle of a control of any window, in that window's client coordinates.
    static Orb::PointI CenterInWindow(const Orb::LControl& control);
    // Runs the step once the manual clock is milliseconds on from now, from inside whatever loop then
    // waits (a modal window's loop moves the clock while it waits).
    void After(uint32_t milliseconds, std::function<void()> step);

    // ---- Notifications ----
    // A recorder subscribed to the ids on the control at the path (or, for "", the root control).
    Orb::RCPtr<UiNotificationRecorder> Record(const std::string& path,
                                              std::initializer_list<const char16_t*> ids);

    // ---- Pixels ----
    // Paints what is invalid and returns the window's pixel, straight ARGB.
    uint32_t Pixel(int32_t x, int32_t y);
    // The whole window painted again, then written as a PNG; false when it cannot be written.
    bool SavePng(const std::string& path);
    const Platform::ImageSurface& WindowImage() const;
    void Paint();
    void PaintAll();

private:
    void SendToWindow(Platform::HostMessage message);
    void SetPointer(Orb::PointI point);
    void SendButton(Orb::PointI point, uint32_t button, bool down);
    void SendKey(const std::string& combination, bool down);

    UiFixtureApplication::Parts mParts;
    Orb::RCPtr<Orb::LControlFactory> mFactory;
    Orb::RCPtr<UiFixtureApplication> mApp;
    Orb::OSWindow* mWindow = nullptr;
    std::vector<std::pair<Orb::WString, Orb::ControlCreateFunction>> mExtraClasses;
    Orb::WString mHotKeyTable;
    Orb::WString mResourcePrefix;
    Orb::RendererCreator mRasterRendererCreator = nullptr;
    Orb::PointI mPointer{-1, -1};
    uint32_t mButtons = 0;
    uint32_t mKeysDown = 0;
};

// A GoogleTest fixture holding one UiFixture.
class UiTest : public ::testing::Test
{
protected:
    UiFixture ui;
};

} // namespace OrbTest
