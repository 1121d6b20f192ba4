// The metadata blocks, one reader per target (ZF_FUZZ_READER names it):
//   ReadTif   the bytes as a TIFF structure (header, directory chain, EXIF, GPS, interoperability and
//             maker-note directories), every tag as text, each directory written and read back;
//   ReadJpg   the bytes as a JPEG's metadata (segments, EXIF directories, Photoshop resources and IPTC
//             datasets, every tag as text), the segments written again in their writing order;
//   ReadIptc  the bytes as a run of Photoshop resource blocks; the IPTC record among them taken into tags
//             (every tag as text) and rebuilt from them, the blocks written again.
#include "fuzz/fuzz_support.h"
#include "metadata/iptc_resources.h"
#include "metadata/tag_tables.h"
#include "metadata/tests/jpeg_walk.h"

using namespace zf;

namespace {

[[maybe_unused]] void ReadTif(const uint8_t* data, size_t size) {
    metatest::TJpegWalk walk = metatest::WalkTiff(data, size);
    if (walk.Directories.empty()) return;
    const bool motorola = data[0] == 'M';
    for (const auto& ifd : walk.Directories) {
        auto out = MakeOwned<TMemoryStream>();
        const uint8_t header[8] = {uint8_t(motorola ? 'M' : 'I'), 0, 0, 0, 0, 0, 0, 0};
        out->WriteBuffer(header, 8);
        int64_t start = 8, link = 0;
        ifd->SaveToStream(nullptr, out.get(), start, link, motorola ? tboMotorola : tboIntel, nullptr, 0, false);
        out->SetPosition(8);
        auto back = MakeOwned<TTifIFD>();
        back->ParseFromStream("", out.get(), motorola ? tboMotorola : tboIntel, true, 0, false, nullptr, false, -1,
                              false, nullptr);
    }
}

[[maybe_unused]] void ReadJpg(const uint8_t* data, size_t size) {
    metatest::TJpegWalk walk = metatest::WalkJpeg(data, size);
    walk.Markers->ReadDimensions();
    auto out = MakeOwned<TMemoryStream>();
    walk.Markers->SaveToStream(out.get());
}

[[maybe_unused]] void ReadIptc(const uint8_t* data, size_t size) {
    Owned<TMemoryStream> in = fuzz::StreamOf(data, size);
    auto resources = MakeOwned<TIPTCResources>();
    resources->ParseFromStream(in.get(), tboMotorola);
    if (TIPTCResource* record = resources->FindResource(1028)) {
        auto iptc = MakeOwned<TTifIFD>();
        iptc->SetName("IPTC");
        record->ParseToIFD(iptc.get(), tboMotorola);
        for (int i = 0; i < iptc->Tags()->Count(); ++i) iptc->Tags()->Items(i)->TagValue();
        record->ParseFromIFD(iptc.get(), tboMotorola);
    }
    auto out = MakeOwned<TMemoryStream>();
    resources->SaveToStream(out.get(), tboMotorola);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BuildTagTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] { ZF_FUZZ_READER(data, size); });
    return 0;
}
