#pragma once
// Safe replacement of a file: the new content is written into a temporary file first and only a complete
// file takes the target's name, in one atomic rename. Objects, lists and models save through it.

#include <cstdint>
#include <functional>
#include <string>

#include "rtl/file_stream.h"

namespace zf {

class TStream;

// The program's temporary folder with a trailing "/": $TMPDIR when it names a folder, else the system's
// (/tmp when even that cannot be found).
std::string WindowsTempDir();
// A new folder "<prefix>XXXXXX" of mode 0700 under WindowsTempDir(), with a trailing "/": private to the user
// and unpredictable, so no one else can read, plant or replace the files put into it. Raises EFCreateError.
std::string MakePrivateTempFolder(const std::string& prefix);

// A new file beside target, "<target's folder>/.~<new compact GUID><target's extension>", created only where
// no file or link has the name (O_EXCL, O_NOFOLLOW), mode 0600 until the caller gives it the target's;
// temporaryName receives its name. Raises EFCreateError.
Owned<TFileStream> CreateTemporaryBeside(const std::string& target, std::string& temporaryName);

// Puts temporary, a finished file on target's file system, in target's place: it takes target's permission
// bits, owner and group (a new target gets the usual bits and this process's owner), is flushed and renamed
// over target in one step, and the folder's entry is flushed. Where this process may not give it target's
// owner or group, target's content is overwritten in place instead, which keeps them, and temporary is
// removed. Raises EFCreateError when target cannot be replaced (temporary is left for the caller to remove).
void CommitTemporary(const std::string& temporary, const std::string& target);

// The extensions of the two temporary files of a safe save; their names are new compact GUIDs.
inline constexpr char SafeSaveExt[] = ".~cvabu~";
inline constexpr char SafeSaveExt2[] = ".~cvabu2~";

// Binary content of this many bytes or fewer is taken for a failed write and never replaces a file.
inline constexpr int64_t SafeSaveMinSize = 32;

// Writes the content into the stream it is given (a new, empty file).
using TSafeSaveWriter = std::function<void(TStream* stream)>;

// Replaces fileName with the content that write produces (a link's file when fileName is a link, which stays
// a link; a read-only file is refused with EFCreateError before anything is written):
// 1. write fills a new file <guid>.~cvabu~ in WindowsTempDir() (created where no file or link has the name),
//    which is then flushed to the disk;
// 2. with checkSize, content of SafeSaveMinSize bytes or fewer stops here: fileName is left untouched and
//    the result is false;
// 3. the file is renamed over fileName (WideRenameFile). When the temporary folder lies on another file
//    system, that rename copies into a new fileName; over an existing one it refuses, and the content is
//    copied into <guid>.~cvabu2~ beside fileName, which is renamed over it instead.
// Readers of an existing fileName see either the old or the whole new content, never a part; its
// permission bits, owner and group carry over to the new file (where they cannot, fileName is overwritten
// in place, as CommitTemporary does). An error of write or of
// the replacement raises (EFCreateError when fileName cannot be replaced) and leaves fileName as it was.
// No temporary file remains, whatever happens. Files are created, renamed and deleted through the
// active file system (wide_file.h); only the flushes and the permission bits use the system directly.
bool SafeReplaceFile(const std::string& fileName, const TSafeSaveWriter& write, bool checkSize = true);

// Copies the file source over target (a link's file: links stay links) whole or not at all, through
// SafeReplaceFile: target keeps its mode, owner and group. False, copying nothing, when target is read-only:
// agreeing to replace a file never makes a read-only one writable. Raises as SafeReplaceFile does.
bool ReplaceWithCopy(const std::string& source, const std::string& target);

// Puts fileName's content and its entry in its folder on the disk (fsync of both). A copy that replaced an
// empty claimed name is not flushed (ReplaceWithCopy): a caller about to delete the copy's source calls this
// first, so that a crash never leaves neither. False when either flush fails.
bool FlushToDisk(const std::string& fileName);

// Runs save, which writes fileName through SafeReplaceFile, so that a file holding secrets (tokens, passwords)
// is readable by its owner only: a missing file is first made empty with mode 0600, an existing one loses its
// group and other bits, and SafeReplaceFile keeps them so. The empty file is removed again when save wrote nothing.
void SaveOwnerOnly(const std::string& fileName, const std::function<void()>& save);

} // namespace zf
