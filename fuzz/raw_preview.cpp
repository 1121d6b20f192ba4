// A camera RAW file opened for its preview: the quick preview loader's route for the extension the first
// byte picks, then the RAW plug-in's own searches for embedded JPEG pictures and TIFF previews. The decoder
// is left out (it is the library's own outside-input reader); the bytes go to a private file first, since
// the routes take file names.
#include <unistd.h>

#include <cstdio>

#include "fuzz/fuzz_support.h"
#include "imaging/formats/raw_bitmap.h"
#include "imaging/formats/raw_quick_load.h"
#include "metadata/tag_tables.h"
#include "metadata/tif_unit.h"

using namespace zf;

namespace {
const char* const Extensions[] = {".dng", ".nef", ".cr2", ".pef", ".orf", ".rw2", ".x3f", ".mrw", ".raw", ".crw", ".tif"};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BuildTagTables();
    InitTifUnit();
    RawConverterPath.clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string extension = Extensions[data[0] % std::size(Extensions)];
    std::string path = "/tmp/zf-fuzz-raw-XXXXXX" + extension;
    const int fd = mkstemps(path.data(), static_cast<int>(extension.size()));
    if (fd < 0) return 0;
    const bool written = write(fd, data + 1, size - 1) == static_cast<ssize_t>(size - 1);
    close(fd);
    if (written) {
        fuzz::Refusable([&] {
            TQuickLoader loader;
            loader.SetRequiredSize(data[0] & 0x80 ? 200 : QuickLoaderNoSize);
            auto bitmap = MakeOwned<TvxJPGBitmap>();
            TMemoryStream stream;
            loader.LoadPreview(path, bitmap.get(), &stream);
        });
        fuzz::Refusable([&] {
            auto raw = MakeOwned<TvxRAWBitmap>();
            raw->SetThumbnail(data[0] & 0x40);
            raw->LoadFromFile(path);
        });
    }
    std::remove(path.c_str());
    return 0;
}
