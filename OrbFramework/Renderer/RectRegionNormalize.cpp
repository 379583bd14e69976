// The normalisation pass of RectRegion: bands sorted by top, each sorted by left with touching
// neighbours merged, and equal columns of consecutive bands joined.
#include "OrbFramework/Renderer/RectRegion.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Orb
{

namespace
{

using Node = RectRegion::Node;

// Stable bubble sort by top: equal tops never swap.
void SortByTop(Node*& head)
{
    bool swapped = true;
    while (swapped)
    {
        swapped = false;
        for (Node** link = &head; *link != nullptr && (*link)->next != nullptr; link = &(*link)->next)
        {
            Node* a = *link;
            Node* b = a->next;
            if (b->top < a->top)
            {
                a->next = b->next;
                b->next = a;
                *link = b;
                swapped = true;
            }
        }
    }
}

// Cuts node at value: the lower piece becomes a new node, inserted after insertAfter when known, else
// after the last node from node on whose top lies above value, so the list stays sorted by top.
void Cut(Node* node, int32_t value, Node* insertAfter)
{
    Node* piece = RectRegion::AllocNode();
    piece->left = node->left;
    piece->top = value;
    piece->right = node->right;
    piece->bottom = node->bottom;
    node->bottom = value;
    Node* after = insertAfter;
    if (after == nullptr)
    {
        after = node;
        while (after->next != nullptr && after->next->top < value)
            after = after->next;
    }
    piece->next = after->next;
    after->next = piece;
}

// Splits nodes so that nodes sharing a top also share a bottom and no band overlaps the next. For
// A (0,0,10,10) followed by C (40,3,50,8), A's band ends at 3 where C starts, so A becomes
// (0,0,10,3) and the piece (0,3,10,10) is inserted after C.
void CutIntoBands(Node* head)
{
    int32_t bandBottom = 0;
    for (Node* node = head; node != nullptr; node = node->next)
    {
        // A later node that starts inside the current band but runs past its bottom is cut there;
        // its lower piece joins a later band.
        if (node != head && node->top < bandBottom && bandBottom < node->bottom)
        {
            Cut(node, bandBottom, nullptr);
            continue;
        }
        bandBottom = node->bottom;
        Node* following = node->next;
        while (following != nullptr && following->top == node->top)
        {
            bandBottom = std::min(bandBottom, following->bottom);
            following = following->next;
        }
        Node* insertAfter = nullptr;
        // The band ends where the next top begins, and the cut piece goes after that node so the
        // list stays sorted by top.
        if (following != nullptr && following->top < bandBottom)
        {
            bandBottom = following->top;
            insertAfter = following;
        }
        if (bandBottom < node->bottom)
            Cut(node, bandBottom, insertAfter);
    }
}

// Sorts each band by left with a bubble sort and merges horizontally touching neighbours.
void MergeWithinBands(Node*& head)
{
    Node** bandLink = &head;
    while (*bandLink != nullptr)
    {
        const int32_t top = (*bandLink)->top;
        bool swapped = true;
        while (swapped)
        {
            swapped = false;
            Node** link = bandLink;
            while (*link != nullptr)
            {
                Node* a = *link;
                Node* b = a->next;
                if (b == nullptr || b->top != top)
                    break;
                // a (10..20) and b (20..30): b.left equals a.right, so a widens to (10..30) and b
                // is freed; a is then compared with its new next.
                if (b->right == a->left || b->left == a->right)
                {
                    if (a->left > b->left)
                        a->left = b->left;
                    else
                        a->right = b->right;
                    a->next = b->next;
                    RectRegion::FreeNode(b);
                }
                else if (b->left < a->left)
                {
                    // Swaps the two, and the link moves on to a, now second.
                    a->next = b->next;
                    b->next = a;
                    *link = b;
                    link = &b->next;
                    swapped = true;
                }
                else
                    link = &a->next;
            }
        }
        // Skips to the first node of the next top.
        while (*bandLink != nullptr && (*bandLink)->top == top)
            bandLink = &(*bandLink)->next;
    }
}

// The run of consecutive nodes sharing start's bottom, which is one band once the bands are cut.
std::vector<Node*> CollectGroup(Node* start)
{
    std::vector<Node*> group;
    for (Node* at = start; at != nullptr && at->bottom == start->bottom; at = at->next)
        group.push_back(at);
    return group;
}

void Unlink(Node*& head, Node* node)
{
    if (head == node)
    {
        head = node->next;
        return;
    }
    for (Node* at = head; at != nullptr; at = at->next)
        if (at->next == node)
        {
            at->next = node->next;
            return;
        }
}

// Joins a node of one band with a node of the next that has the same left and right and starts at
// its bottom: the lower node grows upward and the upper one is unlinked and freed.
void CoalesceBands(Node*& head)
{
    if (head == nullptr)
        return;
    std::vector<Node*> upper = CollectGroup(head);
    // With a single band the next group is empty and the loop does not run.
    std::vector<Node*> lower = CollectGroup(upper.back()->next);
    while (!upper.empty() && !lower.empty())
    {
        size_t a = 0;
        size_t b = 0;
        for (;;)
        {
            Node* above = upper[a];
            Node* below = lower[b];
            // (0,0,10,5) above (0,5,10,9) becomes one node (0,0,10,9).
            if (below->top == above->bottom && below->left == above->left && below->right == above->right)
            {
                below->top = above->top;
                Unlink(head, above);
                RectRegion::FreeNode(above);
                ++a;
                ++b;
                if (a == upper.size() || b == lower.size())
                    break;
            }
            else if (b + 1 < lower.size())
                ++b;
            else
            {
                ++a;
                b = 0;
                if (a == upper.size())
                    break;
            }
        }
        // The grown lower band becomes the upper one, so a column spanning three or more bands
        // ends as one node.
        Node* next = lower.back()->next;
        upper = std::move(lower);
        lower = next != nullptr ? CollectGroup(next) : std::vector<Node*>();
    }
}

} // namespace

// The order matters: cutting needs the list sorted by top, and merging and coalescing need bands
// whose nodes share top and bottom.
void RectRegion::Normalize()
{
    SortByTop(mHead);
    CutIntoBands(mHead);
    MergeWithinBands(mHead);
    CoalesceBands(mHead);
}

} // namespace Orb
