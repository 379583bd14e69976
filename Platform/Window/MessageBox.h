// Modal message boxes: the style flags and results the framework passes (their values are fixed), and
// what a box with given flags shows. The SDL back end shows real boxes; a scripted one serves tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{

namespace MessageBoxStyle
{
constexpr uint32_t Ok = 0x0;
constexpr uint32_t OkCancel = 0x1;
constexpr uint32_t AbortRetryIgnore = 0x2;
constexpr uint32_t YesNoCancel = 0x3;
constexpr uint32_t YesNo = 0x4;
constexpr uint32_t RetryCancel = 0x5;
constexpr uint32_t ButtonsMask = 0xF;
constexpr uint32_t IconError = 0x10;
constexpr uint32_t IconQuestion = 0x20;
constexpr uint32_t IconWarning = 0x30;
constexpr uint32_t IconInformation = 0x40;
constexpr uint32_t IconMask = 0xF0;
constexpr uint32_t DefaultButton2 = 0x100;
constexpr uint32_t DefaultButton3 = 0x200;
constexpr uint32_t DefaultButtonMask = 0xF00;
} // namespace MessageBoxStyle

namespace MessageBoxResult
{
constexpr int32_t Ok = 1;
constexpr int32_t Cancel = 2;
constexpr int32_t Abort = 3;
constexpr int32_t Retry = 4;
constexpr int32_t Ignore = 5;
constexpr int32_t Yes = 6;
constexpr int32_t No = 7;
} // namespace MessageBoxResult

enum class MessageBoxIcon : uint8_t
{
    None,
    Error,
    Warning,
    Information,
};

// The buttons of a box in reading order (results), which one Return chooses and which one Escape or
// closing the box chooses.
struct MessageBoxLayout
{
    std::vector<int32_t> buttons;
    int32_t returnResult = MessageBoxResult::Ok;
    int32_t escapeResult = MessageBoxResult::Ok;
    MessageBoxIcon icon = MessageBoxIcon::None;
};

// An unknown button set shows one OK button; a default button beyond the last falls back to the first.
// Escape answers Cancel where the box has it, OK on an OK-only box and otherwise the last button.
MessageBoxLayout DescribeMessageBox(uint32_t style);

// The text shown on a button of the given result.
const char* MessageBoxButtonText(int32_t result);

struct MessageBoxRequest
{
    uint32_t ownerWindowId = 0; // 0: no owner
    std::string text;           // UTF-8
    std::string caption;
    uint32_t style = 0;
};

class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    // Shows the box and waits until the user answers; returns the MessageBoxResult of the button.
    virtual int32_t Show(const MessageBoxRequest& request) = 0;
    // Callable from any thread once the program is to end: the box being shown is taken down and
    // answers as closing it does (its Escape answer), and so does every box asked for later, at once.
    // Returns when no box is shown any more.
    virtual void EndBoxes() {}
};

} // namespace Platform
