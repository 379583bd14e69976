// Creation from SubControl descriptors: applying a descriptor (also again, on a skin change, to a
// living tree), creating the children, the late set-up and the base create parameters.
#include "OrbFramework/ControlBase/Control/LControl.h"

#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Control/LControlServices_p.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LSkinDescriptor.h"
#include "OrbFramework/ControlBase/ControlFactory/LStringTable.h"
#include "OrbFramework/ControlBase/Look/Look.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/System/Keys/HotKeyMap.h"

#include <algorithm>
#include <vector>

namespace Orb
{

namespace
{
// Bound that the root window's client coordinates are clamped to when they are turned into doubles
// for a RectD.
constexpr double kUnbounded = 4503599627370496.0; // 2^52

// True exactly when the text, lower-cased and trimmed of blanks, tabs and line ends, is "true".
bool IsTrueText(const WString& text)
{
    // Only the ends are trimmed, so " TRUE\n" counts as true while "tr ue" and "yes" do not.
    return text.ToLower().TrimLeft(u" \t\r\n").TrimRight(u" \t\r\n") == u"true";
}

// The create parameter's text when the descriptor has it.
bool FindCreateParam(const LControlDescriptor* descriptor, const char16_t* id, WString& value)
{
    // A null descriptor, or one without a create-parameter table, reports the parameter as absent.
    if (descriptor == nullptr)
        return false;
    const RCPtr<LStringTable>& params = descriptor->GetCreateParams();
    return params && params->GetString(id, value);
}

// A skin applied again keeps the weights of the looks the new list still has; when none of them shows,
// look 0 does, as after the first application (a control without a shown look is not hit, nor are its
// children).
void KeepShownLooks(const RCPtrArray<LLook>& looks, std::vector<float>& weights,
                    const std::vector<float>& weightsBefore)
{
    // Only indices present in both lists are visited. Example: weights before {0, 1, 0} and a new
    // list whose entry 1 is empty leave {0, 0, 0}, so look 0 gets weight 1.
    bool shown = false;
    for (size_t i = 0; i < weights.size() && i < weightsBefore.size(); ++i)
    {
        // An empty entry keeps the weight 0 it was given on assignment, even if that index was
        // shown before.
        if (!looks.GetAt(uint32_t(i)))
            continue;
        weights[i] = weightsBefore[i];
        shown = shown || weightsBefore[i] > 0.0f;
    }
    if (!shown && !weights.empty())
        weights[0] = 1.0f;
}
} // namespace

// Public form of the same rule IsTrueText applies.
bool IsCreateParamTrue(const WString& text)
{
    return IsTrueText(text);
}

// On the first application (mCreated false) it builds layout, looks, font and label and returns
// before touching children. On a later application it keeps the visible and enabled states, the
// look weights and the text, and re-attaches the existing children by name.
int32_t LControl::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    // A null descriptor is refused before any state changes.
    if (!descriptor)
        return E_INVALIDARG;
    // Keeps this control alive for the whole call while children are detached and re-parented.
    const RCPtr<LControl> hold(this);
    // mCreated is set only by CompleteCreation, so a first creation always takes the
    // non-reapplying path.
    const bool reapplying = mCreated;
    bool visibleBefore = true;
    bool enabledBefore = true;
    if (reapplying)
    {
        // Read from the old layout, before the clone below replaces it with the descriptor's
        // values.
        visibleBefore = LayoutVisible();
        enabledBefore = LayoutEnabled();
        SetClipToParent(true);
    }
    if (descriptor != mDescriptor)
        mDescriptor = descriptor;
    const RCPtr<LLayoutDescriptor>& source = descriptor->GetLayout();
    // Each control edits its own copy, so the descriptor's layout stays as it was; a descriptor
    // without a layout gets a default one.
    mLayout = source ? source->Clone() : RCPtr<LLayoutDescriptor>(new LLayoutDescriptor());
    if (mRootWindow)
    {
        // A control that owns a root window is always visible in its layout.
        mLayout->SetVisible(true);
        if (reapplying)
        {
            // The window's current client origin with this control's current size; only a
            // GetInitialWindowRect result of 1 moves the window, and the base returns 0.
            const RectI client = mRootWindow->GetClientRect();
            RectD rect(std::clamp(double(client.x), -kUnbounded, kUnbounded),
                       std::clamp(double(client.y), -kUnbounded, kUnbounded), mRect.width, mRect.height);
            if (GetInitialWindowRect(rect) == 1)
                mRootWindow->SetClientRect(static_cast<RectI>(rect));
            PositionSpec positions[2];
            SizeSpec sizes[2];
            for (int32_t axis = 0; axis < 2; ++axis)
            {
                // Pins both axes to absolute values; e.g. rect (100, 50, 800, 600) gives positions
                // 100 and 50 and sizes 800 and 600, all relative parts 0.
                mLayout->GetLayout(axis, positions[axis], sizes[axis]);
                positions[axis].rel = 0.0f;
                positions[axis].abs = axis == 0 ? rect.x : rect.y;
                sizes[axis].rel = 0.0f;
                sizes[axis].abs = axis == 0 ? rect.width : rect.height;
            }
            SetLayoutBothAxes(positions[0], sizes[0], positions[1], sizes[1]);
        }
    }
    if (reapplying)
    {
        // The old visibility is written back to the layout, so the change goes through SetVisible;
        // e.g. hidden before and visible in the descriptor runs SetVisible(true) on a layout that
        // still says hidden.
        if (mLayout->IsVisible() != visibleBefore)
        {
            const bool wanted = mLayout->IsVisible();
            mLayout->SetVisible(visibleBefore);
            SetVisible(wanted);
        }
        // Enabled state is always carried over, whatever the descriptor says.
        mLayout->SetEnabled(enabledBefore);
        WString notFocusable;
        // Same rule as ApplyCreateParams: the parameter's truth when present, otherwise whether
        // the layout's tab stop is negative.
        if (FindCreateParam(descriptor.Get(), u"NOT_FOCUSABLE", notFocusable))
            SetFocusable(IsTrueText(notFocusable));
        else
            SetFocusable(mLayout->GetTabStop() < 0);
    }
    // Looks: index i of the control is always entry i of the skin's list, empty entries included.
    const std::vector<float> weightsBefore = reapplying ? mLookWeights : std::vector<float>();
    mLooks.Clear();
    mLookWeights.clear();
    const RCPtr<LSkinDescriptor>& skin = descriptor->GetSkin();
    if (skin)
    {
        if (const auto& lookList = skin->GetLookList())
        {
            // Read from the new layout, so it depends on the clone above.
            const bool wrap = mLayout->GetTextOverflowX() == TextOverflowWrap;
            // The list's looks in one block, each weight 0: appended one by one, the block moved with
            // every look.
            const uint32_t count = lookList->GetCount();
            mLooks.SetCount(count);
            mLookWeights.assign(count, 0.0f);
            for (uint32_t i = 0; i < count; ++i)
            {
                const RCPtr<LLookDescriptor>& lookDescriptor = lookList->GetAt(i);
                if (lookDescriptor)
                    mLooks.GetAt(i) = LLook::Create(lookDescriptor, wrap);
            }
        }
        mFontInheritsFromParent = skin->GetFontInheritsFromParent();
        mFontSizeIsRelative = skin->GetFontSizeIsRelative();
        // The guard resets mApplyingDescriptor when the block ends, also when
        // SetFontFromDescription throws.
        mApplyingDescriptor = true;
        const struct Applied
        {
            bool& applying;
            ~Applied() { applying = false; }
        } applied{mApplyingDescriptor};
        SetFontFromDescription(skin->GetFontName(), skin->GetFontSize(), skin->GetFontStyle(),
                               mFontSizeIsRelative);
    }
    if (reapplying)
    {
        // Only on a reapplication; a first application leaves every weight 0 until ShowLook(0)
        // below.
        KeepShownLooks(mLooks, mLookWeights, weightsBefore);
        const WString previous = mText;
        // With a placeholder stored, SetText receives a text different from mText, so the previous
        // text is set anew on the new looks.
        mText = WString(u"~");
        SetText(previous, false);
    }
    else if (mStringTable)
    {
        // A first application takes its text from the string table's LABEL entry.
        SetText(GetString(u"LABEL"), false);
    }
    // A layout that does not clip to its parent is counted in the parent.
    if (!mLayout->GetClipToParent() && mParent)
        mParent->IncrementUnclippedCount();
    // These references keep the old children alive after RemoveAll, so they can be re-attached
    // below.
    std::vector<RCPtr<LControl>> previousChildren;
    for (uint32_t i = 0; i < mChildren.GetCount(); ++i)
        previousChildren.push_back(mChildren.GetAt(i));
    mChildren.RemoveAll();
    mRect = RectD();
    UpdateLayout();
    // First creation ends here; CompleteCreation creates the children afterwards through
    // CreateChildren.
    if (!reapplying)
    {
        ShowLook(0);
        mConditions->Set(mConditions->GetCurrent(), ComputeConditions(), mPressPoint);
        return S_OK;
    }
    mReapplying = true;
    const RCPtrArray<LControlDescriptor>& childDescriptors = descriptor->GetChildren();
    for (uint32_t i = 0; i < childDescriptors.GetCount(); ++i)
    {
        const RCPtr<LControlDescriptor>& childDescriptor = childDescriptors.GetAt(i);
        // The first old child with the same name is taken and erased, so duplicate names pair up
        // in order; a descriptor with no match creates no new child.
        const WString& name = childDescriptor->GetName();
        const auto found =
            std::find_if(previousChildren.begin(), previousChildren.end(),
                         [&name](const RCPtr<LControl>& child) { return child->GetName() == name; });
        if (found == previousChildren.end())
            continue;
        const RCPtr<LControl> child = *found;
        previousChildren.erase(found);
        // Sets this control as parent, then applies the child's descriptor, which recurses into
        // its own children.
        AddChildFromDescriptor(child.Get(), childDescriptor);
    }
    // Old children that matched no descriptor are released here.
    previousChildren.clear();
    mReapplying = false;
    if (mChildren.GetCount() > 0)
        UpdateLayout();
    UpdateConditions();
    // OnCreated runs again after every reapplication.
    OnCreated();
    mChildren.Touch();
    if (mRootWindow)
    {
        // A root-window control is stretched over the whole client area: position 0 and size 100%
        // of the client on both axes.
        PositionSpec positions[2];
        SizeSpec sizes[2];
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            mLayout->GetLayout(axis, positions[axis], sizes[axis]);
            positions[axis].anchor = 0.0f;
            positions[axis].referenceKind = PositionToClient;
            positions[axis].rel = 0.0f;
            positions[axis].abs = 0.0;
            sizes[axis].referenceKind = SizeToClient;
            sizes[axis].rel = 1.0f;
            sizes[axis].abs = 0.0;
        }
        SetLayoutBothAxes(positions[0], sizes[0], positions[1], sizes[1]);
        UpdateLayout();
        InvalidateLocal(RectD(0, 0, mRect.width, mRect.height), mLayout->GetClipToParent());
    }
    return S_OK;
}

