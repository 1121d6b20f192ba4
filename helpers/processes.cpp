#include "helpers/processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gio/gio.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/tick.h"

extern char** environ;

namespace zf {

std::string MakerHomePage = "https://www.corvanta.com/";

namespace {

std::mutex gReportLock;
TProcessFailureReport gReport;

void ReportFailure(const std::string& message) {
    TProcessFailureReport report;
    {
        std::lock_guard lock(gReportLock);
        report = gReport;
    }
    if (report)
        report(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

std::vector<std::string> SplitDelimited(std::string_view text, char delimiter) {
    TStringList list;
    list.SetDelimiter(delimiter);
    list.SetQuoteChar('"');
    list.SetDelimitedText(std::string(text));
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list.Strings(i));
    return items;
}

std::vector<char*> CStrings(std::vector<std::string>& items) {
    std::vector<char*> pointers;
    for (std::string& item : items)
        pointers.push_back(item.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts argv[0] (searched in PATH) and leaves the reaping to GLib, so no zombie is left.
bool SpawnDetached(std::vector<std::string> argv, std::vector<std::string>* environment, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "No program given";
        return false;
    }
    std::vector<char*> args = CStrings(argv);
    std::vector<char*> env;
    if (environment) env = CStrings(*environment);
    GError* failure = nullptr;
    const gboolean started = g_spawn_async(nullptr, args.data(), environment ? env.data() : nullptr,
                                           G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &failure);
    if (!started) {
        error = failure ? failure->message : "unknown error";
        g_clear_error(&failure);
    }
    return started;
}

// posix_spawn of a command line in a process group of its own; stdout and stderr go to outputFd when it
// is not -1. Raises EProcess when the program cannot be started.
pid_t SpawnWaitable(std::string_view commandLine, int outputFd, int readFd) {
    std::vector<std::string> argv = SplitCommandLine(commandLine);
    if (argv.empty() || argv[0].empty()) throw EProcess("Executable not specified");
    std::vector<char*> args = CStrings(argv);
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        posix_spawn_file_actions_addclose(&actions, readFd);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, outputFd);
    }
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw EProcess("Failed to execute " + argv[0] + ", error code: " + std::to_string(error) + " (" +
                       std::strerror(error) + ")");
    return pid;
}

} // namespace

int SpawnProgram(const std::vector<std::string>& arguments, int outputFd) {
    if (arguments.empty() || arguments[0].empty()) return -1;
    std::vector<std::string> argv = arguments;
    std::vector<char*> args = CStrings(argv);
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    }
    pid_t pid = -1;
    const int error = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

namespace {

int ExitCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 0;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

bool IsUri(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2) return false; // "C:" is no scheme
    for (size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return false;
    }
    return true;
}

std::string BaseName(std::string_view path) {
    const size_t cut = path.find_last_of("/\\:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string content;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        content.append(buffer, static_cast<size_t>(in.gcount()));
        if (content.size() > 65536) break;
    }
    return content;
}

// The names under which a process can be looked for: its program file, its first argument's file name
// and the kernel's name of it (the first readable of them comes first).
std::vector<std::string> ProcessNames(const std::string& pid) {
    std::vector<std::string> names;
    const std::string folder = "/proc/" + pid + "/";
    // an ended process its parent has not yet waited for runs no more
    const std::string stat = ReadSmallFile(folder + "stat");
    const size_t state = stat.rfind(") ");
    if (state == std::string::npos || state + 2 >= stat.size() || stat[state + 2] == 'Z') return names;
    char target[4096];
    const ssize_t length = readlink((folder + "exe").c_str(), target, sizeof target - 1);
    if (length > 0) {
        std::string exe(target, static_cast<size_t>(length));
        if (EndsStr(" (deleted)", exe)) exe.resize(exe.size() - 10);
        names.push_back(BaseName(exe));
    }
    const std::string commandLine = ReadSmallFile(folder + "cmdline");
    const std::string first = commandLine.substr(0, commandLine.find('\0'));
    if (!first.empty()) names.push_back(BaseName(first));
    std::string comm = ReadSmallFile(folder + "comm");
    while (!comm.empty() && comm.back() == '\n')
        comm.pop_back();
    if (!comm.empty()) names.push_back(comm);
    return names;
}

template <class F> void ForEachProcess(F f) {
    DIR* proc = opendir("/proc");
    if (!proc) return;
    while (dirent* entry = readdir(proc)) {
        const char* name = entry->d_name;
        if (!*name || std::strspn(name, "0123456789") != std::strlen(name)) continue;
        const std::vector<std::string> names = ProcessNames(name);
        if (!names.empty() && f(names)) break;
    }
    closedir(proc);
}

// Whether anything would take an address of this scheme: the desktop's default handler, $BROWSER or the
// system's browser alternatives, which xdg-open tries in turn. Without one the launcher starts and fails
// unseen, and the user waits for a page that never comes.
bool BrowserFor(const std::string& uri) {
    if (const char* browser = std::getenv("BROWSER"); browser && *browser) return true;
    const std::string scheme = uri.substr(0, uri.find(':'));
    if (GAppInfo* info = g_app_info_get_default_for_uri_scheme(scheme.c_str())) {
        g_object_unref(info);
        return true;
    }
    for (const char* name : {"x-www-browser", "www-browser"})
        if (gchar* found = g_find_program_in_path(name)) {
            g_free(found);
            return true;
        }
    return false;
}

} // namespace

