/*
 * Implements the desktop application. The constructor fills each unset service (event source,
 * clock, message box, window maker) with a default it owns, and only then builds the event loop
 * over the chosen source and clock. The loop owns every OS window. Windows are made through
 * MakeNativeWindow, handed to the loop, and found again from the base application's root-window
 * list through FindOSWindow. Message boxes and dialogs run through the loop, owned by the active
 * root window's OS window. The main window's placement is restored from a profile that is created
 * on first use from the company and product names, and that profile then becomes the window's
 * placement store.
 */
#include "OrbFramework/Application/LApplicationBase.h"

#include "OrbFramework/Application/WindowFrame.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Notification/NotificationId.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/Renderer/Gdi/LGDIRenderer.h"
#include "OrbFramework/Utilities/Storage/File.h"
#include "Platform/Graphics/SystemFont.h"
#include "Platform/Kernel/KnownFolders.h"
#include "Platform/Resources/EmbeddedResources.h"
#include "Platform/Window/QuitSignals.h"
#include "Platform/Window/Sdl/SdlEventSource.h"
#include "Platform/Window/Sdl/SdlMessageBox.h"
#include "Platform/Window/Sdl/SdlNativeWindow.h"
#include "Platform/Window/Sdl/SdlVideo.h"
#include "Platform/Window/SystemInput.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <vector>

