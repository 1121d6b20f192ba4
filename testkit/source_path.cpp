#include "testkit/source_path.h"

#include <deque>
#include <mutex>
#include <string>

namespace zf::testkit {

const char* SourcePath(const char* relative) {
    static std::mutex lock;
    static std::deque<std::string> paths;  // a deque keeps its texts in place as it grows
    const std::string path = std::string(SourceRoot()) + "/" + relative;
    std::lock_guard<std::mutex> hold(lock);
    for (const std::string& known : paths) {
        if (known == path) {
            return known.c_str();
        }
    }
    return paths.emplace_back(path).c_str();
}

}  // namespace zf::testkit
