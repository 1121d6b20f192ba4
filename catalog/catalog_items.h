#pragma once
// The catalog's record of one picture file or one version of a picture: TCleanCatalogItem (a file on a
// medium) and TCatalogItem (dates, rating, colour label, user texts, versions, group, GPS position, sync
// state, label assignments), filled from item or version rows and exchanged with the image model's picture.

#include <atomic>
#include <cstdint>
#include <string>

#include "catalog/catalog_base.h"
#include "catalog/store/catalog_store.h"
#include "catalog/store/item_row.h"
#include "model/model_base.h"
#include "model/options.h"
#include "rtl/date_time.h"

namespace zf {

class TCatalogItemProps;
class TFiler;
class TImageItem;
class TMemoryStream;
class TStream;
class TXMP;

class TCleanCatalogItem : public TBaseCatalogItem {
    ZF_CLASS(TCleanCatalogItem, TBaseCatalogItem)
public:
    explicit TCleanCatalogItem(TCollection* collection = nullptr);

    const std::string& FileName() const { return FFileName; }
    // Also forgets the kept UID, which the name is part of.
    void SetFileName(const std::string& value);
    const std::string& MediumName() const { return FMediumName; }
    void SetMediumName(const std::string& value) { FMediumName = value; ClearUID(); }
    int32_t MediumSerial() const { return FMediumSerial; }
    void SetMediumSerial(int32_t value) { FMediumSerial = value; ClearUID(); }
    TMediumType MediumType() const { return FMediumType; }
    void SetMediumType(TMediumType value) { FMediumType = value; ClearUID(); }
    // The file and medium as the store keys them.
    TCatalogFileRef FileRef() const { return {FFileName, FMediumType, FMediumName, FMediumSerial}; }

    void PreFillFromDataSet(TDBXOMDataSet* dataSet) override;
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;

protected:
    // SetFileName for a text a fill read and no longer needs.
    void TakeFileName(std::string&& value) {
        FFileName = std::move(value);
        ClearUID();
    }

private:
    std::string FFileName;
    std::string FMediumName;
    int32_t FMediumSerial = 0;
    TMediumType FMediumType = mtFixed;
};

class TCatalogItem : public TCleanCatalogItem {
    ZF_CLASS(TCatalogItem, TCleanCatalogItem)
public:
    explicit TCatalogItem(TCollection* collection = nullptr);
    ~TCatalogItem() override;
    // Component streams carry the thumbnail bytes as "ThumbStream" and an always empty "MiniThumbStream".
    void DefineProperties(TFiler* filer) override;

