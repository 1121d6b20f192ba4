#pragma once
// The catalog object of a thread (its SQL store and its label categories), the per-thread registry of
// catalogs and thumbnail databases, and the catalog unit's start and end with its global tables.

#include <string>
#include <vector>

#include "catalog/store/catalog_store.h"
#include "effects/processor/effect_catalog.h"
#include "rtl/object.h"

namespace zf {

class TCatalogPropCategories;
class TThumbnailer;
class TxomCriticalSection;

inline constexpr int cThumbnailerThreadVar = 200;

// Fixed GUIDs of the catalog.
inline constexpr const char* cDefaultCategoryGUID = "{6B36224B-1405-47A0-8430-573229C8CCB9}";
inline constexpr const char* cPlacesCategoryGUID = "{EF40C002-483E-4816-8A5D-8FDEBE0A4914}";
inline constexpr const char* cEventsCategoryGUID = "{B4ED6E99-EBF4-461D-A34F-BA145A088ED8}";
inline constexpr const char* cPersonsCategoryGUID = "{750A8DF3-1242-4B5D-90F4-4C1E4FCBF110}";
inline constexpr const char* cItemsWithVersionsGUID = "{539A0B98-5339-4D35-818D-92A7229DFE74}";
inline constexpr const char* cVersionsWithoutPlaceHolderGUID = "{E97E6AA4-A0DA-4AC6-BB63-B30A37A5611A}";
// The IPTC Extension namespace the persons and the event are written in.
inline constexpr const char* cIptcExt = "http://iptc.org/std/Iptc4xmpExt/2008-02-29/";

// The catalog also answers the effect processor's catalog steps (catalog_effect_steps.cpp).
class TCatalog : public TObject, public TEffectCatalog {
    ZF_CLASS(TCatalog, TObject)
public:
    TCatalog();
    ~TCatalog() override;
    // Opens (creating) the catalog file and reads its categories.
    void Open(const std::string& fileName);
    TCatalogStore& Store() { return FStore; }
    // The label categories, read at Open; LoadCategories reads them again.
    TCatalogPropCategories* Categories() const { return FCategories; }
    void LoadCategories();

    // --- the effect processor's steps ---
    bool HasPictureRecord(TImageItem* picture) override;
    bool StorePictureThumbs(TImageItem* picture, TStream* thumb, TStream* medium) override;
    bool PictureRenamed(TImageItem* picture, const std::string& newFileName) override;
    void ForEachVersion(TImageItem* picture, const std::function<void(TImageItem*)>& action) override;
    bool AttachPicture(TImageItem* picture) override;
    void SyncRatingLabel(TImageItem* picture, TXMP* xmp, bool useCached) override;
    void LoadPicturePacket(TImageItem* picture, TXMP* xmp, bool useCached) override;
    bool StorePicturePacket(TImageItem* picture, TXMP* packet, bool useCached) override;
    void StorePictureProperties(TImageItem* picture, TXMP* details, TXMP* packet, bool syncKeywords,
                                TOptions* options) override;

    // --- the batch's steps (catalog_batch_steps.cpp) ---
    bool HasPlaceHolder(const std::string& guid) override;
    std::string BatchPictureRecord(TImageItem* picture, bool addWhenMissing) override;
    bool LoadPlaceHolderVersion(const std::string& recordGUID, const std::string& placeHolderGUID,
                                TImageItem* picture) override;
    bool AddPictureVersion(TImageItem* picture, const std::string& versionFile,
                           const std::string& placeHolderGUID) override;
    bool RemoveFileRecord(const std::string& fileName) override;
    bool StoreRedatedRecord(const std::string& recordGUID, TImageItem* picture) override;
    bool ImportOutputFile(TImageItem* picture) override;
    // The areas of the picture's record, for the areas step.
    std::vector<TEffectArea> PictureAreas(TImageItem* picture) override;

private:
    TCatalogStore FStore;
    TCatalogPropCategories* FCategories;
};

// The calling thread's catalog and thumbnail database (none where nothing registered one).
TCatalog* ThreadCatalog();
TThumbnailer* GetThreadThumbnailer();
// Registers for the calling thread; the registry owns neither. Registering none removes the entry.
void SetThreadCatalog(TCatalog* catalog);
void SetThreadThumbnailer(TThumbnailer* thumbnailer);

// --- unit start and end ---
void InitCatalogUnit();
void DoneCatalogUnit();
// "Sync Lock": around the XMP synchronisation and the labels made from keywords and paths.
TxomCriticalSection* CatalogSyncLock();
// The owner key of queued XMP synchronisation requests: "sync" and the computer's identifier.
const std::string& SyncOwnerKey();
// The XMP properties kept in the catalog: "prefix:name" or "prefix:*".
const std::vector<std::string>& XMPTagIgnoreList();
const std::vector<std::string>& XMPTagSmallModelList();
// Whether an XMP property is kept in the catalog: not ignored, and in the small model list.
bool IsXMPTagForCatalog(const std::string& tag);

} // namespace zf
