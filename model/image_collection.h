#pragma once
// Collections: a named set of pictures (an album of a portfolio, a disk folder of the explorer view, a set
// filled from the catalog or a search) with nested sub-collections. A collection fills itself from a folder,
// a file list or file by file, finds and counts pictures through its tree, searches titles and descriptions,
// sorts, rebuilds thumbnails and reads its catalog row.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "model/image_items.h"
#include "model/model_base.h"
#include "model/options.h"
#include "rtl/date_time.h"
#include "rtl/object_link.h"

namespace zf {

class TImageCollections;
class TImageGallery;
class TMemoryStream;
class TPeriod;
class TStrings;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
ZF_ENUM_NAMES(TViewStyle, "vsIcon", "vsSmallIcon", "vsList", "vsReport")
using TSortType = TXOMSortDirection;

using TImageItemProgressEvent = std::function<void(TImageItem* item)>;

class TImageCollection : public TCVAObject {
    ZF_CLASS(TImageCollection, TCVAObject)
public:
    explicit TImageCollection(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TCVAObject::BaseAssign;
    // The inherited copy; from another collection also VirtualCollection, FastCollection, TempCollection and
    // CollectionDescription.
    void BaseAssign(TOMObject* source, bool withObjects) override;
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;

    // --- filling ---
    // An explorer read of the folder: the up entry, sub-collections unread, supported pictures only.
    void ReadFolder(const std::string& folder, bool recursive);
    // flat reads sub-folders into this collection; maxImages and maxLevel -1: no limit; upEntry makes the
    // up entry of an explorer folder; supportedOnly takes only registered picture formats. Symbolic links
    // that lead back into the walk and folders that cannot be read are passed over.
    void ReadFromFolder(const std::string& folder, bool recursive, bool flat, int maxImages, int maxLevel,
                        int level, bool upEntry, bool supportedOnly);
    // One item per line, with the file's medium, size and stamp; a picture item as the line's object lends
    // its properties (or, in a search collection, becomes the item's Original).
    void ReadFromFileList(TStrings* list);
    TImageItem* AddImage(const std::string& fileName, bool flag);
    // A new item bound to fileName (a registered picture format) with its file information; with flag a
    // thumbnail of size a (below 1: ThumbWidth) and quality b.
    virtual TImageItem* DefineImage(const std::string& fileName, bool flag, int a, int b, bool c);
    // Without allowDuplicates a line already in Items marks that item (mark) and adds nothing.
    void AddImages(TStrings* list, bool allowDuplicates, bool flag, bool mark);
    // A new sub-collection for the folder, with this collection's published properties and a new GUID.
    TImageCollection* AddFolder(const std::string& folder);
    // Only an item of Items; fromDisk deletes its file (with sidecars) first.
    void DeleteImage(TImageItem* item, bool fromDisk);
    void Clear();

    // --- look-ups and counts ---
    TImageItem* FindFile(const std::string& fileName);
    TImageItem* FindFileName(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                             int32_t mediumSerial, bool byUID, bool recursive, bool inGroups);
    TImageItem* FindImage(TImageItem* item);
    int CountFileName(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                      int32_t mediumSerial, bool fullPath, bool recursive);
    TImageItem* FindItem(const std::string& guid);
    TImageCollection* FindCollection(const std::string& guid);
    bool ContainsGUID(const std::string& guid);
    TImageCollection* FindCollectionSource(const std::string& folder);
    bool HasImages(bool recursive);
    // For an explorer collection its up entry; else the owner of the list that holds it.
    TImageCollection* ParentCollection() const;
    // Follows ParentCollection to the top; an explorer collection's up entry leads back to it, so the walk
    // stops at a collection it has seen.
    TImageCollection* TopCollection() const;
    // Bytes of the files of CollectionSource, cached until the source changes or Clear runs.
    int64_t CollectionSourceSize();
    // The cached size as it stands (-1: not counted yet); setting it stands for a count until the source
    // changes.
    int64_t _CollectionSourceSize() const { return FSourceSize; }
    void SetCollectionSourceSize(int64_t value) { FSourceSize = value; }
    void EnumAllImages(TImageCollection* target);
    void EnumImagesForPeriod(TPeriod* period, TImageCollection* target);
    // Appends the FileName of every picture whose ImageName holds text (ignoring case), with the item as
    // object, through the tree; with usePeriod only those taken in the period (a period of one whole day
    // grows to its end). Whether one was found.
    bool SearchTitle(const std::string& text, TStrings* list, TPeriod* period, bool usePeriod);
    bool SearchDescription(const std::string& text, TStrings* list, TPeriod* period, bool usePeriod);

    // --- sorting, thumbnails, GUIDs ---
    virtual void SortItems();
    void ReSort();
    // From the last item to the first: a new thumbnail for each file that exists; an item whose file is
    // missing leaves the collection when its medium is there (one on an absent medium stays).
    virtual void RebuildThumbs(bool recursive, const TImageItemProgressEvent& progress);
    void ClearThumbs(bool force);
    void ResetHints();
    void EnumerateAll();
    // Turns every picture of this collection (not its sub-collections) upright by its EXIF orientation, writing
    // the turn back at quality. The first argument is not used.
    void AutoRotateOnExif(bool unused, int quality);
    void InvalidateGUID(const std::string& guid);
    void BuildNewGUIDs();

    // --- files, folders and tidying (portfolio_folders.cpp) ---
    // The collection and its pictures into folder (which must exist) and target: the files copied under
    // their names (a second file of one name gets a number), sub-collection k into folder "Coll" + k.
    void ExportToFolder(const std::string& folder, TImageCollection* target);
    // Back from such a folder: a picture of the same GUID gets the exported file over its own (through a
    // copy beside it renamed over it; never onto itself, a read-only file or one on an absent medium);
    // others become new pictures of the exported files.
    void ImportFromFolder(const std::string& folder, TImageCollection* source);
    // The pictures of item's file (same medium) through the tree take the new name and its medium.
    void UpdateFileName(TImageItem* item, const std::string& newFileName);
    void UpdateFolderName(const std::string& oldFolder, const std::string& newFolder);
    // The pictures of that file leave the tree; the file stays.
    void DeleteFileName(const std::string& fileName);
    void CleanUpParentEntries();
    void CleanUpEmptyFolders();
    // Every picture of the sub-collections into target (none: Items); the sub-collections go.
    void Flatten(TImageItems* target);

    // --- computed ---
    int Images() const;
    int TotalImages() const;
    int SubCollections() const;
    std::string _UpToParentEntry() const { return FUpToParentEntry ? "A" : "B"; }
    bool FromGallery() const { return !FFromExplorer; }
    void SetFromGallery(bool value);
    TImageGallery* Gallery() const;
    // Moves the collection into the gallery's collections; nil or its own gallery leaves it where it is.
    void SetGallery(TImageGallery* value);

    // --- fields ---
    TImageItems* Items() const { return FItems; }
    // Writing copies the other list's content (the stored form reads into the owned lists).
    void SetItems(TImageItems* value);
    TImageCollections* SubFolders() const { return FSubFolders; }
    void SetSubFolders(TImageCollections* value);
    const std::string& CollectionName() const { return FCollectionName; }
    void SetCollectionName(const std::string& value) { FCollectionName = value; }
    const std::string& CollectionSource() const { return FCollectionSource; }
    // Also forgets the cached folder size.
    void SetCollectionSource(const std::string& value);
    const std::string& CollectionDescription() const { return FCollectionDescription; }
    void SetCollectionDescription(const std::string& value) { FCollectionDescription = value; }
    const std::function<void()>& _Sort() const { return F_Sort; }
    void Set_Sort(const std::function<void()>& value) { F_Sort = value; }
    bool FromExplorer() const { return FFromExplorer; }
    void SetFromExplorer(bool value);
    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle value) { FViewStyle = value; }
    int32_t ParentOrder() const { return FParentOrder; }
    void SetParentOrder(int32_t value) { FParentOrder = value; }
    const std::string& LastUsedTemplate() const { return FLastUsedTemplate; }
    void SetLastUsedTemplate(const std::string& value) { FLastUsedTemplate = value; }
    const std::string& LastUsedTargetDir() const { return FLastUsedTargetDir; }
    void SetLastUsedTargetDir(const std::string& value) { FLastUsedTargetDir = value; }
    const std::string& LastUsedFTPDir() const { return FLastUsedFTPDir; }
    void SetLastUsedFTPDir(const std::string& value) { FLastUsedFTPDir = value; }
    bool FromCatalog() const { return FFromCatalog; }
    void SetFromCatalog(bool value);
    bool IsStatic() const { return FIsStatic; }
    void SetIsStatic(bool value) { FIsStatic = value; }
    TCollectionSort LastSort() const { return FLastSort; }
    void SetLastSort(TCollectionSort value) { FLastSort = value; }
    TSortType LastSortOrder() const { return FLastSortOrder; }
    void SetLastSortOrder(TSortType value) { FLastSortOrder = value; }
    bool SearchCollection() const { return FSearchCollection; }
    void SetSearchCollection(bool value) { FSearchCollection = value; }
    bool VirtualCollection() const { return FVirtualCollection; }
    void SetVirtualCollection(bool value) { FVirtualCollection = value; }
    // UDF1 to UDF5.
    const std::string& UDF(int index) const { return FUDF[index]; }
    void SetUDF(int index, const std::string& value) { FUDF[index] = value; }
    bool UpToParentEntry() const { return FUpToParentEntry; }
    void SetUpToParentEntry(bool value) { FUpToParentEntry = value; }
    const std::string& Remark() const { return FRemark; }
    void SetRemark(const std::string& value) { FRemark = value; }
    bool Locked() const { return FLocked; }
    // The same value on every sub-collection, through the tree.
    void SetLocked(bool value);
    TObject* Data() const { return FData.Get(); }
    void SetData(TObject* value) { FData = value; }
    TCollectionFilters LastFilter() const { return FLastFilter; }
    void SetLastFilter(TCollectionFilters value) { FLastFilter = value; }
    const std::string& LastFilterScript() const { return FLastFilterScript; }
    void SetLastFilterScript(const std::string& value) { FLastFilterScript = value; }
    int32_t LastActive() const { return FLastActive; }
    void SetLastActive(int32_t value) { FLastActive = value; }
    bool FastCollection() const { return FFastCollection; }
    void SetFastCollection(bool value) { FFastCollection = value; }
    int32_t PhotoCount() const { return FPhotoCount; }
    void SetPhotoCount(int32_t value) { FPhotoCount = value; }
    bool Hierarchical() const { return FHierarchical; }
    void SetHierarchical(bool value) { FHierarchical = value; }
    TMemoryStream* Image() const { return FImage; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }
    bool TempCollection() const { return FTempCollection; }
    void SetTempCollection(bool value) { FTempCollection = value; }
    // The creation moment (catalog column "cvCreated"); a folder read takes the folder's stamp.
    TDateTime TimeStamp() const { return FTimeStamp; }
    void SetTimeStamp(TDateTime value) { FTimeStamp = value; }

private:
    using TVisitedFolders = std::set<std::pair<uint64_t, uint64_t>>;
    void ReadFromFolderIn(const std::string& folder, bool recursive, bool flat, int maxImages, int maxLevel,
                          int level, bool upEntry, bool supportedOnly, TVisitedFolders& visited);
    bool SearchIn(const std::string& text, TStrings* list, TPeriod* period, bool testDates, bool description);
    // The collection's name for a folder when it has none: its last component, the volume label, the folder.
    static std::string NameForFolder(const std::string& folder);

