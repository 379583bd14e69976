/*
 * Runs a framework application in a test with no real display. It builds a control factory from
 * the skin XML and optional string tables, then starts UiFixtureApplication on the shared mParts,
 * which hold the fake window states, the clock and the call source. From there it creates a
 * raster-rendered main window, sizes and focuses it, and makes the root control. The input helpers
 * build host messages and hand them straight to a window's HandleMessage, after first updating the
 * fake native state so that pointer queries agree with the messages. Time moves in idle-period
 * steps, each followed by an idle pass and a paint, and pixels are read from the presenter's
 * window image. AddClass and SetWindowSize can be called before Start; most other calls use
 * mWindow or mApp unchecked and need Start to have succeeded.
 */
#include "Support/UiFixture/UiFixture.h"

// Every suite of the fixture draws text: on the tests' pinned fonts, fontconfig's kept memory not
// counted as a leak. (So a suite linking the fixture includes neither header again.)
#include "Platform/Graphics/Support/FontLibraryLeaks.h"
#include "Platform/Graphics/Support/PinnedFonts.h"

#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Controls/ControlClass/ControlLibrary.h"
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/System/Keys/KeyCode.h"
#include "OrbFramework/System/Keys/KeyNames.h"
#include "OrbFramework/System/Keys/LGlobalHotKeyManager.h"
#include "Platform/Graphics/PngDecoder.h"
#include "Platform/Window/VirtualKeys.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <sstream>

namespace OrbTest
{

using namespace Orb;

namespace
{
// The window's idle period: the wake timer of every framework window.
constexpr uint32_t kIdlePeriod = 33;

// Empty names are dropped, so "a//b/" gives {"a", "b"}, and an empty path gives no names, which
// makes Find return the root itself.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> names;
    std::stringstream stream(path);
    std::string name;
    while (std::getline(stream, name, '/'))
        if (!name.empty())
            names.push_back(name);
    return names;
}
} // namespace

UiFixture::UiFixture() = default;

// The application is shut down and released before the factory it was built with.
UiFixture::~UiFixture()
{
    if (mApp)
        mApp->RunApplicationShutdown();
    mApp.Reset();
    mFactory.Reset();
}

void UiFixture::AddClass(const WString& className, ControlCreateFunction create)
{
    // Kept so that Start registers the class on a factory made later; a class added after Start is
    // also registered at once.
    mExtraClasses.emplace_back(className, create);
    if (mFactory)
        mFactory->RegisterControlClass(className, create);
}

void UiFixture::SetWindowSize(int32_t width, int32_t height)
{
    // Only stored: Start passes it to the window in its Size message.
    mParts.mainClient.width = width;
    mParts.mainClient.height = height;
}

