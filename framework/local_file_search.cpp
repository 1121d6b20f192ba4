#include "framework/local_file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

#include "framework/local_file.h"
#include "framework/local_file_paths.h"
#include "framework/wildcard.h"

namespace zf {

namespace {

// 100-ns units from 1601-01-01 to 1970-01-01.
constexpr int64_t FileTimeUnixDelta = 116444736000000000LL;

} // namespace

TFileTime UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds) {
    return FileTimeUnixDelta + seconds * 10000000LL + nanoseconds / 100;
}

double FileTimeToLocalDateTime(TFileTime fileTime) {
    if (fileTime == 0) return 0;
    int64_t units = fileTime - FileTimeUnixDelta;
    int64_t seconds = units >= 0 ? units / 10000000LL : -((-units + 9999999LL) / 10000000LL);
    int64_t rest = units - seconds * 10000000LL; // 0 .. 9 999 999
    time_t t = static_cast<time_t>(seconds);
    std::tm local{};
    TDateTime value;
    if (!localtime_r(&t, &local) ||
        !TryEncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec, static_cast<int>(rest / 10000), value))
        return Now();
    return value;
}

namespace local_file {

struct TLocalFindState {
    std::string Folder;             // with a trailing "/", or empty for the current folder
    std::vector<std::string> Names; // the matching names, sorted
    size_t Next = 0;
    int32_t Attr = 0;
};

namespace {

constexpr int32_t ExcludableAttrs = faHidden | faSysFile | faVolumeId | faDirectory;

// The system's own pattern rule: "*" and "?" ignoring case; "*.*" is every name.
bool MatchesPattern(const std::u32string& pattern, std::string_view name) {
    return pattern == U"*.*" || MatchesUpperPattern(UpperCodePoints(name), pattern, false);
}

// Fills rec from the entry name in the search's folder; false when it is gone or excluded.
bool FillEntry(const TLocalFindState& state, const std::string& name, TWideSearchRec& rec) {
    const std::string full = state.Folder + name;
    // An entry that is no link is told whole by one look at it. A link's attributes name the link, its
    // size and times what it leads to (a dangling one is passed over); a name with a "\" goes that way
    // too, as the attribute reading takes the "\" for a delimiter.
    struct statx info;
    constexpr unsigned wanted = STATX_BASIC_STATS | STATX_BTIME;
    int32_t attr = -1;
    if (name.find('\\') == std::string::npos) {
        if (::statx(AT_FDCWD, full.c_str(), AT_SYMLINK_NOFOLLOW, wanted, &info) != 0) return false;
        if (!S_ISLNK(info.stx_mode)) attr = AttributesOfEntry(full, info.stx_mode, false);
    }
    if (attr == -1) {
        attr = WideFileGetAttr(full);
        if (attr == -1 || ::statx(AT_FDCWD, full.c_str(), 0, wanted, &info) != 0) return false;
    }
    // The attribute rule names the entry itself: "." and ".." are never hidden.
    if (name == "." || name == "..") attr &= ~faHidden;
    if (attr & ExcludableAttrs & ~state.Attr) return false;
    rec.Name = name;
    rec.Attr = attr;
    rec.Size = static_cast<int64_t>(info.stx_size);
    rec.Time = UnixTimeToDosDate(info.stx_mtime.tv_sec);
    rec.FindData.LastWriteTime = UnixTimeToFileTime(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    rec.FindData.LastAccessTime = UnixTimeToFileTime(info.stx_atime.tv_sec, info.stx_atime.tv_nsec);
    rec.FindData.CreationTime = (info.stx_mask & STATX_BTIME)
                                    ? UnixTimeToFileTime(info.stx_btime.tv_sec, info.stx_btime.tv_nsec)
                                    : rec.FindData.LastWriteTime;
    rec.FindData.Mode = info.stx_mode;
    return true;
}

int Step(TWideSearchRec& rec) {
    TLocalFindState* state = rec.FindHandle.get();
    if (!state) return EBADF;
    while (state->Next < state->Names.size())
        if (FillEntry(*state, state->Names[state->Next++], rec)) return 0;
    return ENOENT;
}

// The names of folder that match pattern, in byte order (the order of the program's listings);
// 0 or the error of opening the folder.
int ReadMatchingNames(const std::string& folder, const std::string& pattern,
                      std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return errno;
    const std::u32string upperPattern = UpperCodePoints(pattern);
    while (dirent* entry = ::readdir(dir))
        if (MatchesPattern(upperPattern, entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return 0;
}

} // namespace

int WideFindFirst(std::string_view path, int32_t attr, TWideSearchRec& rec) {
    auto state = std::make_shared<TLocalFindState>();
    const std::string local = LocalFileName(path);
    state->Folder = WideExtractFilePath(local);
    state->Attr = attr;
    const std::string pattern = WideExtractFileName(local);
    if (pattern.empty()) return ENOENT;
    if (pattern.find_first_of("*?") == std::string::npos) {
        state->Names.push_back(pattern); // an exact name: Linux names are told apart by case
    } else if (int error = ReadMatchingNames(state->Folder, pattern, state->Names)) {
        return error;
    }
    rec.ExcludeAttr = ~attr & ExcludableAttrs;
    rec.FindHandle = state;
    int result = Step(rec);
    if (result != 0) rec.FindHandle.reset();
    return result;
}

int WideFindNext(TWideSearchRec& rec) {
    return Step(rec);
}

void WideFindClose(TWideSearchRec& rec) {
    rec.FindHandle.reset();
}

} // namespace local_file
} // namespace zf
