// Opens the framework's main window with a small control tree read from a skin written here, runs the
// real event loop on it and takes input: the pointer lights a pad up, a click counts on it and shows
// the count below. With --scripted-input the program moves the pointer and clicks by itself (the moves
// are real pointer moves of the display; the clicks go through SDL's event queue), so a screenshot
// under Xvfb shows the result:
//   xvfb-run -a -s "-screen 0 1280x800x24" bash -c \
//     'framework_window_demo 4 --scripted-input & sleep 2.5; import -window root shot.png; wait'
#include "OrbFramework/Application/FrameworkControlClasses.h"
#include "OrbFramework/Application/LApplicationBase.h"
#include "OrbFramework/ControlBase/Control/LConditionsParam.h"
#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"
#include "OrbFramework/Notification/LNotification.h"
#include "OrbFramework/Notification/LNotificationCenterManager.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Orb;

namespace
{

// The skin is built in layers: colorizers feed parts, parts feed looks, looks are gathered into
// look lists, and the skin places controls with those lists. Within padLooks, index 0 is up, 1 is
// hover and 2 is down, which is the order DemoPad::ShowLook relies on. The root is 480 by 240, the
// size of the main window's client rectangle. Offsets are relative to the parent: pad2 sits at
// 20+157=177 through 302 across and 35 through 135 down in window coordinates.
const char kSkin[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Demo_Skin>
  <Application Name="Demo"/>
  <Colorizers>
    <Colorizer Name="backFill" ColorType="SolidFill" Color="0xFF1B2230"/>
    <Colorizer Name="panelFill" ColorType="SolidFill" Color="0xFF34445C"/>
    <Colorizer Name="padFill" ColorType="SolidFill" Color="0xFF5A7090"/>
    <Colorizer Name="padHoverFill" ColorType="SolidFill" Color="0xFF8AB0E0"/>
    <Colorizer Name="padDownFill" ColorType="SolidFill" Color="0xFFE0A040"/>
    <Colorizer Name="white" ColorType="SolidFill" Color="0xFFFFFFFF"/>
    <Colorizer Name="amber" ColorType="SolidFill" Color="0xFFFFD080"/>
  </Colorizers>
  <Parts>
    <Part Name="back" Width="8" Height="8" ResizeType="Stretch" ColorizerName="backFill"/>
    <Part Name="panel" Width="8" Height="8" ResizeType="Stretch" ColorizerName="panelFill"/>
    <Part Name="pad" Width="8" Height="8" ResizeType="Stretch" ColorizerName="padFill"/>
    <Part Name="padHover" Width="8" Height="8" ResizeType="Stretch" ColorizerName="padHoverFill"/>
    <Part Name="padDown" Width="8" Height="8" ResizeType="Stretch" ColorizerName="padDownFill"/>
    <Part Name="whiteText" Width="1" Height="1" ResizeType="Stretch" ColorizerName="white"/>
    <Part Name="amberText" Width="1" Height="1" ResizeType="Stretch" ColorizerName="amber"/>
  </Parts>
  <Looks>
    <Look Name="backLook">
      <ClientPart Name="back" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/>
    </Look>
    <Look Name="panelLook">
      <ClientPart Name="panel" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/>
    </Look>
    <Look Name="padUp">
      <ClientPart Name="pad" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/>
      <TextProperties TextLeftRel="0" TextRightRel="1" TextTopRel="0" TextBottomRel="1" TextLeftAbs="4"
                      TextRightAbs="-4" TextTopAbs="0" TextBottomAbs="0" TextHAlign="0.5" TextVAlign="0.5"
                      TextForegroundPart="whiteText"/>
    </Look>
    <Look Name="padHover">
      <ClientPart Name="padHover" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/>
      <TextProperties TextLeftRel="0" TextRightRel="1" TextTopRel="0" TextBottomRel="1" TextLeftAbs="4"
                      TextRightAbs="-4" TextTopAbs="0" TextBottomAbs="0" TextHAlign="0.5" TextVAlign="0.5"
                      TextForegroundPart="whiteText"/>
    </Look>
    <Look Name="padDown">
      <ClientPart Name="padDown" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/>
      <TextProperties TextLeftRel="0" TextRightRel="1" TextTopRel="0" TextBottomRel="1" TextLeftAbs="4"
                      TextRightAbs="-4" TextTopAbs="0" TextBottomAbs="0" TextHAlign="0.5" TextVAlign="0.5"
                      TextForegroundPart="whiteText"/>
    </Look>
    <Look Name="statusLook">
      <ClientPart Name="back" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/>
      <TextProperties TextLeftRel="0" TextRightRel="1" TextTopRel="0" TextBottomRel="1" TextLeftAbs="8"
                      TextRightAbs="-8" TextTopAbs="0" TextBottomAbs="0" TextHAlign="0" TextVAlign="0.5"
                      TextForegroundPart="amberText"/>
    </Look>
  </Looks>
  <LookLists>
    <LookList Name="backLooks" NumLooks="1"><Look Name="backLook" Index="0"/></LookList>
    <LookList Name="panelLooks" NumLooks="1"><Look Name="panelLook" Index="0"/></LookList>
    <LookList Name="padLooks" NumLooks="3">
      <Look Name="padUp" Index="0"/><Look Name="padHover" Index="1"/><Look Name="padDown" Index="2"/>
    </LookList>
    <LookList Name="statusLooks" NumLooks="1"><Look Name="statusLook" Index="0"/></LookList>
  </LookLists>
  <Skins>
    <Skin Name="Default" FontName="Arial" FontSize="11" FontStyle="0">
      <SubControl Class="Demo.Panel" Name="mainControl" XSizeAbs="480" YSizeAbs="240">
        <Skin Name="mainSkin" LookList="backLooks"/>
        <SubControl Class="Demo.Panel" Name="pads" XPositionAbs="20" YPositionAbs="20" XSizeAbs="440" YSizeAbs="130">
          <Skin Name="padsSkin" LookList="panelLooks"/>
          <SubControl Class="Demo.Pad" Name="pad1" XPositionAbs="15" YPositionAbs="15" XSizeAbs="125" YSizeAbs="100">
            <Skin Name="padSkin" LookList="padLooks"/>
          </SubControl>
          <SubControl Class="Demo.Pad" Name="pad2" XPositionAbs="157" YPositionAbs="15" XSizeAbs="125" YSizeAbs="100">
            <Skin Name="padSkin" LookList="padLooks"/>
          </SubControl>
          <SubControl Class="Demo.Pad" Name="pad3" XPositionAbs="299" YPositionAbs="15" XSizeAbs="125" YSizeAbs="100">
            <Skin Name="padSkin" LookList="padLooks"/>
          </SubControl>
        </SubControl>
        <SubControl Class="Demo.Status" Name="status" XPositionAbs="20" YPositionAbs="170" XSizeAbs="440" YSizeAbs="40">
          <Skin Name="statusSkin" LookList="statusLooks"/>
        </SubControl>
      </SubControl>
    </Skin>
  </Skins>
</Demo_Skin>
)";

// Adds nothing to LControl; it only gives the factory a class for the name "Demo.Panel".
class DemoPanel : public LControl
{
public:
    DemoPanel(LControl* parent, const WString& name) : LControl(parent, name) {}
};

// The line of text below the pads.
class DemoStatus : public LControl
{
public:
    DemoStatus(LControl* parent, const WString& name) : LControl(parent, name) {}
    int32_t OnCreated() override
    {
        // Sets the status text once, when the control is created.
        SetText(u"Point at a pad and click it.", false);
        return S_OK;
    }
};

// A pad: lit while the pointer is over it, amber while pressed; a click counts.
class DemoPad : public LControl
{
public:
    DemoPad(LControl* parent, const WString& name) : LControl(parent, name) {}