    // --- fields ---
    TDateTime ImportDate() const { return FImportDate; }
    void SetImportDate(TDateTime value) { FImportDate = value; }
    TDateTime LastUpdate() const { return FLastUpdate; }
    void SetLastUpdate(TDateTime value) { FLastUpdate = value; }
    const std::string& PathGUID() const { return FPathGUID; }
    void SetPathGUID(const std::string& value) { FPathGUID = value; }
    TDateTime DateTimeStamp() const { return FDateTimeStamp; }
    void SetDateTimeStamp(TDateTime value) { FDateTimeStamp = value; }
    int32_t Rating() const { return FRating; }
    void SetRating(int32_t value) { FRating = value; }
    const std::string& cvLabel() const { return FLabel; }
    void SetcvLabel(const std::string& value) { FLabel = value; }
    const std::string& UserGUID() const { return FUserGUID; }
    void SetUserGUID(const std::string& value) { FUserGUID = value; }
    int64_t FileSize() const { return FFileSize; }
    void SetFileSize(int64_t value) { FFileSize = value; }
    TDateTime FileStamp() const { return FFileStamp; }
    void SetFileStamp(TDateTime value) { FFileStamp = value; }
    const std::string& ImageName() const { return FImageName; }
    void SetImageName(const std::string& value) { FImageName = value; }
    const std::string& ImageDescription() const { return FImageDescription; }
    void SetImageDescription(const std::string& value) { FImageDescription = value; }
    // index 1 to 5.
    const std::string& UDF(int index) const { return FUDF[index - 1]; }
    void SetUDF(int index, const std::string& value) { FUDF[index - 1] = value; }
    const std::string& SmallFile() const { return FSmallFile; }
    void SetSmallFile(const std::string& value) { FSmallFile = value; }
    const std::string& MediumFile() const { return FMediumFile; }
    void SetMediumFile(const std::string& value) { FMediumFile = value; }
    const std::string& ThumbFile() const { return FThumbFile; }
    void SetThumbFile(const std::string& value) { FThumbFile = value; }
    TCatalogVersionPlaceHolderTypes PlaceHolders() const { return FPlaceHolders; }
    void SetPlaceHolders(TCatalogVersionPlaceHolderTypes value) { FPlaceHolders = value; }
    bool IsVersion() const { return FIsVersion; }
    void SetIsVersion(bool value) { FIsVersion = value; }
    // The number of assigned labels (PropCount of the rows; the framework's PropCount counts properties).
    int32_t _PropCount() const { return FPropCount; }
    void Set_PropCount(int32_t value) { FPropCount = value; }
    int32_t VersionCount() const { return FVersionCount; }
    void SetVersionCount(int32_t value) { FVersionCount = value; }
    TSyncState InSync() const { return FInSync; }
    void SetInSync(TSyncState value) { FInSync = value; }
    bool Bookmark() const { return FBookmark; }
    void SetBookmark(bool value) { FBookmark = value; }
    const std::string& MainGUID() const { return FMainGUID; }
    void SetMainGUID(const std::string& value) { FMainGUID = value; }
    const std::string& GroupGUID() const { return FGroupGUID; }
    void SetGroupGUID(const std::string& value) { FGroupGUID = value; }
    int32_t GroupOrder() const { return FGroupOrder; }
    void SetGroupOrder(int32_t value) { FGroupOrder = value; }
    const std::string& Remark() const { return FRemark; }
    void SetRemark(const std::string& value) { FRemark = value; }
    const std::string& Signature() const { return FSignature; }
    void SetSignature(const std::string& value) { FSignature = value; }
    const std::string& SimilarityCode() const { return FSimilarityCode; }
    void SetSimilarityCode(const std::string& value) { FSimilarityCode = value; }
    double _Latitude() const { return FLatitude; }
    void Set_Latitude(double value) { FLatitude = value; }
    double _Longitude() const { return FLongitude; }
    void Set_Longitude(double value) { FLongitude = value; }
    double _Altitude() const { return FAltitude; }
    void Set_Altitude(double value) { FAltitude = value; }
    bool _HasRecipe() const { return FHasRecipe; }
    void Set_HasRecipe(bool value) { FHasRecipe = value; }
    TXMPSyncCommand _SyncCommand() const { return FSyncCommand; }
    void Set_SyncCommand(TXMPSyncCommand value) { FSyncCommand = value; }
    TObject* Data() const { return FData; }
    void SetData(TObject* value) { FData = value; }
    // Made on first use: most items listed never hold thumbnail bytes.
    TMemoryStream* ThumbStream() const;
    bool NotifyOnStore() const { return FNotifyOnStore; }
    void SetNotifyOnStore(bool value) { FNotifyOnStore = value; }
    // Created on first use (kind citOther); owned.
    TCatalogItemProps* GetDefinition();
    TCatalogItemProps* Definition() { return GetDefinition(); }
    void SetDefinition(TCatalogItemProps* value);

    // --- rows ---
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;
    // The item row by column, as the store's item writer takes it.
    TItemRow ItemRow() const;
    // The same by name (with the medium), as the version writers take it.
    TRowValues RowValues() const;
    // Every field of another item (the label list and thumbnail stream stay).
    void AssignFields(const TCatalogItem& source);

