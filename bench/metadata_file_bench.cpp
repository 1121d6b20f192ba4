// The metadata container on files: TTif.Load of 1,000 camera-like JPEGs (full EXIF with GPS, a Canon maker
// note, a thumbnail, XMP, IPTC and a colour profile, made by exiftool at the start) without the cache and
// served from it, beside exiv2 -pa and exiftool -fast reading the same files; the same files opened, read
// and every EXIF, IPTC and XMP datum turned into text by TTif and by libexiv2 in this process; and one tag
// changed in a 24-megapixel JPEG beside exiv2 doing the same.

#include <benchmark/benchmark.h>
#include <exiv2/exiv2.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/peer_ratio.h"
#include "metadata/tag_tables.h"
#include "metadata/tests/jpeg_walk.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "rtl/string_list.h"

namespace {

namespace fs = std::filesystem;

constexpr int FileCount = 1000;

// Holds 1,000 camera JPEGs and one 24-megapixel file for the write benchmarks. The two can fail
// separately: Files then has the wrong size, or Large is empty, and the benchmarks test for the
// part they need.
struct TCorpus {
    fs::path Folder;
    std::vector<std::string> Files;
    std::string Large;

    TCorpus() {
        std::string pattern = (fs::temp_directory_path() / "zf-tifbench-XXXXXX").string();
        // mkdtemp fills in the X characters in place, hence the writable string.
        Folder = mkdtemp(pattern.data());
        const std::string dir = Folder.string();
        Files = zf::metatest::MakeCameraJpegFiles(dir, FileCount);
        // The large file lies directly in the temporary folder. The peers are pointed at the
        // "files" subfolder, so they do not read it along with the 1,000 small ones.
        Large = dir + "/large.jpg";
        // The picture goes through a pipe to cjpeg, and exiftool then adds the tags. Artist is
        // among them so that BM_TifWriteArtistLarge finds a tag to change.
        const std::string make = "convert -size 6000x4000 gradient:red-blue -attenuate 0.3 +noise Gaussian ppm:- | "
                                 "cjpeg -quality 90 > " + Large + " && exiftool -q -overwrite_original -Artist=a " +
                                 "-Make=Canon -ISO=100 " + Large;
        // An empty path is the sign for the other functions that the large file could not be made.
        if (std::system((make + " >/dev/null 2>&1").c_str()) != 0) Large.clear();
    }
    ~TCorpus() { fs::remove_all(Folder); }
};

// Made on the first call and deleted at program exit. The first call always comes before a timing
// loop, so making the files is not measured.
TCorpus& Corpus() {
    static TCorpus corpus;
    return corpus;
}

bool Ready(benchmark::State& state) {
    zf::BuildTagTables();
    zf::InitTifUnit();
    if (Corpus().Files.size() == FileCount) return true;
    state.SkipWithError("the fixtures could not be made (exiftool, cjpeg, convert)");
    return false;
}

// One pass over all files with a new container for each, so nothing is carried over in the object
// itself. The tag count is returned to give the caller a result that depends on every load.
int64_t LoadFiles(zf::TTifCacheModes cache) {
    int64_t tags = 0;
    for (const std::string& file : Corpus().Files) {
        auto tif = zf::MakeOwned<zf::TTif>();
        tif->SetFileName(file);
        tif->SetUseCache(cache);
        tif->Load(true, false);
        tags += tif->ExifIFD()->Tags()->Count();
    }
    return tags;
}

// An empty set of modes measures plain loading. With any mode set, one extra pass runs first and
// is not timed.
void LoadAll(benchmark::State& state, zf::TTifCacheModes cache) {
    // The cache is filled before the clock runs.
    if (!cache.Empty()) LoadFiles(cache);
    int64_t tags = 0;
    for (auto _ : state) tags += LoadFiles(cache);
    benchmark::DoNotOptimize(tags);
    // Files handled over all iterations, divided by the measured time: 4 passes in 2 seconds give
    // 2,000 files/s.
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * FileCount,
                                                   benchmark::Counter::kIsRate);
}

void BM_TifLoadCold(benchmark::State& state) {
    if (Ready(state)) LoadAll(state, {});
}
BENCHMARK(BM_TifLoadCold)->Unit(benchmark::kMillisecond);

void BM_TifLoadWarm(benchmark::State& state) {
    if (!Ready(state)) return;
    // Both modes are passed because the same call has to fill the cache in the first pass and be
    // served from it in the timed ones.
    LoadAll(state, zf::TTifCacheModes{zf::tcLoad, zf::tcSave});
}
BENCHMARK(BM_TifLoadWarm)->Unit(benchmark::kMillisecond);

// Every tag's name and display text, over every directory the container holds, and the XMP packet's text.
int64_t TextOfEveryDatum(zf::TTif* tif) {
    int64_t bytes = 0;
    // Asking for the name and the value builds the text of each tag, which is the work to be
    // measured; the lengths are summed only so that the texts are used.
    auto directory = [&](zf::TTifIFD* ifd) {
        for (int i = 0; i < ifd->Tags()->Count(); ++i) {
            zf::TTifTag* tag = ifd->Tags()->Items(i);
            bytes += static_cast<int64_t>(tag->TagName().size() + tag->TagValue().size());
        }
    };
    for (int i = 0; i < tif->IFDs()->Count(); ++i) directory(tif->IFDs()->Items(i));
    // These directories have accessors of their own and are walked in addition to the IFDs list.
    for (zf::TTifIFD* ifd : {tif->ExifIFD(), tif->ExifInterIFD(), tif->MakerNotes(), tif->GPS(), tif->IPTC()})
        directory(ifd);
    bytes += static_cast<int64_t>(tif->XMPData()->Text().size());
    return bytes;
}

