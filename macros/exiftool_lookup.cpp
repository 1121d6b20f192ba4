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

// Whether the program reads "-name" as one of its own options rather than as a tag. These are the program's
// own matching rules for its options (long names, short ones, abbreviations and the forms with a number or a
// colon part), all compared ignoring case; a single character is an option or an error, never a tag. Only
// names of letters, digits, "_", "-" and ":" come here, so the forms with "=", "+", "!" or "." are left out.
bool IsExifToolOption(const std::string& name) {
    static const std::regex options(
        "list([wfrdx]|wf|g[0-9]*)?|ver|(all|add)?tagsfromfile|execute[0-9]*|common_args|config|a|duplicates|api|"
        "arg(s|format)|b(inary)?|c(oordformat)?|charset|csv|csvdelim|d|dateformat|decimal|delete_original|"
        "list_dir|e|composite|escapehtml|ec|escapec|ex|escapexml|echo[0-9]?|(ee|extractembedded)[0-9]*|"
        "efile[0-9]?|ext(ension)?|forceprint|f[-+]?[0-9]*|fixbase[-+]?[0-9]*|fast[0-9]*|fileorder[0-9]*|"
        "globaltimeshift|g(roupheadings|roupnames)?[0-9:]*|geotag|h|htmlformat|hex|htmldump([-+]?[0-9]+)?|"
        "i(gnore)?|if[0-9]*|j(son)?|k|pause|l|long|latin|lang|listitem|m|ignoreminorerrors|n|printconv|nop|"
        "o(ut)?|overwrite_original(_in_place)?|p|printformat|preserve|password|progress[0-9]*(:.*)?|q(uiet)?|"
        "r(ecurse)?|require|restore_original|veryshort|s(hort)?[0-9]*|scanforxmp|sep(arator)?|sort|srcfile|"
        "stay_open|struct|t(ab)?|table|u(nknown2?)?|use|userparam|v(erbose)?[0-9]*|w|textout|tagout|wext|"
        "tagoutext|wm|writemode|x|exclude|xmlformat|php|z(ip)?",
        std::regex::icase | std::regex::optimize);
    return name.size() == 1 || std::regex_match(name, options);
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
