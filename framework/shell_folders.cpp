/*
 * Resolves shell folder numbers to Linux paths from environment variables and the user-dirs.dirs
 * file. Nothing is kept between calls, so a changed variable or file takes effect at the next
 * lookup. A user folder comes from the file first and falls back to a fixed name under $HOME,
 * whereas a base folder takes its own variable first. No folder is created or tested for existence
 * here.
 */
#include "framework/shell_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "framework/local_file_paths.h"
#include "helpers/app_folders.h"

namespace zf {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else $HOME + fallback.
std::string BaseFolder(const char* variable, const char* fallback) {
    std::string value = Env(variable);
    // A relative value counts as unset; an absolute one is taken even without $HOME.
    if (!value.empty() && value[0] == '/') return local_file::WideExcludeTrailingBackslash(value);
    std::string home = Env("HOME");
    if (home.empty()) return {};
    return local_file::WideIncludeTrailingBackslash(home) + fallback;
}

// A user folder from user-dirs.dirs, else $HOME + fallback.
std::string UserFolder(const char* key, const char* fallback) {
    const std::string home = Env("HOME");
    if (home.empty()) return {};
    std::string named = XdgUserDir(key);
    return named.empty() ? local_file::WideIncludeTrailingBackslash(home) + fallback : named;
}

} // namespace

std::string XdgUserDir(const char* key) {
    const std::string home = Env("HOME");
    std::ifstream file(BaseFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    const std::string prefix = std::string(key) + "=\"";
    for (std::string line; std::getline(file, line);) {
        // The size test skips a line that ends right after its opening quote, which would
        // otherwise pass as the closing one and make the length below wrap around.
        if (line.size() <= prefix.size() || line.compare(0, prefix.size(), prefix) != 0 || line.back() != '"')
            continue;
        // XDG_MUSIC_DIR="$HOME/Music" yields $HOME/Music, which becomes /home/u/Music when $HOME
        // is /home/u.
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0) {
            if (home.empty()) continue;
            value = home + value.substr(5);
        }
        // A value that is not absolute does not end the search; a later line for the same key can
        // still supply the folder.
        if (!value.empty() && value[0] == '/') return local_file::WideExcludeTrailingBackslash(value);
    }
    return {};
}

std::string GetSpecialFolderPath(int folder) {
    switch (folder) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return UserFolder("XDG_DESKTOP_DIR", "Desktop");
    case CSIDL_PERSONAL:
        return UserFolder("XDG_DOCUMENTS_DIR", "Documents");
    case CSIDL_MYMUSIC:
        return UserFolder("XDG_MUSIC_DIR", "Music");
    case CSIDL_MYVIDEO:
        return UserFolder("XDG_VIDEOS_DIR", "Videos");
    case CSIDL_MYPICTURES:
        return UserFolder("XDG_PICTURES_DIR", "Pictures");
    case CSIDL_TEMPLATES:
        return UserFolder("XDG_TEMPLATES_DIR", "Templates");
    case CSIDL_APPDATA:
        return BaseFolder("XDG_CONFIG_HOME", ".config");
    case CSIDL_LOCAL_APPDATA:
        return BaseFolder("XDG_DATA_HOME", ".local/share");
    case CSIDL_INTERNET_CACHE:
        return BaseFolder("XDG_CACHE_HOME", ".cache");
    case CSIDL_FONTS: {
        std::string data = BaseFolder("XDG_DATA_HOME", ".local/share");
        // An unknown data folder stays empty instead of turning into "/fonts".
        return data.empty() ? data : data + "/fonts";
    }
    case CSIDL_PROFILE:
        return local_file::WideExcludeTrailingBackslash(Env("HOME"));
    default:
        return {};
    }
}

std::string ProgramFolder() { return ApplicationDir(); }

} // namespace zf
