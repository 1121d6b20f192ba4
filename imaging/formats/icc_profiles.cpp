/*
 * Holds the state that colour management shares, builds it at start and clears it at the end.
 * InitColorManagement installs the error handler, fills the folder strings and then searches them
 * for the two standard profiles, so the search depends on the folders being set. The private
 * folder for extracted profiles is made only when EmbeddedProfileFolder is called, and
 * DoneColorManagement deletes it. StateLock guards that folder; the public strings are plain
 * globals that are read without it.
 */
#include "imaging/formats/icc_profiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <unistd.h>

#include "framework/safe_file.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/settings_access.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/icc_metadata.h"
#include "platform/lcms1/lcms1.h"
#include "rtl/exceptions.h"
#include "rtl/main_queue.h"
#include "rtl/string_utils.h"

namespace zf {

std::string SystemColorFolder;
std::string UserColorFolder;
std::string ProfilesFolder;
std::string AdobeRGBProfile;
std::string sRGBProfile;

namespace {

constexpr const char* kSystemColorFolder = "/usr/share/color/icc/";

std::mutex& StateLock() {
    static std::mutex lock;
    return lock;
}

std::string& PrivateFolder() {
    static std::string folder;
    return folder;
}

TColorManagementMessage& MessageHook() {
    static TColorManagementMessage hook;
    return hook;
}

// The first existing file among the setting's value and the defaults; each default stands in for a missing
// setting, so a setting that names a missing file ends the search empty.
std::string FindProfile(const std::string& settingName, const std::vector<std::string>& defaults) {
    for (const std::string& candidate : defaults) {
        std::string file = ReadFromRegistry("ICM", settingName, candidate).AsString();
        if (!file.empty() && WideFileExists(file)) return file;
    }
    return {};
}

std::vector<std::string> Candidates(const std::string& standardName, const std::vector<std::string>& debianNames) {
    // The folders are joined as they are, so each must already end in a slash. For Adobe RGB this
    // gives five paths, three with the standard name and two Debian ones.
    std::vector<std::string> files = {ProfilesFolder + standardName, UserColorFolder + standardName,
                                      SystemColorFolder + standardName};
    for (const std::string& name : debianNames) files.push_back(SystemColorFolder + name);
    return files;
}

} // namespace

void LocateStandardProfiles() {
    AdobeRGBProfile = FindProfile("AdobeFileName", Candidates("AdobeRGB1998.icc", {"colord/AdobeRGB1998.icc",
                                                                                  "compatibleWithAdobeRGB1998.icc"}));
    sRGBProfile = FindProfile("sRGBFileName", Candidates("sRGB Color Space Profile.icm", {"colord/sRGB.icc", "sRGB.icc"}));
}

void InitColorManagement() {
    cmsErrorAction(LCMS_ERROR_IGNORE);
    cmsSetErrorHandler(&ColorManagementErrorHandler);

    SystemColorFolder = kSystemColorFolder;
    UserColorFolder = WideIncludeTrailingPathDelimiter(UserDataHome() + "icc");
    ProfilesFolder = WideIncludeTrailingPathDelimiter(DefaultResourceDir() + "colorspaces");
    WideForceDirectories(ProfilesFolder);
    LocateStandardProfiles();
    InstallEmbeddedProfileCapture();
}

void DoneColorManagement() {
    // Both handlers go first, so neither is called for new events while the state below is being
    // cleared.
    SetEmbeddedProfileHandler({});
    cmsSetErrorHandler(nullptr);
    std::lock_guard guard(StateLock());
    std::string& folder = PrivateFolder();
    if (!folder.empty()) {
        std::error_code ignored;
        // Deleting is best effort: the error code form reports a failed removal without throwing,
        // and the name is dropped either way.
        std::filesystem::remove_all(folder, ignored);
        folder.clear();
    }
    SystemColorFolder.clear();
    UserColorFolder.clear();
    ProfilesFolder.clear();
    AdobeRGBProfile.clear();
    sRGBProfile.clear();
}

std::string EmbeddedProfileFolder() {
    // Held over check and creation, so two threads asking at the same time get one folder.
    std::lock_guard guard(StateLock());
    std::string& folder = PrivateFolder();
    // A folder removed under us (a temporary-file cleaner) is made anew rather than failing every write.
    struct stat info {};
    if (folder.empty() || lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        // Private and unpredictable, so no one else can plant a profile for us to read.
        folder = MakePrivateTempFolder("zf-icc-");
    }
    // Returned as a copy. A later call may give another path if the folder had to be made anew, so
    // ask again rather than keep it.
    return folder;
}

void SetColorManagementMessage(TColorManagementMessage Show) {
    // Takes no lock, and the handler reads the hook on the main thread, so set it from there.
    MessageHook() = std::move(Show);
}

int ColorManagementErrorHandler(int, const char* ErrorText) {
    std::string text = ErrorText ? ErrorText : "";
    if (AnsiSameText(text, "input profile is operating on wrong colorspace")) return 1;
    // The thread test comes first, so a worker never touches the hook; its error is still answered
    // as handled.
    if (IsMainThread() && MessageHook())
        MessageHook()(TranslateText("Color management found errors in one or more of your existing color profiles.") +
                      "\n" + text);
    return 1;
}

} // namespace zf
