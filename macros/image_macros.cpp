/*
 * Supplies the text of the macros that describe one picture: its catalogue data, file name, EXIF,
 * IPTC, GPS and XMP values, block markers, sequence number and aspect ratio. Initialize registers
 * a function under each macro name; when a macro is expanded, that function receives the picture
 * as a pointer inside a Variant and returns its text. Tag and XMP look-ups go through TifFor and
 * XMPFor, which keep the last picture's data in two cached objects shared under FLock, until
 * another picture is asked for or a Reset method drops them. RegisterXMP takes its names from
 * XMPModel, so the model has to exist before Initialize runs. SequenceNumber also reads and saves
 * counters in the global rename stack, so its result depends on earlier expansions.
 */
#include "macros/image_macros.h"

#include <algorithm>
#include <functional>
#include <set>

#include "framework/element_tree.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_contents.h"
#include "imaging/bitmap_graphic.h"
#include "helpers/files/file_times.h"
#include "helpers/iso_dates.h"
#include "helpers/number_ranges.h"
#include "helpers/number_texts.h"
#include "helpers/time_zones.h"
#include "macros/picture_macro_parser.h"
#include "macros/rename_stack.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/tag_tables.h"
#include "metadata/tif.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "rtl/date_format.h"
#include "rtl/float_text.h"
#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/editor/meta_occurrences.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/params/macro_params.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TImageItemMacroHandler)

namespace {

// The Variant carries the item's address as a 64-bit integer, so whoever expands a macro must pass
// a live TImageItem or null. Nothing here takes ownership of it.
TImageItem* ItemOf(const Variant& value) {
    if (VarIsNull(value)) return nullptr;
    return reinterpret_cast<TImageItem*>(static_cast<intptr_t>(value.AsInt64()));
}

// "Name=Value" and bare entries of a parameter text separated by ";" (an entry may be quoted).
std::vector<std::pair<std::string, std::string>> ParameterEntries(const std::string& parameters) {
    // The quotes stay in the entry until flush, so that a quoted ";" does not split it.
    // Offset=5;"Leader=;";right gives (Offset, 5), (Leader, ;) and (right, empty).
    std::vector<std::pair<std::string, std::string>> entries;
    std::string entry;
    bool quoted = false;
    auto flush = [&] {
        std::string e = Trim(entry);
        // Only quotes around the whole entry are taken off; quotes around just the value remain
        // part of it. Trimming comes first, so a blank at the end of a value survives only inside
        // such quotes: "Leader= " keeps its space as the leader.
        if (e.size() >= 2 && e.front() == '"' && e.back() == '"') e = e.substr(1, e.size() - 2);
        if (!e.empty()) {
            const size_t eq = e.find('=');
            // A bare word gets an empty value, the same as "Name=" does, so callers recognise
            // switches such as "right" by the empty value. Only the name is trimmed, and a second
            // "=" stays in the value.
            if (eq == std::string::npos) entries.emplace_back(e, "");
            else entries.emplace_back(Trim(e.substr(0, eq)), e.substr(eq + 1));
        }
        entry.clear();
    };
    for (char c : parameters) {
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted) flush();
        else entry += c;
    }
    // The last entry has no ";" after it and would be lost without this call. A trailing ";" does
    // no harm, because empty entries are dropped.
    flush();
    return entries;
}

bool WholeNumber(const std::string& text, int32_t& value) { return TryStrToInt(Trim(text), value); }

std::string YesNo(bool value) { return value ? "Y" : "N"; }

// The names are kept in lower case because IsBlockMacro lowers its argument before the search. The
// six "Exists" words have four forms each and the other three words two, without "Not", which
// matches the pairs registered in Initialize. A new block pair has to be added in both places.
const std::set<std::string>& BlockNames() {
    static const std::set<std::string> names = [] {
        std::set<std::string> n;
        for (const char* c : {"ExifExists", "MetaExists", "IPTCExists", "XMPExists", "GPSExists", "AudioExists"}) {
            const std::string w = c;
            for (const std::string& name : {"%" + w, "%/" + w, "%Not" + w, "%/Not" + w}) n.insert(LowerCase(name));
        }
        for (const char* c : {"IsPortrait", "IsLandscape", "CatalogLabelsExist"}) {
            n.insert(LowerCase(std::string("%") + c));
            n.insert(LowerCase(std::string("%/") + c));
        }
        return n;
    }();
    return names;
}

// An embedded sound counts even while the medium is not loaded; a sound file beside the picture
// can only be looked for on a loaded medium. Both spellings of the extension are tried because
// file names may be case-sensitive.
bool HasWave(TImageItem* item) {
    if (item->EmbedsWav()) return true;
    if (!item->MediumLoaded()) return false;
    return WideFileExists(WideChangeFileExt(item->FileName(), ".WAV")) ||
           WideFileExists(WideChangeFileExt(item->FileName(), ".wav"));
}

// "2.8" as "28/10": the picture's XMP gives some camera values in decimal form (those it takes from the EXIF
// data), and the catalogue's display forms read rationals only. Any other text is left as it is.
std::string DecimalAsRational(const std::string& text) {
    // For "2.8" the point is at 1, the digits become "28" and one decimal place gives one zero, so
    // the result is "28/10"; "0.004" becomes "0004/1000". Texts such as ".5", "5.", "-0.3" and
    // "1.2.3" come back unchanged, as do those longer than 18 characters.
    const size_t point = text.find('.');
    if (point == std::string::npos || point == 0 || point + 1 == text.size() || text.size() > 18) return text;
    std::string digits;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == point) continue;
        if (text[i] < '0' || text[i] > '9') return text;
        digits += text[i];
    }
    return digits + "/1" + std::string(text.size() - point - 1, '0');
}