    TImageItems* FItems = nullptr;
    std::string FCollectionName;
    std::string FCollectionSource;
    std::string FCollectionDescription;
    std::function<void()> F_Sort;
    bool FFromExplorer = false;
    TViewStyle FViewStyle = vsIcon;
    int32_t FParentOrder = -1;
    std::string FLastUsedTemplate;
    std::string FLastUsedTargetDir;
    std::string FLastUsedFTPDir;
    bool FFromCatalog = false;
    bool FIsStatic = false;
    TCollectionSort FLastSort = csFileName;
    TSortType FLastSortOrder = stAscending;
    bool FSearchCollection = false;
    bool FVirtualCollection = false;
    std::string FUDF[5];
    TImageCollections* FSubFolders = nullptr;
    bool FUpToParentEntry = false;
    std::string FRemark;
    bool FLocked = false;
    TObjectLink<TObject> FData; // the caller's object: watched, as it may go first
    TCollectionFilters FLastFilter{cfNone};
    std::string FLastFilterScript;
    int32_t FLastActive = 0;
    bool FFastCollection = false;
    int32_t FPhotoCount = -1;
    bool FHierarchical = false;
    TMemoryStream* FImage = nullptr;
    int64_t FSourceSize = -1;
    int32_t FTag = 0;
    bool FTempCollection = false;
    TDateTime FTimeStamp = 0.0;
};

// The columns a catalog row of a collection or gallery shares: "cvCreated" (Null: now), the picture
// "cvImage" and the count "cvPhotoCount" (each only when the row has it).
void ReadCatalogPicture(TDBXOMDataSet* dataSet, TDateTime& created, TMemoryStream* image, int32_t& photoCount);

class TImageCollections : public TCVAClass {
    ZF_CLASS(TImageCollections, TCVAClass)
public:
    explicit TImageCollections(TPersistent* owner = nullptr, const std::string& name = "");
    void AfterConstruction() override;

