// The framework's process-wide objects: the constant strings that several layers share (cursor names,
// the "application" centre name, the word and line separators) and the two locks of the notification
// machinery.
//
// Everything here is built together on first use, in one fixed order, and is never destroyed: copies
// of the constants may sit in static objects of any layer and the locks may be reached by a late
// release at exit. What holds other objects (the notification-centre manager, the active-distributor
// list, the pool of free notifications) is released by TearDown, in a fixed order, once the last
// static object of the program that uses the framework is gone (FrameworkGlobalsLifetime.h).
#pragma once

#include "OrbFramework/Globals/FrameworkGlobalsLifetime.h"
#include "OrbFramework/Utilities/Storage/String.h"

#include <cstdint>

namespace Orb
{

class Mutex;

// The cursor-name constants, in their fixed order. The application maps each to a cursor; callers pass
// the constant itself, so that names that are recognised only by identity of their storage (the drop
// cursors and the six without a cursor) reach it.
enum class UICursorName : uint8_t
{
    AppStarting,
    Arrow,
    IBeam,
    Wait,
    Cross,
    UpArrow,
    SizeAll,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS,
    Hand,
    Help,
    NoDrop,
    DropMove,
    DropCopy,
    SplitV,
    SplitH,
    Rotate,
    Mag,
    MagPlus,
    MagMinus,
    // A second constant with the text "UI_CURSOR_ARROW" and storage of its own: the cursor of a window
    // or control that was given none, and the one restored at the end of a drag.
    Default,
    Count
};

// The constant of that name (e.g. "UI_CURSOR_IBEAM"); copies share its storage.
const WString& GetUICursorName(UICursorName cursor);

// "application": the name of the notification centre for application-wide traffic.
const WString& GetApplicationCenterName();
// " ": joins the number and unit texts of the progress bar's time-remaining label.
const WString& GetWordSeparator();
// "\n": where label text is split into lines.
const WString& GetLineSeparator();

// Guards the table of interned notification names (the pool of free notifications has its own lock).
// Re-entrant.
Mutex& GetNIDTableLock();
// The one lock shared by the rings of all notification queues. Re-entrant.
Mutex& GetNotificationQueueLock();

class FrameworkGlobals
{
public:
    // Builds every global now (they are otherwise built by the first accessor called). Idempotent.
    static void EnsureConstructed();

    // The exit teardown, in this order: the notification-centre manager is released, the
    // active-distributor list lets its distributors go, notification pooling is switched off and the
    // pool of free notifications emptied. The locks, the name table and the constants stay usable, so
    // whatever is released later still works, without pooling. Runs by itself after the last static
    // object of the program; a further call releases whatever has been made since.
    static void TearDown();
    static bool IsTornDown();
};

} // namespace Orb
