/*
 * Gets its answer through RunTool without asking for the status, so a failed query shows only as
 * text.
 */
#include "testkit/sqlite3_tool.h"

#include "testkit/run_tool.h"

namespace zf::testkit {

std::string Sqlite3(const std::string& file, const std::string& sql) {
    std::string out = RunTool("sqlite3 '" + file + "' \"" + sql + "\" 2>&1");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace zf::testkit
