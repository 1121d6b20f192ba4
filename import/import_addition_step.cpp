/*
 * Adds labels and positions to the pictures of an import that have a catalog record. DoExecute
 * walks the selected images, skips those with nothing to do, and for each of the others runs the
 * place labels, the GPX position, the reverse look-up and the event labels in that order, as far
 * as the profile asks for them. The catalog pointer is shared with these methods through FCatalog,
 * so they work only while DoExecute is running. The geotagged labels and the tracks are loaded
 * when first needed and then serve the remaining pictures.
 */
#include "import/import_addition_step.h"

#include <map>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_forwarders.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_props.h"
#include "effects/processor/effect_processor.h"
#include "framework/wide_file.h"
#include "import/download_images.h"
#include "import/download_profile.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/gps/gpx.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"
#include "xmp/packet/xmp.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TImportAdditionHandler)

namespace {

// A short-lived picture object of the image's file and medium.
Owned<TImageItem> PictureOf(TDownloadImage* image) {
    auto picture = MakeOwned<TImageItem>(nullptr);
    image->AssignToImageItem(picture.get());
    return picture;
}

// The profile's clock correction of the tracks; each 16-bit field is taken as signed, so that a camera
// running ahead of the tracks can be set back.
TGPSDeltaTime TrackDelta(TDownloadProfile* profile) {
    // A stored hour of 65535 becomes -1 here, which moves the tracks one hour back. The same delta
    // is used to shift the tracks and, inverted, to get back to their time.
    return {int16_t(profile->GPXDeltaYear()),   int16_t(profile->GPXDeltaMonth()),  int16_t(profile->GPXDeltaDay()),
            int16_t(profile->GPXDeltaHour()),   int16_t(profile->GPXDeltaMinute()), int16_t(profile->GPXDeltaSecond()),
            int16_t(profile->GPXDeltaMillisecond())};
}

// The signed degrees of a GPS directory's coordinate and reference tags; false without the coordinate.
bool ReadCoordinate(TTifIFD* gps, int coordTag, int refTag, double& degrees) {
    TTifTag* coord = gps->FindTag(coordTag);
    if (!coord) return false;
    auto reader = MakeOwned<TGPSReadWrite>();
    degrees = reader->ReadGpsPos(coord);
    TTifTag* ref = gps->FindTag(refTag);
    // The letter decides the sign: 33.5 with "S" or " s " becomes -33.5. Without a reference tag
    // the letter is empty and the value stays as read.
    const std::string letter = ref ? UpperCase(Trim(VarToStr(ref->Value()))) : std::string();
    if (letter == "S" || letter == "W") degrees = -degrees;
    return true;
}

} // namespace

// The label list outlives the single picture and belongs to the handler, so it goes with it. It is
// null when no picture asked for place labels.
TImportAdditionHandler::~TImportAdditionHandler() {
    if (FPlaces) FPlaces->Free();
}

void TImportAdditionHandler::LoadTracks(TGPXs* tracks) {
    TStrings* files = Profile()->GEOGPXFiles();
    const TGPSDeltaTime delta = TrackDelta(Profile());
    for (int i = 0; i < files->Count(); ++i) {
        const std::string file = files->Strings(i);
        if (!WideFileExists(file)) continue;
        // The track is already in the collection before it is loaded, which is why a failed load
        // has to free it again.
        auto* track = static_cast<TGPX*>(tracks->Add());
        try {
            track->LoadGPXFile(file);
            track->ShiftDelta(delta);
        } catch (const Exception&) {
            // A file that cannot be read is left out; the other tracks still place pictures.
            track->Free();
        }
    }
}