    using TCVAClass::Items;
    TImageCollection* Items(int index) { return static_cast<TImageCollection*>(TCVAClass::Items(index)); }
    // A sub-collection list's new collection takes the parent's kind (explorer, catalog, static, search,
    // virtual, fast, temporary).
    TDBXOMObject* Add() override;
    TImageCollection* AddCollection() { return static_cast<TImageCollection*>(Add()); }

    // Collections with pictures through their trees, leaving out the one with this GUID.
    virtual int CountFilled(const std::string& guid);
    // Collections that are not up entries.
    virtual int CountRelevant();
    // Depth first: the collection that stands for the folder (ignoring case and a trailing delimiter).
    virtual TImageCollection* FindSource(const std::string& folder);
    // Top level, ignoring case.
    virtual TImageCollection* FindNamed(const std::string& name);
    TImageCollection* FindCollection(const std::string& guid);
    // A file name for the collection unique in this list (portfolio_folders.cpp).
    std::string UniqueCollectionName(TImageCollection* collection, const std::string& defaultName);
    bool HasUpFolder();
    void EnumImagesForPeriod(TPeriod* period, TImageCollection* target);
    void BuildNewGUIDs();

    const std::string& GalleryName() const { return FGalleryName; }
    void SetGalleryName(const std::string& value) { FGalleryName = value; }
    TImageGallery* Gallery() const;
    void SetGallery(TImageGallery* value);
    TImageCollection* ParentCollection() const { return FParentCollection.Get(); }
    void SetParentCollection(TImageCollection* value) { FParentCollection = value; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }

private:
    std::string FGalleryName;
    // Watched: either may be freed before the list.
    TObjectLink<TImageGallery> FGallery;
    TObjectLink<TImageCollection> FParentCollection;
    int32_t FTag = 0;
};

} // namespace zf
