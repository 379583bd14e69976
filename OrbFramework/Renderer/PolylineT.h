// Vertex lists that a renderer may turn into a cached device path. The cache is keyed by the object's
// address and is valid while the changed flag is clear: the owner sets the flag whenever it edits the
// list, the renderer that rebuilds its cache clears it.
#pragma once

#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/ArrayBuffer.h"

#include <cstdint>

namespace Orb
{

template <class T> class PolylineT
{
public:
    // Starts changed: a list made where a freed one lived must not inherit that one's cached path.
    PolylineT() = default;
    PolylineT(const PolylineT& other) : mVertices(other.mVertices), mLineWidth(other.mLineWidth) {}
    PolylineT& operator=(const PolylineT& other)
    {
        mVertices = other.mVertices;
        mLineWidth = other.mLineWidth;
        mChanged = true;
        return *this;
    }

    // The cache key: the object's address, pointer-wide.
    static uintptr_t GetHandle(const PolylineT& polyline) { return reinterpret_cast<uintptr_t>(&polyline); }

    ArrayBuffer<PointT<T>>& GetVertices() { return mVertices; }
    const ArrayBuffer<PointT<T>>& GetVertices() const { return mVertices; }
    void AddVertex(const PointT<T>& vertex)
    {
        mVertices.Append(vertex);
        mChanged = true;
    }
    void ClearVertices()
    {
        mVertices.SetCount(0);
        mChanged = true;
    }

    float GetLineWidth() const { return mLineWidth; }
    void SetLineWidth(float width)
    {
        mLineWidth = width;
        mChanged = true;
    }

    bool IsChanged() const { return mChanged; }
    void SetChanged(bool changed) { mChanged = changed; }

private:
    ArrayBuffer<PointT<T>> mVertices;
    float mLineWidth = 1.0f;
    bool mChanged = true;
};

} // namespace Orb
