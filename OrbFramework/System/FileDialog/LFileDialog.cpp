#include "OrbFramework/System/FileDialog/LFileDialog.h"

#include "OrbFramework/Application/FrameworkApp.h"
#include "OrbFramework/Utilities/Storage/Utf8Text.h"
#include "OrbFramework/objectbase/OrbResult.h"
#include "Platform/Window/MessageBox.h"

#include <filesystem>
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
    // Nothing of an earlier choice is left: a dialog that ends without one leaves no name.
    mFileName = WString();
    mFileNames.clear();
    return Show(request, filter, defaultExtension, title);
}

int32_t LFileDialog::ShowSaveDialog(const WString& filter, const WString& defaultExtension,
                                    const WString& title)
{
    Platform::FileDialogRequest request;
    request.save = true;
    request.overwritePrompt = true;
    request.initialName = "Untitled";
    // The folder stays as it was when the dialog ends without a choice, also after a name was not
    // replaced; the name is the one the dialog proposed.
    const WString previousFolder = mLastFolder;
    while (true)
    {
        const int32_t chosen = Show(request, filter, defaultExtension, title);
        if (chosen < 0)
        {
            mFileName = WString(u"Untitled");
            mFileNames.clear();
            mLastFolder = previousFolder;
            return chosen;
        }
        // The dialog asked before replacing the name as typed; the file written is the one with the
        // extension, which may exist although the typed name does not.
        const WString typed = mFileName;
        const WString written = WithDefaultExtension(typed, defaultExtension);
        if (written == typed || !Exists(written) || MayReplace(written, title))
        {
            mFileName = written;
            mFileNames.assign(1, written);
            return S_OK;
        }
        // Not replaced: the dialog opens again with the typed name, for another.
        request.initialName = ToUtf8(typed.SubString(typed.ReverseFind(u'/') + 1));
    }
}

WString LFileDialog::WithDefaultExtension(const WString& path, const WString& extension)
{
    if (extension.IsEmpty())
        return path;
    // A name has an extension when it holds a dot after its first character.
    const int32_t slash = path.ReverseFind(u'/');
    const int32_t dot = path.ReverseFind(u'.');
    if (dot > slash + 1)
        return path;
    return path + WString(u".") + extension;
}

bool LFileDialog::Exists(const WString& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(ToUtf8(path), error).type() !=
               std::filesystem::file_type::not_found &&
           !error;
}

bool LFileDialog::MayReplace(const WString& path, const WString& title)
{
    LFrameworkApp* app = GetApplication();
    if (app == nullptr)
        return false;
    const WString name = path.SubString(path.ReverseFind(u'/') + 1);
    const int32_t answer =
        app->MessageBox(name + WString(u" already exists.\nDo you want to replace it?"),
                        title.IsEmpty() ? WString(u"Confirm Save As") : title,
                        Platform::MessageBoxStyle::YesNo | Platform::MessageBoxStyle::IconWarning |
                            Platform::MessageBoxStyle::DefaultButton2);
    return answer == Platform::MessageBoxResult::Yes;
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
    const auto run = [&](const std::function<bool()>& whileWaiting)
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
    std::vector<WString> names;
    for (const std::string& path : result.paths)
    {
        WString name;
        if (!TextFromUTF8(path, name))
        {
            // A name the program cannot hold as text would be changed on the way to the file: refused.
            if (LFrameworkApp* app = GetApplication())
                app->MessageBox(u"The name \"" + TextFromUTF8Replacing(path) +
                                    u"\" cannot be used: it is not UTF-8 text. Choose or type another name.",
                                title.IsEmpty() ? WString(u"File name") : title, kIconError);
            return E_FAIL;
        }
        names.push_back(name);
    }
    mFileNames = std::move(names);
    mFileName = mFileNames.front();
    mLastFolder = FolderOf(mFileName);
    return S_OK;
}

} // namespace Orb
