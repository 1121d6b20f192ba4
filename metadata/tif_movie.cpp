// Movie metadata into TTif: the user-data text items of QuickTime and MP4 files (model, make, date, place)
// and the tag list of Nikon movies.

#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "metadata/avi_meta.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/quicktime.h"
#include "metadata/swapped_io.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "rtl/float_text.h"
#include "rtl/format_settings.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// The payload opens with four bytes of text length and language code, as QuickTime user data does,
// and the text is what follows: a size of 9 gives 5 characters. A size with no room for text, or
// one that runs past the end of the stream, gives an empty string, which the callers take as "not
// there".
std::string AtomText(TStream* stream, int64_t size) {
    if (size <= 4 || stream->Size() - stream->Position() < size) return {};
    std::string text(static_cast<size_t>(size), '\0');
    stream->ReadBuffer(text.data(), size);
    return text.substr(4);
}

// An existing tag is returned, so the caller's SetValue replaces its value, and format counts only
// for a tag made here. With anyDirectory the whole TTif is searched, so a value held elsewhere is
// updated in place; a new tag goes into home either way.
TTifTag* TagIn(TTif* tif, TTifIFD* home, int number, TTifTagDataFormat format, bool anyDirectory) {
    TTifTag* tag = anyDirectory ? tif->FindTag(number) : home->FindTag(number);
    return tag ? tag : home->AddTag(number, format);
}

// A signed decimal part of a location text: its sign and its number.
// A part of the ISO 6709 place text, without its sign; false for one that is no number or goes past limit
// (the poles, the date line, what a tag can hold).
bool LocationPart(const std::string& text, double limit, bool& positive, double& value) {
    if (text.size() < 2) return false;
    // Only a minus counts as negative; whatever else stands first is dropped as a plus. The number
    // behind it must not be negative itself, so "--5" is refused.
    positive = text[0] != '-';
    TFormatSettings settings = DefaultFormatSettings();
    // The text is written with a dot, so the separator must not follow the user's locale.
    settings.DecimalSeparator = '.';
    return TryStrToFloat(text.substr(1), value, settings) && value >= 0 && value <= limit;
}

// These codes have a standard TIFF or EXIF number for the same thing, such as 1 for the make (271)
// and 0x11 for the digitized date (36868). Other codes keep their own value as the tag number.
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
    // The texts below go into the first main directory, so one has to exist before Items(0) is
    // taken.
    if (FIFDs->Count() == 0) AddMainIFD();
    TTifIFD* first = FIFDs->Items(0);
    int64_t size = 0;
    // FindAtom sets size and AtomText reads from the stream's position at once, so nothing may
    // move the parser's stream between the two.
    auto text = [&](const char* path) {
        return parser->FindAtom(path, size) ? AtomText(parser->Stream(), size) : std::string();
    };
    if (const std::string model = text("moov.udta.\xA9mod"); !model.empty())
        TagIn(this, first, 272, tdfAsciiString, true)->SetValue(Variant(model));
    if (const std::string make = text("moov.udta.\xA9mak"); !make.empty())
        TagIn(this, first, 271, tdfAsciiString, true)->SetValue(Variant(make));
    // The literal is split because "d" and "a" are hexadecimal digits and would otherwise be taken
    // into the \xA9 escape.
    if (const std::string day = text("moov.udta.\xA9" "day"); !day.empty()) {
        TagIn(this, first, 306, tdfAsciiString, true)->SetValue(Variant(day));
        TagIn(this, FExifIFD, 36867, tdfAsciiString, true)->SetValue(Variant(day));
        TagIn(this, FExifIFD, 36868, tdfAsciiString, true)->SetValue(Variant(day));
    }
    const std::string place = text("moov.udta.\xA9xyz");
    if (place.empty()) return;
    // The parts are cut at fixed widths of 8, 9 and 8 characters: "+27.5916+086.5640+8850.00/"
    // gives "+27.5916", "+086.5640" and "+8850.00".
    const std::string latitude = place.size() > 7 ? place.substr(0, 8) : "+90";
    const std::string longitude = place.size() > 16 ? place.substr(8, 9) : "+90";
    const std::string altitude = place.size() > 24 ? place.substr(17, 8) : "+0";
    auto gps = MakeOwned<TGPSReadWrite>();
    bool positive = true;
    double value = 0;
    // The position tag holds no sign, so the hemisphere goes into the reference tag beside it:
    // "-33.8000" is stored as 33.8 and "S". Only the GPS directory is searched, because numbers as
    // low as 1 to 6 mean other things in other directories.
    if (LocationPart(latitude, 90, positive, value)) {
        gps->WriteGpsPos(TagIn(this, FGPSIFD, 2, tdfUnsignedRational, false), value);
        TagIn(this, FGPSIFD, 1, tdfAsciiString, false)->SetValue(Variant(std::string(positive ? "N" : "S")));
    }
    if (LocationPart(longitude, 180, positive, value)) {
        gps->WriteGpsPos(TagIn(this, FGPSIFD, 4, tdfUnsignedRational, false), value);
        TagIn(this, FGPSIFD, 3, tdfAsciiString, false)->SetValue(Variant(std::string(positive ? "E" : "W")));
    }
    if (LocationPart(altitude, 1e9, positive, value)) {
        TTifTag* tag = TagIn(this, FGPSIFD, 6, tdfUnsignedRational, false);
        // The tag may have held a value before; its old bytes must go, since the count set below
        // declares a single component.
        tag->Data()->Clear();
        gps->StoreValue(tag, value);
        tag->SetComponents(1);
        tag->Data()->SetPosition(0);
        // The altitude itself is stored without a sign; the reference is 0 above sea level and 1
        // below it.
        TagIn(this, FGPSIFD, 5, tdfAsciiString, false)->SetValue(Variant(positive ? 0 : 1));
    }
}

