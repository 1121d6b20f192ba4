// What TTif answers about the picture and the camera: make, model, serial number, colour space, exposure,
// ISO, lens, white balance and dimensions, each looked up where the makers keep it; the label=value dump;
// tag texts by number and by name; the summaries and the photo dates.

#include <algorithm>
#include <cmath>

#include "framework/stream_classes.h"
#include "framework/wide_file.h"
#include "helpers/files/file_times.h"
#include "helpers/number_ranges.h"
#include "helpers/number_texts.h"
#include "metadata/exif_dates.h"
#include "metadata/jpg_markers.h"
#include "metadata/swapped_io.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "metadata/value_texts.h"
#include "rtl/date_format.h"
#include "rtl/file_stream.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Answers questions about the picture from the directories the container already holds, often
// trying a standard tag first and then the maker note's own tags, chosen by the start of the make.
// A tag number or name is looked up as a row in one of several numbered tables, and
// TranslateExifValue makes the text from the tag and that row. Calls run both ways: TagValueByName
// passes computed names such as ISO to the methods that find them, and some of those come back to
// it with a maker-note mask, so names and flags must not lead round in a circle. Reading normally
// comes first, but ISOValue can ask for a Nikon note to be read and the JPEG size search can call
// Load. The size text is kept in FImgDimensions.
bool IsNumber(const std::string& text) { return !text.empty() && IsValidNumberString(text, false); }

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as an empty one is found at every
// position.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Empty items are kept, because callers pick items by position: "1,,3" gives three items, and an
// empty text gives one empty item.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        items.push_back(Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// n/d as a decimal taken to digits places, in its shortest form; other texts stay.
std::string FractionText(const std::string& item, int digits) {
    const size_t slash = item.find('/');
    if (slash == std::string::npos) return item;
    int64_t n = 0, d = 0;
    // A part that is not a whole number leaves the item as it was, so a text such as "n/a" passes
    // through unchanged.
    if (!TryStrToInt64(Trim(item.substr(0, slash)), n) || !TryStrToInt64(Trim(item.substr(slash + 1)), d)) return item;
    // A zero denominator cannot be divided by and is answered as "0", which LensInformation takes
    // as an aperture that is not known.
    if (d == 0) return "0";
    return FloatToStr(RoundToPrecision(static_cast<double>(n) / static_cast<double>(d), digits));
}

// The key is the make's first five characters, trimmed, as MakerKey builds it. That is why SONY
// stands here with four letters: "SONY " loses its blank. The comparison ignores case, and -1
// means that there is no table for the maker.
int MakerTableOf(const std::string& key) {
    static const std::pair<const char*, int> tables[] = {
        {"CANON", 5},  {"NIKON", 4},  {"CASIO", 17}, {"OLYMP", 15}, {"FUJIF", 18}, {"PANAS", 19}, {"LEICA", 19},
        {"SEIKO", 20}, {"SANYO", 21}, {"MINOL", 22}, {"KONIC", 22}, {"SONY", 24},  {"PENTA", 25}, {"RICOH", 25}};
    for (const auto& [name, table] : tables)
        if (SameText(key, name)) return table;
    return -1;
}

// Puts the word together low byte first, whatever the byte order of the file. Reading past the end
// raises, and WhiteBalanceTemp turns that into its default.
uint32_t Word16At(TDataMemoryStream* data, int64_t at) {
    if (at + 2 > data->Size()) throw Exception("short colour data");
    const auto* b = static_cast<const uint8_t*>(data->Memory());
    return b[at] | (b[at + 1] << 8);
}

} // namespace

// --- camera values --------------------------------------------------------------------------------

std::string TTif::MakerKey() { return Trim(CameraMake().substr(0, 5)); }

// Tag 271 has to have a row in table 0, 1 or 2. Without one TagValue would go on to the maker
// table, ask MakerKey for the make and so come back here without end.
std::string TTif::CameraMake() { return TagValue(271); }
std::string TTif::CameraModel() { return TagValue(272); }

// The standard tag 42033 in the main or EXIF directories wins. Only without it is the maker note
// asked, under the name that the maker's table uses, and a DNG file has one more tag as the last
// resort.
std::string TTif::CameraSerialNumber() {
    if (TTifTag* tag = FindTag(42033, 3)) return VarToStr(tag->Value());
    const std::string make = UpperCase(Trim(CameraMake()));
    std::string result;
    // Mask 32 limits the search to the maker note. The names used here must differ from
    // "CameraSerialNumber", since TagValueByName answers that one by calling this method.
    auto byName = [&](const char* name) { return TagValueByName(name, 32); };
    if (StartsText("NIKON", make)) {
        result = byName("SerialNumber");
        if (result.empty()) result = byName("SerialNumber_Type2");
    } else if (StartsText("OLYMP", make)) {
        result = byName("SerialNumber");
        // Olympus can keep the number one level deeper: tag 8208 of the note carries a directory
        // of its own, whose tag 257 is translated with table 16 and not with the maker's table 15.
        if (result.empty())
            if (TTifTag* equipment = FMakerNotesIFD->FindTag(8208))
                if (equipment->TagIFD())
                    if (TTifTag* serial = equipment->TagIFD()->FindTag(257)) {
                        TTagEntry row;
                        if (FindTableEntry(16, 257, row)) TranslateExifValue(serial, row, result);
                    }
    } else if (StartsText("SONY", make) || StartsText("MINOL", make) || StartsText("KONIC", make)) {
        result = byName("SerialNumber");
    } else if (StartsText("PENTA", make) || StartsText("RICOH", make) || StartsText("PANAS", make) ||
               StartsText("LEICA", make)) {
        result = byName("InternalSerialNumber");
    } else if (StartsText("CANON", make)) {
        result = byName("ModelSerialNumber");
    }
    if (result.empty() && IsDng()) result = TagValueByName("DNGCameraSerialNumber", AllIFDKindFlags);
    return result;
}

