// The array of counted references with write access to its objects. The same block of pointers is
// seen through two interfaces: as RCPtr elements (this class's own operations) and, through its
// ConstRCPtrArray base, as ConstRCPtr elements, so it can be handed to code that only reads.
#pragma once

#include "OrbFramework/Utilities/Storage/ConstRCPtrArray.h"

namespace Orb
{

// The RCPtr view's InsertAt, RemoveItem and RemoveLast hide the ConstRCPtr view's on purpose: through
// this class only RCPtr elements go in and come out; the other view stays reachable through its base.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

template <class T, uint32_t Grow = 1, uint32_t Slack = 0>
class RCPtrArray : public IArray<RCPtr<T>>, public ConstRCPtrArray<T, Grow, Slack>
{
    using ConstView = ConstRCPtrArray<T, Grow, Slack>;
    using WriteView = IArray<RCPtr<T>>;

public:
    using Element = RCPtr<T>;

    explicit RCPtrArray(uint32_t count = 0, uint32_t capacity = 0) : ConstView(count, capacity) {}
    RCPtrArray(const RCPtrArray& other) : ConstView(other) {}
    RCPtrArray& operator=(const RCPtrArray& other)
    {
        ConstView::operator=(other);
        return *this;
    }
    ~RCPtrArray() override = default;

    // The operations both views share (one signature serves both interfaces).
    uint32_t GetCount() const override { return ConstView::GetCount(); }
    uint32_t GetMaxCount() const override { return ConstView::GetMaxCount(); }
    int32_t SetCount(uint32_t n) override { return ConstView::SetCount(n); }
    int32_t InsertDefault(uint32_t index, uint32_t n) override { return ConstView::InsertDefault(index, n); }
    int32_t Remove(uint32_t index, uint32_t n) override { return ConstView::Remove(index, n); }
    int32_t Clear() override { return ConstView::Clear(); }
    int32_t Swap(uint32_t i, uint32_t j) override { return ConstView::Swap(i, j); }
    RCPtr<T>* GetData() override { return this->Elements(); }
    const RCPtr<T>* GetData() const override { return this->Elements(); }
    RCPtr<T>* GetFirst() const override { return GetCount() == 0 ? nullptr : this->Elements(); }
    RCPtr<T>* GetEnd() const override { return GetCount() == 0 ? nullptr : this->Elements() + GetCount(); }
    RCPtr<T>& GetAt(uint32_t index) override
    {
        this->CheckIndex(index);
        return this->Elements()[index];
    }
    const RCPtr<T>& GetAt(uint32_t index) const override
    {
        this->CheckIndex(index);
        return this->Elements()[index];
    }

    // The RCPtr view's own operations.
    int32_t InsertAt(uint32_t index, const RCPtr<T>& item) override
    {
        RCPtr<T> copy(item);
        const int32_t result = ConstView::InsertDefault(index, 1);
        if (result < 0)
            return result;
        this->Elements()[index].Swap(copy);
        return int32_t(index);
    }

    int32_t RemoveItem(uint32_t index, RCPtr<T>& out) override
    {
        if (index >= GetCount())
            ORB_THROW_OUT_OF_RANGE();
        this->TakeElement(index, out);
        return int32_t(GetCount());
    }

    int32_t RemoveLast(RCPtr<T>& out) override
    {
        const uint32_t count = GetCount();
        if (count == 0)
        {
            out.Reset();
            return E_FAIL;
        }
        this->TakeElement(count - 1, out);
        return int32_t(GetCount());
    }

    using WriteView::Advance;
    using WriteView::Append;
    using WriteView::AppendAll;
    using WriteView::Assign;
    using WriteView::Begin;
    using WriteView::CopyIn;
    using WriteView::Dereference;
    using WriteView::End;
    using WriteView::IndexOf;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

} // namespace Orb
