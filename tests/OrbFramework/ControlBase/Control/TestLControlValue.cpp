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
        mKnob = MakeControl(mRoot.Get(), u"knob", 10, 10, 30, 30);
        mRecorder = RCPtr<NotificationRecorder>(new NotificationRecorder());
        mRecorder->Listen(mKnob.Get(), {u"NID_VALUE_CHANGE"});
    }
    void TearDown() override
    {
        mRecorder->UnsubscribeAll();
        ControlTreeTest::TearDown();
    }

    RCPtr<TestControl> mKnob;
    RCPtr<NotificationRecorder> mRecorder;
};

TEST_F(ControlValue, AnExponentialRangeMapsTheMiddleToTheGeometricMean)
{
    ASSERT_EQ(mKnob->SetValueRange(20, 20000, 1), 0);
    mKnob->SetNormalizedValue(0.5);
    ASSERT_EQ(mRecorder->mEntries.size(), 1u);
    EXPECT_EQ(mRecorder->mEntries[0].normalized, 0.5);
    EXPECT_NEAR(mRecorder->mEntries[0].value, 632.4555, 1e-4);
    EXPECT_NEAR(mKnob->ValueToNormalized(632.4555320336759), 0.5, 1e-12);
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
    EXPECT_EQ(mKnob->ValueToNormalized(std::numeric_limits<double>::quiet_NaN()), 1.0);
    mKnob->SetValueRange(100, 0, 0);
    EXPECT_EQ(mKnob->ValueToNormalized(150), 0.0);
    EXPECT_EQ(mKnob->ValueToNormalized(25), 0.75);
    mKnob->SetValueRange(5, 5, 0);
    EXPECT_EQ(mKnob->ValueToNormalized(5), 0.0);
}

TEST_F(ControlValue, TextChangesRepaintAndAnEqualTextDoesNothing)
{
    mWindow->TakeInvalidated();
    EXPECT_EQ(mKnob->SetText(u"Cutoff"), 0);
    EXPECT_EQ(mWindow->TakeInvalidated(), (std::vector<RectI>{RectI(10, 10, 30, 30)}));
    EXPECT_FALSE(mKnob->SetText(u"Cutoff", true));
    EXPECT_EQ(mKnob->SetText(u"Cutoff"), 1);
    EXPECT_TRUE(mWindow->TakeInvalidated().empty());
    mRoot->SetText(u"Program Editor");
    EXPECT_EQ(Narrow(mWindow->mTitle), "Program Editor");
}

TEST_F(ControlValue, RelativeFontSizesFollowTheParentLevelByLevel)
{
    mApp.mDefaultFont = LFont::Get(u"Liberation Sans", 10.0f, 0);
    mRoot->SetFontFromDescription(u"", 0.0f, -1, false);
    EXPECT_EQ(mRoot->GetFont().Get(), mApp.mDefaultFont.Get()) << "nothing differs: the base font itself";
    mKnob->SetFontInheritsFromParent(true);
    mKnob->SetFontSizeIsRelative(true);
    ASSERT_EQ(mKnob->SetFontFromDescription(u"", 0.8f, -1, true), 0);
    EXPECT_FLOAT_EQ(mKnob->GetFont()->GetSize(), 8.0f);
    const RCPtr<TestControl> caption = MakeControl(mKnob.Get(), u"caption", 0, 0, 10, 10);
    caption->SetFontInheritsFromParent(true);
    caption->SetFontFromDescription(u"", 0.0f, -1, false);
    EXPECT_EQ(caption->GetFont().Get(), mKnob->GetFont().Get());

    mRoot->SetFont(LFont::Get(u"Liberation Sans", 12.0f, 0));
    EXPECT_FLOAT_EQ(mKnob->GetFont()->GetSize(), 9.6f);
    EXPECT_FLOAT_EQ(caption->GetFont()->GetSize(), 9.6f);
    mRoot->SetFont(LFont::Get(u"Liberation Sans", 15.0f, 0));
    EXPECT_FLOAT_EQ(mKnob->GetFont()->GetSize(), 12.0f);

    EXPECT_EQ(mRoot->SetFont(LFont::Get(u"Liberation Sans", 15.0f, 0)), 1);
    EXPECT_EQ(mRoot->SetFont(nullptr), E_INVALIDARG);
}

} // namespace