// The EXIF tag settles the answer for other makers, with sRGB when it is missing. For Nikon it is
// just the fallback, since the maker note's tags 30 and 141 are asked after it and take
// precedence.
std::string TTif::ColorSpace() {
    std::string result = "sRGB";
    const bool nikon = StartsText("NIKON", Trim(CameraMake()));
    if (TTifTag* tag = FindTag(40961, 3)) {
        TTagEntry row;
        if (FindExifTagEntry(40961, row)) TranslateExifValue(tag, row, result);
        if (!nikon) return result;
    }
    if (!nikon) return result;
    TTagEntry row;
    // Tag 30 counts only when its raw text is a number. Its translation is then final, even if it
    // is empty because table 4 has no row for it.
    if (TTifTag* mode = FMakerNotesIFD->FindTag(30); mode && IsNumber(Trim(mode->RawTagValue()))) {
        std::string text;
        if (FindTableEntry(4, 30, row)) TranslateExifValue(mode, row, text);
        return text;
    }
    if (TTifTag* mode = FMakerNotesIFD->FindTag(141)) {
        // The mode text is matched by its beginning, with or without a blank before the digit, so
        // "MODE1a" and "Mode 1" both give sRGB. Another text falls through to the EXIF answer.
        const std::string raw = UpperCase(Trim(mode->RawTagValue()));
        if (raw.starts_with("MODE1") || raw.starts_with("MODE 1")) return "sRGB";
        if (raw.starts_with("MODE2") || raw.starts_with("MODE 2")) return "AdobeRGB";
        if (raw.starts_with("MODE3") || raw.starts_with("MODE 3")) return "sRGB";
    }
    return result;
}

// Answers a program number as text, not its translated name. Without tag 34850 the Canon settings
// list in maker-note tag 1 is converted to such a number, and "0" stands for not known.
std::string TTif::ExposureProgram() {
    std::string result = "0";
    if (TTifTag* tag = FindTag(34850)) return VarToStr(tag->Value());
    if (!StartsText("CANON", Trim(CameraMake()))) return result;
    TTifTag* settings = FMakerNotesIFD->FindTag(1);
    if (!settings) return result;
    const std::vector<std::string> items = SplitCommas(VarToStr(settings->Value()));
    // Item 20 is the highest one read below, so the list needs at least 21 items.
    if (items.size() < 21) return result;
    static const std::pair<const char*, const char*> mode[] = {{"0", "0"}, {"1", "2"}, {"2", "4"}, {"3", "3"},
                                                              {"4", "1"}, {"5", "3"}, {"6", "1"}};
    // Converts Canon's numbering to the one tag 34850 uses: "1" becomes "2", and both "4" and "6"
    // become "1". A value outside the table leaves "0".
    for (const auto& [from, to] : mode)
        if (items[20] == from) result = to;
    const std::string& easy = items[11];
    int32_t n = 0;
    // Item 11 is looked at last so that it overrides what item 20 gave. With "1" in item 20 and
    // "2" in item 11 the answer is "8", not "2". Values of "8" and "9" have their own answers, and
    // numbers above 9 share "5".
    if (easy == "2") result = "8";
    else if (easy == "8") result = "7";
    else if (easy == "9") result = "6";
    else if (TryStrToInt(easy, n) && n > 9) result = "5";
    return result;
}

std::string TTif::ExposureTime() {
    std::string result = TagValueByName("ExposureTime");
    if (result.empty()) result = TagValueByName("ShutterSpeedValue");
    return result;
}

std::string TTif::ISOValue() {
    // Reads the tag directly and not through TagValue, because TagValue and TagValueByName call
    // this method when their own text for tag 34855 comes out empty.
    if (TTifTag* tag = FindTag(34855)) return VarToStr(tag->Value());
    const std::string make = Trim(CameraMake());
    if (StartsText("NIKON", make)) {
        // If no maker-note tag is held yet but the EXIF directory has the raw note, tag 37500, the
        // note is read now so that tag 2 can be found.
        if (FMakerNotesIFD->Tags()->Count() == 0 && FindTag(37500, 2)) ReadMakerNotes(nullptr, nullptr, 0);
        TTifTag* tag = FMakerNotesIFD->FindTag(2);
        if (!tag) return {};
        std::string text = VarToStr(tag->Value());
        const size_t comma = text.find(',');
        // The value can be a pair, of which the larger number is taken: "0, 400" gives "400". If
        // either half is not a whole number, the whole text stays as it is.
        if (comma != std::string::npos) {
            int64_t a = 0, b = 0;
            if (TryStrToInt64(Trim(text.substr(0, comma)), a) && TryStrToInt64(Trim(text.substr(comma + 1)), b))
                text = IntToStr(std::max(a, b));
        }
        return text;
    }
    if (StartsText("CANON", make)) {
        TStringList lines;
        // For Canon the value is searched in the finished dump, because single settings can be
        // packed inside a record tag and appear as lines of their own only after translation. This
        // makes the call much dearer than a plain tag lookup.
        DumpExif(&lines, AllIFDKindFlags, false);
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string& line = lines.Strings(i);
            // The first matching line decides. What follows the delimiter is the answer, and a
            // matching line without the delimiter ends the search with an empty one.
            if (StartsText("ISO" + DexifDelim, line) || StartsText("ISO Setting", line)) {
                const size_t at = line.find(DexifDelim);
                return at == std::string::npos ? std::string() : line.substr(at + DexifDelim.size());
            }
        }
        return {};
    }
    // These two makers have the value in tag 23 of the main directories (mask 1), not in the maker
    // note.
    if (StartsText("PANAS", make) || StartsText("LEICA", make))
        if (TTifTag* tag = FindTag(23, 1)) return tag->RawTagValue();
    return {};
}

