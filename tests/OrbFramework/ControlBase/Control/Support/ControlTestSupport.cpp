/*
 * Headless test doubles for a control tree. ManualApp registers itself as the framework
 * application for its lifetime and numbers cursors by name. FakeRootWindow sends pointer, wheel
 * and key input to the capture holder, the control under the pointer or the focus holder, and
 * records clipped invalidations. NotificationRecorder copies notification parameters into entries,
 * and TestControl logs its hooks into vectors the test owns. MakeControl and
 * ControlTreeTest::BuildTree assemble a laid-out tree on a FakeRootWindow whose client area starts
 * at (0, 0).
 */
#include "tests/OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"

#include "OrbFramework/ControlBase/Control/LValueParam.h"
#include "OrbFramework/Globals/FrameworkGlobals.h"
#include "OrbFramework/Notification/NotificationId.h"
#include "OrbFramework/Renderer/LRenderContextInfo.h"
#include "OrbFramework/Renderer/Renderer.h"

#include <algorithm>

namespace OrbTest
{

// The conversion goes through UTF-8, so text outside ASCII comes out as multibyte sequences.
std::string Narrow(const WString& text)
{
    return std::string(text.ToUTF8().GetData());
}

std::string NameOf(const LControl* control)
{
    // A null control reads as "(none)", so the drag logs stay readable when no control is given.
    return control == nullptr ? std::string("(none)") : Narrow(control->GetName());
}

// ---------------------------------------------------------------------------------------------------

ManualApp::ManualApp()
{
    // A second ManualApp would replace this one in the global, and either destructor clears it for
    // both.
    SetFrameworkApp(this);
}

ManualApp::~ManualApp()
{
    SetFrameworkApp(nullptr);
}

CursorHandle ManualApp::GetCursor(const WString& name)
{
    std::string key = Narrow(name);
    // The default cursor constant has the arrow's text but storage of its own.
    if (name.GetData() == GetUICursorName(UICursorName::Default).GetData())
        key += " (default)";
    const auto found = mCursors.find(key);
    if (found != mCursors.end())
        return found->second;
    // Handles count from 1 in the order keys are first asked for; the first key gets 1 and the
    // second 2. Nothing is ever removed, so size()+1 never repeats, and 0 never names a cursor.
    const CursorHandle handle = mCursors.size() + 1;
    mCursors.emplace(key, handle);
    return handle;
}

std::string ManualApp::CursorName(CursorHandle cursor) const
{
    // This is a linear search of the map; a handle that was never issued, such as 0, reads as
    // "(none)".
    for (const auto& [name, handle] : mCursors)
        if (handle == cursor)
            return name;
    return "(none)";
}

// ---------------------------------------------------------------------------------------------------

void FakeRootWindow::SetRootControl(LControl* control)
{
    // The window keeps a reference to the root control; passing null detaches it without telling
    // the old control.
    mRootControl = RCPtr<LControl>(control);
    if (control != nullptr)
        control->SetRootWindow(this);
}

PointI FakeRootWindow::RelativeTo(LControl* control, PointI clientPoint) const
{
    // The root position, converted to integers, is the control's offset in client coordinates. For
    // example, a control at (30, 20) sees client point (35, 25) as (5, 5).
    const PointI origin = control->GetRootPosition().ToInt();
    return PointI(clientPoint.x - origin.x, clientPoint.y - origin.y);
}

void FakeRootWindow::Press(uint32_t button, PointI clientPoint, uint32_t modifiers)
{
    // A move to the new point is delivered first, updating hover, so the press arrives where a
    // real pointer would already be.
    if (!(clientPoint == mPointer))
        Move(clientPoint, modifiers);
    // The button is added before dispatch, so the parameter's button set already includes it.
    mButtons |= button;
    // A capture holder takes the press wherever it lands; otherwise the control under the point
    // takes it, and that hit test also updates hover.
    RCPtr<LControl> target = mCapture;
    PointI local;
    if (target)
        local = RelativeTo(target.Get(), clientPoint);
    else
        target = HitTest(clientPoint, local, true);
    // A press outside every control is dropped, though its button stays recorded as down.
    if (!target)
        return;
    static_cast<UITarget*>(target.Get())
        ->OnMouseDown(LMouseButtonParam::Create(button, local, modifiers, 0, mButtons));
}

void FakeRootWindow::Release(uint32_t button, PointI clientPoint, uint32_t modifiers)
{
    if (!(clientPoint == mPointer))
        Move(clientPoint, modifiers);
    // The button is cleared even when nothing receives the release. Only a capture holder gets a
    // release; without capture it is dropped.
    mButtons &= ~button;
    if (!mCapture)
        return;
    // This local reference keeps the target alive if its handler releases the capture.
    const RCPtr<LControl> target = mCapture;
    static_cast<UITarget*>(target.Get())
        ->OnMouseUp(
            LMouseButtonParam::Create(button, RelativeTo(target.Get(), clientPoint), modifiers, 0, mButtons));
}

void FakeRootWindow::Move(PointI clientPoint, uint32_t modifiers)
{
    mPointer = clientPoint;
    PointI local;
    // Hit testing runs even under capture so hover keeps tracking; SetHoverControl clears hover
    // when the hit is not the capture holder.
    const RCPtr<LControl> hit = HitTest(clientPoint, local, true);
    if (mCapture)
    {
        const RCPtr<LControl> target = mCapture;
        static_cast<UITarget*>(target.Get())
            ->OnMouseMove(
                LPointWithModifiersParam::Create(RelativeTo(target.Get(), clientPoint), modifiers, 0));
        return;
    }
    // Without capture, the move goes to the hit control in its local coordinates; over no control,
    // nothing receives it.
    if (hit)
        static_cast<UITarget*>(hit.Get())->OnMouseMove(LPointWithModifiersParam::Create(local, modifiers, 0));
}

int32_t FakeRootWindow::Wheel(PointI clientPoint, uint32_t direction)
{
    // Unlike a press, a wheel step does not move mPointer. The parameter carries the client point
    // and the window's stored modifiers, not a local point.
    RCPtr<LControl> target = mCapture;
    PointI local;
    if (!target)
        target = HitTest(clientPoint, local, true);
    // When no control is under the point, the result is 1, the same value that passes a step on
    // below.
    if (!target)
        return 1;
    const ConstRCPtr<LMouseWheelParam> param = LMouseWheelParam::Create(clientPoint, mModifiers, direction);
    // Directions 0 and 1 are vertical; any other value is horizontal.
    const bool vertical = direction == 0 || direction == 1;
    UITarget* receiver = target.Get();
    int32_t result =
        vertical ? receiver->OnVerticalMouseWheel(param) : receiver->OnHorizontalMouseWheel(param);
    // A result of 1 hands the step to the focus holder, whose answer is returned instead; the
    // focus holder may be the same control.
    if (result == 1 && mFocus)
    {
        UITarget* focused = mFocus.Get();
        result = vertical ? focused->OnVerticalMouseWheel(param) : focused->OnHorizontalMouseWheel(param);
    }
    return result;
}

void FakeRootWindow::Key(uint32_t keyWord, uint32_t sideSet, uint8_t alreadyDown)
{
    // Keys are dropped when no control holds the focus.
    if (!mFocus)
        return;
    const RCPtr<LControl> focus = mFocus;
    static_cast<UITarget*>(focus.Get())->OnKeyDown(LKeyParam::Create(keyWord, sideSet, alreadyDown, 1));
}

void FakeRootWindow::Idle()
{
    const RCPtr<LNotification> idle = LNotification::Create(u"NID_IDLE");
    Distribute(idle);
}

int32_t FakeRootWindow::InvalidateRect(const RectI& rect)
{
    RectI clipped;
    // Rectangles are clipped to a rectangle at (0, 0) with the client size, whatever the client
    // rect's own offset; a rectangle wholly outside is not recorded. For example, with a 400×300
    // client, (390, 290, 20, 20) is kept as (390, 290, 10, 10).
    if (RectI::Intersect(clipped, rect, RectI(0, 0, mClientRect.width, mClientRect.height)))
        mInvalidated.push_back(clipped);
    // S_OK is returned whether or not the rectangle was clipped away.
    return S_OK;
}

std::vector<RectI> FakeRootWindow::TakeInvalidated()
{
    std::vector<RectI> taken;
    // The swap hands over the list and leaves the window's own list empty in one step.
    taken.swap(mInvalidated);
    return taken;
}

RectI FakeRootWindow::InvalidatedBounds() const
{
    // An empty list yields a default RectI rather than the inverted start values below.
    if (mInvalidated.empty())
        return RectI();
    // The edges start at the extremes so the first rectangle sets them all. For example, (0, 0,
    // 10, 10) and (50, 20, 5, 5) give (0, 0, 55, 25).
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const RectI& r : mInvalidated)
    {
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    return RectI(left, top, right - left, bottom - top);
}

int32_t FakeRootWindow::SetCaptureControl(LControl* control)
{
    // A null control is refused; capture is cleared through ClearCaptureControl instead.
    if (control == nullptr)
        return E_INVALIDARG;
    // A different holder is asked to release its capture before the new one is stored. Setting the
    // same control again only reassigns it.
    if (mCapture && mCapture.Get() != control)
    {
        const RCPtr<LControl> previous = mCapture;
        static_cast<UITarget*>(previous.Get())->ReleaseMouseCapture();
    }
    mCapture = RCPtr<LControl>(control);
    return S_OK;
}

int32_t FakeRootWindow::SetHoverControl(LControl* control)
{
    // While a capture is held, only the capture holder can be hovered; any other control clears
    // the hover.
    if (mCapture && mCapture.Get() != control)
        control = nullptr;
    // An unchanged hover sends no leave or enter, so moves within one control don't repeat them.
    if (mHover.Get() == control)
        return S_OK;
    const RCPtr<LControl> old = mHover;
    // A leave goes only to a control still attached, either by a parent or by a root window; a
    // detached control gets none.
    if (old && (old->GetParent() != nullptr || old->GetRootWindow()))
        static_cast<UITarget*>(old.Get())->OnMouseLeave();
    mHover = RCPtr<LControl>(control);
    if (control != nullptr)
        static_cast<UITarget*>(control)->OnMouseEnter();
    return S_OK;
}

RCPtr<LControl> FakeRootWindow::HitTest(const PointI& clientPoint, PointI& localPoint, bool trackHover)
{
    // The local point is reset first, so a window without a root control leaves it at (0, 0).
    localPoint = PointI();
    if (!mRootControl)
        return nullptr;
    // The root's own position is taken off, so the root's HitTest receives a point in the root's
    // coordinates.
    const PointI origin = PointD(mRootControl->GetX(), mRootControl->GetY()).ToInt();
    int32_t level = INT32_MIN;
    const RCPtr<LControl> found = mRootControl->HitTest(
        PointI(clientPoint.x - origin.x, clientPoint.y - origin.y), true, localPoint, level);
    // With trackHover, every hit test updates the hover, and a miss clears it.
    if (trackHover)
        SetHoverControl(found.Get());
    return found;
}

// ---------------------------------------------------------------------------------------------------

void NotificationRecorder::Listen(LControl* control, const std::vector<const char16_t*>& names)
{
    // Each name becomes its own subscription, with the control wrapped in a new reference as the
    // distributor.
    for (const char16_t* name : names)
        Subscribe(RCPtr<LNotificationDistributor>(control), name);
}

int32_t NotificationRecorder::ReceiveNotification(const RCPtr<LNotificationDistributor>&,
                                                  const RCPtr<LNotification>& notification)
{
    // The parameter checks are independent: a parameter of none of these kinds leaves the zero
    // defaults, and one of several kinds fills the fields of each.
    Entry entry;
    entry.name = Narrow(GetNIDName(notification->GetId()));
    const LRefCountedObject* parameter = notification->GetParameter().Get();
    if (const auto* point = dynamic_cast<const LPointParam*>(parameter))
    {
        entry.x = point->GetX();
        entry.y = point->GetY();
    }
    if (const auto* conditions = dynamic_cast<const LConditionsParam*>(parameter))
    {
        entry.previous = conditions->GetPrevious();
        entry.current = conditions->GetCurrent();
    }
    if (const auto* value = dynamic_cast<const LValueParam*>(parameter))
    {
        entry.normalized = value->GetNormalizedValue();
        entry.value = value->GetValue();
    }
    mEntries.push_back(entry);
    // The answer is 1 for every notification.
    return 1;
}

std::vector<std::string> NotificationRecorder::Names() const
{
    std::vector<std::string> names;
    for (const Entry& entry : mEntries)
        names.push_back(entry.name);
    return names;
}

// ---------------------------------------------------------------------------------------------------

TestControl::TestControl(LControl* parent, const WString& name) : LControl(parent, name) {}

bool TestControl::HasFocusableDescendant()
{
    // The question is counted, when a counter is set, before the base class answers it.
    if (mDescendantQuestions != nullptr)
        ++*mDescendantQuestions;
    return LControl::HasFocusableDescendant();
}

namespace
{
// The top context's origin is truncated to int and written as "@x,y"; with no context, the entry
// gets no suffix.
std::string OriginText(LRenderer& renderer)
{
    const LRenderContextInfo* context = renderer.GetTopContext();
    if (context == nullptr)
        return "";
    const PointD origin = context->GetState().GetOrigin();
    return "@" + std::to_string(int(origin.x)) + "," + std::to_string(int(origin.y));
}
} // namespace

// Without a log the control draws nothing there, as a control of a class without these hooks.
int32_t TestControl::PaintBehindChildren(LRenderer& renderer)
{
    // The stencil entry is written even without a paint log, but only when the renderer has a top
    // context.
    if (mStencilSetLog != nullptr)
        if (const LRenderContextInfo* context = renderer.GetTopContext())
            mStencilSetLog->push_back(Narrow(GetName()) +
                                      (context->GetState().stencilSet ? " set" : " clear"));
    // With a log set, the base class's painting is skipped and only the name with its origin is
    // recorded, for example "panel@30,20".
    if (mPaintLog == nullptr)
        return LControl::PaintBehindChildren(renderer);
    mPaintLog->push_back(Narrow(GetName()) + OriginText(renderer));
    return S_OK;
}

int32_t TestControl::PaintOverChildren(LRenderer& renderer)
{
    if (mPaintLog == nullptr)
        return LControl::PaintOverChildren(renderer);
    // This entry carries "+" and no origin, which is how Painted-style filters tell the two passes
    // apart.
    mPaintLog->push_back(Narrow(GetName()) + "+");
    return S_OK;
}

int32_t TestControl::GetLookColorAt(uint32_t& color, const PointI& point, int32_t lookIndex)
{
    // One colour serves every point and look, chosen only by mOpaque.
    color = mOpaque ? 0xFF000000u : 0x00FFFFFFu;
    return S_OK;
}

int32_t TestControl::OnVerticalWheel(const ConstRCPtr<LMouseWheelParam>&)
{
    // The step is logged and the test's chosen answer is returned, so the test decides what the
    // window sees.
    mEvents.push_back("wheel");
    return mWheelAnswer;
}

int32_t TestControl::OnHorizontalWheel(const ConstRCPtr<LMouseWheelParam>&)
{
    mEvents.push_back("hwheel");
    return mWheelAnswer;
}

int32_t TestControl::OnDragEnter(LControl* dragged)
{
    // The drag hooks log the dragged control's name ("(none)" for null) and always return S_OK.
    mEvents.push_back("enter " + NameOf(dragged));
    return S_OK;
}

int32_t TestControl::OnDragLeave(LControl* dragged)
{
    mEvents.push_back("leave " + NameOf(dragged));
    return S_OK;
}

int32_t TestControl::Drop(LControl* dragged)
{
    mEvents.push_back("drop " + NameOf(dragged));
    return S_OK;
}

int32_t TestControl::OnKeyHook(const ConstRCPtr<LKeyParam>& key)
{
    mEvents.push_back("key");
    return mKeyHookAnswer;
}

int32_t TestControl::AdjustDragRect(RectD& rect)
{
    // The proposed rectangle is replaced only when mAdjustDrag is set; otherwise it passes through
    // unchanged.
    if (mAdjustDrag)
        rect = mAdjustedDragRect;
    return S_OK;
}

void TestControl::RecordDirect(const char16_t* name)
{
    // The handler is created on the first call and reused, so several names share one handler.
    if (!mHandler)
        mHandler = Handler::Create(this);
    // Record is cast to the handler's member type, and each call it receives logs "got <name>".
    mHandler->AddDirectHandler(static_cast<Handler::Handler>(&TestControl::Record), name);
}

int32_t TestControl::Record(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    mEvents.push_back("got " + Narrow(GetNIDName(notification->GetId())));
    return 1;
}

int32_t TestControl::OnTick()
{
    // Only counts the ticks; the test reads mTicks.
    ++mTicks;
    return S_OK;
}

// ---------------------------------------------------------------------------------------------------

PositionSpec PositionOf(int32_t kind, float rel, double abs, float anchor, bool docked, const char16_t* name)
{
    PositionSpec spec;
    spec.referenceKind = kind;
    spec.rel = rel;
    spec.abs = abs;
    spec.anchor = anchor;
    spec.docked = docked;
    spec.referenceName = name;
    return spec;
}

SizeSpec SizeOf(int32_t kind, float rel, double abs, const char16_t* name)
{
    SizeSpec spec;
    spec.referenceKind = kind;
    spec.rel = rel;
    spec.abs = abs;
    spec.referenceName = name;
    return spec;
}

PositionSpec ClientPosition(double abs, float rel, float anchor, bool docked)
{
    return PositionOf(PositionToClient, rel, abs, anchor, docked);
}

SizeSpec SelfSize(double abs)
{
    return SizeOf(SizeToSelf, 0.0f, abs);
}

RCPtr<TestControl> MakeControl(LControl* parent, const char16_t* name, double x, double y, double width,
                               double height)
{
    RCPtr<TestControl> control(new TestControl(parent, name));
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    // Axis 0 takes x and width, and axis 1 takes y and height, both placed against the parent's
    // client area.
    layout->SetLayout(0, ClientPosition(x), SelfSize(width));
    layout->SetLayout(1, ClientPosition(y), SelfSize(height));
    control->SetLayoutDescriptor(layout);
    // The control has one look with no resource, shown as look 0.
    control->AddLook(nullptr);
    control->ShowLook(0);
    // Every control made here starts unfocusable; a test that needs focus turns it on.
    control->SetFocusable(false);
    control->SetNotificationsEnabled(true);
    control->SetCreated(true);
    control->UpdateLayout();
    // As applying a descriptor does: the conditions start from the control's state.
    control->UpdateConditions();
    return control;
}

void ControlTreeTest::BuildTree(int32_t width, int32_t height)
{
    // Each call builds a new window and root. The client rect moves to the origin from its default
    // (100, 50), and the root covers it at full size.
    mWindow = RCPtr<FakeRootWindow>(new FakeRootWindow());
    mWindow->mClientRect = RectI(0, 0, width, height);
    mRoot = MakeControl(nullptr, u"root", 0, 0, width, height);
    mWindow->SetRootControl(mRoot.Get());
    // The root is laid out again after attaching, now that it belongs to the window.
    mRoot->UpdateLayout();
}

} // namespace OrbTest