bool HasSidecarXMP(TImageItem* item) {
    const std::string sidecar = WideChangeFileExt(item->FileName(), ".xmp");
    return item->MediumLoaded() && (WideFileExists(sidecar) || WideFileExists(WideChangeFileExt(item->FileName(), ".XMP")));
}

} // namespace

// The handler owns both cached objects; the pointers that TifFor and XMPFor return are only lent.
TImageItemMacroHandler::~TImageItemMacroHandler() {
    FreeAndNil(FCachedTif);
    FreeAndNil(FCachedXMP);
}

bool TImageItemMacroHandler::IsBlockMacro(const std::string& name) { return BlockNames().count(LowerCase(name)) > 0; }

// --- the caches ---------------------------------------------------------------------------------------

TTif* TImageItemMacroHandler::TifFor(TImageItem* item) {
    // The caller must hold FLock for as long as it uses the result, because the next call for
    // another file frees the object. The cache is keyed by the file name, and an empty name never
    // matches, so an item without an EXIF file gets a fresh, empty object on each call. The result
    // is never null.
    const std::string source = item->ExifFileName();
    if (FCachedTif && (source.empty() || FCachedTif->FileName() != source)) FreeAndNil(FCachedTif);
    if (!FCachedTif) {
        FCachedTif = Create<TTif>();
        FCachedTif->SetFileName(source);
        // The UID stays empty until a load has been tried; up to then ResetTifForUID can find this
        // object by its file name only.
        FCachedTifUID.clear();
        if (item->MediumLoaded() && !source.empty() && WideFileExists(source)) {
            FCachedTif->SetWithSubIFDs(false);
            if (item->IsDng()) FCachedTif->SetFullDng(false);
            try {
                FCachedTif->Load(true, false);
            } catch (const Exception&) {
                // What was read stays; an unreadable file has no tags.
            }
            // This is also reached after a failed load, so a damaged file is not read again for
            // every macro and can still be reset by its UID.
            FCachedTifUID = item->UID();
        }
    }
    return FCachedTif;
}

// Works like TifFor and needs FLock held in the same way, but the key is the item's UID, which is
// kept in the Text field of the cached object itself.
TXMP* TImageItemMacroHandler::XMPFor(TImageItem* item) {
    const std::string uid = item->UID();
    if (FCachedXMP && FCachedXMP->Text != uid) FreeAndNil(FCachedXMP);
    if (!FCachedXMP) {
        FCachedXMP = Create<TXMP>();
        try {
            if (item->MediumLoaded())
                FCachedXMP->Load(item->XMPFileName(), item->ExifFileName(), item->CanUpdateExif());
        } catch (const Exception&) {
            // An unreadable packet holds nothing.
        }
        // Set after the load whether it worked or not. The key then matches on the next call, and
        // a picture with an unreadable packet or an unloaded medium is not tried again for each
        // macro.
        FCachedXMP->Text = uid;
    }
    return FCachedXMP;
}

// Takes either an item's UID or a file name. Call it after the file's tags have changed, since
// TifFor compares names only and would go on giving the old values.
void TImageItemMacroHandler::ResetTifForUID(const std::string& key) {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    if (FCachedTif && (FCachedTifUID == key || FCachedTif->FileName() == key)) FreeAndNil(FCachedTif);
}

// The key may be the UID or the name of the file the packet was read from. The next XMPFor call
// then loads the packet anew.
void TImageItemMacroHandler::ResetXMPForUID(const std::string& key) {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    if (FCachedXMP && (FCachedXMP->Text == key || FCachedXMP->FileName == key)) FreeAndNil(FCachedXMP);
}

// A "FileName=" line in the item's ParserFileName property takes the place of the real name. The
// file name macros such as %FilePath and %FileNumber use this method, while sizes, stamps and
// sound files are looked up under the item's own FileName.
std::string TImageItemMacroHandler::GetFileName(TImageItem* item) {
    std::string fileName;
    const Variant stored = item->DataElement()->GetProp("ParserFileName");
    const std::string text = VarIsNull(stored) ? std::string() : VarToStr(stored);
    if (!text.empty()) {
        auto lines = MakeOwned<TStringList>();
        lines->SetText(text);
        fileName = lines->Values("FileName");
    }
    return fileName.empty() ? item->FileName() : fileName;
}

// Takes the first date above zero from this order: EXIF photo date, EXIF digitized date, stamp of
// the file on disk, stamp stored in the catalogue. A null item gives 0. FLock is recursive, so
// this may be called from code that already holds it.
TDateTime TImageItemMacroHandler::PhotoDate(TImageItem* item) {
    if (!item) return 0;
    std::lock_guard<std::recursive_mutex> guard(FLock);
    TTif* tif = TifFor(item);
    TDateTime date = 0;
    try {
        date = tif->PhotoExifDate();
        if (date <= 0) date = tif->PhotoExifDateDigitized();
    } catch (const Exception&) {
        // An exception from either tag leads straight on to the file stamps.
        date = 0;
    }
    if (date <= 0 && item->MediumLoaded() && WideFileExists(item->FileName())) date = FileStamp(item->FileName());
    if (date <= 0) date = item->FileStamp();
    return date;
}