// Tries the lens name in tag 42036, then the four-part specification in tag 42034, and only then
// the maker note. The first of the two standard tags that is present ends the search, even if its
// text is empty.
std::string TTif::LensInformation() {
    std::string result;
    if (TTifTag* tag = FindTag(42036, 3)) return VarToStr(tag->Value());
    if (TTifTag* spec = FindTag(42034, 3)) {
        const std::string value = VarToStr(spec->Value());
        const std::vector<std::string> items = SplitCommas(value);
        // The specification is two focal lengths and two apertures. A value with another number of
        // items cannot be split up and is given back as it stands.
        if (items.size() != 4) return value;
        const std::string f1 = FractionText(items[0], 2), f2 = FractionText(items[1], 2);
        const std::string a1 = FractionText(items[2], 1), a2 = FractionText(items[3], 1);
        // Equal ends are shown once. The items "24/1, 70/1, 28/10, 28/10" become 24, 70, 2.8 and
        // 2.8, and the result is "24-70mm  F2.8".
        result = (f1 == f2 ? f1 : f1 + "-" + f2) + "mm";
        result = ReplaceAll(result, ".00", "");
        // An aperture of "0", which a zero denominator also gives, is left out, so that no "F0" is
        // shown.
        if (a1 != "0") result += ReplaceAll("  F" + (a1 == a2 ? a1 : a1 + "-" + a2), ".0", "");
        return result;
    }
    const std::string make = UpperCase(Trim(CameraMake()));
    // The last argument, tagOnly, is needed here: without it TagValueByName would answer
    // "LensInformation" for a DNG file by calling this method again, without end.
    auto byName = [&](const char* name) { return TagValueByName(name, 32, true); };
    if (StartsText("NIKON", make)) {
        result = byName("LensInformation");
    } else if (StartsText("SIGMA", make)) {
        if (TTifTag* tag = FindTag(61152)) result = VarToStr(tag->Value());
    } else if (StartsText("CANON", make)) {
        result = byName("CanonLensModel");
        if (result.empty()) {
            // The lens type is used only if the setting allows it and its translation is more than
            // a bare number. Otherwise the lens is described by its focal lengths.
            if (TifSettings().UseCanonLensType) {
                result = byName("LensType");
                if (!result.empty() && !IsNumber(result)) return result;
            }
            std::string shortF = byName("LensShortFocal"), longF = byName("LensLongFocal");
            const std::string units = byName("LensFocalUnits");
            double s = 0, l = 0, u = 0;
            const bool numbers = TryStrToFloat(shortF, s) && TryStrToFloat(longF, l);
            // The focal lengths are divided by the unit when that is a number above 1, which also
            // rules out dividing by zero. Values of 7400 and 44400 with a unit of 1000 give
            // "7.40-44.40mm".
            if (numbers && TryStrToFloat(units, u) && u > 1) {
                shortF = FormatFloat("0.00", s / u);
                longF = FormatFloat("0.00", l / u);
                s /= u;
                l /= u;
            }
            // A long end below the short end is no usable range, so the long value is shown for
            // both ends. The numbers compared were divided by the same unit, so the comparison
            // holds with and without units.
            if (numbers && l < s) shortF = longF;
            result = ReplaceAll(shortF + "-" + longF + "mm", ".00", "");
        }
    } else if (StartsText("PENTA", make) || StartsText("RICOH", make)) {
        result = byName("LensType");
    } else if (StartsText("OLYMP", make)) {
        // As with the serial number, the lens is in the directory under tag 8208, here as tag 513,
        // and is translated with table 16.
        if (TTifTag* equipment = FMakerNotesIFD->FindTag(8208); equipment && equipment->TagIFD())
            if (TTifTag* lens = equipment->TagIFD()->FindTag(513)) {
                TTagEntry row;
                if (FindTableEntry(16, 513, row)) TranslateExifValue(lens, row, result);
            }
    } else if (StartsText("FUJIF", make)) {
        const std::string minF = ReplaceAll(byName("MinFocalLength"), "mm", "");
        const std::string maxF = ReplaceAll(byName("MaxFocalLength"), "mm", "");
        // A range needs both ends. The apertures, too, are added only if both are there, and equal
        // ones are shown once.
        if (!minF.empty() && !maxF.empty()) {
            result = ReplaceAll(minF == maxF ? minF : minF + "-" + maxF, ".00", "");
            const std::string a1 = byName("MaxApertureAtMinFocal"), a2 = byName("MaxApertureAtMaxFocal");
            if (!a1.empty() && !a2.empty()) result += "  F" + (a1 == a2 ? a1 : a1 + "-" + a2);
        }
    } else if (StartsText("MINOL", make) || StartsText("KONIC", make) || StartsText("SONY", make)) {
        result = byName("LensID");
    }
    if ((result.empty() || result == "- mm") && IsDng() && FindTag(50736))
        result = TagValueByName("DNGLensInfo", AllIFDKindFlags, true);
    return result;
}

