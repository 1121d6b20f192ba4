#pragma once
// The program's folders: the program folder, its resource folder and the user-data folder, which lies
// under the XDG data folder unless the command line moves it: "-usb" or "-portable" (any case) beside the
// program into "USB_AppData", "-a <existing folder>" into that folder. Every folder ends with "/".

#include <string>
#include <vector>

namespace zf {

// The user-data folder once computed; empty until the first DefaultAppDataDir, then kept, so later
// changes of the company or the command line do not move it. Clearing it makes the next call compute
// it again.
extern std::string AppDataDirCache;

// The folder of the running program (from /proc/self/exe).
std::string ApplicationDir();
// ApplicationDir + "Resources/".
std::string DefaultResourceDir();

// The cached folder, else PortableAppDataDir, else UserDataHome + CompanyName + "/" (the application
// code takes no part). Fills the identity defaults first when the company is empty. Never creates the
// folder. The first form takes the program's own arguments.
std::string DefaultAppDataDir();
std::string DefaultAppDataDir(const std::vector<std::string>& arguments);

// The user-data folder the arguments ask for, or "": the first "-usb" or "-portable" gives
// ApplicationDir + "USB_AppData/"; the first "-a" that is followed by another argument names a folder
// (both trimmed of blanks and control characters; "\" read as "/", relative to the current folder),
// which wins when it exists. Switches are compared ignoring case.
std::string PortableAppDataDir();
std::string PortableAppDataDir(const std::vector<std::string>& arguments);

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share ($HOME, else
// the home folder of the user's account).
std::string UserDataHome();

// The program's command-line arguments without the program name (from /proc/self/cmdline).
std::vector<std::string> ProgramArguments();

} // namespace zf
