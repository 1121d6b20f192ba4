#pragma once
// The colour-management start-up and its shared state: the profile folders, the standard sRGB and Adobe RGB
// profile files, the private folder for extracted embedded profiles, and the Little CMS error handler.
//
// Profile folders: ProfilesFolder is the program's own (resources + "colorspaces/"); the system's colour
// folders are the user's ($XDG_DATA_HOME/icc/) and the system's (/usr/share/color/icc/), in that order.
//
// Settings: section "ICM", values "AdobeFileName" and "sRGBFileName" name the standard profile files.

#include <functional>
#include <string>
#include <vector>

namespace zf {

// The folder a TcvLCMS tries for a profile given without a folder: "/usr/share/color/icc/".
extern std::string SystemColorFolder;
// The user's colour folder: UserDataHome() + "icc/".
extern std::string UserColorFolder;
// DefaultResourceDir() + "colorspaces/", created by InitColorManagement when missing.
extern std::string ProfilesFolder;
// The standard profile files found by LocateStandardProfiles, or "".
extern std::string AdobeRGBProfile;
extern std::string sRGBProfile;

// Call once at program start, after the settings store and the picture formats are set up (InitImageFormats)
// and before any worker thread exists: installs the Little CMS error handler (errors are ignored by the
// library and reported through the handler), sets the folders, creates ProfilesFolder, locates the standard
// profiles and hands embedded profiles of loaded pictures to icc_metadata.h.
void InitColorManagement();
// Removes the embedded-profile handler, the extracted profiles and their folder; clears the state.
void DoneColorManagement();

// The standard profiles, each the first existing of: the setting defaulting to ProfilesFolder + the
// standard name ("AdobeRGB1998.icc", "sRGB Color Space Profile.icm"), then to UserColorFolder and to
// SystemColorFolder + that name, then to the files Debian's colour-profile packages install there
// (colord-data, icc-profiles-free). "" when none exists.
void LocateStandardProfiles();

// The program's private folder (mode 0700, made on first use under WindowsTempDir()) for extracted
// embedded profiles, with a trailing "/". Raises EFCreateError when it cannot be made.
std::string EmbeddedProfileFolder();

// The library's errors while the program runs, on the main thread only: the translated "Color management
// found errors in one or more of your existing color profiles." and the library's text on the next line.
// The program's user interface installs its message box here; without one nothing is shown.
using TColorManagementMessage = std::function<void(const std::string& Text)>;
void SetColorManagementMessage(TColorManagementMessage Show);
// The handler installed with the library (answers 1: handled). The library's "input profile is operating on
// wrong colorspace" (any case) passes in silence.
int ColorManagementErrorHandler(int ErrorCode, const char* ErrorText);

} // namespace zf