// 5504 is the answer whenever no temperature can be found: for another maker than Canon, a missing
// tag, an unknown version, or data that are too short or cannot be converted.
int TTif::WhiteBalanceTemp() {
    try {
        if (!StartsText("CANON", Trim(CameraMake()))) return 5504;
        if (TTifTag* color = FMakerNotesIFD->FindTag(16385); color && color->Data()->Size() >= 8) {
            TDataMemoryStream* data = color->Data();
            const std::string model = CameraModel();
            // These models are recognised by name and must be tested before the version word is
            // read, because their value lies at byte 58 and the version is not consulted for them.
            for (const char* m : {"20D", "350D", "REBEL XT", "Kiss Digital N"})
                if (ContainsText(model, m)) return static_cast<int>(Word16At(data, 58));
            if (ContainsText(model, "G10")) return static_cast<int>(Word16At(data, 150));
            const uint32_t version = Word16At(data, 0);
            // For other models the first word is a version, and the offset 134 is used for
            // versions 1 to 7 only. Another version may arrange the block differently, so the
            // default is answered.
            return version >= 1 && version <= 7 ? static_cast<int>(Word16At(data, 134)) : 5504;
        }
        // Reached only when tag 16385 is missing or holds fewer than 8 bytes. A value that does
        // not convert to a number raises and ends in the default.
        if (TTifTag* tag = FMakerNotesIFD->FindTag(174)) return VarToStr(tag->Value()).empty() ? 5504 : tag->Value().AsInteger();
    } catch (const std::exception&) {
    }
    return 5504;
}

std::string TTif::Dimensions() {
    // For a JPEG the size comes from the file's frame header and is then reused from
    // FImgDimensions, so a changed file needs that field cleared. A .thm file counts as a JPEG too
    // but takes the way through the tags below.
    if (IsJpeg() && !SameText(WideExtractFileExt(FFileName), ".thm")) {
        if (!FImgDimensions.empty()) return FImgDimensions;
        FImgDimensions = JpegDynamicDimensions();
        return FImgDimensions;
    }
    std::string w, h;
    // In a DNG the first main directory may describe just a small preview, so the widest of its
    // sub-directories is taken. Of equal widths the first one wins, and a directory whose width is
    // missing or not a single whole number is passed over.
    if (IsDng() && FIFDs->Count() > 0 && FIFDs->Items(0)->SubIFDs()->Count() > 0) {
        TTifIFDs* subs = FIFDs->Items(0)->SubIFDs();
        int64_t best = -1;
        for (int i = 0; i < subs->Count(); ++i) {
            TTifTag* width = subs->Items(i)->FindTag(256);
            if (!width || !VarIsOrdinal(width->Value())) continue;
            if (width->Value().AsInt64() > best) {
                best = width->Value().AsInt64();
                w = VarToStr(width->Value());
                TTifTag* height = subs->Items(i)->FindTag(257);
                h = height ? VarToStr(height->Value()) : std::string();
            }
        }
    }
    auto valueOf = [this](int number) {
        TTifTag* tag = FindTag(number);
        return tag ? VarToStr(tag->Value()) : std::string();
    };
    // Width and height fall back to the EXIF tags 40962 and 40963 separately, so one missing value
    // does not discard the other.
    if (w.empty()) {
        w = valueOf(256);
        h = valueOf(257);
        if (w.empty()) w = valueOf(40962);
        if (h.empty()) h = valueOf(40963);
    }
    if (IsRaw()) {
        std::string fromTable;
        RawDynamicDimensions(fromTable);
        // For a RAW file the camera table overrides what the tags said, since it gives the
        // developed size. "4288x2848" is split at the "x" into both numbers.
        if (!fromTable.empty()) {
            const size_t x = fromTable.find('x');
            if (x != std::string::npos) {
                w = fromTable.substr(0, x);
                h = fromTable.substr(x + 1);
            }
        }
    }
    // Last resort for Panasonic RAW files, which have the width in tag 7 and the height in tag 6
    // of the main directory.
    if (IsRaw() && w.empty() && StartsText("PANAS", Trim(CameraMake()))) {
        TTifTag* tw = FindTag(7, 1);
        TTifTag* th = FindTag(6, 1);
        w = tw ? VarToStr(tw->Value()) : std::string();
        h = th ? VarToStr(th->Value()) : std::string();
    }
    std::string result;
    if (!w.empty()) {
        result = w + "x" + h;
        if (TTifTag* o = FindTag(274)) {
            const std::string text = VarToStr(o->Value());
            int32_t n = 0;
            // The size is given as the picture is seen: if the orientation turns it by a quarter,
            // "4000x3000" becomes "3000x4000".
            if (TryStrToInt(Trim(text), n) && OrientationSwapsAxes(static_cast<uint8_t>(n))) result = h + "x" + w;
        }
    }
    // Stored for other kinds of file as well, but the test at the top reuses it only for JPEG
    // names, so here the size is worked out anew on every call.
    FImgDimensions = result;
    return result;
}

// Other kinds are handed to Dimensions, which calls back here only for JPEG names, so the two do
// not loop. A file that does not exist gives "-1x-1".
std::string TTif::JpegDynamicDimensions() {
    if (!IsJpeg()) return Dimensions();
    int32_t width = -1, height = -1;
    if (WideFileExists(FFileName)) {
        TFileStream file(FFileName, fmOpenRead | fmShareDenyNone);
        JpegDynamicDimensionsFromStream(&file, width, height);
    }
    return Format("%dx%d", {width, height});
}

