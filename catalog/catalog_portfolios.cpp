/*
 * Stores and looks up the portfolio tree, in which a model holds galleries, a gallery holds
 * collections and collections nest, and carries an item's place in it to and from XMP.
 * WritePortfolios turns each collection of an item into a path of names joined by "|", built by
 * PortfolioPath. ReadPortfolios splits such paths, finds or makes the model and each collection on
 * the way down, and puts the item into the last one. Paths hold no gallery name, so reading uses
 * the model's first gallery. The look-ups between them mainly check arguments, clear the list and
 * pass on to the store.
 */
#include "catalog/catalog_portfolios.h"

#include <algorithm>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_sync.h"
#include "catalog/catalog_xmp_copy.h"
#include "framework/translation.h"
#include "helpers/guids.h"
#include "model/image_collection.h"
#include "model/portfolio.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_params.h"

namespace zf {

// --- stored rows -------------------------------------------------------------------------------------------

bool LoadCollection(TCatalog* catalog, TImageCollection* collection) {
    return collection && LoadCollectionInfo(catalog->Store(), collection);
}

void StoreImageModel(TCatalog* catalog, TImageModel* model) {
    if (model) StoreImageModelRow(catalog->Store(), model, false);
}

void StoreGallery(TCatalog* catalog, const std::string& modelGUID, TImageGallery* gallery, bool notify) {
    if (gallery) StoreGalleryRow(catalog->Store(), modelGUID, gallery, notify);
}

namespace {

// State of one depth-first pass over a collection tree. Done and Cancel are shared by the whole
// recursion, so progress runs on across subfolders and a cancel ends every level. Progress is held
// by reference and must outlive the walk.
struct TXMPWalk {
    TCatalog* Catalog;
    const TCollectionStoreProgress& Progress;
    TXMPSyncReadSettings* Read;
    int Total;
    int Done = 0;
    bool Cancel = false;

