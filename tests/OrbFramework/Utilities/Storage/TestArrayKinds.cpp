// The behaviour every array kind shares through IArray, and where the kinds differ by design.
#include "OrbFramework/Utilities/Storage/Array.h"
#include "OrbFramework/Utilities/Storage/ArrayBuffer.h"
#include "OrbFramework/Utilities/Storage/ArrayBufferM.h"
#include "OrbFramework/Utilities/Storage/ConstRCPtrArray.h"
#include "OrbFramework/Utilities/Storage/LRCPtrArray.h"
#include "OrbFramework/Utilities/Storage/RCPtrArray.h"
#include "OrbFramework/Utilities/Storage/SimpleFixedArray.h"
#include "OrbFramework/Utilities/Storage/Variant.h"
#include "Support/CountedObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orb;
using OrbTest::CountedObject;
using OrbTest::HookedObject;

namespace
{

// How a kind is filled and read in these tests, and what its results are.
template <class ArrayType> struct KindTraits;

// These are the defaults for value arrays. Append returns the new count, Remove(count, 0) is
// accepted, and index errors are thrown as Orb::Exception. KindTraits specializations override
// only where a kind differs.
template <class ArrayType> struct ValueKind
{
    using Element = int32_t;
    static Element Make(int v) { return v; }
    static int Read(const Element& e) { return e; }
    static constexpr bool appendReturnsIndex = false;
    static constexpr bool removeAtEndWithZeroRefused = false;
    static constexpr bool standardIndexError = false;
};

// Array<int32_t> differs in all three: Append returns the new element's index, Remove at the end
// with count 0 returns E_INVALIDARG, and index errors come as std::out_of_range.
template <> struct KindTraits<Array<int32_t>> : ValueKind<Array<int32_t>>
{
    static constexpr bool appendReturnsIndex = true;
    static constexpr bool removeAtEndWithZeroRefused = true;
    static constexpr bool standardIndexError = true;
};
template <> struct KindTraits<ArrayBuffer<int32_t>> : ValueKind<ArrayBuffer<int32_t>>
{
};
template <> struct KindTraits<ArrayBufferM<int32_t, 4>> : ValueKind<ArrayBufferM<int32_t, 4>>
{
};
template <> struct KindTraits<SimpleFixedArray<int32_t, 16>> : ValueKind<SimpleFixedArray<int32_t, 16>>
{
};

// Pointer kinds box each value in a new CountedObject. Read maps a null element to -1 so
// default-opened holes are visible in Values.
template <class Pointer> struct PointerKind
{
    using Element = Pointer;
    static Element Make(int v) { return Element(new CountedObject(v)); }
    static int Read(const Element& e) { return e ? e->GetValue() : -1; }
    static constexpr bool appendReturnsIndex = true;
    static constexpr bool removeAtEndWithZeroRefused = false;
    static constexpr bool standardIndexError = false;
};
template <> struct KindTraits<RCPtrArray<CountedObject>> : PointerKind<RCPtr<CountedObject>>
{
};
template <> struct KindTraits<ConstRCPtrArray<CountedObject>> : PointerKind<ConstRCPtr<CountedObject>>
{
};
template <> struct KindTraits<RCPtrArray<CountedObject, 256, 256>> : PointerKind<RCPtr<CountedObject>>
{
};

template <class ArrayType> class ArrayKinds : public ::testing::Test
{
protected:
    using Traits = KindTraits<ArrayType>;
    using Element = typename Traits::Element;

    // The results of Append are ignored here; AppendInsertAndTheirResults checks them.
    void Fill(std::initializer_list<int> values)
    {
        for (int v : values)
            array.Append(Traits::Make(v));
    }
    std::vector<int> Values() const
    {
        std::vector<int> values;
        for (uint32_t i = 0; i < array.GetCount(); ++i)
            values.push_back(Traits::Read(array.GetAt(i)));
        return values;
    }
    // For kinds with standard errors, any std::out_of_range passes. Otherwise the exception must
    // be an Orb::Exception<std::out_of_range> whose text begins with "Out of Range : " (rfind at
    // position 0 is a prefix test). Any other exception type escapes and fails the test.
    template <class F> void ExpectIndexError(F f)
    {
        if (Traits::standardIndexError)
        {
            EXPECT_THROW(f(), std::out_of_range);
        }
        else
        {
            try
            {
                f();
                ADD_FAILURE() << "no exception";
            }
            catch (const Orb::Exception<std::out_of_range>& e)
            {
                EXPECT_EQ(std::string(e.what()).rfind("Out of Range : ", 0), 0u) << e.what();
            }
        }
    }

    ArrayType array;
};

using Kinds = ::testing::Types<Array<int32_t>, ArrayBuffer<int32_t>, ArrayBufferM<int32_t, 4>,
                               SimpleFixedArray<int32_t, 16>, RCPtrArray<CountedObject>,
                               ConstRCPtrArray<CountedObject>, RCPtrArray<CountedObject, 256, 256>>;
TYPED_TEST_SUITE(ArrayKinds, Kinds);

// On an empty array every position is null, and Advance from null stays null. Begin still records
// the array as the iterator's owner.
TYPED_TEST(ArrayKinds, EmptyArrayHasNullPositions)
{
    auto& a = this->array;
    EXPECT_EQ(a.GetCount(), 0u);
    EXPECT_EQ(a.GetFirst(), nullptr);
    EXPECT_EQ(a.GetEnd(), nullptr);
    EXPECT_EQ(a.Advance(a.GetFirst(), 1), nullptr);
    EXPECT_EQ(a.Clear(), 0);
    typename IIterable<typename TestFixture::Element>::Iterator it;
    EXPECT_EQ(a.Begin(it).position, nullptr);
    EXPECT_EQ(it.owner, &a);
    EXPECT_EQ(a.End(it).position, nullptr);
}

// Worked sequence: appending 1 and 3 returns 0 and 1 as indices, or 1 and 2 as counts. Inserting 2
// at 1 gives {1, 2, 3}, and inserting 4 at index 3 (equal to the count) appends it. Index 5 is one
// past the count and is refused.
TYPED_TEST(ArrayKinds, AppendInsertAndTheirResults)
{
    using Traits = typename TestFixture::Traits;
    auto& a = this->array;
    EXPECT_EQ(a.Append(Traits::Make(1)), Traits::appendReturnsIndex ? 0 : 1);
    EXPECT_EQ(a.Append(Traits::Make(3)), Traits::appendReturnsIndex ? 1 : 2);
    EXPECT_EQ(a.InsertAt(1, Traits::Make(2)), Traits::appendReturnsIndex ? 1 : 3);
    EXPECT_EQ(a.InsertAt(3, Traits::Make(4)), Traits::appendReturnsIndex ? 3 : 4) << "index = count appends";
    EXPECT_EQ(a.InsertAt(5, Traits::Make(9)), E_INVALIDARG) << "index one above the count";
    EXPECT_EQ(a.InsertDefault(5, 1), E_INVALIDARG);
    EXPECT_EQ(this->Values(), (std::vector<int>{1, 2, 3, 4}));
    // The inserted value is a reference into the array itself. It must be read before the elements
    // shift, or the new first element would not be 4.
    EXPECT_EQ(a.InsertAt(0, a.GetAt(3)), Traits::appendReturnsIndex ? 0 : 5)
        << "an element of the array itself";
    EXPECT_EQ(this->Values(), (std::vector<int>{4, 1, 2, 3, 4}));
}

// Inserting two defaults at 1 shifts 2 and 3 to indices 3 and 4, and the count becomes 5. Indices
// 1 and 2 are not checked because their default reads differently per kind: 0 for values, -1 for
// null pointers.
TYPED_TEST(ArrayKinds, InsertDefaultOpensElementsInPlace)
{
    auto& a = this->array;
    this->Fill({1, 2, 3});
    EXPECT_EQ(a.InsertDefault(1, 2), 5);
    // An insertion of zero elements at the end is accepted and leaves the count at 5.
    EXPECT_EQ(a.InsertDefault(5, 0), 5);
    const std::vector<int> values = this->Values();
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[3], 2);
    EXPECT_EQ(values[4], 3);
}

