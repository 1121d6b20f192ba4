#pragma once
// The standard folders of the user and of the system, each with a trailing "/", or empty when Linux has
// no such folder. The user folders are the XDG user folders of ~/.config/user-dirs.dirs (or of
// $XDG_CONFIG_HOME), each falling back to its usual folder under $HOME when unset; the cache and
// application-data folders are the XDG base folders. WindowsTempDir is the framework's
// (framework/safe_file.h), which needs it below this library.

#include <string>

#include "framework/safe_file.h"

namespace zf {

// Linux keeps no Windows or Windows system folder: both give "/", the form these two take when the system
// names no folder.
std::string WindowsDir();
std::string WindowsSystemDir();
// The XDG pictures, documents and desktop folders.
std::string WindowsMyPicturesDir();
std::string WindowsMyDocumentsDir();
std::string WindowsDesktopDir();
// Linux desktops have no Send To folder: empty.
std::string WindowsSendToDir();
// $XDG_CACHE_HOME, else ~/.cache.
std::string WindowsCacheDir();
// The XDG download folder; WindowsMyDocumentsDir when user-dirs.dirs names none.
std::string WindowsMyDownloadsDir();
// The file system's application-data folder (WideGetAppDataDir: $XDG_DATA_HOME, else ~/.local/share),
// read on the first call and kept for the life of the process.
std::string WindowsAppDataDir();
// The program-files folder where the system names one; Linux names none, which gives "/".
std::string WindowsProgramsDir();

} // namespace zf