// Walks the JPEG segments up to the first frame header and reads the size there, then swaps it if
// the orientation asks for it. Both values are -1 when no frame is found, and the stream's
// position is put back.
void TTif::JpegDynamicDimensionsFromStream(TStream* stream, int32_t& width, int32_t& height) {
    width = height = -1;
    const int64_t keep = stream->Position();
    try {
        uint8_t b[2] = {0, 0};
        if (stream->Read(b, 2) == 2 && b[0] == 0xFF && b[1] == 0xD8) {
            for (;;) {
                uint32_t code = 0, length = 0;
                // The two bytes are only looked at and then stepped back over, because the marker
                // is read again as one word below. Anything but 0xFF, or the end-of-image marker,
                // ends the walk.
                if (stream->Read(b, 2) != 2) break;
                stream->Seek(-2, soCurrent);
                if (b[0] != 0xFF || b[1] == 0xD9) break;
                const int64_t start = stream->Position();
                ReadWordSwapped(stream, code, true);
                ReadWordSwapped(stream, length, true);
                if (length == 0) break;
                // In a frame header one byte of sample precision follows the length, then the
                // height and after it the width. Reading them in the other order would swap the
                // size.
                if (IsJpgFrameMarker(code)) {
                    stream->Seek(1, soCurrent);
                    uint32_t hh = 0, ww = 0;
                    ReadWordSwapped(stream, hh, true);
                    ReadWordSwapped(stream, ww, true);
                    height = static_cast<int32_t>(hh);
                    width = static_cast<int32_t>(ww);
                    break;
                }
                // A segment's length counts its own two bytes but not the two of the marker. A
                // segment at 2 with length 16 is therefore followed by the next marker at 20.
                const int64_t next = start + 2 + length;
                if (next > stream->Size()) break;
                stream->SetPosition(next);
            }
        }
    } catch (const Exception&) {
        // What was found stays.
    }
    stream->SetPosition(keep);
    // The size alone may lie on its side, so the orientation is needed. If nothing has been loaded
    // yet, the file is read for that one tag. This goes by FFileName, not by the stream passed in.
    if (!FindTag(274) && FIFDs->Count() == 0 && WideFileExists(FFileName)) {
        auto filter = MakeOwned<TTifTags>();
        filter->Add()->SetTagNumber(274);
        // The filter and the cache mode are changed for this one load. With tcLoad alone the cache
        // may be read, but this partial reading is not stored in it as if it were whole. The field
        // must be set back before the local filter is destroyed.
        TTifTags* keepFilter = FReadSpecificTags;
        const TTifCacheModes keepCache = FUseCache;
        FReadSpecificTags = filter.get();
        FUseCache = TTifCacheModes{tcLoad};
        try {
            Load(true, false);
        } catch (const Exception&) {
        }
        FReadSpecificTags = keepFilter;
        FUseCache = keepCache;
    }
    if (TTifTag* o = FindTag(274)) {
        int32_t n = 0;
        if (TryStrToInt(Trim(VarToStr(o->Value())), n) && OrientationSwapsAxes(static_cast<uint8_t>(n)))
            std::swap(width, height);
    }
}

TTifTag* TTif::FindExifValue(const std::string& name) const {
    // The EXIF directory goes first, so its value wins over one of the same name in the main
    // directories, which are searched in their order.
    if (TTifTag* tag = FExifIFD->FindValue(name)) return tag;
    for (int i = 0; i < FIFDs->Count(); ++i)
        if (TTifTag* tag = FIFDs->Items(i)->FindValue(name)) return tag;
    return nullptr;
}
TTifTag* TTif::FindGPSValue(const std::string& name) const { return FGPSIFD->FindValue(name); }
TTifTag* TTif::FindIPTCValue(const std::string& name) const { return FIPTCIFD->FindValue(name); }
// The order settles which value wins when names coincide: EXIF and main directories, then IPTC,
// then GPS. Maker notes are not searched.
TTifTag* TTif::FindValue(const std::string& name) const {
    if (TTifTag* tag = FindExifValue(name)) return tag;
    if (TTifTag* tag = FindIPTCValue(name)) return tag;
    return FindGPSValue(name);
}

// --- dump -----------------------------------------------------------------------------------------

void TTif::DumpIFD(TStrings* lines, TTifIFD* ifd, int tableNumber, bool showUnknown, bool iptcGroup) {
    bool added = false;
    for (int i = 0; i < ifd->Tags()->Count(); ++i) {
        TTifTag* tag = ifd->Tags()->Items(i);
        // Tags with more than 3072 bytes of data are left out of the dump, even when unknown tags
        // are asked for.
        if (tag->Data()->Size() > 3072) continue;
        TTagEntry row;
        if (FindTableEntry(tableNumber, tag->TagNumber(), row) && row.Tag != 0 && std::string(row.Name) != "Skip") {
            const std::string label = *row.Desc ? row.Desc : row.Name;
            std::string value;
            TranslateExifValue(tag, row, value);
            if (label.empty() && value.empty()) continue;
            // A translation that holds "INLINE;" is a packed record already turned into lines of
            // its own. They are added without this tag's label, and a lone "=" marks the end of
            // the group.
            const size_t inl = value.find("INLINE;");
            if (inl != std::string::npos) {
                TStringList items;
                items.SetText(value.substr(inl + 7));
                for (int k = 0; k < items.Count(); ++k) lines->Add(items.Strings(k));
                lines->Add("=");
            } else if (iptcGroup && tag->IsIPTCMultiTag()) {
                TStringList items;
                items.SetText(value);
                for (int k = 0; k < items.Count(); ++k)
                    lines->Add(label + Format(" (%d)", {k + 1}) + "=" + items.Strings(k));
            } else {
                lines->Add(label + "=" + value);
            }
            added = true;
        } else if (!FindTableEntry(tableNumber, tag->TagNumber(), row) && showUnknown) {
            lines->Add("0x" + IntToHex(tag->TagNumber(), 4) + " (" + IntToStr(tag->TagNumber()) + ")=" +
                       tag->RawTagValue());
            added = true;
        }
    }
    if (added) lines->Add("=");
}

