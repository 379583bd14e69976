// Region operations of one paint cycle: 100 dirty rectangles added, normalised, clipped and subtracted.
#include "OrbFramework/Renderer/RectRegion.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

// Edges are kept in AddRect's argument order: left, top, right, bottom.
struct Edges
{
    int32_t left, top, right, bottom;
};

std::vector<Edges> DirtyRectangles(size_t count)
{
    // The fixed seed gives every run and every call the same sequence. y is halved to 0..600, and
    // right can pass the 1200 edge: x = 1200 plus extent 120 gives 1320.
    std::mt19937 random(42);
    std::uniform_int_distribution<int32_t> position(0, 1200);
    std::uniform_int_distribution<int32_t> extent(4, 120);
    std::vector<Edges> rects;
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t x = position(random), y = position(random) / 2;
        rects.push_back({x, y, x + extent(random), y + extent(random)});
    }
    return rects;
}

void BM_RegionAddHundredRectangles(benchmark::State& state)
{
    const std::vector<Edges> rects = DirtyRectangles(100);
    // A fresh region each iteration, so all 100 AddRect calls are timed.
    for (auto _ : state)
    {
        Orb::RectRegion region;
        for (const Edges& r : rects)
            region.AddRect(r.left, r.top, r.right, r.bottom);
        benchmark::DoNotOptimize(region.GetHead());
    }
}
BENCHMARK(BM_RegionAddHundredRectangles);

void BM_RegionNormalizeHundredRectangles(benchmark::State& state)
{
    const std::vector<Edges> rects = DirtyRectangles(100);
    for (auto _ : state)
    {
        // Building is paused out of the timing, so only Normalize is measured, each time on a
        // freshly built region.
        state.PauseTiming();
        Orb::RectRegion region;
        for (const Edges& r : rects)
            region.AddRect(r.left, r.top, r.right, r.bottom);
        state.ResumeTiming();
        region.Normalize();
        benchmark::DoNotOptimize(region.GetHead());
    }
}
BENCHMARK(BM_RegionNormalizeHundredRectangles);

void BM_RegionIntersectAndSubtract(benchmark::State& state)
{
    const std::vector<Edges> rects = DirtyRectangles(100);
    Orb::RectRegion window;
    window.AddRect(100, 50, 900, 500);
    Orb::RectRegion covered;
    // With the same seed, these 20 rectangles are exactly the first 20 of rects, so the
    // subtraction always removes overlapping areas.
    for (const Edges& r : DirtyRectangles(20))
        covered.AddRect(r.left, r.top, r.right, r.bottom);
    for (auto _ : state)
    {
        Orb::RectRegion region;
        for (const Edges& r : rects)
            region.AddRect(r.left, r.top, r.right, r.bottom);
        // Clipping to the window comes before the subtraction, as in a paint cycle.
        region.Intersect(window);
        region.SubtractRegion(covered);
        benchmark::DoNotOptimize(region.GetCount());
    }
}
BENCHMARK(BM_RegionIntersectAndSubtract);

} // namespace