namespace Orb
{

namespace
{
// Folder ids the application asks for.
constexpr int32_t kFolderDocuments = 0x05;
constexpr int32_t kFolderRoamingData = 0x1A;
constexpr int32_t kFolderLocalData = 0x1C;
constexpr int32_t kFolderCommonData = 0x23;

// Pairs one program cursor name with the system cursor GetCursor returns for it.
struct NamedCursor
{
    const char16_t* name;
    Platform::SystemCursor cursor;
};

// The program's cursor names and the system cursors that show them; names not listed show nothing of
// their own (the arrow).
constexpr NamedCursor kCursors[] = {
    {u"UI_CURSOR_ARROW", Platform::SystemCursor::Arrow},
    {u"UI_CURSOR_APP_STARTING", Platform::SystemCursor::WaitArrow},
    {u"UI_CURSOR_IBEAM", Platform::SystemCursor::IBeam},
    {u"UI_CURSOR_WAIT", Platform::SystemCursor::Wait},
    {u"UI_CURSOR_CROSS", Platform::SystemCursor::Crosshair},
    {u"UI_CURSOR_UP_ARROW", Platform::SystemCursor::UpArrow},
    {u"UI_CURSOR_SIZE_ALL", Platform::SystemCursor::SizeAll},
    {u"UI_CURSOR_SIZE_NWSE", Platform::SystemCursor::SizeNWSE},
    {u"UI_CURSOR_SIZE_NESW", Platform::SystemCursor::SizeNESW},
    {u"UI_CURSOR_SIZE_WE", Platform::SystemCursor::SizeWE},
    {u"UI_CURSOR_SIZE_NS", Platform::SystemCursor::SizeNS},
    {u"UI_CURSOR_HAND", Platform::SystemCursor::Hand},
    {u"UI_CURSOR_HELP", Platform::SystemCursor::Help},
    {u"UI_CURSOR_NO_DROP", Platform::SystemCursor::No},
};
} // namespace

// Injected services are kept as given. Only missing ones get defaults, held in the mOwn members so
// the raw pointers copied into mServices stay valid for the application's life.
LDesktopApplication::LDesktopApplication(const RCPtr<LControlFactory>& factory,
                                         const RCPtr<LStringTable>& frameworkStrings,
                                         const NString& commandLine, Services services)
    : LFrameworkApp(factory, frameworkStrings, commandLine), mServices(std::move(services))
{
    // SDL video is started only when one of the SDL-backed defaults (event source, window maker,
    // message box) is needed; a caller that injects all three never touches it.
    if (!mServices.eventSource || !mServices.makeWindow || !mServices.messageBox)
        mVideo = std::make_unique<Platform::SdlVideo>();
    if (!mServices.eventSource)
    {
        mOwnSource = std::make_unique<Platform::SdlEventSource>();
        mServices.eventSource = mOwnSource.get();
    }
    // The clock default does not depend on SDL, so it plays no part in the video decision above.
    if (!mServices.clock)
    {
        mOwnClock = std::make_unique<Platform::SystemEventClock>();
        mServices.clock = mOwnClock.get();
    }
    if (!mServices.messageBox)
    {
        mOwnMessageBox = std::make_unique<Platform::SdlMessageBox>();
        mServices.messageBox = mOwnMessageBox.get();
    }
    if (!mServices.makeWindow)
    {
        // Real windows draw with the raster renderer.
        LGDIRenderer::RegisterRendererKind();
        // The maker captures the raw video pointer. Whenever makeWindow was missing, mVideo was
        // created above and lives as long as the application.
        mServices.makeWindow =
            [video = mVideo.get()](const WindowOptions& options) -> std::unique_ptr<Platform::NativeWindow>
        {
            // SDL would start its video again with any driver, also one that shows nothing.
            if (video == nullptr || !video->IsReady())
                return nullptr;
            Platform::SdlNativeWindow::Options sdl;
            sdl.title = options.title;
            sdl.clientRect = {options.clientRect.x, options.clientRect.y, options.clientRect.width,
                              options.clientRect.height};
            sdl.resizable = options.resizable;
            return Platform::SdlNativeWindow::Create(sdl);
        };
    }
    // Built only after every service is filled, because the loop binds to the event source and
    // clock by reference.
    mLoop = std::make_unique<Platform::EventLoop>(*mServices.eventSource, *mServices.clock);
    // Quit signals are hooked only to the desktop's own event source; an injected source gets
    // none.
    if (mOwnSource)
        mQuitSignals = std::make_unique<Platform::QuitSignals>(*mServices.eventSource, *mServices.messageBox);
}

LDesktopApplication::LDesktopApplication(const RCPtr<LControlFactory>& factory,
                                         const RCPtr<LStringTable>& frameworkStrings,
                                         const NString& commandLine)
    : LDesktopApplication(factory, frameworkStrings, commandLine, Services())
{
}

LDesktopApplication::~LDesktopApplication()
{
    // Nothing is posted to the event source any more; then the windows go: each lets go of its root
    // window, which the application lists.
    mQuitSignals.reset();
    // The quit signals go first, then the loop with its windows, both before the owned source,
    // clock and message box they refer to are destroyed with the other members.
    mLoop.reset();
}

OSWindow* LDesktopApplication::FindOSWindow(const LRootWindow* rootWindow) const
{
    // Only root windows still in the application's list count, so a removed one yields null. The
    // cast also yields null when the root window's OS services are not an OSWindow.
    for (uint32_t i = 0; rootWindow && i < mRootWindows.GetCount(); ++i)
        if (mRootWindows.GetAt(i).Get() == rootWindow)
            return dynamic_cast<OSWindow*>(rootWindow->GetOSServices());
    return nullptr;
}

OSWindow* LDesktopApplication::GetMainWindow() const
{
    // The first listed root window is taken as the main one.
    return mRootWindows.GetCount() > 0 ? FindOSWindow(mRootWindows.GetAt(0).Get()) : nullptr;
}

int32_t LDesktopApplication::ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                                 const RCPtr<LNotification>& notification)
{
    // Every other notification goes to the base class only.
    if (!notification || GetNIDName(notification->GetId()) != WString(u"NID_APP_EXIT_REQ"))
        return LFrameworkApp::ReceiveNotification(sender, notification);
    // The base still handles the exit request first; its result is ignored and S_OK is returned.
    LFrameworkApp::ReceiveNotification(sender, notification);
    // The main window's close is posted ahead of the quit, which carries exit code 0.
    if (OSWindow* main = GetMainWindow())
        mLoop->PostClose(main->GetId());
    mLoop->PostQuit(0);
    return S_OK;
}

int32_t LDesktopApplication::RunApplicationStartup()
{
    const int32_t result = LFrameworkApp::RunApplicationStartup();
    if (result < 0)
        return result;
    // Subscribing only after a successful base startup means a failed start never handles exit
    // requests here.
    Subscribe(RCPtr<LNotificationDistributor>(GetApplicationNotificationCenter().Get()), u"NID_APP_EXIT_REQ");
    return result;
}

CursorHandle LDesktopApplication::GetCursor(const WString& name)
{
    // Names are compared whole; an unlisted name falls through to the arrow below.
    for (const NamedCursor& entry : kCursors)
        if (name == WString(entry.name))
            return Platform::GetSystemCursor(entry.cursor);
    return Platform::GetSystemCursor(Platform::SystemCursor::Arrow);
}

