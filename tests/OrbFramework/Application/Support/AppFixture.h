// A test application with its main window: fake native windows, the recording renderer, and a root
// control tree of routed controls built by each test.
#pragma once

#include "OrbFramework/Application/Support/ApplicationTestSupport.h"
#include "OrbFramework/ControlBase/Control/Support/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace OrbTest
{

class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The application and its main window (client 640 x 480 at (100, 100)), active, with a root control
    // of that size.
    void StartWithMainWindow(const std::string& skinDocument = "");
    // A modeless window (client 300 x 200) showing a new routed root control; it is active afterwards.
    OSWindow* AddSecondWindow(RCPtr<RoutedControl>& root);

    // A host message to a window (its id filled in), handled at once.
    void Send(OSWindow* window, Platform::HostMessage message);
    void Press(OSWindow* window, int32_t x, int32_t y, uint32_t button = 1, bool doubleClick = false);
    void Release(OSWindow* window, int32_t x, int32_t y, uint32_t button = 1);
    void Move(OSWindow* window, int32_t x, int32_t y);

    TestApplication::Parts parts;
    RCPtr<TestApplication> app;
    OSWindow* main = nullptr;
    RCPtr<RoutedControl> root;
    std::vector<std::string> log;
};

} // namespace OrbTest
