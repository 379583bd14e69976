/*
 * Shows one line of status text in the label child "label1", either later through the bar's own
 * notification queue or at once. Initialize registers OnSetStatusText for "NID_SET_STATUS_TEXT" on
 * the bar itself, attaches the bar as the queue's distributor and asks for idle ticks. PostText
 * wraps the text and posts it, OnTick drains the queue, and OnSetStatusText unwraps the text into
 * the label. SetTextNow drains the queue before it writes, so an older posted text cannot
 * overwrite it. ReleaseInternalReferences shuts the queue down before the base releases its own
 * references.
 */
#include "OrbFramework/Controls/StatusBar/LStatusBar.h"

#include "OrbFramework/Application/LRootWindow.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"

namespace Orb
{

namespace
{
// Passed to AddHandler for the status-text handler and for no other handler.
constexpr int32_t kCoalesce = 1;
} // namespace

LStatusBar::LStatusBar(LControl* parent, const WString& name)
    : LControlClass<LStatusBar, LControl>(parent, name)
{
}

int32_t LStatusBar::Initialize()
{
    // The base result is kept and returned unless the label lookup fails, and the queue setup
    // below runs whatever it is.
    const int32_t result = LControl::Initialize();
    CreateClassHandler();
    mClassHandler->AddHandler(&LStatusBar::OnSetStatusText, RCPtr<LNotificationDistributor>(this),
                              u"NID_SET_STATUS_TEXT", kCoalesce);
    // The queue delivers through the bar itself, which counts as the bar's hold on itself.
    AttachSelfAsDistributor(this);
    // Idle ticks reach OnTick, where the queue is processed.
    RequestIdle();
    mLabel = DynamicCast<LLabel>(FindChildByName(u"label1"));
    // Without a label the handler and queue stay set up; posted texts are then dropped by the
    // mLabel check in OnSetStatusText.
    if (!mLabel)
        return E_FAIL;
    return result;
}

int32_t LStatusBar::ApplyCreateParams()
{
    const int32_t result = LControl::ApplyCreateParams();
    SetFocusable(true);
    return result;
}

int32_t LStatusBar::OnTick()
{
    Process(false);
    return S_OK;
}

WString LStatusBar::GetDefaultText() const
{
    // Empty when there is no label.
    return mLabel ? mLabel->GetString(u"LABEL") : WString();
}

int32_t LStatusBar::PostText(const WString& text)
{
    // The text travels as a reference-counted stringable, which OnSetStatusText casts back to
    // recover it.
    return Post(u"NID_SET_STATUS_TEXT",
                ConstRCPtr<LRefCountedObject>(LWrapperStringable<WString>::Create(text).Get()));
}

int32_t LStatusBar::SetTextNow(const WString& text)
{
    // Keeps the bar alive while queued handlers run inside Process.
    const RCPtr<LControl> hold(this);
    // Pending posts go first, so none of them lands after this text and replaces it.
    Process(false);
    if (mLabel)
        mLabel->SetText(text);
    // A repaint is forced only when the root window is an LRootWindow.
    if (const RCPtr<IRootWindowServices> window = GetRootWindow())
        if (auto* root = dynamic_cast<LRootWindow*>(window.Get()))
            root->RedrawNow();
    return S_OK;
}

int32_t LStatusBar::OnSetStatusText(const RCPtr<LNotificationDistributor>&,
                                    const RCPtr<LNotification>& notification)
{
    // A parameter that is no wrapped text is not a status text.
    const auto* text =
        notification ? dynamic_cast<const LWrapperStringable<WString>*>(notification->GetParameter().Get())
                     : nullptr;
    if (text != nullptr && mLabel)
        mLabel->SetText(text->GetValue());
    return 1;
}

int32_t LStatusBar::ReleaseInternalReferences()
{
    // The queue is shut down before the base release, so no delivery reaches a bar that is letting
    // go of its references.
    Shutdown();
    return LControl::ReleaseInternalReferences();
}

} // namespace Orb
