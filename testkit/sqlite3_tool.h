#pragma once
// Looks into a store file with the sqlite3 command-line tool.

#include <string>

namespace zf::testkit {

// What the sqlite3 tool prints for sql on file (errors included), without trailing line ends.
std::string Sqlite3(const std::string& file, const std::string& sql);

} // namespace zf::testkit
