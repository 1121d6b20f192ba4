/*
 * Turns Pascal source into the output of the program it describes, compiling with fpc only when no
 * earlier binary fits. The source is hashed into a file name in the cache folder, and the binary
 * found there is used if the source kept beside it is identical. Otherwise the program is built in
 * a temporary folder and moved into the cache, then run through RunTool.
 */
#include "testkit/pascal_reference.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <unistd.h>

#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace fs = std::filesystem;

namespace zf::testkit {

namespace {

fs::path CacheDir() {
    // An empty variable counts as unset.
    const char* env = std::getenv("ZF_FPC_CACHE");
    fs::path dir = env && *env ? fs::path(env) : fs::temp_directory_path() / "zf-fpc-cache";
    fs::create_directories(dir);
    return dir;
}

// Makes one shell word of any text: a single quote closes the word, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

fs::path Compile(const std::string& source) {
    char key[32];
    std::snprintf(key, sizeof key, "%016zx", std::hash<std::string>{}(source));
    fs::path dir = CacheDir();
    fs::path binary = dir / (std::string("p") + key);
    fs::path cachedSource = dir / (std::string("p") + key + ".pas");
    // The hash only picks the name. Comparing the whole source keeps two programs with the same
    // hash from sharing a binary.
    if (fs::exists(binary) && fs::exists(cachedSource) && ReadFileBytes(cachedSource.string()) == source)
        return binary;

    TempDir work;
    std::string src = work.File("reference.pas");
    WriteFileBytes(src, source);
    int status = 0;
    std::string messages = RunTool("fpc -O1 -vew -FU" + Quote(work.Path().string()) + " -o" +
                                       Quote(work.File("reference")) + " " + Quote(src) + " 2>&1",
                                   &status);
    if (status != 0) throw std::runtime_error("fpc could not compile the reference program:\n" + messages);
    // Publish atomically: other test processes may compile the same program at the same time.
    fs::path tmpBinary = dir / (std::string("p") + key + "." + std::to_string(getpid()));
    // Copied into the cache folder before the rename, because a rename cannot cross file systems
    // and ZF_FPC_CACHE may lie on another one.
    fs::copy_file(work.File("reference"), tmpBinary, fs::copy_options::overwrite_existing);
    WriteFileBytes(tmpBinary.string() + ".pas", source);
    fs::rename(tmpBinary.string() + ".pas", cachedSource);
    fs::rename(tmpBinary, binary);
    return binary;
}

} // namespace

std::string RunPascal(const std::string& programSource) {
    int status = 0;
    std::string out = RunPascal(programSource, &status);
    if (status != 0) throw std::runtime_error("the reference program failed with status " + std::to_string(status));
    return out;
}

// A program that does not compile still throws here; only the exit status of the run is handed
// back.
std::string RunPascal(const std::string& programSource, int* status) {
    fs::path binary = Compile(programSource);
    return RunTool(Quote(binary.string()), status);
}

std::string PascalProgram(const std::string& statements, const std::string& declarations,
                          const std::string& uses) {
    // {$H+} makes string a long string instead of one cut at 255 characters. The uses list must
    // not be empty, or the clause does not parse.
    return "program reference;\n{$mode objfpc}{$H+}\nuses " + uses + ";\n" + declarations + "\nbegin\n" +
           statements + "\nend.\n";
}

} // namespace zf::testkit