int32_t LDesktopApplication::GetSystemFont(WString& face, float& size, int32_t& style)
{
    if (const std::optional<Platform::SystemFont> font = Platform::GetSystemFont())
    {
        face = WString(font->face.c_str());
        size = font->points;
        // The flags combine by OR: a bold italic system font gives kBold | kItalic.
        style = (font->bold ? LFont::kBold : 0) | (font->italic ? LFont::kItalic : 0);
        return S_OK;
    }
    // Without fontconfig's answer: the face the skins were drawn with, at the usual interface size.
    face = u"Liberation Sans";
    // Both branches return S_OK, so callers never see a failure from this method.
    size = 9.0f;
    style = 0;
    return S_OK;
}

RectI LDesktopApplication::GetWorkArea()
{
    const Platform::WindowRect area = Platform::GetDesktopWorkArea();
    return RectI(area.x, area.y, area.width, area.height);
}

WString LDesktopApplication::GetFolder(int32_t folderId)
{
    Platform::KnownFolder folder;
    // Ids not listed here return an empty string rather than an error code.
    switch (folderId)
    {
    case kFolderDocuments:
        folder = Platform::KnownFolder::Documents;
        break;
    case kFolderLocalData:
        folder = Platform::KnownFolder::LocalApplicationData;
        break;
    case kFolderRoamingData:
    case kFolderCommonData:
        folder = Platform::KnownFolder::CommonApplicationData;
        break;
    default:
        return WString();
    }
    return WString(Platform::GetKnownFolder(folder).c_str());
}

double LDesktopApplication::GetElapsedSeconds()
{
    // Divided as a double, so 1500 ms gives 1.5 s rather than a truncated 1.
    return mServices.clock->NowMilliseconds() / 1000.0;
}

uint32_t LDesktopApplication::GetMilliseconds()
{
    return mServices.clock->NowMilliseconds();
}

int32_t LDesktopApplication::GetSystemTime(int32_t (&fields)[8])
{
    // Wall-clock UTC from the system clock, unlike the elapsed-time methods, which read the event
    // clock.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Milliseconds within the current second, taken from the same time point as the seconds so
    // both agree; an epoch time ending in 1234567 ms gives 567.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // Layout: year, month 1 to 12, weekday with 0 as Sunday, day of month, hour, minute, second,
    // millisecond. The struct tm counts years from 1900 and months from 0, hence the offsets.
    fields[0] = utc.tm_year + 1900;
    fields[1] = utc.tm_mon + 1;
    fields[2] = utc.tm_wday;
    fields[3] = utc.tm_mday;
    fields[4] = utc.tm_hour;
    fields[5] = utc.tm_min;
    fields[6] = utc.tm_sec;
    fields[7] = int32_t(milliseconds);
    return S_OK;
}

int32_t LDesktopApplication::GetKeyState(int32_t virtualKey, bool& down, bool& toggled)
{
    // Always reports S_OK; down and toggled hold whatever the platform call leaves in them.
    Platform::GetVirtualKeyState(uint32_t(virtualKey), down, toggled);
    return S_OK;
}

int32_t LDesktopApplication::MessageBox(const WString& text, const WString& caption, uint32_t flags)
{
    Platform::MessageBoxRequest request;
    request.ownerWindowId = GetDialogOwnerId();
    request.text = text.ToUTF8().GetData();
    request.caption = caption.ToUTF8().GetData();
    request.style = flags;
    // The box runs through the loop, which returns its result.
    return mLoop->ShowMessageBox(*mServices.messageBox, request);
}

int32_t LDesktopApplication::ShowUnownedMessageBox(const WString& text, const WString& caption,
                                                   uint32_t flags)
{
    // Same as MessageBox, but the owner id stays at the request's default.
    Platform::MessageBoxRequest request;
    request.text = text.ToUTF8().GetData();
    request.caption = caption.ToUTF8().GetData();
    request.style = flags;
    return mLoop->ShowMessageBox(*mServices.messageBox, request);
}

void LDesktopApplication::RunDialogOverActiveWindow(
    const std::function<void(const std::function<bool()>&)>& dialog)
{
    mLoop->RunDialogOver(GetDialogOwnerId(), dialog);
}

uint32_t LDesktopApplication::GetDialogOwnerId()
{
    RCPtr<LRootWindow> owner = GetActiveLRootWindow();
    if (!owner && mRootWindows.GetCount() > 0)
        owner = mRootWindows.GetAt(0);
    const OSWindow* window = FindOSWindow(owner.Get());
    return window != nullptr ? window->GetId() : 0;
}