    int32_t OnCreated() override
    {
        // The pad's first label shows no count, since mClicks is still 0.
        SetText(Label(), false);
        return S_OK;
    }

    int32_t OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override
    {
        // Null conditions count as none, which gives the up look. Pressed wins over hover, e.g. a
        // left press while over the pad shows look 2.
        const uint32_t current = conditions ? conditions->GetCurrent() : 0;
        ShowLook((current & kConditionPressedLeft) ? 2 : (current & kConditionHover) ? 1 : 0);
        return LControl::OnConditionsChanged(conditions);
    }

    int32_t OnLeftClick(const ConstRCPtr<LMouseButtonParam>& param) override
    {
        // The count goes up before the label is rebuilt, so the label shows the new count.
        ++mClicks;
        SetText(Label(), false);
        // The status control is found by walking up two levels, pad to "pads" to "mainControl",
        // where "status" is a sibling of "pads". If any level is missing, the status text stays as
        // it was.
        if (LControl* panel = GetParent())
            if (LControl* main = panel->GetParent())
                if (const RCPtr<LControl> status = main->FindChildByName(u"status"))
                    status->SetText(
                        WString((GetName().ToUTF8() + " clicked " + std::to_string(mClicks).c_str() +
                                 (mClicks == 1 ? " time" : " times"))
                                    .GetData()),
                        false);
        // The base class still handles the click after the count.
        return LControl::OnLeftClick(param);
    }

private:
    WString Label() const
    {
        // Drops the first three characters of the name, so "pad1" becomes "Pad 1", and "Pad 1 (2)"
        // after two clicks. This needs names of at least three characters.
        std::string text = "Pad " + std::string(GetName().ToUTF8().GetData()).substr(3);
        if (mClicks > 0)
            text += " (" + std::to_string(mClicks) + ")";
        return WString(text.c_str());
    }

