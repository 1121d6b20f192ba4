// Collections: reading a tree of 20,000 files in 500 folders (recursive, registered picture formats only,
// one item per picture) with the page cache warm, beside find -iname '*.jpg' over the same tree; and the
// look-up of a file by its UID in a list of 100,000 pictures, through the UID index and without it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/model_setting.h"
#include "bench/peer_ratio.h"
#include "model/image_collection.h"

namespace {

namespace fs = std::filesystem;

constexpr int FolderCount = 500;
constexpr int FilesPerFolder = 40; // 30 pictures and 10 other files
constexpr int ListSize = 100000;

struct TSetting {
    fs::path Folder;
    fs::path Tree;

    TSetting() {
        Folder = zf::bench::StartModelInPrivateFolder("zf-collbench");
        Tree = Folder / "tree";
        // 500 folders, 20 of them at the top and the rest two levels down.
        for (int f = 0; f < FolderCount; ++f) {
            const fs::path folder = Tree / ("top" + std::to_string(f % 20)) / ("sub" + std::to_string(f));
            fs::create_directories(folder);
            for (int i = 0; i < FilesPerFolder; ++i) {
                const char* extension = i % 4 == 3 ? ".txt" : (i % 8 == 0 ? ".JPG" : ".jpg");
                std::ofstream(folder / ("file" + std::to_string(i) + extension)) << "x";
            }
        }
    }
    ~TSetting() {
        std::error_code error;
        fs::remove_all(Folder, error);
    }
};

TSetting& Setting() {
    static TSetting setting;
    return setting;
}

void BM_ReadFromFolder(benchmark::State& state) {
    const std::string tree = Setting().Tree.string();
    int pictures = 0;
    for (auto _ : state) {
        auto collection = zf::MakeOwned<zf::TImageCollection>();
        collection->ReadFromFolder(tree, true, false, -1, -1, 1, false, true);
        pictures = collection->TotalImages();
        state.PauseTiming();
        collection.reset();
        state.ResumeTiming();
    }
    if (pictures != FolderCount * 30) state.SkipWithError("not every picture was read");
    state.counters["pictures"] = pictures;
}
BENCHMARK(BM_ReadFromFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerFind(benchmark::State& state) {
    const std::string command = "find '" + Setting().Tree.string() + "' -iname '*.jpg' > /dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("find failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_PeerFind)->Unit(benchmark::kMillisecond)->UseManualTime();

zf::Owned<zf::TImageItems> MakeList() {
    Setting();
    auto list = zf::MakeOwned<zf::TImageItems>();
    for (int i = 0; i < ListSize; ++i) {
        auto* item = static_cast<zf::TImageItem*>(list->Add());
        item->_FileName("/photos/" + std::to_string(i / 100) + "/IMG_" + std::to_string(i) + ".jpg");
    }
    return list;
}

// Looks up pictures spread over the list, by UID, with the list's UID index open or not.
void FindByUID(benchmark::State& state, bool indexed) {
    auto list = MakeList();
    if (indexed) list->BeginUIDIndex();
    int i = 0;
    for (auto _ : state) {
        const int n = (i++ * 7919) % ListSize;
        zf::TImageItem* found = list->FindFileName("/photos/" + std::to_string(n / 100) + "/IMG_" +
                                                       std::to_string(n) + ".jpg",
                                                   zf::mtFixed, "", 0, true, false);
        benchmark::DoNotOptimize(found);
        if (!found) state.SkipWithError("not found");
    }
}
void BM_FindFileNameByUIDIndexed(benchmark::State& state) { FindByUID(state, true); }
BENCHMARK(BM_FindFileNameByUIDIndexed)->Unit(benchmark::kMicrosecond);
void BM_FindFileNameByUIDScan(benchmark::State& state) { FindByUID(state, false); }
BENCHMARK(BM_FindFileNameByUIDScan)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_ReadFromFolder", "BM_PeerFind", "20,000 files in 500 folders, warm"}});
}