    void Walk(TImageCollection* collection, int depth) {
        if (!collection || Cancel) return;
        for (int i = 0; collection->Items() && i < collection->Items()->Count() && !Cancel; ++i) {
            if (Progress) {
                // The callback can set Cancel, which is why it is tested again at once, before the
                // picture just announced is read.
                Progress(Total, Cancel, ++Done, collection->CollectionName() + "<br><br>" + TranslateText("including meta information..."));
                if (Cancel) break;
            }
            auto record = MakeOwned<TCatalogItem>(nullptr);
            // Pictures without a record are skipped, not added, and a record that already has XMP
            // in the catalog is left alone, so the walk fills gaps without reading again what is
            // there.
            if (FindCatalogItemForFile(Catalog, collection->Items()->Items(i), record.get(), false) &&
                !HasCatalogXMP(Catalog, record.get()))
                ReadItemFromXMP(Catalog, record.get(), Read, nullptr);
        }
        // Bounds the recursion: pictures at depth 64 are still handled, but their subfolders are
        // not entered.
        if (depth >= 64 || !collection->SubFolders()) return;
        for (int i = 0; i < collection->SubFolders()->Count() && !Cancel; ++i)
            Walk(collection->SubFolders()->Items(i), depth + 1);
    }
};

} // namespace

bool StoreCollection(TCatalog* catalog, const std::string& galleryGUID, const std::string& parentGUID,
                     const TCollectionStoreProgress& progress, TXMPSyncReadSettings* read, bool withXMP,
                     bool withPictures, TImageCollection* collection) {
    if (!collection) return false;
    if (!StoreCollectionRow(catalog->Store(), galleryGUID, parentGUID, progress, withPictures, collection)) return false;
    // The XMP pass needs withPictures as well and starts only after the rows are stored.
    // Cancelling it does not change the result, which stays true because the collection itself has
    // been saved.
    if (withXMP && withPictures) {
        TXMPWalk walk{catalog, progress, read, collection->TotalImages()};
        walk.Walk(collection, 0);
    }
    return true;
}

// --- look-ups ----------------------------------------------------------------------------------------------

bool IsItemInCollection(TCatalog* catalog, const std::string& collectionGUID, TCatalogItem* item) {
    return item && LoadCollectionItemRow(catalog->Store(), collectionGUID, item->GUID());
}

bool LoadItemCollections(TCatalog* catalog, TCatalogItem* item, TImageCollections* list) {
    if (!item || !list) return false;
    // Cleared before the query, so on false the list is empty and holds nothing from an earlier
    // call.
    list->Clear();
    return LoadCollectionsOfItem(catalog->Store(), item->GUID(), list) > 0;
}

void GetCollectionParentGUID(TCatalog* catalog, TImageCollection* collection, std::string& guid) {
    guid = collection ? LoadCollectionParentGUID(catalog->Store(), collection->GUID()) : std::string();
}

bool LoadCollectionGallery(TCatalog* catalog, TImageCollection* collection, TImageGallery* gallery) {
    return collection && gallery && LoadGalleryOfCollection(catalog->Store(), collection->GUID(), gallery);
}

bool LoadGalleryModel(TCatalog* catalog, TImageGallery* gallery, TImageModel* model) {
    return gallery && model && LoadModelOfGallery(catalog->Store(), gallery->GUID(), model);
}

void LoadModelGalleries(TCatalog* catalog, TImageModel* model, TImageGalleries* list, bool withCount) {
    if (!model || !list) return;
    list->Clear();
    LoadModelGalleryRows(catalog->Store(), model->GUID(), list, withCount);
}

void LoadGalleryCollections(TCatalog* catalog, TImageGallery* gallery, TImageCollections* list, bool withCount) {
    if (!gallery || !list) return;
    list->Clear();
    LoadGalleryCollectionRows(catalog->Store(), gallery->GUID(), list, withCount);
}

bool FindModelByName(TCatalog* catalog, const std::string& name, TImageModel* model) {
    return FindModelRowByName(catalog->Store(), name, model);
}

bool FindCollectionByName(TCatalog* catalog, const std::string& parentGUID, const std::string& name,
                          TImageCollection* collection) {
    return FindCollectionRowByName(catalog->Store(), parentGUID, name, collection);
}

bool LoadImageModel(TCatalog* catalog, const std::string& guid, TImageModel* model, bool withCount) {
    return LoadImageModelRow(catalog->Store(), guid, model, withCount);
}

bool LoadCollectionByGUID(TCatalog* catalog, const std::string& guid, TImageCollection* collection) {
    if (!collection) return false;
    // LoadCollection takes its key from the collection itself, so the GUID has to be set first. It
    // has been replaced even when the load then fails.
    collection->SetGUID(guid);
    return LoadCollection(catalog, collection);
}

// --- pictures of collections -------------------------------------------------------------------------------

void AddItemToCollection(TCatalog* catalog, TCatalogItem* item, TImageCollection* collection, bool readXMP,
                         TXMPSyncReadSettings* read) {
    if (!item || !collection) return;
    StoreCollectionItem(catalog->Store(), collection->GUID(), item->GUID());
    if (!readXMP) return;
    auto record = MakeOwned<TCatalogItem>(nullptr);
    // Unlike the walk in StoreCollection, this reads the file's XMP without asking whether the
    // catalog already has some. The record is fetched anew by file, while the assignment above
    // uses the item's own GUID.
    if (FindCatalogItemOfItem(catalog, item, record.get(), false)) ReadItemFromXMP(catalog, record.get(), read, nullptr);
}

bool CopyCollectionAssignments(TCatalog* catalog, TCatalogItem* fromItem, TCatalogItem* toItem) {
    return fromItem && toItem && CopyCollectionItems(catalog->Store(), fromItem->GUID(), toItem->GUID());
}

// --- portfolio paths ---------------------------------------------------------------------------------------

void PortfolioPath(TCatalog* catalog, TImageCollection* collection, const std::string& separator, bool flag,
                   std::string& path) {
    path.clear();
    if (!collection) return;
    path = collection->CollectionName();
    auto ancestors = MakeOwned<TImageCollections>();
    ancestors->Clear();
    LoadCollectionAncestorRows(catalog->Store(), collection->GUID(), ancestors.get());
    std::string prefix;
    // The ancestors are ordered from the outermost inwards. Going backwards and putting each name
    // in front keeps that order: for ancestors A and B the prefix becomes "B", then "A|B".
    for (int i = ancestors->Count() - 1; i >= 0; --i)
        prefix = ancestors->Items(i)->CollectionName() + (prefix.empty() ? "" : separator) + prefix;
    // The gallery is asked for through the outermost collection, which is the collection itself
    // when it has no ancestors.
    const std::string outermost = ancestors->Count() > 0 ? ancestors->Items(0)->GUID() : collection->GUID();
    auto gallery = MakeOwned<TImageGallery>(nullptr);
    auto model = MakeOwned<TImageModel>(nullptr);
    // If the gallery or the model cannot be loaded, the path simply begins with the outermost
    // collection. An unnamed model above A and B gives "|A|B", and ReadPortfolios takes the empty
    // first part as the default model.
    if (LoadGalleryOfCollection(catalog->Store(), outermost, gallery.get()) &&
        LoadModelOfGallery(catalog->Store(), gallery->GUID(), model.get()))
        prefix = model->ModelName() + (prefix.empty() ? "" : separator) + prefix;
    // With model M, ancestors A and B and collection C, the plain form is "M|A|B|C" and the
    // flagged form "C (M|A|B)". A flagged path without a prefix stays the bare name set at the
    // start.
    if (!flag) path = prefix + (prefix.empty() ? "" : separator) + collection->CollectionName();
    else if (!prefix.empty()) path = collection->CollectionName() + " (" + prefix + ")";
}

void WritePortfolios(TCatalog* catalog, TXMP* xmp, TCatalogItem* item) {
    if (!xmp || !item || !catalog->Store().PortfolioFlag()) return;
    // The old property is removed before the collections are queried, so an item that has left its
    // last collection loses its paths too, and entries do not pile up on repeated writes.
    xmp->QuickRemoveProperty(xmpns::Ccs, "ccs:Portfolios");
    auto collections = MakeOwned<TImageCollections>();
    collections->Clear();
    if (LoadCollectionsOfItem(catalog->Store(), item->GUID(), collections.get()) == 0) return;
    TMacroParam* bag = xmp->AddPropertyToDesign("ccs:Portfolios");
    if (!bag) return;
    for (int i = 0; i < collections->Count(); ++i) {
        std::string path;
        // The bar and the unflagged form are what PathParts and ReadPortfolios expect; change them
        // only together.
        PortfolioPath(catalog, collections->Items(i), "|", false, path);
        bag->AddArrayElement(Variant(path));
    }
}

namespace {

// The model a path names: by name (ignoring case), else made; the default model for an empty name.
bool ModelForPath(TCatalog* catalog, const std::string& name, TImageModel* model) {
    if (name.empty()) {
        // The default model is found by its fixed GUID, not by its empty name. When it has no row
        // yet, one is stored under that same GUID, so later paths reach the same model.
        if (LoadImageModelRow(catalog->Store(), cDefaultModelGUID, model, false)) return true;
        model->SetGUID(cDefaultModelGUID);
        model->SetModelName("");
    } else {
        if (FindModelRowByName(catalog->Store(), name, model)) return true;
        model->SetGUID(NewGUID(false));
        model->SetModelName(name);
    }
    StoreImageModelRow(catalog->Store(), model, false);
    return true;
}

std::string FirstGalleryOf(TCatalog* catalog, TImageModel* model) {
    auto galleries = MakeOwned<TImageGalleries>();
    galleries->Clear();
    // A path does not say which gallery it came from, so the first one of the model is taken. A
    // model without galleries, such as one just made by ModelForPath, gets one here, because
    // collections need a gallery to be stored under.
    if (LoadModelGalleryRows(catalog->Store(), model->GUID(), galleries.get(), false) > 0)
        return galleries->Items(0)->GUID();
    auto gallery = MakeOwned<TImageGallery>(nullptr);
    gallery->SetGUID(NewGUID(false));
    gallery->SetGalleryName("Main Gallery");
    StoreGalleryRow(catalog->Store(), model->GUID(), gallery.get(), true);
    return gallery->GUID();
}

// The parts of a path; none when a collection name is empty.
std::vector<std::string> PathParts(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        // Splitting stops one part past the limit. The extra part is what lets ReadPortfolios see
        // that the path is too long and drop it whole instead of using a shortened one.
        if (bar == std::string::npos || static_cast<int>(parts.size()) > cMaxPortfolioParts) break;
        start = bar + 1;
    }
    // Starts at 1 because an empty first part is allowed and means the default model. "M||B" and
    // "M|A|" both give no parts. Trimming serves only this test; the names are returned with their
    // spaces.
    for (size_t i = 1; i < parts.size(); ++i)
        if (Trim(parts[i]).empty()) return {};
    return parts;
}

} // namespace