void TTif::DumpExif(TStrings* lines, int sections, bool showUnknown) {
    if (!HasMetaData()) return;
    static const char* orders[] = {"Unknown byte order", "Intel byte order", "Motorola byte order",
                                   "THIS EXIF IS DERIVED FROM THE CATALOG"};
    // Indexed by the byte-order value itself, so these texts must stay in the order of the
    // TTifByteOrder values.
    lines->SetValues("Info", orders[FByteOrder]);
    if (sections & 1) {
        lines->SetValues("eXtensible Metadata (XMP) Exists?", HasXMP() ? "Yes" : "No");
        for (int i = 0; i < FIFDs->Count(); ++i) DumpIFD(lines, FIFDs->Items(i), 0, showUnknown, false);
    }
    if (sections & 2) {
        DumpIFD(lines, FExifIFD, 0, showUnknown, false);
        if (IsJpeg() && HasJPGComment()) {
            lines->SetValues("JPG Comment", JPGCommentString());
            lines->Add("=");
        }
    }
    if (sections & 16) DumpIFD(lines, FGPSIFD, 1, showUnknown, false);
    if ((sections & 32) && FindTag(271)) {
        const std::string key = UpperCase(MakerKey());
        int table = MakerTableOf(key);
        // Nikon uses two different tables. The type found while reading the note decides, and
        // without one the EXIF version does: "0220" is above 210 and picks table 4, while "0210"
        // picks table 3.
        if (key == "NIKON") {
            const std::string kind = FMakerNotesIFD->IFDType();
            if (kind == "1") table = 3;
            else if (kind == "2" || kind == "3") table = 4;
            else {
                TTifTag* version = FindTag(36864);
                int32_t v = 0;
                table = version && TryStrToInt(Trim(VarToStr(version->Value())), v) && v > 210 ? 4 : 3;
            }
        }
        if (table >= 0) DumpIFD(lines, FMakerNotesIFD, table, showUnknown, false);
        lines->Add("=");
    }
    if (sections & 4) {
        lines->Add("=");
        if (HasIPTC()) {
            lines->SetValues("IPTC Segment Available?", "Yes");
            DumpIFD(lines, FIPTCIFD, 2, showUnknown, true);
        }
    }
}

// --- values by name -------------------------------------------------------------------------------

std::string TTif::TagValue(int tag, int kinds) {
    TTagEntry row;
    bool found = false;
    // The first table that has a row for the number decides the translation. The same number can
    // mean different things in the GPS, IPTC and maker tables, so a caller after one of those
    // should pass a narrow mask.
    if (kinds & 3) found = FindTableEntry(0, tag, row);
    if (!found && (kinds & 16)) found = FindTableEntry(1, tag, row);
    if (!found && (kinds & 4)) found = FindTableEntry(2, tag, row);
    if (!found && (kinds & 32)) {
        const int table = MakerTableOf(MakerKey());
        if (table >= 0) found = FindTableEntry(table, tag, row);
    }
    // A tag without a row in the tables asked gives an empty text even if the file has it.
    // TagValueRaw and RawTagText do without a row.
    if (!found) return {};
    std::string result;
    if (TTifTag* t = FindTag(tag, kinds)) TranslateExifValue(t, row, result);
    if (result.empty() && row.Tag == 34855) result = ISOValue();
    return result;
}

std::string TTif::RecordItemValue(int tableNumber, int recordTag, int makerTable, const TTagEntry& row) {
    (void)tableNumber;
    // Some makers pack many settings into one tag. The whole record is translated into a list of
    // labelled items, and the wanted one is picked out by its label.
    TTifTag* record = FMakerNotesIFD->FindTag(recordTag);
    if (!record) return {};
    TTagEntry recordRow;
    if (!FindTableEntry(makerTable, recordTag, recordRow)) return {};
    std::string text;
    TranslateExifValue(record, recordRow, text);
    const size_t at = text.find("INLINE;");
    if (at != std::string::npos) text = text.substr(at + 7);
    TStringList items;
    items.SetCommaText(text);
    // The label must be written just as the translation writes it, the description or else the
    // name, followed by the delimiter. The delimiter also keeps "ISO" from matching an item such
    // as "ISO Speed".
    const std::string label = std::string(*row.Desc ? row.Desc : row.Name) + DexifDelim;
    for (int i = 0; i < items.Count(); ++i)
        if (StartsText(label, items.Strings(i))) return Trim(items.Strings(i).substr(label.size()));
    return {};
}