TYPED_TEST(ArrayKinds, RemoveRangesAndTheirLimits)
{
    using Traits = typename TestFixture::Traits;
    auto& a = this->array;
    this->Fill({1, 2, 3, 4, 5});
    // Removing two from index 1 drops 2 and 3, leaving three elements.
    EXPECT_EQ(a.Remove(1, 2), 3);
    EXPECT_EQ(this->Values(), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(a.Remove(3, 0), Traits::removeAtEndWithZeroRefused ? E_INVALIDARG : 3);
    EXPECT_EQ(a.Remove(0, 0), 3);
    // A range running past the end (2 + 2 > 3) throws for pointer kinds and returns E_INVALIDARG
    // for value kinds. Either way the contents stay as they were.
    if constexpr (!std::is_same_v<typename Traits::Element, int32_t>)
    {
        this->ExpectIndexError([&] { a.Remove(2, 2); });
    }
    else
    {
        EXPECT_EQ(a.Remove(2, 2), E_INVALIDARG);
    }
    EXPECT_EQ(this->Values(), (std::vector<int>{1, 4, 5})) << "a refused removal changes nothing";
}

TYPED_TEST(ArrayKinds, BadIndicesAreRefusedNotRead)
{
    using Element = typename TestFixture::Element;
    auto& a = this->array;
    this->Fill({1, 2});
    this->ExpectIndexError([&] { a.GetAt(2); });
    // The const overload of GetAt is checked separately from the non-const one.
    this->ExpectIndexError([&] { static_cast<const decltype(a)&>(a).GetAt(100); });
    Element out;
    this->ExpectIndexError([&] { a.RemoveItem(2, out); });
    EXPECT_EQ(a.Swap(0, 2), E_INVALIDARG);
    EXPECT_EQ(a.Swap(2, 0), E_INVALIDARG);
    this->ExpectIndexError([&] { a.Dereference(a.GetEnd()); });
    // A null position must also throw, though only some std::exception is required.
    EXPECT_THROW(a.Dereference(nullptr), std::exception);
    EXPECT_EQ(this->Values(), (std::vector<int>{1, 2}));
    EXPECT_EQ(a.Swap(0, 1), 0);
    EXPECT_EQ(this->Values(), (std::vector<int>{2, 1}));
}

TYPED_TEST(ArrayKinds, AdvanceClampsToTheArray)
{
    auto& a = this->array;
    this->Fill({1, 2, 3});
    auto* first = a.GetFirst();
    EXPECT_EQ(a.Advance(first, 2), first + 2);
    EXPECT_EQ(a.Advance(first, 3), a.GetEnd());
    // Steps past either end clamp to the array, and INT32_MIN must not overflow below the first
    // element.
    EXPECT_EQ(a.Advance(first, 1000), a.GetEnd());
    EXPECT_EQ(a.Advance(a.GetEnd(), -1000), first);
    EXPECT_EQ(a.Advance(first + 1, -1), first);
    EXPECT_EQ(a.Advance(first, INT32_MIN), first);
}

TYPED_TEST(ArrayKinds, RemoveItemAndRemoveLastHandOutTheElement)
{
    using Traits = typename TestFixture::Traits;
    auto& a = this->array;
    this->Fill({1, 2, 3});
    // out starts holding 50 to show that RemoveItem overwrites it.
    typename TestFixture::Element out = Traits::Make(50);
    // RemoveItem returns the remaining count, 2, and hands out the removed 1. RemoveLast then
    // returns 1 and hands out 3.
    EXPECT_EQ(a.RemoveItem(0, out), 2);
    EXPECT_EQ(Traits::Read(out), 1);
    EXPECT_EQ(a.RemoveLast(out), 1);
    EXPECT_EQ(Traits::Read(out), 3);
    EXPECT_EQ(this->Values(), (std::vector<int>{2}));
}

TYPED_TEST(ArrayKinds, AppendAllAndAssignCopyFromAnyIterable)
{
    using Traits = typename TestFixture::Traits;
    auto& a = this->array;
    this->Fill({1, 2});
    // The source is a plain Array of the same element type, to show that any IIterable of that
    // element is accepted.
    Array<typename Traits::Element> source;
    source.Append(Traits::Make(7));
    source.Append(Traits::Make(8));
    EXPECT_EQ(a.AppendAll(source), 4);
    EXPECT_EQ(this->Values(), (std::vector<int>{1, 2, 7, 8}));
    EXPECT_EQ(a.AppendAll(Array<typename Traits::Element>()), 4);
    // Appending the array to itself gives 8, so the four source elements must be taken before the
    // array grows.
    EXPECT_EQ(a.AppendAll(a), 8) << "appending itself";
    EXPECT_EQ(this->Values(), (std::vector<int>{1, 2, 7, 8, 1, 2, 7, 8}));
    EXPECT_EQ(a.Assign(source), 2);
    EXPECT_EQ(this->Values(), (std::vector<int>{7, 8}));
    EXPECT_EQ(a.Assign(a), 2);
    // SetCount grows to 4, then trims back to 1, keeping only the first element, 7.
    EXPECT_EQ(a.SetCount(4), 4);
    EXPECT_EQ(a.SetCount(1), 1);
    EXPECT_EQ(this->Values(), (std::vector<int>{7}));
}

// Pointer arrays: references held, handed out and released.
class PointerArrays : public ::testing::Test
{
protected:
    // The destroyed log and the live count are static and shared across tests. SetUp clears the
    // log and records the live count, so TearDown catches only this test's leaks.
    void SetUp() override
    {
        CountedObject::Destroyed().clear();
        aliveBefore = CountedObject::Alive();
    }
    void TearDown() override { EXPECT_EQ(CountedObject::Alive(), aliveBefore) << "every reference released"; }

    int aliveBefore = 0;
};

// Reference counts traced: the local holds 1, plus two appends = 3, and null adds none. Trimming
// to 1 drops one (2). Assigning into the opened slot adds one (3). The copy references elements 0
// and 2 again (5). Leaving the scope returns to 1.
TEST_F(PointerArrays, EachElementHoldsOneReference)
{
    auto object = CountedObject::Make(1);
    {
        RCPtrArray<CountedObject> array;
        array.Append(object);
        array.Append(object);
        array.Append(nullptr);
        EXPECT_EQ(object->GetCount(), 3);
        EXPECT_EQ(array.IndexOf(object), 0);
        // IndexOf compares objects, not values, so a different object that also holds 1 is not
        // found.
        EXPECT_EQ(array.IndexOf(CountedObject::Make(1)), -1);
        EXPECT_EQ(array.SetCount(1), 1);
        EXPECT_EQ(object->GetCount(), 2);
        EXPECT_EQ(array.SetCount(3), 3);
        EXPECT_FALSE(array.GetAt(2)) << "growing adds null elements";
        array.GetAt(2) = object; // filling an opened element is a smart-pointer assignment
        EXPECT_EQ(object->GetCount(), 3);
        RCPtrArray<CountedObject> copy(array);
        EXPECT_EQ(object->GetCount(), 5);
    }
    EXPECT_EQ(object->GetCount(), 1);
}

TEST_F(PointerArrays, RemoveReleasesInIndexOrderAndRemoveItemHandsTheReferenceOver)
{
    RCPtrArray<CountedObject> array;
    for (int i = 0; i < 5; ++i)
        array.Append(CountedObject::Make(i));
    // Remove returns the remaining count, 2 (values 0 and 4), and objects 1, 2 and 3 go in index
    // order.
    EXPECT_EQ(array.Remove(1, 3), 2);
    EXPECT_EQ(CountedObject::Destroyed(), (std::vector<int>{1, 2, 3}));

    RCPtr<CountedObject> out = CountedObject::Make(9);
    EXPECT_EQ(array.RemoveItem(1, out), 1);
    EXPECT_EQ(CountedObject::Destroyed(), (std::vector<int>{1, 2, 3, 9})) << "out's old object is released";
    EXPECT_EQ(out->GetValue(), 4);
    EXPECT_EQ(out->GetCount(), 1) << "the array's reference moved, none was added";
    EXPECT_EQ(array.RemoveItem(0, out), 0);
    EXPECT_EQ(out->GetValue(), 0);
    // On an empty array RemoveLast returns E_FAIL and still clears out.
    EXPECT_EQ(array.RemoveLast(out), E_FAIL);
    EXPECT_FALSE(out) << "RemoveLast on an empty array leaves out null";
}

// An element whose destructor removes another element of the same array: every way out that drops
// elements releases them only once the array is whole again, in index order.
struct ReentrantRemovalCase
{
    // The name also becomes the instantiated test's name and its printed form.
    const char* name;
    int hookAt; // the element (of 0..4) whose release removes the victim
    int victim; // the value it removes, when the array still holds it
    // The array pointer is taken by reference so that the Destructor case can delete the array and
    // set it to null.
    std::function<void(RCPtrArray<CountedObject>*&)> removal;
    std::vector<int> remaining;
    // This is compared against only the first entries of the destroyed log.
    std::vector<int> destroyed;
};

// Printing just the name keeps GoogleTest's parameter output readable.
void PrintTo(const ReentrantRemovalCase& c, std::ostream* os)
{
    *os << c.name;
}

// Inheriting PointerArrays brings its leak check into every parameterized case.
class ReentrantRemoval : public PointerArrays, public ::testing::WithParamInterface<ReentrantRemovalCase>
{
};

// Removes the element holding value from the array, through the view that outlives the RCPtr view
// while the array is being destroyed.
void RemoveValue(IArray<ConstRCPtr<CountedObject>>& array, int value)
{
    // The first match is removed and the search stops. No match is a no-op, which happens when the
    // victim has already gone.
    for (uint32_t i = 0; i < array.GetCount(); ++i)
    {
        const ConstRCPtr<CountedObject>& element = array.GetAt(i);
        if (element && element->GetValue() == value)
        {
            array.Remove(i, 1);
            return;
        }
    }
}

TEST_P(ReentrantRemoval, ReleasesOnlyWhenTheArrayIsWhole)
{
    const ReentrantRemovalCase& c = GetParam();
    // The array lives on the heap so the Destructor case can delete it inside the removal. The
    // hook reaches it through the const view.
    auto* array = new RCPtrArray<CountedObject>;
    IArray<ConstRCPtr<CountedObject>>& view = *array;
    for (int i = 0; i < 5; ++i)
    {
        if (i == c.hookAt)
            array->Append(
                RCPtr<CountedObject>(new HookedObject(i, [&view, &c] { RemoveValue(view, c.victim); })));
        else
            array->Append(CountedObject::Make(i));
    }
    // After the removal, the surviving contents are compared, and deleting the array releases
    // whatever is left.
    c.removal(array);
    if (array != nullptr)
    {
        std::vector<int> values;
        for (uint32_t i = 0; i < array->GetCount(); ++i)
            values.push_back(array->GetAt(i) ? array->GetAt(i)->GetValue() : -1);
        EXPECT_EQ(values, c.remaining);
        delete array;
    }
    // The destroyed list of the removal alone: the remaining elements go with the array above.
    std::vector<int> destroyed = CountedObject::Destroyed();
    // Truncating to the expected length leaves out the releases caused by delete array above.
    destroyed.resize(c.destroyed.size());
    EXPECT_EQ(destroyed, c.destroyed);
}

// In RemoveRange, Remove(1, 3) returns 2, the count before the hook's removal. Releasing 2 runs
// its hook first, so 0 goes before 2 is logged: {1, 0, 2, 3}. In ShrinkingSetCount, 2's hook takes
// 0 ahead of 2, 3 and 4. In Clear and Destructor, 0's hook finds no 4, because the array is
// already empty, so all five go in index order. In the last case hookAt 9 matches no index, so no
// element is hooked.
INSTANTIATE_TEST_SUITE_P(
    PointerArrays, ReentrantRemoval,
    ::testing::Values(
        ReentrantRemovalCase{
            "RemoveRange", 2, 0, [](auto*& a) { EXPECT_EQ(a->Remove(1, 3), 2); }, {4}, {1, 0, 2, 3}},
        ReentrantRemovalCase{
            "ShrinkingSetCount", 2, 0, [](auto*& a) { EXPECT_EQ(a->SetCount(2), 2); }, {1}, {0, 2, 3, 4}},
        ReentrantRemovalCase{"Clear", 0, 4, [](auto*& a) { EXPECT_EQ(a->Clear(), 0); }, {}, {0, 1, 2, 3, 4}},
        ReentrantRemovalCase{"Destructor",
                             0,
                             4,
                             [](auto*& a)
                             {
                                 delete a;
                                 a = nullptr;
                             },
                             {},
                             {0, 1, 2, 3, 4}},
        ReentrantRemovalCase{
            "RemoveItemIntoAHolderOfTheHook",
            9,
            0,
            [](auto*& a)
            {
                // out holds an object whose release removes element 0: it goes last
                RCPtrArray<CountedObject>* array = a;
                // out's old object is released only after RemoveItem has taken element 4 out. Its
                // hook then removes 0, so 0 is logged before 9, and 4 goes when out leaves the
                // lambda.
                RCPtr<CountedObject> out(new HookedObject(
                    9, [array] { RemoveValue(*static_cast<IArray<ConstRCPtr<CountedObject>>*>(array), 0); }));
                // The array goes from five to {0, 1, 2, 3}. The hook then removes 0, giving 3.
                EXPECT_EQ(a->RemoveItem(4, out), 3) << "the count once out's old object is gone";
                EXPECT_EQ(out->GetValue(), 4);
            },
            {1, 2, 3},
            {0, 9, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerArrays, RemovePastTheEndChangesNothing)
{
    RCPtrArray<CountedObject> array;
    for (int i = 0; i < 3; ++i)
        array.Append(CountedObject::Make(i));
    try
    {
        // Index 1 plus 5 exceeds the count of 3. The error is raised by the shared ConstRCPtrArray
        // code, whose name and file appear in the message.
        array.Remove(1, 5);
        FAIL() << "no exception";
    }
    catch (const Orb::Exception<std::out_of_range>& e)
    {
        const std::string text = e.what();
        EXPECT_NE(text.find("Orb::ConstRCPtrArray<"), std::string::npos) << text;
        EXPECT_NE(text.find("OrbFramework/Utilities/Storage/ConstRCPtrArray : Line "), std::string::npos)
            << text;
    }
    EXPECT_EQ(array.GetCount(), 3u);
    EXPECT_TRUE(CountedObject::Destroyed().empty()) << "validated before anything was released";
}

TEST_F(PointerArrays, RemoveItemErrorNamesTheView)
{
    RCPtrArray<CountedObject> array;
    RCPtr<CountedObject> out;
    ConstRCPtr<CountedObject> constOut;
    IArray<ConstRCPtr<CountedObject>>& constView = array;
    try
    {
        // Through the RCPtr view, the message names RCPtrArray and RemoveItem. Through the const
        // view, it names ConstRCPtrArray instead.
        array.RemoveItem(0, out);
        FAIL();
    }
    catch (const Orb::ExceptionBase& e)
    {
        EXPECT_EQ(std::string(e.What()).rfind("Out of Range : Orb::RCPtrArray<", 0), 0u) << e.What();
        EXPECT_NE(
            std::string(e.What()).find("::RemoveItem : OrbFramework/Utilities/Storage/RCPtrArray : Line "),
            std::string::npos)
            << e.What();
    }
    try
    {
        constView.RemoveItem(0, constOut);
        FAIL();
    }
    catch (const Orb::ExceptionBase& e)
    {
        EXPECT_EQ(std::string(e.What()).rfind("Out of Range : Orb::ConstRCPtrArray<", 0), 0u) << e.What();
    }
}

TEST_F(PointerArrays, BothViewsShareOneBlock)
{
    RCPtrArray<CountedObject> array;
    array.Append(CountedObject::Make(1));
    IArray<ConstRCPtr<CountedObject>>& constView = array;
    // An element appended through the const view shows up through the RCPtr view, since both read
    // the same storage.
    EXPECT_EQ(constView.Append(ConstRCPtr<CountedObject>(CountedObject::Make(2))), 1);
    EXPECT_EQ(array.GetCount(), 2u);
    EXPECT_EQ(array.GetAt(1)->GetValue(), 2);
    EXPECT_EQ(static_cast<const void*>(constView.GetData()), static_cast<const void*>(array.GetData()));
    EXPECT_EQ(constView.Swap(0, 1), 0);
    EXPECT_EQ(array.GetAt(0)->GetValue(), 2);
    // After the swap, object 2 still has only the reference held by the array.
    EXPECT_EQ(array.GetAt(0)->GetCount(), 1) << "a swap moves pointers, not references";
    EXPECT_EQ(constView.Swap(0, 5), E_INVALIDARG);
}

TEST_F(PointerArrays, ConstructionWithCountAndReservation)
{
    ConstRCPtrArray<CountedObject> nulls(3);
    EXPECT_EQ(nulls.GetCount(), 3u);
    EXPECT_FALSE(nulls.GetAt(2));
    // The second constructor argument is a reservation, so 256 elements fill exactly 256 slots.
    RCPtrArray<CountedObject, 256, 256> ring(256, 256);
    EXPECT_EQ(ring.GetCount(), 256u);
    EXPECT_EQ(ring.GetCapacity(), 256u);
    RCPtrArray<CountedObject> exact(0, 100);
    EXPECT_EQ(exact.GetCapacity(), 0u) << "with slack 0 a reservation beyond the count is given back";
}

TEST_F(PointerArrays, GrowthStepAndSlackOf256)
{
    RCPtrArray<CountedObject, 256, 256> array;
    auto object = CountedObject::Make(0);
    array.Append(object);
    // With growth step 256, the first Append reserves 256 slots at once.
    EXPECT_EQ(array.GetCapacity(), 256u);
    for (int i = 1; i < 257; ++i)
        array.Append(object);
    EXPECT_EQ(array.GetCapacity(), 512u) << "the 257th element";
    EXPECT_EQ(array.SetCount(256), 256);
    // 256 spare slots is within the slack of 256, so the block stays.
    EXPECT_EQ(array.GetCapacity(), 512u);
    EXPECT_EQ(array.SetCount(255), 255);
    EXPECT_EQ(array.GetCapacity(), 256u) << "257 spare elements exceed the slack";
    EXPECT_EQ(array.SetCount(0), 0);
    // After clearing, 256 spare slots is within the slack again, so capacity stays 256 rather than
    // going to 0.
    EXPECT_EQ(array.GetCapacity(), 256u);
    // Trimming released every array reference, leaving only the local one.
    EXPECT_EQ(object->GetCount(), 1);
}

TEST_F(PointerArrays, GrowOneSlackZeroFitsExactly)
{
    RCPtrArray<CountedObject> array;
    for (int i = 0; i < 5; ++i)
    {
        array.Append(CountedObject::Make(i));
        // The default step of 1 and slack of 0 keep the capacity equal to the count.
        EXPECT_EQ(array.GetCapacity(), uint32_t(i + 1));
    }
    array.Clear();
    EXPECT_EQ(array.GetCapacity(), 0u);
}

TEST_F(PointerArrays, ReferenceCountedArrayLivesAsLongAsItsHolders)
{
    // LRCPtrArray is itself reference counted. Constructing it with a count gives that many null
    // entries.
    RCPtr<LRCPtrArray<CountedObject>> looks(new LRCPtrArray<CountedObject>(3));
    EXPECT_EQ(looks->GetCount(), 3u) << "constructed with a count it holds that many null entries";
    EXPECT_FALSE(looks->GetAt(0));
    looks->GetAt(1) = CountedObject::Make(5);
    RCPtr<LRCPtrArray<CountedObject>> second = looks;
    looks = nullptr;
    EXPECT_EQ(CountedObject::Alive(), aliveBefore + 1);
    second = nullptr;
    // Dropping looks alone leaves the array alive through second. The last release destroys the
    // array and with it object 5.
    EXPECT_EQ(CountedObject::Destroyed(), (std::vector<int>{5})) << "the last release destroys the array";
}

TEST(ValueArrays, StandardArrayErrorsAreTheVectorsOwn)
{
    Array<int32_t> array;
    int32_t out = 0;
    try
    {
        array.RemoveLast(out);
        FAIL();
    }
    catch (const std::out_of_range& e)
    {
        // The expected text is the standard library's own message for a bad vector subscript.
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
    // An empty Array has no data block.
    EXPECT_EQ(array.GetData(), nullptr);
}

TEST(ValueArrays, SetCountZeroesNewElements)
{
    ArrayBuffer<int32_t> buffer;
    buffer.Append(5);
    // Shrinking to 0 keeps the space where 5 was, so the next growth must zero it rather than
    // expose the old value.
    buffer.SetCount(0);
    EXPECT_EQ(buffer.SetCount(3), 3);
    EXPECT_EQ(buffer.GetAt(0), 0);
    ArrayBufferM<int32_t, 4> inlineFirst;
    inlineFirst.Append(5);
    inlineFirst.SetCount(0);
    // Growing to 6 takes the buffer past its four inline elements, and both ends must still read
    // as 0.
    inlineFirst.SetCount(6);
    EXPECT_EQ(inlineFirst.GetAt(0), 0);
    EXPECT_EQ(inlineFirst.GetAt(5), 0);
    Array<double> values;
    values.SetCount(2);
    EXPECT_EQ(values.GetAt(1), 0.0);
}

TEST(ValueArrays, PoolListsGrowInStepsAndKeepTheirSlack)
{
    // The object pools' free lists: growth step 32, slack 1600 elements.
    ArrayBuffer<uint32_t, 32, 1600> list;
    list.Append(1);
    EXPECT_EQ(list.GetCapacity(), 32u);
    for (uint32_t i = 0; i < 40; ++i)
        list.Append(i);
    EXPECT_EQ(list.GetCapacity(), 64u);
    list.SetCount(1);
    EXPECT_EQ(list.GetCapacity(), 64u) << "within the slack the block stays";
    ArrayBuffer<uint32_t> exact;
    exact.SetCount(3);
    // With the default step and slack, the capacity is exactly the requested count.
    EXPECT_EQ(exact.GetCapacity(), 3u);
}

TEST(ValueArrays, ArrayBufferMMovesBetweenInlineStorageAndBuffer)
{
    ArrayBufferM<int8_t, 4> bytes;
    for (int8_t i = 1; i <= 4; ++i)
        bytes.Append(i);
    const int8_t* inlineData = bytes.GetData();
    // Capacity counts heap slots only, so four inline elements report 0.
    EXPECT_EQ(bytes.GetCapacity(), 0u) << "four elements need no heap block";
    // The fifth element moves the contents to a 5-slot heap block.
    EXPECT_EQ(bytes.Append(5), 5);
    EXPECT_NE(bytes.GetData(), inlineData);
    EXPECT_EQ(bytes.GetCapacity(), 5u);
    int8_t out = 0;
    // Dropping back to four moves the elements into the inline storage and frees the heap block.
    // The same inline pointer returns, and the values are kept.
    EXPECT_EQ(bytes.RemoveLast(out), 4);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(bytes.GetData(), inlineData);
    EXPECT_EQ(bytes.GetCapacity(), 0u);
    for (int8_t i = 0; i < 4; ++i)
        EXPECT_EQ(bytes.GetAt(i), i + 1);
    ArrayBufferM<int8_t, 4> copy(bytes);
    EXPECT_TRUE(copy.IsEqual(bytes));
}

TEST(ValueArrays, SimpleFixedArrayStopsAtItsCapacity)
{
    SimpleFixedArray<int8_t, 8> fixed(6);
    EXPECT_EQ(fixed.GetMaxCount(), 8u);
    // SetCount past the capacity of 8 clamps and returns 8.
    EXPECT_EQ(fixed.SetCount(9), 8);
    EXPECT_EQ(fixed.GetCount(), 8u);
    EXPECT_EQ(fixed.SetCount(6), 6);
    SimpleFixedArray<int8_t, 8> five(5);
    // 6 + 5 = 11 exceeds 8, so AppendAll returns E_FAIL, yet the count is left at the capacity.
    EXPECT_EQ(fixed.AppendAll(five), E_FAIL);
    EXPECT_EQ(fixed.GetCount(), 8u) << "the count was raised to the capacity";
    EXPECT_EQ(fixed.InsertDefault(0, 1), E_INVALIDARG);
    SimpleFixedArray<int8_t, 8> tooMany(20);
    // Constructing with 20 clamps to 8 in the same way.
    EXPECT_EQ(tooMany.GetCount(), 8u);
}

TEST(ValueArrays, IsEqualAndCopyIn)
{
    Array<Orb::Variant> a, b;
    EXPECT_TRUE(a.IsEqual(b));
    Orb::Variant v;
    v.SetInt32(1);
    a.Append(v);
    EXPECT_FALSE(a.IsEqual(b));
    b.Append(v);
    EXPECT_TRUE(a.IsEqual(b));
    // Setting the copy's value as a uint32 1 makes it unequal to the int32 1, so the comparison
    // depends on the value's type as well as its number.
    b.GetAt(0).SetUInt32(1);
    EXPECT_FALSE(a.IsEqual(b));

    Array<int8_t> message;
    message.SetCount(6);
    const int8_t source[] = {1, 2, 3, 4};
    // Copying four elements in at index 4 of a 6-element array fits only two. It returns 2 and
    // puts source[1] at index 5.
    EXPECT_EQ(message.CopyIn(source, 4, 4), 2u);
    EXPECT_EQ(message.GetAt(5), 2);
    // Index 6 equals the count, so nothing is copied. CopyIn never grows the array, so the count
    // stays 6.
    EXPECT_EQ(message.CopyIn(source, 6, 4), 0u);
    EXPECT_EQ(message.CopyIn(source, 0, 4), 4u);
    EXPECT_EQ(message.GetAt(3), 4);
    EXPECT_EQ(message.GetCount(), 6u);
}

} // namespace
