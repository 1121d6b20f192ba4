// The OMPublic library's Base64 and SHA-256 routines called from a script beside the same calls in
// python3 (base64, hashlib):
//   H1  1 M calls of Base64Encode on a 64-byte text
//   H2  100 k calls of SHA256Hash on a 64-byte text
// python3 runs as a child process and times the workload itself, so its start-up is not counted; the
// script's compile is outside the timing too.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/peer_ratio.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/program_libraries.h"

namespace {

const std::string kText = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_";

void RunScript(benchmark::State& state, const std::string& source) {
    zf::RegisterProgramLibraries();
    zf::TatPascalScripter s;
    s.SetSourceCode(source);
    s.Compile();
    for (auto _ : state) benchmark::DoNotOptimize(s.Execute());
}

// Runs the python program, which prints the seconds its workload took.
void RunPython(benchmark::State& state, const std::string& workload) {
    zf::bench::RunSelfTimedPython(state, "import base64, hashlib, time\ns = b'" + kText + "'\nt0 = time.process_time()\n" +
                                             workload + "print(time.process_time() - t0)\n");
}

void H1_Script(benchmark::State& state) {
    RunScript(state, "uses OMPublic; var i: Integer; s, r: string;\nbegin s := '" + kText +
                         "'; for i := 1 to 1000000 do r := Base64Encode(s); Result := r; end.");
}
void H1_Python(benchmark::State& state) {
    RunPython(state, "for i in range(1000000):\n    r = base64.b64encode(s)\n");
}
void H2_Script(benchmark::State& state) {
    RunScript(state, "uses OMPublic; var i: Integer; s, r: string;\nbegin s := '" + kText +
                         "'; for i := 1 to 100000 do r := SHA256Hash(s); Result := r; end.");
}
void H2_Python(benchmark::State& state) {
    RunPython(state, "for i in range(100000):\n    r = hashlib.sha256(s).hexdigest()\n");
}

BENCHMARK(H1_Script)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(H1_Python)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(H2_Script)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(H2_Python)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"H1_Script", "H1_Python", "1 M Base64Encode of 64 bytes vs python3 base64"},
                                    {"H2_Script", "H2_Python", "100 k SHA256Hash of 64 bytes vs python3 hashlib"}});
}
