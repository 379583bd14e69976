/*
 * Implements the clipboard service. The installed instance lives in a heap slot that is never
 * freed. InitializeOn fills a handler table that ReceiveNotification consults only after every
 * registration has succeeded. Each edit request finds the focused control's edit target through
 * the framework application and runs the operation there. GetContent and SetContent keep a cached
 * item together with the platform change count at which it was last read or written, so the
 * program's own item comes back unchanged until the system clipboard changes. mWriting guards
 * SetContent against re-entry and stops OnClipboardLost from dropping the item in the middle of a
 * write.
 */
#include "OrbFramework/System/ClipBoard/LClipboard.h"

#include "OrbFramework/Application/FrameworkAppInterface.h"
#include "OrbFramework/ControlBase/Control/IRootWindowServices.h"
#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/Notification/LNotificationCenter.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/LWrapperStringable.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <exception>
#include <string>
#include <utility>

namespace Orb
{

namespace
{
using TextItem = LWrapperStringable<WString>;

// The installed service. UI-layer global, after the framework core's globals; holds a reference.
RCPtr<LClipboard>& InstalledClipboard()
{
    // The slot is never deleted, so no destructor runs for it at exit. The reference it holds is
    // dropped only when SetClipboard is given null.
    static auto* clipboard = new RCPtr<LClipboard>();
    return *clipboard;
}
} // namespace

LClipboard* GetClipboard()
{
    return InstalledClipboard().Get();
}

void SetClipboard(const RCPtr<LClipboard>& clipboard)
{
    InstalledClipboard() = clipboard;
}

LClipboard::LClipboard(std::unique_ptr<Platform::Clipboard> clipboard) : mClipboard(std::move(clipboard))
{
    // A null argument falls back to the SDL store, so mClipboard is never null afterwards and the
    // dereferences below can rely on it.
    if (!mClipboard)
        mClipboard = std::make_unique<Platform::Clipboard>(Platform::CreateSdlClipboardStore());
}

RCPtr<LClipboard> LClipboard::Create(std::unique_ptr<Platform::Clipboard> clipboard)
{
    return RCPtr<LClipboard>(new LClipboard(std::move(clipboard)));
}

LClipboard::~LClipboard() = default;

// ---------------------------------------------------------------------------------------------------
// Edit requests

int32_t LClipboard::Initialize()
{
    const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter();
    return InitializeOn(RCPtr<LNotificationDistributor>(center.Get()));
}

int32_t LClipboard::InitializeOn(const RCPtr<LNotificationDistributor>& source)
{
    // The table must exist before AddHandler is called, and ReceiveNotification ignores every
    // notification until mInitialized is set at the end.
    mHandlers = Handler::Create(this);
    struct Registration
    {
        Handler::Handler member;
        const char16_t* name;
    };
    const Registration registrations[] = {
        {&LClipboard::OnCut, u"NID_EDIT_CUT_REQ"},
        {&LClipboard::OnCopy, u"NID_EDIT_COPY_REQ"},
        {&LClipboard::OnPaste, u"NID_EDIT_PASTE_REQ"},
        {&LClipboard::OnDelete, u"NID_EDIT_DELETE_REQ"},
    };
    // A refused registration throws the failed-result exception, which is no runtime error: catch what
    // is thrown, so that a failure gives E_FAIL and leaves nothing half registered.
    try
    {
        for (const Registration& registration : registrations)
        {
            const int32_t result = mHandlers->AddHandler(registration.member, source, registration.name);
            if (result < 0)
                ORB_THROW_FAILED_RESULT(result);
        }
    }
    catch (const std::exception&)
    {
        // Dropping the table as well as the registrations keeps ReceiveNotification inert after a
        // failure.
        UnsubscribeAll();
        mHandlers = nullptr;
        return E_FAIL;
    }
    mInitialized = true;
    return S_OK;
}

// Any step can come up empty, and each gives null: no framework app, no active root window, no
// focused control, no edit target, or a target that refuses IsEditTarget.
RCPtr<LControl> LClipboard::FindEditTarget()
{
    IFrameworkApp* app = GetFrameworkApp();
    if (app == nullptr)
        return nullptr;
    const RCPtr<IRootWindowServices> window = app->GetActiveRootWindow();
    if (!window)
        return nullptr;
    const RCPtr<LControl> focus = window->GetFocusControl();
    if (!focus)
        return nullptr;
    RCPtr<LControl> target = focus->GetEditTarget();
    if (!target || !target->IsEditTarget())
        return nullptr;
    return target;
}

bool LClipboard::CanExecute(int32_t operation)
{
    const RCPtr<LControl> target = FindEditTarget();
    return target && target->CanPerformEdit(operation);
}

// 1 means nothing was done, for example a paste with no edit target or a target whose
// CanPerformEdit refused it. The handlers below ignore this result.
int32_t LClipboard::Execute(int32_t operation)
{
    const RCPtr<LControl> target = FindEditTarget();
    if (!target || !target->CanPerformEdit(operation))
        return 1;
    return target->PerformEdit(operation);
}

int32_t LClipboard::OnCut(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    Execute(kEditCut);
    return 1;
}

int32_t LClipboard::OnCopy(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    Execute(kEditCopy);
    return 1;
}

int32_t LClipboard::OnPaste(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    Execute(kEditPaste);
    return 1;
}

int32_t LClipboard::OnDelete(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    Execute(kEditDelete);
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// Items

RCPtr<LRefCountedObject> LClipboard::GetContent()
{
    Platform::Clipboard& clipboard = *mClipboard;
    // The cached item stays current while the private marker is on the clipboard, or while the
    // platform reports its own content at the recorded change count. For example, after SetContent
    // records count 7, a later call that sees count 7 returns mItem without reading any text.
    if (clipboard.HasPrivateMarker() || (clipboard.IsOwnContent() && clipboard.GetChangeCount() == mSequence))
        return mItem;
    if (!clipboard.HasText())
    {
        mItem = nullptr;
        return nullptr;
    }
    std::string text;
    // A failed read keeps the previous item and leaves mSequence unchanged.
    if (!clipboard.GetText(text))
        return mItem;
    // A new text item is made only after a successful read, and the change count is recorded after
    // it.
    mItem = RCPtr<LRefCountedObject>(TextItem::Create(WString(text.c_str())).Get());
    mSequence = clipboard.GetChangeCount();
    return mItem;
}

int32_t LClipboard::SetContent(const RCPtr<LRefCountedObject>& item)
{
    // A call made while another SetContent is in progress returns 1 and leaves the item untouched.
    if (mWriting)
        return 1;
    mWriting = true;
    // Clears mWriting on every exit, including the early return for a null item and any exception.
    struct ClearOnExit
    {
        bool& flag;
        ~ClearOnExit() { flag = false; }
    } clear{mWriting};

    mItem = item;
    // A null item only empties the cache; the system clipboard keeps what it holds.
    if (!item)
        return S_OK;
    bool written;
    if (const TextItem* text = dynamic_cast<const TextItem*>(item.Get()))
    {
        const NString utf8 = text->GetValue().ToUTF8();
        written = mClipboard->SetText(std::string(utf8.GetData(), utf8.GetLength()));
    }
    else
        written = mClipboard->SetPrivateMarker();
    // Recorded even when the write failed, so GetContent compares against the count after this
    // attempt.
    mSequence = mClipboard->GetChangeCount();
    return written ? S_OK : E_FAIL;
}

void LClipboard::OnClipboardLost()
{
    // The platform wrapper learns of the change first. mItem survives only when the loss arrives
    // during SetContent's own write.
    mClipboard->OnForeignChange();
    if (!mWriting)
        mItem = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Receiver

int32_t LClipboard::ReleaseInternalReferences()
{
    // Unsubscribing first removes the handler table's registrations before the base releases its
    // references.
    UnsubscribeAll();
    return LNotificationClient::ReleaseInternalReferences();
}

int32_t LClipboard::ReceiveNotification(const RCPtr<LNotificationDistributor>& sender,
                                        const RCPtr<LNotification>& notification)
{
    if (!mHandlers || !mInitialized)
        return 0;
    // The local reference keeps the table alive for the whole dispatch, even if mHandlers is reset
    // during it.
    const RCPtr<Handler> table = mHandlers;
    return table->HandleNotification(sender, notification);
}

int32_t LClipboard::Unsubscribe(const RCPtr<LNotificationDistributor>& distributor, const char16_t* name)
{
    // Removes the entry from the handler table as well, so the table and the base agree on what is
    // subscribed.
    if (mHandlers)
        mHandlers->RemoveHandler(distributor, name);
    return LNotificationClient::Unsubscribe(distributor, name);
}

} // namespace Orb
