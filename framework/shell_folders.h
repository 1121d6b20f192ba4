#pragma once
// The per-user and program folders of the local disk, from the XDG base and user folders.

#include <string>

namespace zf {

// Shell folder numbers that have a Linux counterpart.
inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005; // documents
inline constexpr int CSIDL_MYMUSIC = 0x000D;
inline constexpr int CSIDL_MYVIDEO = 0x000E;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_FONTS = 0x0014;
inline constexpr int CSIDL_TEMPLATES = 0x0015;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_INTERNET_CACHE = 0x0020;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
inline constexpr int CSIDL_PROFILE = 0x0028;

// The folder of a shell folder number without a trailing delimiter: the XDG user folders
// (~/.config/user-dirs.dirs; desktop, documents, music, videos, pictures, templates), the
// XDG base folders ($XDG_CONFIG_HOME for the roaming application data, $XDG_DATA_HOME for the local one,
// $XDG_CACHE_HOME for the internet cache, with their usual defaults under $HOME), ~/.local/share/fonts
// and $HOME. Empty for a number that Linux has no folder for, and when $HOME is not set.
std::string GetSpecialFolderPath(int folder);

// The folder that ~/.config/user-dirs.dirs (under $XDG_CONFIG_HOME) names for key, such as
// "XDG_DOWNLOAD_DIR", without a trailing delimiter; empty when the file names none.
std::string XdgUserDir(const char* key);

// The folder of the running program with a trailing "/".
std::string ProgramFolder();

} // namespace zf