bool ReadPortfolios(TCatalog* catalog, TCatalogItem* item, TMacroParam* portfolios) {
    if (!item || !portfolios || !portfolios->HasArrayContent()) return false;
    bool result = false;
    // Entries beyond cMaxPortfolioPaths are ignored, which limits how many rows one packet can
    // create.
    const int count = std::min(portfolios->ArrayContent()->Count(), cMaxPortfolioPaths);
    for (int e = 0; e < count; ++e) {
        const std::vector<std::string> parts = PathParts(VarToStr(portfolios->ArrayContent()->Items(e)->Content()));
        // A usable path has a model and at least one collection. Unusable ones are skipped, and
        // the remaining paths are still read.
        if (parts.size() < 2 || static_cast<int>(parts.size()) > cMaxPortfolioParts) continue;
        auto model = MakeOwned<TImageModel>(nullptr);
        ModelForPath(catalog, Trim(parts[0]), model.get());
        const std::string galleryGUID = FirstGalleryOf(catalog, model.get());
        std::string parentGUID;
        for (size_t p = 1; p < parts.size(); ++p) {
            auto collection = MakeOwned<TImageCollection>(nullptr);
            // Each name is searched under the level above: for "M|A|B", A directly under the
            // gallery and B under A. The same name elsewhere in the tree is therefore not mistaken
            // for it.
            if (!FindCollectionRowByName(catalog->Store(), parentGUID.empty() ? galleryGUID : parentGUID, parts[p],
                                         collection.get())) {
                collection->SetGUID(NewGUID(false));
                collection->SetCollectionName(parts[p]);
                // parentGUID is still empty for the first collection, which places it at the top
                // of the gallery; deeper ones get both the gallery and their parent.
                StoreCollectionRow(catalog->Store(), galleryGUID, parentGUID, nullptr, false, collection.get());
            }
            parentGUID = collection->GUID();
        }
        // Only the innermost collection receives the item. The check keeps an existing assignment
        // from being stored again, and assignments that no path names are not removed.
        if (!LoadCollectionItemRow(catalog->Store(), parentGUID, item->GUID()))
            StoreCollectionItem(catalog->Store(), parentGUID, item->GUID());
        // Set for each path that was followed to its end, even if the item was already in that
        // collection, so true does not mean that something changed.
        result = true;
    }
    return result;
}

} // namespace zf