    // --- identity and questions ---
    std::string GetUIDText() const override;
    bool IsFile(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                int32_t mediumSerial) const;
    bool IsSameFile(TImageItem* picture) const;
    bool SameUID(TCatalogItem* other);
    // The upper-cased extension without its dot.
    std::string FileType() const;
    bool HasGPS() const;
    // The picture's EXIF orientation (1 to 8): the packet's "tiff:Orientation", else the orientation tag of the
    // item's EXIF file when its medium is present; 1 otherwise. Never raises.
    int Orientation(TXMP* xmp) const;
    // The file name, then each existing sidecar of it that is switched on, one per line.
    std::string SidecarFileNames() const;

    // --- the picture object ---
    void AssignFromImageItem(TImageItem* picture, bool withThumbnail);
    void AssignToImageItem(TImageItem* picture, bool loadThumbnail);
    bool MediumLoaded() const;
    bool MediumReadOnly() const;
    bool CanUpdateExif() const;
    std::string ExifFileName();
    std::string XMPFileName();
    std::string XMPFileNameSave() const;
    // Forgets the cached EXIF values of the file.
    void CleanExifCache() const;
    void UpdateMedium();
    void UpdateFileInfo();

    // --- thumbnails, in the calling thread's thumbnail database ---
    bool ThumbExists() const;
    bool LoadThumb(TStream* stream);
    bool StoreThumb(TStream* stream);
    bool StoreMediumThumb(TStream* stream);
    void DeleteThumb();
    void DeleteMediumThumb();

private:
    // A temporary picture with this item's file and medium.
    Owned<TImageItem> TempPicture(bool fileNameOnly) const;
    bool StoreThumbType(TStream* stream, const char* type);

    TDateTime FImportDate;
    TDateTime FLastUpdate = 0;
    std::string FPathGUID;
    TDateTime FDateTimeStamp = 0;
    int32_t FRating = 0;
    std::string FLabel;
    std::string FUserGUID;
    int64_t FFileSize = 0;
    TDateTime FFileStamp = 0;
    std::string FImageName;
    std::string FImageDescription;
    std::string FUDF[5];
    std::string FSmallFile, FMediumFile, FThumbFile;
    TCatalogVersionPlaceHolderTypes FPlaceHolders{phtNone};
    bool FIsVersion = false;
    int32_t FPropCount = 0;
    int32_t FVersionCount = 0;
    TSyncState FInSync;
    bool FBookmark = false;
    std::string FMainGUID;
    std::string FGroupGUID;
    int32_t FGroupOrder = 0;
    std::string FRemark;
    std::string FSignature, FSimilarityCode;
    double FLatitude = 90, FLongitude = 90, FAltitude = 0;
    bool FHasRecipe = false;
    TXMPSyncCommand FSyncCommand = scAuto;
    TCatalogItemProps* FDefinition = nullptr;
    TObject* FData = nullptr;
    mutable std::atomic<TMemoryStream*> FThumbStream = nullptr;
    // The names derived from the file, valid for the file and medium in FNameCacheFor.
    std::string FXMPFileNameCache, FExifFileNameCache, FNameCacheFor;
    bool FNotifyOnStore = true;
    void ValidateNameCaches();
};

class TCatalogItems : public TBaseCatalogItems {
    ZF_CLASS(TCatalogItems, TBaseCatalogItems)
public:
    explicit TCatalogItems(TPersistent* owner = nullptr, const std::string& name = "");
    using TBaseCatalogItems::Items;
    TCatalogItem* Items(int index) { return static_cast<TCatalogItem*>(TBaseCatalogItems::Items(index)); }
    TCollectionSort LastSort() const { return FLastSort; }
    void SetLastSort(TCollectionSort value) { FLastSort = value; }
    TSortType LastSortOrder() const { return FLastSortOrder; }
    void SetLastSortOrder(TSortType value) { FLastSortOrder = value; }

private:
    TCollectionSort FLastSort = csNone;
    TSortType FLastSortOrder = stAscending;
};

} // namespace zf
