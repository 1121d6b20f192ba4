// A copy run of an import profile over a card of 2,000 files of 2 MB (file names built from macros), with
// and without comparing every copy to its original, beside "cp -r" and "rsync -a --checksum" of the same
// folder in one run. With less than 30 GB free on the disk the card holds 500 files; the program says so.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/peer_ratio.h"
#include "effects/rename_settings.h"
#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "helpers/app_identity.h"
#include "import/copy_session.h"
#include "import/download_images.h"
#include "import/download_profile.h"
#include "import/profile_service.h"
#include "macros/picture_macro_parser.h"
#include "metadata/tag_tables.h"
#include "metadata/tif_unit.h"
#include "rtl/main_queue.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/schema/xmp_catalogue.h"

namespace {

namespace fs = std::filesystem;

// Times a copy session of the import code against command-line tools on the same generated folder.
// The card is built once and shared by all rows; each row empties the common target folder
// untimed, copies the card into it and reports wall time, CPU time and throughput through Finish.
// The session reports its end through a callback, so its row pumps the main queue until that has
// come, while a tool's row simply waits for its command. The rows must run one after another, as
// they share the target folder and the one service.
constexpr int64_t FileSize = 2 * 1024 * 1024;

// Decided once per process, so that the card and the byte totals agree. The space is that of the
// disk with the temporary folder; if it cannot be queried, the small card is used as well.
int FileCount() {
    static const int count = [] {
        struct statvfs disk {};
        const bool roomy = statvfs(fs::temp_directory_path().c_str(), &disk) == 0 &&
                           static_cast<double>(disk.f_bavail) * disk.f_frsize >= 30.0 * 1024 * 1024 * 1024;
        if (!roomy) std::fprintf(stderr, "less than 30 GB free: the card holds 500 files, not 2000\n");
        return roomy ? 2000 : 500;
    }();
    return count;
}

struct TCard {
    fs::path Folder;
    std::vector<std::string> Files;

    TCard() {
        std::string pattern = (fs::temp_directory_path() / "zf-copybench-XXXXXX").string();
        // mkdtemp writes the chosen name into the buffer it is given, so the pattern has to be a
        // modifiable string.
        Folder = mkdtemp(pattern.data());
        fs::create_directories(Folder / "card" / "DCIM" / "100CANON");
        std::string bytes(FileSize, '\0');
        // The fixed seed gives the same bytes in every run. 2 MB divides evenly by 8, so the loop
        // leaves no tail of zeros.
        std::mt19937_64 random(2013);
        for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
            const uint64_t word = random();
            std::memcpy(bytes.data() + i, &word, 8);
        }
        for (int i = 0; i < FileCount(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
            // The index overwrites the first four bytes, so no two files have the same content
            // although they share the random rest.
            std::memcpy(bytes.data(), &i, sizeof i);
            const fs::path file = Folder / "card" / "DCIM" / "100CANON" / name;
            std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            Files.push_back(file.string());
        }
        // Written out before any row runs, so that no row pays for the card's write-back.
        ::sync();
    }
    ~TCard() { fs::remove_all(Folder); }
    fs::path Target() const { return Folder / "target"; }
    // Needs 64 bits: 2000 files of 2097152 bytes make 4194304000, more than a 32-bit int holds.
    int64_t Bytes() const { return static_cast<int64_t>(Files.size()) * FileSize; }
};

TCard& Card() {
    static TCard card;
    return card;
}

// The global set-up and the service are made on the first call and reused by later rows. The
// catalogue is static because the global XMPModel keeps a bare pointer to it.
zf::TDownloadProfileService* Service() {
    static zf::TDownloadProfileService* service = [] {
        zf::BuildTagTables();
        zf::InitTifUnit();
        static zf::Owned<zf::TMacroParamModel> catalogue = zf::MakeOwned<zf::TMacroParamModel>();
        zf::InitializeXMPModel(catalogue.get(), false);
        zf::XMPModel = catalogue.get();
        // Inside the card's folder, so that whatever is written there goes when the card is
        // removed.
        zf::AppDataDir = Card().Folder.string() + "/";
        zf::InitMacroUnit();
        zf::InitXomNotifierGlobals();
        zf::InitAsyncBroadcastQueues();
        return zf::Create<zf::TDownloadProfileService>(nullptr);
    }();
    return service;
}

// CPU seconds of this process's threads and of its finished children: the session's workers, or the peer tool.
double CpuSeconds() {
    double seconds = 0;
    // Children count only once they have been waited for, which std::system does before it
    // returns. User and system time are added up.
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        struct rusage usage {};
        getrusage(who, &usage);
        for (const timeval& t : {usage.ru_utime, usage.ru_stime}) seconds += t.tv_sec + t.tv_usec / 1e6;
    }
    return seconds;
}

