#pragma once
// exiftool processes kept open for a test program (its -stay_open mode; one for commands that write, one for
// those that only read), so that the hundreds of exiftool command lines the tests run do not each start Perl
// and load its modules. RunTool hands it every command line
// that is a plain "exiftool ARGS" (quoted words, optionally followed by 2>&1 or 2>/dev/null); anything the shell
// would have to expand or that exiftool's argument file would read otherwise runs through the shell as before.

#include <optional>
#include <string>

namespace zf::testkit {

struct TExifToolAnswer {
    std::string output;
    int exitStatus = -1;
};

// The answer of the kept process, or nothing when the command line must run through the shell.
std::optional<TExifToolAnswer> RunInExifToolSession(const std::string& command);

} // namespace zf::testkit
