/*
 * Union and intersection of rectangles given as position and size, working on their edges and
 * converting back to a width and height.
 */
#include "Platform/Window/WindowTypes.h"

#include <algorithm>

namespace Platform
{

WindowRect WindowRect::Union(const WindowRect& r) const
{
    if (r.IsEmpty())
        return *this;
    if (IsEmpty())
        return r;
    const int32_t left = std::min(x, r.x);
    const int32_t top = std::min(y, r.y);
    // {0,0,10,10} with {5,5,10,10} gives left 0, top 0, right 15, bottom 15, which is {0,0,15,15}.
    return {left, top, std::max(Right(), r.Right()) - left, std::max(Bottom(), r.Bottom()) - top};
}

WindowRect WindowRect::Intersect(const WindowRect& r) const
{
    const int32_t left = std::max(x, r.x);
    const int32_t top = std::max(y, r.y);
    const int32_t right = std::min(Right(), r.Right());
    const int32_t bottom = std::min(Bottom(), r.Bottom());
    // Edges that only touch give empty: {0,0,10,10} and {10,0,5,5} give left 10 and right 10.
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

} // namespace Platform