::testing::AssertionResult UiFixture::Start(const std::string& skinXml, const std::string& stringsXml,
                                            const char16_t* rootControl)
{
    // The renderer kinds must be registered before the main window is created with
    // kRendererRaster; a creator set on the fixture replaces the raster one.
    LGDIRenderer::RegisterRendererKind();
    if (mRasterRendererCreator != nullptr)
        LRenderer::RegisterCreator(kRendererRaster, mRasterRendererCreator);
    if (RegisterControlLibraryClasses() < 0)
        return ::testing::AssertionFailure() << "the control library's classes were refused";
    mFactory = RCPtr<LControlFactory>(new LControlFactory(u"UiFixture"));
    mFactory->SetResourceFolderPrefix(mResourcePrefix);
    if (mFactory->ParseXml(skinXml.data(), uint32_t(skinXml.size())) < 0)
        return ::testing::AssertionFailure() << "skin: " << mFactory->GetLastParseError().ToUTF8().GetData()
                                             << " at line " << mFactory->GetLastParseErrorLine();
    if (!stringsXml.empty())
    {
        // The string tables are read the way the application reads its documents: from a file, in
        // English.
        static int documents = 0;
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            ("uifixture-strings-" + std::to_string(::getpid()) + "-" + std::to_string(++documents) + ".xml");
        {
            std::ofstream out(file, std::ios::binary);
            out << stringsXml;
        }
        const WString path(file.string().c_str());
        const int32_t loaded = mFactory->LoadStringTables(path, path, 9);
        std::filesystem::remove(file);
        if (loaded < 0)
            return ::testing::AssertionFailure()
                   << "strings: " << mFactory->GetLastParseError().ToUTF8().GetData() << " at line "
                   << mFactory->GetLastParseErrorLine();
    }
    mApp = RCPtr<UiFixtureApplication>(new UiFixtureApplication(mParts, mFactory));
    if (mApp->RunApplicationStartup() < 0)
        return ::testing::AssertionFailure() << "the application's start-up failed";
    // A hot-key table is bound only when one was named, and binding fails when the application has
    // no hot-key manager.
    if (!mHotKeyTable.IsEmpty() &&
        (!mApp->GetHotKeyManager() ||
         mApp->GetHotKeyManager()->LoadFromStringTable(mApp->GetApplicationStringTable(), mHotKeyTable) < 0))
        return ::testing::AssertionFailure() << "the hot-key table could not be bound";
    // Containers of the tests' skins.
    mFactory->RegisterControlClass(u"Fixture.Panel", &CreateFrameworkControl<LControl>);
    for (const auto& [name, create] : mExtraClasses)
        mFactory->RegisterControlClass(name, create);
    if (mApp->CreateMainWindow(kRendererRaster) < 0 || mApp->GetMainWindow() == nullptr)
        return ::testing::AssertionFailure() << "no main window";
    mWindow = mApp->GetMainWindow();
    // The window gets its client size and focus before the root control is created, so that
    // control is made in a sized, focused window.
    Platform::HostMessage size = Platform::MakeWindowMessage(Platform::HostMessageKind::Size, 0);
    size.width = mParts.mainClient.width;
    size.height = mParts.mainClient.height;
    SendToWindow(size);
    SendToWindow(Platform::MakeWindowMessage(Platform::HostMessageKind::FocusGained, 0));
    if (RootWindow().CreateRootControl(rootControl) < 0 || !Root())
        return ::testing::AssertionFailure() << "the root control could not be made";
    mWindow->Show(kShow);
    Pump();
    // A full repaint after the idle pass leaves a complete first image for pixel reads.
    PaintAll();
    return ::testing::AssertionSuccess();
}

LRootWindow& UiFixture::RootWindow() const
{
    return *mWindow->GetRootWindow();
}

RCPtr<LControl> UiFixture::Root() const
{
    return mWindow ? RootWindow().GetRootControl() : nullptr;
}

RCPtr<LControl> UiFixture::Find(const std::string& path) const
{
    // Walks from the root one child name at a time; any name not found ends the walk with null.
    RCPtr<LControl> control = Root();
    for (const std::string& name : SplitPath(path))
    {
        if (!control)
            return nullptr;
        control = control->FindChildByName(WString(name.c_str()));
    }
    return control;
}

PointI UiFixture::OriginOf(const std::string& path) const
{
    const RCPtr<LControl> control = Find(path);
    // A missing control is a non-fatal failure, so the test goes on with (0, 0); the root position
    // is cut toward zero.
    EXPECT_TRUE(control) << "no control at \"" << path << "\"";
    if (!control)
        return PointI(0, 0);
    const PointD origin = control->GetRootPosition();
    return PointI(int32_t(origin.x), int32_t(origin.y));
}

PointI UiFixture::CenterOf(const std::string& path) const
{
    const RCPtr<LControl> control = Find(path);
    EXPECT_TRUE(control) << "no control at \"" << path << "\"";
    return control ? CenterInWindow(*control) : PointI(0, 0);
}

void UiFixture::SendToWindow(Platform::HostMessage message)
{
    message.windowId = mWindow->GetId();
    mWindow->HandleMessage(message);
}

void UiFixture::SetPointer(PointI point)
{
    mPointer = point;
    Platform::FakeNativeWindow::State& state = mParts.states.front();
    // The first state belongs to the main window. The screen pointer is the client origin plus the
    // point, and the pointer is over the window only inside the client area: with a width of 800,
    // x = 800 is already outside.
    state.pointer = {state.client.x + point.x, state.client.y + point.y};
    state.pointerOver =
        point.x >= 0 && point.y >= 0 && point.x < state.client.width && point.y < state.client.height;
    state.buttonsDown = mButtons;
}