void TImportAdditionHandler::DoExecute() {
    TImportBaseHandler::DoExecute();
    if (!HasCatalogItems()) return;
    TraceStep("Start");
    TImportStepCatalog step(ImportSession());
    // The pointer is borrowed from step, which ends with this method. The returns below therefore
    // reset it.
    FCatalog = step.Catalog();
    if (!FCatalog) return;
    TDownloadProfile* profile = Profile();
    TDownloadImages* selected = ImportSession()->Selected();
    TCatalogItems* records = ImportSession()->CatalogItems();

    std::map<std::string, TCatalogItem*> recordByName;
    // When two records have the same file name the first is kept, as emplace does not overwrite.
    for (int i = 0; i < records->Count(); ++i) recordByName.emplace(records->Items(i)->FileName(), records->Items(i));
    // Groups the file names by the source they were made from, so that the loop can ask whether a
    // sibling of an image is catalogued.
    std::multimap<std::string, std::string> namesBySource;
    for (int i = 0; i < selected->Count(); ++i)
        namesBySource.emplace(selected->Items(i)->MadeFrom(), selected->Items(i)->FileName());
    auto tracks = MakeOwned<TGPXs>();
    bool tracksLoaded = false;
    // Shared by the whole run: it remembers the event labels already stored, so that the next
    // picture with the same label reuses the stored one.
    auto made = MakeOwned<TCatalogItemProps>();

    const bool withGPX = profile->GEOGPXFiles()->Count() > 0;
    const int count = selected->Count();
    for (int i = 0; i < count; ++i) {
        if (Stopping()) {
            FCatalog = nullptr;
            return;
        }
        // The pictures fill the first nine tenths of the step. With 20 pictures the first reports
        // 0.045 and the last 0.9.
        StepProgress(double(i + 1) / count * 0.9);
        TDownloadImage* image = selected->Items(i);
        // The user left it out of the run: its file is neither written nor catalogued.
        if (!image->Marked()) continue;
        // An image with details goes on even when no position option is set, because its event
        // labels still have to be handled.
        if (!image->HasDetails() && profile->AssignGEOLabels() == dglNone && !withGPX && !profile->GEOReverseLookup())
            continue;
        // The files made from one source (a RAW and its JPEG) are one image; it needs a catalog record.
        bool catalogued = false;
        // If a RAW and its JPEG share a source and just the JPEG has a record, both pass this test
        // and both are handled.
        auto range = namesBySource.equal_range(image->MadeFrom());
        for (auto it = range.first; it != range.second && !catalogued; ++it)
            catalogued = recordByName.count(it->second) > 0;
        if (!catalogued) continue;
        // Loading waits for the first picture that gets this far, so a run in which none does
        // reads no track file.
        if (withGPX && !tracksLoaded) {
            LoadTracks(tracks.get());
            tracksLoaded = true;
        }
        // The place labels go by the position already in the file, before the tracks are searched.
        // They also come before the event labels, so that a label copied into the image here is
        // seen by ApplyEventLabels below.
        if (profile->AssignGEOLabels() != dglNone) ApplyGEOLabels(image);
        if (withGPX) ApplyGPXPosition(tracks.get(), image);
        if (profile->GEOReverseLookup()) ApplyGEOReverseLookup(image);
        ApplyEventLabels(image, made.get());
    }
    // No work belongs to these fractions; they carry the progress from 0.9 to 1.0. A stop breaks
    // out instead of returning, so the reset of FCatalog and the end trace still run.
    for (double fraction : {0.91, 0.92, 0.93, 0.95, 1.0}) {
        if (Stopping()) break;
        StepProgress(fraction);
    }
    FCatalog = nullptr;
    TraceStep("End");
}

// Fills each of the image's labels from the catalog by its GUID and goes on with those whose name
// is an event label. The name is expanded with the profile's event name and looked up in made. The
// first picture with a given name stores the label; a later one takes over the fields of the
// stored one, so that both refer to the same label.
void TImportAdditionHandler::ApplyEventLabels(TDownloadImage* image, TCatalogItemProps* made) {
    TCatalogItemProps* labels = image->CatalogLabels();
    for (int j = 0; j < labels->Count(); ++j) {
        auto* label = static_cast<TCatalogItemProp*>(labels->Items(j));
        if (!LoadProp(FCatalog, label->GUID(), label, true) || !IsEventLabelName(label->PropName())) continue;
        const std::string name = ExpandEventName(label->PropName(), Profile()->EventName());
        if (TCatalogItemProp* known = made->FindPropByName(name, false)) {
            label->AssignFields(*known);
            continue;
        }
        StoreEventLabel(FCatalog, label, Profile()->EventName());
        static_cast<TCatalogItemProp*>(made->Add())->AssignFields(*label);
    }
}

