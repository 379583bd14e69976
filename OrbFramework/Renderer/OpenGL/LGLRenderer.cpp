#include "OrbFramework/Renderer/OpenGL/LGLRenderer.h"

#include "OrbFramework/Renderer/FontRenderer/LFreetypeFontRenderer.h"
#include "OrbFramework/Renderer/OpenGL/GLHeaders_p.h"
#include "OrbFramework/Renderer/OpenGL/LGLGlyphRenderer.h"
#include "OrbFramework/Renderer/OpenGL/LGLRenderContextInfo.h"
#include "OrbFramework/Renderer/RendererAlerts.h"
#include "OrbFramework/Renderer/RendererClock.h"
#include "OrbFramework/System/Debug/DebugOutput.h"
#include "OrbFramework/objectbase/Exception.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Platform/Window/GLContext.h"
#include "Platform/Window/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Orb
{

namespace
{

using GLStep = Platform::GLContext::Step;

WString FrameworkText(IRendererAlerts& alerts, const char16_t* id)
{
    return alerts.GetFrameworkString(WString(id));
}

// The failure's box: the text of the id followed by the advice to update the driver, the OpenGL error
// caption, an exclamation mark and OK. The text shown, for the exception (empty without alerts).
std::string ShowFailureBox(const char16_t* id)
{
    IRendererAlerts* alerts = GetRendererAlerts();
    if (alerts == nullptr)
        return std::string();
    const WString text = FrameworkText(*alerts, id) + FrameworkText(*alerts, u"GL_ERROR_UPDATE_DRIVER");
    alerts->ShowUnownedMessageBox(text, FrameworkText(*alerts, u"GL_ERROR_CAPTION"),
                                  Platform::MessageBoxStyle::IconWarning | Platform::MessageBoxStyle::Ok);
    return text.ToUTF8().GetData();
}

// The first "%d" of the text becomes the code and the first "%s" the reason; nothing else is read as a
// placeholder, so a text of any shape is safe.
WString FillCodeAndReason(const WString& format, int32_t code, const std::string& reason)
{
    std::u16string text(format.GetData(), format.GetLength());
    const std::string digits = std::to_string(code);
    const WString wideReason = NString(reason.c_str()).ToUTF16();
    const size_t codeAt = text.find(u"%d");
    const size_t reasonAt = text.find(u"%s");
    const auto replace = [&](size_t at, const std::u16string& with)
    {
        if (at != std::u16string::npos)
            text.replace(at, 2, with);
    };
    const std::u16string codeText(digits.begin(), digits.end());
    const std::u16string reasonText(wideReason.GetData(), wideReason.GetLength());
    // The later one first, so that the earlier position still holds.
    if (codeAt != std::u16string::npos && reasonAt != std::u16string::npos && reasonAt > codeAt)
    {
        replace(reasonAt, reasonText);
        replace(codeAt, codeText);
    }
    else
    {
        replace(codeAt, codeText);
        replace(reasonAt, reasonText);
    }
    return WString(text.c_str());
}

// The box of a window system whose extension list cannot be asked for: its error code and reason in
// the framework's text, followed by the advice to update the driver; OK alone. The whole text is shown.
void ShowExtensionQueryBox(const Platform::GLContext::Failure& failure)
{
    IRendererAlerts* alerts = GetRendererAlerts();
    if (alerts == nullptr)
        return;
    const WString format = FrameworkText(*alerts, u"GL_ERROR_MESSAGE_GET_PROC_ADDRESS") +
                           FrameworkText(*alerts, u"GL_ERROR_UPDATE_DRIVER");
    alerts->ShowUnownedMessageBox(FillCodeAndReason(format, failure.code, failure.reason),
                                  FrameworkText(*alerts, u"GL_ERROR_CAPTION"), Platform::MessageBoxStyle::Ok);
}

// The system's own reason goes to the debug output: the box and the exception carry the framework's text.
void LogRefusal(const char* what, const Platform::GLContext::Failure& failure)
{
    DebugOutput::Get().Write("OpenGL: " + std::string(what) + ": " + failure.reason + "\n");
}

} // namespace

LGLRenderer::LGLRenderer(const RCPtr<LFontRenderer>& fontRenderer, WindowHandle window)
    : mFontRenderer(fontRenderer), mWindow(window), mClock(&ReadRendererClock), mLastPurgeTime(mClock())
{
    // The pixel format, the hidden window that takes it and the rendering context.
    Platform::GLContext::Failure failure;
    std::unique_ptr<Platform::GLContext> context = Platform::GLContext::Create(failure);
    if (!context)
    {
        LogRefusal("no rendering context", failure);
        switch (failure.step)
        {
        case GLStep::ChooseFormat:
            ORB_THROW_RUNTIME_ERROR(ShowFailureBox(u"GL_ERROR_MESSAGE_CHOOSE_PIXEL_FORMAT"));
        case GLStep::SetFormat:
            ORB_THROW_RUNTIME_ERROR(ShowFailureBox(u"GL_ERROR_MESSAGE_SET_PIXEL_FORMAT"));
        case GLStep::CreateContext:
            ORB_THROW_RUNTIME_ERROR(ShowFailureBox(u"GL_ERROR_MESSAGE_CREATE_CONTEXT"));
        default: // no hidden window: no box
            ORB_THROW_RUNTIME_ERROR("OpenGL Error : " + failure.reason);
        }
    }
    mGLContext = std::move(context);
    // Every context draws into a surface of its own and a window pass shows the whole surface, so what
    // a swap leaves in the back buffer never shows: swaps count as copies. A format without a back
    // buffer is asked for again on the window, by attributes, where the window system can.
    mDoubleBuffered = mGLContext->IsDoubleBuffered();
    mSwapCopies = true;
    if (mDoubleBuffered && mSwapCopies)
        return;
    Platform::GLContext::Binding binding(*mGLContext);
    if (!binding.IsBound() || !IsExtensionSupported(Platform::GLContext::GetFormatByAttributesExtension()) ||
        mWindow == nullptr)
        return;
    bool doubleBuffered = false;
    if (!mGLContext->SetWindowFormat(static_cast<SDL_Window*>(mWindow), doubleBuffered, failure))
    {
        LogRefusal("the window refused the pixel format", failure);
        ORB_THROW_RUNTIME_ERROR(ShowFailureBox(u"GL_ERROR_MESSAGE_SET_PIXEL_FORMAT"));
    }
    mDoubleBuffered = doubleBuffered;
}

bool LGLRenderer::IsExtensionSupported(const char* name)
{
    const std::string_view wanted(name != nullptr ? name : "");
    if (wanted.empty() || wanted.find(' ') != std::string_view::npos)
        return false;
    std::string list;
    Platform::GLContext::Failure failure;
    if (!mGLContext->QueryExtensions(list, failure))
    {
        LogRefusal("no extension list", failure);
        ShowExtensionQueryBox(failure);
        return false;
    }
    // A whole name of the space-separated list: not the start or the end of a longer one.
    for (size_t at = list.find(wanted); at != std::string::npos; at = list.find(wanted, at + 1))
    {
        const size_t end = at + wanted.size();
        if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' '))
            return true;
    }
    return false;
}