void TTif::ReadNikonMovieTags(TStream* stream) {
    stream->SetPosition(0);
    FIFDs->Clear();
    TTifIFD* ifd = AddMainIFD();
    // An entry is a 4-byte code, a 2-byte type and a 2-byte count, all big-endian, followed by its
    // value. Each pass takes at least those 8 bytes, so the loop ends, and fewer than 10 remaining
    // bytes are not taken for an entry.
    while (stream->Position() < stream->Size() - 9) {
        uint32_t code = 0, type = 0, count = 0;
        ReadLongSwapped(stream, code, true);
        ReadWordSwapped(stream, type, true);
        ReadWordSwapped(stream, count, true);
        TTifTag* tag = ifd->Tags()->Add();
        tag->SetOwnerIFD(ifd);
        tag->SetTagNumber(NikonMovieTagNumber(code));
        // Only the low byte names the format; one above 13, the last format accepted here, is
        // stored as 0.
        tag->SetDataFormat(static_cast<TTifTagDataFormat>((type & 0xFF) <= 13 ? type & 0xFF : 0));
        tag->SetComponents(count);
        // The count comes from the file, so the length is held to what the stream still has.
        const int64_t bytes = std::min<int64_t>(static_cast<int64_t>(count) * TifElementSize(type & 0xFF),
                                                stream->Size() - stream->Position());
        if (bytes > 0) tag->Data()->CopyFrom(stream, bytes);
        // Values are held little-endian.
        const int unit = tag->DataFormat() == tdfUnsignedRational || tag->DataFormat() == tdfSignedRational
                             ? 4
                             : TifElementSize(tag->DataFormat());
        // A rational is swapped as two 4-byte numbers, since reversing all 8 bytes would exchange
        // numerator and denominator. An incomplete last element of a cut value stays as it is: of
        // 7 bytes in units of 2, 6 are swapped. Undefined data has no elements to swap.
        if (unit > 1 && tag->DataFormat() != tdfUndefined)
            SwapElements(static_cast<uint8_t*>(tag->Data()->Memory()), tag->Data()->Size() - tag->Data()->Size() % unit,
                         unit);
        tag->Data()->SetPosition(0);
    }
}

void TTif::ReadAviMetadata(TStream* stream) {
    try {
        auto parser = MakeOwned<TAviMetaParser>();
        stream->SetPosition(0);
        parser->SetFileName(FFileName);
        if (!parser->Parse(stream)) return;
        CreateExif();
        TcvElement* tags = parser->Tags();
        for (int i = 0; i < tags->Count(); ++i) {
            TcvElement* e = tags->Elements()->Items(i);
            // The thumbnail is taken by its name before the mapping check, as it goes into a
            // stream and not into a tag.
            if (e->IsBinary() && SameText(e->Name(), "tag_thumbnail")) {
                CopyDataStream(FExifIFD->ThumbDataStream(), e->BinaryValue());
                continue;
            }
            if (!e->FindAttr("mappedtagnr")) continue;
            const int number = e->GetAttr("mappedtagnr").AsInteger();
            TTifIFD* home = nullptr;
            TTifTagDataFormat format = tdfUnknown;
            if (number == 256 || number == 257) home = FIFDs->Items(0), format = tdfUnsignedShort;
            else if (number == 270 || number == 271 || number == 272 || number == 315 || number == 33432)
                home = FIFDs->Items(0), format = tdfAsciiString;
            else if (number == 36867 || number == 36868) home = FExifIFD, format = tdfAsciiString;
            else if (number == 37510) home = FExifIFD, format = tdfUndefined;
            // Numbers outside the list above have no home and are passed over. A tag that is there
            // already stays, so the first element with a number wins.
            if (!home || home->FindTag(number)) continue;
            home->AddTag(number, format)->SetValue(e->Value());
        }
    } catch (const Exception&) {
        // A movie that cannot be read keeps what was mapped.
    }
}

void TTif::ReadOlympusSubIFDs(TStream* stream, TStream* dataStream, int64_t baseOffset) {
    (void)baseOffset;
    if (!StartsText("OLYMP", UpperCase(CameraMake()))) return;
    if (!dataStream) dataStream = stream;
    for (int number : {8208, 8224, 8240, 8241, 8256, 8272, 8448, 8704, 8960, 9216, 9472, 9728, 9984, 10240, 10496,
                       12288}) {
        // The tags come from the maker note's directory, so ReadMakerNotes has to run first. Only
        // a tag that has a directory of its own to fill is parsed.
        TTifTag* tag = FMakerNotesIFD->FindTag(number);
        if (!tag || !tag->TagIFD()) continue;
        TDataMemoryStream* data = tag->Data();
        data->SetPosition(0);
        // Emptied first, so that reading again does not add the same entries twice.
        tag->TagIFD()->Clear();
        tag->TagIFD()->ParseFromStream(FFileName, data, FByteOrder, false, 6, false, dataStream, FFullDng,
                                       FDataSizeLimit, FReferenced, FReadSpecificTags);
        data->SetPosition(0);
    }
}

} // namespace zf
