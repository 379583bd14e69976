// The open and save dialogs of the application. One object per editor view remembers the folder of
// the last chosen file, where its next dialog starts. Each dialog is made from its own arguments only:
// nothing of one dialog carries over to the next but that folder. While a dialog is open the
// application's windows are painted, but input to them is dropped and no idle work runs: notifications
// posted meanwhile wait in their queues and arrive once the dialog has closed.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"
#include "OrbFramework/objectbase/RCPtr.h"
#include "Platform/Window/FileDialog.h"

#include <cstdint>
#include <memory>

namespace Orb
{

class LFileDialog : public LRefCountedObject
{
public:
    // The dialogs of the system (zenity or kdialog) unless a back end is given.
    explicit LFileDialog(const WString& initialFolder,
                         std::unique_ptr<Platform::FileDialogBackEnd> backEnd = nullptr);
    static RCPtr<LFileDialog> Create(const WString& initialFolder,
                                     std::unique_ptr<Platform::FileDialogBackEnd> backEnd = nullptr);

    // Filters are "description|pattern|description|pattern..."; patterns may hold several globs
    // separated by ';'. 0 when a file was chosen, E_FAIL when cancelled, failed or unavailable (then
    // the application shows why in a message box). A chosen name is taken whole: one that is not
    // UTF-8 text is refused with a message box (E_FAIL).
    //
    // Saving adds the default extension to a name that has none (no dot after its first character)
    // and, when the file of that name exists, asks in a message box whether to replace it; "No" opens
    // the dialog again with the typed name.
    int32_t ShowOpenDialog(const WString& filter, const WString& defaultExtension, const WString& title,
                           bool allowMultiple);
    int32_t ShowSaveDialog(const WString& filter, const WString& defaultExtension, const WString& title);

    // The path chosen in the last dialog (the first one of a multiple choice); after a dialog that
    // ended without a choice, "" (open) or the name the save dialog proposed, "Untitled".
    WString GetFileName() const { return mFileName; }
    // Every path chosen in the last dialog; none when it ended without a choice.
    const std::vector<WString>& GetFileNames() const { return mFileNames; }
    // The folder the next dialog starts in: the one given at construction, then the folder of the
    // last chosen file.
    const WString& GetInitialDirectory() const { return mLastFolder; }

    // "description|pattern|..." as the platform's filter list.
    static std::vector<Platform::FileDialogFilter> ParseFilter(const WString& filter);
    // The path with "." and the extension added when its name has no extension (or the extension is
    // empty: the path as it is).
    static WString WithDefaultExtension(const WString& path, const WString& extension);

protected:
    ~LFileDialog() override = default;

private:
    int32_t Show(Platform::FileDialogRequest& request, const WString& filter, const WString& defaultExtension,
                 const WString& title);
    // Whether anything (a file, a folder, a link) is there.
    static bool Exists(const WString& path);
    // Asks whether the existing file may be replaced; false without an application to ask through.
    static bool MayReplace(const WString& path, const WString& title);

    std::unique_ptr<Platform::FileDialogBackEnd> mBackEnd;
    WString mFileName;
    std::vector<WString> mFileNames;
    WString mLastFolder;
};

} // namespace Orb
