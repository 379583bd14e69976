// Fills an arbitrary polygon (one contour, any shape, edges may cross) by GLU tessellation into the
// current GL context, or into the display list being compiled there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orb
{

class CGLPolygon
{
public:
    // Makes the process-wide tessellator on first use.
    CGLPolygon();
    virtual ~CGLPolygon() = default;

    // Fills the contour through the points (x0, y0, x1, y1, ...) with the current colour, odd winding.
    // 0, or E_FAIL when the tessellator reported an error (what it drew before stays drawn).
    int32_t Fill(const float* xy, int32_t vertexCount);

    // The number of doubles in the shared vertex buffer (it grows to the largest polygon filled).
    static size_t GetVertexBufferSize();
};

} // namespace Orb