int32_t LControl::CreateChildren(const RCPtr<LControlDescriptor>& descriptor)
{
    // Any existing children are dropped first; a null descriptor leaves the control without
    // children.
    mChildren.RemoveAll();
    if (descriptor)
    {
        const RCPtrArray<LControlDescriptor>& childDescriptors = descriptor->GetChildren();
        for (uint32_t i = 0; i < childDescriptors.GetCount(); ++i)
        {
            const RCPtr<LControlDescriptor>& child = childDescriptors.GetAt(i);
            WString deferred;
            // A child whose DEFER_CREATE parameter is true is skipped.
            if (FindCreateParam(child.Get(), u"DEFER_CREATE", deferred) && IsTrueText(deferred))
                continue;
            CreateControlFromDescriptor(child, this);
        }
    }
    UpdateLayout();
    return S_OK;
}

int32_t LControl::AddChildFromDescriptor(LControl* child, const RCPtr<LControlDescriptor>& descriptor)
{
    // Null child or descriptor gives E_FAIL; the descriptor is applied only when SetParent
    // succeeds, and SetParent's result is returned, not ApplyDescriptor's.
    if (child == nullptr || !descriptor)
        return E_FAIL;
    const int32_t result = child->SetParent(this);
    if (result >= 0)
        child->ApplyDescriptor(descriptor);
    return result;
}

