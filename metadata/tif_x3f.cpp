// Sigma X3F files into TTif: the header's size and rotation, the preview JPEG (whose EXIF block is the best
// source) and the property list of name/value texts mapped onto EXIF and TIFF tags.

#include <cstring>

#include "framework/stream_classes.h"
#include "helpers/number_texts.h"
#include "metadata/exif_dates.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"
#include "rtl/float_text.h"
#include "rtl/format_settings.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Builds the value byte by byte, so the host's byte order does not matter. The casts come before
// the shifts because a top byte of 128 or more shifted by 24 would not fit a signed int. Callers
// check that enough bytes are left before they call.
uint32_t ReadLE32(TStream* stream) {
    uint8_t bytes[4];
    stream->ReadBuffer(bytes, 4);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

std::string ReadFourCC(TStream* stream) {
    std::string text(4, '\0');
    // A short read gives an empty text, which matches no signature, so callers need only compare.
    if (stream->Read(text.data(), 4) != 4) return {};
    return text;
}

// Positions at the section directory named by the file's last four bytes; false when it lies outside.
bool SeekDirectory(TStream* stream) {
    if (stream->Size() < 8) return false;
    stream->SetPosition(stream->Size() - 4);
    const uint32_t at = ReadLE32(stream);
    // The last start allowed leaves four bytes for the directory's signature. In a file of 1000
    // bytes, 996 passes and 997 is refused.
    if (at > stream->Size() - 4) return false;
    stream->SetPosition(at);
    return true;
}

double X3FNumber(const std::string& text, bool& valid) {
    // The settings are a local copy with a point as separator, so "5.6" reads the same under every
    // locale. Check valid before using the result.
    TFormatSettings settings = DefaultFormatSettings();
    settings.DecimalSeparator = '.';
    double value = 0;
    valid = TryStrToFloat(Trim(text), value, settings);
    return value;
}

} // namespace

// The low byte of each character: ASCII texts come through unchanged.
std::string X3FCharsToText(const std::string& bytes, int charSize) {
    std::string text;
    // A size of zero would divide by zero below and keep the loop from moving on.
    if (charSize < 1) return text;
    text.reserve(bytes.size() / size_t(charSize));
    // A partial character at the end is dropped: with charSize 2, five bytes give the characters
    // at 0 and 2, and the step at 4 fails because 6 exceeds 5.
    for (size_t i = 0; i + size_t(charSize) <= bytes.size(); i += size_t(charSize)) text += bytes[i];
    return text;
}

// Reads sections into a TTif. Both pointers are borrowed from ReadX3F and must outlive the reader.
// The methods share the stream's position, so each one sets it or relies on where its caller left
// it.
struct TX3FReader {
    TTif* Tif;
    TStream* Stream;
    bool PreviewTaken = false;

    // Every length read from the file is held against what the file has from here on.
    int64_t Remaining() const { return std::max<int64_t>(0, Stream->Size() - Stream->Position()); }

    // Expects the stream at the directory's start, as SeekDirectory leaves it. An empty
    // sectionType lets entries of every type through.
    void ReadDirectory(const std::string& sectionType) {
        if (ReadFourCC(Stream) != "SECd") return;
        if (Remaining() < 8) return;
        ReadLE32(Stream);
        const uint32_t count = ReadLE32(Stream);
        // Each entry takes 12 bytes: a count beyond the remaining bytes is cut to what is there.
        const int64_t fits = Remaining() / 12;
        for (int64_t i = 0; i < std::min<int64_t>(count, fits); ++i) ReadDirectoryEntry(sectionType);
    }

    void ReadDirectoryEntry(const std::string& sectionType) {
        const uint32_t offset = ReadLE32(Stream);
        const uint32_t length = ReadLE32(Stream);
        const std::string type = ReadFourCC(Stream);
        // Reading a section moves the stream away, so the start of the next entry is kept and
        // restored at the end. The early returns need no restore, as the stream still stands
        // there.
        const int64_t next = Stream->Position();
        if (!sectionType.empty() && sectionType != type) return;
        if (offset >= Stream->Size()) return;
        if (type == "PROP") {
            Stream->SetPosition(offset);
            ReadProperties();
        } else if (Tif->LoadX3FPreview() || type == "IMAG" || type == "IMA2") {
            Stream->SetPosition(offset);
            ReadPicture(length);
        }
        Stream->SetPosition(next);
    }

    void ReadPicture(int64_t length) {
        // The fixed part is 28 bytes: 12 skipped, then four numbers of 4 bytes each, of which the
        // last is read and ignored.
        if (Remaining() < 28) return;
        Stream->Seek(12, soCurrent);
        const uint32_t format = ReadLE32(Stream);
        if (format != 3 && format != 18) return;
        const uint32_t width = ReadLE32(Stream);
        const uint32_t height = ReadLE32(Stream);
        // In preview mode the first picture with both sides of at least 250 wins, so 640 by 249 is
        // passed over. Otherwise size does not count and each later format 18 picture replaces the
        // one before.
        if (Tif->LoadX3FPreview() && (width <= 249 || height <= 249 || PreviewTaken)) return;
        ReadLE32(Stream);
        if (format != 18) return;
        TDataMemoryStream* target = Tif->ThumbStream();
        if (!target && Tif->IFDs()->Count() > 0) target = Tif->IFDs()->Items(0)->ThumbDataStream();
        if (!target) return;
        target->Clear();
        // The length comes from the directory entry and is cut to what the file still holds.
        target->CopyFrom(Stream, std::min<int64_t>(length, Remaining()));
        target->SetPosition(0);
        PreviewTaken = true;
    }