// The cheapest source comes first: the graphic in memory, then the size stored in the catalogue,
// and only then the file's tags, which may mean reading the file.
std::string TImageItemMacroHandler::DimensionText(TImageItem* item) {
    if (TvxBitmap32Gr* graphic = item->Graphic(); graphic && !graphic->IsEmpty())
        return IntToStr(graphic->Width()) + "x" + IntToStr(graphic->Height());
    if (!item->ImageSize().empty() && item->ImageSize().find('x') != std::string::npos) return item->ImageSize();
    std::lock_guard<std::recursive_mutex> guard(FLock);
    std::string dimensions;
    try {
        dimensions = TifFor(item)->Dimensions();
    } catch (const Exception&) {
    }
    // The fallback keeps the "width x height" form, so callers that split the text at the "x"
    // still get two parts. A caller that needs a real size has to allow for -1.
    return dimensions.find('x') != std::string::npos ? dimensions : "-1x-1";
}

// Returns false and leaves all three outputs untouched unless both latitude and longitude are
// present. Callers therefore preset 90, 90 and -9999, the values that stand for "no position" and
// "no altitude" throughout this code.
bool TImageItemMacroHandler::XMPPosition(TImageItem* item, double& latitude, double& longitude, double& altitude) {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    TXMP* xmp = XMPFor(item);
    const std::string lat = VarToStr(xmp->QuickGetProperty(xmpns::Exif, "exif:GPSLatitude"));
    const std::string lon = VarToStr(xmp->QuickGetProperty(xmpns::Exif, "exif:GPSLongitude"));
    if (lat.empty() || lon.empty()) return false;
    auto gps = MakeOwned<TGPSReadWrite>();
    latitude = gps->XMPGpsPos2Deg(lat);
    longitude = gps->XMPGpsPos2Deg(lon);
    altitude = -9999;
    const std::string alt = VarToStr(xmp->QuickGetProperty(xmpns::Exif, "exif:GPSAltitude"));
    // The altitude may be a rational or a plain number: "1234/10" gives 123.4, and "250" has no
    // slash, keeps the divisor 1 and gives 250. An unreadable text or a divisor of 0 leaves -9999,
    // and the position still counts as found.
    if (!alt.empty()) {
        const size_t slash = alt.find('/');
        double n = 0, d = 1;
        if (TryStrToFloat(alt.substr(0, slash), n, ISOFormatSettings()) &&
            (slash == std::string::npos || TryStrToFloat(alt.substr(slash + 1), d, ISOFormatSettings())) && d != 0)
            altitude = n / d;
    }
    return true;
}

// Having the two properties is not enough: a coordinate of exactly 90 is taken as "not set", so
// either one at 90 makes the answer false.
bool TImageItemMacroHandler::HasGPSPosition(TImageItem* item) {
    double latitude = 90, longitude = 90, altitude = -9999;
    return XMPPosition(item, latitude, longitude, altitude) && latitude != 90 && longitude != 90;
}

// --- registration -------------------------------------------------------------------------------------------