void TImportAdditionHandler::ApplyGEOLabels(TDownloadImage* image) {
    // The test is on the pointer, not the count: a catalog without geotagged labels leaves an
    // empty list that is not loaded again for the next picture.
    if (!FPlaces) {
        FPlaces = Create<TCatalogItemProps>();
        LoadGeoTagLabels(FCatalog, FPlaces, -1);
    }
    if (FPlaces->Count() == 0) return;
    auto picture = PictureOf(image);
    TTif* tif = nullptr;
    // Closes the metadata on each way out of the method, the one through the catch included. It
    // holds a reference to tif because InitExif sets the pointer only later.
    struct TExifClose {
        TTif*& Tif;
        ~TExifClose() { TImageItem::DeInitExif(Tif); }
    } close{tif};
    try {
        picture->InitExif(tif, 5120, 3, false);
    } catch (const Exception&) {
        // A file whose metadata cannot be read has no position to go by.
        return;
    }
    if (!tif || !tif->HasGPS() || !tif->GPSIFD()) return;
    double latitude = 0, longitude = 0;
    // Tag 2 is the latitude with its reference in tag 1, tag 4 the longitude with its reference in
    // tag 3. A picture without a latitude gets no place label.
    if (!ReadCoordinate(tif->GPSIFD(), 2, 1, latitude)) return;
    ReadCoordinate(tif->GPSIFD(), 4, 3, longitude);

    // Both the distance and the labels' radius are in metres.
    auto gps = MakeOwned<TGPSReadWrite>();
    std::vector<TCatalogItemProp*> near;
    TCatalogItemProp* nearest = nullptr;
    for (int i = FPlaces->Count() - 1; i >= 0; --i) {
        auto* place = static_cast<TCatalogItemProp*>(FPlaces->Items(i));
        place->Set_Distance(gps->DistanceBetween2Points(place->GPSLat(), place->GPSLon(), latitude, longitude));
        // A distance equal to the radius still counts as inside. With two places of radius 500 at
        // 300 and 200 metres, both go into near and the second becomes nearest.
        if (place->_Distance() > place->GPSRadius()) continue;
        near.push_back(place);
        // The comparison is strict, so of two places at the same distance the one met first stays.
        // As the loop runs backwards, that is the later one in the list.
        if (!nearest || place->_Distance() < nearest->_Distance()) nearest = place;
    }
    if (!nearest) return;
    // Nearest alone adds one label; the other setting that leads here adds a label for every place
    // whose radius reaches the picture.
    if (Profile()->AssignGEOLabels() == dglNearest)
        CopyLabelInto(image->CatalogLabels(), nearest);
    else
        for (TCatalogItemProp* place : near) CopyLabelInto(image->CatalogLabels(), place);
}

// Looks up the time the picture was taken in the shifted tracks and writes the position found into
// its XMP. With a correction of two hours, a track point of 10:00 UTC stands at 12:00; a picture
// taken at 12:00 matches it, and the inverted correction gives 10:00 again for the stamp.
void TImportAdditionHandler::ApplyGPXPosition(TGPXs* tracks, TDownloadImage* image) {
    auto picture = PictureOf(image);
    auto xmp = MakeOwned<TXMP>();
    const bool cached = PublicOptions && PublicOptions->CachedXMP();
    CatalogAddImageItem(FCatalog, picture.get(), xmp.get(), cached);
    const TDateTime taken = xmp->PhotoDate(false);
    // A date of zero means that no time is known, and without one there is nothing to look up.
    if (taken == 0) return;
    // The tracks were moved onto the camera's clock; the stamp written is the matching time of the track,
    // which is UTC.
    const TDateTime utc = ShiftByDelta(taken, InvertGPSDeltaTime(TrackDelta(Profile())));
    // The tracks are tried in the order of the profile's file list, and the first that has
    // coordinates for the time wins. If none has, the XMP is not stored.
    for (int i = 0; i < tracks->Count(); ++i) {
        double latitude = 0, longitude = 0, altitude = 0;
        if (!tracks->Items(i)->FindCoordinatesForZuluTimeStamp(taken, latitude, longitude, altitude)) continue;
        xmp->SetGPSGMTStamp(latitude, longitude, altitude, utc, 0);
        CatalogStoreImageItemXMP(FCatalog, picture.get(), xmp.get(), false);
        return;
    }
}

void TImportAdditionHandler::ApplyGEOReverseLookup(TDownloadImage* image) {
    auto picture = PictureOf(image);
    auto processor = MakeOwned<TEffectProcessor>(nullptr, false);
    processor->CommandGEOReverseLookup(picture.get());
}

} // namespace zf