int32_t LControl::Initialize()
{
    mApplicationCenter = RCPtr<LNotificationDistributor>(GetApplicationNotificationCenter().Get());
    // The handler exists before ApplyCreateParams and the hot-key set-up below use the control.
    mHandler = Handler::Create(this);
    ApplyCreateParams();
    if (!mStringTable)
        return S_OK;
    WString tip;
    // The tooltip changes only when the table has a TOOLTIP entry.
    if (mStringTable->GetString(u"TOOLTIP", tip))
        mToolTipText = tip;
    if (!mLocalHotKeys)
        mLocalHotKeys = std::make_unique<HotKeyMap>();
    // Keys come from the table's LHK entries; the map is created once and reused on later calls.
    mLocalHotKeys->LoadFromStringTable(mStringTable, u"LHK");
    // Sibling-key handlers are added only when there is a parent to listen on and at least one
    // key.
    if (mParent && !mLocalHotKeys->IsEmpty())
    {
        mHandler->AddHandler(&LControl::OnLocalHotKey, RCPtr<LNotificationDistributor>(mParent.Get()),
                             u"NID_SIBLING_KEY");
        mHandler->AddDirectHandler(&LControl::OnLocalHotKey, u"NID_SIBLING_KEY");
    }
    return S_OK;
}

