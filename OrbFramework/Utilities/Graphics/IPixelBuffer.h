// Direct access to a block of pixels: its size, the bytes from one row to the next, and the address of
// a pixel for reading or writing.
#pragma once

#include <cstdint>

namespace Orb
{

template <class T> class IPixelBuffer
{
public:
    virtual T GetWidth() const = 0;
    virtual T GetHeight() const = 0;
    // In bytes.
    virtual T GetStride() const = 0;
    virtual const void* GetPixelAddress(T x, T y) const = 0;
    virtual void* GetWritablePixelAddress(T x, T y) = 0;

protected:
    ~IPixelBuffer() = default;
};

} // namespace Orb
