/*
 * Files an import's pictures in the catalog in two independent steps. The album step goes down
 * from portfolio to gallery to collection, each level using the GUID found or made on the one
 * above, and stores what is missing. The versioning step groups the selected files by folder and
 * base name, pairs each RAW file with the others of its group, and registers every pair as main
 * picture and version. Both do nothing for an import without records or a profile that does not
 * ask for them.
 */
#include "import/import_album_steps.h"

#include <map>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_portfolios.h"
#include "catalog/catalog_records.h"
#include "effects/rename_settings.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/translation.h"
#include "helpers/guids.h"
#include "import/download_images.h"
#include "import/download_profile.h"
#include "macros/item_parse_mask.h"
#include "model/image_collection.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/portfolio.h"
#include "rtl/file_name_parts.h"
#include "rtl/string_utils.h"
#include "xmp/params/macro_values.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TImportAssignAlbumHandler)
ZF_IMPLEMENT_CLASS(TImportVersioningHandler)

namespace {

// Marks a portfolio or collection not found yet.
constexpr const char* cNotFound = "__destroy__";

// The first imported picture, for the expansion of names.
Owned<TImageItem> FirstPicture(TImportSession* session) {
    // Takes item 0 without a check, so the session must have at least one record. Both callers
    // make sure of that with HasCatalogItems.
    auto picture = MakeOwned<TImageItem>(nullptr);
    session->CatalogItems()->Items(0)->AssignToImageItem(picture.get(), false);
    return picture;
}

} // namespace

std::string TImportAssignAlbumHandler::ExpandName(const std::string& name) const {
    // A name without macros comes back as it is, and so does one with macros when there is no
    // picture to expand them for.
    if (!MustParseString(name) || !HasCatalogItems()) return name;
    auto picture = FirstPicture(ImportSession());
    auto scriptObjects = MakeOwned<TCustomScriptObjects>();
    ExecuteCustomScriptObjects(scriptObjects.get(), nullptr);
    scriptObjects->AddCustomObject("Profile", Profile());
    scriptObjects->AddCustomObject("ImageItem", picture.get());
    std::string result;
    ParseMask(picture.get(), name, PublicOptions, result, nullptr, nullptr, scriptObjects.get(),
              Profile()->TargetNamingRule()->ValueCache());
    // Runs after the parser, on whatever "%EventName" is left in its result, in upper or lower
    // case.
    return StringReplace(result, "%EventName", Profile()->EventName(), {rfReplaceAll, rfIgnoreCase});
}

