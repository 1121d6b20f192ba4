// The vector kit's records from a script beside python3:
//   R1  1 M calls of vxPoint (each a new point record) beside 1 M complex(...) constructions in python3
//   R2  100 k calls of a script routine from the program, as a mouse-move handler is called, each reading
//       the point it is given as a record; the counter "rss_growth_kb" is how much the process grew
// python3 runs as a child process and times the workload itself by the wall clock, as the script's rows are
// timed, so its start-up is not counted; the script's compile is outside the timing too.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/peer_ratio.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/program_libraries.h"

namespace {

// The resident set of this process, in kB.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void R1_Script(benchmark::State& state) {
    zf::RegisterProgramLibraries();
    zf::TatPascalScripter s;
    // Ten thousand points a call, as the program calls a script: what a call drops goes when it ends.
    s.SetSourceCode("uses dx_vxcore;\n"
                    "procedure Points; var i: Integer; P: TObject; begin for i := 1 to 10000 do P := vxPoint(i, 2); end;\n"
                    "begin end.");
    s.Compile();
    for (auto _ : state)
        for (int call = 0; call < 100; ++call) s.ExecuteSubroutine("Points");
}

void R1_Python(benchmark::State& state) {
    zf::bench::RunSelfTimedPython(state, "import time\nt0 = time.perf_counter()\n"
                                         "for i in range(1, 1000001):\n    p = complex(i, 2)\n"
                                         "print(time.perf_counter() - t0)\n");
}

void R2_MouseMoves(benchmark::State& state) {
    zf::RegisterProgramLibraries();
    zf::TatPascalScripter s;
    s.SetSourceCode("uses dx_vxcore; var Moves: Integer;\n"
                    "procedure Move(X, Y: Double); var P: TObject; begin P := vxPoint(X, Y); if P.X >= 0 then Moves := Moves + 1; end;\n"
                    "begin end.");
    s.Compile();
    std::vector<zf::Variant> args(2);
    long before = ResidentKb();
    for (auto _ : state)
        for (int i = 0; i < 100000; ++i) {
            args[0] = static_cast<double>(i % 1920);
            args[1] = 540.0;
            s.ExecuteSubroutine("Move", args);
        }
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKb() - before);
}

BENCHMARK(R1_Script)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(R1_Python)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(R2_MouseMoves)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"R1_Script", "R1_Python", "1 M vxPoint records vs python3 complex(...)"}});
}
