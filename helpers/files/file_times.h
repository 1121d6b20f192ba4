#pragma once
// A file's three time stamps (creation, last write, last access) and its stamp as a date-time. Date-times are
// local unless a routine says GMT. Local time and GMT differ by TimeZoneOffset (helpers/time_zones.h), the
// offset in force when the program started, as the system converts file times with the current rule.
//
// Linux keeps a creation (birth) time only on some file systems and offers no way to set it: the creation
// time reads as the last-write time where none is kept, and setting it always fails.
// No routine here raises: missing files give 0 (reading) or false (setting).

#include <string>

#include "framework/local_file_search.h"
#include "rtl/date_time.h"

namespace zf {

// The kinds of file time.
constexpr int ftCreated = 0;
constexpr int ftModified = 1; // last write
constexpr int ftAccessed = 2;

// The local date-time, to the millisecond, of a file time (100-ns units since 1601-01-01, UTC); 0 for 0.
TDateTime FileTimeToDateTime(TFileTime fileTime);

// Sets the time of that kind from a local date-time (to the millisecond), leaving the other two. The file is
// opened for writing, others denied writing; false when it cannot be (a read-only file is refused even where
// the system would let the user write it). ftCreated gives false (see above); any other kind changes nothing
// and gives true.
bool SetFileTimes(const std::string& fileName, int kind, TDateTime dateTime);
// Sets the creation and the last-write time. The result is the last-write time's: the creation time can
// never be set here.
bool SetFileDate(const std::string& fileName, TDateTime dateTime);
bool SetFileDateCreated(const std::string& fileName, TDateTime dateTime);
bool SetFileDateModified(const std::string& fileName, TDateTime dateTime);

// The time from the directory entry of the file or folder (through the active file system), GMT unless local;
// 0 when not found.
TDateTime FileCreated(const std::string& fileName, bool local);
TDateTime FileModified(const std::string& fileName, bool local);
TDateTime FileLastAccessed(const std::string& fileName, bool local);
// One of the three by kind; 0 for any other kind.
TDateTime GetFileTimes(const std::string& fileName, int kind, bool local);

// The last-write time of a folder (one final delimiter is ignored) in local time, to 2 seconds; 0 when not
// found.
TDateTime FolderStamp(const std::string& folder);
// The last-write time of a file or folder in local time, to 2 seconds; 0 when not found.
TDateTime FileStamp(const std::string& fileName);
// The local time of the kind (ftCreated, ftAccessed, else the last write) to the millisecond, asked of the
// local disk directly; 0 for an empty name or when not found.
TDateTime FileStampGMT(const std::string& fileName, int kind);

} // namespace zf
