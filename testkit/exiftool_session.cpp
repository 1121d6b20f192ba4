#include "testkit/exiftool_session.h"

#include "testkit/shell_words.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

extern char** environ;

namespace zf::testkit {

namespace {

enum class TStderr { Inherit, Merge, Drop };

struct TExifToolCommand {
    std::vector<std::string> args;
    TStderr stderrTo = TStderr::Inherit;
};

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// exiftool's argument file strips leading blanks and the blanks around "=" of "-TAG = VALUE", skips empty lines
// and comments, and reads "-" and "-@" from its own input: such arguments keep to the shell.
bool ArgumentFileKeeps(const std::string& arg) {
    if (arg.empty() || arg[0] == '#' || arg[0] == ' ' || arg[0] == '\t' || arg == "-" || arg == "-@") return false;
    if (arg.find_first_of("\r\n") != std::string::npos) return false;
    if (arg[0] == '-') {
        const size_t eq = arg.find('=');
        if (eq != std::string::npos) {
            if (eq + 1 < arg.size() && arg[eq + 1] == ' ') return false;
            if (eq > 0 && (arg[eq - 1] == ' ' || arg[eq - 1] == '\t')) return false;
        }
        std::string option = arg.substr(1);
        for (char& ch : option) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (option.rfind("stay_open", 0) == 0 || option.rfind("execute", 0) == 0) return false;
    }
    return true;
}

// Whether a command may write files. exiftool's writers change tables that later reads in the same process use
// (a maker note it no longer recognises), so writes keep to a process of their own and reads see a process that
// only ever read, as a fresh one does.
bool Writes(const std::vector<std::string>& args) {
    static const char* const kWriting[] = {"-o", "-out", "-tagsfromfile", "-overwrite_original",
                                           "-overwrite_original_in_place", "-delete_original", "-delete_original!",
                                           "-restore_original", "-geotag", "-srcfile", "-csv", "-json"};
    for (const std::string& arg : args) {
        if (arg[0] != '-') continue;
        if (arg.find_first_of("=<>") != std::string::npos) return true;
        std::string option = arg;
        for (char& ch : option) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (const char* name : kWriting)
            if (option == name) return true;
        // -w, -W and their forms write text files; -textOut and -tagOut are their long names.
        if (option.rfind("-w", 0) == 0 || option.rfind("-textout", 0) == 0 || option.rfind("-tagout", 0) == 0)
            return true;
    }
    return false;
}

std::optional<TExifToolCommand> ParseCommand(std::string line) {
    TExifToolCommand command;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (EndsWith(line, " 2>&1")) {
        command.stderrTo = TStderr::Merge;
        line.resize(line.size() - 5);
    } else if (EndsWith(line, " 2>/dev/null")) {
        command.stderrTo = TStderr::Drop;
        line.resize(line.size() - 12);
    }
    auto words = ShellWords(line);
    if (!words || words->empty() || words->front() != "exiftool") return std::nullopt;
    words->erase(words->begin());
    for (const std::string& arg : *words)
        if (!ArgumentFileKeeps(arg)) return std::nullopt;
    command.args = std::move(*words);
    return command;
}

// What the kept process was started with: a command run in another folder or environment (a test that sets TZ)
// gets a process of its own.
std::string ProcessContext() {
    std::string context;
    if (char* cwd = ::getcwd(nullptr, 0)) {
        context = cwd;
        std::free(cwd);
    }
    for (char** e = environ; e && *e; ++e) (context += '\n') += *e;
    return context;
}

constexpr const char* kDoneOut = "{zf-done ";
constexpr const char* kDoneErr = "{zf-done}\n";
// A numbered -execute answers "{readyN}" even under -q.
constexpr const char* kReady = "{ready92}\n";

class TExifToolSession {
public:
    ~TExifToolSession() { Stop(); }

