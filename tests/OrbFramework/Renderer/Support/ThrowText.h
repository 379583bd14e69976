// The text of what a call throws, for checking the framework's exception texts: kind, message,
// function, source path and line, joined by " : ".
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace OrbTest
{

// Runs the call; the text of the std::exception it throws as E, or "" when it throws nothing.
template <class E, class Call> std::string ThrownText(Call&& call)
{
    try
    {
        call();
    }
    catch (const E& error)
    {
        return error.what();
    }
    return std::string();
}

// The text starts with kind, message (when given), function and path, each followed by " : ", and
// ends with the line.
inline ::testing::AssertionResult HasThrowText(const std::string& text, const std::string& kind,
                                               const std::string& message, const std::string& function,
                                               const std::string& path)
{
    std::string prefix = kind + " : ";
    if (!message.empty())
        prefix += message + " : ";
    prefix += function + " : " + path + " : Line ";
    if (text.rfind(prefix, 0) != 0)
        return ::testing::AssertionFailure() << "\"" << text << "\" does not start with \"" << prefix << "\"";
    return ::testing::AssertionSuccess();
}

} // namespace OrbTest
