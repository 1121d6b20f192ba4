#pragma once
// The catalog facade for portfolios: models, galleries and collections in the catalog, the pictures assigned
// to collections, and the portfolio paths of the catalog block ("ccs:Portfolios": model, ancestor collections
// and collection joined by "|").

#include <string>

#include "catalog/store/collection_rows.h"

namespace zf {

class TCatalog;
class TCatalogItem;
class TImageCollection;
class TImageCollections;
class TImageGalleries;
class TImageGallery;
class TImageModel;
class TMacroParam;
class TXMP;
class TXMPSyncReadSettings;

// The default portfolio model, for a path whose first part is empty.
inline constexpr const char* cDefaultModelGUID = "{A74AA790-1EAC-44A8-BAD5-2C4A6DF2434C}";
// Parts of a portfolio path read from a packet, and paths a packet may name.
inline constexpr int cMaxPortfolioParts = 32;
inline constexpr int cMaxPortfolioPaths = 1000;

// --- stored rows ---
bool LoadCollection(TCatalog* catalog, TImageCollection* collection);
void StoreImageModel(TCatalog* catalog, TImageModel* model);
void StoreGallery(TCatalog* catalog, const std::string& modelGUID, TImageGallery* gallery, bool notify);
// The collection row (and, withPictures, its pictures); with withXMP also each catalogued picture that has no
// catalog copy of its XMP is read into the catalog. False when the walk was cancelled.
bool StoreCollection(TCatalog* catalog, const std::string& galleryGUID, const std::string& parentGUID,
                     const TCollectionStoreProgress& progress, TXMPSyncReadSettings* read, bool withXMP,
                     bool withPictures, TImageCollection* collection);

// --- look-ups ---
bool IsItemInCollection(TCatalog* catalog, const std::string& collectionGUID, TCatalogItem* item);
bool LoadItemCollections(TCatalog* catalog, TCatalogItem* item, TImageCollections* list);
void GetCollectionParentGUID(TCatalog* catalog, TImageCollection* collection, std::string& guid);
bool LoadCollectionGallery(TCatalog* catalog, TImageCollection* collection, TImageGallery* gallery);
bool LoadGalleryModel(TCatalog* catalog, TImageGallery* gallery, TImageModel* model);
// withCount gives each its PhotoCount.
void LoadModelGalleries(TCatalog* catalog, TImageModel* model, TImageGalleries* list, bool withCount);
void LoadGalleryCollections(TCatalog* catalog, TImageGallery* gallery, TImageCollections* list, bool withCount);
bool FindModelByName(TCatalog* catalog, const std::string& name, TImageModel* model);
bool FindCollectionByName(TCatalog* catalog, const std::string& parentGUID, const std::string& name,
                          TImageCollection* collection);
bool LoadImageModel(TCatalog* catalog, const std::string& guid, TImageModel* model, bool withCount);
bool LoadCollectionByGUID(TCatalog* catalog, const std::string& guid, TImageCollection* collection);

// --- pictures of collections ---
// With readXMP the item's record is found and its XMP read into the catalog.
void AddItemToCollection(TCatalog* catalog, TCatalogItem* item, TImageCollection* collection, bool readXMP,
                         TXMPSyncReadSettings* read);
bool CopyCollectionAssignments(TCatalog* catalog, TCatalogItem* fromItem, TCatalogItem* toItem);

// --- portfolio paths ---
// The collection's path: flag off, prefix + separator + name; flag on, name + " (" + prefix + ")". The prefix
// holds the model's name and the ancestor collections (the gallery is left out).
void PortfolioPath(TCatalog* catalog, TImageCollection* collection, const std::string& separator, bool flag,
                   std::string& path);
// "ccs:Portfolios" of a main item, when the store's portfolio flag is set.
void WritePortfolios(TCatalog* catalog, TXMP* xmp, TCatalogItem* item);
// Assigns the item to the collections the bag names, making models, galleries and collections that are
// missing; whether it was assigned to any.
bool ReadPortfolios(TCatalog* catalog, TCatalogItem* item, TMacroParam* portfolios);

} // namespace zf