void TTif::TagValueByName(const std::string& name, int kinds, std::string& text, bool tagOnly) {
    text.clear();
    try {
        const std::string key = UpperCase(MakerKey());
        std::string wanted = name;
        // Lens names lead to the combined search in LensInformation, except for Nikon files that
        // are not DNG, whose note has a row of that name. With tagOnly set this step is skipped,
        // which LensInformation relies on.
        if (!tagOnly && (IsDng() || key != "NIKON") && (SameText(name, "LensInformation") || SameText(name, "LensInfo"))) {
            text = LensInformation();
            return;
        }
        if (key == "NIKON" && SameText(name, "LensInfo")) wanted = "LensInformation";
        // From here on come names whose values are worked out and not read from one tag. They are
        // answered whatever the kinds mask says.
        if (SameText(wanted, "ISO") || SameText(wanted, "ISOSpeedRatings")) { text = ISOValue(); return; }
        if (SameText(wanted, "CameraSerialNumber")) { text = CameraSerialNumber(); return; }
        if (SameText(wanted, "ColorTemperature")) { text = IntToStr(WhiteBalanceTemp()); return; }
        if (SameText(wanted, "ImageDimension")) { text = Dimensions(); return; }
        if (SameText(wanted, "JPGComment")) { text = JPGCommentString(); return; }
        if (SameText(wanted, "ColorSpace")) { text = ColorSpace(); return; }
        if (SameText(wanted, "XMPExists")) { text = HasXMP() ? "Yes" : "No"; return; }

        TTagEntry row;
        bool found = false;
        if (kinds & 3) found = FindTableEntryByName(0, wanted, row);
        if (!found && (kinds & 16)) found = FindTableEntryByName(1, wanted, row);
        if (!found && (kinds & 4)) found = FindTableEntryByName(2, wanted, row);
        if (!found && (kinds & 32)) {
            if (key == "CANON") {
                found = FindTableEntryByName(5, wanted, row);
                // Pairs of a table and the tag of the record its rows describe. If a name is found
                // in table 6, for instance, its value lies inside the record in tag 1, which
                // itself is translated with table 5.
                static const std::pair<int, int> records[] = {{6, 1},   {8, 2},  {7, 4},  {14, 147}, {10, 13},
                                                              {11, 18}, {12, 38}, {9, 5}, {13, 160}};
                for (const auto& [table, recordTag] : records) {
                    if (found) break;
                    if (FindTableEntryByName(table, wanted, row)) {
                        // The row describes an item inside a record, not a tag of its own. The
                        // search therefore ends here even with an empty text, as FindTag with the
                        // row's number could hit an unrelated tag.
                        text = RecordItemValue(table, recordTag, 5, row);
                        return;
                    }
                }
            } else if (key == "MINOL" || key == "KONIC") {
                found = FindTableEntryByName(22, wanted, row) || FindTableEntryByName(23, wanted, row) ||
                        FindTableEntryByName(15, wanted, row);
            } else if (key == "PENTA" || key == "RICOH") {
                found = FindTableEntryByName(25, wanted, row);
                // Table 26 describes the items inside the record in tag 533 and is asked only if
                // the maker's own table does not have the name.
                if (!found && FindTableEntryByName(26, wanted, row)) {
                    text = RecordItemValue(26, 533, 25, row);
                    return;
                }
            } else if (const int table = MakerTableOf(key); table >= 0) {
                found = FindTableEntryByName(table, wanted, row);
            }
        }
        if (!found) return;
        if (TTifTag* tag = FindTag(row.Tag, kinds)) {
            // For these two makers the lens type is translated with its bytes in reverse order.
            // They are turned round in the tag's own memory, hence the second reversal after the
            // translation.
            const bool reverse = (key == "PENTA" || key == "RICOH") && SameText(wanted, "LensType");
            auto* bytes = static_cast<uint8_t*>(tag->Data()->Memory());
            const int64_t size = tag->Data()->Size();
            if (reverse) std::reverse(bytes, bytes + size);
            TranslateExifValue(tag, row, text);
            if (reverse) std::reverse(bytes, bytes + size);
        }
        if (text.empty() && row.Tag == 34855) text = ISOValue();
    } catch (const Exception&) {
        // What was built so far is the answer.
    }
}

std::string TTif::TagValueByName(const std::string& name, int kinds, bool tagOnly) {
    std::string text;
    TagValueByName(name, kinds, text, tagOnly);
    return text;
}

Variant TTif::TagValueRaw(int tag, int kinds) {
    TTifTag* t = FindTag(tag, kinds);
    // A missing tag gives an empty text, not a null value, so a caller cannot tell it from a tag
    // whose text is empty.
    return t ? t->Value() : Variant(std::string());
}

Variant TTif::RawTagText(int tag, int kinds) {
    TTifTag* t = FindTag(tag, kinds);
    if (!t) return Variant(std::string());
    std::string text = t->RawTagValue();
    // An EXIF comment can start with an eight-byte code for its character set. The comparison text
    // is given its length of 8, because it holds zero bytes and would otherwise end after "ASCII".
    if (t->DataFormat() == tdfAsciiString && text.size() >= 8 && text.compare(0, 8, std::string("ASCII\0\0\0", 8)) == 0)
        text = text.substr(8);
    return Variant(text);
}

// --- summaries ------------------------------------------------------------------------------------

void TTif::LongExifStrings(TStrings* list, TStrings* names) {
    if (!list) return;
    try {
        // Empty values are left out here, so the fixed lines appear only when there is something
        // to show. The lines asked for through names are added below even without a value.
        auto set = [list](const std::string& name, const std::string& value) {
            if (!value.empty()) list->SetValues(name, value);
        };
        set("File Name", WideExtractFileName(FFileName));
        if (WideFileExists(FFileName)) {
            TFileStream file(FFileName, fmOpenRead | fmShareDenyNone);
            set("File Size", GetSizeString(file.Size(), 0, true));
            set("File Date", DateTimeToStr(FileModified(FFileName, true)));
        }
        set("Dimensions", Dimensions());
        std::string date;
        PhotoDate(date);
        set("Photo Date", date);
        if (names && names->Count() > 0) {
            for (int i = 0; i < names->Count(); ++i) {
                const std::string line = names->Strings(i);
                std::string label, value;
                // A line without "%" is the name of a tag and is looked up at once. A line with
                // "%" is a template: it is split into label and value here, but its codes are not
                // replaced.
                if (line.find('%') == std::string::npos) {
                    value = TagValueByName(line, AllIFDKindFlags);
                    TTagEntry row;
                    label = FindExifTag(line, row) ? std::string(*row.Desc ? row.Desc : row.Name) : line;
                } else {
                    value = line;
                    const std::string lower = AnsiLowerCase(line);
                    const size_t star = lower.find("*%code");
                    if (StartsText("%code", Trim(line))) {
                        label.clear();
                    } else if (star != std::string::npos) {
                        // The star separates label and template: "Camera*%code" gives the label
                        // "Camera" and the value "%code".
                        label = line.substr(0, star);
                        value = line.substr(star + 1);
                    } else if (!line.empty() && line[0] == '[' && line.find(']') != std::string::npos) {
                        // "[Camera]%x" gives the label "Camera" and the value "%x". In the two
                        // forms after this one the value stays the whole line.
                        const size_t close = line.find(']');
                        label = line.substr(1, close - 1);
                        value = line.substr(close + 1);
                    } else if (line.find(':') == std::string::npos) {
                        // Without a colon the label is the line less its first character, so
                        // "%Model" is labelled "Model". With colons it is what follows the last
                        // one.
                        label = line.substr(1);
                    } else {
                        label = line.substr(line.rfind(':') + 1);
                    }
                }
                list->Add(label + "=" + value);
            }
        } else {
            set("Maker", CameraMake());
            set("Model", CameraModel());
            set("Exposure Time", TagValue(33434));
            set("Focal Length", TagValue(37386));
            set("F-Number", TagValue(33437));
            set("Metering Mode", TagValue(37383));
            set("ISO", ISOValue());
            set("Flash", TagValue(37385));
        }
    } catch (const Exception&) {
    }
}

