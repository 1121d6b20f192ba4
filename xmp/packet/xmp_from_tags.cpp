// TXMP built from a picture's tags: file name, main, EXIF, IPTC and GPS directories, lens, exposure and
// colour data, and people names as keywords.

#include <charconv>
#include <cstring>
#include <unordered_set>

#include "framework/local_file_paths.h"
#include "helpers/files/file_times.h"
#include "helpers/string_routines.h"
#include "metadata/exif_dates.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "rtl/date_time.h"
#include "rtl/int_text.h"
#include "framework/stream_classes.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {

namespace {


// Fills a TXMP from the tags of a picture. InitializeFromTif is the way in, and its flags choose
// the parts: ConvertDirectory turns the tags of a directory into properties through the mapping
// model, and the other methods add what needs several tags or a calculation. Order decides who
// wins, since a field claimed in one directory is skipped in the next, while later direct setters
// can replace what is there. People names are merged once the keywords exist, and a RAW file's own
// packet comes last.
constexpr int MainAndExif = 3;
constexpr int IptcKind = 4;
constexpr int GpsKind = 16;
constexpr int MakerNoteKind = 32;

bool OneOf(int64_t n, std::initializer_list<int64_t> set) {
    for (int64_t v : set)
        if (v == n) return true;
    return false;
}

// A missing tag gives an empty text, so a search result can be passed in unchecked.
std::string TagText(TTifTag* tag) {
    return tag ? VarToStr(tag->Value()) : std::string();
}

// The repeated values of one IPTC tag, which the tag holds as one comma text (quoted where a value has a comma).
std::vector<std::string> RepeatedValues(const std::string& text) {
    Owned<TStringList> values(Create<TStringList>());
    // Strict splitting breaks at commas only and not at spaces, so New York,"Bath, Maine" gives
    // New York and Bath, Maine. These settings have to be made before the text is handed over.
    values->SetStrictDelimiter(true);
    values->SetDelimiter(',');
    values->SetQuoteChar('"');
    values->SetDelimitedText(text);
    return values->ToStringArray();
}

// Each comma separates one entry; blank entries are left out.
void AddCommaEntries(const std::string& text, std::vector<std::string>& out) {
    // The list grows over several calls, and a new entry is compared with all of it, ignoring
    // case.
    if (Trim(text).empty()) return;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string entry = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // After the last comma, start moves beyond the end and the loop stops. Ann,,Bob gives Ann,
        // an empty piece that is skipped, and Bob.
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        if (Trim(entry).empty()) continue;
        bool known = false;
        for (const auto& have : out) known = known || AnsiSameText(have, entry);
        if (!known) out.push_back(entry);
    }
}

} // namespace

// Null, empty and white-space values all count as blank. The text test comes last, so a null is
// not turned into text here.
bool TXMP::IsBlankProperty(const std::string& ns, const std::string& name) {
    Variant v = QuickGetProperty(ns, name);
    return VarIsNull(v) || VarIsEmpty(v) || Trim(VarToStr(v)).empty();
}

