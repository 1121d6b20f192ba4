/*
 * Installs an update by checking the package's digest, unpacking it beside the program folder and
 * swapping the two folders. InstallPackage leads: OpenVerifiedPackage hands it a descriptor on the
 * checked bytes, Unpack fills the staging folder from it, Exchange swaps, and RunAndWait tries the
 * new program before the old folder is deleted. After the swap the staging path names the old
 * version, so a second Exchange undoes the first. Failures come back as false or -1, in the
 * install steps with a text in error, and small holder structs release descriptors and archive
 * handles on each return.
 */
#include "updater/install.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "helpers/bit_routines.h"
#include "helpers/files/hashes_digests.h"
#include "helpers/processes.h"
#include "rtl/file_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace fs = std::filesystem;

namespace {

// A path inside the package: relative, without "..", "./" steps dropped; false when it may not be one.
bool InsidePath(std::string path, std::string& clean) {
    // Stripping comes before the tests: "./bin/" becomes "bin", "./" becomes the empty text that
    // stands for the folder itself, and ".//etc" becomes "/etc", which the leading-slash test then
    // refuses.
    while (path.starts_with("./"))
        path.erase(0, 2);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    clean = path;
    if (path.empty() || path == ".") return true;
    if (path.front() == '/') return false;
    // Whole steps are compared, so "a..b" is a fine name while "a/../b" is refused.
    for (const auto& step : fs::path(path))
        if (step == "..") return false;
    return true;
}

// A link target that stays inside the folder: relative, and not above it from where the link lies.
bool InsideLink(const std::string& linkPath, const std::string& target) {
    if (target.empty() || target.front() == '/') return false;
    // Worked out on the text alone, from the folder the link lies in: for lib/x the target
    // "../bin/y" gives "bin/y" and passes, "../../y" gives "../y" and is refused.
    const fs::path resolved = (fs::path(linkPath).parent_path() / target).lexically_normal();
    return !resolved.empty() && *resolved.begin() != ".." && !resolved.is_absolute();
}

// Owns both libarchive handles, so that each early return of Unpack releases them.
struct TArchives {
    archive* In = archive_read_new();
    archive* Out = archive_write_disk_new();
    ~TArchives() {
        archive_read_free(In);
        archive_write_free(Out);
    }
};

bool Unpack(int package, const std::string& staging, std::string& error) {
    TArchives a;
    archive_read_support_filter_all(a.In);
    archive_read_support_format_all(a.In);
    // Paths are checked here and then put below the staging folder, which makes them absolute.
    archive_write_disk_set_options(a.Out, ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                              ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                              ARCHIVE_EXTRACT_NO_OVERWRITE);
    // Reading starts at the descriptor's current position, which is why OpenVerifiedPackage
    // rewinds it first.
    if (archive_read_open_fd(a.In, package, 65536) != ARCHIVE_OK) {
        error = std::string("The package cannot be read: ") + archive_error_string(a.In);
        return false;
    }
    int64_t total = 0;
    int entries = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int rc = archive_read_next_header(a.In, &entry);
        if (rc == ARCHIVE_EOF) break;
        if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN) {
            error = std::string("The package is damaged: ") + archive_error_string(a.In);
            return false;
        }
        const char* name = archive_entry_pathname(entry);
        std::string path;
        if (!name || !InsidePath(name, path)) {
            error = std::string("The package holds a path outside its folder: ") + (name ? name : "");
            return false;
        }
        // Counted before the folder itself is skipped, so that entry uses up one of the allowed
        // number too.
        if (++entries > MaxPackageEntries) {
            error = "The package holds too many entries";
            return false;
        }
        if (path.empty()) continue; // the folder itself
        const mode_t type = archive_entry_filetype(entry);
        if (const char* link = archive_entry_hardlink(entry)) {
            std::string target;
            if (!InsidePath(link, target) || target.empty()) {
                error = std::string("The package holds a link outside its folder: ") + name;
                return false;
            }
            // A hard link names its target from the package's root, so the target needs the
            // staging prefix like the entry's own path. A symbolic link's text stays as it is,
            // since it is resolved from where the link lies.
            archive_entry_set_hardlink(entry, (staging + "/" + target).c_str());
        } else if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink(entry);
            if (!target || !InsideLink(path, target)) {
                error = std::string("The package holds a link outside its folder: ") + name + " -> " +
                        (target ? target : "");
                return false;
            }
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            error = std::string("The package holds a special file: ") + name;
            return false;
        }
        // The declared size is added before any data is read, so an entry that announces too much
        // is refused without being written.
        total += std::max<int64_t>(archive_entry_size(entry), 0);
        if (total > MaxPackageBytes) {
            error = "The package is too large";
            return false;
        }
        archive_entry_set_pathname(entry, (staging + "/" + path).c_str());
        // Only the nine read, write and execute bits pass; set-user-id, set-group-id and sticky
        // are dropped, so 04755 becomes 0755.
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
        archive_entry_set_uid(entry, geteuid());
        archive_entry_set_gid(entry, getegid());
        // On the writing side even a warning ends the unpacking, unlike ARCHIVE_WARN when a header
        // is read: a partly restored entry must not reach the program folder.
        if (archive_write_header(a.Out, entry) != ARCHIVE_OK) {
            error = std::string("The package cannot be unpacked: ") + archive_error_string(a.Out);
            return false;
        }
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int64_t written = 0;
        for (;;) {
            const int r = archive_read_data_block(a.In, &block, &size, &offset);
            if (r == ARCHIVE_EOF) break;
            if (r != ARCHIVE_OK) {
                error = std::string("The package is damaged: ") + archive_error_string(a.In);
                return false;
            }
            written += static_cast<int64_t>(size);
            // Holds the data to the declared size. As total already contains that size, it is
            // taken out and the bytes read so far are put in: 100 from earlier entries, 50
            // declared and 30 read give 150 - 50 + 30 = 130.
            if (written > archive_entry_size(entry) || total - archive_entry_size(entry) + written > MaxPackageBytes) {
                error = "The package is too large";
                return false;
            }
            if (archive_write_data_block(a.Out, block, size, offset) != ARCHIVE_OK) {
                error = std::string("The package cannot be unpacked: ") + archive_error_string(a.Out);
                return false;
            }
        }
        if (archive_write_finish_entry(a.Out) != ARCHIVE_OK) {
            error = std::string("The package cannot be unpacked: ") + archive_error_string(a.Out);
            return false;
        }
    }
    // The close can fail on its own: libarchive puts off work such as folder permissions and times
    // until then, because a read-only folder could not be filled.
    if (archive_write_close(a.Out) != ARCHIVE_OK) {
        error = std::string("The package cannot be unpacked: ") + archive_error_string(a.Out);
        return false;
    }
    return true;
}