int32_t LDesktopApplication::CreateTopLevelControl(RCPtr<LControl>& out, const WString& name)
{
    // Cleared first, so every failure path leaves out empty.
    out.Reset();
    if (!mControlFactory)
        return E_FAIL;
    const RCPtr<LControlDescriptor>& descriptor = mControlFactory->FindSubControlDescriptor(name);
    if (!descriptor)
        return E_FAIL;
    mControlFactory->CreateControl(out, descriptor, nullptr);
    // The factory's own return value is not checked; success is judged only by whether a control
    // came out.
    return out ? S_OK : E_FAIL;
}

std::unique_ptr<Platform::NativeWindow> LDesktopApplication::MakeNativeWindow(const WindowOptions& options)
{
    std::unique_ptr<Platform::NativeWindow> native = mServices.makeWindow(options);
    // Each window shows the application's icon, in the title bar and the task switcher, not only the
    // main window: a dialog with the desktop's generic icon looks like another program's.
    if (const std::span<const uint8_t> icon = GetIcon(); native && !icon.empty())
        native->SetIcon(icon);
    return native;
}

OSWindow* LDesktopApplication::MakeWindow(const WindowOptions& options, const RCPtr<LRenderer>& renderer)
{
    std::unique_ptr<Platform::NativeWindow> native = MakeNativeWindow(options);
    if (!native)
        return nullptr;
    // The loop takes ownership, so the returned pointer is valid only while the loop keeps the
    // window. The cast restores the OSWindow type that was just added.
    auto* window =
        static_cast<OSWindow*>(mLoop->AddWindow(std::make_unique<OSWindow>(*mLoop, std::move(native))));
    // The new window shares the given renderer rather than making its own.
    window->AttachRenderer(renderer);
    return window;
}

OSWindow* LDesktopApplication::CreateWindowFor(const RCPtr<LControl>& control, bool modal)
{
    if (!control)
        return nullptr;
    // A modeless window's frame follows its control's size limits, which only a descriptor gives.
    if (!modal && !control->GetLayout())
        ORB_THROW_RUNTIME_ERROR("Null Pointer : Control descriptor is null");
    // The window opens over the active window (or the first); with no window at all there is nothing
    // to place it by.
    RCPtr<LRootWindow> over = GetActiveLRootWindow();
    // Same fallback as for dialog owners: the active root window, else the first listed.
    if (!over && mRootWindows.GetCount() > 0)
        over = mRootWindows.GetAt(0);
    OSWindow* overWindow = FindOSWindow(over.Get());
    if (!overWindow)
        return nullptr;
    const RectI work = GetWorkArea();
    WindowOptions options;
    options.title = control->GetText().ToUTF8().GetData();
    // A modal window keeps the size it was laid out for; a modeless one follows its control's limits.
    options.resizable = !modal && control->GetLayout() && ChooseWindowFrame(*control->GetLayout()).resizable;
    // The control is laid out against the window it opens over, as a floating control would be.
    RectD rect = control->GetRect();
    // Without a layout descriptor, which only a modal window can reach here, the control's current
    // rectangle is used as is.
    if (const RCPtr<LLayoutDescriptor>& layout = control->GetLayout())
    {
        const RectI overClient = over->GetClientRect();
        const PointI overSize = over->GetClientSize();
        // The screen is expressed in the over window's client coordinates, so its origin sits at
        // minus that window's screen offset: a client area starting at (200, 150) sees the screen
        // start at (-200, -150).
        const RectD screen(-double(overClient.x), -double(overClient.y), work.width, work.height);
        // The cursor is converted to the same client coordinates, for layouts placed relative to
        // it.
        const PointI cursor = GetCursorPos();
        RectD laid;
        control->ComputeLayoutRect(layout.Get(), nullptr, screen, PointD(overSize.x, overSize.y),
                                   PointD(double(cursor.x) - overClient.x, double(cursor.y) - overClient.y),
                                   laid);
        PointD position(laid.x, laid.y);
        PointD size(laid.width, laid.height);
        // Minimum first, then maximum, so when the two conflict the maximum wins.
        control->ApplyLayoutMinSize(position, size);
        control->ApplyLayoutMaxSize(position, size);
        rect = RectD(position.x, position.y, size.x, size.y);
    }
    PointI position;
    // The laid-out rectangle is in the over window's client coordinates and becomes screen
    // coordinates here.
    overWindow->ClientToScreen(position, PointI(RoundToInt32(rect.x), RoundToInt32(rect.y)));
    RectI client(position.x, position.y, RoundToInt32(rect.width), RoundToInt32(rect.height));
    // Clamped into the work area, with the right and bottom bounds applied last, so a window
    // larger than the work area keeps its right and bottom edges inside it. For a work area of (0,
    // 0, 1920, 1040) and a 400-wide window at x 1800, the max gives 1800 and the min gives 1520.
    client.x = std::max(client.x, work.x);
    client.y = std::max(client.y, work.y);
    client.x = std::min(client.x, work.x + work.width - client.width);
    client.y = std::min(client.y, work.y + work.height - client.height);
    options.clientRect = client;
    // Counted before creation so the check below can confirm that exactly one root window was
    // added.
    const uint32_t windowsBefore = mRootWindows.GetCount();
    OSWindow* window = MakeWindow(options, overWindow->GetRenderer());
    if (!window)
        return nullptr;
    // The window counts only with its own root window in the application's list.
    if (mRootWindows.GetCount() != windowsBefore + 1)
    {
        // Not yet in a modal loop, so this ends the new window instead of delivering a result.
        window->EndModal(0);
        return nullptr;
    }
    // A modal window is owned by the window it opens over.
    if (modal)
        window->SetOwner(overWindow->GetId());
    // The control is attached only once the window is known to be kept; on the failure paths above
    // it was never attached.
    window->GetRootWindow()->SetRootControl(control.Get());
    return window;
}

