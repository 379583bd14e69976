/*
 * Checks that LThreadPool::LWorkerParams, the record of one queued task, takes its memory from the
 * block allocator returned by GetAllocator. Creating a record uses one block, destroying it
 * returns that block, and the next record reuses the same address. BlocksInUse counts used blocks
 * as the total minus the free ones, so the test compares before and after instead of assuming an
 * empty allocator.
 */
#include "OrbFramework/Utilities/Threads/LThreadPool.h"
#include "OrbFramework/Utilities/Threads/Support/ThreadTestObjects.h"

#include <gtest/gtest.h>

namespace
{

using Orb::LThreadPool;

uint32_t BlocksInUse()
{
    auto& allocator = LThreadPool::LWorkerParams::GetAllocator();
    return allocator.GetBlockCount() - allocator.GetFreeCount();
}

TEST(LThreadPoolWorkerParams, QueuedTasksTakeTheirMemoryFromTheTaskPool)
{
    const uint32_t inUseBefore = BlocksInUse();
    auto worker = OrbTest::FunctionWorker::Create();
    auto parameters = OrbTest::TrackedObject::Create(5);
    const void* firstAddress;
    {
        // The constructor stores worker, parameters and priority as given and takes its own
        // reference to the parameters, hence the parameter count of 2.
        Orb::ConstRCPtr<LThreadPool::LWorkerParams> task(
            new LThreadPool::LWorkerParams(worker, parameters, Orb::ThreadPriorityHighest));
        EXPECT_EQ(inUseBefore + 1, BlocksInUse());
        EXPECT_EQ(worker.Get(), task->mWorker.Get());
        EXPECT_EQ(parameters.Get(), task->mParameters.Get());
        EXPECT_EQ(Orb::ThreadPriorityHighest, task->mPriority);
        EXPECT_EQ(2, parameters->GetReferenceCount());
        firstAddress = task.Get();
    }
    // Leaving the scope freed the block and released the parameters.
    EXPECT_EQ(inUseBefore, BlocksInUse());
    EXPECT_EQ(1, parameters->GetReferenceCount());
    Orb::ConstRCPtr<LThreadPool::LWorkerParams> again(new LThreadPool::LWorkerParams(worker, nullptr, 0));
    EXPECT_EQ(firstAddress, again.Get()) << "the block just given back is reused";
}

} // namespace