// onlyMissing reaches ConvertDirectory alone; the other steps set their properties by their own
// rules. A null tif changes nothing.
void TXMP::InitializeFromTif(TTif* tif, bool basic, bool technical, bool iptc, bool final, bool onlyMissing) {
    if (!tif) return;
    std::unordered_set<std::string> filled;
    filled.reserve(1024);
    // The set lives on this stack, and ConvertDirectory reaches it through the member. Reset
    // clears the pointer on every way out, exceptions included, before the set itself is gone.
    FFilledNames = &filled;
    struct Reset {
        std::unordered_set<std::string>*& names;
        ~Reset() { names = nullptr; }
    } reset{FFilledNames};
    if (basic) {
        if (IsBlankProperty(xmpns::XapMM, "xapMM:PreservedFileName"))
            QuickSetProperty(xmpns::XapMM, "xapMM:PreservedFileName", local_file::WideExtractFileName(tif->FileName()));
        if (AllowFileNameAsTitle && IsBlankProperty(xmpns::Dc, "dc:title"))
            QuickSetProperty(xmpns::Dc, "dc:title", local_file::WideExtractFileNameOnly(tif->FileName()));
        TTifIFDs* ifds = tif->IFDs();
        // When the first directory has an orientation, the others lose theirs, so that later
        // searches in tif find only that one. This changes tif itself and has to come before the
        // conversion.
        if (ifds->Count() > 0 && ifds->Items(0)->Tags()->FindTag(274))
            for (int i = 1; i < ifds->Count(); ++i)
                while (TTifTag* t = ifds->Items(i)->Tags()->FindTag(274)) t->Free();
        for (int i = 0; i < ifds->Count(); ++i) ConvertDirectory(tif, ifds->Items(i)->Tags(), 0, onlyMissing);
    }
    if (technical) {
        if (tif->HasExif() && tif->ExifIFD()) {
            // Runs before the two methods below, which replace some mapped values, such as ISO and
            // exposure program, with ones worked out by tif.
            ConvertDirectory(tif, tif->ExifIFD()->Tags(), 1, onlyMissing);
            AddLensAndExposure(tif);
            AddImageTechnicalData(tif);
        }
        if (tif->HasGPS()) ConvertGPS(tif);
    }
    if (iptc) {
        // These texts are not entered in FFilledNames, so an IPTC tag for the same property can
        // still replace them. The file name becomes the title only after both have had their
        // chance.
        AddDescriptiveTags(tif);
        if (tif->IPTCIFD()) ConvertDirectory(tif, tif->IPTCIFD()->Tags(), 2, onlyMissing);
        AddDateCreated(tif);
        TitleFromFileName(tif);
        // GPS belongs to either part; this test keeps it from being converted twice.
        if (!technical && tif->HasGPS()) ConvertGPS(tif);
    }
    MergePeopleIntoKeywords(tif);
    if (final) ImportRawFileXMP(tif);
}

// Called after the tag steps, and only has work to do for a RAW file that holds a packet.
void TXMP::ImportRawFileXMP(TTif* tif) {
    try {
        if (!tif->HasXMP() || !tif->IsRaw()) return;
        // A packet this program wrote into the RAW file came from this packet already.
        if (ContainsText(tif->XMPData()->Text(), "Toolkit=Corvanta")) return;
        ImportFromStrings(tif->XMPData(), true, false);
    } catch (const Exception&) {
        // The camera's packet is a bonus; the tags already gave what they could.
    }
}

// Covers a call with iptc but without basic. It fills a blank title only, so one that came from
// the tags stays.
void TXMP::TitleFromFileName(TTif* tif) {
    if (AllowFileNameAsTitle && IsBlankProperty(xmpns::Dc, "dc:title"))
        QuickSetProperty(xmpns::Dc, "dc:title", local_file::WideExtractFileNameOnly(tif->FileName()));
}

