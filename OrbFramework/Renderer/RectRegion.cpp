/*
 * Keeps a region as a singly linked list of disjoint half-open rectangles and draws every node
 * from one shared pool. AllocNode hands out pool slots in ring order and falls back to the heap
 * once all 512 slots are live; FreeNode puts slots back at the ring's tail and deletes heap nodes,
 * so every node must be released through FreeNode whatever its origin. AddRect keeps the list
 * disjoint by subtracting the new rectangle first. SubtractRect splits each overlapped node into
 * at most four pieces pushed at the head, and Intersect reuses it by collecting the cut-out
 * overlaps instead of freeing them.
 */
#include "OrbFramework/Renderer/RectRegion.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace Orb
{

namespace
{

using Node = RectRegion::Node;

// The process-wide node pool: built on the first node request, never freed (regions in static objects
// may give nodes back at exit). UI thread only.
struct NodePool
{
    // Null until the first AllocNode, which FreeNode also checks before treating an address as a
    // slot.
    Node* slots = nullptr;
    // A circular queue of free slot indices: the free ones are ring[ringHead] onward, freeCount of
    // them, wrapping at kPoolSize.
    uint16_t ring[RectRegion::kPoolSize];
    uint32_t ringHead = 0;
    uint32_t freeCount = 0;
    // Counts heap nodes as well as pool slots; peakCount is the highest value it has reached.
    uint32_t liveCount = 0;
    uint32_t peakCount = 0;
};

NodePool& Pool()
{
    static NodePool* pool = new NodePool();
    return *pool;
}

bool Overlaps(const Node& a, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Half-open test on each axis: node [0,10) against [10,20) gives 10 < 10 false, so rectangles
    // that only touch do not overlap.
    const bool x = a.left < left ? left < a.right : a.left < right;
    const bool y = a.top < top ? top < a.bottom : a.top < bottom;
    return x && y;
}

Node* NewNode(int32_t left, int32_t top, int32_t right, int32_t bottom, Node* next)
{
    Node* node = RectRegion::AllocNode();
    node->left = left;
    node->top = top;
    node->right = right;
    node->bottom = bottom;
    node->next = next;
    return node;
}

// The predecessor of node in the list from head, or null when node is the head (or absent).
Node* FindPredecessor(Node* head, const Node* node)
{
    for (Node* at = head; at != nullptr; at = at->next)
        if (at->next == node)
            return at;
    return nullptr;
}

} // namespace

// The source is left empty, so its destructor frees nothing.
RectRegion::RectRegion(RectRegion&& other) noexcept : mHead(std::exchange(other.mHead, nullptr)) {}

RectRegion& RectRegion::operator=(RectRegion&& other) noexcept
{
    if (this != &other)
    {
        // The self-check keeps a self-move from freeing the list it is about to keep.
        Clear();
        mHead = std::exchange(other.mHead, nullptr);
    }
    return *this;
}

RectRegion::~RectRegion()
{
    Clear();
}

Node* RectRegion::AllocNode()
{
    NodePool& pool = Pool();
    // Runs once: every slot goes on the ring in index order, so a fresh pool hands out slots 0, 1,
    // 2 and so on.
    if (pool.peakCount == 0 && pool.slots == nullptr)
    {
        pool.slots = new Node[kPoolSize];
        for (uint32_t i = 0; i < kPoolSize; ++i)
            pool.ring[i] = uint16_t(i);
        pool.ringHead = 0;
        pool.freeCount = kPoolSize;
    }
    // Counted before choosing the source, so heap nodes count as live too.
    ++pool.liveCount;
    if (pool.liveCount > pool.peakCount)
        pool.peakCount = pool.liveCount;
    Node* node;
    if (pool.freeCount != 0)
    {
        // Taken from the head: with head 0 and 512 free, slot 0 is returned, head becomes 1 and
        // 511 remain.
        node = &pool.slots[pool.ring[pool.ringHead]];
        pool.ringHead = (pool.ringHead + 1) % kPoolSize;
        --pool.freeCount;
    }
    else
        node = new Node;
    *node = Node{0, 0, 0, 0, nullptr};
    return node;
}

void RectRegion::FreeNode(Node* node)
{
    if (node == nullptr)
        return;
    NodePool& pool = Pool();
    // Only the pool's own slots go back to the ring: the address must lie inside the slot array on
    // both sides, or a heap node would be filed as a slot.
    const uintptr_t address = reinterpret_cast<uintptr_t>(node);
    const uintptr_t first = reinterpret_cast<uintptr_t>(pool.slots);
    const uintptr_t end = first + sizeof(Node) * kPoolSize;
    if (pool.slots != nullptr && address >= first && address < end && pool.freeCount < kPoolSize)
    {
        // Written at the tail: after one allocation (head 1, 511 free), freeing slot 0 writes
        // ring[(1 + 511) % 512] = ring[0] and restores 512 free, so freed slots are reused last.
        pool.ring[(pool.ringHead + pool.freeCount) % kPoolSize] = uint16_t((address - first) / sizeof(Node));
        ++pool.freeCount;
    }
    else
        delete node;
    --pool.liveCount;
}

RectRegion::PoolStatistics RectRegion::GetPoolStatistics()
{
    const NodePool& pool = Pool();
    return PoolStatistics{pool.freeCount, pool.liveCount, pool.peakCount, pool.ringHead};
}

void RectRegion::FreeList(Node* head)
{
    // The exchange reads next before the node is freed.
    while (head != nullptr)
        FreeNode(std::exchange(head, head->next));
}

Node* RectRegion::PushNew(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Each new node becomes the head, so pushed nodes come out in reverse order.
    mHead = NewNode(left, top, right, bottom, mHead);
    return mHead;
}

void RectRegion::AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (left >= right || top >= bottom)
        return;
    // Subtracting first keeps the nodes disjoint: adding (0,0,10,10) over (5,5,15,15) cuts the old
    // node down to its parts outside the new one, which then goes in whole.
    SubtractRect(left, top, right, bottom);
    PushNew(left, top, right, bottom);
}

