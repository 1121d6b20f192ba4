// Movie metadata into TTif: the user-data text items of QuickTime and MP4 files (model, make, date, place)
// and the tag list of Nikon movies.

#include "framework/stream_classes.h"
#include "metadata/quicktime.h"
#include "metadata/swapped_io.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "rtl/float_text.h"
#include "rtl/format_settings.h"

namespace zf {

namespace {

std::string AtomText(TStream* stream, int64_t size) {
    if (size <= 4 || stream->Size() - stream->Position() < size) return {};
    std::string text(static_cast<size_t>(size), '\0');
    stream->ReadBuffer(text.data(), size);
    return text.substr(4);
}

TTifTag* TagIn(TTif* tif, TTifIFD* home, int number, TTifTagDataFormat format, bool anyDirectory) {
    TTifTag* tag = anyDirectory ? tif->FindTag(number) : home->FindTag(number);
    return tag ? tag : home->AddTag(number, format);
}

// A signed decimal part of a location text: its sign and its number.
bool LocationPart(const std::string& text, bool& positive, double& value) {
    if (text.size() < 2) return false;
    positive = text[0] != '-';
    TFormatSettings settings = DefaultFormatSettings();
    settings.DecimalSeparator = '.';
    return TryStrToFloat(text.substr(1), value, settings);
}

int NikonMovieTagNumber(uint32_t code) {
    switch (code) {
    case 1: return 271;
    case 2: return 272;
    case 3: return 305;
    case 0x11: return 36868;
    case 0x12: return 36867;
    case 0x0200001E: return 40961;
    default: return static_cast<int>(code);
    }
}

} // namespace

void TTif::ReadMovieUserData(TQTFTParser* parser) {
    if (FIFDs->Count() == 0) AddMainIFD();
    TTifIFD* first = FIFDs->Items(0);
    int64_t size = 0;
    auto text = [&](const char* path) {
        return parser->FindAtom(path, size) ? AtomText(parser->Stream(), size) : std::string();
    };
    if (const std::string model = text("moov.udta.\xA9mod"); !model.empty())
        TagIn(this, first, 272, tdfAsciiString, true)->SetValue(Variant(model));
    if (const std::string make = text("moov.udta.\xA9mak"); !make.empty())
        TagIn(this, first, 271, tdfAsciiString, true)->SetValue(Variant(make));
    if (const std::string day = text("moov.udta.\xA9" "day"); !day.empty()) {
        TagIn(this, first, 306, tdfAsciiString, true)->SetValue(Variant(day));
        TagIn(this, FExifIFD, 36867, tdfAsciiString, true)->SetValue(Variant(day));
        TagIn(this, FExifIFD, 36868, tdfAsciiString, true)->SetValue(Variant(day));
    }
    const std::string place = text("moov.udta.\xA9xyz");
    if (place.empty()) return;
    const std::string latitude = place.size() > 7 ? place.substr(0, 8) : "+90";
    const std::string longitude = place.size() > 16 ? place.substr(8, 9) : "+90";
    const std::string altitude = place.size() > 24 ? place.substr(17, 8) : "+0";
    auto gps = MakeOwned<TGPSReadWrite>();
    bool positive = true;
    double value = 0;
    if (LocationPart(latitude, positive, value)) {
        gps->WriteGpsPos(TagIn(this, FGPSIFD, 2, tdfUnsignedRational, false), value);
        TagIn(this, FGPSIFD, 1, tdfAsciiString, false)->SetValue(Variant(std::string(positive ? "N" : "S")));
    }
    if (LocationPart(longitude, positive, value)) {
        gps->WriteGpsPos(TagIn(this, FGPSIFD, 4, tdfUnsignedRational, false), value);
        TagIn(this, FGPSIFD, 3, tdfAsciiString, false)->SetValue(Variant(std::string(positive ? "E" : "W")));
    }
    if (LocationPart(altitude, positive, value)) {
        TTifTag* tag = TagIn(this, FGPSIFD, 6, tdfUnsignedRational, false);
        tag->Data()->Clear();
        gps->StoreValue(tag, value);
        tag->SetComponents(1);
        TagIn(this, FGPSIFD, 5, tdfAsciiString, false)->SetValue(Variant(positive ? 0 : 1));
    }
}

void TTif::ReadNikonMovieTags(TStream* stream) {
    stream->SetPosition(0);
    FIFDs->Clear();
    TTifIFD* ifd = AddMainIFD();
    while (stream->Position() < stream->Size() - 9) {
        uint32_t code = 0, type = 0, count = 0;
        ReadLongSwapped(stream, code, true);
        ReadWordSwapped(stream, type, true);
        ReadWordSwapped(stream, count, true);
        TTifTag* tag = ifd->Tags()->Add();
        tag->SetOwnerIFD(ifd);
        tag->SetTagNumber(NikonMovieTagNumber(code));
        tag->SetDataFormat(static_cast<TTifTagDataFormat>((type & 0xFF) <= 13 ? type & 0xFF : 0));
        tag->SetComponents(count);
        const int64_t bytes = std::min<int64_t>(static_cast<int64_t>(count) * TifElementSize(type & 0xFF),
                                                stream->Size() - stream->Position());
        if (bytes > 0) tag->Data()->CopyFrom(stream, bytes);
        // Values are held little-endian.
        const int unit = tag->DataFormat() == tdfUnsignedRational || tag->DataFormat() == tdfSignedRational
                             ? 4
                             : TifElementSize(tag->DataFormat());
        if (unit > 1 && tag->DataFormat() != tdfUndefined)
            SwapElements(static_cast<uint8_t*>(tag->Data()->Memory()), tag->Data()->Size() - tag->Data()->Size() % unit,
                         unit);
        tag->Data()->SetPosition(0);
    }
}

} // namespace zf
