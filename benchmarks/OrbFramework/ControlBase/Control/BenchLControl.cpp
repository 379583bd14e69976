// A tree of about a thousand controls (10 panels of 10 rows of 9 cells): hit testing at spread points,
// a full paint walk into a context that records nothing, laying the whole tree out again, and the
// cells invalidating themselves while the tree has no window yet (as a tree being built does).
#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/Renderer/LD3D9Renderer.h"
#include "OrbFramework/Renderer/RectRegion.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <string>
#include <vector>

using namespace Orb;

namespace
{

// A renderer with a real context stack that draws nothing: the walk's own cost.
class WalkRenderer : public LD3D9Renderer
{
public:
    int32_t RenderStart(const RCPtr<LRenderContextInfo>& context) override
    {
        return LRenderer::RenderStart(context);
    }
    int32_t RenderFinish(const RCPtr<LRenderContextInfo>& context) override
    {
        return LRenderer::RenderFinish(context);
    }
};

class Cell : public LControl
{
public:
    using LControl::LControl;
    // Opaque everywhere, as a skinned control is.
    int32_t GetLookColorAt(uint32_t& color, const PointI&, int32_t) override
    {
        color = 0xFF000000u;
        return S_OK;
    }
    int32_t PaintBehindChildren(LRenderer&) override
    {
        ++sPainted;
        return S_OK;
    }
    static inline int64_t sPainted = 0;
};

// x and width are shares of the parent's client width, so a width change reaches every level.
RCPtr<LControl> Place(LControl* parent, const std::u16string& name, float x, double y, float w, double h)
{
    RCPtr<LControl> control(new Cell(parent, WString(name.c_str())));
    // As the class creators do: the hook a cell leaves to the base is not called.
    control->DeclarePaintHooksOf<Cell>();
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    PositionSpec px, py;
    px.rel = x;
    py.abs = y;
    SizeSpec sx, sy;
    sx.referenceKind = SizeToClient;
    // A size against the client area names its far edge.
    sx.rel = x + w;
    sy.abs = h;
    layout->SetLayout(0, px, sx);
    layout->SetLayout(1, py, sy);
    control->SetLayoutDescriptor(layout);
    control->AddLook(nullptr);
    control->ShowLook(0);
    if (parent != nullptr)
        control->UpdateLayout();
    else
        control->SetBounds(PointD(0, 0), PointD(1000, h));
    return control;
}

struct Tree
{
    Tree()
    {
        root = Place(nullptr, u"root", 0, 0, 1, 1000);
        for (int p = 0; p < 10; ++p)
        {
            const RCPtr<LControl> panel =
                Place(root.Get(), u"panel" + std::u16string(1, char16_t(u'0' + p)), p * 0.1f, 0, 0.1f, 1000);
            for (int r = 0; r < 10; ++r)
            {
                const RCPtr<LControl> row =
                    Place(panel.Get(), u"row" + std::u16string(1, char16_t(u'0' + r)), 0, r * 100.0, 1, 100);
                for (int c = 0; c < 9; ++c)
                    Place(row.Get(), u"cell" + std::u16string(1, char16_t(u'0' + c)), c * 0.11f, 10, 0.1f,
                          80);
            }
        }
    }
    ~Tree() { root->Close(); }
    RCPtr<LControl> root;
};

void BM_HitTestThousandControls(benchmark::State& state)
{
    Tree tree;
    int32_t x = 0;
    for (auto _ : state)
    {
        PointI local;
        int32_t level = INT32_MIN;
        x = (x + 37) % 1000;
        benchmark::DoNotOptimize(tree.root->HitTest(PointI(x, (x * 7) % 1000), true, local, level));
    }
}
BENCHMARK(BM_HitTestThousandControls);

void BM_PaintWalkThousandControls(benchmark::State& state)
{
    Tree tree;
    const RCPtr<WalkRenderer> renderer(new WalkRenderer());
    RCPtr<LRenderContextInfo> context;
    renderer->InitRenderContextInfo(RectT<int32_t>(0, 0, 1000, 1000), nullptr, 0, context);
    RectRegion region;
    region.AddRect(0, 0, 1000, 1000);
    RCPtrArray<LControl> floating;
    Cell::sPainted = 0;
    for (auto _ : state)
    {
        renderer->RenderStart(context);
        tree.root->Paint(*renderer, region, floating, false);
        renderer->RenderFinish(context);
    }
    state.counters["controls"] = double(Cell::sPainted) / double(state.iterations());
}
BENCHMARK(BM_PaintWalkThousandControls);

void BM_LayoutThousandControls(benchmark::State& state)
{
    Tree tree;
    double width = 1000;
    for (auto _ : state)
    {
        // Every panel, row and cell is laid out again when the root's size changes.
        width = width == 1000 ? 1100 : 1000;
        tree.root->SetBounds(PointD(0, 0), PointD(width, 1000));
    }
}
BENCHMARK(BM_LayoutThousandControls);

void BM_InvalidateCellsWithoutWindow(benchmark::State& state)
{
    Tree tree;
    std::vector<LControl*> cells;
    for (uint32_t p = 0; p < tree.root->GetChildCount(); ++p)
    {
        LControl* panel = tree.root->GetChildren().GetAt(p).Get();
        for (uint32_t r = 0; r < panel->GetChildCount(); ++r)
        {
            LControl* row = panel->GetChildren().GetAt(r).Get();
            for (uint32_t c = 0; c < row->GetChildCount(); ++c)
                cells.push_back(row->GetChildren().GetAt(c).Get());
        }
    }
    for (auto _ : state)
        for (LControl* cell : cells)
            benchmark::DoNotOptimize(cell->InvalidateLocal(RectD(0, 0, 10, 10), true));
    state.counters["cells"] = double(cells.size());
}
BENCHMARK(BM_InvalidateCellsWithoutWindow);

} // namespace