void TImageItemMacroHandler::Initialize(TMacroValues* values) {
    TMacroHandler::Initialize(values);
    if (!values) return;
    using Get = std::function<std::string(TImageItem*, TMacroValue*, const std::string&, const std::string&)>;
    // Wraps a getter so that the Variant is turned into an item once, here, and a null item gives
    // an empty text. The getters may therefore use the item without a check. Many of them hold the
    // handler's pointer, so the handler has to outlive the registered macros.
    auto add = [this, values](const std::string& name, const std::string& caption, Get get) {
        values->AddMacro(
            name,
            [get](TMacroValue* macro, const Variant& value, const std::string& command, const std::string& parameters,
                  std::string& text) {
                TImageItem* item = ItemOf(value);
                text = item ? get(item, macro, command, parameters) : std::string();
            },
            caption, -1);
        (void)this;
    };
    // The reference to add is good only while Initialize runs. The function that gets registered
    // copies its getter instead, and any new getter must likewise capture the locals of Initialize
    // by value.
    auto plain = [&add](const std::string& name, const std::string& caption, std::function<std::string(TImageItem*)> get) {
        add(name, caption, [get](TImageItem* item, TMacroValue*, const std::string&, const std::string&) { return get(item); });
    };
    auto dims = [this](TImageItem* item) { return DimensionText(item); };
    // The size on disk wins over the catalogue's, which serves when the medium is not loaded or
    // the file is absent. A file that cannot be read counts as 0 instead of stopping the
    // expansion.
    auto fileSize = [](TImageItem* item) -> int64_t {
        try {
            if (item->MediumLoaded() && WideFileExists(item->FileName())) return SizeOfFile(item->FileName());
            return item->FileSize();
        } catch (const Exception&) {
            return 0;
        }
    };
    // The lock is held while the callback runs, so the TTif cannot be replaced under it. The
    // callback hands back text and must not keep the pointer.
    auto withTif = [this](TImageItem* item, const std::function<std::string(TTif*)>& get) {
        std::lock_guard<std::recursive_mutex> guard(FLock);
        return get(TifFor(item));
    };

    plain("%ImageID", "ID", [](TImageItem* i) { return i->GUID(); });
    plain("%ImageSignature", "Signature", [](TImageItem* i) { return i->_Signature(); });
    plain("%ImageSimilarityCode", "Similarity Code", [](TImageItem* i) { return i->_SimilarityCode(); });
    plain("%ImageName", "Name", [](TImageItem* i) { return i->GetImageName(); });
    plain("%ImageDescription", "Description", [](TImageItem* i) { return i->ImageDescription(); });
    plain("%ImageHintText", "Hint Text", [](TImageItem* i) { return i->GetHintText(); });
    add("%ImageNumber", "Sequence Number",
        [this](TImageItem* i, TMacroValue*, const std::string&, const std::string& p) { return SequenceNumber(i, p); });
    plain("%ImageIndex", "Index Number", [](TImageItem* i) { return IntToStr(i->Index() + 1); });
    plain("%ImageWidth", "Width", [dims](TImageItem* i) { return WidthFromDim(dims(i)); });
    plain("%ImageHeight", "Height", [dims](TImageItem* i) { return HeightFromDim(dims(i)); });
    add("%ImageAspectRatio", "Aspect Ratio",
        [this](TImageItem* i, TMacroValue*, const std::string&, const std::string& p) { return AspectRatio(i, p); });
    plain("%ImageDimension", "Dimensions", dims);
    plain("%ImageDimensions", "Dimensions", dims);
    plain("%ImageHasGPS", "Has GPS", [this](TImageItem* i) {
        // The catalogue's position is asked first; the XMP packet is loaded only when that is not
        // set.
        const bool stored = i->_Latitude() != 90 && i->_Longitude() != 90;
        return TranslateText(stored || HasGPSPosition(i) ? "Yes" : "No");
    });
    // Registers both coordinates with one body; isLatitude is captured by value because the loop
    // variable is gone when the macro is expanded.
    for (const bool isLatitude : {true, false}) {
        plain(isLatitude ? "%ImageGPSLatitude" : "%ImageGPSLongitude", isLatitude ? "GPS Latitude" : "GPS Longitude",
              [this, isLatitude](TImageItem* i) -> std::string {
                  double value = isLatitude ? i->_Latitude() : i->_Longitude();
                  // 90 means that the catalogue has no value, so the XMP position is tried. If
                  // that fails too, value is still 90 and the macro gives an empty text.
                  if (value == 90) {
                      double lat = 90, lon = 90, alt = -9999;
                      if (XMPPosition(i, lat, lon, alt)) value = isLatitude ? lat : lon;
                  }
                  if (value == 90) return {};
                  auto gps = MakeOwned<TGPSReadWrite>();
                  return gps->DegToString(value, isLatitude, gssPopular);
              });
    }
    plain("%ImageGPSAltitude", "GPS Altitude", [this](TImageItem* i) -> std::string {
        // The catalogue's altitude is used only together with a catalogue latitude, so that height
        // and position come from the same source. Otherwise XMPPosition fills it in or leaves
        // -9999, which gives an empty text.
        double altitude = i->_Latitude() != 90 ? i->_Altitude() : -9999;
        if (i->_Latitude() == 90) {
            double lat = 90, lon = 90;
            XMPPosition(i, lat, lon, altitude);
        }
        if (altitude == -9999) return {};
        return FloatToStr(RoundToPrecision(altitude, 1)) + "m";
    });
    plain("%ImageFileSize", "File Size", [fileSize](TImageItem* i) { return IntToStr(fileSize(i)); });
    plain("%ImageFileSizeKB", "File Size KB", [fileSize](TImageItem* i) { return GetSizeString(fileSize(i), 2, true); });
    plain("%ImageFileSizeShort", "File Size Short",
          [fileSize](TImageItem* i) { return GetSizeString(fileSize(i), 0, true); });
    plain("%ImageFileStamp", "File Date stamp", [](TImageItem* i) {
        TDateTime stamp = i->FileStamp();
        if (i->MediumLoaded() && WideFileExists(i->FileName())) stamp = FileStamp(i->FileName());
        return DateTimeToISODateString(stamp, TimeZoneOffset, isoDateTime);
    });
    plain("%ImagePhotoDate", "Photo Date", [this](TImageItem* i) { return DateTimeToStr(PhotoDate(i)); });
    plain("%ImageImportDate", "Import Date", [](TImageItem* i) { return DateTimeToStr(i->ImportDate()); });
    plain("%ImageLastUpdate", "Last Update", [](TImageItem* i) { return DateTimeToStr(i->LastUpdate()); });
    plain("%ImageCopyright", "Copyright", [](TImageItem* i) { return i->UDF(0); });
    plain("%ImageArtist", "Artist", [](TImageItem* i) { return i->UDF(1); });
    plain("%ImageExif", "Basic Exif Line", [withTif](TImageItem* i) {
        return withTif(i, [](TTif* t) {
            std::string text;
            if (t->HasExif()) t->ShortExifString(" ", true, text);
            return text;
        });
    });
    plain("%ShortImageExif", "Short Exif Line", [withTif](TImageItem* i) {
        return withTif(i, [](TTif* t) {
            std::string text;
            if (t->HasExif()) t->ShortExposureString(" - ", true, text);
            return text;
        });
    });
    // These five share their fields with the named macros above: %ImageUDF1 gives the same text as
    // %ImageCopyright, and %ImageUDF2 the same as %ImageArtist.
    for (int n = 0; n < 5; ++n)
        plain("%ImageUDF" + IntToStr(n + 1), "", [n](TImageItem* i) { return i->UDF(n); });
    // A rating below zero is shown as 0.
    plain("%ImageRating", "", [](TImageItem* i) { return IntToStr(i->__Rating() < 0 ? 0 : i->__Rating()); });
    plain("%ImageLabel", "", [](TImageItem* i) { return i->__Label(); });
    plain("%ImageHasCatLabels", "", [](TImageItem* i) { return YesNo(i->_IsPropped()); });
    plain("%ImageHasRecipe", "", [](TImageItem* i) { return YesNo(i->_HasRecipe()); });
    plain("%ImageBookmarked", "", [](TImageItem* i) { return YesNo(i->_Bookmark()); });
    plain("%ImageInSync", "", [](TImageItem* i) { return YesNo(i->__InSync() == FullSyncState); });
    plain("%ImageMediumType", "Medium Type", [](TImageItem* i) {
        const int type = static_cast<int>(i->MediumType());
        return TranslateText(type == 0 ? "Fixed" : type == 1 ? "Swappable" : "unknown");
    });
    plain("%ImageMediumName", "Medium Name", [](TImageItem* i) { return i->MediumName(); });
    plain("%ImageMediumSerial", "Medium Serial", [](TImageItem* i) { return i->MediumSerialHex(); });
    plain("%Assignments", "Catalog Label Assignments",
          [](TImageItem* i) { return i->StateIndex() == 1 ? IntToStr(i->__PropCount()) : std::string("0"); });
    // The macros of this group that return a bare empty string are registered so that their names
    // are known; their text does not depend on the picture.
    plain("%CatalogLabelList", "Catalog Label List", [](TImageItem*) { return std::string(); });
    plain("%CatalogPortfolioList", "Catalog Portfolio List", [](TImageItem*) { return std::string(); });
    plain("%CatalogLabelsExist", "Begin Catalog Labels Exist", [](TImageItem*) { return std::string(); });
    plain("%/CatalogLabelsExist", "End Catalog Labels Exist", [](TImageItem*) { return std::string(); });
    plain("%CatalogPlaceholderList", "Catalog PLaceholder List", [](TImageItem*) { return std::string(); });

    auto folderOf = [this](TImageItem* i) { return WideExcludeTrailingBackslash(WideExtractFilePath(GetFileName(i))); };
    plain("%FilePath", "File Path", folderOf);
    plain("%FileDrive", "File Drive",
          [this](TImageItem* i) { return WideExcludeTrailingBackslash(WideExtractFileDrive(GetFileName(i))); });
    // Gives the folder without its drive: C:\Photos\2020 becomes \Photos\2020. The check for an
    // empty drive keeps StringReplace from being asked to search for nothing.
    plain("%FileDirectoryName", "File Directory Name", [this, folderOf](TImageItem* i) {
        std::string folder = folderOf(i);
        const std::string drive = WideExcludeTrailingBackslash(WideExtractFileDrive(GetFileName(i)));
        if (!drive.empty()) folder = StringReplace(folder, drive, "", {rfReplaceAll});
        return folder;
    });
    plain("%FileFolderName", "File Folder Name", [folderOf](TImageItem* i) {
        // Both kinds of separator are made one, so a single search finds the last folder:
        // /home/pics/2020/ becomes \home\pics\2020 and gives "2020". Without any separator the
        // whole text is returned.
        std::string folder = StringReplace(folderOf(i), "/", "\\", {rfReplaceAll});
        while (!folder.empty() && folder.back() == '\\') folder.pop_back();
        const size_t at = folder.rfind('\\');
        return at == std::string::npos ? folder : folder.substr(at + 1);
    });
    auto nameOnly = [this](TImageItem* i) { return WideChangeFileExt(WideExtractFileName(GetFileName(i)), ""); };
    plain("%FileName", "File Name", nameOnly);
    plain("%FileExtension", "File Extension", [this](TImageItem* i) {
        std::string ext = WideExtractFileExt(GetFileName(i));
        if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
        return ext;
    });
    plain("%FileNumber", "Numeric Part of File Name", [nameOnly](TImageItem* i) { return ExtractNumbers(nameOnly(i)); });
    plain("%OriginalImageDimension", "Original Dimensions", dims);
    plain("%OriginalFileSize", "Original File Size", [](TImageItem* i) { return i->ImageFileSize(); });
    plain("%AudioFileName", "Audio File Name",
          [](TImageItem* i) { return HasWave(i) ? WideChangeFileExt(i->FileName(), ".WAV") : std::string(); });

    // Block pairs: the opening macro gives "<_delete>" and the closing one "</_delete>" when the block goes.
    auto pair = [&add](const std::string& words, const std::string& negatedWords, const std::string& name,
                       std::function<bool(TImageItem*)> test, bool withNegation) {
        // A marker is written when the test result equals negated. For a picture without EXIF,
        // %ExifExists and %/ExifExists both give their markers and the block goes, while the two
        // %Not forms give nothing and their block stays. Opening and closing macro run the test
        // separately, so it must answer the same both times or a marker is left without its
        // partner.
        auto block = [&add, test](const std::string& macro, const std::string& caption, bool negated, bool closing) {
            add(macro, caption, [test, negated, closing](TImageItem* i, TMacroValue*, const std::string&, const std::string&) {
                const bool condition = test(i);
                if (condition == negated) return std::string(closing ? HTMLEndCommentStr : HTMLCommentStr);
                return std::string();
            });
        };
        block("%" + name, "Begin " + words, false, false);
        block("%/" + name, "End " + words, false, true);
        if (withNegation) {
            block("%Not" + name, "Begin " + negatedWords, true, false);
            block("%/Not" + name, "End " + negatedWords, true, true);
        }
    };
    // withTif passes on strings only, so the yes or no travels as "1" or an empty text and is
    // turned back here.
    auto tifTest = [withTif](std::function<bool(TTif*)> test) {
        return [withTif, test](TImageItem* i) { return withTif(i, [&test](TTif* t) { return std::string(test(t) ? "1" : ""); }) == "1"; };
    };
    pair("Exif Exists", "Exif Does Not Exist", "ExifExists", tifTest([](TTif* t) { return t->HasExif(); }), true);
    pair("Meta Exists", "Meta Does Not Exist", "MetaExists", tifTest([](TTif* t) { return t->HasMetaData(); }), true);
    pair("IPTC Exists", "IPTC Does Not Exist", "IPTCExists", tifTest([](TTif* t) { return t->HasIPTC(); }), true);
    // A sidecar or a packet inside the file: the %xmp: look-ups read either.
    pair("XMP Exists", "XMP Does Not Exist", "XMPExists",
         [withTif](TImageItem* i) {
             // The sidecar is checked first, so the picture's tags need not be read when there is
             // one.
             return HasSidecarXMP(i) || withTif(i, [](TTif* t) { return std::string(t->HasXMP() ? "1" : ""); }) == "1";
         },
         true);
    // All four GPS markers test the picture's XMP, so that they always pair up.
    pair("GPS Exists", "GPS Does Not Exist", "GPSExists", [this](TImageItem* i) { return HasGPSPosition(i); }, true);
    pair("Audio Exists", "Audio Does Not Exist", "AudioExists", [](TImageItem* i) { return HasWave(i); }, true);
    // The two tests are exact opposites, so one of the two blocks always stays. 4000x3000 is
    // landscape; equal sides count as portrait, also when neither number could be read and both
    // are 0.
    auto shape = [dims](bool portrait) {
        return [dims, portrait](TImageItem* i) {
            int32_t w = 0, h = 0;
            const std::string d = dims(i);
            WholeNumber(WidthFromDim(d), w);
            WholeNumber(HeightFromDim(d), h);
            return portrait ? h >= w : h < w;
        };
    };
    pair("Is Portrait Image", "", "IsPortrait", shape(true), false);
    pair("Is Landscape Image", "", "IsLandscape", shape(false), false);
    plain("%FirstOnPage", "First Image On Page", [](TImageItem* i) { return IntToStr(std::max(0, i->Index())); });

    // Per-name look-ups.
    auto tagFamily = [this, &add](const std::string& prefix, TStrings* names, int kinds, int presence, bool medium) {
        // Registers one macro per tag name. They share one look-up, which takes the tag from the
        // command text when the macro is expanded, so the names list is needed only during
        // registration and can be cleared and filled again for the next family.
        for (int n = 0; n < names->Count(); ++n)
            add(prefix + names->Strings(n), names->Strings(n),
                [this, kinds, presence, medium](TImageItem* i, TMacroValue*, const std::string& command, const std::string&) {
                    return TagLookup(i, command, kinds, presence, medium);
                });
    };
    auto names = MakeOwned<TStringList>();
    EnumExifTagTable(names.get());
    // The first number is handed on to TagValueByName. The second chooses what must be present: 1
    // EXIF, 2 IPTC, otherwise GPS. The last tells whether the medium must be loaded; only the
    // %exif: family does without.
    tagFamily("%exif:", names.get(), 43, 1, false);
    names->Clear();
    for (int table : {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 19}) EnumTagTable(table, names.get());
    tagFamily("%exifmakernote:", names.get(), 32, 1, true);
    names->Clear();
    EnumIptcTagTable(names.get());
    tagFamily("%iptc:", names.get(), 4, 2, true);
    names->Clear();
    EnumGpsTagTable(names.get());
    tagFamily("%gps:", names.get(), 16, 3, true);
    RegisterXMP(values);
}

