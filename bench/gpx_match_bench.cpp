// GPX matching speed: a 200,000-point log (one point a second, made when the benchmark starts) read and
// 10,000 picture times matched against it, beside gpsbabel reading the same log and interpolating it to one
// point a second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/peer_ratio.h"
#include "metadata/gps/gpx.h"
#include "rtl/date_time.h"

namespace {

namespace fs = std::filesystem;

// The first case to call Log() writes the track file into a temporary folder, and both cases then
// read that one file, so its making is never timed. One case loads it into a TGPX and asks for a
// position at each picture time; the other clocks a gpsbabel run by hand. The folder is removed at
// program exit.
constexpr int PointCount = 200000;
constexpr int PictureCount = 10000;

struct TLog {
    fs::path Folder;
    std::string File;
    // Must stay the same day as the first time stamp written below, since the picture times are
    // counted from it.
    zf::TDateTime Start = zf::EncodeDate(2012, 7, 14);

    TLog() {
        // mkdtemp replaces the X characters in place, so it needs a writable string.
        std::string pattern = (fs::temp_directory_path() / "zf-gpxbench-XXXXXX").string();
        Folder = mkdtemp(pattern.data());
        File = (Folder / "log.gpx").string();
        std::ofstream out(File);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
               "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>log</name><trkseg>\n";
        char line[256];
        for (int i = 0; i < PointCount; ++i) {
            // Point 199999, the last, gives day 16 and 07:33:19. The day is not carried into the
            // next month, so the log must end by July 31.
            const int seconds = i % 60, minutes = i / 60 % 60, hours = i / 3600 % 24, day = 14 + i / 86400;
            std::snprintf(line, sizeof line,
                          "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele>"
                          "<time>2012-07-%02dT%02d:%02d:%02dZ</time></trkpt>\n",
                          48 + i * 1e-6, 9 + i * 2e-6, 400 + (i % 100) * 0.5, day, hours, minutes, seconds);
            out << line;
        }
        out << "</trkseg></trk>\n</gpx>\n";
    }
    ~TLog() { fs::remove_all(Folder); }
};

TLog& Log() {
    static TLog log;
    return log;
}

void BM_ReadAndMatchGpx(benchmark::State& state) {
    const TLog& log = Log();
    for (auto _ : state) {
        auto gpx = zf::MakeOwned<zf::TGPX>();
        gpx->LoadGPXFile(log.File);
        int found = 0;
        for (int i = 0; i < PictureCount; ++i) {
            // A TDateTime counts days, hence the division by 86400. Pictures lie 20 seconds apart,
            // and the extra half second puts each between two points; the last, at 199980.5
            // seconds, is still inside the log.
            const zf::TDateTime time = log.Start + (i * (PointCount / PictureCount) + 0.5) / 86400.0;
            double lat = 0, lon = 0, alt = 0;
            found += gpx->FindCoordinatesForZuluTimeStamp(time, lat, lon, alt);
        }
        // Each hit adds one, so a smaller sum means some lookups failed and the time would not
        // stand for the full work.
        if (found != PictureCount) state.SkipWithError("a picture time found no position");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ReadAndMatchGpx)->Unit(benchmark::kMillisecond);

void BM_PeerGpsbabelInterpolate(benchmark::State& state) {
    const std::string command =
        "gpsbabel -i gpx -f '" + Log().File + "' -x interpolate,time=1 -o gpx -F /dev/null >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("gpsbabel failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_PeerGpsbabelInterpolate)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv, {{"BM_ReadAndMatchGpx", "BM_PeerGpsbabelInterpolate", "read a 200k-point GPX, match 10k times"}});
}
