// Choosing a file to open or a name to save under, through the desktop's dialog programs: zenity or,
// without it, kdialog, each run as a child process with an argument list. Every path and text reaches
// the program as one argument of its own, in a form the program cannot take for an option. A scripted
// back end serves tests.
#pragma once

#include "Platform/Kernel/ChildProcess.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{

struct FileDialogFilter
{
    std::string description;
    // Glob patterns ("*.syx").
    std::vector<std::string> patterns;
};

struct FileDialogRequest
{
    bool save = false;
    std::string title;
    std::vector<FileDialogFilter> filters;
    // Without a dot ("syx"): the extension the caller adds to a saved name that has none (the dialog
    // programs answer the name as typed).
    std::string defaultExtension;
    // The folder to start in, and for saving the name proposed in it.
    std::string initialFolder;
    std::string initialName;
    bool allowMultiple = false;
    bool overwritePrompt = false;
};

enum class FileDialogStatus : uint8_t
{
    Chosen,
    Cancelled,
    // No dialog program is installed.
    Unavailable,
    Failed,
};

struct FileDialogResult
{
    FileDialogStatus status = FileDialogStatus::Cancelled;
    std::vector<std::string> paths;
};

class FileDialogBackEnd
{
public:
    virtual ~FileDialogBackEnd() = default;
    // whileWaiting runs repeatedly while the dialog is open (the caller repaints its windows); when it
    // answers false the dialog is no longer wanted (the program is ending): it is closed, its program
    // gone, and the answer is Cancelled.
    virtual FileDialogResult Run(const FileDialogRequest& request, const ChildWaitCallback& whileWaiting) = 0;
};

// The argument lists (argv[1..]) of the two programs for a request.
std::vector<std::string> BuildZenityArguments(const FileDialogRequest& request);
std::vector<std::string> BuildKDialogArguments(const FileDialogRequest& request);
// A path as an argument no program takes for an option ("-x" becomes "./-x").
std::string PathArgument(const std::string& path);
// The chosen paths from a program's output: for a single choice the whole output but its final line
// feed, for a multiple choice one path per line. Each as the program answered it.
std::vector<std::string> ParseDialogOutput(const std::string& output, const FileDialogRequest& request);

// zenity, else kdialog, found in PATH at each call; Unavailable when neither is there.
std::unique_ptr<FileDialogBackEnd> CreateSystemFileDialog();

// Answers each request with the next scripted result (Cancelled when the script is used up) and keeps
// the requests; the wait callback runs the given number of times per request. A request whose wait
// callback answers false is Cancelled and leaves its scripted result for the next one.
class ScriptedFileDialog : public FileDialogBackEnd
{
public:
    FileDialogResult Run(const FileDialogRequest& request, const ChildWaitCallback& whileWaiting) override;

    void Push(FileDialogResult result) { mScript.push_back(std::move(result)); }
    void SetWaitCallbacks(uint32_t count) { mWaitCallbacks = count; }
    // Runs for each request before the wait callbacks: what the user does elsewhere while it is open.
    void SetWhileOpen(std::function<void(const FileDialogRequest&)> action)
    {
        mWhileOpen = std::move(action);
    }
    const std::vector<FileDialogRequest>& GetRequests() const { return mRequests; }

private:
    std::vector<FileDialogResult> mScript;
    size_t mNext = 0;
    uint32_t mWaitCallbacks = 1;
    std::function<void(const FileDialogRequest&)> mWhileOpen;
    std::vector<FileDialogRequest> mRequests;
};

} // namespace Platform