void TImageItemMacroHandler::RegisterXMP(TMacroValues* values) {
    // Without a model no %xmp: macros are registered, and FInitialised is left as it was.
    if (!XMPModel) return;
    std::function<void(TMacroParams*)> walk = [&](TMacroParams* list) {
        for (int n = 0; n < list->Count(); ++n) {
            TMacroParam* p = list->Items(n);
            // A group gets no macro of its own, but its children are still walked below. A
            // parameter with children gets its macro and is walked as well.
            if (p->ParamType() != ptGroup && !p->ParamCommand().empty())
                values->AddMacro(
                    "%xmp:" + p->ParamCommand(),
                    [this](TMacroValue* macro, const Variant& value, const std::string& command, const std::string&,
                           std::string& text) {
                        TImageItem* item = ItemOf(value);
                        text = item ? XMPLookup(macro, item, command) : std::string();
                    },
                    p->ParamName(), -1);
            if (p->HasCustomParams()) walk(p->CustomParams());
            if (p->HasSubParams()) walk(p->SubParams());
        }
    };
    walk(XMPModel->Params());
    FInitialised = true;
}

std::string TImageItemMacroHandler::TagLookup(TImageItem* item, const std::string& command, int kinds, int presence,
                                              bool needsMedium) {
    // The tag name is all that follows the first colon: "%exif:FNumber" asks for "FNumber". A
    // missing colon, medium or data block gives an empty text, not an error.
    const size_t colon = command.find(':');
    if (colon == std::string::npos || (needsMedium && !item->MediumLoaded())) return {};
    std::lock_guard<std::recursive_mutex> guard(FLock);
    TTif* tif = TifFor(item);
    const bool present = presence == 1 ? tif->HasExif() : presence == 2 ? tif->HasIPTC() : tif->HasGPS();
    if (!present) return {};
    return tif->TagValueByName(command.substr(colon + 1), kinds);
}

