/*
 * Checks that LWrapperStringable copies a WString into a reference-counted object, and that
 * ToString gives the copied text, also through a base pointer.
 */
#include "OrbFramework/objectbase/LWrapperStringable.h"

#include <gtest/gtest.h>

TEST(LWrapperStringable, IsAReferenceCountedTextWhoseToStringIsTheText)
{
    Orb::WString text(u"clipboard text");
    auto item = Orb::LWrapperStringable<Orb::WString>::Create(text);
    text = u"changed";
    EXPECT_TRUE(item->ToString() == u"clipboard text");
    EXPECT_TRUE(item->GetValue() == u"clipboard text");
    EXPECT_EQ(item->GetReferenceCount(), 1);

    Orb::ConstRCPtr<Orb::LRefCountedObject> asParameter(item);
    auto back = Orb::DynamicCast<Orb::LWrapperStringable<Orb::WString>>(asParameter);
    ASSERT_FALSE(back.IsEmpty());
    EXPECT_TRUE(back->ToString() == u"clipboard text");
    // The wrapper is also an LTaggableObject.
    auto asTaggable = Orb::DynamicCast<Orb::LTaggableObject>(asParameter);
    EXPECT_FALSE(asTaggable.IsEmpty());
    EXPECT_TRUE(asParameter->ToString() == u"clipboard text") << "through the base's virtual ToString";
}
