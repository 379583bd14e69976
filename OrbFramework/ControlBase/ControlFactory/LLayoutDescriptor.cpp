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

int32_t LLayoutDescriptor::GetMinSize(int32_t axis, SizeLimitSpec& limit) const
{
    if (!IsAxis(axis))
        return E_INVALIDARG;
    limit = MinSize(axis);
    return 0;
}

int32_t LLayoutDescriptor::SetMinSize(int32_t axis, const SizeLimitSpec& limit)
{
    if (!IsAxis(axis))
        return E_INVALIDARG;
    MinSize(axis) = limit;
    return 0;
}

int32_t LLayoutDescriptor::GetMaxSize(int32_t axis, SizeLimitSpec& limit) const
{
    if (!IsAxis(axis))
        return E_INVALIDARG;
    limit = MaxSize(axis);
    return 0;
}

int32_t LLayoutDescriptor::SetMaxSize(int32_t axis, const SizeLimitSpec& limit)
{
    if (!IsAxis(axis))
        return E_INVALIDARG;
    MaxSize(axis) = limit;
    return 0;
}

RCPtr<LLayoutDescriptor> LLayoutDescriptor::Clone() const
{
    // The copy constructor of the counted base gives the copy fresh counts.
    return RCPtr<LLayoutDescriptor>(new LLayoutDescriptor(*this));
}

} // namespace Orb
