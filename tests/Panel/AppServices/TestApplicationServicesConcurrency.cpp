// The engine is reached from the MIDI pool thread while the UI thread may register or unregister the
// application: every call sees either an application or none, never one that is going away.
#include "Panel/AppServices/Support/TestApplication.h"
#include "Panel/Engine/TestRootModuleEngineSupport.h"

#include <gtest/gtest.h>

#include <atomic>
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

} // namespace
