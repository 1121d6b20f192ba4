#include "testkit/write_contract.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf::testkit {

namespace fs = std::filesystem;

namespace {

// What a path is: kind, bytes or link text, mode and owner.
struct TEntry {
    char Kind = 0; // 'f' file, 'l' link, 'd' folder
    std::string Content;
    unsigned Mode = 0, Owner = 0, Group = 0;
    bool operator==(const TEntry&) const = default;
};
using TTree = std::map<std::string, TEntry>;

TEntry EntryOf(const fs::path& path) {
    TEntry entry;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return entry;
    entry.Mode = st.st_mode & 07777;
    entry.Owner = st.st_uid;
    entry.Group = st.st_gid;
    if (S_ISLNK(st.st_mode)) {
        entry.Kind = 'l';
        entry.Content = fs::read_symlink(path).string();
    } else if (S_ISDIR(st.st_mode)) {
        entry.Kind = 'd';
    } else {
        entry.Kind = 'f';
        entry.Content = ReadFileBytes(path.string());
    }
    return entry;
}

TTree Snapshot(const fs::path& root) {
    TTree tree;
    for (const auto& item : fs::recursive_directory_iterator(root)) tree[item.path().string()] = EntryOf(item.path());
    return tree;
}

std::string Describe(const TEntry& entry) {
    if (entry.Kind == 0) return "missing";
    if (entry.Kind == 'l') return "a link to " + entry.Content;
    if (entry.Kind == 'd') return "a folder";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%o", entry.Mode);
    return "a file of " + std::to_string(entry.Content.size()) + " bytes, mode " + mode;
}

// One case's sandbox: given/ holds the target and a neighbour, beside/ a decoy, tmp/ is the writer's temporary
// folder ($TMPDIR), the root a file of its own.
class TSandbox {
public:
    // old: the bytes of the file MakeOld made.
    TSandbox(const TWriterUnderTest& writer, const std::string& old, bool targetIsLink = false)
        : Old(old), FWriter(writer), FLink(targetIsLink) {
        fs::create_directories(Given());
        fs::create_directories(Beside());
        fs::create_directories(Temporaries());
        WriteFileBytes(Decoy(), "a file no writer was told to write\n");
        WriteFileBytes((FDir.Path() / "top.txt").string(), "another one\n");
        const std::string ext = fs::path(writer.TargetName).extension().string();
        WriteFileBytes(Given() + "/neighbour" + ext, old);
        WriteFileBytes(Real(), old);
        if (targetIsLink) fs::create_symlink("../beside/real" + ext, Target());
    }
    std::string Given() const { return FDir.File("given"); }
    std::string Beside() const { return FDir.File("beside"); }
    std::string Temporaries() const { return FDir.File("tmp"); }
    std::string Decoy() const { return Beside() + "/decoy.txt"; }
    std::string Target() const { return Given() + "/" + FWriter.TargetName; }
    // The file the target names: the target itself, or the link's file.
    std::string Real() const {
        return FLink ? Beside() + "/real" + fs::path(FWriter.TargetName).extension().string() : Target();
    }
    const fs::path& Root() const { return FDir.Path(); }
    // The paths the write may change: the target (its file) and the companions of both.
    std::set<std::string> Allowed() const {
        std::set<std::string> allowed{Target(), Real()};
        if (FWriter.Companions)
            for (const std::string& name : {Target(), Real()})
                for (const std::string& companion : FWriter.Companions(name)) allowed.insert(companion);
        return allowed;
    }
    const std::string Old;

private:
    const TWriterUnderTest& FWriter;
    const bool FLink;
    TempDir FDir;
};

// What changed in the sandbox besides the allowed paths; new files and folders below given/ and tmp/ are
// passed over when leftoversAllowed (a killed writer cannot clean up, be its temporary a file or a private folder).
std::vector<std::string> Changes(const TTree& before, const TTree& after, const std::set<std::string>& allowed,
                                 const TSandbox& box, bool leftoversAllowed) {
    std::vector<std::string> changes;
    for (const auto& [path, entry] : before) {
        if (allowed.count(path)) continue;
        auto found = after.find(path);
        const TEntry now = found == after.end() ? TEntry{} : found->second;
        if (!(now == entry)) changes.push_back(path + " was " + Describe(entry) + ", is " + Describe(now));
    }
    for (const auto& [path, entry] : after) {
        if (allowed.count(path) || before.count(path)) continue;
        const auto below = [&path](const std::string& folder) { return path.rfind(folder + "/", 0) == 0; };
        if (leftoversAllowed && (entry.Kind == 'f' || entry.Kind == 'd') &&
            (below(box.Given()) || below(box.Temporaries())))
            continue;
        changes.push_back("made " + path + " (" + Describe(entry) + ")");
    }
    return changes;
}

// Runs the write in-process with temporaries as its temporary folder: true when reported written.
bool WriteHere(const TWriterUnderTest& writer, const std::string& target, const std::string& temporaries) {
    const TEnvScope tmpdir("TMPDIR", temporaries);
    try {
        return writer.Write(target);
    } catch (...) {
        return false;
    }
}

// Runs the write in a forked child whose files cannot grow past limit bytes: past it a write fails
// (SIGXFSZ ignored) or the child is killed. 1 reported written, 0 reported failure, -signal when killed.
int WriteInChild(const TWriterUnderTest& writer, const std::string& target, rlim_t limit, bool killAtLimit,
                 const std::string& temporaries) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit core{0, 0}, size{limit, limit};
        ::setrlimit(RLIMIT_CORE, &core);
        ::signal(SIGXFSZ, killAtLimit ? SIG_DFL : SIG_IGN);
        ::alarm(120); // a writer that hangs is killed, and reported so
        ::setrlimit(RLIMIT_FSIZE, &size);
        _exit(WriteHere(writer, target, temporaries) ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -SIGABRT;
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WEXITSTATUS(status) == 1 ? 1 : 0;
}

// The paths made in the sandbox's folders (given/, beside/, tmp/) while it is alive, as "folder/name".
class TMadeNames {
public:
    explicit TMadeNames(const TSandbox& box) {
        FHandle = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const std::string& folder : {box.Given(), box.Beside(), box.Temporaries()})
            if (FHandle >= 0) FFolders[::inotify_add_watch(FHandle, folder.c_str(), IN_CREATE | IN_MOVED_TO)] = folder;
    }
    ~TMadeNames() {
        if (FHandle >= 0) ::close(FHandle);
    }
    std::set<std::string> Read() {
        std::set<std::string> paths;
        alignas(inotify_event) char buffer[65536];
        ssize_t length = 0;
        while (FHandle >= 0 && (length = ::read(FHandle, buffer, sizeof buffer)) > 0)
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len && FFolders.count(event->wd)) paths.insert(FFolders[event->wd] + "/" + event->name);
                at += sizeof(inotify_event) + event->len;
            }
        return paths;
    }

