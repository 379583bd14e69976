/*
 * Test doubles that run the framework application without a display. MakeServices wires one
 * TestApplication to the event source, clock, message box, profile and window factory held in a
 * Parts object, which must outlive the application. Each window the application asks for adds a
 * state to Parts::windows and gets the next id, so tests read window N's title, placement or icon
 * by its position in that deque. RoutedControl writes one line per routed event into a shared log,
 * and MakeRouted builds a positioned, created instance of it that needs no factory or skin.
 * MemorySettings keeps only integers, keyed by narrowed name.
 */
#include "OrbFramework/Application/Support/ApplicationTestSupport.h"

// The applications ask fontconfig for the system font; the leak checker's pass over fontconfig's kept
// memory comes with the UI fixture this suite links.

#include "OrbFramework/ControlBase/Control/Support/ControlTestSupport.h"
#include "OrbFramework/ControlBase/ControlFactory/LLayoutDescriptor.h"
#include "OrbFramework/Renderer/Renderer.h"

#include <cstdio>
#include <stdexcept>

namespace OrbTest
{

// The handle is ignored, so every settings file shares one map; a missing key yields the default,
// and the call always succeeds.
int32_t MemorySettings::GetIniValueInt(int32_t, const WString& key, int32_t defaultValue, int32_t& value)
{
    const auto found = values.find(Narrow(key));
    value = found == values.end() ? defaultValue : found->second;
    return S_OK;
}

int32_t MemorySettings::SetIniValueInt(int32_t, const WString& key, int32_t value)
{
    // Overwrites any earlier value under the same key.
    values[Narrow(key)] = value;
    return S_OK;
}

namespace
{
// The window lambda captures parts by reference, so every window made through these services
// writes into that Parts object.
LDesktopApplication::Services MakeServices(TestApplication::Parts& parts)
{
    LDesktopApplication::Services services;
    services.eventSource = &parts.source;
    services.clock = &parts.clock;
    services.messageBox = &parts.messageBox;
    services.profile = &parts.profile;
    services.makeWindow = [&parts](const LDesktopApplication::WindowOptions& options)
    {
        // A deque keeps earlier states at their addresses when later windows are added.
        parts.windows.emplace_back();
        Platform::FakeNativeWindow::State& state = parts.windows.back();
        state.client = {options.clientRect.x, options.clientRect.y, options.clientRect.width,
                        options.clientRect.height};
        state.title = options.title;
        state.resizable = options.resizable;
        state.workArea = parts.workArea;
        // Ids count up from 1 in creation order, so the main window made first gets 1.
        return std::unique_ptr<Platform::NativeWindow>(new Platform::FakeNativeWindow(parts.nextId++, state));
    };
    return services;
}
} // namespace

TestApplication::TestApplication(Parts& parts, const RCPtr<LControlFactory>& factory,
                                 const RCPtr<LStringTable>& frameworkStrings)
    : LApplicationBase<TestApplication>(factory, frameworkStrings, NString("test"), MakeServices(parts))
{
    // Windows draw with the empty renderer: no display, and nothing to draw into.
}

void TestApplication::RunMessageLoop()
{
    // With throwInLoop set, the ordinary loop is replaced by an idle handler that throws on its
    // first call (first == true) and otherwise reports nothing more to do.
    if (throwInLoop)
    {
        GetEventLoop().SetIdleHandler(
            [this](bool first)
            {
                if (first)
                    throw std::runtime_error("a handler failed");
                return false;
            });
        GetEventLoop().Run();
        return;
    }
    LDesktopApplication::RunMessageLoop();
}

int32_t TestApplication::HandleForwardedCommandLine(const WString& commandLine)
{
    // Kept narrowed, so tests compare plain strings; always answers S_OK.
    forwardedCommandLines.push_back(Narrow(commandLine));
    return S_OK;
}

RoutedControl::RoutedControl(LControl* parent, const WString& name) : LControl(parent, name) {}

void RoutedControl::Log(const std::string& text)
{
    // With no log attached, events are handled but not recorded.
    if (log)
        log->push_back(Narrow(GetName()) + " " + text);
}

int32_t RoutedControl::OnMouseDown(const ConstRCPtr<LMouseButtonParam>& param)
{
    char text[64];
    std::snprintf(text, sizeof text, "down %u (%d,%d) dbl=%u", param->GetButton(), param->GetX(),
                  param->GetY(), param->GetDoubleClick());
    Log(text);
    // The capture taken here is released on every mouse up, so drags between presses are routed to
    // this control.
    if (captureOnPress)
        CaptureMouse(0, param->GetX(), param->GetY());
    return S_OK;
}

int32_t RoutedControl::OnMouseUp(const ConstRCPtr<LMouseButtonParam>& param)
{
    char text[64];
    std::snprintf(text, sizeof text, "up %u (%d,%d) dbl=%u", param->GetButton(), param->GetX(), param->GetY(),
                  param->GetDoubleClick());
    Log(text);
    ReleaseMouseCapture();
    return S_OK;
}

int32_t RoutedControl::OnMouseMove(const ConstRCPtr<LPointWithModifiersParam>& param)
{
    char text[48];
    std::snprintf(text, sizeof text, "move (%d,%d)", param->GetX(), param->GetY());
    Log(text);
    return S_OK;
}

int32_t RoutedControl::OnMouseEnter()
{
    Log("enter");
    return S_OK;
}

int32_t RoutedControl::OnMouseLeave()
{
    Log("leave");
    return S_OK;
}

int32_t RoutedControl::OnKeyDown(const ConstRCPtr<LKeyParam>& key)
{
    char text[48];
    std::snprintf(text, sizeof text, "key 0x%X", key->GetKeyWord());
    Log(text);
    return S_OK;
}

int32_t RoutedControl::OnVerticalMouseWheel(const ConstRCPtr<LMouseWheelParam>& param)
{
    Log("wheel " + std::to_string(param->GetDirection()));
    // Tests choose whether the wheel counts as handled by setting wheelAnswer.
    return wheelAnswer;
}

int32_t RoutedControl::ShowToolTip(bool show)
{
    Log(show ? "tooltip on" : "tooltip off");
    return S_OK;
}

RCPtr<RoutedControl> MakeRouted(LControl* parent, const char16_t* name, double x, double y, double width,
                                double height, std::vector<std::string>* log)
{
    RCPtr<RoutedControl> control(new RoutedControl(parent, name));
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    // Axis 0 lays out x and width, axis 1 y and height; for example (10, 10, 120, 60) puts a 120 x
    // 60 control at (10, 10) of its parent's client area.
    layout->SetLayout(0, ClientPosition(x), SelfSize(width));
    layout->SetLayout(1, ClientPosition(y), SelfSize(height));
    control->SetLayoutDescriptor(layout);
    // One empty look, shown as look 0, so the control has something to hit-test against.
    control->AddLook(nullptr);
    control->ShowLook(0);
    control->SetFocusable(false);
    control->SetNotificationsEnabled(true);
    // The control is marked created by hand, as a factory creator would mark it, before the layout
    // is computed.
    control->SetCreated(true);
    control->UpdateLayout();
    control->log = log;
    return control;
}

RCPtr<LControlFactory> MakeFactory(const std::string& skinDocument)
{
    RCPtr<LControlFactory> factory(new LControlFactory(u"Test"));
    // An empty document is not parsed, leaving a factory with no skins.
    if (!skinDocument.empty())
        factory->ParseXml(skinDocument.data(), uint32_t(skinDocument.size()));
    return factory;
}

} // namespace OrbTest
