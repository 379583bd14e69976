/*
 * Fills contours given as flat x,y pairs on a GL test surface and probes chosen pixels for red or
 * cleared. A second test checks that the static vertex buffer shared by every CGLPolygon only
 * grows, and that a null vertex array is refused.
 */
#include "OrbFramework/Renderer/OpenGL/CGLPolygon.h"
#include "OrbFramework/Renderer/Support/GLTestSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

using namespace Orb;

namespace
{

struct Probe
{
    int x, y;
    bool filled;
};

// A filled probe must read the opaque red set by glColor4f, and an empty one the cleared value
// zero.
void ExpectFill(const OrbTest::GLTestSurface& surface, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes)
        EXPECT_EQ(surface.Pixel(p.x, p.y), p.filled ? 0xFFFF0000u : 0u) << p.x << "," << p.y;
}

} // namespace

TEST(CGLPolygon, FillsConcaveAndSelfCrossingContours)
{
    ORB_REQUIRE_GL_SURFACE(surface, 40, 40);
    glColor4f(1, 0, 0, 1);
    struct Case
    {
        const char* what;
        std::vector<float> xy;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"L shape: the notch stays empty",
         {0, 0, 20, 0, 20, 10, 10, 10, 10, 30, 0, 30},
         {{5, 5, true}, {15, 5, true}, {5, 25, true}, {15, 20, false}, {30, 5, false}}},
        // A bow tie on its side: its edges cross at (20, 20), where the tessellator needs a new vertex.
        {"crossing edges: both lobes filled",
         {0, 0, 40, 40, 40, 0, 0, 40},
         {{5, 20, true}, {35, 20, true}, {20, 5, false}, {20, 35, false}}},
        {"a triangle", {0, 0, 30, 0, 0, 30}, {{5, 5, true}, {25, 25, false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that pixels filled by an earlier contour cannot satisfy a later
        // probe.
        surface->Clear(0);
        CGLPolygon polygon;
        // The count is in vertices, so the float count is halved: the L shape's 12 floats give 6
        // vertices.
        EXPECT_EQ(polygon.Fill(c.xy.data(), int32_t(c.xy.size() / 2)), 0);
        ExpectFill(*surface, c.probes);
    }
}

TEST(CGLPolygon, SharedVertexBufferGrowsToTheLargestPolygon)
{
    ORB_REQUIRE_GL_SURFACE(surface, 8, 8);
    std::vector<float> xy;
    for (int i = 0; i < 11; ++i)
        xy.insert(xy.end(), {float(i), float(i * i % 7)});
    CGLPolygon polygon;
    polygon.Fill(xy.data(), 10);
    // Read between the fills: ten vertices need at least 30 entries and eleven at least 33, three
    // per vertex.
    const size_t afterTen = CGLPolygon::GetVertexBufferSize();
    EXPECT_GE(afterTen, 30u);
    polygon.Fill(xy.data(), 11);
    EXPECT_GE(CGLPolygon::GetVertexBufferSize(), 33u);
    EXPECT_EQ(polygon.Fill(nullptr, 3), int32_t(0x80004005u));
}
