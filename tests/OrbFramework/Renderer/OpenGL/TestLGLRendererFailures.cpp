// What the GL renderer tells the user when the system refuses the pixel format, the context or the
// extension list: the box the application is asked to show, and the error thrown with its text.
#include "OrbFramework/Renderer/OpenGL/LGLRenderer.h"
#include "OrbFramework/Renderer/RendererAlerts.h"
#include "OrbFramework/Renderer/Support/GLTestSurface.h"
#include "OrbFramework/Renderer/Support/ThrowText.h"
#include "Platform/Window/GLContext.h"
#include "Platform/Window/MessageBox.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Orb;
using namespace OrbTest;
using GLStep = Platform::GLContext::Step;

namespace
{

constexpr const char* kPath = "OrbFramework/Renderer/OpenGL/LGLRenderer";
constexpr const char* kAdvice =
    "Updating your video card driver, with the latest driver from the manufacturer of "
    "your video card, may solve this issue.";

// The application as the renderer sees it: the framework's English texts, and the boxes it was asked
// to show.
class RecordingAlerts : public IRendererAlerts
{
public:
    struct Box
    {
        std::string text;
        std::string caption;
        uint32_t flags = 0;
    };

    RecordingAlerts() { SetRendererAlerts(this); }
    ~RecordingAlerts() { SetRendererAlerts(nullptr); }

    WString GetFrameworkString(const WString& id) override
    {
        static const std::map<std::string, const char*> kTexts = {
            {"GL_ERROR_CAPTION", "OpenGL Error"},
            {"GL_ERROR_MESSAGE_CHOOSE_PIXEL_FORMAT", "ChoosePixelFormat failed."},
            {"GL_ERROR_MESSAGE_SET_PIXEL_FORMAT", "SetPixelFormat failed."},
            {"GL_ERROR_MESSAGE_CREATE_CONTEXT", "wglCreateContext failed."},
            {"GL_ERROR_UPDATE_DRIVER", kAdvice},
            {"GL_ERROR_MESSAGE_GET_PROC_ADDRESS",
             "wglGetProcAddress of wglGetExtensionsStringARB failed with error %d: %s."},
        };
        const auto found = kTexts.find(id.ToUTF8().GetData());
        return found != kTexts.end() ? NString(found->second).ToUTF16() : WString();
    }

    int32_t ShowUnownedMessageBox(const WString& text, const WString& caption, uint32_t flags) override
    {
        boxes.push_back(Box{text.ToUTF8().GetData(), caption.ToUTF8().GetData(), flags});
        return Platform::MessageBoxResult::Ok;
    }

    std::vector<Box> boxes;
};

// The system refuses what the faults say while the scope lasts.
class ScopedGLFaults
{
public:
    explicit ScopedGLFaults(Platform::GLContext::Faults faults)
    {
        Platform::GLContext::SetFaults(std::move(faults));
    }
    ~ScopedGLFaults() { Platform::GLContext::SetFaults({}); }
};

// Where the fault strikes: making the renderer (without or with a window) or a render context of it.
enum class Where
{
    Renderer,
    RendererOfWindow,
    OffscreenContext,
    WindowContext,
    PlainWindowContext, // a window not made for OpenGL
};

struct FailureCase
{
    const char* what;
    Where where;
    std::vector<GLStep> failing;
    bool singleBuffered;
    std::string boxText;
    uint32_t boxFlags;
    const char* thrownBy; // null: nothing thrown
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.what;
}

class GLRendererFailures : public ::testing::TestWithParam<FailureCase>
{
protected:
    void SetUp() override
    {
        UseHeadlessVideoDriver();
        std::string why;
        if (!Platform::GLContext::Create(why))
            GTEST_SKIP() << "no GL context here: " << why;
        mWindow = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        mPlainWindow = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
        ASSERT_NE(mPlainWindow, nullptr) << SDL_GetError();
    }

    void TearDown() override
    {
        for (SDL_Window* window : {mWindow, mPlainWindow})
            if (window != nullptr)
                SDL_DestroyWindow(window);
    }

