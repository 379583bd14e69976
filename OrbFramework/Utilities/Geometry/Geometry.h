// Rectangles (x, y, width, height) and points as plain values, with the few operations that decide how
// fractional coordinates become whole pixels. Integer coordinates are 32-bit. Width and height may be
// zero or negative: the types keep no invariant.
#pragma once

#include <cstdint>
#include <type_traits>

namespace Orb
{

// One double to a 32-bit coordinate: halves round away from zero; NaN and values below the range give
// the smallest value, values above it the largest.
int32_t RoundToInt32(double value);
// One float to a 32-bit coordinate: below -2^31 the smallest value, above 2^31 the largest (NaN the
// smallest), otherwise the value widened to double and rounded as RoundToInt32.
int32_t RoundToInt32(float value);
// The integer part (toward zero), saturated at the 32-bit range; NaN gives the smallest value.
int32_t TruncateToInt32(double value);
// Halves away from zero through a 64-bit integer, the result staying a double; the sign bit decides
// the direction, so -0.0 rounds as a negative value (to 0).
double RoundThrough64(double value);
// The clamps at which the conversions between coordinate types saturate: floats keep +-2^23 (every
// whole pixel exact), doubles +-2^52.
float ClampToFloatCoordinate(double value);
double ClampToDoubleCoordinate(double value);

template <class T> struct RectT;

namespace GeometryDetail
{
bool Intersect(RectT<int32_t>& out, const RectT<int32_t>& a, const RectT<int32_t>& b);
bool Intersect(RectT<double>& out, const RectT<double>& a, const RectT<double>& b);
void SnapToPixels(RectT<double>& rect);
void SnapToPixels(RectT<float>& rect);
float SnapDown(float value);
} // namespace GeometryDetail

template <class T> struct PointT
{
    T x{};
    T y{};

    constexpr PointT() = default;
    constexpr PointT(T x_, T y_) : x(x_), y(y_) {}

    PointT<int32_t> ToInt() const requires std::is_same_v<T, double>
    {
        return PointT<int32_t>(RoundToInt32(x), RoundToInt32(y));
    }

    PointT<int32_t> ToInt() const requires std::is_same_v<T, float>
    {
        return PointT<int32_t>(RoundToInt32(x), RoundToInt32(y));
    }

    PointT<double> ToDouble() const requires std::is_same_v<T, int32_t> { return PointT<double>(x, y); }
    // Every offset or scale a renderer receives as floats is widened this way.
    PointT<double> ToDouble() const requires std::is_same_v<T, float>
    {
        return PointT<double>(ClampToDoubleCoordinate(x), ClampToDoubleCoordinate(y));
    }
    PointT<float> ToFloat() const requires std::is_same_v<T, double>
    {
        return PointT<float>(ClampToFloatCoordinate(x), ClampToFloatCoordinate(y));
    }

    // In place, both coordinates with RoundThrough64.
    PointT& Round() requires std::is_same_v<T, double>
    {
        x = RoundThrough64(x);
        y = RoundThrough64(y);
        return *this;
    }

    // In place: each coordinate down to a whole number, with the relative tolerance of 2^-23 below one.
    void SnapToPixels() requires std::is_same_v<T, float>
    {
        x = GeometryDetail::SnapDown(x);
        y = GeometryDetail::SnapDown(y);
    }

    // x for axis 0, y for any other axis.
    T& operator[](int axis) { return axis == 0 ? x : y; }
    const T& operator[](int axis) const { return axis == 0 ? x : y; }

    bool operator==(const PointT&) const = default;
};

template <class T> struct RectT
{
    T x{};
    T y{};
    T width{};
    T height{};

    constexpr RectT() = default;
    constexpr RectT(T x_, T y_, T width_, T height_) : x(x_), y(y_), width(width_), height(height_) {}

    // Each of the four with RoundToInt32.
    operator RectT<int32_t>() const requires std::is_same_v<T, double>
    {
        return RectT<int32_t>(RoundToInt32(x), RoundToInt32(y), RoundToInt32(width), RoundToInt32(height));
    }
    operator RectT<int32_t>() const requires std::is_same_v<T, float>
    {
        return RectT<int32_t>(RoundToInt32(x), RoundToInt32(y), RoundToInt32(width), RoundToInt32(height));
    }
    operator RectT<float>() const requires std::is_same_v<T, int32_t>
    {
        return RectT<float>(ClampToFloatCoordinate(x), ClampToFloatCoordinate(y),
                            ClampToFloatCoordinate(width), ClampToFloatCoordinate(height));
    }
    // Exact: no 32-bit value reaches the clamp.
    operator RectT<double>() const requires std::is_same_v<T, int32_t>
    {
        return RectT<double>(x, y, width, height);
    }

    // Writes the intersection of a and b to out (always, so an empty result has a width or height of 0
    // or less) and returns whether it is not empty: integer rectangles need a width and height of at
    // least 1, double ones both above 2^-52.
    static bool Intersect(RectT& out, const RectT& a, const RectT& b) requires(!std::is_same_v<T, float>)
    {
        return GeometryDetail::Intersect(out, a, b);
    }

    // Makes the edges whole pixels: a negative width or height is first turned into a positive one at
    // the other edge; then each edge moves down to the whole number below it, except that an edge lying
    // within a relative 2^-52 below a whole number counts as that number.
    // The float form uses the tolerance 2^-23.
    void SnapToPixels() requires(!std::is_same_v<T, int32_t>) { GeometryDetail::SnapToPixels(*this); }

    T GetRight() const { return x + width; }
    T GetBottom() const { return y + height; }

    bool operator==(const RectT&) const = default;
};

using RectI = RectT<int32_t>;
using RectF = RectT<float>;
using RectD = RectT<double>;
using PointI = PointT<int32_t>;
using PointF = PointT<float>;
using PointD = PointT<double>;

} // namespace Orb
