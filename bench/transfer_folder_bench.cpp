// A folder transfer of 300 camera-sized JPEGs of about 5 MB each with pass-through preparation (no resize,
// the pictures' own names), beside cp copying the same files into a folder of its own in one run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/model_setting.h"
#include "bench/peer_ratio.h"
#include "collection/commands/collection_senders.h"
#include "collection/commands/transfer_images.h"
#include "effects/resize_settings.h"
#include "framework/element_tree.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"
#include "model/options.h"
#include "rtl/lists.h"
#include "transfer/framework/transfer_profile.h"

namespace {

namespace fs = std::filesystem;

constexpr int FileCount = 300;

struct TSetting {
    fs::path Folder;
    std::vector<std::string> Files;
    zf::Owned<zf::TOptions> Options;

    TSetting() {
        Folder = zf::bench::StartModelInPrivateFolder("zf-transferbench", true);
        fs::create_directories(Folder / "in");
        zf::InitTifUnit();
        Options = zf::MakeOwned<zf::TOptions>();
        zf::PublicOptions = Options.get();
        // Nobody answers questions in a benchmark.
        zf::TransferQuestions().Tell = [](const std::string&) {};
        zf::TransferQuestions().AskRetry = [](const std::string&) { return 2; };
        // One noisy 8.6-megapixel picture (about 5 MB as a JPEG) with camera metadata, copied 300 times.
        const std::string first = (Folder / "first.jpg").string();
        const std::string make = "convert -size 3600x2400 xc:gray +noise Random -quality 80 '" + first +
                                 "' && exiftool -q -overwrite_original -Make=Canon '-Model=Canon EOS 5D' "
                                 "'-DateTimeOriginal=2013:05:01 12:00:00' '" + first + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        for (int i = 0; i < FileCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04d.jpg", i);
            fs::copy_file(first, Folder / "in" / name);
            Files.push_back((Folder / "in" / name).string());
        }
        fs::remove(first);
        // The pictures are on the disk before either row is timed: writing them back would slow whichever
        // row runs first.
        ::sync();
    }
    ~TSetting() {
        zf::PublicOptions = nullptr;
        fs::remove_all(Folder);
    }
};

TSetting& Setting() {
    static TSetting setting;
    return setting;
}

// An empty target, with nothing of the last run left for the disk to write back while the next is timed.
void Empty(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    ::sync();
}

void BM_TransferToFolder(benchmark::State& state) {
    TSetting& s = Setting();
    if (s.Files.size() != FileCount) {
        state.SkipWithError("the pictures could not be made (convert, exiftool)");
        return;
    }
    auto images = zf::MakeOwned<zf::TList>();
    std::vector<zf::Owned<zf::TImageItem>> items;
    for (const std::string& file : s.Files) {
        items.push_back(zf::MakeOwned<zf::TImageItem>());
        items.back()->SetFileName(file);
        images->Add(items.back().get());
    }
    auto profile = zf::MakeOwned<zf::TTransferProfile>();
    profile->SetMailMethod(zf::tmFolder);
    profile->SetAskAlbum(false);
    profile->SetSidecars(false);
    profile->SetUseVerify(false);
    profile->ResizeOptions()->SetEnabled(false);
    const fs::path target = s.Folder / "ours";
    profile->AuthenticateSettings()->SetProp("Authenticated", zf::Variant(true));
    profile->AuthenticateSettings()->SetProp("AlbumID", zf::Variant(target.string()));
    for (auto _ : state) {
        state.PauseTiming();
        Empty(target);
        state.ResumeTiming();
        if (!zf::TransferImages(images.get(), profile.get(), 0)) state.SkipWithError("the transfer failed");
    }
    state.SetBytesProcessed(state.iterations() * FileCount * static_cast<int64_t>(fs::file_size(s.Files[0])));
}

void BM_CpFiles(benchmark::State& state) {
    TSetting& s = Setting();
    if (s.Files.size() != FileCount) {
        state.SkipWithError("the pictures could not be made (convert, exiftool)");
        return;
    }
    const fs::path target = s.Folder / "cp";
    const std::string command = "cp '" + (s.Folder / "in").string() + "'/*.jpg '" + target.string() + "'/";
    for (auto _ : state) {
        state.PauseTiming();
        Empty(target);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
    }
    state.SetBytesProcessed(state.iterations() * FileCount * static_cast<int64_t>(fs::file_size(s.Files[0])));
}

BENCHMARK(BM_TransferToFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CpFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_TransferToFolder", "BM_CpFiles",
                                     "300 JPEGs of 5 MB into a folder"}});
}
