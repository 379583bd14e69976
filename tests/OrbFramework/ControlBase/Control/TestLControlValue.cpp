// Value, text and fonts: the normalized value over linear and exponential ranges with its
// notification, the text with its window title and repaint, and fonts inherited down the tree.
#include "tests/OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace OrbTest;

namespace
{

class ControlValue : public ControlTreeTest
{
protected:
    void SetUp() override
    {
        ControlTreeTest::SetUp();
        // The knob is created afresh for each test, with a recorder of its value-change
        // notifications.
        mKnob = MakeControl(mRoot.Get(), u"knob", 10, 10, 30, 30);
        mRecorder = RCPtr<NotificationRecorder>(new NotificationRecorder());
        mRecorder->Listen(mKnob.Get(), {u"NID_VALUE_CHANGE"});
    }
    void TearDown() override
    {
        // The recorder unsubscribes before the base teardown takes down the tree.
        mRecorder->UnsubscribeAll();
        ControlTreeTest::TearDown();
    }

    RCPtr<TestControl> mKnob;
    RCPtr<NotificationRecorder> mRecorder;
};

TEST_F(ControlValue, AnExponentialRangeMapsTheMiddleToTheGeometricMean)
{
    // A third argument of 1 makes the range exponential.
    ASSERT_EQ(mKnob->SetValueRange(20, 20000, 1), 0);
    mKnob->SetNormalizedValue(0.5);
    ASSERT_EQ(mRecorder->mEntries.size(), 1u);
    EXPECT_EQ(mRecorder->mEntries[0].normalized, 0.5);
    // On an exponential scale the middle maps to the geometric mean: sqrt(20 × 20000) =
    // sqrt(400000) ≈ 632.4555.
    EXPECT_NEAR(mRecorder->mEntries[0].value, 632.4555, 1e-4);
    EXPECT_NEAR(mKnob->ValueToNormalized(632.4555320336759), 0.5, 1e-12);
    // Exponential ranges with a lower bound of 0 are refused, as is mode 2. Neither refusal
    // changes the stored range.
    EXPECT_EQ(mKnob->SetValueRange(0, 100, 1), E_INVALIDARG);
    EXPECT_EQ(mKnob->SetValueRange(1, 100, 2), E_INVALIDARG);
    EXPECT_EQ(mKnob->GetMaxValue(), 20000) << "a refused range changes nothing";
}

TEST_F(ControlValue, TheNormalizedValueIsClampedAndAnnouncedOnlyWhenItChanges)
{
    const struct
    {
        double requested;
        double stored;
        size_t notifications;
    } cases[] = {
        {1.7, 1.0, 1}, {3.0, 1.0, 1},   {std::numeric_limits<double>::quiet_NaN(), 0.0, 2},
        {-4, 0.0, 2},  {0.25, 0.25, 3},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(mKnob->SetNormalizedValue(c.requested), c.stored) << c.requested;
        EXPECT_EQ(mRecorder->mEntries.size(), c.notifications) << c.requested;
    }
}

TEST_F(ControlValue, ValueToNormalizedLimitsToTheRangeEitherWayRound)
{
    mKnob->SetValueRange(0, 100, 0);
    EXPECT_EQ(mKnob->ValueToNormalized(150), 1.0);
    // NaN maps to 1.0 here, unlike SetNormalizedValue, which stores 0.0 for NaN.
    EXPECT_EQ(mKnob->ValueToNormalized(std::numeric_limits<double>::quiet_NaN()), 1.0);
    mKnob->SetValueRange(100, 0, 0);
    EXPECT_EQ(mKnob->ValueToNormalized(150), 0.0);
    // On the reversed range 100..0, the value 25 gives (25 − 100) / (0 − 100) = 0.75. The value
    // 150 lies outside the range and clamps to 0.
    EXPECT_EQ(mKnob->ValueToNormalized(25), 0.75);
    mKnob->SetValueRange(5, 5, 0);
    // Equal bounds give 0 instead of a division by zero.
    EXPECT_EQ(mKnob->ValueToNormalized(5), 0.0);
}

TEST_F(ControlValue, TextChangesRepaintAndAnEqualTextDoesNothing)
{
    // Pending invalidations are cleared first, so only the text change's repaint is collected.
    mWindow->TakeInvalidated();
    EXPECT_EQ(mKnob->SetText(u"Cutoff"), 0);
    // A new text invalidates exactly the knob's rectangle, (10, 10, 30, 30).
    EXPECT_EQ(mWindow->TakeInvalidated(), (std::vector<RectI>{RectI(10, 10, 30, 30)}));
    EXPECT_FALSE(mKnob->SetText(u"Cutoff", true));
    // Setting the same text returns 1 and requests no repaint.
    EXPECT_EQ(mKnob->SetText(u"Cutoff"), 1);
    EXPECT_TRUE(mWindow->TakeInvalidated().empty());
    // Text set on the root control becomes the window title.
    mRoot->SetText(u"Program Editor");
    EXPECT_EQ(Narrow(mWindow->mTitle), "Program Editor");
}

TEST_F(ControlValue, RelativeFontSizesFollowTheParentLevelByLevel)
{
    mApp.mDefaultFont = LFont::Get(u"Liberation Sans", 10.0f, 0);
    mRoot->SetFontFromDescription(u"", 0.0f, -1, false);
    // A description that changes nothing yields the default font object itself, not an equal copy.
    EXPECT_EQ(mRoot->GetFont().Get(), mApp.mDefaultFont.Get()) << "nothing differs: the base font itself";
    mKnob->SetFontInheritsFromParent(true);
    mKnob->SetFontSizeIsRelative(true);
    ASSERT_EQ(mKnob->SetFontFromDescription(u"", 0.8f, -1, true), 0);
    // A relative size of 0.8 on the root's 10-point font gives 8 points.
    EXPECT_FLOAT_EQ(mKnob->GetFont()->GetSize(), 8.0f);
    const RCPtr<TestControl> caption = MakeControl(mKnob.Get(), u"caption", 0, 0, 10, 10);
    caption->SetFontInheritsFromParent(true);
    caption->SetFontFromDescription(u"", 0.0f, -1, false);
    // The caption's empty description inherits the knob's exact font object.
    EXPECT_EQ(caption->GetFont().Get(), mKnob->GetFont().Get());

    mRoot->SetFont(LFont::Get(u"Liberation Sans", 12.0f, 0));
    // Root font changes propagate level by level: 0.8 × 12 = 9.6 for the knob and its caption,
    // then 0.8 × 15 = 12.
    EXPECT_FLOAT_EQ(mKnob->GetFont()->GetSize(), 9.6f);
    EXPECT_FLOAT_EQ(caption->GetFont()->GetSize(), 9.6f);
    mRoot->SetFont(LFont::Get(u"Liberation Sans", 15.0f, 0));
    EXPECT_FLOAT_EQ(mKnob->GetFont()->GetSize(), 12.0f);

    // Setting an identical font returns 1, and a null font is refused.
    EXPECT_EQ(mRoot->SetFont(LFont::Get(u"Liberation Sans", 15.0f, 0)), 1);
    EXPECT_EQ(mRoot->SetFont(nullptr), E_INVALIDARG);
}

// What the description leaves out comes from the base font (the application's default here); what is
// out of range is limited by the shared font list. Only nothing to inherit from gives no font.
TEST_F(ControlValue, FontDescriptionsResolveAgainstTheBaseFont)
{
    const struct
    {
        const char* what;
        const char16_t* baseFace; // null: no default font
        int32_t baseStyle;
        const char16_t* face;
        float size;
        int32_t style;
        int32_t result;
        const char16_t* expectFace; // null: no font
        float expectSize;
        int32_t expectStyle;
    } cases[] = {
        {"a style below -1 is regular", u"Liberation Sans", 1, u"", 0.0f, -2, 0, u"Liberation Sans", 10.0f,
         0},
        {"and so with a face and size of its own", u"Liberation Sans", 1, u"Described Face", 12.0f, -5, 0,
         u"Described Face", 12.0f, 0},
        {"a base font without a face: a new size", u"", 1, u"", 12.0f, -1, 0, u"", 12.0f, 1},
        {"a base font without a face: a new style", u"", 1, u"", 0.0f, 2, 0, u"", 10.0f, 2},
        {"a base font without a face: nothing differs", u"", 1, u"", 0.0f, -1, 0, u"", 10.0f, 1},
        {"no base: a full description, a style below -1", nullptr, 0, u"Described Face", 9.0f, -3, 0,
         u"Described Face", 9.0f, 0},
        {"no base: the face to inherit", nullptr, 0, u"", 9.0f, 0, E_FAIL, nullptr, 0.0f, 0},
        {"no base: the style to inherit", nullptr, 0, u"Described Face", 9.0f, -1, E_FAIL, nullptr, 0.0f, 0},
    };
    // The counter gives each control its own name (describeda, describedb, …). The controls stay
    // under mRoot, and a repeated name would be refused.
    int serial = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The base font is always 10 points, which explains the 10.0 expected when the description
        // gives no size.
        mApp.mDefaultFont = c.baseFace ? LFont::Get(c.baseFace, 10.0f, c.baseStyle) : nullptr;
        const std::u16string name = u"described" + std::u16string(1, char16_t(u'a' + serial++));
        const RCPtr<TestControl> control = MakeControl(mRoot.Get(), name.c_str(), 0, 0, 10, 10);
        EXPECT_EQ(control->SetFontFromDescription(c.face, c.size, c.style, false), c.result);
        // A null expected face means no font may be set at all.
        if (c.expectFace == nullptr)
        {
            EXPECT_FALSE(control->GetFont());
            continue;
        }
        if (!control->GetFont())
        {
            ADD_FAILURE() << "no font";
            continue;
        }
        EXPECT_EQ(Narrow(control->GetFont()->GetFace()), Narrow(WString(c.expectFace)));
        EXPECT_FLOAT_EQ(control->GetFont()->GetSize(), c.expectSize);
        EXPECT_EQ(control->GetFont()->GetStyle(), c.expectStyle);
    }
}

} // namespace