// The flags are ignored. The result is the modal loop's, or E_FAIL when no window was made.
int32_t LDesktopApplication::RunModal(const RCPtr<LControl>& control, int32_t)
{
    OSWindow* window = CreateWindowFor(control, true);
    if (!window)
        return E_FAIL;
    return window->RunModalLoop();
}

int32_t LDesktopApplication::CreateModelessWindow(const RCPtr<LControl>& control)
{
    OSWindow* window = CreateWindowFor(control, false);
    if (!window)
        return E_FAIL;
    // Shown without waiting. The return value is the new root window's index in the application's
    // list.
    window->Show(kShow);
    return IndexOfRootWindow(window->GetRootWindow().Get());
}

int32_t LDesktopApplication::ShowCursor(bool show)
{
    return Platform::ShowPointer(show);
}

int32_t LDesktopApplication::SetCursorPos(int32_t x, int32_t y)
{
    // The platform's bool becomes S_OK or E_FAIL.
    return Platform::MovePointer({x, y}) ? S_OK : E_FAIL;
}

PointI LDesktopApplication::GetSystemCursorPos()
{
    // Desktop coordinates, not relative to any window.
    const Platform::WindowPoint p = Platform::GetDesktopPointer();
    return PointI(p.x, p.y);
}

int32_t LDesktopApplication::CreateMainWindow(int32_t rendererKind)
{
    WindowOptions options;
    // The root control's label replaces the company's name once the root control exists.
    options.title = GetCompanyName().ToUTF8().GetData();
    options.clientRect = GetInitialMainWindowRect();
    // resizable keeps its default of true unless the root control's descriptor has a layout whose
    // chosen frame says otherwise.
    if (mControlFactory)
        if (const RCPtr<LControlDescriptor>& root =
                mControlFactory->FindSubControlDescriptor(GetRootControlName());
            root && root->GetLayout())
            options.resizable = ChooseWindowFrame(*root->GetLayout()).resizable;
    std::unique_ptr<Platform::NativeWindow> native = MakeNativeWindow(options);
    if (!native)
        return E_FAIL;
    // Owned by the loop as in MakeWindow. Here the window is initialised with a renderer kind
    // instead of being given an existing renderer.
    auto* window =
        static_cast<OSWindow*>(mLoop->AddWindow(std::make_unique<OSWindow>(*mLoop, std::move(native))));
    window->InitializeWindow(rendererKind);
    // Without a root window this fails, and the native window stays with the loop.
    if (!window->GetRootWindow())
        return E_FAIL;
    // The saved placement is applied before the window receives the profile as its placement
    // store.
    RestorePlacement(*window);
    window->SetPlacementStore(&GetProfile(), GetMainWindowClassName().ToUTF8().GetData());
    return S_OK;
}

