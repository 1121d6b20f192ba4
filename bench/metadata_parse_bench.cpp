// Metadata reading speed: the metadata blocks of 1,000 camera-like JPEGs (full EXIF with GPS, a maker note,
// a thumbnail, XMP, IPTC and a colour profile, made by exiftool when the benchmark starts) read from memory
// with every tag turned into its display text, beside exiv2 -pa and exiftool reading the same files.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "metadata/tag_tables.h"
#include "metadata/tests/jpeg_walk.h"

namespace {

namespace fs = std::filesystem;

constexpr int FileCount = 1000;

struct TCorpus {
    fs::path Folder;
    std::vector<std::string> Files;

    TCorpus() {
        std::string pattern = (fs::temp_directory_path() / "zf-metabench-XXXXXX").string();
        Folder = mkdtemp(pattern.data());
        for (const std::string& file : zf::metatest::MakeCameraJpegFiles(Folder.string(), FileCount)) {
            std::ifstream in(file, std::ios::binary);
            Files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    ~TCorpus() { fs::remove_all(Folder); }
};

TCorpus& Corpus() {
    static TCorpus corpus;
    return corpus;
}

void BM_ReadJpegMetadata(benchmark::State& state) {
    zf::BuildTagTables();
    const auto& files = Corpus().Files;
    if (files.size() != FileCount) {
        state.SkipWithError("the fixtures could not be made (exiftool, cjpeg, convert)");
        return;
    }
    int64_t tags = 0;
    for (auto _ : state)
        for (const std::string& file : files) {
            const auto walk = zf::metatest::WalkJpeg(file.data(), file.size());
            tags += walk.Tags;
            benchmark::DoNotOptimize(walk.TextBytes);
        }
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * FileCount,
                                                   benchmark::Counter::kIsRate);
    state.counters["tags/file"] = static_cast<double>(tags) / (static_cast<double>(state.iterations()) * FileCount);
}
BENCHMARK(BM_ReadJpegMetadata)->Unit(benchmark::kMillisecond);

// One run of a peer over the folder; its time includes starting the program and reading the files.
void PeerRun(benchmark::State& state, const std::string& command) {
    if (Corpus().Files.size() != FileCount) {
        state.SkipWithError("the fixtures could not be made");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * FileCount,
                                                   benchmark::Counter::kIsRate);
}

void BM_PeerExiv2PrintAll(benchmark::State& state) {
    PeerRun(state, "exiv2 -pa " + (Corpus().Folder / "files").string() + "/*.jpg >/dev/null 2>&1");
}
BENCHMARK(BM_PeerExiv2PrintAll)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeerExifToolReadAll(benchmark::State& state) {
    PeerRun(state, "exiftool -q -a -G1 " + (Corpus().Folder / "files").string() + " >/dev/null 2>&1");
}
BENCHMARK(BM_PeerExifToolReadAll)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
