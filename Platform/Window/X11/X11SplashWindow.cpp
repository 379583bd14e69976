#include "Platform/Window/SplashWindow.h"
#include "Platform/Window/X11/X11DisplayOpening.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Platform
{
namespace
{

// Whether SDL_VIDEODRIVER (a list separated by commas, as SDL reads it) lets the program's windows be
// on X: unset, empty, or naming x11.
bool VideoDriverAllowsX11()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked == nullptr || *asked == '\0')
        return true;
    return (std::string(",") + asked + ",").find(",x11,") != std::string::npos;
}

// The lowest bit of a channel mask and the number of bits it has.
int MaskShift(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int MaskBits(unsigned long mask)
{
    int bits = 0;
    for (; mask != 0; mask >>= 1)
        bits += int(mask & 1u);
    return bits;
}

// An 8-bit channel scaled into the mask.
unsigned long ToMask(uint32_t channel, unsigned long mask)
{
    const int bits = MaskBits(mask);
    if (bits == 0)
        return 0;
    const unsigned long scaled = bits >= 8 ? (unsigned long)channel << (bits - 8) : channel >> (8 - bits);
    return (scaled << MaskShift(mask)) & mask;
}

class X11SplashWindow : public SplashWindow
{
public:
    ~X11SplashWindow() override { Close(); }

    WindowRect GetWorkArea() const override
    {
        if (!Connect())
            return {0, 0, 1024, 768};
        const int screen = DefaultScreen(mDisplay);
        WindowRect area{0, 0, DisplayWidth(mDisplay, screen), DisplayHeight(mDisplay, screen)};
        // The window manager's work area of the current desktop, where it gives one.
        const std::vector<long> current = ReadRootCardinals("_NET_CURRENT_DESKTOP", 1);
        const size_t desktop = current.empty() ? 0 : size_t(std::clamp(current[0], 0L, 15L));
        const std::vector<long> workAreas = ReadRootCardinals("_NET_WORKAREA", long(4 * (desktop + 1)));
        if (workAreas.size() >= 4 * (desktop + 1))
        {
            const long* values = workAreas.data() + 4 * desktop;
            if (values[2] > 0 && values[3] > 0)
                area = {int32_t(values[0]), int32_t(values[1]), int32_t(values[2]), int32_t(values[3])};
        }
        return area;
    }

    bool Open(const WindowRect& rect) override
    {
        if (mWindow != 0 || rect.IsEmpty() || rect.width > 32767 || rect.height > 32767 || !Connect())
            return false;
        const int screen = DefaultScreen(mDisplay);
        Visual* visual = DefaultVisual(mDisplay, screen);
        if (visual->c_class != TrueColor)
            return false;
        XSetWindowAttributes attributes{};
        attributes.background_pixel = WhitePixel(mDisplay, screen);
        attributes.event_mask = ExposureMask;
        const auto coordinate = [](int32_t value) { return std::clamp(value, -32768, 32767); };
        mWindow =
            XCreateWindow(mDisplay, RootWindow(mDisplay, screen), coordinate(rect.x), coordinate(rect.y),
                          unsigned(rect.width), unsigned(rect.height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel | CWEventMask, &attributes);
        if (mWindow == 0)
            return false;
        DescribeToTheWindowManager(rect);
        mGc = XCreateGC(mDisplay, mWindow, 0, nullptr);
        XMapWindow(mDisplay, mWindow);
        XFlush(mDisplay);
        return true;
    }

    void Show(const std::shared_ptr<const ImageSurface>& picture) override
    {
        if (mWindow == 0 || !picture)
            return;
        mPicture = picture;
        if (!ConvertPicture())
            return;
        // Drawn now for a window that shows already; a window not yet shown gets it at its first expose.
        Draw(mPicture->GetBounds());
        XFlush(mDisplay);
    }

    void Close() override
    {
        if (mImage != nullptr)
            XDestroyImage(mImage); // frees the pixels too
        mImage = nullptr;
        mPicture = nullptr;
        if (mDisplay != nullptr)
        {
            if (mGc != nullptr)
                XFreeGC(mDisplay, mGc);
            if (mWindow != 0)
                XDestroyWindow(mDisplay, mWindow);
            XCloseDisplay(mDisplay);
        }
        mGc = nullptr;
        mWindow = 0;
        mDisplay = nullptr;
    }

    void* GetHandle() const override { return reinterpret_cast<void*>(uintptr_t(mWindow)); }

    int GetEventDescriptor() const override { return mDisplay != nullptr ? ConnectionNumber(mDisplay) : -1; }

    void ServeEvents() override
    {
        if (mDisplay == nullptr)
            return;
        // XPending reads what has come without waiting, so nothing is left in Xlib's queue unseen
        // while the thread waits on the connection.
        while (XPending(mDisplay) > 0)
        {
            XEvent event;
            XNextEvent(mDisplay, &event);
            if (event.type == Expose && event.xexpose.window == mWindow)
                Draw({event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
        }
        XFlush(mDisplay);
    }

private:
    bool Connect() const
    {
        if (mDisplay != nullptr)
            return true;
        if (!VideoDriverAllowsX11())
            return false;
        // Xlib's locks (already on where the library turns them on itself): the program's UI thread
        // talks to the same server over SDL's connection meanwhile.
        XInitThreads();
        mDisplay = OpenX11Display(nullptr);
        return mDisplay != nullptr;
    }

    // Up to the wanted number of 32-bit values of a property of the root window.
    std::vector<long> ReadRootCardinals(const char* name, long wanted) const
    {
        std::vector<long> result;
        const Atom property = XInternAtom(mDisplay, name, True);
        if (property == 0)
            return result;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(mDisplay, DefaultRootWindow(mDisplay), property, 0, wanted, False, XA_CARDINAL,
                               &type, &format, &count, &after, &data) == Success &&
            data != nullptr && type == XA_CARDINAL && format == 32)
        {
            // Format 32 comes as longs, whatever their size.
            const long* values = reinterpret_cast<const long*>(data);
            result.assign(values, values + std::min<unsigned long>(count, (unsigned long)wanted));
        }
        if (data != nullptr)
            XFree(data);
        return result;
    }

    // A splash window: placed where it is asked, of a fixed size, without a frame or a taskbar button,
    // and not given the focus when it shows.
    void DescribeToTheWindowManager(const WindowRect& rect)
    {
        XSizeHints size{};
        size.flags = USPosition | PPosition | PMinSize | PMaxSize;
        size.x = rect.x;
        size.y = rect.y;
        size.min_width = size.max_width = rect.width;
        size.min_height = size.max_height = rect.height;
        XSetWMNormalHints(mDisplay, mWindow, &size);
        XWMHints focus{};
        focus.flags = InputHint;
        focus.input = False;
        XSetWMHints(mDisplay, mWindow, &focus);
        char className[] = "SplashWnd";
        XClassHint classHint{className, className};
        XSetClassHint(mDisplay, mWindow, &classHint);

        const auto atom = [this](const char* name) { return XInternAtom(mDisplay, name, False); };
        const auto setAtoms = [&](const char* property, Atom value)
        {
            XChangeProperty(mDisplay, mWindow, atom(property), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
        };
        setAtoms("_NET_WM_WINDOW_TYPE", atom("_NET_WM_WINDOW_TYPE_SPLASH"));
        setAtoms("_NET_WM_STATE", atom("_NET_WM_STATE_SKIP_TASKBAR"));
        const long noUserTime = 0;
        XChangeProperty(mDisplay, mWindow, atom("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&noUserTime), 1);
        // The decorations flag, and no decorations.
        const long motifHints[5] = {2, 0, 0, 0, 0};
        const Atom motif = atom("_MOTIF_WM_HINTS");
        XChangeProperty(mDisplay, mWindow, motif, motif, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motifHints), 5);
    }

    // The picture in the form of the window's pixels, kept to be drawn at every expose.
    bool ConvertPicture()
    {
        const int32_t width = mPicture->GetWidth();
        const int32_t height = mPicture->GetHeight();
        if (mImage == nullptr || mImage->width != width || mImage->height != height)
        {
            if (mImage != nullptr)
                XDestroyImage(mImage);
            mImage = nullptr;
            const int screen = DefaultScreen(mDisplay);
            const int depth = DefaultDepth(mDisplay, screen);
            mImage = XCreateImage(mDisplay, DefaultVisual(mDisplay, screen), unsigned(depth), ZPixmap, 0,
                                  nullptr, unsigned(width), unsigned(height), 32, 0);
            if (mImage == nullptr)
                return false;
            mImage->data = static_cast<char*>(std::malloc(size_t(mImage->bytes_per_line) * size_t(height)));
            if (mImage->data == nullptr)
            {
                XDestroyImage(mImage);
                mImage = nullptr;
                return false;
            }
        }
        mPicture->BeginDirectAccess();
        // The usual 24-bit visual takes the rows as they are (its unused top byte is ignored).
        const bool sameLayout = mImage->bits_per_pixel == 32 && mImage->red_mask == 0xFF0000 &&
                                mImage->green_mask == 0xFF00 && mImage->blue_mask == 0xFF &&
                                mImage->byte_order == LSBFirst;
        for (int32_t y = 0; y < height; ++y)
        {
            const uint32_t* row = mPicture->GetPremultipliedRow(y);
            if (sameLayout)
            {
                std::memcpy(mImage->data + size_t(y) * size_t(mImage->bytes_per_line), row,
                            size_t(width) * sizeof(uint32_t));
                continue;
            }
            for (int32_t x = 0; x < width; ++x)
            {
                const uint32_t argb = row[x];
                XPutPixel(mImage, x, y,
                          ToMask((argb >> 16) & 0xFF, mImage->red_mask) |
                              ToMask((argb >> 8) & 0xFF, mImage->green_mask) |
                              ToMask(argb & 0xFF, mImage->blue_mask));
            }
        }
        return true;
    }

    void Draw(const PixelRect& area)
    {
        if (mImage == nullptr)
            return;
        const PixelRect part = area.Intersect({0, 0, mImage->width, mImage->height});
        if (part.IsEmpty())
            return;
        XPutImage(mDisplay, mWindow, mGc, mImage, part.x, part.y, part.x, part.y, unsigned(part.width),
                  unsigned(part.height));
    }

    // Opened by the first call that needs the display, on the splash thread.
    mutable Display* mDisplay = nullptr;
    ::Window mWindow = 0;
    GC mGc = nullptr;
    XImage* mImage = nullptr;
    std::shared_ptr<const ImageSurface> mPicture;
};

} // namespace

std::unique_ptr<SplashWindow> CreateX11SplashWindow()
{
    return std::make_unique<X11SplashWindow>();
}

} // namespace Platform
