// The image model's script library against the model itself: a script makes 10,000 picture items over
// 1,000 camera-like JPEGs (made by exiftool when the benchmark starts), reads three EXIF values of each and
// sums the files' sizes and the values' lengths; beside it the same loop in C++ through model/. The ratio
// is the cost of the binding's calls (conversions, handles, the interpreter) over the model's own work.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/camera_jpeg_setting.h"
#include "bench/peer_ratio.h"
#include "model/image_item.h"
#include "platform/script/library.h"
#include "platform/script/scripter.h"

namespace {

namespace fs = std::filesystem;

constexpr int FileCount = 1000;
constexpr int ItemCount = 10000;

zf::bench::TCameraJpegSetting& Setting() {
    static zf::bench::TCameraJpegSetting setting("zf-scriptmodelbench", FileCount);
    return setting;
}

const char* const Script = R"(uses Classes, uWallSched;
var I: Integer; Item: TImageItem; Total: Double; Values: string;
begin
  Total := 0;
  for I := 0 to 9999 do
  begin
    Item := TImageItem.Create(nil);
    Item.FileName := Files[I mod Files.Count];
    Values := Item.ExifValue('Make') + Item.ExifValue('Model') + Item.ExifValue('Artist');
    Item.UpdateFileInfo(True);
    Total := Total + Item.FileSize + Length(Values);
    Item.Free;
  end;
  Result := Total;
end.)";

void BM_ScriptReadsItems(benchmark::State& state) {
    zf::bench::TCameraJpegSetting& setting = Setting();
    if (setting.Files.size() != FileCount) {
        state.SkipWithError("the fixtures could not be made (exiftool, cjpeg, convert)");
        return;
    }
    zf::TatPascalScripter s;
    auto* lists = const_cast<zf::TatClass*>(zf::LoadScripterLibrary("Classes")->FindClass("tstringlist"));
    s.AddObject("Files", setting.FileList.get(), lists);
    s.SetSourceCode(Script);
    s.Compile();
    double total = 0;
    for (auto _ : state) total = s.Execute().AsDouble();
    benchmark::DoNotOptimize(total);
    state.counters["items/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ItemCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptReadsItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModelReadsItems(benchmark::State& state) {
    zf::bench::TCameraJpegSetting& setting = Setting();
    if (setting.Files.size() != FileCount) {
        state.SkipWithError("the fixtures could not be made (exiftool, cjpeg, convert)");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        total = 0;
        for (int i = 0; i < ItemCount; ++i) {
            auto item = zf::MakeOwned<zf::TImageItem>();
            item->SetFileName(setting.Files[i % FileCount]);
            std::string make, model, artist;
            item->ExifValue("Make", make);
            item->ExifValue("Model", model);
            item->ExifValue("Artist", artist);
            item->UpdateFileInfo(true);
            total += static_cast<double>(item->FileSize()) + static_cast<double>((make + model + artist).size());
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["items/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ItemCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelReadsItems)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_ScriptReadsItems", "BM_ModelReadsItems", "10,000 items, 3 EXIF values"}});
}
