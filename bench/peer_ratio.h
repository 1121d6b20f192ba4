#pragma once
// A benchmark program whose rows are measured against a peer (the library or tool underneath, or a plain
// version of the same work) in the same run, so that the machine's load cancels out. After the usual
// table it prints one line per row: its time, its peer's time and their ratio. With repetitions
// (--benchmark_repetitions=3) the medians are compared, else the single runs.
//
// A program names its rows in its own main:
//     int main(int argc, char** argv) {
//         return zf::bench::RunWithPeers(argc, argv, {{"BM_Mine", "BM_Library", "what is measured"}});
//     }

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zf::bench {

// The wall seconds of a peer tool run through the shell; a failing tool ends the program (its row would
// compare against nothing).
inline double RunPeerCommand(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs a python3 program that times its own work and prints the seconds last, once per iteration of a
// manual-time benchmark (python's start-up is not counted); the row is skipped when python3 cannot run it.
inline void RunSelfTimedPython(benchmark::State& state, const std::string& program) {
    for (auto _ : state) {
        char path[] = "/tmp/zf-python-bench-XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0) {
            state.SkipWithError("no temporary file");
            return;
        }
        close(fd);
        std::ofstream(path) << program;
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((std::string("/usr/bin/python3 ") + path).c_str(), "r"), pclose);
        double seconds = -1;
        if (!pipe || std::fscanf(pipe.get(), "%lf", &seconds) != 1) seconds = -1;
        pipe.reset();
        unlink(path);
        if (seconds < 0) {
            state.SkipWithError("python3 did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

struct TPeerRow {
    std::string Row;   // the benchmark's function name, with "/arguments" when it takes any
    std::string Peer;  // the peer's function name, the same way
    std::string Label; // what the row measures
};

class TPeerRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit TPeerRatioReporter(std::vector<TPeerRow> rows) : FRows(std::move(rows)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // A benchmark with arguments is named as Google Benchmark prints it: "BM_Name/4".
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median" && run.aggregate_unit == benchmark::kTime) FMedian[name] = seconds;
            } else {
                FSingle[name] = seconds;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const TPeerRow& row : FRows) {
            const double* mine = Seconds(row.Row);
            const double* peer = Seconds(row.Peer);
            if (!mine || !peer) continue; // filtered out
            if (!header) {
                std::printf("\n%-60s %12s %12s %8s\n", "row (against its peer)", "seconds", "peer s", "ratio");
                header = true;
            }
            std::printf("%-60s %12.4f %12.4f %7.2fx\n", (row.Label + " [" + row.Row + " / " + row.Peer + "]").c_str(),
                        *mine, *peer, *peer > 0 ? *mine / *peer : 0.0);
        }
        std::fflush(stdout);
    }

private:
    const double* Seconds(const std::string& name) const {
        if (auto it = FMedian.find(name); it != FMedian.end()) return &it->second;
        if (auto it = FSingle.find(name); it != FSingle.end()) return &it->second;
        return nullptr;
    }

    std::vector<TPeerRow> FRows;
    std::map<std::string, double> FMedian;
    std::map<std::string, double> FSingle;
};

inline int RunWithPeers(int argc, char** argv, std::vector<TPeerRow> rows) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TPeerRatioReporter reporter(std::move(rows));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace zf::bench