private:
    int FHandle = -1;
    std::map<int, std::string> FFolders;
};

// The user and group that own the target in the case that gives it away: no one of this machine's.
constexpr uid_t ForeignOwner = 4321;
constexpr gid_t ForeignGroup = 4322;

std::string ModeAndOwner(const std::string& path) {
    std::string text = MustRunTool("stat -c '%a %u %g' '" + path + "'");
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

class TChecker {
public:
    explicit TChecker(const TWriterUnderTest& writer) : FWriter(writer) {
        // Made once, by the writer's own means, and copied into every sandbox.
        TempDir scratch;
        const std::string path = scratch.File(writer.TargetName);
        writer.MakeOld(path);
        FOld = ReadFileBytes(path);
    }
    std::vector<std::string> Breaches;

    void Breach(const char* caseName, const std::string& what) {
        Breaches.push_back(FWriter.Name + ": " + caseName + ": " + what);
    }
    void ExpectNoChanges(const char* caseName, const TSandbox& box, const TTree& before, bool leftovers = false) {
        for (const std::string& change :
             Changes(before, Snapshot(box.Root()), box.Allowed(), box, leftovers))
            Breach(caseName, change);
    }
    std::string ReadBack(const std::string& file) {
        try {
            return FWriter.ReadBack(file);
        } catch (const std::exception& e) {
            return std::string("the reader raised: ") + e.what();
        }
    }

    // Whole: the paths, relative to the sandbox, of the files made besides the target and its companions
    // (temporaries, in any folder of the sandbox). Links to the decoy are planted at the planted ones first.
    std::set<std::string> Whole(const char* name, const std::set<std::string>& planted = {}) {
        TSandbox box(FWriter, FOld);
        for (const std::string& temporary : planted) fs::create_symlink(box.Decoy(), box.Root() / temporary);
        const TTree before = Snapshot(box.Root());
        TMadeNames made(box);
        if (!WriteHere(FWriter, box.Target(), box.Temporaries()) && FWriter.Reports)
            Breach(name, "the write reported failure");
        std::set<std::string> temporaries;
        const std::set<std::string> allowed = box.Allowed();
        for (const std::string& path : made.Read())
            if (!allowed.count(path)) temporaries.insert(fs::relative(path, box.Root()).string());
        ExpectNoChanges(name, box, before);
        if (fs::is_symlink(box.Target()))
            Breach(name, "the target became a link");
        else if (const std::string wrong = ReadBack(box.Target()); !wrong.empty())
            Breach(name, "the written file does not read back whole: " + wrong);
        else
            OutputSize = std::max<size_t>(OutputSize, fs::file_size(box.Target()));
        return temporaries;
    }

    void PartWay(const char* name, bool kill) {
        if (OutputSize == 0) return; // Whole failed already
        std::set<rlim_t> limits{0, 512, OutputSize / 2, OutputSize - 1};
        for (rlim_t limit : limits) {
            if (limit >= OutputSize) continue;
            TSandbox box(FWriter, FOld);
            const TTree before = Snapshot(box.Root());
            const int result = WriteInChild(FWriter, box.Target(), limit, kill, box.Temporaries());
            const std::string at = " (files limited to " + std::to_string(limit) + " bytes)";
            const std::string now = ReadFileBytes(box.Target());
            if (result == -SIGALRM) Breach(name, "the writer hung" + at);
            if (!FWriter.Reports) {
                // Judged by its file alone: the old one, or a whole new one.
                if (result >= 0 && now != box.Old && !ReadBack(box.Target()).empty())
                    Breach(name, "the file is neither the old one nor a whole new one" + at);
                ExpectNoChanges(name, box, before, kill);
                continue;
            }
            if (result == 1 && (now == box.Old || !ReadBack(box.Target()).empty()))
                Breach(name, "reported written, but the file is not whole" + at);
            if (result < 0 && !kill) Breach(name, "the writer died of signal " + std::to_string(-result) + at);
            if (result != 1 && now != box.Old) Breach(name, "the old file was not kept" + at);
            ExpectNoChanges(name, box, before, kill);
        }
    }

    void ReadOnly(const char* name) {
        TSandbox box(FWriter, FOld);
        fs::permissions(box.Target(), fs::perms(0444));
        const TTree before = Snapshot(box.Root());
        if (WriteHere(FWriter, box.Target(), box.Temporaries()) && FWriter.Reports)
            Breach(name, "a read-only file was reported written");
        // Its companions may still be written (a sidecar beside a read-only picture).
        std::set<std::string> companions = box.Allowed();
        companions.erase(box.Target());
        for (const std::string& change : Changes(before, Snapshot(box.Root()), companions, box, false))
            Breach(name, change);
    }

    void KeepsMode(const char* name) {
        struct TOwnership {
            unsigned Mode;
            bool Foreign; // owned by another user and group
        };
        std::vector<TOwnership> rows{{0600, false}, {0640, false}};
        // Only root gives a file away (a user namespace maps no second user to give it to).
        if (::geteuid() == 0) rows.push_back({0664, true});
        for (const TOwnership& row : rows) {
            TSandbox box(FWriter, FOld);
            fs::permissions(box.Target(), fs::perms(row.Mode));
            if (row.Foreign && ::chown(box.Target().c_str(), ForeignOwner, ForeignGroup) != 0)
                throw std::runtime_error("cannot give the target to another user");
            const std::string was = ModeAndOwner(box.Target());
            if (!WriteHere(FWriter, box.Target(), box.Temporaries()) && FWriter.Reports)
                Breach(name, "the write reported failure");
            if (const std::string is = ModeAndOwner(box.Target()); is != was)
                Breach(name, "mode and owner were " + was + ", are " + is);
        }
    }

    void ThroughLink(const char* name) {
        TSandbox box(FWriter, FOld, true);
        const TTree before = Snapshot(box.Root());
        const bool reported = WriteHere(FWriter, box.Target(), box.Temporaries());
        const bool written = FWriter.Reports ? reported : ReadFileBytes(box.Real()) != box.Old;
        const TTree after = Snapshot(box.Root());
        if (!(after.count(box.Target()) && after.at(box.Target()) == before.at(box.Target())))
            Breach(name, "the link was replaced: it is " +
                             Describe(after.count(box.Target()) ? after.at(box.Target()) : TEntry{}));
        if (written && !ReadBack(box.Real()).empty()) Breach(name, "the link's file does not read back whole");
        if (written && ReadFileBytes(box.Real()) == box.Old) Breach(name, "reported written, the link's file is the old one");
        if (!written && ReadFileBytes(box.Real()) != box.Old) Breach(name, "reported failure, but the link's file changed");
        ExpectNoChanges(name, box, before);
    }

    void RandomTemporaries(const char* name) {
        const std::set<std::string> first = Whole(name);
        if (first.empty()) return;
        const std::set<std::string> second = Whole(name, first);
        for (const std::string& temporary : second)
            if (first.count(temporary)) Breach(name, "the temporary name " + temporary + " was used again");
    }

    size_t OutputSize = 0;

private:
    const TWriterUnderTest& FWriter;
    std::string FOld;
};

} // namespace

