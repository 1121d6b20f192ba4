// Picture lists as a library grows: 10 000, 100 000 and 1 000 000 picture items with file names in a
// TImageItems whose UID index is open; 10 % of them renamed and re-keyed in the index, 10 % deleted from
// the middle, and look-ups by UID. Beside it the same work on a std::vector of items and a
// std::unordered_map from UID to item. Each run makes one list; the counters are processor nanoseconds
// per operation of each stage, which should stay flat across the sizes (the peer's middle delete moves
// the tail of its vector; ours moves one block of the collection and of the UID index's lists). "walk"
// reads every item by index.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/model_setting.h"
#include "bench/peer_ratio.h"
#include "framework/hashed_string_list.h"
#include "model/image_items.h"

namespace {

void Setting() {
    static const auto folder = zf::bench::StartModelInPrivateFolder("zf-listbench");
    (void)folder;
}

std::string PictureName(int i, const char* stem = "IMG_") {
    return "/photos/" + std::to_string(i / 100) + "/" + stem + std::to_string(i) + ".jpg";
}

// The processor time of this thread (user and system, page faults included): the stages run on one thread,
// and on a shared machine the wall clock also counts the time others hold the processor.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times the stages of one run and reports them as nanoseconds per operation.
class TStages {
public:
    explicit TStages(benchmark::State& state) : FState(state) {}
    template <class F>
    void Run(const char* name, int operations, F work) {
        const double start = ThreadSeconds();
        work();
        const double seconds = ThreadSeconds() - start;
        FState.counters[name] = seconds * 1e9 / operations;
        FTotal += seconds;
    }
    double Total() const { return FTotal; }

private:
    benchmark::State& FState;
    double FTotal = 0;
};

// Indexes spread over the whole list, about one in ten.
int Spread(int k, int count) { return static_cast<int>((static_cast<int64_t>(k) * 7919) % count); }

void BM_PictureList(benchmark::State& state) {
    Setting();
    const int size = static_cast<int>(state.range(0));
    const int tenth = size / 10;
    for (auto _ : state) {
        TStages stages(state);
        auto list = zf::MakeOwned<zf::TImageItems>();
        stages.Run("add", size, [&] {
            for (int i = 0; i < size; ++i)
                static_cast<zf::TImageItem*>(list->Add())->_FileName(PictureName(i));
        });
        stages.Run("index", size, [&] { list->BeginUIDIndex(); });
        zf::TMyHashedStringList* index = list->UIDIndex();
        stages.Run("rekey", tenth, [&] {
            for (int k = 0; k < tenth; ++k) {
                auto* item = list->Items(Spread(k, size));
                const int at = index->IndexOf(item->UID());
                item->_FileName(PictureName(k, "RENAMED_"));
                index->SetStrings(at, item->UID());
            }
        });
        stages.Run("delete", tenth, [&] {
            for (int k = 0; k < tenth; ++k) list->Delete(list->Count() / 2);
        });
        stages.Run("find", size, [&] {
            int found = 0;
            for (int k = 0; k < size; ++k) found += list->FindUID(list->Items(Spread(k, list->Count()))->UID()) != nullptr;
            if (found != size) state.SkipWithError("an item was not found by its UID");
        });
        if (list->Count() != size - tenth) state.SkipWithError("the deletes went wrong");
        // Plain indexed loops over the collection and the index's strings, as most callers walk lists.
        stages.Run("walk", size - tenth, [&] {
            size_t seen = 0;
            for (int i = 0; i < list->Count(); ++i) seen += list->Items(i)->FileName().size();
            for (int i = 0; i < index->Count(); ++i) seen += index->Strings(i).size();
            benchmark::DoNotOptimize(seen);
        });
        stages.Run("free", size - tenth, [&] { list.reset(); });
        state.SetIterationTime(stages.Total());
    }
}
BENCHMARK(BM_PictureList)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same work on plain containers.
struct TPeerItem {
    std::string FileName;
    std::string UID;
};

std::string PeerUID(const std::string& fileName) { return zf::ImageItemUID(fileName, zf::mtFixed, "", 0); }

void BM_PeerVectorMap(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int tenth = size / 10;
    for (auto _ : state) {
        TStages stages(state);
        auto items = std::make_unique<std::vector<std::unique_ptr<TPeerItem>>>();
        std::unordered_map<std::string, TPeerItem*> index;
        stages.Run("add", size, [&] {
            for (int i = 0; i < size; ++i) items->push_back(std::make_unique<TPeerItem>(TPeerItem{PictureName(i), {}}));
        });
        stages.Run("index", size, [&] {
            for (auto& item : *items) {
                item->UID = PeerUID(item->FileName);
                index.emplace(item->UID, item.get());
            }
        });
        stages.Run("rekey", tenth, [&] {
            for (int k = 0; k < tenth; ++k) {
                TPeerItem* item = (*items)[static_cast<size_t>(Spread(k, size))].get();
                auto node = index.extract(item->UID);
                item->FileName = PictureName(k, "RENAMED_");
                item->UID = PeerUID(item->FileName);
                node.key() = item->UID;
                index.insert(std::move(node));
            }
        });
        stages.Run("delete", tenth, [&] {
            for (int k = 0; k < tenth; ++k) {
                auto at = items->begin() + static_cast<std::ptrdiff_t>(items->size() / 2);
                index.erase((*at)->UID);
                items->erase(at);
            }
        });
        stages.Run("find", size, [&] {
            int found = 0;
            const int count = static_cast<int>(items->size());
            for (int k = 0; k < size; ++k) {
                auto it = index.find((*items)[static_cast<size_t>(Spread(k, count))]->UID);
                found += it != index.end();
            }
            if (found != size) state.SkipWithError("an item was not found by its UID");
        });
        stages.Run("walk", size - tenth, [&] {
            size_t seen = 0;
            for (size_t i = 0; i < items->size(); ++i) seen += (*items)[i]->FileName.size();
            for (size_t i = 0; i < items->size(); ++i) {
                std::string uid = (*items)[i]->UID; // the string list hands out copies too
                seen += uid.size();
            }
            benchmark::DoNotOptimize(seen);
        });
        stages.Run("free", size - tenth, [&] {
            index.clear();
            items.reset();
        });
        state.SetIterationTime(stages.Total());
    }
}
BENCHMARK(BM_PeerVectorMap)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv,
        {{"BM_PictureList/10000", "BM_PeerVectorMap/10000", "10 000 pictures: add, index, re-key, delete, find"},
         {"BM_PictureList/100000", "BM_PeerVectorMap/100000", "100 000 pictures"},
         {"BM_PictureList/1000000", "BM_PeerVectorMap/1000000", "1 000 000 pictures"}});
}
