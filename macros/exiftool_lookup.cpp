#include "macros/exiftool_lookup.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <regex>
#include <set>
#include <vector>

#include "rtl/string_list.h"
#include "rtl/string_utils.h"

extern char** environ;

namespace zf {

std::string ExifToolPath;
double ExifToolTimeoutSeconds = 10.0;

namespace {

std::mutex ExifToolCritical;
std::vector<std::pair<std::string, std::string>> ExifToolCache;
std::string ExifToolCacheFile;

// Options of the program that take the place of a tag on its command line (compared ignoring case; a trailing
// number, as in "-v3" or "-G1", is an option too).
bool IsExifToolOption(const std::string& name) {
    static const std::set<std::string> options = {
        "@",         "a",         "api",         "args",      "b",          "binary",     "c",
        "charset",   "common_args", "config",    "coordformat", "csv",      "d",          "dateformat",
        "delete_original", "duplicates", "e",    "echo",      "ee",         "efile",      "execute",
        "ext",       "extension", "extractembedded", "f",     "fast",       "fileorder",  "forceprint",
        "g",         "geotag",    "geosync",     "geotime",   "globaltimeshift", "groupheadings", "groupnames",
        "h",         "help",      "htmldump",    "htmlformat", "i",         "if",         "ignore",
        "ignoreminorerrors", "j", "json",        "k",         "l",          "lang",       "latin",
        "list",      "listd",     "listf",       "listg",     "listr",      "listw",      "listwf",
        "listx",     "long",      "m",           "n",         "o",          "out",        "overwrite_original",
        "overwrite_original_in_place", "p",      "php",       "preserve",   "print",      "printconv",
        "progress",  "q",         "quiet",       "r",         "recurse",    "restore_original", "s",
        "scanforxmp", "sep",      "separator",   "short",     "showtagnames", "sort",     "srcfile",
        "stay_open", "struct",    "t",           "tab",       "table",      "tagsfromfile", "u",
        "unknown",   "unknown2",  "use",         "userparam", "v",          "validate",   "ver",
        "verbose",   "w",         "wm",          "writemode", "x",          "xmlformat",  "z",
        "zip",       "diff",      "wext",        "password"};
    std::string lower = LowerCase(name);
    if (options.count(lower)) return true;
    // "-v3", "-G1", "-fast2", "-htmldump0": the option with its number.
    size_t end = lower.size();
    while (end > 0 && lower[end - 1] >= '0' && lower[end - 1] <= '9') --end;
    return end < lower.size() && options.count(lower.substr(0, end)) > 0;
}

std::string TrimControls(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return text.substr(b, e - b);
}

// Runs arguments, collecting at most ExifToolMaxOutput bytes of standard output within the timeout. The
// program is killed when it runs too long (the output then counts as none) or prints too much (the output
// is cut at the last whole line).
bool RunBounded(const std::vector<std::string>& arguments, std::string& output) {
    output.clear();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so that what the program starts is killed with it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(ExifToolTimeoutSeconds);
    bool timedOut = false, cut = false;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const size_t room = ExifToolMaxOutput - output.size();
        output.append(buffer, std::min(room, static_cast<size_t>(n)));
        if (output.size() >= ExifToolMaxOutput) {
            cut = true;
            break;
        }
    }
    close(fds[0]);
    if (timedOut || cut) kill(-pid, SIGKILL);
    // A program that closed its output may still run: it gets what is left of the time, then is killed.
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, timedOut || cut ? 0 : WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (done == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                timedOut = true;
                kill(-pid, SIGKILL);
            } else {
                usleep(2000);
            }
        }
    }
    if (timedOut) {
        output.clear();
        return false;
    }
    if (cut) {
        const size_t lastBreak = output.rfind('\n');
        output.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    return true;
}

} // namespace

bool IsExifToolTagName(const std::string& name) {
    static const std::regex pattern("[A-Za-z0-9_-]+(:[A-Za-z0-9_-]+)*");
    if (name.empty() || name.size() > 256 || name[0] == '-') return false;
    if (!std::regex_match(name, pattern)) return false;
    return !IsExifToolOption(name);
}

void RunExifTool(const std::string& fileName, TStrings* values, TStrings* tags) {
    std::lock_guard<std::mutex> guard(ExifToolCritical);
    std::vector<std::string> asked;
    if (tags)
        for (int i = 0; i < tags->Count(); ++i)
            if (IsExifToolTagName(tags->Strings(i))) asked.push_back("-" + tags->Strings(i));
    const bool hadTags = tags && tags->Count() > 0;
    if (hadTags || !SameText(fileName, ExifToolCacheFile)) {
        ExifToolCacheFile = fileName;
        ExifToolCache.clear();
        // Only refused names asked: the program has nothing to answer.
        if (!ExifToolPath.empty() && !fileName.empty() && (!hadTags || !asked.empty())) {
            std::vector<std::string> arguments{ExifToolPath, "-S", "-charset", "UTF8"};
            arguments.insert(arguments.end(), asked.begin(), asked.end());
            arguments.push_back("--");
            arguments.push_back(fileName);
            std::string output;
            if (RunBounded(arguments, output)) {
                size_t start = 0;
                while (start < output.size()) {
                    size_t end = output.find('\n', start);
                    if (end == std::string::npos) end = output.size();
                    const std::string line = output.substr(start, end - start);
                    start = end + 1;
                    const size_t colon = line.find(": ");
                    if (colon == std::string::npos) continue;
                    const std::string name = TrimControls(line.substr(0, colon));
                    const std::string value = TrimControls(line.substr(colon + 2));
                    auto same = [&name](const auto& pair) { return SameText(pair.first, name); };
                    std::erase_if(ExifToolCache, same);
                    if (!value.empty()) ExifToolCache.emplace_back(name, value);
                }
            }
        }
    }
    if (values) {
        values->Clear();
        for (const auto& [name, value] : ExifToolCache) values->Add(name + "=" + value);
    }
}

void ClearExifToolCache() {
    std::lock_guard<std::mutex> guard(ExifToolCritical);
    ExifToolCache.clear();
    ExifToolCacheFile.clear();
}

} // namespace zf