// RENAME_EXCHANGE needs both paths to exist on one file system and swaps them atomically, so
// neither name is missing at any moment. The same call again restores the first state.
bool Exchange(const std::string& a, const std::string& b, std::string& error) {
    if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
    error = "The program folder cannot be exchanged: " + std::string(std::strerror(errno));
    return false;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, bool quiet) {
    std::vector<std::string> line{program};
    line.insert(line.end(), arguments.begin(), arguments.end());
    const int null = quiet ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    const int pid = SpawnProgram(line, null);
    // The parent's descriptor is needed only for the start of the child; leaving it open would
    // lose one per quiet run.
    if (null >= 0) close(null);
    return pid;
}

// The digest a hand-over file names, in lower case; false (with error) when it names none.
bool ExpectedDigest(const std::string& digest, std::string& expected, std::string& error) {
    // The comparison is on text, so both sides are put in lower case. Only the length is tested
    // here, 32 bytes as 64 digits; other characters simply fail to match later.
    expected = LowerCase(Trim(digest));
    if (expected.size() == 64) return true;
    error = "The hand-over file names no SHA-256 digest of the package";
    return false;
}

bool SameDigest(const std::string& actual, const std::string& expected, std::string& error) {
    if (actual == expected) return true;
    error = "The package is damaged: its SHA-256 digest is " + actual + ", expected " + expected;
    return false;
}

