// The one-byte-per-pixel buffer of glyph bitmaps and atlases: what Create copies from a caller's data,
// and how SetHeight grows, shrinks and fails.
#include "OrbFramework/Renderer/FontRenderer/LPixelBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

using namespace Orb;

namespace
{

// Hands out blocks up to a byte limit and refuses larger ones, as a heap that is out of memory would.
template <class T> struct LimitedAllocator
{
    using value_type = T;
    static inline size_t limit = SIZE_MAX;

    LimitedAllocator() = default;
    template <class U> LimitedAllocator(const LimitedAllocator<U>&) {}
    T* allocate(size_t n)
    {
        if (n * sizeof(T) > limit)
            throw std::bad_alloc();
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) { std::allocator<T>().deallocate(p, n); }
    bool operator==(const LimitedAllocator&) const { return true; }
};

using LimitedBuffer = LPixelBuffer<unsigned char, LimitedAllocator<unsigned char>>;

template <class Buffer> std::vector<unsigned char> Bytes(const Buffer& buffer)
{
    const unsigned char* data = buffer.GetData();
    return data == nullptr ? std::vector<unsigned char>()
                           : std::vector<unsigned char>(data, data + size_t(buffer.GetHeight()) *
                                                                         size_t(buffer.GetStride()));
}

} // namespace

// The caller's data holds height x stride bytes, on the heap here so that reading past them is caught.
TEST(LPixelBuffer, CreateReadsNoMoreThanTheCallersRowsHold)
{
    const struct
    {
        const char* what;
        int32_t width;
        int32_t height;
        int32_t stride;
        std::vector<unsigned char> data;
        bool noData; // a null data pointer
        int32_t expectStride;
        std::vector<unsigned char> pixels;
    } cases[] = {
        {"rows as wide as the stride", 2, 2, 2, {1, 2, 3, 4}, false, 2, {1, 2, 3, 4}},
        {"padded rows, the padding kept", 2, 2, 3, {1, 2, 9, 3, 4, 9}, false, 3, {1, 2, 9, 3, 4, 9}},
        {"a stride below the width: each pixel where the caller put it, nothing read past the data",
         3,
         2,
         2,
         {1, 2, 3, 4},
         false,
         3,
         {1, 2, 3, 3, 4, 0}},
        {"a stride below the width, three rows",
         4,
         3,
         1,
         {5, 6, 7},
         false,
         4,
         {5, 6, 7, 0, 6, 7, 0, 0, 7, 0, 0, 0}},
        {"data of stride 0 holds nothing", 2, 2, 0, {0xAA}, false, 2, {0, 0, 0, 0}},
        {"no data: zero, the stride rounded to 16", 5, 2, 0, {}, true, 16, std::vector<unsigned char>(32, 0)},
        {"negative sizes count as 0", -3, -1, -2, {0xAA}, false, 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An exact-size copy, so that a read past its end is a read past a heap block.
        const std::unique_ptr<unsigned char[]> data(c.noData ? nullptr : new unsigned char[c.data.size()]);
        std::copy(c.data.begin(), c.data.end(), data.get());
        const RCPtr<LGlyphBitmap> buffer =
            LGlyphBitmap::Create(c.width, c.height, c.stride, c.noData ? nullptr : data.get());
        EXPECT_EQ(buffer->GetStride(), c.expectStride);
        EXPECT_EQ(Bytes(*buffer), c.pixels);
    }
}

TEST(LPixelBuffer, SetHeightGrowsWithZeroRowsAndFailsWithoutPixels)
{
    const struct
    {
        const char* what;
        int32_t width;
        int32_t stride;
        int32_t rows;
        size_t limit; // bytes the heap hands out in one block
        int32_t result;
        int32_t height; // afterwards
        std::vector<unsigned char> pixels;
    } cases[] = {
        {"grows, new rows zero", 2, 2, 3, SIZE_MAX, 0, 3, {1, 2, 3, 4, 0, 0}},
        {"shrinks", 2, 2, 1, SIZE_MAX, 0, 1, {1, 2}},
        {"to no rows", 2, 2, 0, SIZE_MAX, 0, 0, {}},
        {"a negative count is refused", 2, 2, -1, SIZE_MAX, E_FAIL, 2, {1, 2, 3, 4}},
        {"rows of no bytes hold no pixels", 0, 0, 3, SIZE_MAX, E_FAIL, 3, {}},
        {"no rows of no bytes", 0, 0, 0, SIZE_MAX, 0, 0, {}},
        {"memory refused: the rows there were stay", 2, 2, 50, 16, E_FAIL, 2, {1, 2, 3, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> start = {1, 2, 3, 4};
        LimitedAllocator<unsigned char>::limit = SIZE_MAX;
        const RCPtr<LimitedBuffer> buffer = LimitedBuffer::Create(c.width, c.width == 0 ? 0 : 2, c.stride,
                                                                  c.width == 0 ? nullptr : start.data());
        LimitedAllocator<unsigned char>::limit = c.limit;
        EXPECT_EQ(buffer->SetHeight(c.rows), c.result);
        LimitedAllocator<unsigned char>::limit = SIZE_MAX;
        EXPECT_EQ(buffer->GetHeight(), c.height);
        EXPECT_EQ(Bytes(*buffer), c.pixels);
    }
}
