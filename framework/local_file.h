#pragma once
// The local-disk primitives that the disk file system performs: existence, handles, attributes, dates,
// copies, moves, folders and the write-permission probe. They report failure through their results
// (false, -1, an error number, an invalid handle) and raise only where a copy opens file streams.
// Every name goes through LocalFileName first, so a "\" works as a "/".
//
// Attributes on Linux: read-only = the owner has no write permission; hidden = the name begins with "."
// (not "." and ".."); system = a device, socket or FIFO; directory; archive = a regular file; symbolic
// link (64) besides the attributes of what the link points at. Dates are packed DOS dates and times in
// local time (2-second steps).

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/date_time.h"
#include "rtl/file_stream.h"

namespace zf {

// A file handle of the file-system routines: a file descriptor on the local disk.
using THandle = int;
inline constexpr THandle feInvalidHandle = -1;

inline constexpr int32_t faReadOnly = 0x01;
inline constexpr int32_t faHidden = 0x02;
inline constexpr int32_t faSysFile = 0x04;
inline constexpr int32_t faVolumeId = 0x08;
inline constexpr int32_t faDirectory = 0x10;
inline constexpr int32_t faArchive = 0x20;
inline constexpr int32_t faSymLink = 0x40;
inline constexpr int32_t faAnyFile = 0xFF;

// Packed DOS date and time (bits 25-31 year-1980, 21-24 month, 16-20 day, 11-15 hour, 5-10 minute,
// 0-4 seconds/2) of a local date-time, and back; -1 / 0 outside 1980..2107 or for an invalid value.
int32_t DateTimeToDosDate(TDateTime value);
TDateTime DosDateToDateTime(int32_t dosDate);
// The DOS date of a moment given as seconds since 1970 (UTC), in local time.
int32_t UnixTimeToDosDate(int64_t unixTime);

namespace local_file {

bool WideFileExists(std::string_view name);
bool WideDirectoryExists(std::string_view name);

// mode: bits 0-1 the access (fmOpenRead, fmOpenWrite, fmOpenReadWrite; 3 opens for no access, only to
// hold the file), bits 4-7 the sharing (fmShareExclusive ... fmShareDenyNone), taken as an advisory lock
// like TFileStream's. Opens existing files only (no folders); feInvalidHandle on failure, errno set.
THandle WideFileOpen(std::string_view name, uint16_t mode);
// Creates or empties the file for reading and writing, sharing from mode bits 4-7; rights is not used
// (new files get 0666 less the umask).
THandle WideFileCreate(std::string_view name, uint16_t mode, uint32_t rights);
int64_t WideFileRead(THandle handle, void* buffer, int64_t count);        // -1 on failure
int64_t WideFileWrite(THandle handle, const void* buffer, int64_t count); // -1 on failure
// origin: 0 start, 1 current, 2 end; the new position or -1.
int64_t WideFileSeek(THandle handle, int64_t offset, int origin);
bool WideFileTruncate(THandle handle, int64_t size);
void WideFileClose(THandle handle);

// The attributes, -1 when they cannot be read.
int32_t WideFileGetAttr(std::string_view name);
// The attributes WideFileGetAttr gives an entry of the local name localName with the (followed) mode mode;
// link: whether the name itself is a link.
int32_t AttributesOfEntry(std::string_view localName, unsigned mode, bool link);
// Only the read-only bit can be set on Linux (it clears or gives back write permission); the other
// bits are ignored. 0 or the system's error number.
int32_t WideFileSetAttr(std::string_view name, int32_t attributes);
// Sets the last-write time from a packed DOS date and time; 0 or the error number.
int32_t WideFileSetDate(std::string_view name, int32_t dosDate);
// The last-write time of a file (not a folder) as a packed DOS date and time; -1 when there is none.
int32_t WideFileAge(std::string_view name);
// Attributes that cannot be read count as read-only.
bool WideFileIsReadOnly(std::string_view name);
// Sets or clears the read-only bit, keeping the others; false when the attributes cannot be read or
// written.
bool WideFileSetReadOnly(std::string_view name, bool readOnly);
inline bool WideHasReadAccess(std::string_view) {
    return true;
}
inline bool WideHasWriteAccess(std::string_view) {
    return true;
}

bool WideDeleteFile(std::string_view name);
// The system's rename: an existing target file is replaced; fails across file systems.
bool WideRenameFile(std::string_view oldName, std::string_view newName);
// Renames; when that fails, copies (failing onto an existing target) and deletes the source. The
// rename's result, else the delete's; false when the copy failed.
bool WideMoveFile(std::string_view source, std::string_view target);
// false, touching nothing, when failIfExists and the target file exists; else copies the whole content
// (no times or attributes) and is true when both sizes are equal. Raises EFOpenError / EFCreateError when
// the source cannot be opened or the target created.
bool WideCopyFile(std::string_view source, std::string_view target, bool failIfExists);
// Copies the whole of the open file from into the open, empty file to: by the kernel where it can, else
// through this process in large blocks. False on a read or write error.
bool CopyFileContent(int from, int to);
// Renames folder (with or without a final delimiter) into targetParent, keeping its own name.
bool WideMoveFolder(std::string_view folder, std::string_view targetParent);
// false for an empty name; true when the folder exists or it and its missing parents were created.
bool WideForceDirectories(std::string_view folder);
std::string WideGetCurrentDir();
bool WideSetCurrentDir(std::string_view folder);
// Creates folder/tmp<guid>tmp.tstperm, writes "WriteTest", deletes it; false when any step fails, and
// no probe file is left behind.
bool WideCanWriteToFolder(std::string_view folder);

} // namespace local_file
} // namespace zf
