/*
 * Measures files and folders and loads, backs up and compares whole files on top of the
 * framework's file calls. SizeOfFolder chooses between two sources: the file system's own block
 * counts for a mount root, a walk over the tree for other folders. The functions that open streams
 * first check that their input exists and give a quiet result if not; errors after that check
 * reach the caller. SizeOfFolder, by contrast, turns every exception into 0.
 */
#include "helpers/files/file_contents.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>

#include "framework/local_file_paths.h"
#include "framework/local_file_search.h"
#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "rtl/exceptions.h"

namespace zf {

namespace {

// True for the root of a mounted file system: its parent lies on another device, or is itself.
bool IsMountRoot(const std::string& folder) {
    struct stat self {
    }, parent{};
    // A folder that cannot be examined counts as no mount root; SizeOfFolder then tries
    // SizeOfTree, which gives 0 for a missing one.
    if (::stat(folder.c_str(), &self) != 0 || ::stat((folder + "/..").c_str(), &parent) != 0) return false;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

// Counts occupied blocks, not file lengths: 1000 blocks with 400 free at 4096 bytes give 2457600.
// The result can therefore differ from what SizeOfTree would add up.
int64_t UsedSpace(const std::string& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return 0;
    return static_cast<int64_t>((info.f_blocks - info.f_bfree) * info.f_frsize);
}

int64_t SizeOfTree(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return 0;
    int64_t total = 0;
    // Folders closed to this user are passed over and add nothing, instead of ending the walk with
    // an error.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Kept apart from the walk's own error, so a file that vanishes meanwhile is left out
        // without stopping the loop.
        std::error_code entryError;
        // is_regular_file looks through links, so a link to a file has to be excluded by the
        // second test.
        if (it->is_regular_file(entryError) && !it->is_symlink(entryError)) {
            const auto size = it->file_size(entryError);
            if (!entryError) total += static_cast<int64_t>(size);
        }
    }
    // A walk that broke off gives 0 rather than a partial sum.
    return error ? 0 : total;
}

} // namespace

int64_t SizeOfFile(const std::string& fileName) {
    local_file::TWideSearchRec rec;
    const int found = local_file::WideFindFirst(fileName, faAnyFile, rec);
    // Closed before the result is tested, so the search is released on both paths; rec is still
    // read afterwards.
    local_file::WideFindClose(rec);
    if (found != 0) return -1;
    return rec.Attr & faDirectory ? 0 : rec.Size;
}

int64_t SizeOfFolder(const std::string& folder) {
    try {
        std::string name = local_file::LocalFileName(local_file::WideExcludeTrailingBackslash(folder));
        // Removing the trailing delimiter may leave nothing of "/", so an empty name is put back
        // to the root.
        if (name.empty()) name = "/";
        return IsMountRoot(name) ? UsedSpace(name) : SizeOfTree(name);
    } catch (...) {
        return 0;
    }
}

bool SearchFiles(const std::string& folder, const std::string& mask, TStrings* list, TDateTime minDate,
                 bool recursive, int maxCount, TStrings* oldFiles) {
    return WideSearchFiles(folder, mask, list, minDate, recursive, maxCount, oldFiles);
}

bool SearchFolders(const std::string& folder, TStrings* list, bool recursive) {
    return WideSearchFolders(folder, list, recursive);
}

std::string LoadFileAsString(const std::string& fileName) {
    if (!WideFileExists(fileName)) return {};
    // Writers are to be kept out while the file is open, because the buffer is sized once and then
    // filled in a single read.
    TTntFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    if (!bytes.empty()) file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

void BackupFile(const std::string& fileName, const std::string& backupFolder) {
    if (!WideFileExists(fileName)) return;
    // A bare file name has no folder part; folder then stays empty, no folder is created and the
    // backup goes to the current one.
    const std::string folder = backupFolder.empty() ? WideExtractFilePath(fileName) : backupFolder;
    const std::string name = WideExtractFileName(fileName);
    const std::string backupName = (folder.empty() ? std::string() : WideIncludeTrailingBackslash(folder)) +
                                   name + (WideExtractFileExt(name).empty() ? ".~" : "~");
    if (!folder.empty()) WideForceDirectories(folder);
    if (WideFileExists(backupName)) WideDeleteFile(backupName);
    // The source is opened first, so a file that cannot be read leaves no empty backup behind.
    TTntFileStream source(fileName, fmOpenRead | fmShareExclusive);
    TTntFileStream backup(backupName, fmCreate);
    // An empty source needs no copy, as fmCreate has already made the empty backup.
    if (source.Size() > 0) backup.CopyFrom(&source, source.Size());
}

bool CompareFiles(const std::string& file1, const std::string& file2, const TSimpleProgressEvent& onProgress,
                  const std::string& id, int64_t startPosition) {
    if (!WideFileExists(file1) || !WideFileExists(file2)) return false;
    TTntFileStream a(file1, fmOpenRead | fmShareDenyNone);
    TTntFileStream b(file2, fmOpenRead | fmShareDenyNone);
    return CompareStreams(&a, &b, onProgress, id.empty() ? file2 : id, startPosition);
}

} // namespace zf
