// The replay driver: every fuzz target built into one program of the sanitized test build, without libFuzzer.
// It feeds every file named on the command line, and every file of every folder named (sorted, so runs are
// alike), to the named target once, as libFuzzer would, and names each before it runs, so a crash or sanitizer
// report points at its input. The empty input goes first, as libFuzzer's first run tries it too. When
// ZF_REPLAY_LIST names a file, the inputs that passed are listed there, one a line (scripts/test counts them).
//   fuzz_replay TARGET PATH...     (a file, a folder, or FOLDER/*SUFFIX for the folder's files ending in SUFFIX)
// Exits non-zero when the target is unknown or a path is missing (a corpus went missing); a failing input ends
// the process the way it would end a fuzzing run (an abort, a sanitizer report, an escaping exception).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/replay_targets.h"

namespace {

// PATH is a file, a folder (all its files) or FOLDER/*SUFFIX (its files whose names end in SUFFIX).
bool Collect(std::filesystem::path path, std::vector<std::filesystem::path>& inputs) {
    std::string suffix;
    const std::string name = path.filename().string();
    if (!name.empty() && name[0] == '*') {
        suffix = name.substr(1);
        path = path.parent_path();
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
            const std::string file = entry.path().filename().string();
            if (!entry.is_regular_file(error)) continue;
            if (file.size() < suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
        return true;
    }
    if (std::filesystem::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET FILE|FOLDER...\n", argv[0]);
        return 2;
    }
    const zf::fuzz::ReplayTarget* target = zf::fuzz::FindReplayTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "replay: %s: no such target\n", argv[1]);
        return 1;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 2; i < argc; ++i)
        if (!Collect(argv[i], inputs)) {
            std::fprintf(stderr, "replay: %s: no such file or folder\n", argv[i]);
            return 1;
        }
    if (target->Initialize) target->Initialize(&argc, &argv);
    {
        std::printf("replay: the empty input\n");
        std::fflush(stdout);
        const std::unique_ptr<uint8_t[]> empty(new uint8_t[0]);
        target->TestOneInput(empty.get(), 0);
    }
    for (const auto& path : inputs) {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 1;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::printf("replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
        std::fflush(stdout);
        // A heap copy of exactly the input's size (never null, as libFuzzer passes it), so that a read past its
        // end is caught.
        const std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), data.get());
        target->TestOneInput(data.get(), bytes.size());
    }
    std::printf("replay: the empty input and %zu file(s) passed\n", inputs.size());
    if (const char* list = std::getenv("ZF_REPLAY_LIST")) {
        std::ofstream out(list, std::ios::trunc);
        out << "(empty)\n";
        for (const auto& path : inputs) out << path.string() << '\n';
    }
    return 0;
}