void RectRegion::AddRect(const RectT<double>& rect)
{
    // For x 1.4 and width 2.4: left is trunc(1.9) = 1, width trunc(2.9) = 2, so right is 3.
    const int32_t left = TruncateToInt32(rect.x + 0.5);
    const int32_t top = TruncateToInt32(rect.y + 0.5);
    const int32_t right = int32_t(int64_t(left) + TruncateToInt32(rect.width + 0.5));
    const int32_t bottom = int32_t(int64_t(top) + TruncateToInt32(rect.height + 0.5));
    AddRect(left, top, right, bottom);
}

void RectRegion::SubtractRect(int32_t left, int32_t top, int32_t right, int32_t bottom, Node** collector)
{
    // An empty rectangle covers nothing. The overlap test alone would let it cut nodes into empty
    // pieces, which break the region's invariant (and the normalisation's banding).
    if (left >= right || top >= bottom)
        return;
    // The node before the one under test, needed to unlink it from a singly linked list.
    Node* predecessor = nullptr;
    Node* node = mHead;
    while (node != nullptr)
    {
        Node* const next = node->next;
        // Non-overlapping nodes stay as they are and become the predecessor.
        if (!Overlaps(*node, left, top, right, bottom))
        {
            predecessor = node;
            node = next;
            continue;
        }
        const bool wasHead = node == mHead;
        // Node (0,0,10,10) minus (2,3,5,20) gives top strip (0,0,10,3), then left (0,3,2,10) and
        // right (5,3,10,10); the node shrinks to the overlap (2,3,5,10) and is removed.
        if (node->top < top)
        {
            PushNew(node->left, node->top, node->right, top);
            node->top = top;
        }
        if (bottom < node->bottom)
        {
            PushNew(node->left, bottom, node->right, node->bottom);
            node->bottom = bottom;
        }
        // The side pieces use the already clamped top and bottom, so they never overlap the
        // full-width strips.
        if (node->left < left)
        {
            PushNew(node->left, node->top, left, node->bottom);
            node->left = left;
        }
        if (right < node->right)
        {
            PushNew(right, node->top, node->right, node->bottom);
            node->right = right;
        }
        // The pieces now stand before the node, so the head's predecessor must be searched for.
        Node* const before = wasHead ? FindPredecessor(mHead, node) : predecessor;
        // A null predecessor means the node is still the first, so next becomes the head.
        if (before == nullptr)
            mHead = next;
        else
            before->next = next;
        // The node now holds exactly the overlap, which is pushed at the front of the collector's
        // list.
        if (collector != nullptr)
        {
            node->next = *collector;
            *collector = node;
        }
        else
            FreeNode(node);
        // After an old head goes, the last pushed piece (or null) is what precedes next.
        if (wasHead && predecessor == nullptr)
            predecessor = before;
        // Pieces sit before the node and lie outside the rectangle, so the walk never revisits
        // them.
        node = next;
    }
}

