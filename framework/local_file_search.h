#pragma once
// The native directory search of the local disk: a folder and a pattern, entries one by one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zf {

// A time stamp in the form the program keeps file times: 100-ns units since 1601-01-01, UTC.
using TFileTime = int64_t;
TFileTime UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds = 0);
// The local date-time of a file time; 0 for a zero value.
double FileTimeToLocalDateTime(TFileTime fileTime);

namespace local_file {

// What the system tells of one entry beyond the common fields.
struct TLocalFindData {
    TFileTime CreationTime = 0; // the birth time where the file system keeps one, else the last write
    TFileTime LastAccessTime = 0;
    TFileTime LastWriteTime = 0;
    uint32_t Mode = 0; // st_mode
};

struct TLocalFindState;

// The search record: the fields of the found entry, the excluded attributes and the running search.
struct TWideSearchRec {
    int32_t Time = 0; // last write, packed DOS date and time
    int64_t Size = 0;
    int32_t Attr = 0;
    std::string Name; // without folder
    int32_t ExcludeAttr = 0;
    std::shared_ptr<TLocalFindState> FindHandle; // none before a search and after WideFindClose
    TLocalFindData FindData;
};

// Starts a search of path (a folder and a pattern, "folder/*.jpg"). The pattern's "*" and "?" are
// wildcards compared ignoring case, and "*.*" means every name, as the program's patterns expect; a
// pattern without wildcards finds exactly that name. An entry is passed over when it is hidden, system,
// volume or directory and attr does not include that bit; "." and ".." are entries like any other.
// 0 and the first entry, or an error number (ENOENT when nothing matches or the folder is missing).
int WideFindFirst(std::string_view path, int32_t attr, TWideSearchRec& rec);
// 0 and the next entry, or ENOENT at the end.
int WideFindNext(TWideSearchRec& rec);
// Ends the search; harmless on a record whose search never started or already ended.
void WideFindClose(TWideSearchRec& rec);

} // namespace local_file
} // namespace zf