Platform::Profile& LDesktopApplication::GetProfile()
{
    // Made on first use and cached; an injected profile is used as is and never replaced.
    if (!mServices.profile)
    {
        // Beside the application's settings: the company's and the product's folder in the local
        // application data (the names are the application's, so this waits until it is built).
        const WString folder = File::MakeValidFileName(GetCompanyName()) + WString(u"/") +
                               File::MakeValidFileName(GetProductName());
        // Each name is made a valid file name on its own before the two are joined with a slash.
        mOwnProfile =
            std::make_unique<Platform::Profile>(Platform::Profile::DefaultPath(folder.ToUTF8().GetData()));
        mServices.profile = mOwnProfile.get();
    }
    return *mServices.profile;
}

namespace
{
// A placement saved on a larger or another display is brought back onto this one; a first start on a
// small screen is shrunk into it.
void FitIntoWorkArea(OSWindow& window, Platform::WindowRect& frame)
{
    // Size limits apply first. Capping the size to the work area then keeps the clamp bounds below
    // in order: work.Right() - width is never below work.x.
    window.ConstrainSizingRect(frame, Platform::SizingEdge::BottomRight);
    const Platform::WindowRect work = window.GetNative().GetWorkArea();
    frame.width = std::min(frame.width, work.width);
    frame.height = std::min(frame.height, work.height);
    // For a work area of (0, 0, 1920, 1040) and a frame 2000 wide at x -300, the width becomes
    // 1920 and x clamps to 0.
    frame.x = std::clamp(frame.x, work.x, work.Right() - frame.width);
    frame.y = std::clamp(frame.y, work.y, work.Bottom() - frame.height);
}

// The stored placement when the main window wrote it; a value of another size, an unknown show state,
// an empty rectangle or one larger than any screen (the X protocol's coordinates end at 32767) was
// not, and is ignored.
std::optional<Platform::WindowPlacement> StoredPlacement(const std::optional<std::vector<uint8_t>>& bytes)
{
    constexpr uint32_t kLastShowCommand = 11;
    constexpr int64_t kLargestScreenExtent = 32767;
    if (!bytes)
        return std::nullopt;
    const auto placement = Platform::WindowPlacement::Decode(*bytes);
    if (!placement || placement->showCommand > kLastShowCommand)
        return std::nullopt;
    // Differences are taken in 64 bits so extreme stored coordinates cannot overflow; left 100 and
    // right 1300 give a width of 1200.
    const int64_t width = int64_t(placement->normalRight) - placement->normalLeft;
    const int64_t height = int64_t(placement->normalBottom) - placement->normalTop;
    if (width <= 0 || height <= 0 || width > kLargestScreenExtent || height > kLargestScreenExtent)
        return std::nullopt;
    return placement;
}
} // namespace

void LDesktopApplication::RestorePlacement(OSWindow& window)
{
    const std::string section = GetMainWindowClassName().ToUTF8().GetData();
    const std::optional<Platform::WindowPlacement> stored =
        StoredPlacement(GetProfile().ReadBinary(section, Platform::WindowHost::PlacementValueName));
    Platform::NativeWindow& native = window.GetNative();
    if (!stored)
    {
        // Without a stored placement the window is fitted as it was made.
        const Platform::WindowRect client = native.GetClientRect();
        const Platform::WindowRect made = native.GetFrameRect();
        Platform::WindowRect frame = made;
        FitIntoWorkArea(window, frame);
        // Left alone when fitting changed nothing.
        if (frame != made)
            native.SetClientRect({client.x + frame.x - made.x, client.y + frame.y - made.y,
                                  client.width + frame.width - made.width,
                                  client.height + frame.height - made.height});
        return;
    }
    // Only the normal rectangle is fitted; the show command and the remaining fields are restored
    // as stored.
    Platform::WindowPlacement restored = *stored;
    Platform::WindowRect frame{restored.normalLeft, restored.normalTop,
                               int32_t(restored.normalRight - restored.normalLeft),
                               int32_t(restored.normalBottom - restored.normalTop)};
    FitIntoWorkArea(window, frame);
    restored.normalLeft = frame.x;
    restored.normalTop = frame.y;
    restored.normalRight = frame.Right();
    restored.normalBottom = frame.Bottom();
    native.SetPlacement(restored);
}

std::span<const uint8_t> LDesktopApplication::GetIcon()
{
    return Platform::FindResource("ICON", "ICON_2002");
}

void LDesktopApplication::RunMessageLoop()
{
    // Once exit is requested, the idle handler returns false without calling OnIdle; until then,
    // OnIdle's answer decides.
    mLoop->SetIdleHandler([this](bool first) { return !IsExitRequested() && OnIdle(first); });
    // Blocks until the loop quits, for instance after the quit that ReceiveNotification posts.
    mLoop->Run();
}

} // namespace Orb
