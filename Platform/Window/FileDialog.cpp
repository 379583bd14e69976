/*
 * Runs the desktop's file dialog as a child process and turns its answer into a result. Each call
 * looks for zenity, then kdialog, in PATH and builds that program's argument list from the
 * request. The wait callback is handed to the child run. The exit code and output then become a
 * status and a list of paths. The scripted back end plays back pushed results in order instead.
 */
#include "Platform/Window/FileDialog.h"

#include "Platform/Kernel/ChildProcess.h"

#include <filesystem>

namespace Platform
{

namespace
{
// Patterns are joined by single spaces: {"*.syx", "*.mid"} gives "*.syx *.mid", and no patterns
// give an empty string.
std::string JoinPatterns(const FileDialogFilter& filter)
{
    std::string joined;
    for (const std::string& pattern : filter.patterns)
        joined += (joined.empty() ? "" : " ") + pattern;
    return joined;
}

// Where the dialog starts: the folder, and for saving the proposed name in it. A relative folder is
// taken from the program's working folder: the dialog programs do not open a relative one.
std::string StartPath(const FileDialogRequest& request)
{
    std::string path = request.initialFolder;
    // If the working folder cannot be read, the relative folder is passed on unchanged. Otherwise
    // "presets" under "/work" becomes "/work/presets/".
    if (!path.empty() && path.front() != '/')
    {
        std::error_code error;
        const std::filesystem::path here = std::filesystem::current_path(error);
        if (!error)
            path = (here / path).lexically_normal().string();
    }
    if (!path.empty() && path.back() != '/')
        path += '/';
    // With an empty folder, a save starts from the bare proposed name.
    if (request.save)
        path += request.initialName;
    return path;
}

class SystemFileDialog : public FileDialogBackEnd
{
public:
    FileDialogResult Run(const FileDialogRequest& request, const ChildWaitCallback& whileWaiting) override
    {
        FileDialogResult result;
        std::vector<std::string> arguments;
        std::string program;
        // zenity wins whenever both programs are installed.
        if (!FindProgramInPath("zenity").empty())
        {
            program = "zenity";
            arguments = BuildZenityArguments(request);
        }
        else if (!FindProgramInPath("kdialog").empty())
        {
            program = "kdialog";
            arguments = BuildKDialogArguments(request);
        }
        else
        {
            result.status = FileDialogStatus::Unavailable;
            return result;
        }
        const ChildProcessResult run = RunChildProcess(program, arguments, whileWaiting);
        // The checks run in order: a child that never started is Unavailable, and one stopped
        // before its end is Cancelled whatever its exit code.
        if (!run.started)
            result.status = FileDialogStatus::Unavailable;
        else if (run.stopped)
            result.status = FileDialogStatus::Cancelled;
        else if (run.exitCode == 0)
        {
            result.paths = ParseDialogOutput(run.output, request);
            // A successful exit with no usable path still counts as Cancelled, so Chosen always
            // comes with at least one path.
            result.status = result.paths.empty() ? FileDialogStatus::Cancelled : FileDialogStatus::Chosen;
        }
        else
            // Both programs end with 1 when the user cancels; anything else went wrong.
            result.status = run.exitCode == 1 ? FileDialogStatus::Cancelled : FileDialogStatus::Failed;
        return result;
    }
};
} // namespace

std::string PathArgument(const std::string& path)
{
    if (!path.empty() && path.front() == '-')
        return "./" + path;
    return path;
}

std::vector<std::string> BuildZenityArguments(const FileDialogRequest& request)
{
    // Every value travels inside its option ("--title=..."), so no value can be read as an option.
    std::vector<std::string> arguments{"--file-selection"};
    if (!request.title.empty())
        arguments.push_back("--title=" + request.title);
    if (request.save)
    {
        arguments.push_back("--save");
        if (request.overwritePrompt)
            arguments.push_back("--confirm-overwrite");
    }
    else if (request.allowMultiple)
    {
        arguments.push_back("--multiple");
        // A line-feed separator gives one path per line, which is the form ParseDialogOutput
        // splits for multiple choices.
        arguments.push_back("--separator=\n");
    }
    const std::string start = StartPath(request);
    if (!start.empty())
        arguments.push_back("--filename=" + start);
    for (const FileDialogFilter& filter : request.filters)
        arguments.push_back("--file-filter=" + filter.description + " | " + JoinPatterns(filter));
    return arguments;
}

std::vector<std::string> BuildKDialogArguments(const FileDialogRequest& request)
{
    std::vector<std::string> arguments;
    if (!request.title.empty())
        arguments.push_back("--title=" + request.title);
    arguments.push_back(request.save ? "--getsavefilename" : "--getopenfilename");
    // Multiple selection is asked for only when opening; a save request ignores allowMultiple.
    if (!request.save && request.allowMultiple)
    {
        arguments.push_back("--multiple");
        arguments.push_back("--separate-output");
    }
    // The start path and the filter are positional: after "--" nothing is an option any more.
    arguments.push_back("--");
    const std::string start = StartPath(request);
    // The start path always takes the first positional place, with "." when empty, so the filter
    // argument after it is never read as the start path.
    arguments.push_back(start.empty() ? "." : PathArgument(start));
    std::string filters;
    for (const FileDialogFilter& filter : request.filters)
        filters += (filters.empty() ? "" : "\n") + filter.description + " (" + JoinPatterns(filter) + ")";
    if (!filters.empty())
        arguments.push_back(filters);
    return arguments;
}

std::vector<std::string> ParseDialogOutput(const std::string& output, const FileDialogRequest& request)
{
    std::vector<std::string> paths;
    if (!request.allowMultiple)
    {
        // One name is the whole answer but the line feed the program ends it with: a name may hold line
        // feeds of its own.
        std::string path = output;
        if (!path.empty() && path.back() == '\n')
            path.pop_back();
        if (!path.empty())
            paths.push_back(std::move(path));
        return paths;
    }
    size_t start = 0;
    while (start < output.size())
    {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        // Trailing carriage returns are dropped and empty lines skipped: "a\r\n\nb" gives "a" and
        // "b".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            paths.push_back(line);
        // After the last line, end equals the size, so start passes it and the loop stops.
        start = end + 1;
    }
    return paths;
}

std::unique_ptr<FileDialogBackEnd> CreateSystemFileDialog()
{
    return std::make_unique<SystemFileDialog>();
}

FileDialogResult ScriptedFileDialog::Run(const FileDialogRequest& request,
                                         const ChildWaitCallback& whileWaiting)
{
    mRequests.push_back(request);
    if (mWhileOpen)
        mWhileOpen(request);
    // Each wait callback answering false returns the default Cancelled result before mNext moves,
    // so the scripted result stays for the next request.
    if (whileWaiting)
        for (uint32_t i = 0; i < mWaitCallbacks; ++i)
            if (!whileWaiting())
                return FileDialogResult{};
    // Once the script is used up, the default result is Cancelled with no paths.
    if (mNext >= mScript.size())
        return FileDialogResult{};
    return mScript[mNext++];
}

} // namespace Platform
