// The allocator interface behind all growable storage, and the process-wide system allocator.
#pragma once

#include <cstddef>

namespace Orb
{

class IAllocator
{
public:
    // A new block, or null.
    virtual void* Allocate(size_t size) = 0;
    // A new zero-filled block of count * size bytes, or null.
    virtual void* AllocateZeroed(size_t count, size_t size) = 0;
    // The block moved or resized with its contents kept up to the smaller size, or null. A new size of 0
    // releases the block and returns null.
    virtual void* Reallocate(void* block, size_t size) = 0;
    // Releases a block; null is allowed.
    virtual void Free(void* block) = 0;

protected:
    ~IAllocator() = default;
};

// The C heap.
class SystemAllocator final : public IAllocator
{
public:
    void* Allocate(size_t size) override;
    void* AllocateZeroed(size_t count, size_t size) override;
    void* Reallocate(void* block, size_t size) override;
    void Free(void* block) override;
};

// The one process-wide system allocator; set up by the first call, never destroyed.
IAllocator& GetSystemAllocator();

} // namespace Orb