void TTif::LongExifString(TStrings* names, std::string& text) {
    text.clear();
    TStringList list;
    LongExifStrings(&list, names);
    for (int i = 0; i < list.Count(); ++i) {
        const std::string& line = list.Strings(i);
        const size_t eq = line.find('=');
        // The line is split at its first "=", so further ones stay in the value. A line without
        // any is taken whole as the label. Lines end in a carriage return alone.
        text += line.substr(0, eq) + DexifDelim + (eq == std::string::npos ? "" : line.substr(eq + 1)) + "\r";
    }
}

void TTif::ShortExifString(const std::string& separator, bool labelled, std::string& text) {
    const std::string make = Trim(CameraMake());
    // The hyphen depends on the make only, so a missing make leaves the bare model.
    text = make + (make.empty() ? "" : "-") + Trim(CameraModel());
    auto append = [&](const std::string& label, const std::string& value) {
        if (!text.empty()) text += separator;
        text += label + value;
    };
    TTagEntry row;
    // The first ten characters are the day without the time, as EXIF writes dates as "YYYY:MM:DD
    // HH:MM:SS".
    if (TTifTag* date = FindTag(306)) append(labelled ? "Date: " : "", VarToStr(date->Value()).substr(0, 10));
    for (const auto& [number, label] : {std::pair<int, const char*>{37386, "Focal Length: "},
                                        {33437, "F-Number: "},
                                        {33434, "Exposure Time: "}})
        if (FindTag(number) && FindExifTagEntry(number, row)) append(labelled ? label : "", TagValue(number));
    const std::string iso = ISOValue();
    // Even without labels the number keeps "ISO" in front, as in "ISO400", because a bare 400
    // could not be told from the other values.
    if (!iso.empty()) append(labelled ? "ISO: " : "ISO", iso);
    if (FindTag(37385)) append(labelled ? "Flash: " : "Flash-", TagValue(37385));
}

void TTif::ShortExposureString(const std::string& separator, bool labelled, std::string& text) {
    text.clear();
    auto append = [&](const std::string& label, const std::string& value) {
        if (!text.empty()) text += separator;
        // The label is dropped here when labels are off. The ISO part below is therefore added by
        // hand, since it keeps its "ISO" either way.
        text += (labelled ? label : "") + value;
    };
    TTagEntry row;
    for (const auto& [number, label] : {std::pair<int, const char*>{33437, "F-Number: "},
                                        {33434, "Exposure Time: "},
                                        {37386, "Focal Length: "}})
        if (FindTag(number) && FindExifTagEntry(number, row)) append(label, Trim(TagValue(number)));
    const std::string iso = ISOValue();
    if (!iso.empty()) {
        if (!text.empty()) text += separator;
        text += (labelled ? "ISO: " : "ISO") + iso;
    }
}

// --- dates ----------------------------------------------------------------------------------------

namespace {
// A year of zeros is how a date that was never set is written, so it counts as missing and the
// next tag gets its turn.
bool UsableDate(const std::string& date) { return !date.empty() && date.substr(0, 4) != "0000"; }
} // namespace

void TTif::PhotoDate(std::string& text) {
    // Each date tag stands with the tag of its own fractions of a second: taken, digitized,
    // changed. The first usable date wins, and its fraction is never mixed with another pair's.
    static const std::pair<int, int> pairs[] = {{36867, 37521}, {36868, 37522}, {306, 37520}};
    text.clear();
    for (const auto& [dateTag, subTag] : pairs) {
        const std::string date = TagValue(dateTag);
        if (!UsableDate(date)) continue;
        text = date;
        // A colon at index 2 means that the year has two digits, and it is completed to one of
        // this century.
        if (text.find(':') == 2) text = "20" + text;
        const std::string sub = Trim(TagValue(subTag));
        if (!sub.empty() && IsValidNumberString(sub, false)) text += ":" + sub;
        return;
    }
}

void TTif::PhotoDateDigitized(std::string& text) {
    text.clear();
    std::string sub = Trim(TagValue(37522));
    std::string date = TagValue(36868);
    if (!UsableDate(date)) date = TagValue(36867);
    if (!UsableDate(date)) {
        date = TagValue(306);
        // The changed date has its own fraction, so the one read for the digitized date is
        // replaced along with it.
        sub = Trim(TagValue(37520));
    }
    if (!UsableDate(date)) return;
    text = date;
    if (!sub.empty() && IsValidNumberString(sub, false)) text += ":" + sub;
}

namespace {
TDateTime DateOf(const std::string& text) {
    // 0 stands for no date. The length is tested first, as a full day takes ten characters, and a
    // text that does not start with a year is refused before the conversion is tried.
    if (text.size() < 10 || !IsValidNumberString(text.substr(0, 4), false) || text.substr(0, 4) == "0000") return 0;
    try {
        return ExifDateToDateTime(text);
    } catch (const Exception&) {
        return 0;
    }
}
} // namespace

TDateTime TTif::PhotoExifDate() {
    std::string text;
    PhotoDate(text);
    return DateOf(text);
}

TDateTime TTif::PhotoExifDateDigitized() {
    std::string text;
    PhotoDateDigitized(text);
    return DateOf(text);
}

} // namespace zf