    SDL_Window* mWindow = nullptr;
    SDL_Window* mPlainWindow = nullptr;
};

TEST_P(GLRendererFailures, ShowTheirBoxAndThrowItsText)
{
    const FailureCase& c = GetParam();
    RecordingAlerts alerts;
    Platform::GLContext::Faults faults;
    faults.failing = c.failing;
    faults.code = 127;
    faults.reason = "The specified procedure could not be found.";
    faults.singleBuffered = c.singleBuffered;
    // A window system that can choose formats by their attributes.
    faults.extensions =
        std::string("EXT_one ") + Platform::GLContext::GetFormatByAttributesExtension() + " EXT_two";

    RCPtr<LGLRenderer> renderer;
    RCPtr<LRenderContextInfo> context;
    std::string thrown;
    if (c.where == Where::Renderer || c.where == Where::RendererOfWindow)
    {
        ScopedGLFaults scope(faults);
        thrown = ThrownText<std::runtime_error>(
            [&]
            {
                renderer = RCPtr<LGLRenderer>(
                    new LGLRenderer(nullptr, c.where == Where::RendererOfWindow ? mWindow : nullptr));
            });
    }
    else
    {
        renderer = RCPtr<LGLRenderer>(new LGLRenderer(nullptr, nullptr));
        ScopedGLFaults scope(faults);
        const bool offscreen = c.where == Where::OffscreenContext;
        SDL_Window* window = offscreen                              ? nullptr
                             : c.where == Where::PlainWindowContext ? mPlainWindow
                                                                    : mWindow;
        thrown = ThrownText<std::runtime_error>(
            [&] {
                renderer->InitRenderContextInfo(RectT<int32_t>(0, 0, 16, 16), window, offscreen ? 1 : 0,
                                                context);
            });
        // The new context is handed out before its pixel format is refused.
        EXPECT_TRUE(context);
    }

    ASSERT_EQ(alerts.boxes.size(), 1u);
    const RecordingAlerts::Box& box = alerts.boxes[0];
    EXPECT_EQ(box.text, c.boxText);
    EXPECT_EQ(box.caption, "OpenGL Error");
    EXPECT_EQ(box.flags, c.boxFlags);
    const Platform::MessageBoxLayout layout = Platform::DescribeMessageBox(box.flags);
    EXPECT_THAT(layout.buttons, ::testing::ElementsAre(Platform::MessageBoxResult::Ok));
    if (c.thrownBy == nullptr)
    {
        EXPECT_EQ(thrown, "");
        EXPECT_TRUE(renderer);
        EXPECT_EQ(layout.icon, Platform::MessageBoxIcon::None);
    }
    else
    {
        EXPECT_TRUE(HasThrowText(thrown, "Runtime Error", c.boxText, c.thrownBy, kPath));
        EXPECT_EQ(layout.icon, Platform::MessageBoxIcon::Warning);
    }
}

const char* const kConstructor = "Orb::LGLRenderer::LGLRenderer";
const char* const kInitContext = "Orb::LGLRenderer::InitRenderContextInfo";
constexpr uint32_t kExclamationOk = 0x30;

// A refusal whose box shows the failure's text with the advice, with an exclamation mark and OK.
FailureCase Refusal(const char* what, Where where, std::vector<GLStep> failing, const char* text,
                    const char* thrownBy, bool singleBuffered = false)
{
    FailureCase c{what, where, std::move(failing), singleBuffered, text, kExclamationOk, thrownBy};
    c.boxText += kAdvice;
    return c;
}

// The extension list cannot be read: the box alone, OK without an icon, with the system's code and reason
// and the whole advice; the first format stays.
FailureCase ExtensionListRefusal()
{
    FailureCase c =
        Refusal("NoExtensionList", Where::RendererOfWindow, {GLStep::QueryExtensions},
                "wglGetProcAddress of wglGetExtensionsStringARB failed with error 127: The specified "
                "procedure could not be found..",
                nullptr, true);
    c.boxFlags = 0x0;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    EveryRefusal, GLRendererFailures,
    ::testing::Values(Refusal("NoPixelFormat", Where::Renderer, {GLStep::ChooseFormat},
                              "ChoosePixelFormat failed.", kConstructor),
                      Refusal("HiddenWindowRefusesTheFormat", Where::Renderer, {GLStep::SetFormat},
                              "SetPixelFormat failed.", kConstructor),
                      Refusal("NoRenderingContext", Where::Renderer, {GLStep::CreateContext},
                              "wglCreateContext failed.", kConstructor),
                      // A format without a back buffer is asked for again on the window, which refuses it.
                      Refusal("WindowRefusesTheFormatAskedAgain", Where::RendererOfWindow,
                              {GLStep::SetWindowFormat}, "SetPixelFormat failed.", kConstructor, true),
                      ExtensionListRefusal(),
                      Refusal("OffscreenContextCannotTakeTheFormat", Where::OffscreenContext,
                              {GLStep::MakeCurrent}, "SetPixelFormat failed.", kInitContext),
                      Refusal("WindowContextRefusesTheFormat", Where::WindowContext,
                              {GLStep::SetWindowFormat}, "SetPixelFormat failed.", kInitContext),
                      // Refused by the system itself: the window was not made with a GL pixel format.
                      Refusal("WindowWithoutGLFormat", Where::PlainWindowContext, {},
                              "SetPixelFormat failed.", kInitContext)),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.what); });

} // namespace

namespace
{

// A name counts only as a whole entry of the space-separated list; an empty name or one with a space
// never does.
TEST(GLRendererExtensions, OnlyWholeEntriesOfTheListCount)
{
    UseHeadlessVideoDriver();
    std::string why;
    if (!Platform::GLContext::Create(why))
        GTEST_SKIP() << "no GL context here: " << why;
    RCPtr<LGLRenderer> renderer(new LGLRenderer(nullptr, nullptr));
    Platform::GLContext::Faults faults;
    faults.extensions = "WGL_ARB_pixel_format_float WGL_ARB_pixel_format X_y";
    ScopedGLFaults scope(faults);
    const struct
    {
        const char* name;
        bool supported;
    } kCases[] = {
        {"WGL_ARB_pixel_format", true},
        {"X_y", true},
        {"WGL_ARB_pixel", false},
        {"ARB_pixel_format", false},
        {"X", false},
        {"", false},
        {"X_y WGL", false},
        {"pixel_format_float", false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(renderer->IsExtensionSupported(c.name), c.supported) << c.name;
}

} // namespace