std::string TImageItemMacroHandler::XMPLookup(TMacroValue* macro, TImageItem* item, const std::string& command) {
    // Two colons are needed: "%xmp:exif:FNumber" leaves q as "exif:FNumber", whose part before the
    // second colon, "exif", is the schema prefix. A name without a prefix gives an empty text.
    const size_t first = command.find(':');
    if (first == std::string::npos) return {};
    const std::string q = command.substr(first + 1);
    const size_t second = q.find(':');
    if (second == std::string::npos) return {};
    std::lock_guard<std::recursive_mutex> guard(FLock);
    TXMP* xmp = XMPFor(item);
    if (!xmp->HasXMP() || !xmp->XMPDesign()) return {};
    // The search starts with the schema prefix; the whole command is searched for without it only
    // when that finds nothing. The parameter belongs to the cached TXMP, so FLock must stay held
    // until its content has been used.
    TMacroParam* p = xmp->XMPDesign()->FindIdCommand(q.substr(0, second), q, true);
    if (!p) p = xmp->XMPDesign()->FindCommand(q, true);
    if (!p) return {};
    const std::string content = p->StrContent();
    // Modifiers work on the stored text, before it is formatted. The order matters, because
    // formatting turns a plain value into a display form.
    const std::string value = macro->Parameters().empty() ? content : XMPParameters(macro, p, content);
    // Camera values read as the catalogue shows them ("F2.8", "50mm"), not as stored ("28/10").
    Owned<TMetaSchemaItemOccurence> formatter(Create<TMetaSchemaItemOccurence>());
    return formatter->FormatValue(q, Variant(DecimalAsRational(value)));
}

