#pragma once
// The little of /bin/sh's grammar the test kit reads itself: a command line's words, and a list of commands
// joined by "&&". Whatever needs more of the shell (expansions, globs, pipes, redirections) is left to it.

#include <optional>
#include <string>
#include <vector>

namespace zf::testkit {

// The words of a command line as /bin/sh would split them, or nothing when the shell would do more than remove
// quotes.
std::optional<std::vector<std::string>> ShellWords(const std::string& line);

// The commands of "A && B && C", split where "&&" stands outside quotes; nothing when the line holds no "&&" or
// a part that changes the shell's own state (cd, variable assignments, ...), which must run in one shell.
std::optional<std::vector<std::string>> SplitAndList(const std::string& line);

} // namespace zf::testkit
