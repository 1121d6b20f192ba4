/*
 * Answers folder questions with a path that ends in a delimiter, or with empty text where the
 * system names no folder. The functions for pictures, documents, desktop and cache pass a shell
 * folder number through SpecialFolder. The rest return a fixed value, ask the XDG settings or, for
 * application data, keep the first answer in a static.
 */
#include "helpers/files/windows_folders.h"

#include "framework/shell_folders.h"
#include "framework/wide_file.h"

namespace zf {

namespace {

// The shell folder number of the program-files folder, which Linux lacks.
constexpr int CSIDL_PROGRAM_FILES = 0x0026;

// A folder with its trailing delimiter; an empty one stays empty.
std::string FolderOrEmpty(const std::string& folder) {
    // Without the test for empty, a folder the system does not name would turn into "/", the root.
    return folder.empty() ? folder : WideIncludeTrailingBackslash(folder);
}

std::string SpecialFolder(int folder) {
    return FolderOrEmpty(GetSpecialFolderPath(folder));
}

} // namespace

std::string WindowsDir() {
    return WideIncludeTrailingBackslash("");
}

std::string WindowsSystemDir() {
    return WideIncludeTrailingBackslash("");
}

std::string WindowsMyPicturesDir() {
    return SpecialFolder(CSIDL_MYPICTURES);
}

std::string WindowsMyDocumentsDir() {
    return SpecialFolder(CSIDL_PERSONAL);
}

std::string WindowsDesktopDir() {
    return SpecialFolder(CSIDL_DESKTOPDIRECTORY);
}

std::string WindowsSendToDir() {
    return {};
}

std::string WindowsCacheDir() {
    return SpecialFolder(CSIDL_INTERNET_CACHE);
}

std::string WindowsMyDownloadsDir() {
    const std::string downloads = XdgUserDir("XDG_DOWNLOAD_DIR");
    return downloads.empty() ? WindowsMyDocumentsDir() : WideIncludeTrailingBackslash(downloads);
}

std::string WindowsAppDataDir() {
    static const std::string folder = FolderOrEmpty(WideGetAppDataDir());
    return folder;
}

std::string WindowsProgramsDir() {
    // Skips FolderOrEmpty, so an empty answer becomes "/" here.
    return WideIncludeTrailingBackslash(GetSpecialFolderPath(CSIDL_PROGRAM_FILES));
}

} // namespace zf
