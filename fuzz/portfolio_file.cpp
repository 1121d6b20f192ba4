// A portfolio file: the model file of galleries, collections and pictures, plain and compressed. A file that
// does not read leaves an empty portfolio.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/portfolio.h"

using namespace zf;

namespace {

const std::string& FuzzFile() {
    static const std::string name = [] {
        char folder[] = "/tmp/zf-fuzz-portfolio-XXXXXX";
        const char* made = mkdtemp(folder);
        static std::string madeFolder = made ? made : "";
        atexit([] {
            if (madeFolder.empty()) return;
            unlink((madeFolder + "/input.portfolio").c_str());
            rmdir(madeFolder.c_str());
        });
        return (made ? madeFolder : std::string("/tmp")) + "/input.portfolio";
    }();
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream file(FuzzFile(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (bool compressed : {false, true})
        fuzz::Refusable([&] {
            auto model = MakeOwned<TImageModel>();
            try {
                model->Load(FuzzFile(), compressed);
            } catch (const Exception&) {
                // Refused: nothing of the file may stay.
                if (model->Galleries()->Count() != 1 || model->Galleries()->Items(0)->Collections()->Count() != 0 ||
                    !model->Password().empty())
                    abort();
                throw;
            }
            (void)model->IsLocked();
        });
    return 0;
}