// mode is 0 for main, 1 for EXIF and 2 for IPTC directories, but only 2 makes a difference:
// keywords are taken from IPTC alone. Without the two models nothing is converted.
void TXMP::ConvertDirectory(TTif* tif, TTifTags* tags, int mode, bool onlyMissing) {
    if (!tags || !MetaMappingModel || !XMPModel) return;
    for (int i = 0; i < tags->Count(); ++i) {
        TTifTag* tag = tags->Items(i);
        // Guards one tag at a time, so a value that fails to convert does not stop the tags after
        // it.
        try {
            TImageMetaMapping* mapping =
                MetaMappingModel->Mappings()->FindByImageField(std::to_string(tag->TagNumber()));
            if (!mapping) continue;
            const std::string& field = mapping->MetaField();
            if (mode != 2 && field == "dc:subject") continue;
            if (FFilledNames) {
                // The first tag that maps to a field claims it for the whole InitializeFromTif
                // call, even when a later test here drops that tag. Directories converted earlier
                // therefore win: main before EXIF before IPTC.
                if (FFilledNames->count(field)) continue;
                FFilledNames->insert(field);
            }
            if (onlyMissing && FXMPDesign->FindCommand(field, false)) continue;
            // exif:FNumber is looked up with the prefix exif; a field without a colon gets an
            // empty prefix.
            size_t colon = field.find(':');
            TMacroParam* entry =
                XMPModel->FindIdCommand(colon == std::string::npos ? std::string() : field.substr(0, colon), field, true);
            if (!entry) continue;
            TMacroParam* node = AddParamToDesign(entry, true);
            if (!node) continue;
            Variant raw = tag->Value();
            Variant value = ContentFromXMLValue(node, VarToStr(raw));
            const int number = tag->TagNumber();
            if (!TMacroParam::IsArrayKind(node->ParamType())) {
                if (number == 80 || number == 115) {
                    node->SetContent(Trim(VarToStr(value)));
                } else if (number == 37385) {
                    // The single EXIF flash number is spread over the structure's fields by
                    // position, so this depends on their order in the model. For 25 (0x19) the
                    // first field becomes true, the second 0 and the third 3, and the fifth is not
                    // set. Text that is no number leaves the fields alone.
                    int64_t n = 0;
                    if (!TryStrToInt64(Trim(VarToStr(value)), n)) continue;
                    TMacroParams* fields = node->CustomParams();
                    // Gives null past the end, so a model with fewer fields just takes fewer
                    // values. Inside this branch the name hides the outer string field.
                    auto field = [&](int index) { return index < fields->Count() ? fields->Items(index) : nullptr; };
                    if (TMacroParam* f = field(0)) f->SetContent(!OneOf(n, {0, 16, 24, 32}));
                    if (TMacroParam* f = field(1))
                        f->SetContent(OneOf(n, {0x00, 0x01, 0x09, 0x10, 0x18, 0x19, 0x20, 0x41, 0x45, 0x49, 0x59}) ? 0
                                      : OneOf(n, {0x05, 0x0D, 0x1D, 0x45, 0x4D, 0x5D})                          ? 2
                                                                                                             : 3);
                    if (TMacroParam* f = field(2))
                        f->SetContent(OneOf(n, {0, 9, 32})                                                        ? 0
                                      : OneOf(n, {0x01, 0x05, 0x07, 0x09, 0x0D, 0x0F, 0x41, 0x45, 0x47, 0x49, 0x4D,
                                                  0x4F})                                                          ? 1
                                      : OneOf(n, {0x18, 0x19, 0x1D, 0x1F, 0x59, 0x5D, 0x5F})                      ? 3
                                                                                                                  : 2);
                    if (TMacroParam* f = field(3))
                        if (n != 0 && n != 32) f->SetContent(true);
                    if (TMacroParam* f = field(4))
                        if (OneOf(n, {0x41, 0x45, 0x47, 0x49, 0x4D, 0x4F, 0x59, 0x5D, 0x5F})) f->SetContent(true);
                } else if (number == 41728 || number == 41729) {
                    std::string text = VarToStr(value);
                    // The value is a byte and not a digit, so its code is the result: a byte of 3
                    // gives 3. The unsigned cast keeps codes above 127 from turning negative.
                    if (!text.empty()) node->SetContent(static_cast<int>(static_cast<unsigned char>(text[0])));
                } else {
                    node->SetContent(value);
                }
                continue;
            }
            TMacroParams* elements = node->ArrayContent();
            if (tag->IsIPTCMultiTag()) {
                elements->Clear();
                // Split twice, first into the repeated values and then into the lines of each, so
                // one value of two lines makes two elements.
                for (const std::string& one : RepeatedValues(VarToStr(value))) {
                    Owned<TStringList> lines(Create<TStringList>());
                    lines->SetText(one);
                    for (int k = 0; k < lines->Count(); ++k) node->AddArrayElement(TrimRight(lines->Strings(k)));
                }
            } else if (number == 258) {
                elements->Clear();
                Owned<TStringList> lines(Create<TStringList>());
                lines->SetText(VarToStr(value));
                // One element for each line of the value: three lines of 8 give three elements.
                for (int j = 0; j < lines->Count(); ++j)
                    node->AddArrayElement(Trim(lines->Strings(j)));
            } else if (number == 37121) {
                elements->Clear();
                std::string bytes;
                // Takes the stored bytes instead of the value's text and makes one element of
                // each. Missing data, or more than 4096 bytes, leaves the array empty, because it
                // has just been cleared.
                if (TDataMemoryStream* data = tag->Data(); data && data->Size() > 0 && data->Size() <= 4096) {
                    bytes.resize(static_cast<size_t>(data->Size()));
                    std::memcpy(bytes.data(), data->Memory(), bytes.size());
                }
                if (tif->ByteOrder() == tboMotorola)
                    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it)
                        node->AddArrayElement(static_cast<int>(static_cast<unsigned char>(*it)));
                else
                    for (char c : bytes) node->AddArrayElement(static_cast<int>(static_cast<unsigned char>(c)));
            } else if (number == 37510) {
                std::string text = VarToStr(raw);
                // EXIF puts an eight-byte character code in front of a user comment, so ASCII,
                // three zero bytes and Sunset give Sunset. A text of eight characters or fewer
                // gives an empty comment.
                std::string comment = text.size() > 8 ? text.substr(8) : std::string();
                if (StartsStr("METADATA-START", comment)) comment.clear();
                // Not cleared like the other arrays: an existing first element is replaced, and
                // those after it stay.
                if (elements->Count() == 0) node->SetContent(comment);
                else elements->Items(0)->SetContent(comment);
            } else {
                elements->Clear();
                node->AddArrayElement(value);
            }
        } catch (const std::exception&) {
        }
    }
}