std::string TImageItemMacroHandler::XMPParameters(TMacroValue* macro, TMacroParam* p, const std::string& content) {
    // ApplyModifiers hands the names it is given to this function, which knows QUALIFIER and
    // ELEMENT. Whatever does not fit, such as a wrong kind of parameter, no argument or no
    // matching entry, returns the text unchanged.
    return macro->ApplyModifiers(
        Variant(), content,
        [p](TMacroValue*, const Variant&, const std::string& text, const std::string& name,
            const std::vector<std::string>& args) -> std::string {
            if (args.empty()) return text;
            if (name == "QUALIFIER" && p->ParamType() == ptAlternative) {
                if (TMacroParam* e = p->ArrayContent()->FindQualifiedContent(Variant(args[0]), false)) return e->StrContent();
            } else if (name == "ELEMENT" && TMacroParam::IsArrayKind(p->ParamType())) {
                int32_t n = 0;
                // ELEMENT counts from 0: with three entries, 0 to 2 choose one, and 3 or -1 leave
                // the text as it is.
                if (WholeNumber(args[0], n) && n >= 0 && n < p->ArrayContent()->Count())
                    return p->ArrayContent()->Items(n)->StrContent();
            }
            return text;
        });
}

// --- the sequence number and the aspect ratio ---------------------------------------------------------------------