    void ReadProperties() {
        if (ReadFourCC(Stream) != "SECp") return;
        if (Remaining() < 20) return;
        ReadLE32(Stream);
        const int64_t count = ReadLE32(Stream);
        ReadLE32(Stream);
        ReadLE32(Stream);
        const int64_t chars = ReadLE32(Stream);
        if (chars == 0) return;
        // Checked before the vectors and the text buffer are allocated, so a false count cannot
        // ask for more memory than the file's size justifies. The sums are 64-bit, so two 32-bit
        // inputs cannot overflow them.
        if (count * 8 + chars * 2 > Remaining()) return;
        std::vector<uint32_t> names(static_cast<size_t>(count)), values(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            names[size_t(i)] = ReadLE32(Stream);
            values[size_t(i)] = ReadLE32(Stream);
        }
        std::string data(size_t(chars * 2), '\0');
        Stream->ReadBuffer(data.data(), chars * 2);
        // Clamping to the data, with the end never before the start, turns bad offsets into
        // shorter or empty texts instead of an out-of-range substr.
        auto slice = [&](int64_t from, int64_t to) {
            from = std::clamp<int64_t>(from, 0, chars * 2);
            to = std::clamp<int64_t>(to, from, chars * 2);
            return X3FCharsToText(data.substr(size_t(from), size_t(to - from)), 2);
        };
        TStringList list;
        for (int64_t i = 0; i < count; ++i) {
            // Offsets count two-byte characters, hence the doubling. For "ISO", zero, "100", zero
            // the offsets are 0 and 4: the name takes bytes 0 to 6, leaving out its zero, and the
            // value starts at byte 8.
            const int64_t nameAt = int64_t(names[size_t(i)]) * 2;
            const int64_t valueAt = int64_t(values[size_t(i)]) * 2;
            const int64_t valueEnd = i + 1 < count ? int64_t(names[size_t(i) + 1]) * 2 - 2 : chars * 2;
            const std::string name = slice(nameAt, valueAt - 2);
            // Texts end with a zero character; the last one runs to the end of the data.
            std::string value = slice(valueAt, valueEnd);
            value = value.substr(0, value.find('\0'));
            if (!name.empty()) list.SetValues(name, value);
        }
        MapProperties(&list);
    }

    TTifIFD* Main() { return Tif->IFDs()->Items(0); }

    // Fills gaps only: a tag already found in the Tif, from the preview's EXIF or an earlier
    // property, keeps its value.
    void AddTag(TTifIFD* home, int number, TTifTagDataFormat format, const Variant& value) {
        if (Tif->FindTag(number)) return;
        home->AddTag(number, format)->SetValue(value);
    }