    int mClicks = 0;
};

class DemoApplication : public LApplicationBase<DemoApplication>
{
public:
    // The base application is given no string table and an empty name string.
    DemoApplication(const RCPtr<LControlFactory>& factory, double seconds, bool scriptedInput)
        : LApplicationBase<DemoApplication>(factory, nullptr, NString("")), mSeconds(seconds),
          mScriptedInput(scriptedInput)
    {
    }

    WString GetCompanyName() override { return u"Corvane"; }
    WString GetProductName() override { return u"Framework window demo"; }
    WString GetVersion() override { return u"1.0"; }
    WString GetSettingsVersion() override { return u"1_0_0"; }
    WString GetApplicationName() override { return u"Framework window"; }
    WString GetRootControlName() override { return u"mainControl"; }
    uint16_t GetLanguageId() override { return 9; }
    LIniFileManager* GetApplicationIniFileManager() override { return nullptr; }
    int32_t GetSettingsFile(int32_t) override { return 0; }
    // The 480 by 240 client rectangle matches the root control's size in the skin.
    RectI GetInitialMainWindowRect() override { return RectI(200, 150, 480, 240); }

    // The base idle work runs first. The script and the timeout are then checked against the
    // seconds passed since Start.
    bool OnIdle(bool first) override
    {
        const bool more = LApplicationBase<DemoApplication>::OnIdle(first);
        const double elapsed = (GetMilliseconds() - mStart) / 1000.0;
        if (mScriptedInput)
            DriveInput(elapsed);
        // mExitPosted makes sure the exit request is posted only once, even though later idle
        // passes run before the loop ends.
        if (elapsed >= mSeconds && !mExitPosted)
        {
            mExitPosted = true;
            GetApplicationNotificationCenter()->Post(
                ConstRCPtr<LNotification>(LNotification::Create(u"NID_APP_EXIT_REQ")));
        }
        return more;
    }