LGLRenderer::~LGLRenderer()
{
    // Cached lists and textures are names in the renderer's context: it must be current to free them,
    // and whatever was current before is current again afterwards.
    Platform::GLContext::Binding binding(*mGLContext);
    for (DisplayListCache* cache :
         {&mPolygonFillLists, &mPolygonOutlineLists, &mLineSegmentLists, &mLineStripLists, &mRectListLists})
        cache->Purge(cache->GetClock() + 1);
    mBitmapTextures.Purge(mBitmapTextures.GetClock() + 1);
    mFontRenderer = nullptr;
}

RCPtr<LRenderer> LGLRenderer::Create(const RectT<int32_t>&, WindowHandle window)
{
    RCPtr<LGLGlyphRenderer> glyphs = LGLGlyphRenderer::Create();
    RCPtr<LFontRenderer> fonts(new LFreetypeFontRenderer(glyphs, glyphs));
    return RCPtr<LRenderer>(new LGLRenderer(fonts, window));
}

void LGLRenderer::SetMillisecondClock(std::function<uint32_t()> clock)
{
    mClock = clock ? std::move(clock) : std::function<uint32_t()>(&ReadRendererClock);
    mLastPurgeTime = mClock();
}

int32_t LGLRenderer::GetFontMetrics(const LFont& font, int32_t& height, int32_t& ascent, int32_t& descent)
{
    return mFontRenderer ? mFontRenderer->GetFontMetrics(font, height, ascent, descent) : E_FAIL;
}

