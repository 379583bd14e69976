// The user's standard folders, following the XDG base-directory and user-directory conventions.
#pragma once

#include <string>

namespace Platform
{

enum class KnownFolder
{
    // Settings shared by every installation of the user: $XDG_DATA_HOME, else ~/.local/share.
    CommonApplicationData,
    // Settings of this user's desktop: $XDG_CONFIG_HOME, else ~/.config.
    LocalApplicationData,
    // XDG_DOCUMENTS_DIR from user-dirs.dirs in the configuration folder, else ~/Documents when it
    // exists, else the home folder.
    Documents
};

// The user's home folder: $HOME when absolute, else the password database entry; empty when unknown.
std::string GetHomeFolder();

// Absolute path without a trailing "/"; empty when it cannot be determined. The folder need not exist.
std::string GetKnownFolder(KnownFolder folder);

} // namespace Platform
