// The metadata container's script library against the container itself: a script opens the metadata of
// 1,000 camera-like JPEGs (made by exiftool when the benchmark starts) and reads five tags of each; beside it
// the same loop in C++ through TTif. The ratio is the cost of the binding's calls over the reading itself.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/camera_jpeg_setting.h"
#include "bench/peer_ratio.h"
#include "metadata/tif.h"
#include "platform/script/library.h"
#include "platform/script/scripter.h"

namespace {

namespace fs = std::filesystem;

// Times two loops over the same generated JPEGs, a Pascal script and its C++ counterpart: each
// opens every file in a new container, loads it and adds up the lengths of five tag values. The
// files come from one static setting that both rows share, and main hands the two rows to
// RunWithPeers as a pair. The loops must stay in step, because work done in only one of them would
// pass for the cost of the binding.
constexpr int FileCount = 1000;
// The script text spells out the same five numbers in the same order, so a change here needs one
// there too.
constexpr int Tags[] = {271, 272, 315, 33434, 36867};

zf::bench::TCameraJpegSetting& Setting() {
    static zf::bench::TCameraJpegSetting setting("zf-tifscriptbench", FileCount);
    return setting;
}

// Files is declared nowhere in the text: the host adds it by that name. The script frees its
// container on each turn, as the C++ loop does when its owner leaves scope.
const char* const Script = R"(uses Classes, ucvTif;
var I: Integer; T: TTif; Total: Integer;
begin
  Total := 0;
  for I := 0 to Files.Count - 1 do
  begin
    T := TTif.Create(nil);
    T.FileName := Files[I];
    T.Load(True, False);
    Total := Total + Length(T.TagValue(271, 63) + T.TagValue(272, 63) + T.TagValue(315, 63) +
                            T.TagValue(33434, 63) + T.TagValue(36867, 63));
    T.Free;
  end;
  Result := Total;
end.)";

bool Ready(benchmark::State& state) {
    // The first call builds the setting, so making the files falls outside the timed loops.
    if (Setting().Files.size() == FileCount) return true;
    state.SkipWithError("the fixtures could not be made (exiftool, cjpeg, convert)");
    return false;
}

void BM_ScriptReadsTags(benchmark::State& state) {
    if (!Ready(state)) return;
    zf::TatPascalScripter s;
    auto* lists = const_cast<zf::TatClass*>(zf::LoadScripterLibrary("Classes")->FindClass("tstringlist"));
    // The object goes in before the compile, since the source refers to it by name.
    s.AddObject("Files", Setting().FileList.get(), lists);
    s.SetSourceCode(Script);
    s.Compile();
    int64_t total = 0;
    // Compiling stays outside the loop; only running the script is timed.
    for (auto _ : state) total = s.Execute().AsInt64();
    benchmark::DoNotOptimize(total);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FileCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptReadsTags)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TifReadsTags(benchmark::State& state) {
    if (!Ready(state)) return;
    int64_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const std::string& file : Setting().Files) {
            auto tif = zf::MakeOwned<zf::TTif>();
            tif->SetFileName(file);
            tif->Load(true, false);
            std::string values;
            for (int tag : Tags) values += tif->TagValue(tag, zf::AllIFDKindFlags);
            total += static_cast<int64_t>(values.size());
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FileCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TifReadsTags)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_ScriptReadsTags", "BM_TifReadsTags", "1,000 JPEG containers, 5 tags each"}});
}