RectT<float> LGLRenderer::MeasureText(const WString& text, const LFont& font)
{
    if (!mFontRenderer || text.IsEmpty())
        return RectT<float>();
    return mFontRenderer->MeasureText(text, font);
}

LGLRenderContextInfo* LGLRenderer::GetTopGLContext() const
{
    return static_cast<LGLRenderContextInfo*>(GetTopContext());
}

LGLRenderContextInfo* LGLRenderer::AsOwnContext(const RCPtr<LRenderContextInfo>& context) const
{
    auto* own = dynamic_cast<LGLRenderContextInfo*>(context.Get());
    return own != nullptr && own->UsesGLContext(mGLContext.get()) ? own : nullptr;
}

void LGLRenderer::ActivateOrThrow(LGLRenderContextInfo& context)
{
    std::string error;
    if (!context.Activate(error))
        ORB_THROW_RUNTIME_ERROR("OpenGL Error : " + error);
}

int32_t LGLRenderer::InitRenderContextInfo(const RectT<int32_t>& viewport, WindowHandle window,
                                           int32_t offscreen, RCPtr<LRenderContextInfo>& context)
{
    RCPtr<LGLRenderContextInfo> created(new LGLRenderContextInfo(viewport, window, offscreen, mGLContext));
    context = created;
    // The context's surface takes the renderer's pixel format: the renderer's context must become
    // current to draw into it, and a window context's window must take the format to show it. Another
    // renderer's pass may be open: its context is current again afterwards.
    Platform::GLContext::Binding binding(*mGLContext);
    Platform::GLContext::Failure failure;
    bool doubleBuffered = false;
    if (!binding.IsBound())
        failure.reason = binding.GetError();
    if (!binding.IsBound() ||
        (!offscreen && window != nullptr &&
         !mGLContext->SetWindowFormat(static_cast<SDL_Window*>(window), doubleBuffered, failure)))
    {
        LogRefusal("the render context refused the pixel format", failure);
        ORB_THROW_RUNTIME_ERROR(ShowFailureBox(u"GL_ERROR_MESSAGE_SET_PIXEL_FORMAT"));
    }
    GLint dimensions[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dimensions);
    created->SetMaxSurfaceSize(PointT<int32_t>(dimensions[0], dimensions[1]));
    // A pass of this renderer that is open keeps its matrix and state (they were set up before it).
    if (GetTopContext() == nullptr)
        InitGLState();
    return S_OK;
}

void LGLRenderer::InitGLState()
{
    glClearColor(0, 0, 0, 0);
    glColor4f(1, 1, 1, 1);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Alpha adds up as in the raster renderer: what is drawn over an opaque pixel leaves it opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.003921569f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_SCISSOR_TEST);
}

void LGLRenderer::ApplyProjection()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, viewport[2], viewport[3], 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
}

int32_t LGLRenderer::SetViewport(const RectT<int32_t>& viewport)
{
    LRenderer::SetViewport(viewport);
    if (GetTopContext() == nullptr)
        return S_OK;
    // GL counts rows from the bottom of the surface, the viewport from its top.
    const int32_t surfaceHeight = GetTopGLContext()->GetSurfaceSize().y;
    glViewport(viewport.x, surfaceHeight - (viewport.y + viewport.height), viewport.width, viewport.height);
    ApplyProjection();
    return S_OK;
}

void LGLRenderer::SetScissor(const RectT<double>& rect)
{
    LGLRenderContextInfo* context = GetTopGLContext();
    if (context == nullptr)
        return;
    const RectT<int32_t>& viewport = context->GetViewport();
    const int32_t surfaceHeight = context->GetSurfaceSize().y;
    // Worked out in doubles: the unclipped default state reaches far past the 32-bit range.
    double x = std::round(rect.x);
    double w = std::round(rect.width);
    double h = std::round(rect.height);
    double y = std::round(double(viewport.height) - (rect.y + rect.height)); // GL counts rows from the bottom
    if (x < 0)
    {
        w += x;
        x = 0;
    }
    if (y < 0)
    {
        h += y;
        y = 0;
    }
    w = std::min(w, double(viewport.width) - x);
    h = std::min(h, double(viewport.height) - y);
    // The scissor box is in surface pixels: the viewport's corner moves it.
    const int32_t viewportBottom = surfaceHeight - (viewport.y + viewport.height);
    if (w < 1 || h < 1)
        glScissor(viewport.x + viewport.width, viewportBottom, 1,
                  1); // just right of the surface: nothing drawn
    else
        glScissor(viewport.x + int32_t(x), viewportBottom + int32_t(y), int32_t(w), int32_t(h));
}

