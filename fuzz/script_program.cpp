// The program's full scripter (every library of the default set, the image libraries, the objects it binds)
// compiling and running any text: it compiles or raises EScriptCompileError, and what compiles runs until it
// ends, fails with a script error, or is stopped after a short deadline. The name lookups, argument counts and
// types of every binding are reached, and the bound members run; fuzz/dictionaries/script_program.dict lists
// the names.
//
// A run may call any file, network or process routine of the libraries, so it runs shut in: the process gets
// a user and network namespace of its own at the start (no network but a loopback that is down), and each run
// is rooted in an empty temporary folder (nothing outside it to open, write or delete, no program to start),
// the real root coming back after the run. Where the system allows no user namespace, inputs only compile.
// What libFuzzer writes while a run is rooted there (a crash's or a timeout's input) reaches its folder
// through a bind mount of it into the room, and the sanitizers' symbolizer is started before any run, so that
// their reports keep file and line.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/script/script_errors.h"
#include "rtl/exceptions.h"
#include "rtl/object.h"
#include "scripting/cv_scripter.h"
#include "scripting/scripting_unit.h"

namespace {

// Long enough for any seed; a fuzzed loop stops well inside libFuzzer's timeout.
constexpr auto kRunDeadline = std::chrono::milliseconds(250);

bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// The folder a run is rooted in, and the way back to the real root and working folder.
struct TConfinement {
    bool Active = false;
    std::filesystem::path Room;
    std::filesystem::path Cwd;
    int OuterRoot = -1;
    std::filesystem::path Artifacts;    // where libFuzzer's folder is seen in the room
    std::filesystem::path ArtifactsTop; // the room's entry that leads there, kept between runs

    // libFuzzer's -artifact_prefix names a folder, or a folder and the start of a file name.
    bool MountArtifacts(int argc, char** argv) {
        constexpr std::string_view kFlag = "-artifact_prefix=";
        std::filesystem::path folder;
        for (int i = 1; i < argc; ++i)
            if (std::string_view arg = argv[i]; arg.starts_with(kFlag)) {
                folder = std::filesystem::absolute(std::filesystem::path(arg.substr(kFlag.size())).parent_path());
            }
        if (folder.empty()) return true;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        Artifacts = Room / folder.relative_path();
        ArtifactsTop = Room / *folder.relative_path().begin();
        std::filesystem::create_directories(Artifacts, error);
        return mount(folder.c_str(), Artifacts.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }

    // Needs a single thread: called before the scripter starts any.
    void Start(int argc, char** argv) {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        char folder[] = "/tmp/zf-script-fuzz-XXXXXX";
        if (!mkdtemp(folder)) return;
        Room = folder;
        Cwd = std::filesystem::current_path();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0 || !WriteProcFile("/proc/self/setgroups", "deny") ||
            !WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1") ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !MountArtifacts(argc, argv)) {
            std::fprintf(stderr, "script_program: no user namespace here: inputs are compiled, not run\n");
            std::error_code error;
            std::filesystem::remove(Room, error);
            return;
        }
        OuterRoot = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        Active = OuterRoot >= 0;
        char symbol[256];
        __sanitizer_symbolize_pc(reinterpret_cast<void*>(&WriteProcFile), "%F %L", symbol, sizeof symbol);
        // The scripter's own files (settings, data) go to the room too, never to the user's.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            setenv(name, Room.c_str(), 1);
        std::atexit([] { Confinement().Finish(); });
    }
    void Enter() const {
        if (chroot(Room.c_str()) != 0 || chdir("/") != 0) Die("enter the room");
    }
    void Leave() const {
        if (fchdir(OuterRoot) != 0 || chroot(".") != 0 || chdir(Cwd.c_str()) != 0) Die("leave the room");
        // What one run left there is no part of the next.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Room, error))
            if (entry.path() != ArtifactsTop) std::filesystem::remove_all(entry.path(), error);
    }
    void Finish() {
        if (!Active) return;
        Active = false;
        if (!Artifacts.empty()) umount2(Artifacts.c_str(), MNT_DETACH);
        std::error_code error;
        std::filesystem::remove_all(Room, error);
    }
    [[noreturn]] static void Die(const char* what) {
        std::perror(what);
        std::abort();
    }
    static TConfinement& Confinement() {
        static TConfinement confinement;
        return confinement;
    }
};

// Stops the run that passes its deadline, from a thread of its own.
class TDeadline {
public:
    explicit TDeadline(zf::TcvScripter& scripter)
        : FThread([this, &scripter] {
              std::unique_lock lock(FLock);
              if (!FWake.wait_for(lock, kRunDeadline, [this] { return FDone; })) scripter.RequestStop();
          }) {}
    ~TDeadline() {
        {
            std::lock_guard lock(FLock);
            FDone = true;
        }
        FWake.notify_all();
        FThread.join();
    }

private:
    std::mutex FLock;
    std::condition_variable FWake;
    bool FDone = false;
    std::thread FThread;
};

zf::TcvScripter* gScripter = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    TConfinement::Confinement().Start(argc ? *argc : 0, argv ? *argv : nullptr);
    zf::InitScriptingUnit();
    gScripter = zf::Create<zf::TcvScripter>(nullptr);
    gScripter->OnWriteLn = [](const std::string&) {};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!gScripter) LLVMFuzzerInitialize(nullptr, nullptr);
    gScripter->SetSourceCode(std::string(reinterpret_cast<const char*>(data), size));
    try {
        gScripter->Compile();
    } catch (const zf::EScriptCompileError&) {
        return 0;
    }
    const TConfinement& room = TConfinement::Confinement();
    if (!room.Active) return 0;
    room.Enter();
    try {
        TDeadline deadline(*gScripter);
        gScripter->Execute();
    } catch (const zf::Exception&) {
        // A script error, the script's own raise, or the stop: each a clean end of the run.
    }
    room.Leave();
    return 0;
}