    std::optional<TExifToolAnswer> Run(const TExifToolCommand& command) {
        std::lock_guard lock(FLock);
        if (!Alive() || FOwner != ::getpid() || FContext != ProcessContext()) {
            Stop();
            if (!Start()) return std::nullopt;
        }
        std::string request;
        for (const std::string& arg : command.args) (request += arg) += '\n';
        request += "-echo3\n{zf-done ${status}}\n-echo4\n{zf-done}\n-execute92\n";
        std::string out, err;
        if (!Send(request) || !Receive(out, err)) {
            ::kill(FPid, SIGKILL);
            Stop();
            return TExifToolAnswer{};
        }
        TExifToolAnswer answer;
        const size_t mark = out.rfind(kDoneOut);
        answer.output = out.substr(0, mark);
        answer.exitStatus = std::atoi(out.c_str() + mark + std::strlen(kDoneOut));
        err.resize(err.size() - std::strlen(kDoneErr));
        if (command.stderrTo == TStderr::Merge) answer.output += err;
        else if (command.stderrTo == TStderr::Inherit && !err.empty()) (void)!::write(STDERR_FILENO, err.data(), err.size());
        return answer;
    }

private:
    bool Alive() const { return FPid > 0 && ::waitpid(FPid, nullptr, WNOHANG) == 0; }

    bool Start() {
        int in[2], out[2], err[2];
        // The commands go through a socket so that a process that died cannot kill us with SIGPIPE.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return false;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            CloseAll({in[0], in[1]});
            return false;
        }
        if (::pipe2(err, O_CLOEXEC) != 0) {
            CloseAll({in[0], in[1], out[0], out[1]});
            return false;
        }
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A test program that dies leaves no exiftool behind: with stay_open it would poll its input forever.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            ::dup2(in[1], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            // It outlives the commands that start it: it must not keep open a pipe whose end another part of the
            // test waits for (a peer that stops when its input closes).
            if (::close_range(3, ~0U, 0) != 0)
                for (int fd = 3; fd < 1024; ++fd) ::close(fd);
            ::execlp("exiftool", "exiftool", "-stay_open", "True", "-@", "-", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        CloseAll({in[1], out[1], err[1]});
        if (pid < 0) {
            CloseAll({in[0], out[0], err[0]});
            return false;
        }
        FPid = pid;
        FIn = in[0];
        FOut = out[0];
        FErr = err[0];
        FOwner = parent;
        FContext = ProcessContext();
        return true;
    }

    void Stop() {
        if (FPid > 0 && FOwner == ::getpid()) {
            Send("-stay_open\nFalse\n");
            CloseAll({FIn, FOut, FErr});
            ::waitpid(FPid, nullptr, 0);
        }
        FPid = -1;
        FIn = FOut = FErr = -1;
    }

    static void CloseAll(std::initializer_list<int> fds) {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }

    bool Send(const std::string& text) {
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = ::send(FIn, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Both streams up to the markers the command ends with: "{zf-done STATUS}" and "{ready92}" on the output,
    // "{zf-done}" on the errors.
    bool Receive(std::string& out, std::string& err) {
        auto outDone = [&] {
            return EndsWith(out, std::string("}\n") + kReady) && out.rfind(kDoneOut) != std::string::npos;
        };
        char buffer[65536];
        while (!outDone() || !EndsWith(err, kDoneErr)) {
            pollfd fds[2] = {{FOut, POLLIN, 0}, {FErr, POLLIN, 0}};
            // A command silent for ten minutes has hung: fail it rather than the whole test run's time.
            const int ready = ::poll(fds, 2, 600'000);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return false;
                (i == 0 ? out : err).append(buffer, static_cast<size_t>(n));
            }
        }
        out.resize(out.size() - std::strlen(kReady));
        return true;
    }

    std::mutex FLock;
    pid_t FPid = -1;
    pid_t FOwner = -1;
    int FIn = -1, FOut = -1, FErr = -1;
    std::string FContext;
};

} // namespace

std::optional<TExifToolAnswer> RunInExifToolSession(const std::string& line) {
    // ZF_EXIFTOOL_SESSION=0 runs every command through the shell, to compare.
    static const bool enabled = [] {
        const char* setting = std::getenv("ZF_EXIFTOOL_SESSION");
        return !setting || std::strcmp(setting, "0") != 0;
    }();
    if (!enabled) return std::nullopt;
    auto command = ParseCommand(line);
    if (!command) return std::nullopt;
    static TExifToolSession* reader = new TExifToolSession;  // both ended at exit, below
    static TExifToolSession* writer = new TExifToolSession;
    static const bool registered = [] {
        return std::atexit([] {
            delete reader;
            delete writer;
        }) == 0;
    }();
    (void)registered;
    return (Writes(command->args) ? writer : reader)->Run(*command);
}

} // namespace zf::testkit