void LGLRenderer::SetClipRect(const RectT<double>& clip)
{
    LRenderer::SetClipRect(clip);
    LGLRenderContextInfo* context = GetTopGLContext();
    if (context == nullptr)
        return;
    const RenderState& state = context->GetState();
    SetScissor(RectT<double>(clip.x + state.originX, clip.y + state.originY, clip.width, clip.height));
}

void LGLRenderer::Translate(const PointT<double>& offset)
{
    LRenderer::Translate(offset);
    if (GetTopContext() != nullptr && !(offset.x == 0 && offset.y == 0))
        glTranslatef(float(offset.x), float(offset.y), 0);
}

int32_t LGLRenderer::RenderStart(const RCPtr<LRenderContextInfo>& context)
{
    LGLRenderContextInfo* own = AsOwnContext(context);
    if (context && own == nullptr)
        ORB_THROW_INVALID_ARGUMENT("Render context of another renderer");
    const bool outermost = GetTopContext() == nullptr;
    LRenderer::RenderStart(context);
    // An outermost pass puts back at its end whatever was current when it started.
    if (outermost)
        mCurrentBeforePass = Platform::GLContext::GetCurrentState();
    try
    {
        ActivateOrThrow(*own);
    }
    catch (...)
    {
        LRenderer::RenderFinish(context);
        if (outermost)
            Platform::GLContext::RestoreCurrentState(mCurrentBeforePass);
        throw;
    }
    SetViewport(own->GetViewport());
    // The clip of the context's current state applies from the start of the pass.
    const RenderState& state = own->GetState();
    SetScissor(RectT<double>(state.clip.x + state.originX, state.clip.y + state.originY, state.clip.width,
                             state.clip.height));
    // The pass draws in its own surface's coordinates moved by its own origin, not by whatever an
    // outer pass had translated; the outer pass gets its matrix back at the end.
    glPushMatrix();
    glLoadIdentity();
    if (state.originX != 0 || state.originY != 0)
        glTranslatef(float(state.originX), float(state.originY), 0);
    return S_OK;
}

int32_t LGLRenderer::RenderFinish(const RCPtr<LRenderContextInfo>& context)
{
    LGLRenderContextInfo* own = AsOwnContext(context);
    if (own == nullptr || GetTopContext() != own)
        return LRenderer::RenderFinish(context); // throws the mismatch error
    DrainGLErrors();
    glPopMatrix();
    glFlush();
    if (!own->IsOffscreen())
        own->SwapBuffers();
    DrainGLErrors();
    LRenderer::RenderFinish(context);
    if (LGLRenderContextInfo* outer = GetTopGLContext())
    {
        ActivateOrThrow(*outer);
        SetViewport(outer->GetViewport());
        const RenderState& state = outer->GetState();
        SetScissor(RectT<double>(state.clip.x + state.originX, state.clip.y + state.originY, state.clip.width,
                                 state.clip.height));
        return S_OK;
    }
    const uint32_t now = mClock();
    if (uint32_t(now - mLastPurgeTime) > kPurgeInterval)
    {
        mLastPurgeTime = now;
        PurgeCaches();
    }
    Platform::GLContext::RestoreCurrentState(mCurrentBeforePass);
    return S_OK;
}

void LGLRenderer::PurgeCaches()
{
    Platform::GLContext::Binding binding(*mGLContext);
    if (!binding.IsBound())
        return;
    // The mark is the use counter at the previous purge: an entry stamped with it or earlier was last
    // used before that purge.
    mBitmapTextures.Purge(mBitmapTextures.GetPurgeMark() + 1);
    mBitmapTextures.SetPurgeMark(mBitmapTextures.GetClock());
    for (DisplayListCache* cache :
         {&mPolygonFillLists, &mPolygonOutlineLists, &mLineSegmentLists, &mLineStripLists, &mRectListLists})
    {
        cache->Purge(cache->GetPurgeMark() + 1);
        cache->SetPurgeMark(cache->GetClock());
    }
}

