// The script engine beside lua5.4 and python3 on the same workloads:
//   B1  a while loop of 10 M additions into an Int64 variable
//   B2  1 M calls of a two-argument script function
//   B3  1 M calls of a bound native method (the peers call a built-in of theirs)
//   B4  100 k one-character string appends (and 200 k, to show the growth is linear)
//   B5  1 M appends of a computed character, Chr(i mod 26 + 65)
// The other interpreters run as child processes and time the workload themselves, so their start-up is not
// counted; the engine's compile is outside the timing too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/peer_ratio.h"
#include "platform/script/bindings.h"
#include "platform/script/scripter.h"
#include "rtl/object.h"

namespace {

// Times each workload in two ways. RunEngine compiles the Pascal text once and lets the benchmark
// clock measure Execute, while RunLua and RunPython wrap the peer text in timing code and pass it
// through RunPeer to RunChild, which reads back the seconds the child prints. The peer texts
// assert their result before that print, so a wrong answer shows up as a failed run. B4 builds its
// texts from a length, and B3 binds an object before it compiles.
struct TWorkload {
    const char* Pascal;
    const char* Lua;
    const char* Python;
};

// The sum of 0 to 9999999 is 9999999 * 10000000 / 2 = 49999995000000, past the 32-bit range, hence
// the Int64 for s.
const TWorkload kB1 = {
    "var i: Integer; s: Int64;\n"
    "begin i := 0; s := 0; while i < 10000000 do begin s := s + i; i := i + 1; end; Result := s; end.",
    "local s, i = 0, 0\nwhile i < 10000000 do s = s + i; i = i + 1 end\nassert(s == 49999995000000)",
    "def run():\n    s = 0\n    i = 0\n    while i < 10000000:\n        s = s + i\n        i = i + 1\n    assert s == 49999995000000\n",
};

const TWorkload kB2 = {
    "function Add(a, b: Integer): Integer; begin Result := a + b; end;\n"
    "var i, x: Integer;\nbegin x := 0; for i := 1 to 1000000 do x := Add(i, 1); Result := x; end.",
    "local function add(a, b) return a + b end\nlocal x = 0\nfor i = 1, 1000000 do x = add(i, 1) end\nassert(x == 1000001)",
    "def add(a, b):\n    return a + b\ndef run():\n    x = 0\n    for i in range(1, 1000001):\n        x = add(i, 1)\n    assert x == 1000001\n",
};

// The source uses Calc without declaring it, so B3_Engine has to bind it and RunEngine can't run
// this text. The peers' max(i, 1) ends at 1000000, whereas Calc.Add(i, 1) ends at 1000001.
const TWorkload kB3 = {
    "var i, x: Integer;\nbegin x := 0; for i := 1 to 1000000 do x := Calc.Add(i, 1); Result := x; end.",
    "local max = math.max\nlocal x = 0\nfor i = 1, 1000000 do x = max(i, 1) end\nassert(x == 1000000)",
    "def run():\n    x = 0\n    for i in range(1, 1000001):\n        x = max(i, 1)\n    assert x == 1000000\n",
};

// The codes run from 65 ('A') to 90 ('Z') and start again at i = 26. Lua gathers the characters in
// a table and joins them once, because a million .. operations would each copy the string so far.
const TWorkload kB5 = {
    "var i: Integer; t: string;\nbegin t := ''; for i := 0 to 999999 do t := t + Chr(i mod 26 + 65); Result := Length(t); end.",
    "local parts = {}\nfor i = 0, 999999 do parts[#parts + 1] = string.char(i % 26 + 65) end\n"
    "local t = table.concat(parts)\nassert(#t == 1000000)",
    "def run():\n    t = ''\n    for i in range(1000000):\n        t += chr(i % 26 + 65)\n    assert len(t) == 1000000\n",
};

std::string AppendPascal(int n) {
    return "var i: Integer; s: string;\nbegin s := ''; for i := 1 to " + std::to_string(n) +
           " do s := s + 'a'; Result := Length(s); end.";
}
// Each .. copies the old string into a new one, so the bytes copied grow with the square of n:
// about 5 billion for 100000 and 20 billion for 200000.
std::string AppendLua(int n) {
    return "local s = ''\nfor i = 1, " + std::to_string(n) + " do s = s .. 'a' end\nassert(#s == " + std::to_string(n) + ")";
}
// The text has to end with a line break, as RunPython puts its timing line straight after it.
std::string AppendPython(int n) {
    return "def run():\n    s = ''\n    for i in range(" + std::to_string(n) + "):\n        s += 'a'\n    assert len(s) == " +
           std::to_string(n) + "\n";
}

// The same compiled script runs in every iteration; the scripts set their variables at the start,
// so no run builds on the one before.
void RunEngine(benchmark::State& state, const std::string& source) {
    zf::TatPascalScripter s;
    s.SetSourceCode(source);
    s.Compile();
    for (auto _ : state) benchmark::DoNotOptimize(s.Execute());
}

// Runs `program` with `interpreter`; the program prints the seconds its workload took.
double RunChild(const std::string& interpreter, const std::string& program) {
    // mkstemp writes the unique name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char path[] = "/tmp/zf-script-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return -1;
    close(fd);
    {
        // The enclosing block ends the stream's life, which flushes and closes the file before the
        // interpreter reads it.
        std::ofstream out(path);
        out << program;
    }
    std::string command = interpreter + " " + path;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    double seconds = -1;
    // A failed assert or a missing interpreter prints no number, so fscanf doesn't return 1 and
    // the result is -1, which RunPeer reports as an error.
    if (pipe && std::fscanf(pipe.get(), "%lf", &seconds) != 1) seconds = -1;
    // Closing the pipe waits for the child to end, so the script file is removed only after that.
    pipe.reset();
    unlink(path);
    return seconds;
}

// Each iteration starts a new process and hands the child's own figure to SetIterationTime, which
// needs UseManualTime at registration.
void RunPeer(benchmark::State& state, const std::string& interpreter, const std::string& program) {
    for (auto _ : state) {
        double seconds = RunChild(interpreter, program);
        if (seconds < 0) {
            state.SkipWithError((interpreter + " did not run").c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void RunLua(benchmark::State& state, const std::string& workload) {
    // The do ... end block keeps the workload's locals apart from t0. os.clock gives processor
    // time, as process_time does for Python.
    RunPeer(state, "/usr/bin/lua5.4", "local t0 = os.clock()\ndo\n" + workload + "\nend\nprint(os.clock() - t0)\n");
}

void RunPython(benchmark::State& state, const std::string& workload) {
    // The workload text only defines run(), so the definition falls before t0 and the loop works
    // on function locals.
    RunPeer(state, "/usr/bin/python3",
            "import time\n" + workload + "t0 = time.process_time()\nrun()\nprint(time.process_time() - t0)\n");
}

// The bound object of B3: a method that adds its two arguments.
void B3_Engine(benchmark::State& state) {
    zf::TatPascalScripter s;
    zf::TObject calc;
    zf::TatClass* cls = s.BindClass("TCalc");
    // The handler reads its two arguments by index and returns their sum as a 32-bit integer.
    cls->BindMethod("Add", 2, true, [](zf::TatVirtualMachine& vm) {
        vm.SetResult(static_cast<int32_t>(vm.ArgValue(0).AsInteger() + vm.ArgValue(1).AsInteger()));
    });
    s.AddObject("Calc", &calc, cls);
    s.SetSourceCode(kB3.Pascal);
    s.Compile();
    for (auto _ : state) benchmark::DoNotOptimize(s.Execute());
}
void B3_Lua(benchmark::State& state) { RunLua(state, kB3.Lua); }
void B3_Python(benchmark::State& state) { RunPython(state, kB3.Python); }
void B5_Engine(benchmark::State& state) { RunEngine(state, kB5.Pascal); }
void B5_Lua(benchmark::State& state) { RunLua(state, kB5.Lua); }
void B5_Python(benchmark::State& state) { RunPython(state, kB5.Python); }

void B1_Engine(benchmark::State& state) { RunEngine(state, kB1.Pascal); }
void B1_Lua(benchmark::State& state) { RunLua(state, kB1.Lua); }
void B1_Python(benchmark::State& state) { RunPython(state, kB1.Python); }
void B2_Engine(benchmark::State& state) { RunEngine(state, kB2.Pascal); }
void B2_Lua(benchmark::State& state) { RunLua(state, kB2.Lua); }
void B2_Python(benchmark::State& state) { RunPython(state, kB2.Python); }
void B4_Engine(benchmark::State& state) { RunEngine(state, AppendPascal(static_cast<int>(state.range(0)))); }
void B4_Lua(benchmark::State& state) { RunLua(state, AppendLua(static_cast<int>(state.range(0)))); }
void B4_Python(benchmark::State& state) { RunPython(state, AppendPython(static_cast<int>(state.range(0)))); }

// The fixed count stops the library from choosing its own number of iterations, which for a peer
// would mean as many child processes.
BENCHMARK(B1_Engine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(B1_Lua)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(B1_Python)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(B2_Engine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(B2_Lua)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(B2_Python)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(B3_Engine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(B3_Lua)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(B3_Python)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(B5_Engine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(B5_Lua)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(B5_Python)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(B4_Engine)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(200000)->Iterations(3);
BENCHMARK(B4_Lua)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(100000)->Arg(200000)->Iterations(3);
BENCHMARK(B4_Python)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(100000)->Arg(200000)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    std::vector<zf::bench::TPeerRow> rows;
    // Four workloads against two peers give eight rows; B4 gets no ratio row. Each name here needs
    // an entry in the map, since at() throws for a missing key.
    for (const char* b : {"B1", "B2", "B3", "B5"}) {
        static const std::map<std::string, std::string> what = {
            {"B1", "10 M additions in a while loop"}, {"B2", "1 M calls of a script function"},
            {"B3", "1 M calls of a bound native method"}, {"B5", "1 M appends of Chr(i mod 26 + 65)"}};
        // For B1 this gives B1_Engine, B1_Lua and "10 M additions in a while loop vs Lua"; the
        // first two must match the registered function names.
        rows.push_back({std::string(b) + "_Engine", std::string(b) + "_Lua", what.at(b) + " vs Lua"});
        rows.push_back({std::string(b) + "_Engine", std::string(b) + "_Python", what.at(b) + " vs Python"});
    }
    return zf::bench::RunWithPeers(argc, argv, rows);
}
