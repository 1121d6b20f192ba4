// The imaging script library against the adjustment itself: a script makes a brightness adjustment and
// applies it to a 24-megapixel bitmap the program hands it; beside it the same call in C++. The work is
// the adjustment's own, so the ratio is the cost of the script's few calls around it.

#include <benchmark/benchmark.h>

#include "bench/peer_ratio.h"
#include "imaging/adjust/tone.h"
#include "imaging/bitmap32.h"
#include "platform/script/library.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/program_libraries.h"

namespace {

constexpr int Width = 6000;
constexpr int Height = 4000;

zf::TvxBitmap32& Picture() {
    static zf::Owned<zf::TvxBitmap32> picture = [] {
        auto b = zf::MakeOwned<zf::TvxBitmap32>();
        b->SetSize(Width, Height);
        zf::TvxColor* p = b->Bits();
        for (int64_t i = 0; i < int64_t(Width) * Height; ++i) p[i] = 0xFF000000u | uint32_t(i * 2654435761u) >> 8;
        return b;
    }();
    return *picture;
}

const char* const Script = R"(uses cvdxGraphics;
var T: TvxBrightnessTransform;
begin
  T := TvxBrightnessTransform.Create;
  T.Percent := 10;
  T.Apply(Picture);
  T.Free;
end.)";

void BM_ScriptAppliesBrightness(benchmark::State& state) {
    zf::RegisterProgramLibraries();
    zf::TatPascalScripter s;
    auto* cls = const_cast<zf::TatClass*>(zf::LoadScripterLibrary("cvdxGraphics")->FindClass("tvxbitmap32"));
    s.AddObject("Picture", &Picture(), cls);
    s.SetSourceCode(Script);
    s.Compile();
    for (auto _ : state) s.Execute();
    state.counters["pixels/s"] =
        benchmark::Counter(double(state.iterations()) * Width * Height, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptAppliesBrightness)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CppAppliesBrightness(benchmark::State& state) {
    for (auto _ : state) {
        auto t = zf::MakeOwned<zf::TvxBrightnessTransform>();
        t->SetPercent(10);
        t->Apply(&Picture());
    }
    state.counters["pixels/s"] =
        benchmark::Counter(double(state.iterations()) * Width * Height, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CppAppliesBrightness)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv, {{"BM_ScriptAppliesBrightness", "BM_CppAppliesBrightness",
                                                 "brightness on a 24-megapixel bitmap"}});
}