// The tags share one try, so a failure ends the method but keeps what was set before it. A tag
// that is present replaces its property, whatever onlyMissing says.
void TXMP::ConvertGPS(TTif* tif) {
    if (!XMPModel || !XMPModel->FindID("exif")) return;
    try {
        Owned<TGPSReadWrite> gps(Create<TGPSReadWrite>());
        auto has = [&](int n) { return tif->FindTag(n, GpsKind) != nullptr; };
        auto raw = [&](int n) { return tif->TagValueRaw(n, GpsKind); };
        auto text = [&](int n) { return VarToStr(tif->RawTagText(n, GpsKind)); };
        auto set = [&](const char* name, const Variant& v) { QuickSetProperty(xmpns::Exif, name, v); };
        if (has(0)) {
            std::string version = TagText(tif->FindTag(0, GpsKind));
            // Codes below 32 mean that the version came as bytes and not as digits: 2, 3, 0, 0
            // becomes 2.3.0.0. A version that is already text stays as it is.
            if (!version.empty() && static_cast<unsigned char>(version[0]) < 32) {
                std::string joined;
                for (char c : version)
                    joined += (joined.empty() ? "" : ".") + std::to_string(static_cast<unsigned char>(c));
                version = joined;
            }
            set("exif:GPSVersionID", version);
        }
        auto coord = [&](int n, int ref, const char* name) {
            // The coordinate tag alone decides whether the property is set; the reference letter
            // is read along without a test of its own.
            if (has(n)) set(name, gps->TifGPSCoord2XMPGps(VarToStr(raw(n)), text(ref)));
        };
        coord(2, 1, "exif:GPSLatitude");
        coord(4, 3, "exif:GPSLongitude");
        // Values in this table are taken raw, those in the next as text, so a new tag has to go
        // into the one that fits its form.
        const std::pair<int, const char*> rawTags[] = {
            {5, "exif:GPSAltitudeRef"}, {6, "exif:GPSAltitude"},  {9, "exif:GPSStatus"},
            {11, "exif:GPSDOP"},        {13, "exif:GPSSpeed"},    {15, "exif:GPSTrack"},
            {17, "exif:GPSImgDirection"}, {24, "exif:GPSDestBearing"}, {26, "exif:GPSDestDistance"},
            {30, "exif:GPSDifferential"}};
        const std::pair<int, const char*> textTags[] = {
            {8, "exif:GPSSatellites"},    {10, "exif:GPSMeasureMode"},      {12, "exif:GPSSpeedRef"},
            {14, "exif:GPSTrackRef"},     {16, "exif:GPSImgDirectionRef"}, {18, "exif:GPSMapDatum"},
            {23, "exif:GPSDestBearingRef"}, {25, "exif:GPSDestDistanceRef"}, {28, "exif:GPSAreaInformation"}};
        for (const auto& [n, name] : rawTags)
            if (has(n)) set(name, raw(n));
        for (const auto& [n, name] : textTags)
            if (has(n)) set(name, text(n));
        // Date and time are two tags but one property. Without the date tag, a time alone is left
        // out.
        if (has(29)) set("exif:GPSTimeStamp", VarFromDateTime(gps->XMPGpsDateTime(text(29), text(7))));
        coord(20, 19, "exif:GPSDestLatitude");
        coord(22, 21, "exif:GPSDestLongitude");
        if (has(27)) set("exif:GPSProcessingMethod", Utf8Copy(text(27), 1, 1024));
    } catch (const std::exception&) {
    }
}