const std::vector<TWriteCaseRow>& WriteContractCases() {
    static const std::vector<TWriteCaseRow> cases = {
        {TWriteCase::Whole, "written whole"},
        {TWriteCase::FailsPartWay, "fails part way"},
        {TWriteCase::KilledPartWay, "killed part way"},
        {TWriteCase::ReadOnly, "read-only target"},
        {TWriteCase::KeepsMode, "keeps mode and owner"},
        {TWriteCase::ThroughLink, "target is a link"},
        {TWriteCase::RandomTemporaries, "temporaries random and exclusive"},
    };
    return cases;
}

std::vector<std::string> WriteContractBreaches(const TWriterUnderTest& writer, const std::vector<TWriteCase>& skip) {
    TChecker check(writer);
    for (const TWriteCaseRow& row : WriteContractCases()) {
        if (std::find(skip.begin(), skip.end(), row.Case) != skip.end()) continue;
        try {
            switch (row.Case) {
            case TWriteCase::Whole: check.Whole(row.Name); break;
            case TWriteCase::FailsPartWay: check.PartWay(row.Name, false); break;
            case TWriteCase::KilledPartWay: check.PartWay(row.Name, true); break;
            case TWriteCase::ReadOnly: check.ReadOnly(row.Name); break;
            case TWriteCase::KeepsMode: check.KeepsMode(row.Name); break;
            case TWriteCase::ThroughLink: check.ThroughLink(row.Name); break;
            case TWriteCase::RandomTemporaries: check.RandomTemporaries(row.Name); break;
            }
        } catch (const std::exception& e) {
            check.Breach(row.Name, std::string("the case could not run: ") + e.what());
        }
    }
    return check.Breaches;
}

void ExpectWriteContract(const TWriterUnderTest& writer, const std::vector<TWriteCase>& skip) {
    for (const std::string& breach : WriteContractBreaches(writer, skip)) ADD_FAILURE() << breach;
}

} // namespace zf::testkit