// Reads the package's descriptor and writes every byte read to a copy as well (when there is one).
class TCopyingStream : public THandleStream {
public:
    TCopyingStream(int handle, int copy) : THandleStream(handle), FCopy(copy) {}
    // The result is the count read, whatever becomes of the copy, so the digest covers the whole
    // package even when the copy fails. A write may take only part: of 65536 bytes, 40000 taken
    // leave 25536 for the next round.
    int64_t Read(void* buffer, int64_t count) override {
        const int64_t got = THandleStream::Read(buffer, count);
        for (int64_t done = 0; FCopy >= 0 && done < got;) {
            const ssize_t n = write(FCopy, static_cast<const char*>(buffer) + done, static_cast<size_t>(got - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Failed = true;
                break;
            }
            done += n;
        }
        return got;
    }
    // Stays set once a write has failed; the copy then has a gap and must not be unpacked.
    bool Failed = false;

private:
    int FCopy;
};

// Closes its descriptor at the end of the scope; -1 means it holds none. Do not copy one that
// holds a descriptor, or it is closed twice.
struct TDescriptor {
    int Handle = -1;
    ~TDescriptor() {
        if (Handle >= 0) close(Handle);
    }
};

// The package opened once and checked against its digest: what is unpacked is what was checked, whatever
// becomes of the file's name or contents meanwhile. Where it can, the bytes go into a private copy without
// a name in folder as they are read; else the package's own descriptor is read again. The descriptor to
// unpack from, at its start, or -1 (verified says whether the digest was what failed).
int OpenVerifiedPackage(const std::string& package, const std::string& digest, const std::string& folder,
                        bool& verified, std::string& error) {
    verified = false;
    std::string expected;
    if (!ExpectedDigest(digest, expected, error)) return -1;
    TDescriptor in{open(package.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    // fstat asks about the opened descriptor and not the name, so the file tested here is the one
    // read below.
    if (in.Handle < 0 || fstat(in.Handle, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "The package cannot be read: " + std::string(in.Handle < 0 ? std::strerror(errno) : "not a file");
        return -1;
    }
    if (st.st_size > MaxPackageBytes) {
        error = "The package is too large";
        return -1;
    }
    // A failure here is no error: the handle is then -1, the stream copies nothing and the
    // package's own descriptor is used.
    TDescriptor copy{open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)};
    TCopyingStream stream(in.Handle, copy.Handle);
    const std::string actual = LowerCase(StrToHex(SHA256HashFromStream(&stream)));
    verified = SameDigest(actual, expected, error);
    if (!verified) return -1;
    TDescriptor& chosen = copy.Handle >= 0 && !stream.Failed ? copy : in;
    // Hashing has left the chosen descriptor at the end of its data, where the archive reader
    // would find nothing.
    if (lseek(chosen.Handle, 0, SEEK_SET) != 0) {
        error = "The package cannot be read: " + std::string(std::strerror(errno));
        return -1;
    }
    // Leaves -1 behind, so the destructor closes nothing and the caller owns the descriptor.
    return std::exchange(chosen.Handle, -1);
}

} // namespace

// Checks the file under its name at this moment only and keeps nothing open; InstallPackage
// therefore does its own check on the descriptor it unpacks from.
bool VerifyPackage(const std::string& file, const std::string& digest, std::string& error) {
    std::string expected;
    if (!ExpectedDigest(digest, expected, error)) return false;
    std::string actual;
    try {
        TFileStream stream(file, fmOpenRead | fmShareDenyWrite);
        actual = LowerCase(StrToHex(SHA256HashFromStream(&stream)));
    } catch (const std::exception& e) {
        error = std::string("The package cannot be read: ") + e.what();
        return false;
    }
    return SameDigest(actual, expected, error);
}

bool InstallPackage(const std::string& package, const std::string& digest, const std::string& programFolder,
                    const std::string& programName, std::string& error, bool* verified) {
    const fs::path folder = fs::path(programFolder).lexically_normal();
    // "/opt/app/" has an empty last part, and its parent is "/opt/app". Without this step the
    // staging folder would be made inside the program folder instead of beside it.
    const std::string target = (folder.filename().empty() ? folder.parent_path() : folder).string();
    bool digestHeld = false;
    TDescriptor checked{
        OpenVerifiedPackage(package, digest, fs::path(target).parent_path().string(), digestHeld, error)};
    // Set before the first return, so the caller can tell a package that failed its check from a
    // later failure.
    if (verified) *verified = digestHeld;
    if (checked.Handle < 0) return false;
    struct stat st {};
    if (stat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "The program folder does not exist: " + target;
        return false;
    }
    // For /opt/app this is /opt/.app.update-XXXXXX, whose last six letters mkdtemp replaces in
    // place. Being in the same parent folder normally keeps both on one file system, as the
    // exchange requires.
    std::string staging = fs::path(target).parent_path().string() + "/." + fs::path(target).filename().string() +
                          ".update-XXXXXX";
    if (!mkdtemp(staging.data())) {
        error = "No staging folder can be made beside " + target + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    if (!Unpack(checked.Handle, staging, error)) {
        fs::remove_all(staging, ec);
        return false;
    }
    // mkdtemp makes the folder with mode 0700; without the program folder's own mode other users
    // could not enter the new version.
    chmod(staging.c_str(), st.st_mode & 07777);
    if (!Exchange(staging, target, error)) {
        fs::remove_all(staging, ec);
        return false;
    }
    // staging now holds the old version.
    const std::string program = target + "/" + programName;
    // The trial comes after the exchange, so the program runs from its final path. Any code but 0
    // counts as failure, as does the -1 for no start, a signal or 30 seconds without an end.
    if (RunAndWait(program, {"--version"}, 30000) != 0) {
        error = "The new version of " + programName + " does not start; the old version stays in place";
        std::string back;
        // When the way back fails, staging is kept and named in the error, because it holds the
        // old version.
        if (!Exchange(staging, target, back)) {
            error += ". " + back + "; the old version is in " + staging;
            return false;
        }
        fs::remove_all(staging, ec);
        return false;
    }
    // The new version is already in place, so files that cannot be removed do not change the
    // result; ec only keeps remove_all from throwing.
    fs::remove_all(staging, ec);
    return true;
}

int StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    return Spawn(program, arguments, false);
}

int RunAndWait(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs) {
    const pid_t pid = Spawn(program, arguments, true);
    if (pid < 0) return -1;
    // The steady clock is not moved by changes to the system time, so the limit holds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, which leads on to the time
        // check and a 10 ms pause.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() >= end) {
            kill(pid, SIGKILL);
            // Waiting again after the kill collects the child, which would otherwise remain as a
            // zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace zf
