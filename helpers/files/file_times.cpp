/*
 * Reads and sets the time stamps of files and folders, turning 100-ns file times and packed DOS
 * times into date-times. The readers by kind meet in EntryTime, which looks the entry up, converts
 * its file time to GMT and shifts that to local time on request. FolderStamp and FileStamp go
 * through the coarser DOS time instead, and FileStampGMT asks the local disk rather than the
 * active file system. The setters meet in SetFileTimes, which converts the other way. Exceptions
 * raised by the file calls end here as 0 or false.
 */
#include "helpers/files/file_times.h"

#include <sys/stat.h>

#include "framework/local_file.h"
#include "framework/local_file_search.h"
#include "framework/wide_file.h"
#include "helpers/time_zones.h"

namespace zf {

namespace {

constexpr int64_t MSecsPerDay64 = 86400000;
// 100-ns units from 1601-01-01 to 1970-01-01.
constexpr int64_t FileTimeUnixDelta = 116444736000000000LL;

// Rounds down where "/" rounds toward zero, which matters for moments before 1970. FloorDiv(-1,
// 86400000) is -1, not 0, so 1 ms before 1970 falls on the previous day with a time of -1 +
// 86400000 = 86399999 ms, and the time part stays within 0 to 86399999.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// A GMT date-time of a file time, to the millisecond.
TDateTime FileTimeToGMT(TFileTime fileTime) {
    const int64_t ms = FloorDiv(fileTime - FileTimeUnixDelta, 10000);
    TTimeStamp stamp;
    stamp.Date = static_cast<int>(FloorDiv(ms, MSecsPerDay64) + DateDelta + UnixDateDelta);
    stamp.Time = static_cast<int>(ms - FloorDiv(ms, MSecsPerDay64) * MSecsPerDay64);
    return TimeStampToDateTime(stamp);
}

// The moment of a GMT date-time, to the millisecond.
timespec GMTToTimespec(TDateTime value) {
    const TTimeStamp stamp = DateTimeToTimeStamp(value);
    const int64_t ms = (int64_t{stamp.Date} - DateDelta - UnixDateDelta) * MSecsPerDay64 + stamp.Time;
    timespec result{};
    result.tv_sec = static_cast<time_t>(FloorDiv(ms, 1000));
    // The remainder after flooring is 0 to 999 ms, so tv_nsec stays in the range the system
    // accepts even before 1970: -1 ms becomes second -1 plus 999000000 ns.
    result.tv_nsec = static_cast<long>((ms - FloorDiv(ms, 1000) * 1000) * 1000000);
    return result;
}

// A date-time counts days and the offset counts hours, hence the 24.
TDateTime ToLocal(TDateTime gmt) {
    return gmt + TimeZoneOffset / 24;
}

// The entry's file time of the kind through the active file system; false when not found.
bool FindFileTime(const std::string& fileName, int kind, TFileTime& fileTime) {
    TXOMSearchRec rec;
    const bool found = WideFindFirst(fileName, faAnyFile, rec) == 0;
    // Any kind other than the first two reads as the last write, so a caller that must refuse
    // unknown kinds has to test before calling, as GetFileTimes does.
    if (found)
        fileTime = kind == ftCreated    ? rec.CreationTime
                   : kind == ftAccessed ? rec.LastAccessTime
                                        : rec.LastWriteTime;
    WideFindClose(rec);
    return found;
}

TDateTime EntryTime(const std::string& fileName, int kind, bool local) {
    try {
        TFileTime fileTime = 0;
        if (!FindFileTime(fileName, kind, fileTime)) return 0;
        const TDateTime gmt = FileTimeToGMT(fileTime);
        return local ? ToLocal(gmt) : gmt;
    } catch (...) {
        return 0;
    }
}

// The packed DOS time of a folder's entry as a local date-time; 0 when not found.
TDateTime FolderEntryStamp(const std::string& folder) {
    TXOMSearchRec rec;
    const bool found = WideFindFirst(folder, faDirectory, rec) == 0;
    WideFindClose(rec);
    return found ? DosDateToDateTime(rec.Time) : 0;
}

} // namespace

TDateTime FileTimeToDateTime(TFileTime fileTime) {
    // Without this test a zero file time would come out as a date in 1601 instead of "no time".
    if (fileTime == 0) return 0;
    return ToLocal(FileTimeToGMT(fileTime));
}

bool SetFileTimes(const std::string& fileName, int kind, TDateTime dateTime) {
    try {
        if (WideFileIsReadOnly(fileName)) return false;
        const THandle handle = WideFileOpen(fileName, fmOpenWrite | fmShareDenyWrite);
        if (handle == feInvalidHandle) return false;
        bool done = true;
        if (kind == ftCreated) {
            // Fails only after the file has been opened, so the handle still passes through the
            // close below.
            done = false;
        } else if (kind == ftModified || kind == ftAccessed) {
            // UTIME_OMIT keeps the stamp in that slot as it is; only the slot of the requested
            // kind is overwritten, so setting one time leaves the other alone.
            timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}}; // access, modification
            times[kind == ftAccessed ? 0 : 1] = GMTToTimespec(ToGMTTime(dateTime));
            // The local disk's handle is the file descriptor.
            done = ::futimens(handle, times) == 0;
        }
        WideFileClose(handle);
        return done;
    } catch (...) {
        return false;
    }
}

