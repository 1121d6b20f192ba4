// The run-time libraries at work in a script: script_rtl_bench.pas splits, sorts and joins 100 000 lines
// through a TStringList and formats 1 M numbers with Format. The engine runs it (compiled once, outside
// the timing) beside the same program compiled by fpc -O2 and the same work in python3
// (script_rtl_bench.py); the peers run as child processes, timed from outside, start-up included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/peer_ratio.h"
#include "platform/script/library.h"
#include "platform/script/scripter.h"

namespace {

const std::string kSourceDir = ZF_BENCH_SOURCE_DIR;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The program compiled by fpc into the temp folder, once per run of the bench.
const std::string& FpcBinary() {
    static const std::string binary = [] {
        std::string dir = "/tmp/zf-script-rtl-bench";
        std::string command = "mkdir -p " + dir + " && fpc -O2 -vew -FU" + dir + " -o" + dir + "/work '" + kSourceDir +
                              "/script_rtl_bench.pas' > /dev/null";
        if (std::system(command.c_str()) != 0) return std::string();
        return dir + "/work";
    }();
    return binary;
}

void RunOutside(benchmark::State& state, const std::string& command) {
    for (auto _ : state) state.SetIterationTime(zf::bench::RunPeerCommand(command + " > /dev/null"));
}

void StringWork_Engine(benchmark::State& state) {
    zf::RegisterRuntimeLibraries();
    zf::TatPascalScripter s;
    s.SetSourceCode(ReadFile(kSourceDir + "/script_rtl_bench.pas"));
    s.Compile();
    for (auto _ : state) benchmark::DoNotOptimize(s.Execute());
}

void StringWork_Fpc(benchmark::State& state) {
    if (FpcBinary().empty()) {
        state.SkipWithError("fpc could not compile the program");
        return;
    }
    RunOutside(state, FpcBinary());
}

void StringWork_Python(benchmark::State& state) {
    RunOutside(state, "/usr/bin/python3 '" + kSourceDir + "/script_rtl_bench.py'");
}

BENCHMARK(StringWork_Engine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StringWork_Fpc)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(StringWork_Python)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"StringWork_Engine", "StringWork_Fpc", "string list and Format work vs fpc"},
                                    {"StringWork_Engine", "StringWork_Python", "string list and Format work vs Python"}});
}
