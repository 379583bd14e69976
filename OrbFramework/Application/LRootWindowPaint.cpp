// The root window's painting, invalidation and size limits.
#include "OrbFramework/Application/LRootWindow.h"

#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Orb
{

namespace
{
// The controls not clipped to their parent met while painting one tree. One list for all windows and
// nesting levels, emptied at the start and the end of every PaintControls; built on first use and
// never destroyed (painted controls may still be released at exit). Render-layer global: after the
// framework core's globals.
RCPtrArray<LControl>& FloatingList()
{
    static auto* list = new RCPtrArray<LControl>();
    return *list;
}

int32_t ZOrderOf(const LControl* control)
{
    const RCPtr<LLayoutDescriptor>& layout = control->GetLayout();
    return layout ? layout->GetZOrder() : 0;
}
} // namespace

int32_t LRootWindow::InvalidateRect(const RectI& rect)
{
    const RectI client = GetClientRect();
    RectI area;
    if (!RectI::Intersect(area, rect, RectI(0, 0, client.width, client.height)))
        return S_FALSE;
    mDirtyRegion.AddRect(area.x, area.y, area.x + area.width, area.y + area.height);
    if (mOS)
        mOS->InvalidateRect(area.x, area.y, area.width, area.height);
    return S_OK;
}

void LRootWindow::TakeUpdateRegion(RectRegion& out)
{
    if (mRepaintAll)
    {
        // Only the region: the paint that takes it is under way, and asking the OS window again would
        // paint everything a second time.
        const RectI client = GetClientRect();
        if (client.width > 0 && client.height > 0)
            mDirtyRegion.AddRect(0, 0, client.width, client.height);
        mRepaintAll = false;
    }
    mDirtyRegion.Normalize();
    out.Clear();
    out.Append(mDirtyRegion);
    mDirtyRegion.Clear();
}

void LRootWindow::Paint(const RectRegion& region)
{
    if (!mRootControl || region.IsEmpty())
        return;
    const RCPtr<LRootWindow> hold(this);
    if (LRenderContextInfo* context = mRenderer->GetTopContext();
        context && !context->GetSavedStates().empty())
    {
        // A scope is still open on the context: normally a paint from inside another one, which a later
        // paint redoes. When the next paint finds the scope again, it was left open for good; the
        // stack is reset once and the paint goes on, instead of asking for a repaint for ever.
        if (!mLeakedStatesSeen)
        {
            mLeakedStatesSeen = true;
            if (mOS)
                mOS->InvalidateAll();
            return;
        }
        context->GetSavedStates().clear();
        context->GetState() = RenderState();
    }
    mLeakedStatesSeen = false;

    const RCPtr<LControl> root = mRootControl;
    const RectD bounds = root->GetRect();
    RectD clip = bounds;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (region.GetBounds(left, top, right, bottom))
    {
        clip.x = std::max(bounds.x, double(left));
        clip.y = std::max(bounds.y, double(top));
        clip.width = std::min(bounds.x + bounds.width, double(right)) - clip.x;
        clip.height = std::min(bounds.y + bounds.height, double(bottom)) - clip.y;
    }
    const RectI client = GetClientRect();
    const PointI size = PointD(client.width, client.height).ToInt();
    {
        CAutoClip scope(mRenderer, RectD(0, 0, size.x, size.y), clip, nullptr, false);
        PaintControls(root.Get(), region, false);
    }
}

void LRootWindow::PaintControls(LControl* control, const RectRegion& region, bool floatingPass)
{
    RCPtrArray<LControl>& floating = FloatingList();
    floating.Clear();
    control->Paint(*mRenderer, region, floating, floatingPass);
    const uint32_t count = floating.GetCount();
    if (count == 1)
    {
        const RCPtr<LControl> only = floating.GetAt(0);
        floating.Clear();
        PaintFloating(only.Get(), region);
    }
    else if (count > 1)
    {
        // Higher Z order paints later, on top; equal ones keep the order the tree painting met them.
        std::vector<std::pair<uint32_t, int32_t>> order;
        std::vector<RCPtr<LControl>> local;
        for (uint32_t i = 0; i < count; ++i)
        {
            local.push_back(floating.GetAt(i));
            order.emplace_back(i, ZOrderOf(local.back().Get()));
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        floating.Clear();
        for (const auto& [index, zOrder] : order)
            PaintFloating(local[index].Get(), region);
    }
    floating.Clear();
}

void LRootWindow::PaintFloating(LControl* floating, const RectRegion& region)
{
    PointD origin;
    if (LControl* parent = floating->GetParent())
    {
        const PointD root = parent->GetRootPosition();
        origin = PointD(RoundToInt32(root.x), RoundToInt32(root.y));
        if (parent->GetLooks().GetCount() != 0)
        {
            const RectD client = parent->GetClientRect(-1);
            origin.x += RoundToInt32(client.x);
            origin.y += RoundToInt32(client.y);
        }
        origin.x -= parent->GetScrollOffset().x;
        origin.y -= parent->GetScrollOffset().y;
    }
    // The floating control starts a layer of its own: its opacity (not multiplied with the enclosing
    // one), and no stencil counted as installed, so a stencil it brings is installed as it is.
    if (LRenderContextInfo* context = mRenderer->GetTopContext())
    {
        context->GetState().opacity = floating->GetOpacity();
        context->GetState().stencilSet = false;
    }
    CAutoClip scope(mRenderer, RectD(origin.x, origin.y, 0, 0), floating->GetRect(), nullptr, false);
    PaintControls(floating, region, true);
}

int32_t LRootWindow::SetClientRect(const RectI& rect)
{
    if (!mOS || rect == GetClientRect())
        return S_FALSE;
    mOS->SetClientRect(rect);
    if (const RCPtr<LControl> root = mRootControl)
        root->InvalidateLocal(RectD(0, 0, root->GetWidth(), root->GetHeight()), false);
    return S_OK;
}

int32_t LRootWindow::ConstrainClientSize(int32_t& width, int32_t& height)
{
    const int32_t inWidth = width;
    const int32_t inHeight = height;
    if (const RCPtr<LControl> root = mRootControl)
    {
        IFrameworkApp* app = GetFrameworkApp();
        PointI clientOrigin;
        if (mOS)
            mOS->ClientToScreen(clientOrigin, PointI(0, 0));
        const RectI workArea = app ? app->GetWorkArea() : RectI();
        const PointI pointer = app ? app->GetCursorPos() : PointI();
        const RectD parentRect(-clientOrigin.x, -clientOrigin.y, workArea.width, workArea.height);
        RectD rect;
        if (const RCPtr<LLayoutDescriptor>& layout = root->GetLayout())
            root->ComputeLayoutRect(layout.Get(), nullptr, parentRect, PointD(width, height),
                                    PointD(pointer.x, pointer.y), rect);
        else
            rect = RectD(0, 0, width, height);
        rect.SnapToPixels();
        PointD position(rect.x, rect.y);
        PointD size(rect.width, rect.height);
        root->ApplyLayoutMinSize(position, size);
        root->ApplyLayoutMaxSize(position, size);
        rect = RectD(position.x, position.y, size.x, size.y);
        rect.SnapToPixels();
        const PointI result = PointD(rect.width, rect.height).ToInt();
        width = result.x;
        height = result.y;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    return (width != inWidth || height != inHeight) ? 1 : 0;
}

void LRootWindow::RedrawNow()
{
    const RectI client = GetClientRect();
    InvalidateRect(RectI(0, 0, client.width, client.height));
    if (mOS)
        mOS->RedrawNow();
}

} // namespace Orb
