// The engine is reached from the MIDI pool thread while the UI thread may register or unregister the
// application: every call sees either an application or none, never one that is going away.
#include "Panel/AppServices/Support/TestApplication.h"
#include "Panel/Engine/TestRootModuleEngineSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using AppServicesTest::TestApplication;

namespace
{

TEST(ApplicationServicesConcurrency, CallersOnOtherThreadsMeetAnApplicationOrNone)
{
    const Orb::RCPtr<LRootModuleEngine> engine =
        LRootModuleEngine::Create(EngineTest::MissingLibraryFactory());
    std::atomic<bool> done{false};
    std::atomic<int> reached{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < 3; ++i)
    {
        callers.emplace_back(
            [&]
            {
                while (!done.load())
                {
                    if (const Orb::RCPtr<LRootModuleEngine> found = GetEngine())
                    {
                        EXPECT_EQ(found.Get(), engine.Get());
                        reached.fetch_add(1);
                    }
                    GetAppString(Orb::WString(u"LABEL"));
                }
            });
    }
    for (int round = 0; round < 200; ++round)
    {
        TestApplication application;
        application.SetEngine(engine);
        application.SetString(u"LABEL", u"label");
    }
    // At least one call is known to have met an application before the callers stop.
    {
        TestApplication application;
        application.SetEngine(engine);
        while (reached.load() == 0)
            std::this_thread::yield();
    }
    done.store(true);
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(engine->GetReferenceCount(), 1);
}

TEST(ApplicationServicesConcurrency, AnOpenMessageBoxHoldsNoLockOverTheApplication)
{
    // Inside the box, the box's loop reaches the engine on the box's own thread while another thread
    // registers an application of its own and goes again; neither waits for the box to close.
    TestApplication application;
    const Orb::RCPtr<LRootModuleEngine> engine =
        LRootModuleEngine::Create(EngineTest::MissingLibraryFactory());
    application.SetEngine(engine);
    std::mutex lock;
    std::condition_variable changed;
    bool registered = false;
    bool registrationDone = false;
    Orb::RCPtr<LRootModuleEngine> reachedInside;
    std::thread other;
    application.SetBoxHook(
        [&]
        {
            reachedInside = GetEngine();
            other = std::thread(
                [&]
                {
                    {
                        TestApplication second;
                        std::lock_guard guard(lock);
                        registered = true;
                    }
                    std::lock_guard guard(lock);
                    registrationDone = true;
                    changed.notify_all();
                });
            std::unique_lock guard(lock);
            changed.wait_for(guard, std::chrono::seconds(20), [&] { return registrationDone; });
        });
    EXPECT_EQ(AppMessageBox(Orb::WString(u"text"), Orb::WString(u"caption"), AppMessageBoxStyleOk),
              AppMessageBoxResultOk);
    {
        std::lock_guard guard(lock);
        EXPECT_TRUE(registrationDone) << "waiting, inside the box, for another thread's registration";
    }
    other.join();
    EXPECT_TRUE(registered);
    EXPECT_EQ(reachedInside.Get(), engine.Get());
    reachedInside = nullptr;
    application.SetBoxHook(nullptr);
}

} // namespace
