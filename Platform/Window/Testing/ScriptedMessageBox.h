// A message box that answers from a script and records what it was asked to show.
#pragma once

#include "Platform/Window/MessageBox.h"

#include <functional>
#include <vector>

namespace Platform
{

class ScriptedMessageBox : public MessageBoxService
{
public:
    // Answers with the result, running the action first (what happens while the box is open).
    explicit ScriptedMessageBox(int32_t answer = MessageBoxResult::Ok) : mAnswer(answer) {}

    void SetAnswer(int32_t answer) { mAnswer = answer; }
    void SetWhileOpen(std::function<void(const MessageBoxRequest&)> action)
    {
        mWhileOpen = std::move(action);
    }

    int32_t Show(const MessageBoxRequest& request) override
    {
        mRequests.push_back(request);
        if (mWhileOpen)
            mWhileOpen(request);
        return mAnswer;
    }

    const std::vector<MessageBoxRequest>& GetRequests() const { return mRequests; }

private:
    int32_t mAnswer;
    std::function<void(const MessageBoxRequest&)> mWhileOpen;
    std::vector<MessageBoxRequest> mRequests;
};

} // namespace Platform
