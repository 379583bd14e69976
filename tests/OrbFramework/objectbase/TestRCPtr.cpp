/*
 * Tests RCPtr and ConstRCPtr. Copying shares a shareable object and raises its count, assignment
 * and moving transfer references, and assigning the same object changes nothing. An object marked
 * unshareable is instead copied through CreateCopy for each further holder. The copy must be of
 * the pointer's class, or the new holder throws and releases it. DynamicCast gives an empty
 * pointer on a mismatch and leaves counts unchanged.
 */
#include "OrbFramework/objectbase/RCPtr.h"

#include "Support/TrackedObjects.h"

#include <gtest/gtest.h>

using OrbTest::CopiesToStranger;
using OrbTest::Copyable;
using OrbTest::Tracked;

TEST(RCPtr, CopyingSharesAShareableObject)
{
    int destroyed = 0;
    Orb::RCPtr<Tracked> first(new Tracked(&destroyed));
    Orb::RCPtr<Tracked> second(first);
    Orb::ConstRCPtr<Tracked> third = second;
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first.Get(), third.Get());
    EXPECT_EQ(first->GetReferenceCount(), 3);
    second->SetValue(5);
    EXPECT_EQ(third->GetValue(), 5) << "holders share one object, no copy";
    first.Reset();
    second.Reset();
    EXPECT_EQ(destroyed, 0);
    third.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(RCPtr, AssignmentOfTheSameObjectChangesNoCount)
{
    Orb::RCPtr<Tracked> first(new Tracked());
    Orb::RCPtr<Tracked> second(first);
    auto& alias = first;
    // Assigning a holder to itself, or to another holder of the same object, leaves the count at
    // 2.
    first = alias;
    EXPECT_EQ(first->GetReferenceCount(), 2);
    first = second;
    EXPECT_EQ(first->GetReferenceCount(), 2);
}

TEST(RCPtr, AssignmentTakesTheNewReferenceAndDropsTheOld)
{
    int destroyed = 0;
    Orb::RCPtr<Tracked> target(new Tracked(&destroyed, 1));
    Orb::RCPtr<Tracked> source(new Tracked(&destroyed, 2));
    target = source;
    // The old target, value 1, had only this holder, so it is destroyed.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(target->GetValue(), 2);
    EXPECT_EQ(source->GetReferenceCount(), 2);
    target = Orb::RCPtr<Tracked>();
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(source->GetReferenceCount(), 1);
    Orb::ConstRCPtr<Orb::LRefCountedObject> base;
    // The converting assignment, from RCPtr<Tracked> to ConstRCPtr<LRefCountedObject>, also takes
    // a reference.
    base = source; // converting assignment
    EXPECT_EQ(source->GetReferenceCount(), 2);
    base = nullptr;
    EXPECT_EQ(source->GetReferenceCount(), 1);
}

TEST(RCPtr, MovingTransfersTheReference)
{
    Orb::RCPtr<Tracked> first(new Tracked());
    Orb::RCPtr<Tracked> second(std::move(first));
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(second->GetReferenceCount(), 1);
    Orb::ConstRCPtr<Orb::LRefCountedObject> base(std::move(second));
    EXPECT_EQ(base->GetReferenceCount(), 1);
}

TEST(RCPtr, UnshareableObjectIsCopiedForEveryFurtherHolder)
{
    int destroyed = 0;
    Copyable::copies = 0;
    Orb::RCPtr<Copyable> first(new Copyable(&destroyed, 3));
    first->SetUnshareable(true);
    // Copying from an unshareable holder calls CreateCopy. second gets a new, shareable Copyable
    // with value 3, and first keeps count 1.
    Orb::RCPtr<Copyable> second(first);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(Copyable::copies, 1);
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_FALSE(first->IsShareable());
    EXPECT_EQ(second->GetReferenceCount(), 1);
    EXPECT_TRUE(second->IsShareable());
    EXPECT_EQ(second->GetValue(), 3);
    second.Reset();
    first.Reset();
    EXPECT_EQ(destroyed, 2) << "an unshareable object is released and destroyed normally";
}

TEST(RCPtr, UnshareableObjectWithoutCopyRefusesAFurtherHolder)
{
    int destroyed = 0;
    Orb::RCPtr<Tracked> first(new Tracked(&destroyed));
    first->SetUnshareable(true);
    try
    {
        // Tracked has no CreateCopy of its own, so the base's logic error escapes the constructor.
        Orb::RCPtr<Tracked> second(first);
        FAIL() << "no throw";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("CreateCopy() not implemented for RefCountedObject"),
                  std::string::npos);
    }
    EXPECT_EQ(first->GetReferenceCount(), 1) << "the failed holder gives its reference back";
    Orb::RCPtr<Tracked> target;
    // Assignment throws in the same way and leaves target empty.
    EXPECT_THROW(target = first, std::logic_error);
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(first->GetReferenceCount(), 1);
    first.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(RCPtr, UnshareFailsWhenTheCopyIsNotOfThePointerClass)
{
    int destroyed = 0;
    // CopiesToStranger copies to a plain Tracked, which is not a Copyable. Unshare therefore
    // throws with the object's class name, and the stranger copy is released, making destroyed 1.
    Orb::RCPtr<Copyable> first(new CopiesToStranger(&destroyed));
    first->SetUnshareable(true);
    try
    {
        Orb::RCPtr<Copyable> second(first);
        FAIL() << "no throw";
    }
    catch (const std::logic_error& e)
    {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind(
                      "Logic Error : class OrbTest::Copyable : Orb::ConstRCPtr<OrbTest::Copyable>::Unshare : "
                      "OrbFramework/objectbase/RCPtr : Line ",
                      0),
                  0u)
            << text;
    }
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(destroyed, 1) << "the stranger copy was released";
    first.Reset();
    EXPECT_EQ(destroyed, 2);
}

TEST(DynamicCast, EmptyOrMismatchedGivesEmptyAndChangesNoCount)
{
    struct Other : public virtual Orb::LRefCountedObject
    {
    };
    Orb::ConstRCPtr<Orb::LRefCountedObject> empty;
    EXPECT_TRUE(Orb::DynamicCast<Tracked>(empty).IsEmpty());

    Orb::ConstRCPtr<Orb::LRefCountedObject> object(new Tracked());
    EXPECT_TRUE(Orb::DynamicCast<Other>(object).IsEmpty());
    EXPECT_EQ(object->GetReferenceCount(), 1);
    {
        auto asTracked = Orb::DynamicCast<Tracked>(object);
        ASSERT_FALSE(asTracked.IsEmpty());
        EXPECT_EQ(object->GetReferenceCount(), 2);
    }
    EXPECT_EQ(object->GetReferenceCount(), 1);

    Orb::RCPtr<Orb::LRefCountedObject> writable(new Tracked());
    // Casting from a writable RCPtr gives a writable RCPtr, so SetValue can be called.
    Orb::RCPtr<Tracked> writableTracked = Orb::DynamicCast<Tracked>(writable);
    writableTracked->SetValue(9);
    EXPECT_EQ(writableTracked->GetValue(), 9);
}

TEST(RCPtr, ComparesByObject)
{
    Orb::RCPtr<Tracked> a(new Tracked());
    Orb::RCPtr<Tracked> b(new Tracked());
    Orb::ConstRCPtr<Tracked> a2(a);
    EXPECT_TRUE(a == a2);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(Orb::RCPtr<Tracked>() == nullptr);
    // operator< orders distinct objects, so exactly one of a < b and b < a is true.
    EXPECT_NE(a < b, b < a);
}