    // This must be called just before Run; until then mStart is 0, and the time would count from
    // the clock's origin.
    void Start() { mStart = GetMilliseconds(); }

private:
    // Moves the pointer over the pads and clicks the second one twice, then rests on the third.
    void DriveInput(double elapsed)
    {
        // Before the main window exists, nothing is driven.
        OSWindow* window = GetMainWindow();
        if (!window)
            return;
        // The native handle is taken as an SDL window, so this only works with the SDL window
        // backend.
        auto* sdlWindow = static_cast<SDL_Window*>(window->GetNativeHandle());
        // Each step fires once its time is due. The points land inside the pads: (100,90) in pad1,
        // which spans 35 to 160, (240,90) in pad2 and (380,90) in pad3. The two single clicks at
        // 0.6 s and 0.9 s make the status read "pad2 clicked 2 times".
        const struct
        {
            double at;
            int x, y;
            int clicks;
        } steps[] = {{0.3, 100, 90, 0}, {0.6, 240, 90, 1}, {0.9, 240, 90, 1}, {1.2, 380, 90, 0}};
        // A late idle pass catches up on every step that is already due. mStep only moves forward,
        // so each step runs exactly once.
        while (mStep < std::size(steps) && elapsed >= steps[mStep].at)
        {
            const auto& step = steps[mStep++];
            // Warping moves the real pointer, so hover comes from the display's own pointer-move
            // events.
            SDL_WarpMouseInWindow(sdlWindow, step.x, step.y);
            // Each click is a pushed button-down event followed by a button-up event.
            for (int i = 0; i < step.clicks; ++i)
                for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
                {
                    SDL_Event event{};
                    event.type = type;
                    // The window id routes the event to this window.
                    event.button.windowID = SDL_GetWindowID(sdlWindow);
                    event.button.button = SDL_BUTTON_LEFT;
                    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                    event.button.clicks = 1;
                    event.button.x = step.x;
                    event.button.y = step.y;
                    SDL_PushEvent(&event);
                }
        }
    }

    double mSeconds;
    bool mScriptedInput;
    // Guards against a second exit request from a later idle pass.
    bool mExitPosted = false;
    uint32_t mStart = 0;
    // The index of the next script step still to run.
    size_t mStep = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // The first argument is the run time in seconds, 10 by default. A non-numeric value gives 0,
    // which exits on the first idle pass.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    // The flag is only recognised as the second argument, so a duration must come before it.
    const bool scriptedInput = argc > 2 && std::strcmp(argv[2], "--scripted-input") == 0;

    // The class name is set before any window is made.
    SetMainWindowClassName(u"FrameworkWindowDemoMainWindowClass");
    RCPtr<LControlFactory> factory(new LControlFactory(u"Demo"));
    // The length excludes the literal's terminating null. A parse failure ends the program with 1,
    // but the read problems listed below are only printed.
    if (factory->ParseXml(kSkin, uint32_t(sizeof kSkin - 1)) < 0)
    {
        std::fprintf(stderr, "the demo skin does not read\n");
        return 1;
    }
    for (const WString& problem : factory->GetReadProblems())
        std::fprintf(stderr, "skin: %s\n", problem.ToUTF8().GetData());
    // The control classes are registered before the root control is created from the skin.
    factory->RegisterControlClass(u"Demo.Panel", &CreateFrameworkControl<DemoPanel>);
    factory->RegisterControlClass(u"Demo.Pad", &CreateFrameworkControl<DemoPad>);
    factory->RegisterControlClass(u"Demo.Status", &CreateFrameworkControl<DemoStatus>);

    int status = 0;
    {
        // The block makes sure the application is released before main returns.
        RCPtr<DemoApplication> app(new DemoApplication(factory, seconds, scriptedInput));
        // main gives up its own reference once the application has been handed the factory.
        factory.Reset();
        // Startup must succeed before the main window is made. If either step fails, SDL's last
        // error is printed and the program exits with 1.
        if (app->RunApplicationStartup() < 0 || app->CreateMainWindow(app->GetRendererType()) < 0)
        {
            std::fprintf(stderr, "the main window cannot be made: %s\n", SDL_GetError());
            return 1;
        }
        OSWindow* window = app->GetMainWindow();
        // The root control needs the window's root window, so it is created after the window. The
        // window is shown before Start, and Run loops until the exit request posted from OnIdle.
        window->GetRootWindow()->CreateRootControl(app->GetRootControlName());
        window->Show(kShow);
        app->Start();
        app->Run();
        app->RunApplicationShutdown();
    }
    return status;
}