bool SetFileDate(const std::string& fileName, TDateTime dateTime) {
    // The result is dropped on purpose: this kind gives false, and returning it would hide whether
    // the last-write time was set.
    SetFileTimes(fileName, ftCreated, dateTime);
    return SetFileTimes(fileName, ftModified, dateTime);
}

bool SetFileDateCreated(const std::string& fileName, TDateTime dateTime) {
    return SetFileTimes(fileName, ftCreated, dateTime);
}

bool SetFileDateModified(const std::string& fileName, TDateTime dateTime) {
    return SetFileTimes(fileName, ftModified, dateTime);
}

TDateTime FileCreated(const std::string& fileName, bool local) {
    return EntryTime(fileName, ftCreated, local);
}

TDateTime FileModified(const std::string& fileName, bool local) {
    return EntryTime(fileName, ftModified, local);
}

TDateTime FileLastAccessed(const std::string& fileName, bool local) {
    return EntryTime(fileName, ftAccessed, local);
}

TDateTime GetFileTimes(const std::string& fileName, int kind, bool local) {
    if (kind != ftCreated && kind != ftModified && kind != ftAccessed) return 0;
    return EntryTime(fileName, kind, local);
}

TDateTime FolderStamp(const std::string& folder) {
    if (folder.empty()) return 0;
    try {
        return FolderEntryStamp(WideExcludeTrailingBackslash(folder));
    } catch (...) {
        return 0;
    }
}

TDateTime FileStamp(const std::string& fileName) {
    try {
        // A file is tried first; a folder has its stamp read from its directory entry. An
        // exception in either branch falls through to the final 0.
        if (WideFileExists(fileName)) return DosDateToDateTime(WideFileAge(fileName));
        if (WideDirectoryExists(fileName)) return FolderEntryStamp(fileName);
    } catch (...) {
    }
    return 0;
}

TDateTime FileStampGMT(const std::string& fileName, int kind) {
    if (fileName.empty()) return 0;
    try {
        local_file::TWideSearchRec rec;
        const bool found = local_file::WideFindFirst(fileName, faAnyFile, rec) == 0;
        local_file::WideFindClose(rec);
        if (!found) return 0;
        const local_file::TLocalFindData& data = rec.FindData;
        return FileTimeToDateTime(kind == ftCreated    ? data.CreationTime
                                  : kind == ftAccessed ? data.LastAccessTime
                                                       : data.LastWriteTime);
    } catch (...) {
        return 0;
    }
}

} // namespace zf