int32_t LControl::ApplyCreateParams()
{
    const LControlDescriptor* descriptor = mDescriptor.Get();
    // Without create parameters only focusability is set, from the layout's tab stop.
    if (descriptor == nullptr || !descriptor->GetCreateParams())
    {
        SetFocusable(LayoutTabStop() < 0);
        return S_OK;
    }
    WString value;
    if (FindCreateParam(descriptor, u"INITIAL_VALUE", value))
        SetNormalizedValue(value.ToFloat());
    if (FindCreateParam(descriptor, u"NOT_FOCUSABLE", value))
        SetFocusable(IsTrueText(value));
    else
        SetFocusable(LayoutTabStop() < 0);
    if (FindCreateParam(descriptor, u"USE_PARENT_TOOLTIP", value))
        mUseParentToolTip = IsTrueText(value);
    if (FindCreateParam(descriptor, u"WANTS_TAB", value))
        mWantsTab = IsTrueText(value);
    return S_OK;
}

int32_t LControl::OnCreated()
{
    return S_OK;
}

int32_t LControl::GetInitialWindowRect(RectD&)
{
    return 0;
}

// Steps run in this order: descriptor, children, Initialize, OnCreated. Notifications and mCreated
// are switched on only after all of them succeed, so later ApplyDescriptor calls take the
// reapplying path.
int32_t LControl::CompleteCreation(const RCPtr<LControlDescriptor>& descriptor)
{
    const RCPtr<LControl> hold(this);
    try
    {
        ApplyDescriptor(descriptor);
        CreateChildren(descriptor);
        Initialize();
        OnCreated();
    }
    catch (...)
    {
        // A half-built control must not stay in its parent's tree.
        if (mParent)
            SetParent(nullptr);
        // The exception is passed on after the control is detached.
        throw;
    }
    mNotificationsEnabled = true;
    mCreated = true;
    return S_OK;
}

} // namespace Orb
