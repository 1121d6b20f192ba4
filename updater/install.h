#pragma once
// What the update hand-over program does with a package: check its SHA-256 digest, unpack it into a
// staging folder beside the program folder and exchange the two folders in one step, so that the program
// folder holds either the old version or the whole new one. A new version whose program does not answer
// --version is exchanged back: a failed install leaves the old version in place.
//
// The package is an archive (any format libarchive reads) of the program folder's contents. Entries with an
// absolute path or a ".." step, links that lead out of the folder, special files, more than
// MaxPackageEntries entries or more than MaxPackageBytes in all refuse the whole package before anything of
// the program folder changes.

#include <cstdint>
#include <string>
#include <vector>

namespace zf {

// The program's exit codes.
enum TUpdriftExitCode {
    uecDone = 0,                 // the update was started or installed
    uecInvalidConfiguration = 2, // no usable hand-over file
    uecCancelled = 3,            // the user ended it without installing
    uecVerificationFailed = 4,   // the package is not the one the hand-over file names
    uecInstallFailed = 5,        // unpacking, exchanging or the new program's check failed
};

inline constexpr int64_t MaxPackageBytes = int64_t{4} << 30;
inline constexpr int MaxPackageEntries = 100000;

// Whether the file's SHA-256 digest is digest (64 hexadecimal digits, any case); error says why not.
bool VerifyPackage(const std::string& file, const std::string& digest, std::string& error);

// Opens package once, checks its digest as VerifyPackage does and unpacks what it checked (never the file
// again by its name) into a staging folder beside programFolder, exchanges them, runs
// programFolder/programName --version and exchanges back when it fails. The old version's files are removed
// afterwards. True when the new version is in place; verified (when given) says whether the digest held.
bool InstallPackage(const std::string& package, const std::string& digest, const std::string& programFolder,
                    const std::string& programName, std::string& error, bool* verified = nullptr);

// Starts program with arguments without waiting; the process id, or -1.
int StartDetached(const std::string& program, const std::vector<std::string>& arguments);
// Runs program with arguments and waits up to timeoutMs: its exit code, or -1 when it could not start, was
// killed by a signal or did not end in time (it is killed then).
int RunAndWait(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs);

} // namespace zf