void UiFixture::MoveTo(PointI point)
{
    SetPointer(point);
    // The move message carries 1 only while the left button is held.
    SendToWindow(
        Platform::MakeMoveMessage(0, {point.x, point.y}, mButtons & Platform::MouseButton::Left ? 1u : 0u));
}

void UiFixture::SendButton(PointI point, uint32_t button, bool down)
{
    // A move is sent first when the pointer is elsewhere, so the window sees the pointer arrive
    // before the button changes.
    if (point != mPointer)
        MoveTo(point);
    mButtons = down ? (mButtons | button) : (mButtons & ~button);
    SetPointer(point);
    SendToWindow(Platform::MakeButtonMessage(down ? Platform::HostMessageKind::ButtonDown
                                                  : Platform::HostMessageKind::ButtonUp,
                                             0, button, {point.x, point.y}));
}

void UiFixture::Press(PointI point, uint32_t button)
{
    SendButton(point, button, true);
}

void UiFixture::Release(PointI point, uint32_t button)
{
    SendButton(point, button, false);
}

void UiFixture::Click(PointI point, uint32_t button)
{
    // A move is always sent, even when the pointer is already at the point.
    MoveTo(point);
    Press(point, button);
    Release(point, button);
}

void UiFixture::Drag(PointI from, PointI to)
{
    Press(from);
    constexpr int32_t kSteps = 4;
    for (int32_t i = 1; i <= kSteps; ++i)
        MoveTo(PointI(from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps));
    Release(to);
}

void UiFixture::Leave()
{
    // A point far outside the client area, so pointerOver becomes false and the window sees the
    // pointer leave.
    SetPointer(PointI(-1000, -1000));
    SendToWindow(Platform::MakeMoveMessage(0, {-1000, -1000}));
}

void UiFixture::SendKey(const std::string& combination, bool down)
{
    const KeyCode code = KeyCombinationFromString(WString(combination.c_str()));
    // ASSERT_TRUE leaves this function on a name that is no key, so nothing is sent.
    ASSERT_TRUE(code.IsVirtualKey() && !code.IsNoKey()) << "\"" << combination << "\" is no key";
    const uint32_t word = code.GetKeyWord();
    uint32_t keys = 0;
    if (word & KeyCode::CtrlBit)
        keys |= Platform::ModifierKeyDown::LeftControl;
    if (word & KeyCode::ShiftBit)
        keys |= Platform::ModifierKeyDown::LeftShift;
    if (word & KeyCode::AltBit)
        keys |= Platform::ModifierKeyDown::LeftAlt;
    if (word & KeyCode::WinBit)
        keys |= Platform::ModifierKeyDown::LeftWin;
    const bool alt = (word & KeyCode::AltBit) != 0;
    Platform::HostMessageKind kind =
        down ? Platform::HostMessageKind::KeyDown : Platform::HostMessageKind::KeyUp;
    // Any combination with Alt is sent as a system key message with altHeld set, and every
    // modifier is reported as its left-hand key.
    if (alt)
        kind = down ? Platform::HostMessageKind::SystemKeyDown : Platform::HostMessageKind::SystemKeyUp;
    Platform::HostMessage message = Platform::MakeKeyMessage(kind, 0, code.GetVirtualKey(), false, keys);
    message.altHeld = alt;
    SendToWindow(message);
}

void UiFixture::KeyDown(const std::string& combination)
{
    SendKey(combination, true);
}

void UiFixture::KeyUp(const std::string& combination)
{
    SendKey(combination, false);
}

void UiFixture::Key(const std::string& combination)
{
    KeyDown(combination);
    KeyUp(combination);
}

void UiFixture::Type(const std::u16string& text)
{
    // Each UTF-16 unit is sent as its own message, so a surrogate pair arrives as two messages.
    for (const char16_t unit : text)
        SendToWindow(Platform::MakeCharacterMessage(0, unit));
}