std::string TImageItemMacroHandler::SequenceNumber(TImageItem* item, const std::string& parameters) {
    // The number is offset + increment * (passes - 1), where passes is the stored iteration plus
    // one. With Offset=10, Increment=5 and a stored iteration of 2, passes is 3 and the number is
    // 20. These defaults stay in force for entries that are absent or not whole numbers.
    int32_t offset = 1, increment = 1, length = 0, limit = 0;
    std::string leader = "0", id;
    enum { Never, ByDate, ByNumber, ByPasses } mode = Never;
    bool continuous = false, right = false;
    for (const auto& [name, value] : ParameterEntries(parameters)) {
        int32_t number = 0;
        if (SameText(name, "Id")) id = value;
        else if (SameText(name, "Offset")) { if (WholeNumber(value, number)) offset = number; }
        else if (SameText(name, "Length")) { if (WholeNumber(value, number)) length = number; }
        else if (SameText(name, "Increment")) { if (WholeNumber(value, number)) increment = number; }
        else if (SameText(name, "Leader")) leader = value;
        else if (SameText(name, "Reset")) {
            // The value is a list such as "NUMBER,50". NUMBER and PASSES take effect only with a
            // readable limit; DATE needs none. Anything else means no reset.
            auto pieces = MakeOwned<TStringList>();
            pieces->SetCommaText(value);
            const std::string kind = pieces->Count() > 0 ? Trim(pieces->Strings(0)) : std::string();
            int32_t n = 0;
            const bool hasN = pieces->Count() > 1 && WholeNumber(pieces->Strings(1), n);
            mode = Never;
            if (SameText(kind, "DATE")) mode = ByDate;
            else if (SameText(kind, "NUMBER") && hasN) mode = ByNumber, limit = n;
            else if (SameText(kind, "PASSES") && hasN) mode = ByPasses, limit = n;
        } else if (value.empty() && SameText(name, "Continuous")) continuous = true;
        else if (value.empty() && SameText(name, "left")) right = false;
        else if (value.empty() && SameText(name, "right")) right = true;
    }
    // There may be no rename stack. Every counter then reads as null, the numbering starts at the
    // offset and nothing is saved.
    T_RenameStack* stack = _RenameStack;
    const bool preview = SameText(item->Name(), "preview");
    auto counter = [stack](const std::string& name) -> Variant { return stack ? stack->GetProp(name) : Variant(); };
    int64_t passes = 1;
    if (stack) stack->Lock();
    if (continuous) {
        // The Id is part of the counter's name, so macros with different Ids count independently,
        // and those without one share a counter.
        const Variant last = counter("lastnumber" + id);
        // Continuous numbering goes on from the last number given: after 12 with an increment of 1
        // the offset becomes 13, and with passes at 1 that is the result. A preview skips this and
        // shows the plain offset.
        if (!preview && !VarIsNull(last)) offset = static_cast<int32_t>(last.AsInt64() + increment);
        passes = 1;
    } else {
        const Variant pass = counter("iteration" + id);
        passes = (VarIsNull(pass) ? 0 : pass.AsInt64()) + 1;
    }
    if (stack) stack->Unlock();
    // Applies to the continued offset too: counting down, 1 with an increment of -1 would give 0
    // and is held at 1.
    if (offset < 1) offset = 1;
    int64_t number = offset + static_cast<int64_t>(increment) * (passes - 1);
    if (mode == ByNumber) {
        // The limit itself is still used. With offset 1, increment 1 and limit 3, the fourth pass
        // would give 4, so passes goes back to 1 and the number to 1. When the increment is zero
        // or negative, the limit is a lower bound.
        if ((increment > 0 && number > limit) || (increment <= 0 && number < limit)) passes = 1;
    } else if (mode == ByPasses) {
        // Here the limit counts pictures, whatever their numbers are: with PASSES,3 the fourth one
        // starts again at the offset.
        if (passes > limit) passes = 1;
    } else if (mode == ByDate && stack) {
        // The photo date is read before the counters are locked: the two locks are never held together.
        const std::string date = FormatDateTime("yyyymmdd", PhotoDate(item));
        stack->Lock();
        const Variant last = counter("lastdate" + id);
        // The count starts again whenever the day differs from that of the picture before, so
        // pictures should come in date order. With no stored date the first picture counts as a
        // new day.
        if (date != (VarIsNull(last) ? std::string() : VarToStr(last))) passes = 1;
        stack->SetProp("lastdate" + id, Variant(date));
        stack->Save();
        stack->Unlock();
    }
    // Worked out again because any of the resets above may have changed passes.
    number = offset + static_cast<int64_t>(increment) * (passes - 1);
    if (!preview && stack) {
        stack->Lock();
        // The pass is stored after a reset, so the next picture goes on from 2. Both counters are
        // written in every mode, which lets a later macro with the same Id continue from this
        // number.
        stack->SetProp("iteration" + id, Variant(passes));
        stack->SetProp("lastnumber" + id, Variant(number));
        stack->Save();
        stack->Unlock();
    }
    std::string text = IntToStr(number);
    // Length is a minimum: 7 with Length=3 is filled up to three characters, while 1234 is not
    // cut. Only the first character of the leader is used, and an empty leader means a space.
    if (length > 0 && static_cast<int32_t>(text.size()) < length) {
        const std::string pad(1, leader.empty() ? ' ' : leader[0]);
        text = AddLeadingChars(text, pad, length, right);
    }
    return text;
}

std::string TImageItemMacroHandler::AspectRatio(TImageItem* item, const std::string& parameters) {
    double tolerance = 0.025;
    int kind = 0;
    for (const auto& [name, value] : ParameterEntries(parameters)) {
        double t = 0;
        // A tolerance that cannot be read leaves the default of 0.025. Any Kind other than minmax
        // and maxmin keeps width before height.
        if (SameText(name, "Tolerance") && TryStrToFloat(Trim(value), t, ISOFormatSettings())) tolerance = t;
        else if (SameText(name, "Kind")) kind = SameText(value, "minmax") ? 1 : SameText(value, "maxmin") ? 2 : 0;
    }
    const std::string d = DimensionText(item);
    int32_t w = 0, h = 0;
    // A size that is not two whole numbers gives an empty text instead of a false ratio.
    if (!WholeNumber(WidthFromDim(d), w) || !WholeNumber(HeightFromDim(d), h)) return {};
    int32_t a = w, b = h;
    // minmax puts the shorter side first, so 6000x4000 goes on as 4000 and 6000, and a portrait
    // and a landscape picture of the same shape give the same text. maxmin does it the other way
    // round.
    if (kind == 1) a = std::min(w, h), b = std::max(w, h);
    else if (kind == 2) a = std::max(w, h), b = std::min(w, h);
    // Normalize changes a and b in place, with the tolerance deciding how far the ratio may be
    // simplified.
    Normalize(a, b, static_cast<float>(tolerance));
    return IntToStr(a) + ":" + IntToStr(b);
}

} // namespace zf
