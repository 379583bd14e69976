// The framework application without a display: a desktop application over a scripted event source and
// manual clock, a scripted message box, fake native windows and an in-memory profile; a control that
// logs what its window routes to it; and a settings store the skin index is read from.
#pragma once

#include "OrbFramework/Application/LApplicationBase.h"
#include "OrbFramework/ControlBase/Control/LControl.h"
#include "OrbFramework/System/Settings/IIniFileManager.h"
#include "Platform/Window/Testing/FakeNativeWindow.h"
#include "Platform/Window/Testing/ScriptedEventSource.h"
#include "Platform/Window/Testing/ScriptedMessageBox.h"
#include "Platform/Window/VirtualKeys.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrbTest
{

using namespace Orb;

// Only the integer values the framework application reads and writes.
class MemorySettings : public IIniFileManager
{
public:
    std::map<std::string, int32_t> values;
    int32_t Load(const WString&) override { return S_OK; }
    int32_t Unload() override { return S_FALSE; }
    int32_t RemoveArrayItemAt(int32_t, const WString&, int32_t) override { return E_FAIL; }
    int32_t OpenIniFile(const WString&, const WString&, const WString&, int32_t&) override { return E_FAIL; }
    int32_t WriteIniFile(int32_t) override { return E_FAIL; }
    bool DoesNodeExist(int32_t, const WString&) override { return false; }
    int32_t CloseIniFile(int32_t, int32_t) override { return E_FAIL; }
    int32_t GetIniValueInt(int32_t handle, const WString& key, int32_t defaultValue, int32_t& value) override;
    int32_t SetIniValueInt(int32_t handle, const WString& key, int32_t value) override;
    int32_t GetIniValueStr(int32_t, const WString&, const WString&, WString&) override { return E_FAIL; }
    int32_t SetIniValueStr(int32_t, const WString&, const WString&) override { return E_FAIL; }
    int32_t GetKeyCount(int32_t, const WString&, int32_t&) override { return E_FAIL; }
    int32_t GetKeyNameAt(int32_t, const WString&, int32_t, WString&) override { return E_FAIL; }
    int32_t GetArrayCount(int32_t, const WString&, int32_t&) override { return E_FAIL; }
    int32_t SetArrayCount(int32_t, const WString&, int32_t) override { return E_FAIL; }
    int32_t GetArrayItemAt(int32_t, const WString&, int32_t, WString&) override { return E_FAIL; }
    int32_t SetArrayItemAt(int32_t, const WString&, int32_t, const WString&) override { return E_FAIL; }
};

class TestApplication : public LApplicationBase<TestApplication>
{
public:
    struct Parts
    {
        Platform::ManualClock clock;
        Platform::ScriptedEventSource source{clock};
        Platform::ScriptedMessageBox messageBox;
        Platform::Profile profile{""};
        // One state per native window made, in order.
        std::deque<Platform::FakeNativeWindow::State> windows;
        // The work area of the windows made from now on.
        Platform::WindowRect workArea{0, 0, 1920, 1040};
        uint32_t nextId = 1;
    };

    // Parts must outlive the application.
    TestApplication(Parts& parts, const RCPtr<LControlFactory>& factory,
                    const RCPtr<LStringTable>& frameworkStrings);

    WString GetCompanyName() override { return u"Corvane"; }
    WString GetProductName() override { return u"Test"; }
    WString GetVersion() override { return u"1.0"; }
    WString GetSettingsVersion() override { return u"1_0_0"; }
    WString GetApplicationName() override { return u"Test"; }
    WString GetRootControlName() override { return u"mainControl"; }
    uint16_t GetLanguageId() override { return 9; }
    LIniFileManager* GetApplicationIniFileManager() override { return nullptr; }
    IIniFileManager* GetIniFileManager() override { return &settings; }
    int32_t GetSettingsFile(int32_t kind) override { return kind == kUserSettings ? settingsHandle : 0; }
    void RunMessageLoop() override;
    int32_t HandleForwardedCommandLine(const WString& commandLine) override;
    // Records the storage of the name asked for, then answers as the desktop application does.
    CursorHandle GetCursor(const WString& name) override
    {
        cursorNamesAsked.push_back(name.GetData());
        return LDesktopApplication::GetCursor(name);
    }
    // Records the event, then answers as the desktop application does.
    intptr_t OnPowerBroadcast(uint32_t event, intptr_t data) override
    {
        powerEvents.push_back(event);
        return LDesktopApplication::OnPowerBroadcast(event, data);
    }

    // The message loop throws once its first message has been handled.
    bool throwInLoop = false;
    MemorySettings settings;
    int32_t settingsHandle = 0;
    std::vector<std::string> forwardedCommandLines;
    std::vector<uint32_t> powerEvents;
    // The character storage of every cursor name asked for, so that the constants are told apart.
    std::vector<const char16_t*> cursorNamesAsked;

    using LDesktopApplication::GetSystemCursorPos;

protected:
    ~TestApplication() override = default;
};

// A control that logs the events its window routes to it ("down 1 (3,4) dbl=0", "up", "move", "enter",
// "leave", "wheel", "key 0x...") before the control base handles them.
class RoutedControl : public LControl
{
public:
    RoutedControl(LControl* parent, const WString& name);

    std::vector<std::string>* log = nullptr;
    int32_t wheelAnswer = 0;
    bool captureOnPress = true;
    // The answer when the focus is to move away (a text box with a value it refuses answers 0).
    int32_t releaseFocusAnswer = 1;

    int32_t OnMouseDown(const ConstRCPtr<LMouseButtonParam>& param) override;
    int32_t OnMouseUp(const ConstRCPtr<LMouseButtonParam>& param) override;
    int32_t OnMouseMove(const ConstRCPtr<LPointWithModifiersParam>& param) override;
    int32_t OnMouseEnter() override;
    int32_t OnMouseLeave() override;
    int32_t OnKeyDown(const ConstRCPtr<LKeyParam>& key) override;
    int32_t OnVerticalMouseWheel(const ConstRCPtr<LMouseWheelParam>& param) override;
    int32_t ShowToolTip(bool show) override;
    int32_t CanReleaseFocus() override { return releaseFocusAnswer; }
    // Opaque everywhere, so that the pointer hits it.
    int32_t GetLookColorAt(uint32_t& color, const PointI&, int32_t) override
    {
        color = 0xFF000000u;
        return S_OK;
    }
    void SetUseParentToolTip(bool use) { mUseParentToolTip = use; }
    void SetStringTable(const RCPtr<LStringTable>& table) { mStringTable = table; }

private:
    void Log(const std::string& text);
};

// A routed control at (x, y) of its parent's client area with a fixed size, one empty look shown.
RCPtr<RoutedControl> MakeRouted(LControl* parent, const char16_t* name, double x, double y, double width,
                                double height, std::vector<std::string>* log);

// A fresh factory named "Test" with the skin document parsed into it.
RCPtr<LControlFactory> MakeFactory(const std::string& skinDocument);

} // namespace OrbTest
