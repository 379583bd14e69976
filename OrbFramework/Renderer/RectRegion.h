// A set of pixels as a singly linked list of disjoint integer rectangles: the dirty region of windows
// and render contexts and the repaint areas of looks and scrolled controls. Built for the paint cycle's
// churn of small additions and subtractions, so nodes come from one process-wide pool of 512 slots and
// only spill to the heap beyond that. UI thread only: the pool is not locked.
#pragma once

#include "OrbFramework/Utilities/Geometry/Geometry.h"
#include "OrbFramework/Utilities/Storage/IArray.h"

#include <cstdint>

namespace Orb
{

class RectRegion
{
public:
    // One rectangle, edges half-open: left and top inside, right and bottom outside.
    struct Node
    {
        int32_t left;
        int32_t top;
        int32_t right;
        int32_t bottom;
        Node* next;
    };

    // What the node pool reports about itself, for tests and diagnostics.
    struct PoolStatistics
    {
        uint32_t freeCount;
        uint32_t liveCount;
        uint32_t peakCount;
        uint32_t ringHead;
    };
    static constexpr uint32_t kPoolSize = 512;

    RectRegion() = default;
    RectRegion(const RectRegion&) = delete;
    RectRegion& operator=(const RectRegion&) = delete;
    RectRegion(RectRegion&& other) noexcept;
    RectRegion& operator=(RectRegion&& other) noexcept;
    ~RectRegion();

    // Ignored when empty or inverted; else the area is first removed from the region and the rectangle
    // added whole as one new node at the head.
    void AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Edges from (x + 0.5), (y + 0.5), (width + 0.5) and (height + 0.5), each truncated toward zero.
    void AddRect(const RectT<double>& rect);
    // Removes the area; the removed pieces go to *collector when one is given, else back to the pool.
    void SubtractRect(int32_t left, int32_t top, int32_t right, int32_t bottom, Node** collector = nullptr);
    void SubtractRegion(const RectRegion& other, Node** collector = nullptr);
    // Keeps only what the other region covers.
    void Intersect(const RectRegion& other);
    // Copies of the other's nodes pushed at the head (reversed), without removing overlap.
    void Append(const RectRegion& other);
    void Offset(int32_t dx, int32_t dy);

    // false and all zeros for an empty region.
    bool GetBounds(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;
    int32_t GetCount() const;
    // Clears the array, then appends every node as (x, y, width, height) in list order.
    void GetRects(IArray<RectT<int32_t>>& rects) const;
    bool IntersectsRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    // The rectangle moved by the offset and clamped to the positive quadrant; false when that leaves
    // no area.
    bool IntersectsRectAt(const RectT<double>& rect, const PointT<double>& offset) const;
    // Reorders, cuts and merges the nodes into bands sorted by top, each sorted by left, with touching
    // neighbours merged; the covered area stays the same.
    void Normalize();
    void Clear();
    bool IsEmpty() const { return mHead == nullptr; }
    const Node* GetHead() const { return mHead; }

    // A zeroed node from the pool, or from the heap once the pool's 512 slots are all live.
    static Node* AllocNode();
    // Back to the pool when it is one of the pool's own slots, else deleted.
    static void FreeNode(Node* node);
    static PoolStatistics GetPoolStatistics();

private:
    Node* PushNew(int32_t left, int32_t top, int32_t right, int32_t bottom);
    static void FreeList(Node* head);

    Node* mHead = nullptr;
};

} // namespace Orb
