// A rename rule (photo date, camera model, lens, sequence number) expanded for 1,000 camera JPEGs, the
// metadata read included, beside exiftool computing the same names with its renaming test
// ("-testname<...") over the same folder in one run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/peer_ratio.h"
#include "helpers/app_identity.h"
#include "macros/picture_macro_parser.h"
#include "macros/rename_stack.h"
#include "metadata/tag_tables.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/schema/xmp_catalogue.h"

namespace zf::bench {
const char* CameraFixture();
}

namespace {

namespace fs = std::filesystem;

constexpr int FileCount = 1000;
const char* const Rule = "%yyyy%mm%dd-%hh%nn%ss_%exif:Model_%exif:LensModel_%ImageNumber{Length=4}.%FileExtension";

// A temporary folder with one prepared camera JPEG and 1,000 copies of it. Files is filled only
// when exiftool succeeded, and Ready tests its size to find out. The folder is removed with the
// object.
struct TCorpus {
    fs::path Folder;
    std::vector<std::string> Files;

    TCorpus() {
        // mkdtemp writes the generated name over the X characters in place, so the pattern has to
        // be a writable string.
        std::string pattern = (fs::temp_directory_path() / "zf-renamebench-XXXXXX").string();
        Folder = mkdtemp(pattern.data());
        const std::string first = (Folder / "camera.jpg").string();
        fs::copy_file(zf::bench::CameraFixture(), first);
        // The lens model is written once, before the copying, so that exiftool need not run for
        // each of the 1,000 files.
        const std::string lens = "exiftool -q -overwrite_original '-LensModel=EF50mm f/1.8' " + first + " >/dev/null 2>&1";
        if (std::system(lens.c_str()) != 0) return;
        fs::create_directories(Folder / "files");
        for (int i = 0; i < FileCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04d.jpg", i);
            // The copies get a subfolder of their own because the exiftool benchmark reads a whole
            // folder; camera.jpg beside it stays out of that count.
            fs::copy_file(first, Folder / "files" / name);
            Files.push_back((Folder / "files" / name).string());
        }
    }
    ~TCorpus() { fs::remove_all(Folder); }
};

TCorpus& Corpus() {
    static TCorpus corpus;
    return corpus;
}

bool Ready(benchmark::State& state) {
    // The initialiser of a static runs once, so the tables, the catalogue and the macro unit are
    // set up by the first benchmark that asks. The catalogue is static as well because XMPModel
    // receives a plain pointer to it, which must stay valid after the lambda returns.
    static bool started = [] {
        zf::BuildTagTables();
        zf::InitTifUnit();
        static zf::Owned<zf::TMacroParamModel> catalogue = zf::MakeOwned<zf::TMacroParamModel>();
        zf::InitializeXMPModel(catalogue.get(), false);
        zf::XMPModel = catalogue.get();
        zf::AppDataDir = Corpus().Folder.string() + "/";
        zf::InitMacroUnit();
        return true;
    }();
    if (started && Corpus().Files.size() == FileCount) return true;
    state.SkipWithError("the fixtures could not be made (exiftool)");
    return false;
}

void BM_ExpandRenameRule(benchmark::State& state) {
    if (!Ready(state)) return;
    size_t bytes = 0;
    std::string last;
    for (auto _ : state) {
        // Every pass begins with an empty stack. The check after the loop expects the last name to
        // carry 1000, the number of the last file in a single pass, however many passes were run.
        zf::_RenameStack->Clear();
        for (const std::string& file : Corpus().Files) {
            // A new item and a new parser per file, so no file profits from metadata held by the
            // objects of the one before.
            auto item = zf::MakeOwned<zf::TImageItem>();
            item->SetFileName(file);
            auto parser = zf::MakeOwned<zf::TcvMacroParser>();
            last = parser->ExpandMask(item.get(), Rule, nullptr, nullptr, "1");
            bytes += last.size();
        }
    }
    benchmark::DoNotOptimize(bytes);
    // The last name is compared in full, so a rule that expands wrongly cannot pass as a fast one.
    // The slash in "f/1.8" does no harm here, since the name is only a string and no file is
    // renamed.
    if (last != "20130501-120000_Canon EOS 5D_EF50mm f/1.8_1000.jpg") state.SkipWithError(("wrong name: " + last).c_str());
    // kIsRate divides the count by the measured time: 5 passes make 5,000 files, and in 2 seconds
    // that gives 2,500 files/s.
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * FileCount,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExpandRenameRule)->Unit(benchmark::kMillisecond);

void BM_ExifToolTestName(benchmark::State& state) {
    if (!Ready(state)) return;
    // The single quotes keep the shell from expanding ${...} and from taking < as a redirection.
    // With -testname exiftool only reports the new names, so the files stay as they are and every
    // iteration does the same work.
    const std::string command = "exiftool -q -d %Y%m%d-%H%M%S '-testname<${DateTimeOriginal}_${Model}_${LensModel}.%e' " +
                                (Corpus().Folder / "files").string() + " >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * FileCount,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExifToolTestName)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv, {{"BM_ExpandRenameRule", "BM_ExifToolTestName", "rename rule for 1,000 camera JPEGs"}});
}
