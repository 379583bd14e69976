#include "OrbFramework/System/FileDialog/LFileDialog.h"

#include "OrbFramework/Application/FrameworkApp.h"
#include "OrbFramework/objectbase/OrbResult.h"

#include <string>
#include <utility>

namespace Orb
{

namespace
{
constexpr uint32_t kIconError = 0x10;

std::string ToUtf8(const WString& text)
{
    const NString utf8 = text.ToUTF8();
    return std::string(utf8.GetData(), utf8.GetLength());
}

// The folder part of a path ("/a/b.syx" -> "/a"; "/b.syx" -> "/"); the path itself when it has none.
WString FolderOf(const WString& path)
{
    const int32_t slash = path.ReverseFind(u'/');
    if (slash < 0)
        return path;
    if (slash == 0)
        return WString(u"/");
    return path.Left(slash);
}

} // namespace

LFileDialog::LFileDialog(const WString& initialFolder, std::unique_ptr<Platform::FileDialogBackEnd> backEnd)
    : mBackEnd(std::move(backEnd)), mLastFolder(initialFolder)
{
    if (!mBackEnd)
        mBackEnd = Platform::CreateSystemFileDialog();
}

RCPtr<LFileDialog> LFileDialog::Create(const WString& initialFolder,
                                       std::unique_ptr<Platform::FileDialogBackEnd> backEnd)
{
    return RCPtr<LFileDialog>(new LFileDialog(initialFolder, std::move(backEnd)));
}

std::vector<Platform::FileDialogFilter> LFileDialog::ParseFilter(const WString& filter)
{
    std::vector<Platform::FileDialogFilter> filters;
    if (filter.IsEmpty())
        return filters;
    const StringArrayT<char16_t, char> parts = filter.Split(u"|");
    for (uint32_t i = 0; i + 1 < parts.GetCount(); i += 2)
    {
        Platform::FileDialogFilter entry;
        entry.description = ToUtf8(parts.GetAt(i));
        const StringArrayT<char16_t, char> patterns = parts.GetAt(i + 1).Split(u";");
        for (uint32_t k = 0; k < patterns.GetCount(); ++k)
        {
            const WString pattern = patterns.GetAt(k).Trim();
            if (!pattern.IsEmpty())
                entry.patterns.push_back(ToUtf8(pattern));
        }
        if (!entry.patterns.empty())
            filters.push_back(std::move(entry));
    }
    return filters;
}

int32_t LFileDialog::ShowOpenDialog(const WString& filter, const WString& defaultExtension,
                                    const WString& title, bool allowMultiple)
{
    Platform::FileDialogRequest request;
    request.allowMultiple = allowMultiple;
    return Show(request, filter, defaultExtension, title);
}

int32_t LFileDialog::ShowSaveDialog(const WString& filter, const WString& defaultExtension,
                                    const WString& title)
{
    Platform::FileDialogRequest request;
    request.save = true;
    request.overwritePrompt = true;
    request.initialName = "Untitled";
    return Show(request, filter, defaultExtension, title);
}

int32_t LFileDialog::Show(Platform::FileDialogRequest& request, const WString& filter,
                          const WString& defaultExtension, const WString& title)
{
    request.title = ToUtf8(title);
    request.filters = ParseFilter(filter);
    request.defaultExtension = ToUtf8(defaultExtension);
    request.initialFolder = ToUtf8(mLastFolder);
    // The dialog belongs to the active window: nothing clicked there while it is open runs a command.
    Platform::FileDialogResult result;
    const auto run = [&](const std::function<void()>& whileWaiting)
    { result = mBackEnd->Run(request, whileWaiting); };
    if (LFrameworkApp* app = GetApplication())
        app->RunDialogOverActiveWindow(run);
    else
        run(nullptr);
    if (result.status == Platform::FileDialogStatus::Unavailable)
    {
        if (LFrameworkApp* app = GetApplication())
            app->MessageBox(
                u"Files cannot be chosen: neither \"zenity\" nor \"kdialog\" is installed. Install "
                u"one of them (for example the package zenity) and try again.",
                u"No file dialog", kIconError);
        return E_FAIL;
    }
    if (result.status != Platform::FileDialogStatus::Chosen || result.paths.empty())
        return E_FAIL;
    mFileNames.clear();
    for (const std::string& path : result.paths)
        mFileNames.emplace_back(path.c_str());
    mFileName = mFileNames.front();
    mLastFolder = FolderOf(mFileName);
    return S_OK;
}

} // namespace Orb