void TImportAssignAlbumHandler::DoExecute() {
    TImportBaseHandler::DoExecute();
    if (!HasCatalogItems() || !Profile()->UsesPortfolio()) return;
    TraceStep("Start");
    TImportStepCatalog step(ImportSession());
    TCatalog* catalog = step.Catalog();
    if (!catalog) return;
    TDownloadProfile* profile = Profile();

    // The portfolio: by GUID, else by name, else a new one.
    auto model = MakeOwned<TImageModel>();
    // The marker name shows whether the load worked: if it is still there afterwards, no portfolio
    // was loaded.
    model->SetModelName(cNotFound);
    if (!profile->PortfolioGUID().empty()) LoadImageModel(catalog, profile->PortfolioGUID(), model.get(), false);
    // The name is searched for only if the profile has no GUID. A portfolio found that way lends
    // its GUID and is not stored again, so the marker name stays in memory. The store below runs
    // just after a real name has replaced the marker.
    if (model->ModelName() == cNotFound) {
        std::string guid = profile->PortfolioGUID();
        if (guid.empty() && !profile->PortfolioName().empty()) {
            auto named = MakeOwned<TImageModel>();
            if (FindModelByName(catalog, profile->PortfolioName(), named.get())) guid = named->GUID();
        }
        model->SetGUID(guid);
        if (guid.empty()) {
            model->SetGUID(NewGUID(false));
            // A name of blanks counts as none: "  " is trimmed to nothing and the translated
            // default takes its place.
            const std::string name = Trim(profile->PortfolioName());
            model->SetModelName(ExpandName(name.empty() ? TranslateText("my portfolio") : name));
            StoreImageModel(catalog, model.get());
        }
    }

    // The gallery: the portfolio's first, or a new one.
    TImageGalleries* galleries = model->Galleries();
    // The galleries are read by the model, so its GUID has to be settled before this call.
    LoadModelGalleries(catalog, model.get(), galleries, false);
    if (galleries->Count() == 0) {
        auto* gallery = static_cast<TImageGallery*>(galleries->Add());
        gallery->SetGalleryName(TranslateText("my gallery"));
        StoreGallery(catalog, model->GUID(), gallery, true);
    }
    TImageGallery* gallery = galleries->Items(0);
    // Starts as the gallery's own GUID, which stands for a collection directly in the gallery. An
    // existing collection may replace it with its real parent below.
    std::string parent = gallery->GUID();

    // The collection: by GUID, else by name in the gallery, else a new one.
    auto existing = MakeOwned<TImageCollections>();
    // The known collections are loaded into a list of their own, because the gallery's list is
    // cleared next to hold nothing but the collection being worked on.
    LoadGalleryCollections(catalog, gallery, existing.get(), false);
    gallery->Collections()->Clear();
    auto* collection = static_cast<TImageCollection*>(gallery->Collections()->Add());
    collection->SetCollectionName(cNotFound);
    std::string name;
    std::string guid = profile->CollectionGUID();
    // A GUID in the profile takes precedence over the name. The name is compared without regard to
    // case, and the first match ends the search.
    if (guid.empty() && !profile->CollectionName().empty())
        for (int i = 0; i < existing->Count(); ++i)
            if (SameText(existing->Items(i)->CollectionName(), profile->CollectionName())) {
                guid = existing->Items(i)->GUID();
                break;
            }
    // Only a successful load fills name. An empty name afterwards tells the next block to build
    // one from the profile.
    if (!guid.empty()) {
        collection->SetGUID(guid);
        if (LoadCollection(catalog, collection)) {
            name = collection->CollectionName();
            GetCollectionParentGUID(catalog, collection, parent);
        }
    }
    std::string source;
    if (name.empty()) {
        // A name with macros depends on the first picture, so the source is that picture's path. A
        // fixed name goes with the profile's target folder.
        if (MustParseString(profile->CollectionName())) {
            name = ExpandName(profile->CollectionName());
            source = FirstPicture(ImportSession())->FileNamePath();
        } else {
            name = profile->CollectionName();
            source = profile->TargetFolder();
        }
    }
    // Trimmed before the test for an empty name, so that blanks lead to the default.
    name = Trim(name);
    collection->SetCollectionName(
        StringReplace(name.empty() ? TranslateText("my collection") : name, "%EventName", profile->EventName(),
                      {rfReplaceAll, rfIgnoreCase}));
    // Replacing the event name can leave blanks at the ends: "Trip %EventName" with an empty event
    // becomes "Trip " and is stored as "Trip".
    collection->SetCollectionName(Trim(collection->CollectionName()));
    collection->SetCollectionSource(source);
    collection->SetFromExplorer(false);
    if (PublicOptions) {
        collection->SetLastSort(PublicOptions->DefaultSortOrder());
        collection->SetLastSortOrder(PublicOptions->DefaultSortOrderType());
    }
    // The parent is passed only when it is another collection; for one directly in the gallery it
    // is empty. That keeps a nested collection in its place when it is stored again.
    StoreCollection(catalog, gallery->GUID(), parent == gallery->GUID() ? std::string() : parent, {},
                    PublicOptions ? PublicOptions->XMPSyncReadSettings() : nullptr, false, false, collection);
    TraceStep("End");
}

