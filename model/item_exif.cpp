// The picture item's EXIF values, photo date and dimensions, and its writes of dates, comments and the
// colour space.
#include <algorithm>
#include <cmath>

#include "framework/wide_file.h"
#include "helpers/files/file_times.h"
#include "helpers/iso_dates.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_profiles.h"
#include "metadata/exif_dates.h"
#include "metadata/tag_tables.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/tif_unit.h"
#include "metadata/value_texts.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/resize_settings.h"
#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"

namespace zf {

namespace {

// The reader of one operation, freed on every path.
struct TExifReader {
    TTif* Tif = nullptr;
    ~TExifReader() { TImageItem::DeInitExif(Tif); }
    // Does not test for null, so InitExif has to run before the first use.
    TTif* operator->() const { return Tif; }
};

// Whether tags written into fileName will reach it: writing is on and the file may be written.
bool ExifWritable(const std::string& fileName) {
    // The setting is tested first; with writing turned off the disk is not touched at all.
    return TifSettings().AllowTIFWriting && !fileName.empty() && WideFileExists(fileName) &&
           WideHasWriteAccess(fileName) && !WideFileIsReadOnly(fileName);
}

} // namespace

void TImageItem::CleanExifCache() {
    const std::string name = ExifFileName();
    if (!name.empty()) CleanExifCacheFor(name);
}

// Any failure, in opening the file or in reading the tag, gives an empty result and no exception.
void TImageItem::ExifValueTyped(const std::string& tagName, uint8_t kind, std::string& result) {
    result.clear();
    if (!MediumLoaded()) return;
    std::vector<int> tags;
    TTagEntry entry;
    const bool computed = AnsiSameText(tagName, "ISO") || AnsiSameText(tagName, "ISOSpeedRatings") ||
                          AnsiSameText(tagName, "LensInformation") || AnsiSameText(tagName, "ColorSpace");
    // An ordinary tag is read with a short list: tags 271 and 272 and the one asked for. For the
    // four names above, for kind 32 and for names the table does not know the list stays empty,
    // and the reader opens without that narrowing.
    if (!computed && kind != 32 && FindExifTag(tagName, entry)) tags = {271, 272, entry.Tag};
    TExifReader reader;
    try {
        InitExif(reader.Tif, -1, 3, false, tags);
        reader->TagValueByName(tagName, kind, result);
    } catch (const Exception&) {
        result.clear();
    }
}

bool TImageItem::EnumExifTif(TTif* tif, TStrings* lines, bool flag, TStrings* names, TvxBitmap32Gr* thumbnail,
                             TStrings* values) {
    // Nothing is changed when a required argument is missing or there is no metadata. The
    // thumbnail is optional and is left out when null.
    if (!tif || !lines || !values || !tif->HasMetaData()) return false;
    tif->DumpExif(lines, 63, flag);
    if (thumbnail && MediumLoaded()) EnumExifThumb(thumbnail);
    values->Clear();
    tif->LongExifStrings(values, names);
    // Works on the finished values, so it has to follow LongExifStrings.
    ExpandSummaryTemplates(values, names);
    return true;
}

bool TImageItem::EnumExif(TStrings* lines, TStrings* values, TvxBitmap32Gr* thumbnail, TStrings* names) {
    TExifReader reader;
    InitExif(reader.Tif, -1, 1, false);
    return EnumExifTif(reader.Tif, lines, false, names, thumbnail, values);
}

void TImageItem::ShortExif(std::string& result) {
    // Only a text that is not empty counts as cached. After a failure or an empty result the next
    // call reads the file again, and with the medium away nothing is cached.
    if (!FShortExifCache.empty()) {
        result = FShortExifCache;
        return;
    }
    result.clear();
    if (!MediumLoaded()) return;
    TExifReader reader;
    try {
        // The list limits the read to the tags the short text is built from.
        InitExif(reader.Tif, 512, 1, false,
                 {33434, 33437, 34855, 37386, 271, 272, 36867, 306, 37377, 37378, 34850, 41989, 37380});
        reader->ShortExifString(" ", false, result);
    } catch (const Exception&) {
        result.clear();
    }
    FShortExifCache = result;
}

bool TImageItem::HasExif() {
    if (!MediumLoaded()) return false;
    TExifReader reader;
    try {
        // Only this one tag is asked for, and a file that cannot be read counts as having no EXIF.
        InitExif(reader.Tif, 5120, 1, false, {34665});
        return reader->HasExif();
    } catch (const Exception&) {
        return false;
    }
}

std::string TImageItem::ImageDimensions() {
    // A known size is returned without opening the file, except for raw pictures, which are read
    // again on each call. "0x0" and "-1x-1" count as unknown.
    if (FImageSize.empty() || FImageSize == "0x0" || FImageSize == "-1x-1" || IsRaw()) {
        try {
            const std::string metadataFile = MediumLoaded() ? ExifFileName() : std::string();
            if (IsJpeg() && !metadataFile.empty() && WideFileExists(metadataFile)) {
                auto tif = MakeOwned<TTif>();
                tif->SetFileName(metadataFile);
                FImageSize = tif->JpegDynamicDimensions();
            } else if (MediumLoaded()) {
                TExifReader reader;
                if (IsDng())
                    InitExif(reader.Tif, -1, 3, true);
                else
                    InitExif(reader.Tif, 1024, 1, false, {6, 7, 271, 272, 274, 256, 257, 40962, 40963});
                FImageSize = reader->Dimensions();
            }
        } catch (const Exception&) {
            // Clearing the text lets the loaded bitmap below supply the size instead.
            FImageSize.clear();
        }
    }
    if (FImageSize.empty() && !FGraphic->IsEmpty() && !PreviewMode && !TravelMode)
        FImageSize = std::to_string(FGraphic->Width()) + "x" + std::to_string(FGraphic->Height());
    return FImageSize;
}

TDateTime TImageItem::GetPhotoDate() {
    // A date above zero is taken as known. Zero and negative values lead to a new read, which
    // CreateExif uses on purpose. While enumerating, whatever is held is returned without touching
    // the file.
    if (FCleanExifPhotoDate > 0 || Enumerating()) return FCleanExifPhotoDate;
    TDateTime date = 0;
    if (MediumLoaded()) {
        TExifReader reader;
        try {
            InitExif(reader.Tif, 512, 1, false,
                     {36867, 37521, 36868, 37522, 306, 37520, 274, 256, 257, 40962, 40963, 700});
            date = reader->PhotoExifDate();
        } catch (const Exception&) {
            date = 0;
        }
        // Reached both when the file has no EXIF date and when reading failed; the file's own time
        // stamp then stands in.
        if (date == 0) date = FileStampGMT(FFileName, 0);
    }
    // Keeps the date for the next call and, outside enumerating and assigning, stores it with the
    // item's data.
    SetPhotoDate(date);
    return date;
}

void TImageItem::SetPhotoDate(TDateTime value) {
    // An unchanged date returns early, so it does not cause the two stores below.
    if (value == FCleanExifPhotoDate) return;
    FCleanExifPhotoDate = value;
    if (!Enumerating() && !InAssign()) {
        StoreDataValue("DateTimeStamp", Variant(value));
        StoreDataValue("DateCreated", Variant(value));
    }
}

bool TImageItem::CreateExif() {
    // The -1 throws away the held date, so GetPhotoDate in the next statement reads it from the
    // file again. The 7 is 1 + 2 + 4, all three date tags.
    SetPhotoDate(-1.0);
    return WriteExifDateTime(7, false, GetPhotoDate(), -99.0, nullptr);
}

bool TImageItem::WriteExifDateTime(uint8_t which, bool flag, TDateTime date, double offset, TXMP* xmp) {
    (void)flag;
    // The argument is a set of bits: 1, 2 and 4 pick the rows of the table below, so 3 writes tags
    // 306 and 36867.
    if (which == 0) return false;
    // Nothing is claimed for a file the tags cannot reach.
    if (!CanUpdateExif() || !ExifWritable(ExifFileName())) return false;
    TExifReader reader;
    InitExif(reader.Tif, -1, 3, false);
    TTif* tif = reader.Tif;
    if (!tif->HasExif()) tif->CreateExif();
    static const struct {
        uint8_t Bit;
        int Tag;
        const char* Namespace;
        const char* Names[2];
    } dates[] = {{1, 306, xmpns::Photoshop, {"photoshop:DateCreated", "tiff:DateTime"}},
                 {2, 36867, xmpns::Exif, {"exif:DateTimeOriginal", nullptr}},
                 {4, 36868, xmpns::Exif, {"exif:DateTimeDigitized", nullptr}}};
    Owned<TXMP> own;
    // Without a packet from the caller the file's own is loaded, changed and stored again further
    // down. With one, the new dates go into that object, and saving it is left to the caller.
    if (!xmp) {
        own = MakeOwned<TXMP>();
        own->LoadFromStrings(tif->XMPData());
    }
    TXMP* packet = xmp ? xmp : own.get();
    for (const auto& d : dates) {
        if (!(which & d.Bit)) continue;
        TTifTag* tag = tif->FindTag(d.Tag);
        // A missing tag 306 is created in the first directory, the two others in the Exif
        // directory.
        if (!tag)
            tag = (d.Tag == 306 ? tif->IFDs()->Items(0) : tif->ExifIFD())->AddTag(d.Tag, tdfAsciiString);
        tag->SetValue(Variant(DateTimeToExif(date)));
        // The date is read back from the tag's text, so XMP gets exactly what EXIF can hold,
        // without fractions of a second.
        const TDateTime written = ExifDateToDateTime(tag->Value().AsString());
        for (const char* name : d.Names) {
            if (!name) continue;
            // The first row has names from two namespaces, so the prefix decides: "tiff:DateTime"
            // goes to the Tiff one and not to the row's Photoshop.
            const char* ns = std::string_view(name).starts_with("tiff:") ? xmpns::Tiff : d.Namespace;
            TMacroParam* property = packet->QuickSetProperty(ns, name, VarFromDateTime(written));
            // An offset of -99 stands for no known zone, and the property is then left without
            // one.
            if (property && offset != -99.0) property->SetDateTimeZone(offset);
        }
    }
    tif->XMPData()->Clear();
    if (own) own->SaveToStrings(tif->XMPData());
    // The IPTC date and time follow, where the file has them.
    if (TTifIFD* iptc = tif->IPTC()) {
        // Split at the "T" and stripped of separators, 2024-03-05T14:07:09 gives "20240305" for
        // tag 55 and "140709" for tag 60. Only tags already present are set; none are added.
        const std::string iso = DateTimeToISODateString(tif->PhotoExifDate(), -99.0);
        const size_t t = iso.find('T');
        if (t != std::string::npos) {
            if (TTifTag* day = iptc->FindTag(55))
                day->SetValue(Variant(StringReplace(iso.substr(0, t), "-", "", {rfReplaceAll})));
            if (TTifTag* time = iptc->FindTag(60))
                time->SetValue(Variant(StringReplace(iso.substr(t + 1), ":", "", {rfReplaceAll})));
        }
    }
    tif->UpdateTags();
    // The cache is cleared after the save, so that later reads do not return values from before
    // it.
    CleanExifCacheFor(tif->FileName());
    SetPhotoDate(date);
    return true;
}

bool TImageItem::WriteExifComment(const std::string& comment) {
    if (!CanUpdateExif() || !ExifWritable(ExifFileName())) return false;
    TExifReader reader;
    InitExif(reader.Tif, -1, 3, false);
    TTif* tif = reader.Tif;
    if (!tif->HasExif()) tif->CreateExif();
    TTifTag* tag = tif->ExifIFD()->FindTag(37510);
    if (!tag) tag = tif->ExifIFD()->AddTag(37510, tdfAsciiString);
    // The length 8 is needed because the prefix contains null bytes, at which a plain string
    // literal would end. After it come at most 255 characters of the comment.
    tag->SetValue(Variant(std::string("ASCII\0\0\0", 8) + Utf8Copy(comment, 1, 255)));
    tif->UpdateTags();
    CleanExifCacheFor(tif->FileName());
    return true;
}

bool TImageItem::RemoveExifAndIPTC() {
    if (!CanUpdateExif() || !ExifWritable(ExifFileName())) return false;
    TExifReader reader;
    InitExif(reader.Tif, -1, 3, false);
    TTif* tif = reader.Tif;
    // Each kind of metadata is removed on its own. For IPTC, XMP and GPS the presence alone counts
    // as a removal, whatever the call returns; if nothing was there, the file is not written.
    bool removed = tif->RemoveExif();
    if (tif->HasIPTC()) removed = tif->RemoveIptc() || true;
    if (tif->HasXMP()) removed = tif->RemoveXMP() || true;
    if (tif->HasGPS()) removed = tif->RemoveGps() || true;
    if (removed) {
        tif->UpdateTags();
        CleanExifCacheFor(tif->FileName());
    }
    return removed;
}

void TImageItem::RetrieveResolution() {
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    settings->InitializeFromImage(this);
    // The resolution is rounded to a whole number, 299.6 to 300, and set the same in both
    // directions.
    const float dpi = float(std::lround(settings->Resolution()));
    FGraphic->SetXDotsPerInch(dpi);
    FGraphic->SetYDotsPerInch(dpi);
}

void TImageItem::AdjustColorSpaceFlag(const std::string& profileFileName, bool embedProfile) {
    // A blank profile name leaves the file as it is.
    if (Trim(profileFileName).empty() || !CanUpdateExif() || !ExifWritable(ExifFileName())) return;
    TExifReader reader;
    InitExif(reader.Tif, -1, 3, false);
    TTif* tif = reader.Tif;
    if (!tif->HasExif()) tif->CreateExif();
    TTifTag* space = tif->FindTag(40961);
    if (!space) space = tif->ExifIFD()->AddTag(40961, tdfUnsignedShort);
    // If both options name the same profile file, it counts as sRGB.
    const bool adobe =
        AnsiSameText(profileFileName, AdobeRGBProfile) && !AnsiSameText(profileFileName, sRGBProfile);
    // The tag has just two outcomes here: 65535 for the Adobe RGB profile and 1 for any other
    // name.
    space->SetValue(Variant(adobe ? 65535 : 1));
    if (embedProfile && WideFileExists(profileFileName)) {
        auto profile = MakeOwned<TFileStream>(profileFileName, fmOpenRead | fmShareDenyWrite);
        tif->UpdateEmbeddedColorProfile(profile.get());
    }
    // The first five letters are enough, so "NIKON CORPORATION" matches too. These maker notes
    // carry a colour space value of their own; if it differs from the one just set, the notes are
    // removed so that the two do not contradict each other.
    if (AnsiSameText(tif->CameraMake().substr(0, 5), "NIKON"))
        if (tif->FindTag(30, 32) && tif->TagValue(30, 32) != space->Value().AsString())
            tif->RemoveMakerNotes();
    // The tag, the embedded profile and the maker notes are saved together by this one call, so
    // every change has to be made before it.
    tif->UpdateTags();
    CleanExifCacheFor(tif->FileName());
}

} // namespace zf
