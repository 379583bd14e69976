// Message boxes shown with SDL, modal to their owner window.
#pragma once

#include "Platform/Window/MessageBox.h"

namespace Platform
{

class SdlMessageBox : public MessageBoxService
{
public:
    // When SDL cannot show the box, the text goes to the standard error stream and the answer is the
    // box's Escape answer.
    int32_t Show(const MessageBoxRequest& request) override;
};

} // namespace Platform
