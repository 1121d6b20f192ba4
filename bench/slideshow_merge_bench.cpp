// Joining two WAVE files of a slide show beside sox concatenating the same files. The size of each input is
// ZF_BENCH_WAV_MB megabytes (200 by default).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/peer_ratio.h"
#include "collection/presentation/slide_show_items.h"

namespace {

// Writes two equal WAVE files into a temporary folder and times two ways of joining them. Files()
// builds them on its first call, which happens before a timed loop, and both benchmarks share that
// object. The joined outputs go into the same folder, so the destructor removes them with the
// inputs at program exit.
struct TWaveFiles {
    std::filesystem::path Dir;
    std::string A, B;
    TWaveFiles() {
        const char* mb = std::getenv("ZF_BENCH_WAV_MB");
        // The default gives 200 * 1024 * 1024 = 209715200 bytes of samples. atoi yields 0 for text
        // that isn't a number, and the files then hold only a header.
        const uint32_t dataSize = static_cast<uint32_t>((mb ? std::atoi(mb) : 200)) * 1024u * 1024u;
        Dir = std::filesystem::temp_directory_path() / ("zf-wav-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        A = (Dir / "a.wav").string();
        B = (Dir / "b.wav").string();
        for (const std::string& name : {A, B}) Write(name, dataSize);
    }
    ~TWaveFiles() { std::filesystem::remove_all(Dir); }

    // 44.1 kHz stereo 16-bit PCM, canonical header, a ramp for samples.
    static void Write(const std::string& name, uint32_t dataSize) {
        std::ofstream out(name, std::ios::binary);
        auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8
        // for the data header make the 36.
        put32(dataSize + 36);
        out.write("WAVEfmt ", 8);
        put32(16);
        put16(1);
        put16(2);
        put32(44100);
        put32(44100 * 4);
        put16(4);
        put16(16);
        out.write("data", 4);
        put32(dataSize);
        std::vector<char> block(1 << 20);
        // The cast keeps the low 8 bits, so the pattern repeats every 256 bytes and runs on
        // unbroken from one block to the next.
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7);
        for (uint32_t left = dataSize; left > 0;) {
            const uint32_t n = std::min<uint32_t>(left, static_cast<uint32_t>(block.size()));
            out.write(block.data(), n);
            left -= n;
        }
    }
};

TWaveFiles& Files() {
    static TWaveFiles files;
    return files;
}

void BM_Merge(benchmark::State& state) {
    auto list = zf::MakeOwned<zf::TSlideShowSoundFiles>();
    list->AddFile(Files().A);
    list->AddFile(Files().B);
    const std::string target = (Files().Dir / "joined.wav").string();
    for (auto _ : state)
        if (!list->Merge(target)) state.SkipWithError("Merge failed");
}
// Wall time, because sox works in a child process whose processor time isn't counted here, and
// both rows need the same clock.
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SoxConcatenate(benchmark::State& state) {
    const std::string target = (Files().Dir / "sox.wav").string();
    // The time for sox includes starting a shell and the process in each iteration.
    const std::string command = "sox '" + Files().A + "' '" + Files().B + "' '" + target + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("sox failed");
}
BENCHMARK(BM_SoxConcatenate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv, {{"BM_Merge", "BM_SoxConcatenate", "join two WAVE files"}});
}
