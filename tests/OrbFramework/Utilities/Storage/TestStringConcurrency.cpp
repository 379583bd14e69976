/*
 * Tests that strings sharing a reference-counted buffer can be copied and changed on several
 * threads. Each thread copies one shared original and writes its copy in one of three ways:
 * through Lock and Unlock, by appending, or by assigning a case conversion. Each result is checked
 * against an expected value built from the original. The original must keep its text, and its
 * reference count must fall back to 1 once all copies are gone. The second test races the first
 * use of the shared empty buffer and of the case tables.
 */
#include "OrbFramework/Utilities/Storage/String.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using Orb::WString;

// Copies of one string on several threads share its buffer; each thread writes only its own copy.
TEST(StringConcurrency, CopiesOnManyThreadsNeverWriteTheSharedBuffer)
{
    const WString original(u"Shared text, Grüße");
    // Failures are counted atomically and checked after the join, so no gtest assertion runs
    // inside the worker threads.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back(
            [&original, &mismatches, t]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    // The copy starts out sharing the original's buffer, so each write below has
                    // to leave the original's characters alone.
                    WString copy(original);
                    if (i % 3 == 0)
                    {
                        // Lock gives a writable pointer to the copy's units; Unlock must follow
                        // before the copy is read again.
                        char16_t* data = copy.Lock();
                        data[0] = static_cast<char16_t>(u'a' + t);
                        copy.Unlock();
                    }
                    else if (i % 3 == 1)
                    {
                        copy += u'!';
                    }
                    else
                    {
                        copy = copy.ToUpper().ToLower();
                    }
                    // The expected value is derived from the original on every pass, which also
                    // reads the shared buffer while other threads write their copies.
                    const WString expected = i % 3 == 0   ? WString(u"a") + original.SubString(1)
                                             : i % 3 == 1 ? original + u"!"
                                                          : original.ToLower();
                    if (i % 3 == 0)
                    {
                        // Only the first unit was overwritten, so it is checked against this
                        // thread's letter and the rest against the original's remainder.
                        if (copy.GetData()[0] != u'a' + t || !(copy.SubString(1) == original.SubString(1)))
                            ++mismatches;
                    }
                    else if (!(copy == expected))
                    {
                        ++mismatches;
                    }
                    // Converting to NString and back must give the same units, so the copy stays
                    // consistent after each kind of write.
                    if (!(Orb::NString(copy).ToUTF16() == copy))
                        ++mismatches;
                }
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_TRUE(original == u"Shared text, Grüße");
    // Once every copy has been destroyed, a count of 1 shows that each copy released its reference
    // to the shared buffer.
    EXPECT_EQ(original.GetHandle()->GetReferenceCount(), 1);
}

// The shared empty buffers and the case tables are made on first use, possibly by several threads.
TEST(StringConcurrency, FirstUseFromSeveralThreads)
{
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 6; ++t)
        threads.emplace_back(
            [&wrong]
            {
                // Each thread's first empty string and first upper-case conversion may be the ones
                // that build the shared data.
                const WString empty;
                const WString upper = WString(u"\u00E9t\u00E9").ToUpper();
                if (!empty.IsEmpty() || !(upper == u"\u00C9T\u00C9"))
                    ++wrong;
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
