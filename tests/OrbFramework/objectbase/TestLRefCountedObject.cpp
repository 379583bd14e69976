/*
 * Tests the reference counting in LRefCountedObject and the small classes built on it. An object
 * starts at count 0, each holder or AddRef raises the count, and the Release that brings it to 0
 * destroys the object, which Tracked reports through a counter the test owns. Internal references
 * are a second count for references that also sit inside the ordinary count. The ReleaseHook cases
 * trace when the ReleaseInternalReferences hook runs as the last outer reference goes, and whether
 * the object dies. Later tests cover the Undo and CreateCopy errors, SetUnshareable, ToString,
 * tags, LHolder and LWrapper.
 */
#include "OrbFramework/objectbase/LRefCountedObject.h"

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LHolder.h"
#include "OrbFramework/objectbase/LTaggableObject.h"
#include "OrbFramework/objectbase/LWrapper.h"
#include "Support/TrackedObjects.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using OrbTest::Hooked;
using OrbTest::Tracked;

namespace
{

// Copies what() into a std::string so the tests can check prefixes with rfind.
std::string TextOf(const std::exception& e)
{
    return e.what();
}

} // namespace

TEST(LRefCountedObject, FirstPointerMakesCountOneAndLastReleaseDestroys)
{
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    // A new object stays at 0 until its first holder. AddRef and Release return the new count, so
    // they give 2 and then 1 here.
    EXPECT_EQ(object->GetReferenceCount(), 0);
    {
        Orb::ConstRCPtr<Tracked> held(object);
        EXPECT_EQ(object->GetReferenceCount(), 1);
        EXPECT_EQ(object->AddRef(), 2);
        EXPECT_EQ(object->Release(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);

    auto* manual = new Tracked(&destroyed);
    manual->AddRef();
    // The Release that reaches zero destroys the object and returns 0.
    EXPECT_EQ(manual->Release(), 0) << "Release reports 0 when it destroys";
    EXPECT_EQ(destroyed, 2);
}

TEST(LRefCountedObject, UndoAndCreateCopyThrowTheLogicErrors)
{
    Orb::ConstRCPtr<Tracked> held(new Tracked());
    try
    {
        // Undo is non-const, so the const holder's object is cast; the base implementation throws.
        const_cast<Tracked*>(held.Get())->Undo();
        FAIL() << "Undo did not throw";
    }
    catch (const std::logic_error& e)
    {
        // The expected prefix holds the message, the base's qualified function and its source
        // path. The line number is left unchecked.
        EXPECT_EQ(TextOf(e).rfind(
                      "Logic Error : Undo() not implemented for RefCountedObject : "
                      "Orb::LRefCountedObject::Undo : OrbFramework/objectbase/LRefCountedObject : Line ",
                      0),
                  0u)
            << e.what();
    }
    try
    {
        held->CreateCopy();
        FAIL() << "CreateCopy did not throw";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_EQ(TextOf(e).rfind("Logic Error : CreateCopy() not implemented for RefCountedObject : "
                                  "Orb::LRefCountedObject::CreateCopy : ",
                                  0),
                  0u)
            << e.what();
    }
}

TEST(LRefCountedObject, SetUnshareableRefusesASharedObject)
{
    Orb::RCPtr<Tracked> first(new Tracked());
    {
        // Two holders make the count 2, so requesting unshareable throws and the object stays
        // shareable. Requesting shareable is accepted regardless.
        Orb::RCPtr<Tracked> second(first);
        try
        {
            first->SetUnshareable(true);
            FAIL() << "no throw";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_EQ(TextOf(e).rfind("Runtime Error : Orb::LRefCountedObject::SetUnshareable : ", 0), 0u)
                << e.what();
        }
        EXPECT_TRUE(first->IsShareable());
        EXPECT_NO_THROW(first->SetUnshareable(false));
    }
    // With one holder left (count 1), becoming unshareable succeeds.
    EXPECT_NO_THROW(first->SetUnshareable(true));
    EXPECT_FALSE(first->IsShareable());
    first->SetUnshareable(false);
    EXPECT_TRUE(first->IsShareable());

    Tracked unheld;
    // An object no holder ever took has count 0, and it may become unshareable.
    EXPECT_NO_THROW(unheld.SetUnshareable(true)) << "count 0";
}

TEST(LRefCountedObject, DefaultReleaseInternalReferencesReportsWhetherOnlyOneOuterReferenceExists)
{
    Orb::RCPtr<Tracked> held(new Tracked());
    // The default returns S_OK with one holder and no internal reference. After one internal
    // reference is added, or a second holder is taken, it returns E_FAIL.
    EXPECT_EQ(held->ReleaseInternalReferences(), Orb::S_OK);
    held->AddInternalReferences(1);
    EXPECT_EQ(held->GetInternalReferenceCount(), 1);
    EXPECT_EQ(held->ReleaseInternalReferences(), Orb::E_FAIL);
    held->AddInternalReferences(-1);
    EXPECT_EQ(held->GetInternalReferenceCount(), 0);
    Orb::RCPtr<Tracked> second(held);
    EXPECT_EQ(held->ReleaseInternalReferences(), Orb::E_FAIL);
}

// A self-reference counted as internal, as a registration holds its owner.
struct ReleaseHookCase
{
    // These are references the test takes beyond the internal ones; the first of them is the one
    // the test releases.
    int outerReferences;
    int internalReferences;
    bool hookDropsInternal;
    int expectedHookCalls;
    bool expectedDestroyed;
};

// GoogleTest calls this to print a case's parameter in failure output.
void PrintTo(const ReleaseHookCase& c, std::ostream* os)
{
    *os << c.outerReferences << " outer, " << c.internalReferences << " internal"
        << (c.hookDropsInternal ? ", the hook drops one" : "");
}

class ReleaseHook : public testing::TestWithParam<ReleaseHookCase>
{
};

TEST_P(ReleaseHook, RunsOnlyWhenTheLastOuterReferenceGoes)
{
    const ReleaseHookCase c = GetParam();
    int destroyed = 0;
    auto* object = new Hooked(&destroyed);
    object->AddRef(); // the outer reference this test releases
    for (int i = 1; i < c.outerReferences; ++i)
        object->AddRef();
    for (int i = 0; i < c.internalReferences; ++i)
    {
        object->AddRef();
        // Each internal reference is also an ordinary count, so the count becomes outer plus
        // internal. For {1, 2, ...} that is 3, of which 2 are internal.
        object->AddInternalReferences(1);
    }
    int remainingInternal = c.internalReferences;
    object->onHook = [&]
    {
        if (!c.hookDropsInternal)
            return;
        while (remainingInternal > 0)
        {
            // The decrement comes before Release, so the tidy-up below will not release the same
            // reference again.
            --remainingInternal;
            object->AddInternalReferences(-1);
            object->Release(); // re-enters Release on the same object: the hook must not run again
        }
    };
    const int32_t hooksBefore = object->hookCalls;
    // Drops the first outer reference; remaining is the count that Release returns.
    const int32_t remaining = object->Release();
    EXPECT_EQ(destroyed == 1, c.expectedDestroyed);
    if (!c.expectedDestroyed)
    {
        EXPECT_EQ(object->hookCalls - hooksBefore, c.expectedHookCalls);
        // A surviving object's returned count equals its current count.
        EXPECT_EQ(remaining, object->GetReferenceCount());
        // Tidy up whatever is left.
        object->onHook = nullptr;
        // Releasing the leftover internal references and the extra outer ones makes every case end
        // with exactly one destruction.
        while (remainingInternal-- > 0)
        {
            object->AddInternalReferences(-1);
            object->Release();
        }
        for (int i = 1; i < c.outerReferences; ++i)
            object->Release();
    }
    else
    {
        EXPECT_EQ(remaining, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

// Trace {1, 2, true, 1, true}: the count is 3, and Release takes it to 2 with no outer reference
// left, so the hook runs once. It then drops both internal references, reaching 0 and destroying
// the object. For {2, 1, true, 0, false}, Release takes 3 to 2 while an outer reference remains,
// so the hook does not run.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseHook,
    testing::Values(ReleaseHookCase{1, 0, false, 0, true}, // no internal references: plain release
                    ReleaseHookCase{1, 2, true, 1, true},  // hook drops both: destroyed by the same Release
                    ReleaseHookCase{1, 2, false, 1,
                                    false},                // hook drops none: survives with the internal ones
                    ReleaseHookCase{2, 1, true, 0, false}, // another outer reference remains: no hook
                    ReleaseHookCase{1, 1, true, 1, true}));

TEST(LRefCountedObject, HookRunsOnceEvenWhenItReleasesTheObjectRepeatedly)
{
    int destroyed = 0;
    auto* object = new Hooked(&destroyed);
    object->AddRef();
    for (int i = 0; i < 3; ++i)
    {
        object->AddRef();
        object->AddInternalReferences(1);
    }
    object->onHook = [&]
    {
        // The hook releases each of the three internal references in turn and expects no nested
        // hook call while doing so.
        for (int i = 0; i < 3; ++i)
        {
            object->AddInternalReferences(-1);
            object->Release();
            EXPECT_EQ(object->hookCalls, 1);
        }
    };
    object->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(LRefCountedObject, DefaultToStringNamesTheMostDerivedClass)
{
    Orb::RCPtr<Orb::LRefCountedObject> plain(new Orb::LTaggableObject());
    const auto text = plain->ToString();
    // The default text names the object's most derived class.
    EXPECT_EQ(std::u16string(text.GetData()), u"class Orb::LTaggableObject");
}

TEST(LRefCountedObject, VirtualBasesShareOneCount)
{
    // Tracked derives virtually from LRefCountedObject, so the three holders below, each through a
    // different class, all count on one base.
    struct Both : public Orb::LTaggableObject, public Tracked
    {
    };
    Orb::RCPtr<Both> both(new Both());
    Orb::ConstRCPtr<Orb::LTaggableObject> asTaggable(both);
    Orb::ConstRCPtr<Tracked> asTracked(both);
    EXPECT_EQ(both->GetReferenceCount(), 3);
}

TEST(LTaggableObject, ReleasesItsTagWithItself)
{
    int destroyed = 0;
    {
        Orb::RCPtr<Orb::LTaggableObject> taggable(new Orb::LTaggableObject());
        taggable->SetTag(Orb::ConstRCPtr<Orb::LRefCountedObject>(new Tracked(&destroyed)));
        // The taggable object holds the tag's only reference, so releasing the taggable object
        // destroys the tag.
        EXPECT_EQ(taggable->GetTag()->GetReferenceCount(), 1);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(LHolder, NewHolderHoldsZero)
{
    // Create value-initialises, so a bool holds false and an unsigned int holds 0.
    EXPECT_FALSE(Orb::LHolder<bool>::Create()->Value());
    EXPECT_EQ(Orb::LHolder<unsigned int>::Create()->Value(), 0u);
    auto holder = Orb::LHolder<int>::Create();
    holder->Value() = 42;
    Orb::ConstRCPtr<Orb::LRefCountedObject> asParameter(holder);
    // The holder goes up to the base class and DynamicCast brings it back as the same object.
    auto back = Orb::DynamicCast<Orb::LHolder<int>>(asParameter);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back->Get(), 42);
}

TEST(LWrapper, CopiesTheValueAndIsReferenceCounted)
{
    struct Value
    {
        int a = 0;
        std::string b;
    };
    Value source{7, "seven"};
    // Create copies source, so the later change to source.b does not reach the wrapped value.
    auto wrapped = Orb::LWrapper<Value>::Create(source);
    source.b = "changed";
    EXPECT_EQ(wrapped->a, 7);
    EXPECT_EQ(wrapped->GetValue().b, "seven");
    EXPECT_EQ(wrapped->GetReferenceCount(), 1);
}