// A tag that is present replaces the property; for an absent one the property is left alone.
void TXMP::AddDescriptiveTags(TTif* tif) {
    const std::pair<int, const char*> tags[] = {
        {270, "dc:description"}, {269, "dc:title"}, {315, "dc:creator"}, {33432, "dc:rights"}};
    for (const auto& [n, name] : tags)
        if (TTifTag* tag = tif->FindTag(n, MainAndExif)) QuickSetProperty(xmpns::Dc, name, TagText(tag));
}

// Tries three sources in turn, with 0 meaning no date yet: tag 306, the photo's EXIF date and the
// time stamp of the file. As it runs after the IPTC conversion, its date replaces one mapped
// there.
void TXMP::AddDateCreated(TTif* tif) {
    TDateTime d = 0;
    try {
        TTifTag* tag = tif->FindTag(306, 1);
        std::string text = TagText(tag);
        int64_t year = 0;
        // Refuses blank and zeroed dates: 2021:06:03 10:20:30 passes, while 0000:00:00 00:00:00
        // leaves d at 0 and the next source gets its turn.
        if (tag && text.size() >= 10 && TryStrToInt64(Trim(text.substr(0, 4)), year) && text.substr(0, 4) != "0000")
            d = ExifDateToDateTime(text);
    } catch (const std::exception&) {
        d = 0;
    }
    // A separate try, so a date text that failed above does not keep the other sources from being
    // asked.
    try {
        if (d == 0) d = tif->PhotoExifDate();
        if (d == 0 && !tif->FileName().empty()) d = FileStamp(tif->FileName());
    } catch (const std::exception&) {
    }
    if (d != 0) QuickSetProperty(xmpns::Photoshop, "photoshop:DateCreated", VarFromDateTime(d));
}

void TXMP::AddLensAndExposure(TTif* tif) {
    std::string lens = tif->LensInformation();
    QuickSetProperty(xmpns::Aux, "aux:Lens", lens);
    QuickSetProperty(xmpns::ExifEX, "exifEX:LensModel", lens);
    if (TTifTag* spec = tif->FindTag(42034, MainAndExif)) {
        Owned<TStringList> parts(Create<TStringList>());
        Tokenize(TagText(spec), ",", parts.get());
        // The specification has exactly four parts; with any other count the property stays as it
        // is.
        if (parts->Count() == 4) {
            TMacroParam* node = FindDesignProperty(xmpns::ExifEX, "exifEX:LensSpecification");
            if (!node) node = QuickSetProperty(xmpns::ExifEX, "exifEX:LensSpecification", Unassigned());
            if (node) {
                // The node may be one that was there before, so it is emptied first; otherwise the
                // four values would join the old ones.
                node->Reset();
                node->ArrayContent()->Clear();
                for (int i = 0; i < 4; ++i) node->AddArrayElement(parts->Strings(i));
            }
        }
    }
    QuickSetProperty(xmpns::Exif, "exif:ISOSpeedRatings", tif->ISOValue());
    QuickSetProperty(xmpns::Exif, "exif:ExposureProgram", tif->ExposureProgram());
    std::string make = UpperCase(tif->CameraMake());
    bool nikon = StartsStr("NIKON", make);
    // For other makes a colour space that is already set is final. The make tested above goes on,
    // because its maker note may correct the value.
    if (FindDesignProperty(xmpns::Exif, "exif:ColorSpace") && !nikon) return;
    // 1 is the EXIF code for sRGB and serves as the default when no number is set.
    int64_t v = 1;
    if (int64_t have = 0; TryStrToInt64(Trim(VarToStr(QuickGetProperty(xmpns::Exif, "exif:ColorSpace"))), have)) v = have;
    // Tag 30 decides if it holds a number that is not negative, otherwise tag 141 does: Mode2
    // gives 2, Mode1 and Mode3 give 1, and any other text leaves -1, so nothing is written. The
    // earlier value comes back only when tag 141 is missing.
    if (nikon) {
        int64_t before = v;
        v = -1;
        if (TTifTag* t = tif->FindTag(30, MakerNoteKind)) {
            int64_t n = 0;
            if (TryStrToInt64(Trim(TagText(t)), n)) v = n;
        }
        if (v < 0) {
            if (TTifTag* t = tif->FindTag(141, MakerNoteKind)) {
                std::string mode = UpperCase(TagText(t));
                if (StartsStr("MODE1", mode) || StartsStr("MODE3", mode)) v = 1;
                else if (StartsStr("MODE2", mode)) v = 2;
            } else {
                v = before;
            }
        }
    }
    if (v > 0) QuickSetProperty(xmpns::Exif, "exif:ColorSpace", static_cast<int>(v));
}