    void MapProperties(TStringList* list) {
        // Looks ahead or back in the list, so a property can use another wherever it stands.
        auto valueOf = [&](const char* wanted) {
            for (int i = 0; i < list->Count(); ++i)
                if (SameText(list->Names(i), wanted)) return list->ValueFromIndex(i);
            return std::string();
        };
        TTifIFD* exif = Tif->ExifIFD();
        for (int i = 0; i < list->Count(); ++i) {
            const std::string name = list->Names(i);
            const std::string value = list->ValueFromIndex(i);
            bool valid = false;
            if (SameText(name, "CAMMANUF")) {
                AddTag(Main(), 271, tdfAsciiString, Variant(value));
            } else if (SameText(name, "CAMMODEL")) {
                AddTag(Main(), 272, tdfAsciiString, Variant(value));
            } else if (SameText(name, "COLORSPACE")) {
                // Every text other than the two Adobe names, even an unknown one, is stored as 1,
                // which is sRGB in EXIF.
                const bool adobe = SameText(value, "aRGB") || SameText(value, "AdobeRGB");
                AddTag(exif, 40961, tdfUnsignedShort, Variant(adobe ? 2 : 1));
            } else if (SameText(name, "FLENGTH")) {
                const double number = X3FNumber(value, valid);
                if (valid) AddTag(exif, 37386, tdfUnsignedRational, Variant(number));
            } else if (SameText(name, "FLEQ35MM")) {
                const double number = X3FNumber(value, valid);
                // The fraction is cut off, not rounded: 41.7 becomes 41.
                if (valid) AddTag(exif, 41989, tdfUnsignedRational, Variant(int64_t(number)));
            } else if (SameText(name, "APERTURE")) {
                const double number = X3FNumber(value, valid);
                // A text that is no number ends the reading with an exception here, while the
                // other numeric properties are just skipped.
                if (!valid) throw EConvertError("'" + value + "' is not a valid floating point value");
                AddTag(exif, 33437, tdfUnsignedRational, Variant(number));
            } else if (SameText(name, "AEMODE")) {
                // Maps to EXIF metering modes: 5 pattern, 2 centre-weighted, 1 average, 0 unknown.
                // The comparison is case-sensitive, unlike that of the names.
                const int mode = value == "8" ? 5 : value == "C" ? 2 : value == "A" ? 1 : 0;
                AddTag(exif, 37383, tdfUnsignedShort, Variant(mode));
            } else if (SameText(name, "TIME")) {
                // The value is a count of Unix seconds, and this one property supplies all three
                // date tags.
                const std::string date = DateTimeToExifDate(UnixToDateTime(StrToInt64(Trim(value))));
                AddTag(Main(), 306, tdfAsciiString, Variant(date));
                AddTag(exif, 36867, tdfAsciiString, Variant(date));
                AddTag(exif, 36868, tdfAsciiString, Variant(date));
            } else if (SameText(name, "FLASH")) {
                const int flash = value == "REDEYE" ? 69 : value == "ON" ? 1 : 0;
                AddTag(exif, 37385, tdfUnsignedShort, Variant(flash));
            } else if (SameText(name, "LENSFRANGE")) {
                std::string text = value;
                const std::string aperture = Trim(valueOf("LENSARANGE"));
                // A range "18-50" with "2.8-4.5" gives "18-50 (2.8-4.5)"; without an aperture
                // range no brackets are added.
                if (!aperture.empty()) text += " (" + valueOf("LENSARANGE") + ")";
                AddTag(exif, 61152, tdfAsciiString, Variant(text));
            } else if (SameText(name, "ISO")) {
                const double number = X3FNumber(value, valid);
                if (valid) AddTag(exif, 34855, tdfUnsignedShort, Variant(int64_t(number)));
            }
        }
    }

    // True means the header's size and rotation are not needed: either preview mode is on, or the
    // preview JPEG brought its own EXIF. The stream's position is restored in both cases.
    bool ReadPreview() {
        const int64_t keep = Stream->Position();
        bool result = false;
        if (SeekDirectory(Stream)) ReadDirectory("IMA2");
        if (Tif->LoadX3FPreview()) {
            result = true;
        } else if (TDataMemoryStream* thumb = Tif->ThumbStream(); thumb && thumb->Size() > 0) {
            // ReadJpeg works on a separate copy, so dropping the EXIF and the directories first
            // cannot take its input away.
            TMemoryStream copy;
            copy.CopyFrom(thumb, 0);
            copy.SetPosition(0);
            Tif->RemoveExif();
            // The preview's own directories take the place of what the header gave.
            Tif->IFDs()->Clear();
            Tif->ReadJpeg(&copy, false);
            result = Tif->HasExif();
            // The list was just cleared and Main() takes its first item for granted, so the
            // directories are made anew before the header and properties are written.
            if (!result) Tif->CreateExif();
        }
        Stream->SetPosition(keep);
        return result;
    }

    void ReadSize() {
        Stream->SetPosition(28);
        const uint32_t width = ReadLE32(Stream);
        const uint32_t height = ReadLE32(Stream);
        SetShort(256, width);
        SetShort(257, height);
    }

    void ReadRotation() {
        Stream->SetPosition(36);
        const uint32_t rotation = ReadLE32(Stream);
        // Degrees become EXIF orientation values; any other number, zero included, counts as
        // upright.
        const int orientation = rotation == 90 ? 6 : rotation == 180 ? 3 : rotation == 270 ? 8 : 1;
        SetShort(274, orientation);
    }

    // Unlike AddTag, this overwrites a tag already in the main directory and also resets its
    // format.
    void SetShort(int number, int64_t value) {
        TTifTag* tag = Main()->FindTag(number);
        if (!tag) tag = Main()->AddTag(number, tdfUnsignedShort);
        tag->SetDataFormat(tdfUnsignedShort);
        tag->SetValue(Variant(value));
    }
};

void TTif::ReadX3F(TStream* stream) {
    FByteOrder = tboIntel;
    stream->SetPosition(0);
    if (ReadFourCC(stream) != "FOVb") return;
    CreateExif();
    TX3FReader reader{this, stream};
    if (reader.ReadPreview()) {
        if (FLoadX3FPreview) return;
    } else {
        // ReadSize and ReadRotation together read bytes 28 to 39, so 40 bytes are the least they
        // need.
        if (stream->Size() < 40) return;
        stream->SetPosition(4);
        uint8_t words[4];
        stream->ReadBuffer(words, 4);
        const int first = words[0] | words[1] << 8;
        const int second = words[2] | words[3] << 8;
        reader.ReadSize();
        reader.ReadRotation();
        if (second / 10.0 + first < 2.1) return;
    }
    // The properties come in a second pass over the directory, after preview and header, because
    // AddTag leaves the values set by those in place.
    if (SeekDirectory(stream)) reader.ReadDirectory("PROP");
}

} // namespace zf
