#include "OrbFramework/Utilities/Geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Orb
{

int32_t RoundToInt32(double value)
{
    if (!(value >= -2147483648.0)) // also NaN
        return INT32_MIN;
    if (value <= 2147483647.0)
        return static_cast<int32_t>(value >= 0 ? value + 0.5 : value - 0.5);
    return INT32_MAX;
}

int32_t RoundToInt32(float value)
{
    if (!(value >= -2147483648.0f)) // also NaN
        return INT32_MIN;
    if (value > 2147483648.0f)
        return INT32_MAX;
    return RoundToInt32(static_cast<double>(value));
}

int32_t TruncateToInt32(double value)
{
    if (!(value > -2147483649.0)) // also NaN
        return INT32_MIN;
    if (!(value < 2147483648.0))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

double RoundThrough64(double value)
{
    const double shifted = std::signbit(value) ? value - 0.5 : value + 0.5;
    if (!(shifted > -9223372036854775808.0 && shifted < 9223372036854775808.0))
        return static_cast<double>(INT64_MIN);
    return static_cast<double>(static_cast<int64_t>(shifted));
}

float ClampToFloatCoordinate(double value)
{
    return static_cast<float>(std::clamp(value, -8388608.0, 8388608.0));
}

double ClampToDoubleCoordinate(double value)
{
    return std::clamp(value, -4503599627370496.0, 4503599627370496.0);
}

namespace GeometryDetail
{

namespace
{

constexpr double kEpsilon = 2.220446049250313e-16; // 2^-52

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Truncation through a 64-bit integer; what a 64-bit integer cannot hold (also NaN) gives its smallest
// value, as the processor's conversion does, instead of an undefined conversion.
double TruncateThrough64(double value)
{
    if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0))
        return static_cast<double>(INT64_MIN);
    return static_cast<double>(static_cast<int64_t>(value));
}

double Snap(double value)
{
    return value >= 0 ? TruncateThrough64(value + value * kEpsilon)
                      : TruncateThrough64(value - (value * kEpsilon + 1));
}

constexpr float kFloatEpsilon = 1.1920929e-7f; // 2^-23

// The float form of Snap, in single precision; what an int32 cannot hold saturates.
float SnapFloat(float value)
{
    const float shifted = value >= 0 ? value + value * kFloatEpsilon : value - (value * kFloatEpsilon + 1);
    if (!(shifted > -2147483648.0f && shifted < 2147483648.0f))
        return shifted >= 0 ? 2147483648.0f : -2147483648.0f;
    return static_cast<float>(static_cast<int32_t>(shifted));
}

} // namespace

float SnapDown(float value)
{
    return SnapFloat(value);
}

// Both snaps: a negative extent turned round at the other edge, then each edge snapped down.
template <class T, class Snapper> void SnapEdges(RectT<T>& rect, Snapper snap)
{
    if (rect.width < 0)
    {
        rect.x += rect.width;
        rect.width = -rect.width;
    }
    if (rect.height < 0)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    const T right = snap(rect.x + rect.width);
    const T bottom = snap(rect.y + rect.height);
    rect.x = snap(rect.x);
    rect.y = snap(rect.y);
    rect.width = right - rect.x;
    rect.height = bottom - rect.y;
}

void SnapToPixels(RectT<float>& rect)
{
    SnapEdges(rect, SnapFloat);
}

bool Intersect(RectT<int32_t>& out, const RectT<int32_t>& a, const RectT<int32_t>& b)
{
    // Edges in 64 bits: a rectangle near the end of the range must not wrap around.
    const int64_t left = std::max(a.x, b.x);
    const int64_t top = std::max(a.y, b.y);
    const int64_t right = std::min(int64_t(a.x) + a.width, int64_t(b.x) + b.width);
    const int64_t bottom = std::min(int64_t(a.y) + a.height, int64_t(b.y) + b.height);
    out.x = static_cast<int32_t>(left);
    out.y = static_cast<int32_t>(top);
    out.width = ClampToInt32(right - left);
    out.height = ClampToInt32(bottom - top);
    return out.width >= 1 && out.height >= 1;
}

bool Intersect(RectT<double>& out, const RectT<double>& a, const RectT<double>& b)
{
    const double left = std::max(a.x, b.x);
    const double top = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width);
    const double bottom = std::min(a.y + a.height, b.y + b.height);
    out.x = left;
    out.y = top;
    out.width = right - left;
    out.height = bottom - top;
    return out.width > kEpsilon && out.height > kEpsilon;
}

void SnapToPixels(RectT<double>& rect)
{
    SnapEdges(rect, Snap);
}

} // namespace GeometryDetail

} // namespace Orb