void SetProcessFailureReport(TProcessFailureReport report) {
    std::lock_guard lock(gReportLock);
    gReport = std::move(report);
}

int ShellDoExecuteOperation(intptr_t, std::string_view fileName, std::string_view operation) {
    if (!operation.empty() && !SameText(operation, "open") && !SameText(operation, "explore"))
        return SE_ERR_NOASSOC;
    std::string target(fileName);
    if (!IsUri(target)) {
        for (char& c : target)
            if (c == '\\') c = '/';
        if (access(target.c_str(), F_OK) != 0) return SE_ERR_FNF;
    }
    std::string error;
    return SpawnDetached({"xdg-open", target}, nullptr, error) ? 42 : SE_ERR_NOASSOC;
}

int ShellDoExecute(intptr_t handle, std::string_view fileName) {
    return ShellDoExecuteOperation(handle, fileName, "open");
}

int OpenHTTPAddress(intptr_t handle, std::string_view address) {
    std::string full(address);
    if (full.find("://") == std::string::npos) full = "http://" + full;
    if (!BrowserFor(full)) return SE_ERR_NOASSOC;
    return ShellDoExecuteOperation(handle, full, "open");
}

bool ExecuteWaitFile(std::string_view, std::string_view) {
    return false;
}

bool InternetConnected() {
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    return monitor && g_network_monitor_get_network_available(monitor);
}

std::string GetDefaultBrowser() {
    GAppInfo* info = g_app_info_get_default_for_uri_scheme("http");
    if (!info) return {};
    const char* commandLine = g_app_info_get_commandline(info);
    std::string text = commandLine ? commandLine : "";
    g_object_unref(info);
    if (text.empty()) return {};
    // the desktop entry's field code for the address (%u or %U), else the address at the end
    for (const char* code : {"%u", "%U"}) {
        const size_t at = text.find(code);
        if (at != std::string::npos) return text.replace(at, 2, MakerHomePage);
    }
    return text + " " + MakerHomePage;
}

bool ElevateStart() {
    return true;
}

bool ElevateStop() {
    return true;
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    return SplitDelimited(commandLine, ' ');
}

void RunApp(std::string_view executable, TStrings*, std::string_view parameters,
            std::string_view environment) {
    std::vector<std::string> argv{std::string(executable)};
    for (std::string& parameter : SplitDelimited(parameters, ' '))
        argv.push_back(std::move(parameter));
    std::vector<std::string> entries = SplitDelimited(environment, ',');
    std::string error;
    if (!SpawnDetached(std::move(argv), entries.empty() ? nullptr : &entries, error))
        ReportFailure("Error: " + error + " (0)");
}

int RunAppAndWait(std::string_view commandLine, bool) {
    pid_t pid = 0;
    try {
        pid = SpawnWaitable(commandLine, -1, -1);
    } catch (const Exception&) {
        ReportFailure("Could not launch " + std::string(commandLine) + "!");
        return 0;
    }
    return ExitCode(WaitFor(pid));
}

std::string RunAppAndWaitForOutput(std::string_view commandLine, TStrings* output, bool) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw EProcess(std::string("No pipe: ") + std::strerror(errno));
    pid_t pid = 0;
    try {
        pid = SpawnWaitable(commandLine, fds[1], fds[0]);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    std::string bytes;
    char buffer[4096];
    // Read while the program runs; once it has ended, read what it left in the pipe. A program it started
    // that keeps the pipe open does not hold us up.
    bool ended = false;
    int status = 0;
    for (;;) {
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            if (!ended) status = WaitFor(pid);
            break;
        }
        if (ended) break;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            continue;
        }
        pollfd poller{fds[0], POLLIN, 0};
        poll(&poller, 1, 20);
    }
    close(fds[0]);
    (void)status;
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    if (output) {
        output->LoadFromStream(&stream);
        return {};
    }
    TStringList lines;
    lines.LoadFromStream(&stream);
    return lines.Text();
}

bool FindProcessByName(std::string_view exeName) {
    const std::string wanted(exeName);
    bool found = false;
    ForEachProcess([&](const std::vector<std::string>& names) {
        for (const std::string& name : names)
            if (AnsiSameText(name, wanted)) return found = true;
        return false;
    });
    return found;
}

bool ProcessExists(std::string_view fileName) {
    const std::string name = BaseName(fileName);
    return !name.empty() && FindProcessByName(name);
}

void ListProcessNames(TStrings* list) {
    list->Clear();
    ForEachProcess([&](const std::vector<std::string>& names) {
        list->Add(names.front());
        return false;
    });
}

void GetProcesses(TStrings* list) {
    ListProcessNames(list);
}

void WaitForProcessEnd(std::string_view exeName) {
    while (FindProcessByName(exeName))
        Sleep(50);
}

void WaitWhileProcessExists(std::string_view fileName) {
    const std::string name = BaseName(fileName);
    if (!name.empty()) WaitForProcessEnd(name);
}

bool OpenHotspotLinkText(std::string_view link) {
    std::string address(link);
    if (StartsText("www.", address)) address = "http://" + address;
    if (StartsText("http://", address) || StartsText("https://", address)) {
        OpenHTTPAddress(0, address);
        return true;
    }
    if (StartsText("mailto:", address)) {
        ShellDoExecute(0, address);
        return true;
    }
    return false;
}

} // namespace zf
