#include "OrbFramework/Globals/FrameworkGlobals.h"

#include "OrbFramework/Globals/FrameworkGlobals_p.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"
#include "OrbFramework/Notification/LNotificationDistributor.h"

#include <new>

namespace Orb
{

namespace
{

constexpr const char16_t* kCursorTexts[] = {
    u"UI_CURSOR_APP_STARTING", u"UI_CURSOR_ARROW",     u"UI_CURSOR_IBEAM",     u"UI_CURSOR_WAIT",
    u"UI_CURSOR_CROSS",        u"UI_CURSOR_UP_ARROW",  u"UI_CURSOR_SIZE_ALL",  u"UI_CURSOR_SIZE_NWSE",
    u"UI_CURSOR_SIZE_NESW",    u"UI_CURSOR_SIZE_WE",   u"UI_CURSOR_SIZE_NS",   u"UI_CURSOR_HAND",
    u"UI_CURSOR_HELP",         u"UI_CURSOR_NO_DROP",   u"UI_CURSOR_DROP_MOVE", u"UI_CURSOR_DROP_COPY",
    u"UI_CURSOR_SPLIT_V",      u"UI_CURSOR_SPLIT_H",   u"UI_CURSOR_ROTATE",    u"UI_CURSOR_MAG",
    u"UI_CURSOR_MAG_PLUS",     u"UI_CURSOR_MAG_MINUS", u"UI_CURSOR_ARROW"};
static_assert(std::size(kCursorTexts) == static_cast<size_t>(UICursorName::Count));

// Static storage that no destructor ever runs on: the objects in it stay valid to the very end.
alignas(FrameworkGlobalsStorage) unsigned char gStorage[sizeof(FrameworkGlobalsStorage)];
std::atomic<bool> gConstructed{false};
std::atomic<bool> gTornDown{false};
std::atomic<int> gKeeperCount{0};

void ReleaseActiveDistributors(FrameworkGlobalsStorage& globals)
{
    std::vector<RCPtr<LNotificationDistributor>> released;
    {
        MutexLock lock(globals.activeDistributorLock);
        released.swap(globals.activeDistributors);
    }
    // Each entry was counted as internal: uncount it before letting it go, last registered first.
    for (size_t i = released.size(); i-- > 0;)
    {
        released[i]->AddInternalReferences(-1);
        released[i].Reset();
    }
}

} // namespace

FrameworkGlobalsStorage::FrameworkGlobalsStorage()
{
    // Each constant gets storage of its own (the default cursor name too), so that identity tells them
    // apart.
    for (size_t i = 0; i < std::size(kCursorTexts); ++i)
        cursorNames[i] = WString(kCursorTexts[i]);
    applicationCenterName = WString(u"application");
    wordSeparator = WString(u" ");
    lineSeparator = WString(u"\n");
}

FrameworkGlobalsStorage& GetFrameworkGlobals()
{
    // Thread-safe construction on first use; never destroyed.
    static FrameworkGlobalsStorage* const storage = []
    {
        auto* made = ::new (static_cast<void*>(gStorage)) FrameworkGlobalsStorage();
        gConstructed.store(true);
        return made;
    }();
    return *storage;
}

const WString& GetUICursorName(UICursorName cursor)
{
    const auto index = static_cast<size_t>(cursor);
    auto& globals = GetFrameworkGlobals();
    return index < std::size(globals.cursorNames)
               ? globals.cursorNames[index]
               : globals.cursorNames[static_cast<size_t>(UICursorName::Default)];
}

const WString& GetApplicationCenterName()
{
    return GetFrameworkGlobals().applicationCenterName;
}

const WString& GetWordSeparator()
{
    return GetFrameworkGlobals().wordSeparator;
}

const WString& GetLineSeparator()
{
    return GetFrameworkGlobals().lineSeparator;
}

Mutex& GetNIDTableLock()
{
    return GetFrameworkGlobals().nidTableLock;
}

Mutex& GetNotificationQueueLock()
{
    return GetFrameworkGlobals().queueLock;
}

void FrameworkGlobals::EnsureConstructed()
{
    GetFrameworkGlobals();
}

void FrameworkGlobals::TearDown()
{
    // Nothing was ever made: nothing to release (and nothing to build at exit).
    if (!gConstructed.load())
        return;
    gTornDown.store(true);
    FrameworkGlobalsStorage& globals = GetFrameworkGlobals();
    // Centres first: releasing them detaches their clients, which empties most of the active list and
    // puts their queued notifications back into the pool that is emptied last.
    LNotificationCenterManager::ReleaseInstance();
    ReleaseActiveDistributors(globals);
    LNotification::SetPoolingEnabled(false);
}

bool FrameworkGlobals::IsTornDown()
{
    return gTornDown.load();
}

FrameworkGlobalsLifetime::FrameworkGlobalsLifetime() noexcept
{
    gKeeperCount.fetch_add(1);
}

FrameworkGlobalsLifetime::~FrameworkGlobalsLifetime()
{
    if (gKeeperCount.fetch_sub(1) == 1)
        FrameworkGlobals::TearDown();
}

} // namespace Orb
