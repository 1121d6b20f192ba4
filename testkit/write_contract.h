#pragma once
// The promises every writer of a user's file keeps, checked case by case against a writer under test.
// Each case runs in a fresh sandbox: the folder the writer is given (the target and a neighbour), a folder
// beside it (a decoy, and the real file when the target is a link), the writer's temporary folder ($TMPDIR
// while it writes) and a file in the sandbox's root. After each case every file the writer was not told to
// write must be as it was, byte for byte, mode, owner and kind, and nothing new is left in any of them.
// The cases that stop a write part way run it in a forked child under RLIMIT_FSIZE.

#include <functional>
#include <string>
#include <vector>

namespace zf::testkit {

struct TWriterUnderTest {
    std::string Name;       // in every message
    std::string TargetName; // the target's name in the folder it is given, e.g. "picture.jpg"
    // Makes the old file that the write replaces (a file the writer's reader reads); made once, copied into
    // every case.
    std::function<void(const std::string& path)> MakeOld;
    // Writes target; true when the writer reports the file written, false or an exception when it reports
    // failure. Runs in a forked child for the cases that stop it: no EXPECT_* in here.
    std::function<bool(const std::string& target)> Write;
    // What the project's reader (and exiftool or exiv2, where they read the kind) finds wrong in a written
    // file; empty when it reads back whole.
    std::function<std::string(const std::string& file)> ReadBack;
    // The files besides the target that the write may make or replace (a sidecar beside it), optional.
    std::function<std::vector<std::string>(const std::string& target)> Companions;
    // False for a writer that answers nothing (Write returns true whatever happened): it is judged by its
    // files alone, and the promise to report failure as failure is not asked of it.
    bool Reports = true;
};

enum class TWriteCase {
    Whole,             // written, reported written, and read back whole
    FailsPartWay,      // a write that fails part way leaves the old file and nothing else (nor in the
                       // temporary folder), reported failed
    KilledPartWay,     // a writer killed part way leaves the old file (a temporary may stay)
    ReadOnly,          // a 0444 target is refused and left as it is (its companions may be written)
    KeepsMode,         // 0600 and 0640 targets keep their mode and owner, and (run as root) so does one of
                       // another user and group
    ThroughLink,       // a link stays a link: its file is written, or the write refused
    RandomTemporaries, // temporaries, beside the target or in $TMPDIR, have new names each time: a link
                       // planted at a name used before is never followed
};

struct TWriteCaseRow {
    TWriteCase Case;
    const char* Name;
};
// Every case, in the order they run.
const std::vector<TWriteCaseRow>& WriteContractCases();

// The promises writer breaks, one line each ("case: what happened"); empty when it keeps them all. Cases in
// skip are not run (say why where it is called).
std::vector<std::string> WriteContractBreaches(const TWriterUnderTest& writer,
                                               const std::vector<TWriteCase>& skip = {});
// Adds a test failure for each breach.
void ExpectWriteContract(const TWriterUnderTest& writer, const std::vector<TWriteCase>& skip = {});

} // namespace zf::testkit