void RectRegion::SubtractRegion(const RectRegion& other, Node** collector)
{
    for (const Node* at = other.mHead; at != nullptr; at = at->next)
        SubtractRect(at->left, at->top, at->right, at->bottom, collector);
}

void RectRegion::Intersect(const RectRegion& other)
{
    Node* collected = nullptr;
    // Because other's nodes are disjoint, the collected overlaps are exactly this region's
    // intersection with it; what stays in the list is the part outside, freed here.
    SubtractRegion(other, &collected);
    FreeList(std::exchange(mHead, collected));
}

void RectRegion::Append(const RectRegion& other)
{
    // Nothing is subtracted, so the result can hold overlapping nodes that GetCount and GetRects
    // report separately.
    for (const Node* at = other.mHead; at != nullptr; at = at->next)
        PushNew(at->left, at->top, at->right, at->bottom);
}

void RectRegion::Offset(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (Node* at = mHead; at != nullptr; at = at->next)
    {
        at->left += dx;
        at->right += dx;
        at->top += dy;
        at->bottom += dy;
    }
}

bool RectRegion::GetBounds(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const
{
    // Outputs are zeroed first, so an empty region yields all zeros.
    left = top = right = bottom = 0;
    if (mHead == nullptr)
        return false;
    left = mHead->left;
    top = mHead->top;
    right = mHead->right;
    bottom = mHead->bottom;
    // Grows the head's box over every other node.
    for (const Node* at = mHead->next; at != nullptr; at = at->next)
    {
        left = std::min(left, at->left);
        top = std::min(top, at->top);
        right = std::max(right, at->right);
        bottom = std::max(bottom, at->bottom);
    }
    return true;
}

int32_t RectRegion::GetCount() const
{
    int32_t count = 0;
    for (const Node* at = mHead; at != nullptr; at = at->next)
        ++count;
    return count;
}

void RectRegion::GetRects(IArray<RectT<int32_t>>& rects) const
{
    rects.Clear();
    for (const Node* at = mHead; at != nullptr; at = at->next)
        rects.Append(RectT<int32_t>(at->left, at->top, at->right - at->left, at->bottom - at->top));
}

bool RectRegion::IntersectsRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    // Stops at the first overlapping node; edges that only touch do not count.
    for (const Node* at = mHead; at != nullptr; at = at->next)
        if (Overlaps(*at, left, top, right, bottom))
            return true;
    return false;
}

bool RectRegion::IntersectsRectAt(const RectT<double>& rect, const PointT<double>& offset) const
{
    const double x = offset.x + rect.x;
    const double y = offset.y + rect.y;
    // Clamped to zero: rect x -10, width 5 at offset 0 gives left 0 and right -5, which the area
    // test below rejects.
    const double left = x < 0 ? 0 : x;
    const double top = y < 0 ? 0 : y;
    double right = x + rect.width;
    double bottom = y + rect.height;
    if (right > 2147483647.0)
        right = 2147483647.0;
    if (bottom > 2147483647.0)
        bottom = 2147483647.0;
    // Any width or height of at most this epsilon after clamping counts as no area.
    constexpr double kEpsilon = 2.220446049250313e-16;
    if (!(right - left > kEpsilon) || !(bottom - top > kEpsilon))
        return false;
    return IntersectsRect(RoundToInt32(left), RoundToInt32(top), RoundToInt32(right), RoundToInt32(bottom));
}

void RectRegion::Clear()
{
    FreeList(std::exchange(mHead, nullptr));
}

} // namespace Orb
