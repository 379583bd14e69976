/*
 * A gtest fixture around one GL renderer and its offscreen context. SetUp skips the test when no
 * renderer can be created, and otherwise makes the default context. Pass brackets a drawing with
 * RenderStart and RenderFinish. It keeps the read-back pixels only for the fixture's own context,
 * and Pixel reads from them. TearDown releases the context before the renderer.
 */
#include "OrbFramework/Renderer/Support/GLRendererFixture.h"

using namespace Orb;

namespace OrbTest
{

void GLRendererFixture::SetUp()
{
    UseHeadlessVideoDriver();
    try
    {
        mRenderer = DynamicCast<LGLRenderer>(LRenderer::Create(kRendererOpenGL, RectT<int32_t>(), nullptr));
    }
    catch (const std::runtime_error& error)
    {
        // GTEST_SKIP returns from SetUp, and the test body does not run.
        GTEST_SKIP() << "no GL renderer here: " << error.what();
    }
    // Fails fatally when the result is null without an exception having been thrown.
    ASSERT_TRUE(mRenderer);
    mContext = MakeContext();
}

void GLRendererFixture::TearDown()
{
    // The context goes before the renderer that made it.
    mContext = nullptr;
    mRenderer = nullptr;
}

RCPtr<LRenderContextInfo> GLRendererFixture::MakeContext(int width, int height, bool offscreen,
                                                         WindowHandle window)
{
    RCPtr<LRenderContextInfo> context;
    // A nonzero status is a nonfatal failure; the context is returned anyway and may be null.
    EXPECT_EQ(mRenderer->InitRenderContextInfo(RectT<int32_t>(0, 0, width, height), window, offscreen ? 1 : 0,
                                               context),
              0);
    return context;
}

void GLRendererFixture::Pass(const std::function<void()>& draw)
{
    Pass(mContext, draw);
}

void GLRendererFixture::Pass(const RCPtr<LRenderContextInfo>& context, const std::function<void()>& draw)
{
    mRenderer->RenderStart(context);
    draw();
    mRenderer->RenderFinish(context);
    // Other contexts are read explicitly through Surface; mPixels always describes mContext.
    if (context == mContext)
        mPixels = mRenderer->ReadSurface(context);
}

uint32_t GLRendererFixture::Pixel(int x, int y)
{
    // Off the surface, or without a full read-back, this returns 0xDEADBEEF; its alpha is not FF,
    // so it equals none of the opaque colour constants.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || mPixels.size() != size_t(kWidth * kHeight))
        return 0xDEADBEEFu;
    // Indexed row by row, kWidth pixels per row.
    return mPixels[size_t(y * kWidth + x)];
}

std::vector<uint32_t> GLRendererFixture::Surface(const RCPtr<LRenderContextInfo>& context)
{
    return mRenderer->ReadSurface(context);
}

} // namespace OrbTest
