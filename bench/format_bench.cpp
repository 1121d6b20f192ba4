// Formatting speed: Format with a few specifiers, FloatToStr and FormatFloat.

#include <benchmark/benchmark.h>

#include "rtl/float_text.h"
#include "rtl/format.h"

namespace {

// Each case repeats one conversion between numbers and text, and DoNotOptimize keeps the otherwise
// unused result from being dropped. The three formatting cases change their number on every pass,
// while the parsing case reads the same literal throughout.
void BM_FormatMixed(benchmark::State& state) {
    std::string name = "picture.jpg";
    int count = 0;
    for (auto _ : state) {
        std::string s = zf::Format("%s: %5d items, %.2f%% done, id %x", {name, count, 12.345, count * 7});
        benchmark::DoNotOptimize(s);
        ++count;
    }
}
BENCHMARK(BM_FormatMixed);

void BM_FloatToStr(benchmark::State& state) {
    double v = 0.1;
    for (auto _ : state) {
        std::string s = zf::FloatToStr(v);
        benchmark::DoNotOptimize(s);
        // A third has no finite decimal form, so the values soon need many digits: 0.1, then about
        // 0.4333, then about 0.7667.
        v += 1.0 / 3;
    }
}
BENCHMARK(BM_FloatToStr);

void BM_FormatFloat(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state) {
        std::string s = zf::FormatFloat("#,##0.00", v);
        benchmark::DoNotOptimize(s);
        v *= 1.0001;
    }
}
BENCHMARK(BM_FormatFloat);

void BM_StrToFloat(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(zf::StrToFloat("12345.678e-3"));
}
BENCHMARK(BM_StrToFloat);

} // namespace