// The CPU time of the timed part of each iteration, summed over the iterations.
struct TCpuClock {
    double Start = 0, Total = 0;
    void Resume() { Start = CpuSeconds(); }
    // Needs a Resume before it: with Start at 2.0 and 5.5 seconds now, Total grows by 3.5.
    void Pause() { Total += CpuSeconds() - Start; }
};

void Finish(benchmark::State& state, const TCpuClock& cpu) {
    // Beside the wall time: the copy's threads (or the tool) may spend more CPU for the same bytes.
    state.counters["CPU s"] = benchmark::Counter(cpu.Total, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * Card().Bytes());
    // Decimal megabytes over the wall time, as the rows use real time: 2000 files in 4 seconds
    // give about 1049 MB/s.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * Card().Bytes() / 1e6,
                                                benchmark::Counter::kIsRate);
}

// Argument 0 copies without comparison, 1 with it. The timed part lasts until the finish callback
// has set the flag, not merely until RunProfile returns.
void BM_CopySession(benchmark::State& state) {
    const bool verify = state.range(0) != 0;
    zf::TDownloadProfileService* service = Service();
    zf::Owned<zf::TDownloadProfile> profile(zf::Create<zf::TDownloadProfile>(nullptr));
    profile->SetProfileName("Bench");
    profile->SetProfileType(zf::TDownloadProfileTypes({zf::dptDownload}));
    profile->SetTargetFolderName(Card().Target().string());
    profile->TargetSubfolderName()->SetMask("%FileExtension");
    profile->TargetNamingRule()->SetMask("%FileName-copy.%FileExtension");
    profile->SetVerifyDownloadedImages(verify);
    bool finished = false;
    size_t copies = 0, failures = 0;
    TCpuClock cpu;
    // Captures this function's locals by reference, so it must not stay installed after the
    // function returns. The cast is unchecked and relies on the profile starting a copy session.
    service->OnSessionFinish = [&](zf::TObject*, zf::TxomSession* session) {
        auto* copy = static_cast<zf::TCopySession*>(session);
        copies = copy->FileList()->Count();
        failures = copy->FailedFiles()->Count();
        finished = true;
    };
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the previous row's copies and flushes the disk, so that neither falls into the
        // timed part.
        fs::remove_all(Card().Target());
        ::sync();
        auto* selected = zf::Create<zf::TDownloadImages>(nullptr, "Selected");
        for (const std::string& file : Card().Files) selected->AddFileName(file);
        finished = false;
        state.ResumeTiming();
        cpu.Resume();
        service->RunProfile(selected, profile.get());
        while (!finished) zf::CheckSynchronize(5);
        cpu.Pause();
    }
    // The service outlives this call, while the variables the callback refers to do not.
    service->OnSessionFinish = nullptr;
    // Looks at the counts of the last session: a run that copied too little would otherwise look
    // fast.
    if (copies != Card().Files.size() || failures != 0)
        state.SkipWithError(("copied " + std::to_string(copies) + ", failed " + std::to_string(failures)).c_str());
    Finish(state, cpu);
}
BENCHMARK(BM_CopySession)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Tool(benchmark::State& state, const std::string& command) {
    const std::string source = (Card().Folder / "card").string();
    TCpuClock cpu;
    for (auto _ : state) {
        state.PauseTiming();
        // The target must not exist yet: cp -r then makes it a copy of the card, where an existing
        // folder would receive the card as a subfolder.
        fs::remove_all(Card().Target());
        ::sync();
        state.ResumeTiming();
        cpu.Resume();
        // A non-zero status marks the row as failed, so its time is not taken for a result.
        if (std::system((command + " '" + source + "/' '" + Card().Target().string() + "'").c_str()) != 0)
            state.SkipWithError(("failed: " + command).c_str());
        cpu.Pause();
    }
    Finish(state, cpu);
}

void BM_CpR(benchmark::State& state) { BM_Tool(state, "cp -r"); }
BENCHMARK(BM_CpR)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RsyncChecksum(benchmark::State& state) { BM_Tool(state, "rsync -a --checksum"); }
BENCHMARK(BM_RsyncChecksum)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

// The card is made first, so that no row's time includes writing it. Each pair sets a session row
// beside its tool: without comparison against cp, with comparison against rsync.
int main(int argc, char** argv) {
    Card();
    const int result = zf::bench::RunWithPeers(
        argc, argv,
        {{"BM_CopySession/0", "BM_CpR", "copy run, no comparison"},
         {"BM_CopySession/1", "BM_RsyncChecksum", "copy run, compared"}});
    // Only the last row's copies are still there, since each row clears the target before it
    // starts; the card itself goes with its static object at exit.
    fs::remove_all(Card().Target());
    return result;
}
