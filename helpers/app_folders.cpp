/*
 * Works out where the program's files live: beside the executable, in its resource folder, or in a
 * per-user data folder. DefaultAppDataDir ties the helpers together: it returns AppDataDirCache
 * when that is filled, otherwise asks PortableAppDataDir what the command line wants and falls
 * back to UserDataHome plus the company name. The first result is stored in the cache, so the
 * company name has to be settled before that call. The command line and the executable's path come
 * from /proc, so no caller has to pass argc and argv along.
 */
#include "helpers/app_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "helpers/app_identity.h"
#include "rtl/string_utils.h"

namespace zf {

std::string AppDataDirCache;

namespace {

std::string WithTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Keeps a lone "/" so the root folder does not turn into an empty path.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string AccountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit, hence the fixed size instead.
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry and then leaves found null, so both are
    // tested. pw_dir points into buffer, and the returned string copies it before buffer goes
    // away.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

// The folder an "-a" value names: user input, so "\" counts as a delimiter; a relative path is taken
// from the current folder now, so a later change of it does not move the data.
std::string FolderFromArgument(std::string value) {
    std::replace(value.begin(), value.end(), '\\', '/');
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(value, error);
    if (error) return value;
    return path.lexically_normal().string();
}

} // namespace

std::string ApplicationDir() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return WithTrailingSlash(std::filesystem::current_path(error).string());
    return WithTrailingSlash(exe.parent_path().string());
}

std::string DefaultResourceDir() {
    return ApplicationDir() + "Resources/";
}

std::string UserDataHome() {
    const std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') return WithTrailingSlash(xdg);
    std::string home = Env("HOME");
    if (home.empty()) home = AccountHome();
    if (home.empty()) home = "/tmp";
    return WithTrailingSlash(home) + ".local/share/";
}

std::vector<std::string> ProgramArguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    // Each argument ends with a NUL, so an empty argument is kept as "" and the last NUL adds no
    // extra entry: "app\0-a\0x\0" gives "app", "-a" and "x".
    while (start < bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos) end = bytes.size();
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    if (!arguments.empty()) arguments.erase(arguments.begin()); // the program itself
    return arguments;
}

std::string PortableAppDataDir() {
    return PortableAppDataDir(ProgramArguments());
}

std::string PortableAppDataDir(const std::vector<std::string>& arguments) {
    std::string result;
    for (const std::string& argument : arguments) {
        if (SameText(argument, "-usb") || SameText(argument, "-portable")) {
            result = ApplicationDir() + "USB_AppData/";
            break;
        }
    }
    // Runs after the search for "-usb" so that an existing "-a" folder replaces its result. Only
    // the first "-a" with a successor counts; if its value is blank or names no folder, the
    // earlier result stands.
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (!SameText(Trim(arguments[i]), "-a")) continue;
        const std::string value = Trim(arguments[i + 1]);
        if (value.empty()) break;
        const std::string folder = FolderFromArgument(value);
        std::error_code error;
        if (std::filesystem::is_directory(WithoutTrailingSlash(folder), error))
            result = WithTrailingSlash(folder);
        break;
    }
    return result;
}

std::string DefaultAppDataDir() {
    if (CompanyName.empty()) SetDefaultAppIdentity();
    return AppDataDirCache.empty() ? DefaultAppDataDir(ProgramArguments()) : AppDataDirCache;
}

std::string DefaultAppDataDir(const std::vector<std::string>& arguments) {
    // The company name becomes part of the path below, so it must be filled before the path is
    // built and cached.
    if (CompanyName.empty()) SetDefaultAppIdentity();
    if (!AppDataDirCache.empty()) return AppDataDirCache;
    std::string result = PortableAppDataDir(arguments);
    if (result.empty()) result = UserDataHome() + WithTrailingSlash(CompanyName);
    AppDataDirCache = result;
    return result;
}

} // namespace zf
