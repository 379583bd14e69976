// What the shown look's text tells the control: a minimum width that grows with an "Expand" text
// (wrapped instead once a maximum caps it) and whether the text is cut off. Text is measured by a
// renderer that gives every character 7 pixels.
#include "OrbFramework/Renderer/MeasurementRendererSource.h"
#include "tests/OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"
#include "tests/OrbFramework/ControlBase/Control/Support/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace OrbTest;

namespace
{

class FixedWidthRenderer : public RecordingRenderer
{
public:
    int32_t GetFontMetrics(const LFont&, int32_t& height, int32_t& ascent, int32_t& descent) override
    {
        height = 12;
        ascent = 10;
        descent = 2;
        return 0;
    }
    RectT<float> MeasureText(const WString& text, const LFont&) override
    {
        return RectT<float>(0, 0, 7.0f * float(text.GetLength()), 12);
    }
};

class ControlText : public ControlTreeTest, public IMeasurementRendererSource
{
protected:
    void SetUp() override
    {
        ControlTreeTest::SetUp();
        mMeasurer = RCPtr<FixedWidthRenderer>(new FixedWidthRenderer());
        SetMeasurementRendererSource(this);
        mApp.mDefaultFont = LFont::Get(u"Liberation Sans", 10.0f, 0);
    }
    void TearDown() override
    {
        ControlTreeTest::TearDown();
        SetMeasurementRendererSource(nullptr);
    }
    RCPtr<LMeasurementRenderer> GetMeasurementRenderer() override { return mMeasurer; }

    // A label whose one look puts its text box over its whole width.
    RCPtr<TestControl> Label(double width, int32_t overflow)
    {
        const RCPtr<TestControl> label = MakeControl(mRoot.Get(), u"label", 10, 10, width, 20);
        const RCPtr<LLookDescriptor> descriptor(new LLookDescriptor(u"text"));
        descriptor->mHasTextProperties = true;
        descriptor->mTextRightRel = 1.0f;
        descriptor->mTextBottomRel = 1.0f;
        label->GetLayout()->SetTextOverflowX(overflow);
        label->AddLook(LLook::Create(descriptor, false));
        label->ShowLook(1);
        label->SetFontFromDescription(u"", 0.0f, -1, false);
        return label;
    }

    RCPtr<FixedWidthRenderer> mMeasurer;
};

TEST_F(ControlText, AnExpandingTextRaisesTheMinimumWidthUnlessAMaximumCapsIt)
{
    const RCPtr<TestControl> label = Label(50, TextOverflowExpand);
    label->SetText(u"ABCDEFGHIJKLMN"); // 98 pixels in a 50-pixel box
    EXPECT_EQ(label->GetWidth(), 98);

    SizeLimitSpec none;
    SizeLimitSpec maximum;
    maximum.abs = 80;
    label->SetMinMaxSize(0, none, maximum);
    EXPECT_EQ(label->GetWidth(), 80);
    EXPECT_TRUE(label->GetLook(-1)->GetText()->GetWrap()) << "capped: the text wraps instead";
}

TEST_F(ControlText, AClippedTextKeepsItsWidthAndTellsItIsCutOff)
{
    const RCPtr<TestControl> label = Label(40, TextOverflowClip);
    label->SetText(u"ABCDE"); // 35 pixels
    EXPECT_EQ(label->GetWidth(), 40);
    EXPECT_FALSE(label->IsTextTruncated());
    label->SetText(u"ABCDEF"); // 42 pixels
    EXPECT_EQ(label->GetWidth(), 40);
    EXPECT_TRUE(label->IsTextTruncated());
}

} // namespace