// Loading and text conversion are timed together, as in BM_PeerLibExiv2AsText. The container is
// made anew for each file there and here.
void BM_TifLoadAsText(benchmark::State& state) {
    if (!Ready(state)) return;
    int64_t bytes = 0;
    for (auto _ : state)
        for (const std::string& file : Corpus().Files) {
            auto tif = zf::MakeOwned<zf::TTif>();
            tif->SetFileName(file);
            tif->Load(true, false);
            bytes += TextOfEveryDatum(tif.get());
        }
    benchmark::DoNotOptimize(bytes);
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * FileCount,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TifLoadAsText)->Unit(benchmark::kMillisecond);

// libexiv2 in this process: open, read, and every datum's key and interpreted value as text.
void BM_PeerLibExiv2AsText(benchmark::State& state) {
    if (!Ready(state)) return;
    // Muted so that warnings about single tags do not add console output to the time.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    // Done once before the loop, so the set-up of the XMP parser is not counted.
    Exiv2::XmpParser::initialize();
    int64_t bytes = 0;
    for (auto _ : state)
        for (const std::string& file : Corpus().Files) {
            auto image = Exiv2::ImageFactory::open(file);
            image->readMetadata();
            // The whole set is passed to print below because the text of one EXIF tag can depend
            // on others, as with lens names in maker notes.
            const Exiv2::ExifData& exif = image->exifData();
            for (const Exiv2::Exifdatum& datum : exif)
                bytes += static_cast<int64_t>(datum.key().size() + datum.print(&exif).size());
            for (const Exiv2::Iptcdatum& datum : image->iptcData())
                bytes += static_cast<int64_t>(datum.key().size() + datum.print().size());
            for (const Exiv2::Xmpdatum& datum : image->xmpData())
                bytes += static_cast<int64_t>(datum.key().size() + datum.print().size());
        }
    benchmark::DoNotOptimize(bytes);
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * FileCount,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PeerLibExiv2AsText)->Unit(benchmark::kMillisecond);

// One run of a peer; its time includes starting the program.
void PeerRun(benchmark::State& state, const std::string& command, bool needsLarge = false) {
    if (!Ready(state) || (needsLarge && Corpus().Large.empty())) return;
    for (auto _ : state) {
        // The work happens in a child process, whose processor time does not show in this one's,
        // so the elapsed time is taken by hand and reported through SetIterationTime.
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_PeerExiv2PrintAll(benchmark::State& state) {
    // The pattern is left unquoted so that the shell expands it; one exiv2 process then receives
    // all the names, and its start is paid once for the 1,000 files.
    PeerRun(state, "exiv2 -pa " + (Corpus().Folder / "files").string() + "/*.jpg >/dev/null 2>&1");
}
// One iteration already covers 1,000 files.
BENCHMARK(BM_PeerExiv2PrintAll)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeerExifToolFast(benchmark::State& state) {
    PeerRun(state, "exiftool -fast -q " + (Corpus().Folder / "files").string() + " >/dev/null 2>&1");
}
BENCHMARK(BM_PeerExifToolFast)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Each iteration loads the large file, changes one tag and writes it back to the same path, so
// every run starts from the result of the one before.
void BM_TifWriteArtistLarge(benchmark::State& state) {
    if (!Ready(state) || Corpus().Large.empty()) {
        state.SkipWithError("no large fixture");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        auto tif = zf::MakeOwned<zf::TTif>();
        tif->SetFileName(Corpus().Large);
        tif->Load(false, false);
        // 315 is the TIFF tag number of Artist.
        zf::TTifTag* artist = tif->FindTag(315, 1);
        // The value alternates, x for odd n and y for even n, so that each update has a real
        // change to write and cannot be met by the value already there.
        artist->SetValue(zf::Variant(std::string(++n % 2 ? "x" : "y")));
        tif->UpdateTags();
    }
    // A fresh container reads the file back after the loop, outside the clock. With 5 iterations n
    // ends at 5, so x is expected.
    auto check = zf::MakeOwned<zf::TTif>();
    check->SetFileName(Corpus().Large);
    check->Load(false, false);
    if (zf::VarToStr(check->FindTag(315, 1)->Value()) != (n % 2 ? "x" : "y")) state.SkipWithError("not written");
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(Corpus().Large)) / 1048576.0;
}
BENCHMARK(BM_TifWriteArtistLarge)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PeerExiv2SetArtist(benchmark::State& state) {
    // The last argument tells PeerRun that this command needs the large file, so nothing is run
    // when it is missing.
    PeerRun(state, "exiv2 -M'set Exif.Image.Artist x' " + Corpus().Large + " >/dev/null 2>&1", true);
}
BENCHMARK(BM_PeerExiv2SetArtist)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // BM_TifLoadCold and BM_PeerExiv2PrintAll each appear in two rows, since one result can be
    // compared with several others. Only the libexiv2 row compares work done inside this process;
    // the other peers' times include starting a program.
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_TifLoadAsText", "BM_PeerLibExiv2AsText", "Load and every datum as text vs libexiv2"},
                                    {"BM_TifLoadCold", "BM_PeerExiv2PrintAll", "TTif.Load of 1,000 JPEGs vs exiv2 -pa"},
                                    {"BM_TifLoadCold", "BM_PeerExifToolFast", "TTif.Load of 1,000 JPEGs vs exiftool -fast"},
                                    {"BM_TifLoadWarm", "BM_PeerExiv2PrintAll", "the same from the cache vs exiv2 -pa"},
                                    {"BM_TifWriteArtistLarge", "BM_PeerExiv2SetArtist", "Artist in a 24 MP JPEG vs exiv2 -M"}});
}