int32_t LGLRenderer::CopyContextRect(const RCPtr<LRenderContextInfo>& source,
                                     const PointT<int32_t>& destination, const RectT<int32_t>& sourceRect)
{
    LGLRenderContextInfo* from = AsOwnContext(source);
    // Only a finished offscreen surface can be read; drawing a surface into itself is undefined in GL.
    if (from == nullptr || !from->IsOffscreen() || from->GetSurfaceTexture() == 0 ||
        GetTopContext() == nullptr || GetTopContext() == from)
        return E_INVALIDARG;
    const float width = float(from->GetViewport().width);
    const float height = float(from->GetViewport().height);
    const float uLeft = float(sourceRect.x) / width;
    const float uRight = float(sourceRect.x + sourceRect.width) / width;
    const float vTop = (height - float(sourceRect.y)) / height;
    const float vBottom = (height - float(sourceRect.y) - float(sourceRect.height)) / height;
    const PointT<int32_t> size = PointT<double>(sourceRect.width, sourceRect.height).ToInt();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, from->GetSurfaceTexture());
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(uLeft, vTop);
    glVertex2i(destination.x, destination.y);
    glTexCoord2f(uLeft, vBottom);
    glVertex2i(destination.x, destination.y + size.y);
    glTexCoord2f(uRight, vBottom);
    glVertex2i(destination.x + size.x, destination.y + size.y);
    glTexCoord2f(uRight, vTop);
    glVertex2i(destination.x + size.x, destination.y);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    return S_OK;
}

int32_t LGLRenderer::ScrollContext(const RCPtr<LRenderContextInfo>& context, const PointT<int32_t>& offset)
{
    LGLRenderContextInfo* own = AsOwnContext(context);
    if (own == nullptr || !own->IsOffscreen())
        return E_INVALIDARG;
    RenderStart(context);
    const RectT<int32_t>& viewport = own->GetViewport();
    const RectT<double> area(viewport.x, viewport.y, viewport.width, viewport.height);
    PushClip(area, area, nullptr, false);
    // The surface is read from a copy: a texture cannot be the source of what is drawn into it.
    const uint32_t snapshot = own->SnapshotSurface();
    if (snapshot != 0)
    {
        // What the moved picture does not cover is left transparent, as on a fresh surface.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        const float width = float(viewport.width);
        const float uLeft = float(viewport.x) / width;
        const float uRight = float(viewport.x + viewport.width) / width;
        const PointT<int32_t> size = PointT<double>(viewport.width, viewport.height).ToInt();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, snapshot);
        glColor4f(1, 1, 1, 1);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_ALPHA_TEST); // transparent pixels move too
        glBegin(GL_QUADS);
        glTexCoord2f(uLeft, 1);
        glVertex2i(offset.x, offset.y);
        glTexCoord2f(uLeft, 0);
        glVertex2i(offset.x, offset.y + size.y);
        glTexCoord2f(uRight, 0);
        glVertex2i(offset.x + size.x, offset.y + size.y);
        glTexCoord2f(uRight, 1);
        glVertex2i(offset.x + size.x, offset.y);
        glEnd();
        glEnable(GL_ALPHA_TEST);
        // Alpha adds up as in the raster renderer: what is drawn over an opaque pixel leaves it opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_TEXTURE_2D);
    }
    PopState();
    RenderFinish(context);
    return snapshot != 0 ? S_OK : E_FAIL;
}

std::vector<uint32_t> LGLRenderer::ReadSurface(const RCPtr<LRenderContextInfo>& context)
{
    std::vector<uint32_t> pixels;
    LGLRenderContextInfo* own = AsOwnContext(context);
    if (own == nullptr || own->GetSurfaceTexture() == 0)
        return pixels;
    Platform::GLContext::Binding binding(*mGLContext);
    std::string error;
    if (!binding.IsBound() || !own->Activate(error))
        return pixels;
    const PointT<int32_t> size = own->GetSurfaceSize();
    pixels.resize(size_t(size.x) * size_t(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    std::vector<uint32_t> bottomUp(pixels.size());
    glReadPixels(0, 0, size.x, size.y, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
    for (int32_t row = 0; row < size.y; ++row)
        std::copy_n(bottomUp.begin() + ptrdiff_t(size_t(size.y - 1 - row) * size_t(size.x)), size.x,
                    pixels.begin() + ptrdiff_t(size_t(row) * size_t(size.x)));
    if (LGLRenderContextInfo* top = GetTopGLContext())
        top->Activate(error);
    return pixels;
}

} // namespace Orb
