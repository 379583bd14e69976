#include "OrbFramework/Utilities/Storage/Allocator.h"

#include <cstdlib>

namespace Orb
{

void* SystemAllocator::Allocate(size_t size)
{
    return std::malloc(size);
}

void* SystemAllocator::AllocateZeroed(size_t count, size_t size)
{
    return std::calloc(count, size);
}

void* SystemAllocator::Reallocate(void* block, size_t size)
{
    // realloc(p, 0) may or may not free: say it.
    if (size == 0)
    {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

void SystemAllocator::Free(void* block)
{
    std::free(block);
}

IAllocator& GetSystemAllocator()
{
    // Stateless and trivially destructible, so buffers freed during static destruction still find it.
    static SystemAllocator allocator;
    return allocator;
}

} // namespace Orb