void TXMP::AddImageTechnicalData(TTif* tif) {
    std::string size = tif->Dimensions();
    if (size_t x = size.find('x'); x != std::string::npos) {
        int64_t n = 0;
        std::string w = Trim(size.substr(0, x)), h = Trim(size.substr(x + 1));
        // 6000x4000 gives 6000 and 4000. At most nine characters are accepted, which keeps the
        // number inside an int, since 999999999 still fits.
        if (w.size() <= 9 && TryStrToInt64(Trim(w), n)) QuickSetProperty(xmpns::Exif, "exif:PixelXDimension", static_cast<int>(n));
        if (h.size() <= 9 && TryStrToInt64(Trim(h), n)) QuickSetProperty(xmpns::Exif, "exif:PixelYDimension", static_cast<int>(n));
    }
    std::string serial = tif->CameraSerialNumber();
    if (!serial.empty()) QuickSetProperty(xmpns::Aux, "aux:SerialNumber", serial);
    TDateTime d = tif->PhotoExifDate();
    if (d != 0) {
        // A creation date that is already there stays, while the three dates below are replaced.
        if (VarIsNull(QuickGetProperty(xmpns::Xap, "xap:CreateDate")))
            QuickSetProperty(xmpns::Xap, "xap:CreateDate", VarFromDateTime(d));
        QuickSetProperty(xmpns::Tiff, "tiff:DateTime", VarFromDateTime(d));
        QuickSetProperty(xmpns::Exif, "exif:DateTimeOriginal", VarFromDateTime(tif->PhotoExifDateOriginal()));
        QuickSetProperty(xmpns::Exif, "exif:DateTimeDigitized", VarFromDateTime(tif->PhotoExifDateDigitized()));
    } else if (VarIsNull(QuickGetProperty(xmpns::Xap, "xap:CreateDate"))) {
        // Without a photo date or an earlier creation date, the time of this conversion is used.
        QuickSetProperty(xmpns::Xap, "xap:CreateDate", VarFromDateTime(Now()));
    }
    std::string profile = Trim(tif->EmbeddedColorProfileName());
    // The colour space text only stands in when the picture has no named profile of its own; if
    // both are empty the property is left alone.
    if (profile.empty()) profile = tif->ColorSpace();
    if (!profile.empty()) QuickSetProperty(xmpns::Photoshop, "photoshop:ICCProfile", profile);
}

// Runs whichever parts were asked for, and adds the keyword property even when no name turns up.
// It uses tif unchecked, since InitializeFromTif has already turned away a null.
void TXMP::MergePeopleIntoKeywords(TTif* tif) {
    TMacroParam* subject = FindDesignProperty(xmpns::Dc, "dc:subject");
    if (!subject) {
        TMacroParam* entry = FindModelProperty(xmpns::Dc, "dc:subject");
        if (!entry) return;
        subject = AddParamToDesign(entry, true);
        if (!subject) return;
    }
    std::vector<std::string> gathered;
    if (tif->IPTCIFD()) {
        TTifTags* tags = tif->IPTCIFD()->Tags();
        // The contacts need two splits: "Ann,Bob",Eve is two contacts, the first with two names,
        // and gives three entries.
        for (int i = 0; i < tags->Count(); ++i)
            if (tags->Items(i)->TagNumber() == 118) {
                // Each contact may list several names.
                for (const std::string& one : RepeatedValues(tags->Items(i)->TagValue())) AddCommaEntries(one, gathered);
            }
    }
    // Goes into the same list as the contacts, so a name found in both places is gathered once.
    if (TMacroParam* people = FindDesignProperty(xmpns::Mediapro, "mediapro:People"))
        for (int i = 0; people->HasArrayContent() && i < people->ArrayContent()->Count(); ++i)
            AddCommaEntries(VarToStr(people->ArrayContent()->Items(i)->Content()), gathered);
    // The search in the existing keywords keeps a second conversion of the same picture from
    // adding its names again.
    for (const auto& keyword : gathered)
        if (!subject->ArrayContent()->FindContent(keyword, false)) subject->AddArrayElement(keyword);
}

} // namespace zf
