// The processor's commands on what is recorded about a picture: its dates, its GPS position with the place
// names, and XMP packets imported from or exported to files.
#include "effects/processor/effect_catalog.h"
#include "effects/processor/effect_processor.h"
#include "effects/processor/mask_values.h"
#include "effects/redate_settings.h"
#include "effects/rename_settings.h"
#include "framework/element_tree.h"
#include "framework/translation.h"
#include "macros/item_xmp_params.h"
#include "model/image_details.h"
#include "rtl/string_utils.h"
#include "xmp/params/macro_param_model.h"
#include "framework/wide_file.h"
#include "helpers/files/file_times.h"
#include "macros/item_parse_mask.h"
#include "metadata/gps/gpx.h"
#include "model/image_item.h"
#include "model/options.h"
#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "rtl/variant.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"

namespace zf {

namespace {

// The commands here follow one path: check the arguments, load the picture's XMP packet, change it
// in memory and write it back. Loading and storing go through the calling thread's catalog where a
// command supports it and one is present, otherwise through LoadPacket and SavePacket on the
// picture's files. Redating is the exception, as it writes dates straight to the picture's file.
// GPX tagging only looks up a position and leaves the writing to CommandGEOTag. A command that
// finds nothing to change returns before the save, so the files stay as they are.
constexpr const char* IptcCore = "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/";
constexpr const char* IptcExt = "http://iptc.org/std/Iptc4xmpExt/2008-02-29/";

// The picture gives separate names for reading and for saving its XMP, so a packet may be loaded
// from one file and saved to another. Both helpers pass CanUpdateExif, so loading and saving work
// under the same condition.
void LoadPacket(TImageItem* image, TXMP* xmp) {
    xmp->Load(image->XMPFileName(), image->ExifFileName(), image->CanUpdateExif());
}

void SavePacket(TImageItem* image, TXMP* xmp) {
    xmp->Save(image->XMPFileNameSave(), image->ExifFileName(), image->CanUpdateExif());
}

// An empty string still counts as present. Callers treat it on its own: a GPS number falls back to
// its default and a rating becomes 0.
bool Present(const Variant& v) { return !VarIsNull(v) && !VarIsEmpty(v); }

} // namespace

// Works in two stages: the simple fields are copied onto the item first, then the details become a
// packet that is merged over the picture's own. A return after the first stage, such as for
// details without XMP or with output given, leaves the simple fields already set on the item.
void TEffectProcessor::CommandProperties(TImageItem* image, TImageDetail* detail, TXMP* xmp, bool multiple,
                                         bool unused, TStrings* output, bool syncKeywords, TStrings* values,
                                         TObject* scriptObjects, const std::string& preservedFileName,
                                         bool keepTechnical) {
    (void)unused;
    if (!image || !detail) return;
    // The destructor puts the GUID back on each way out, early returns and exceptions included, so
    // nothing done below can leave the picture with another identity.
    struct TKeepGUID {
        TImageItem* Item;
        std::string GUID;
        ~TKeepGUID() { Item->SetGUID(GUID); }
    } keepGUID{image, image->GUID()};
    if (TImageItem* source = detail->ImageItem()) {
        // For a single picture a blank value is taken too, which lets a user clear a field. For
        // several pictures a blank is skipped, so a title of spaces leaves each picture's own
        // title in place.
        auto take = [multiple](const std::string& value) { return !multiple || !Trim(value).empty(); };
        // The translated text "Multiple Selection" is a placeholder in the name field; without
        // this test it would become the name of each selected picture.
        if (take(source->GetImageName()) &&
            !(multiple && source->GetImageName() == TranslateText("Multiple Selection")))
            image->SetImageName(source->GetImageName());
        if (take(source->ImageDescription())) image->SetImageDescription(source->ImageDescription());
        for (int i = 0; i < 5; ++i)
            if (take(source->UDF(i))) image->SetUDF(i, source->UDF(i));
    }
    Owned<TXMP> own;
    if (!xmp) own = MakeOwned<TXMP>();
    TXMP* packet = xmp ? xmp : own.get();
    auto details = MakeOwned<TXMP>();
    detail->SaveToXMP(details.get(), image, Options(), nullptr, values, scriptObjects);
    // For several pictures only edited parameters may stay, or the untouched values of the dialog
    // would be merged into each of them.
    if (multiple) details->XMPDesign()->RemoveNonEdited();
    if (!keepTechnical) details->RemoveTechnical(true, true);
    if (!details->HasXMP()) return;
    TEffectCatalog* catalog = CatalogSteps();
    if (!xmp) {
        if (catalog)
            catalog->LoadPicturePacket(image, packet, Options()->CachedXMP());
        else
            LoadPacket(image, packet);
        // Only a picture without any packet gets one built from the metadata in its file, and only
        // while its medium can be reached. The import has to come before the merge below, so that
        // the edited details are laid over it.
        if (!packet->HasXMP() && image->MediumAvailable())
            packet->ImportMeta(image->ExifFileName(), true, true, true);
    }
    packet->ImportFromXMP(details.get(), false, true);
    if (!preservedFileName.empty())
        packet->QuickSetProperty(xmpns::XapMM, "xapMM:PreservedFileName", WideExtractFileName(preservedFileName));
    // output takes precedence over a packet handed in: the merged result goes out as text and
    // neither the files nor the catalog are written.
    if (output) {
        output->Clear();
        packet->SaveToStrings(output, false);
        return;
    }
    // A packet handed in belongs to the caller, who also stores it.
    if (xmp) return;
    image->MapFromXMP(packet, true, true);
    if (!catalog) {
        SavePacket(image, packet);
        return;
    }
    // The catalog receives the changed details as well as the merged packet, whereas the file
    // route above needs the merged packet alone.
    catalog->StorePictureProperties(image, details.get(), packet, syncKeywords, Options());
}

void TEffectProcessor::CommandRedate(TImageItem* image, TRedateSettings* settings, double (&offsets)[3]) {
    if (!image || !settings) return;
    RedateItem(image, settings, offsets);
    // The picture itself is redated first. The same offsets array is passed on by reference, so a
    // shift accumulated there reaches the versions too.
    if (settings->RedateVersions()) RedateCatalogVersions(image, settings, offsets);
}

void TEffectProcessor::RedateItem(TImageItem* image, TRedateSettings* settings, double (&offsets)[3]) {
    TRedateChanges changes;
    settings->ComputeDates(image, offsets, changes);
    for (const TRedateChange& change : changes) {
        // The kinds up to dteDigitized are tags inside the file and are addressed by a bit mask:
        // kind 0 gives 1, kind 1 gives 2, kind 2 gives 4.
        if (change.Kind <= dteDigitized) {
            // The file's own packet takes the date beside its tags: a packet built afresh from the tags (or
            // merged with the IPTC record) would write its keywords and everything else over the file's.
            image->WriteExifDateTime(uint8_t(1u << change.Kind), false, change.DateTime, change.TimeZone, nullptr);
        } else if (change.Kind == dteFile && WideFileExists(image->FileName())) {
            // The stamp held by the item follows only when the file's date was really set, so the
            // two do not drift apart after a failure.
            if (SetFileDate(image->FileName(), change.DateTime)) image->SetFileStamp(change.DateTime);
        }
    }
}

// Coordinates and place names are optional one by one: a property missing from geoSettings leaves
// that value in the packet alone. The place names are written twice, as plain properties and as
// fields of the first LocationCreated entry.
void TEffectProcessor::CommandGEOTag(TImageItem* image, TcvElement* geoSettings) {
    if (!image || !geoSettings || geoSettings->Count() == 0) return;
    auto xmp = MakeOwned<TXMP>();
    LoadPacket(image, xmp.get());
    // The result of GetGPSStamp is not tested: where it leaves a variable alone, the start value
    // stands.
    double latitude = 90, longitude = 90, altitude = 0, time = 0;
    xmp->GetGPSStamp(latitude, longitude, altitude, time);
    // Three cases: an absent property keeps the value read from the packet, a null or empty one
    // sets the fallback, and anything else is taken as a number. With Latitude "48.5", Longitude
    // "" and no Altitude, the latitude becomes 48.5, the longitude 90 and the altitude stays.
    auto number = [&](const char* name, double& value, double fallback) {
        if (!geoSettings->FindProp(name)) return;
        const Variant v = geoSettings->GetProp(name);
        value = Present(v) && !v.AsString().empty() ? v.AsDouble() : fallback;
    };
    number("Latitude", latitude, 90);
    number("Longitude", longitude, 90);
    number("Altitude", altitude, 0);
    if (time == 0) time = Now();
    xmp->AddGPSStamp(latitude, longitude, altitude, time);

    TMacroParam* location = xmp->FindDesignProperty(IptcExt, "Iptc4xmpExt:LocationCreated");
    // Noted before the property is added, because afterwards a new location could not be told from
    // an old one.
    const bool existed = location != nullptr;
    if (!location) location = xmp->AddPropertyToDesign("Iptc4xmpExt:LocationCreated");
    TMacroParam* element = nullptr;
    if (location) {
        // An existing list keeps its entries and only its first one is edited; an empty or new
        // list gets one entry to hold the fields.
        element = location->HasArrayContent() && location->ArrayContent()->Count() > 0
                      ? location->ArrayContent()->Items(0)
                      : location->AddArrayElement(Null());
        location->SetEditState(esReplace);
    }
    // Does nothing without a location entry, or for a place whose table row has no field there, as
    // with Headline and Description.
    auto setField = [&](const char* field, const Variant& value) {
        if (!element || !field) return;
        if (TMacroParam* f = element->CustomParams()->SetCommandContent(field, field, value, true))
            f->SetEditState(esReplace);
    };
    // Only a location created here gets this region; an existing one keeps its own. It is set even
    // when geoSettings holds nothing but coordinates.
    if (!existed) setField("Iptc4xmpExt:WorldRegion", "World");
    static const struct {
        const char* Setting;
        const char* Namespace;
        const char* Property;
        const char* Field;
    } places[] = {
        {"Location", IptcCore, "Iptc4xmpCore:Location", "Iptc4xmpExt:Sublocation"},
        {"City", xmpns::Photoshop, "photoshop:City", "Iptc4xmpExt:City"},
        {"State", xmpns::Photoshop, "photoshop:State", "Iptc4xmpExt:ProvinceState"},
        {"CountryCode", IptcCore, "Iptc4xmpCore:CountryCode", "Iptc4xmpExt:CountryCode"},
        {"Country", xmpns::Photoshop, "photoshop:Country", "Iptc4xmpExt:CountryName"},
        {"Headline", xmpns::Photoshop, "photoshop:Headline", nullptr},
        {"Description", xmpns::Dc, "dc:description", nullptr},
    };
    for (const auto& place : places) {
        // For example, City "Rome" sets photoshop:City and the City field of the location entry,
        // while a missing City touches neither.
        if (!geoSettings->FindProp(place.Setting)) continue;
        const Variant value = geoSettings->GetProp(place.Setting);
        if (TMacroParam* p = xmp->QuickSetProperty(place.Namespace, place.Property, value)) p->SetEditState(esReplace);
        setField(place.Field, value);
    }
    SavePacket(image, xmp.get());
}

void TEffectProcessor::CommandGEOGPXTag(TImageItem* image, const std::string& gpxFile,
                                        const TGPSDeltaTime& correction) {
    if (!image) return;
    std::string key = gpxFile;
    for (int value : {correction.Year, correction.Month, correction.Day, correction.Hour, correction.Minute,
                      correction.Second, correction.MilliSecond})
        key += std::to_string(value);
    // A cached track set has already been shifted by its correction, which is why the correction
    // is part of the key and ShiftDelta runs only after a fresh load. Shifting a cached set again
    // would apply the correction twice.
    TGPX* tracks = FGPXTracks->FindTag(key);
    Owned<TGPX> loaded;
    if (!tracks) {
        loaded = MakeOwned<TGPX>();
        loaded->LoadGPXFile(gpxFile);
        loaded->ShiftDelta(correction);
        loaded->SetTagString(key);
        tracks = loaded.get();
    }
    // This packet is only read, for the photo's time. CommandGEOTag loads its own packet from the
    // files and saves that one.
    auto xmp = MakeOwned<TXMP>();
    if (TEffectCatalog* catalog = CatalogSteps())
        catalog->LoadPicturePacket(image, xmp.get(), Options()->CachedXMP());
    else
        xmp->LoadFromImage(image->XMPFileName(), true);
    double latitude = 0, longitude = 0, altitude = 0;
    if (tracks->FindCoordinatesForZuluTimeStamp(xmp->PhotoDate(true), latitude, longitude, altitude)) {
        // Only the three coordinates are passed, so place names already in the packet are not
        // overwritten.
        auto position = MakeOwned<TcvElement>();
        position->SetProp("Latitude", latitude);
        position->SetProp("Longitude", longitude);
        position->SetProp("Altitude", altitude);
        CommandGEOTag(image, position.get());
    }
    // A new track set is kept even if it had no position for this picture, since the next one may
    // match. release gives up ownership just as the cache takes over; if something throws earlier,
    // the set is freed and the cache stays unchanged.
    if (loaded) loaded.release()->MoveTo(FGPXTracks);
}

void TEffectProcessor::CommandGEOReverseLookup(TImageItem* image) {
    if (!image) return;
    auto xmp = MakeOwned<TXMP>();
    LoadPacket(image, xmp.get());
    double latitude = 0, longitude = 0, altitude = 0, time = 0;
    if (!xmp->GetGPSStamp(latitude, longitude, altitude, time)) return;
    // A look-up without an answer leaves the file untouched.
    if (xmp->GEOReverseLookup(latitude, longitude)) SavePacket(image, xmp.get());
}

// Needs a stored position. The altitude read with it is not used: the look-up gets latitude and
// longitude and works on the packet itself, and its result only decides whether to save.
void TEffectProcessor::CommandGEOLookupAltitude(TImageItem* image) {
    if (!image) return;
    auto xmp = MakeOwned<TXMP>();
    LoadPacket(image, xmp.get());
    double latitude = 0, longitude = 0, altitude = 0, time = 0;
    if (!xmp->GetGPSStamp(latitude, longitude, altitude, time)) return;
    if (xmp->LookupGPSAltitude(latitude, longitude)) SavePacket(image, xmp.get());
}

void TEffectProcessor::CommandGEORemove(TImageItem* image) {
    if (!image) return;
    auto xmp = MakeOwned<TXMP>();
    LoadPacket(image, xmp.get());
    // A picture without GPS data is not saved, so its file is not rewritten for nothing.
    if (!xmp->HasGPS()) return;
    xmp->RemoveGPS();
    SavePacket(image, xmp.get());
}

void TEffectProcessor::CommandImportXMP(TImageItem* image, const std::string& fileNameMask, TStrings* values,
                                        TObject* scriptObjects) {
    if (!image) return;
    std::string fileName;
    ParseMask(image, fileNameMask, Options(), fileName, nullptr, nullptr, scriptObjects, values, nullptr);
    CheckMaskedName(fileNameMask, fileName);
    if (fileName.empty() || !WideFileExists(fileName)) return;
    auto xmp = MakeOwned<TXMP>();
    TEffectCatalog* catalog = CatalogSteps();
    // A picture that cannot be attached takes the file route even though a catalog exists. The
    // flag is kept so that the packet is stored the same way it was loaded.
    const bool catalogued = catalog && catalog->AttachPicture(image);
    if (catalogued)
        catalog->SyncRatingLabel(image, xmp.get(), Options()->CachedXMP());
    else
        LoadPacket(image, xmp.get());
    auto lines = MakeOwned<TStringList>();
    lines->LoadFromFile(fileName);
    xmp->ImportFromStrings(lines.get(), true, false);
    try {
        // Read after the merge, so this is the rating of the combined packet. Text "3" gives 3,
        // empty text gives 0, and text that is no number, like "good", leaves the picture's rating
        // alone.
        const Variant rating = xmp->QuickGetProperty(xmpns::Xap, "xap:Rating");
        if (Present(rating)) {
            int32_t value = 0;
            const std::string text = rating.AsString();
            if (text.empty() || TryStrToInt(text, value)) image->_Rating(value);
        }
        // A label that is there but null clears the picture's label, while a packet without the
        // property leaves it. An exception from the rating above skips this step, yet the merged
        // packet is still stored.
        if (xmp->FindDesignProperty(xmpns::Xap, "xap:Label")) {
            const Variant label = xmp->QuickGetProperty(xmpns::Xap, "xap:Label");
            image->_Label(Present(label) ? label.AsString() : std::string());
        }
    } catch (const Exception&) {
        // A rating or label the picture cannot take leaves its own.
    }
    if (catalogued)
        catalog->StorePicturePacket(image, xmp.get(), Options()->CachedXMP());
    else
        SavePacket(image, xmp.get());
}

void TEffectProcessor::CommandExportXMP(TImageItem* image, TRenameSettings* settings, TStrings* values,
                                        TObject* scriptObjects) {
    if (!image || !settings) return;
    auto xmp = MakeOwned<TXMP>();
    if (TEffectCatalog* catalog = CatalogSteps())
        catalog->LoadPicturePacket(image, xmp.get(), Options()->CachedXMP());
    else
        LoadPacket(image, xmp.get());
    std::string target;
    // KeepValueInFolder is applied to the values filled into the mask, so text from the picture
    // cannot lead the sidecar out of the folder that the mask names.
    ParseMask(image, settings->Mask(), Options(), target, KeepValueInFolder, nullptr, scriptObjects, values,
              settings);
    if (target.empty()) return;
    CheckMaskedName(settings->Mask(), target);
    xmp->SaveToFile(target, image->ExifFileName());
}

} // namespace zf
