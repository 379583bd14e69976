// A thread's own "C" locale while the scope lives, whatever the global locale is or becomes. The
// character type in force shows which locale a thread reads: one byte per character at most in
// "C", up to six in "C.UTF-8".
#include "Platform/Kernel/ThreadLocaleScope.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

class ThreadLocaleScopeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFormer = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr)
            GTEST_SKIP() << "no C.UTF-8 locale here";
    }
    void TearDown() override { std::setlocale(LC_ALL, mFormer.c_str()); }

    std::string mFormer;
};

TEST_F(ThreadLocaleScopeTest, TheThreadReadsItsOwnCLocaleUntilTheScopeEnds)
{
    ASSERT_EQ(MB_CUR_MAX, 6u) << "the global locale is C.UTF-8";
    {
        const Platform::ThreadLocaleScope scope;
        ASSERT_TRUE(scope.IsOwn());
        EXPECT_EQ(MB_CUR_MAX, 1u) << "inside the scope";
        {
            const Platform::ThreadLocaleScope inner;
            EXPECT_EQ(MB_CUR_MAX, 1u) << "inside a nested scope";
        }
        EXPECT_EQ(MB_CUR_MAX, 1u) << "the outer scope's locale is back after the nested one";
    }
    EXPECT_EQ(MB_CUR_MAX, 6u) << "the global locale is back after the scope";
}

TEST_F(ThreadLocaleScopeTest, AnotherThreadReadsTheGlobalLocaleUnlessInAScope)
{
    size_t without = 0, within = 0;
    std::thread([&] { without = MB_CUR_MAX; }).join();
    std::thread(
        [&]
        {
            const Platform::ThreadLocaleScope scope;
            within = MB_CUR_MAX;
        })
        .join();
    EXPECT_EQ(without, 6u) << "a thread without the scope reads the global C.UTF-8";
    EXPECT_EQ(within, 1u) << "a thread in the scope reads its own C";
}

} // namespace
