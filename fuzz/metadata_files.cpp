// Whole files read into the metadata container, one reader per target (ZF_FUZZ_READER names it); the
// X3F and CRW readers have targets of their own. The first byte picks the file name's extension (the readers branch on it: RAW kinds, DNG, Panasonic previews, Paint
// Shop Pro); the rest is the file. After the reading every camera value, the dump and the values by name
// are asked, and the metadata is written back into the bytes (JPEG and Photoshop rewrites, a TIFF stream)
// and read again.
#include <unistd.h>

#include <cstdio>

#include "fuzz/fuzz_support.h"
#include "metadata/crw_exif.h"
#include "metadata/tag_tables.h"
#include "metadata/tif.h"
#include "metadata/tif_unit.h"
#include "rtl/string_list.h"

using namespace zf;

namespace {

const char* const Extensions[] = {".jpg", ".tif", ".dng", ".nef", ".rw2", ".cr2", ".psd", ".pspimage", ".orf", ".arw"};

void AskEverything(TTif* tif) {
    tif->CameraSerialNumber();
    tif->ColorSpace();
    tif->ExposureProgram();
    tif->ExposureTime();
    tif->ISOValue();
    tif->LensInformation();
    tif->WhiteBalanceTemp();
    tif->Dimensions();
    std::string text;
    tif->PhotoDate(text);
    tif->PhotoExifDate();
    tif->ShortExifString(" ", true, text);
    TStringList lines;
    tif->DumpExif(&lines, AllIFDKindFlags, true);
    for (const char* name : {"LensType", "MacroMode", "SerialNumber", "ISO", "GPSLatitude"}) tif->TagValueByName(name);
    tif->EmbeddedColorProfileName();
}

Owned<TTif> Container(const uint8_t* data, size_t) {
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(std::string("fuzz") + Extensions[data[0] % std::size(Extensions)]);
    return tif;
}

[[maybe_unused]] void ReadJpeg(const uint8_t* data, size_t size) {
    if (size < 1) return;
    auto tif = Container(data, size);
    Owned<TMemoryStream> in = fuzz::StreamOf(data + 1, size - 1);
    tif->ReadJpeg(in.get(), false);
    AskEverything(tif.get());
    auto out = MakeOwned<TMemoryStream>();
    tif->RewriteJpeg(in.get(), out.get());
    out->SetPosition(0);
    auto back = Container(data, size);
    if (out->Size() > 0) back->ReadJpeg(out.get(), false);
}

[[maybe_unused]] void ReadTiff(const uint8_t* data, size_t size) {
    if (size < 1) return;
    auto tif = Container(data, size);
    Owned<TMemoryStream> in = fuzz::StreamOf(data + 1, size - 1);
    tif->ReadTiff(in.get(), false, 0, true, nullptr);
    AskEverything(tif.get());
    auto out = MakeOwned<TMemoryStream>();
    tif->SaveTifToStream(out.get(), tif->ByteOrder() == tboMotorola ? tboMotorola : tboIntel, true, 0);
    out->SetPosition(0);
    Container(data, size)->ReadTiff(out.get(), false, 0, true, nullptr);
}

[[maybe_unused]] void ReadPsd(const uint8_t* data, size_t size) {
    if (size < 1) return;
    auto tif = Container(data, size);
    Owned<TMemoryStream> in = fuzz::StreamOf(data + 1, size - 1);
    tif->ReadPsd(in.get(), false);
    AskEverything(tif.get());
    auto out = MakeOwned<TMemoryStream>();
    tif->RewritePsd(in.get(), out.get());
    out->SetPosition(0);
    Container(data, size)->ReadPsd(out.get(), false);
}

// Sigma X3F: the first byte also chooses the preview-only reading.
[[maybe_unused]] void ReadX3F(const uint8_t* data, size_t size) {
    if (size < 1) return;
    auto tif = MakeOwned<TTif>();
    tif->SetFileName("fuzz.x3f");
    tif->SetLoadX3FPreview(data[0] & 1);
    Owned<TMemoryStream> in = fuzz::StreamOf(data + 1, size - 1);
    tif->ReadX3F(in.get());
    AskEverything(tif.get());
    tif->ThumbStream();
}

// Canon CRW: the reader takes a file name, so the bytes go to a private file first.
[[maybe_unused]] void ReadCrw(const uint8_t* data, size_t size) {
    char path[] = "/tmp/zf-fuzz-crw-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return;
    const bool written = size == 0 || write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        auto crw = MakeOwned<TCRWExif>();
        crw->LoadFromFile(path);
        auto tif = MakeOwned<TTif>();
        tif->SetFileName("fuzz.crw");
        crw->AssignToTif(tif.get());
        AskEverything(tif.get());
    }
    std::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BuildTagTables();
    InitTifUnit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] { ZF_FUZZ_READER(data, size); });
    return 0;
}