void UiFixture::Pump()
{
    mApp->OnIdle(true);
    Paint();
}

void UiFixture::Advance(uint32_t milliseconds)
{
    while (milliseconds > 0)
    {
        // Steps of at most one idle period, each followed by an idle pass and a paint: 100 ms runs
        // as 33, 33, 33 and 1.
        const uint32_t step = std::min(milliseconds, kIdlePeriod);
        mParts.clock.Advance(step);
        milliseconds -= step;
        Pump();
    }
}

OSWindow* UiFixture::TopWindow() const
{
    // The window of the last root window in the application's list, or the main window when the
    // list is empty or no OS window is found for that entry.
    OSWindow* top = mWindow;
    const RCPtrArray<LRootWindow>& windows = mApp->GetRootWindows();
    if (windows.GetCount() > 0)
        if (OSWindow* last = mApp->FindOSWindow(windows.GetAt(windows.GetCount() - 1).Get()))
            top = last;
    return top;
}

void UiFixture::SendTo(OSWindow* window, Platform::HostMessage message)
{
    message.windowId = window->GetId();
    window->HandleMessage(message);
}

PointI UiFixture::CenterInWindow(const LControl& control)
{
    const PointD origin = control.GetRootPosition();
    return PointI(int32_t(origin.x + control.GetWidth() / 2), int32_t(origin.y + control.GetHeight() / 2));
}

void UiFixture::ClickIn(OSWindow* window, PointI point)
{
    auto& state = const_cast<Platform::FakeNativeWindow::State&>(
        mParts.states[std::min<size_t>(window->GetId() - 1, mParts.states.size() - 1)]);
    state.pointer = {state.client.x + point.x, state.client.y + point.y};
    state.pointerOver = true;
    SendTo(window, Platform::MakeMoveMessage(0, {point.x, point.y}));
    state.buttonsDown = 1;
    SendTo(window,
           Platform::MakeButtonMessage(Platform::HostMessageKind::ButtonDown, 0, 1, {point.x, point.y}));
    state.buttonsDown = 0;
    SendTo(window,
           Platform::MakeButtonMessage(Platform::HostMessageKind::ButtonUp, 0, 1, {point.x, point.y}));
}

void UiFixture::After(uint32_t milliseconds, std::function<void()> step)
{
    // Queued on the source at an absolute time on the fake clock: now plus the delay.
    mParts.source.CallAt(mParts.clock.NowMilliseconds() + milliseconds, std::move(step));
}

RCPtr<UiNotificationRecorder> UiFixture::Record(const std::string& path,
                                                std::initializer_list<const char16_t*> ids)
{
    RCPtr<UiNotificationRecorder> recorder(new UiNotificationRecorder());
    const RCPtr<LControl> control = Find(path);
    EXPECT_TRUE(control) << "no control at \"" << path << "\"";
    // With no control found, the failure is recorded and the returned recorder watches nothing.
    if (control)
        for (const char16_t* id : ids)
            recorder->Watch(control.Get(), id);
    return recorder;
}

void UiFixture::Paint()
{
    mWindow->OnPaint(Platform::WindowRect{});
}

void UiFixture::PaintAll()
{
    // Everything is invalidated first so the whole window is drawn, not only the parts that
    // changed.
    mWindow->InvalidateAll();
    Paint();
}

const Platform::ImageSurface& UiFixture::WindowImage() const
{
    const auto* native = dynamic_cast<const UiFixtureNativeWindow*>(&mWindow->GetNative());
    return native->GetPresenter()->GetWindowImage();
}

uint32_t UiFixture::Pixel(int32_t x, int32_t y)
{
    // Pending paints are done first, so the pixel reflects every message sent so far.
    Paint();
    return WindowImage().GetPixel(x, y);
}

bool UiFixture::SavePng(const std::string& path)
{
    PaintAll();
    // The whole window is repainted, and the result is whether encoding the ARGB image succeeded.
    return Platform::EncodePngFile(path, WindowImage().ToArgbImage()).ok;
}

} // namespace OrbTest
