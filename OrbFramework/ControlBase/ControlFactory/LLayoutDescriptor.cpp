#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"

namespace Orb
{

LLayoutDescriptor::LLayoutDescriptor()
{
    mSize[0].abs = 16.0;
    mSize[1].abs = 40.0;
}

int32_t LLayoutDescriptor::GetLayout(int32_t axis, PositionSpec& position, SizeSpec& size) const
{
    if (!IsAxis(axis))
        return E_INVALIDARG;
    position = Position(axis);
    size = Size(axis);
    return 0;
}

int32_t LLayoutDescriptor::SetLayout(int32_t axis, const PositionSpec& position, const SizeSpec& size)
{
    if (!IsAxis(axis))
        return E_INVALIDARG;
    Position(axis) = position;
    Size(axis) = size;
    return 0;
}

// The limits are copied only for a real axis (any other axis reaches Y through the accessors).
int32_t LLayoutDescriptor::GetMinSize(int32_t axis, SizeLimitSpec& limit) const
{
    return IsAxis(axis) ? (limit = MinSize(axis), 0) : E_INVALIDARG;
}

int32_t LLayoutDescriptor::SetMinSize(int32_t axis, const SizeLimitSpec& limit)
{
    return IsAxis(axis) ? (MinSize(axis) = limit, 0) : E_INVALIDARG;
}

int32_t LLayoutDescriptor::GetMaxSize(int32_t axis, SizeLimitSpec& limit) const
{
    return IsAxis(axis) ? (limit = MaxSize(axis), 0) : E_INVALIDARG;
}

int32_t LLayoutDescriptor::SetMaxSize(int32_t axis, const SizeLimitSpec& limit)
{
    return IsAxis(axis) ? (MaxSize(axis) = limit, 0) : E_INVALIDARG;
}

RCPtr<LLayoutDescriptor> LLayoutDescriptor::Clone() const
{
    // The copy constructor of the counted base gives the copy fresh counts.
    return RCPtr<LLayoutDescriptor>(new LLayoutDescriptor(*this));
}

} // namespace Orb
