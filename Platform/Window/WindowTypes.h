// Plain values that travel between a window and the framework side of it: points and rectangles in
// pixels, the show commands, the window-sizing edges and the activation state.
#pragma once

#include <cstdint>

namespace Platform
{

struct WindowPoint
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const WindowPoint&) const = default;
};

// Position and size, the form the framework passes rectangles in.
struct WindowRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const WindowRect&) const = default;

    int32_t Right() const { return x + width; }
    int32_t Bottom() const { return y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(WindowPoint p) const { return p.x >= x && p.y >= y && p.x < Right() && p.y < Bottom(); }
    bool ContainsRect(const WindowRect& r) const
    {
        return r.x >= x && r.y >= y && r.Right() <= Right() && r.Bottom() <= Bottom();
    }
    // The smallest rectangle holding both; an empty side gives the other.
    WindowRect Union(const WindowRect& r) const;
    WindowRect Intersect(const WindowRect& r) const;
};

// The show commands the framework passes (their values are the ones the framework stores).
enum class ShowCommand : int32_t
{
    Hide = 0,
    ShowNormal = 1,
    ShowMinimized = 2,
    ShowMaximized = 3,
    ShowNoActivate = 4,
    Show = 5,
    Minimize = 6,
    Restore = 9,
};

// The kind of a size change.
enum class SizeType : int32_t
{
    Restored = 0,
    Minimized = 1,
    Maximized = 2,
};

// The border or corner the user drags while sizing a window.
enum class SizingEdge : int32_t
{
    Left = 1,
    Right = 2,
    Top = 3,
    TopLeft = 4,
    TopRight = 5,
    Bottom = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

// An opaque cursor identity; 0 is "no cursor given".
using CursorHandle = uintptr_t;

} // namespace Platform
