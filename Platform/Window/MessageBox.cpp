/*
 * Turns message box style flags into the buttons, default answers and icon a box shows, and gives
 * each result's button text. DescribeMessageBox reads three independent fields of the style: the
 * button set in the low four bits, the icon in the next four, the default button in the four
 * above.
 */
#include "Platform/Window/MessageBox.h"

#include <algorithm>

namespace Platform
{

MessageBoxLayout DescribeMessageBox(uint32_t style)
{
    using namespace MessageBoxResult;
    MessageBoxLayout layout;
    // Any other value, including 0 (Ok) and unused ones such as 0x6, gives one OK button.
    switch (style & MessageBoxStyle::ButtonsMask)
    {
    case MessageBoxStyle::OkCancel:
        layout.buttons = {Ok, Cancel};
        break;
    case MessageBoxStyle::AbortRetryIgnore:
        layout.buttons = {Abort, Retry, Ignore};
        break;
    case MessageBoxStyle::YesNoCancel:
        layout.buttons = {Yes, No, Cancel};
        break;
    case MessageBoxStyle::YesNo:
        layout.buttons = {Yes, No};
        break;
    case MessageBoxStyle::RetryCancel:
        layout.buttons = {Retry, Cancel};
        break;
    default:
        layout.buttons = {Ok};
        break;
    }
    size_t defaultIndex = 0;
    switch (style & MessageBoxStyle::DefaultButtonMask)
    {
    case MessageBoxStyle::DefaultButton2:
        defaultIndex = 1;
        break;
    case MessageBoxStyle::DefaultButton3:
        defaultIndex = 2;
        break;
    default:
        break;
    }
    // For example YesNo with DefaultButton3: index 2 lies past the two buttons, so Return answers
    // Yes.
    if (defaultIndex >= layout.buttons.size())
        defaultIndex = 0;
    layout.returnResult = layout.buttons[defaultIndex];
    const bool hasCancel =
        std::find(layout.buttons.begin(), layout.buttons.end(), Cancel) != layout.buttons.end();
    // An OK-only box answers Ok, YesNo answers No, AbortRetryIgnore answers Ignore.
    layout.escapeResult = hasCancel ? Cancel : layout.buttons.back();
    switch (style & MessageBoxStyle::IconMask)
    {
    case MessageBoxStyle::IconError:
        layout.icon = MessageBoxIcon::Error;
        break;
    case MessageBoxStyle::IconWarning:
        layout.icon = MessageBoxIcon::Warning;
        break;
    case MessageBoxStyle::IconQuestion:
    // A question box has no icon of its own and shows the information icon.
    case MessageBoxStyle::IconInformation:
        layout.icon = MessageBoxIcon::Information;
        break;
    default:
        break;
    }
    return layout;
}

const char* MessageBoxButtonText(int32_t result)
{
    switch (result)
    {
    case MessageBoxResult::Ok:
        return "OK";
    case MessageBoxResult::Cancel:
        return "Cancel";
    case MessageBoxResult::Abort:
        return "Abort";
    case MessageBoxResult::Retry:
        return "Retry";
    case MessageBoxResult::Ignore:
        return "Ignore";
    case MessageBoxResult::Yes:
        return "Yes";
    case MessageBoxResult::No:
        return "No";
    // An unknown result gets an empty label, never null.
    default:
        return "";
    }
}

} // namespace Platform