// --- versions ---

void TImportVersioningHandler::DoExecute() {
    TImportBaseHandler::DoExecute();
    if (!HasCatalogItems() || !Profile()->VersionCombiDetection()) return;
    TraceStep("Start");
    TImportStepCatalog step(ImportSession());
    TCatalog* catalog = step.Catalog();
    if (!catalog) return;

    // Files of one name (folder and name without extension, compared exactly) in the order met.
    struct TFile {
        std::string Name;
        bool Raw = false;
    };
    std::map<std::string, std::vector<TFile>> byName;
    // The map sorts by key, so the order in which the names were first met is kept separately and
    // drives the pairing.
    std::vector<std::string> order;
    TDownloadImages* selected = ImportSession()->Selected();
    auto picture = MakeOwned<TImageItem>(nullptr);
    for (int i = 0; i < selected->Count(); ++i) {
        TDownloadImage* image = selected->Items(i);
        if (!image->Marked()) continue;
        const std::string& file = image->FileName();
        // IMG_1.CR2 and IMG_1.JPG in one folder share the key that ends in IMG_1. The folder is
        // part of the key, so equal names in different folders stay apart.
        const std::string key = ChangeFileExt(file, "");
        auto& files = byName[key];
        // Empty means that the key is new. A file is added right after, so a key enters the order
        // only once.
        if (files.empty()) order.push_back(key);
        bool listed = false;
        // The same file can be selected more than once; a second entry would make a pair twice.
        for (const TFile& f : files) listed = listed || f.Name == file;
        if (listed) continue;
        // One picture object serves for all files; it is there to tell from the name whether the
        // file is RAW.
        picture->SetFileName(file);
        files.push_back({file, picture->IsRaw()});
    }
    struct TPair {
        std::string Raw, Other;
    };
    std::vector<std::vector<TPair>> byRaw;
    for (const std::string& key : order) {
        const auto& files = byName[key];
        if (files.size() < 2) continue;
        // Each RAW file gets its own list. A group of CR2, JPG and TIF gives one list with the
        // pairs CR2/JPG and CR2/TIF; two RAW files and a JPG give two lists with one pair each.
        // Two RAW files alone give two empty lists, which add no version.
        for (const TFile& raw : files) {
            if (!raw.Raw) continue;
            std::vector<TPair>& pairs = byRaw.emplace_back();
            for (const TFile& other : files)
                if (!other.Raw) pairs.push_back({raw.Name, other.Name});
        }
    }
    if (byRaw.empty()) return;

    auto placeHolders = MakeOwned<TCatalogPlaceHolders>();
    if (!Profile()->PlaceholderGUID().empty()) {
        auto* placeHolder = static_cast<TCatalogPlaceHolder*>(placeHolders->Add());
        // A placeholder the catalog does not know is freed again, so that no unfilled entry is
        // handed to AddVersionFile.
        if (!QueryPlaceHolderCounts(catalog, Profile()->PlaceholderGUID(), placeHolder, false)) placeHolder->Free();
    }
    // The main picture is passed first and its version second. For IMG_1.CR2 and IMG_1.JPG this
    // setting makes the CR2 the main picture; otherwise it is the JPG.
    const bool rawIsMain = Profile()->VersionCombiDetectionType() == rvdRAW_OTHER;
    for (size_t i = 0; i < byRaw.size(); ++i) {
        // Stopping is checked between RAW files and not between pairs, so the versions of one RAW
        // file are all added or not begun.
        if (Stopping()) return;
        for (const TPair& pair : byRaw[i]) {
            if (rawIsMain)
                AddVersionFile(catalog, pair.Raw, pair.Other, placeHolders.get());
            else
                AddVersionFile(catalog, pair.Other, pair.Raw, placeHolders.get());
        }
        StepProgress(double(i + 1) / byRaw.size());
    }
    TraceStep("End");
}

} // namespace zf
