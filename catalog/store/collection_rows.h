#pragma once
// Portfolio rows of the catalog: models, their galleries, the galleries' collections (nested) and the pictures
// assigned to collections. A model row's cvPassword only ever holds the salted hash form of the password.

#include <functional>
#include <string>

#include "catalog/store/catalog_store.h"

namespace zf {

class TImageCollection;
class TImageGallery;
class TImageModel;

// Told before each picture of a stored collection: the pictures in all, a flag that stops the walk, the
// pictures done so far and the collection's name.
using TCollectionStoreProgress = std::function<void(int total, bool& cancel, int done, const std::string& text)>;

// --- models ---
// Inserts or updates the model row; withGalleries also writes the rows of its galleries.
void StoreImageModelRow(TCatalogStore& store, TImageModel* model, bool withGalleries);
// withCount sets PhotoCount to the pictures of its collections (else -1).
bool LoadImageModelRow(TCatalogStore& store, const std::string& guid, TImageModel* model, bool withCount);
// Names compared ignoring case.
bool FindModelRowByName(TCatalogStore& store, const std::string& name, TImageModel* model);
bool LoadModelOfGallery(TCatalogStore& store, const std::string& galleryGUID, TImageModel* model);

// --- galleries ---
// "GalleryCreated"/"GalleryUpdated" when notify is set.
void StoreGalleryRow(TCatalogStore& store, const std::string& modelGUID, TImageGallery* gallery, bool notify);
// A model's galleries by their order, each with its PhotoCount when withCount is set.
int LoadModelGalleryRows(TCatalogStore& store, const std::string& modelGUID, TDBXOMClass* list, bool withCount);
bool LoadGalleryOfCollection(TCatalogStore& store, const std::string& collectionGUID, TDBXOMObject* gallery);

// --- collections ---
// Inserts or updates the collection row under the gallery and parent (empty: at the top of the gallery),
// then its sub-collections under it; withPictures also assigns the catalogued files of its pictures (files not
// in the catalog are passed over). False when the walk was cancelled.
bool StoreCollectionRow(TCatalogStore& store, const std::string& galleryGUID, const std::string& parentGUID,
                        const TCollectionStoreProgress& progress, bool withPictures, TImageCollection* collection);
// The row of the collection's GUID with its PhotoCount.
bool LoadCollectionInfo(TCatalogStore& store, TImageCollection* collection);
// The parent collection's GUID; empty at the top of a gallery or for an unknown collection.
std::string LoadCollectionParentGUID(TCatalogStore& store, const std::string& collectionGUID);
bool LoadCollectionParentRow(TCatalogStore& store, const std::string& collectionGUID, TDBXOMObject* parent);
// The ancestors of a collection, the outermost first (at most 64 levels, so a damaged chain ends).
int LoadCollectionAncestorRows(TCatalogStore& store, const std::string& collectionGUID, TDBXOMClass* list);
// The top collections of a gallery by order and name, each with its PhotoCount when withCount is set.
int LoadGalleryCollectionRows(TCatalogStore& store, const std::string& galleryGUID, TDBXOMClass* list,
                              bool withCount);
// The collection of that name (ignoring case) under a collection, or at the top of the gallery parentGUID.
bool FindCollectionRowByName(TCatalogStore& store, const std::string& parentGUID, const std::string& name,
                             TDBXOMObject* collection);

// --- pictures of collections ---
bool LoadCollectionItemRow(TCatalogStore& store, const std::string& collectionGUID, const std::string& imageGUID);
// Assigns the picture (kept when assigned); "CollAssignmentsAdded" for a new row.
bool StoreCollectionItem(TCatalogStore& store, const std::string& collectionGUID, const std::string& imageGUID);
// Assigns toGUID to every collection of fromGUID; whether fromGUID had any.
bool CopyCollectionItems(TCatalogStore& store, const std::string& fromGUID, const std::string& toGUID);
// The collections that hold a picture, by name.
int LoadCollectionsOfItem(TCatalogStore& store, const std::string& imageGUID, TDBXOMClass* list);

} // namespace zf
