/*
 * Holds rows of the catalog as objects that can be read and changed in memory. A folder extends a
 * medium with a path, a display state and a list of subfolders; the other records derive straight
 * from TBaseCatalogItem. FillFromDataSet loads one row into one object, and the setters then
 * change their field alone, without storing anything. Placeholders and areas can also give their
 * fields back as row values for a store. Typed lists such as TCatalogAreas narrow Items to their
 * own record class.
 */
#pragma once
// The remaining catalog records: media, folders, version placeholders, picture areas and the two records of
// the full-text search, each with its list.

#include <cstdint>
#include <string>

#include "catalog/catalog_base.h"
#include "catalog/store/catalog_store.h"
#include "model/model_base.h"
#include "rtl/date_time.h"

namespace zf {

// The numbers are what the PathState column holds, so existing values must keep their place.
// FillFromDataSet checks against the first and last names; a state added after fpsStateBlack would
// be read as fpsNormal until that check is widened.
enum TFilePathState { fpsNormal, fpsStateWhite, fpsStateAqua, fpsStateRed, fpsStateOrange, fpsStateYellow,
                      fpsStateGreen, fpsStateBlue, fpsStatePurple, fpsStateBlack };
// One text for each enumerator, in the same order; both lists have ten entries and must grow
// together.
ZF_ENUM_NAMES(TFilePathState, "fpsNormal", "fpsStateWhite", "fpsStateAqua", "fpsStateRed", "fpsStateOrange",
              "fpsStateYellow", "fpsStateGreen", "fpsStateBlue", "fpsStatePurple", "fpsStateBlack")
enum TCatalogPlaceHolderType { vptNone, vptAlbumDisplay, vptWebDisplay, vptSlideDisplay, vptEmail, vptPrint,
                               // Stored as numbers in PlaceHolderType. The range check on reading
                               // ends at vptTwitter, so it has to move with a new last value.
                               vptFaceBook, vptTwitter };
// Stored as numbers in cvIsFace, and also used by WriteRegionsToXMP as an index into its table of
// type names. A new value needs an entry in that table, or the index runs past its end.
enum TCatalogAreaType { catUnspecified, catFace, catPet, catFocus, catBarCode };

class TCatalogMedium : public TBaseCatalogItem {
    ZF_CLASS(TCatalogMedium, TBaseCatalogItem)
public:
    using TBaseCatalogItem::TBaseCatalogItem;
    TMediumType MediumType() const { return FMediumType; }
    void SetMediumType(TMediumType value) { FMediumType = value; }
    const std::string& MediumName() const { return FMediumName; }
    void SetMediumName(const std::string& value) { FMediumName = value; }
    int32_t MediumSerial() const { return FMediumSerial; }
    void SetMediumSerial(int32_t value) { FMediumSerial = value; }
    const std::string& AlternateName() const { return FAlternateName; }
    void SetAlternateName(const std::string& value) { FAlternateName = value; }
    // Has no setter: the value comes from a row read by TCatalogMedium itself, and reading a
    // folder's row leaves it unchanged.
    const std::string& RootGUID() const { return FRootGUID; }
    // Not a column read by FillFromDataSet; it stays 0 until SetCount is called.
    int32_t Count() const { return FCount; }
    void SetCount(int32_t value) { FCount = value; }
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;

protected:
    // The part of a row that media and folders share. It takes the caller's reader, so one reader
    // serves the whole row.
    void FillMedium(const TRowReader& row);

private:
    // A medium counts as a fixed disk until told otherwise, and CaptionTitle then shows neither
    // name nor serial.
    TMediumType FMediumType = mtFixed;
    std::string FMediumName;
    int32_t FMediumSerial = 0;
    std::string FAlternateName;
    std::string FRootGUID;
    int32_t FCount = 0;
};

class TCatalogMediums : public TBaseCatalogItems {
    ZF_CLASS(TCatalogMediums, TBaseCatalogItems)
public:
    explicit TCatalogMediums(TClass itemClass = nullptr, TPersistent* owner = nullptr, const std::string& name = "");
};

// Declared ahead because folder and list refer to each other: the folder holds a pointer to a list
// whose items are folders.
class TCatalogFilePaths;

class TCatalogFilePath : public TCatalogMedium {
    ZF_CLASS(TCatalogFilePath, TCatalogMedium)
public:
    explicit TCatalogFilePath(TCollection* collection = nullptr);
    ~TCatalogFilePath() override;
    const std::string& FilePath() const { return FFilePath; }
    void SetFilePath(const std::string& value) { FFilePath = value; }
    const std::string& RootName() const { return FRootName; }
    void SetRootName(const std::string& value) { FRootName = value; }
    int32_t PhotoCount() const { return FPhotoCount; }
    void SetPhotoCount(int32_t value) { FPhotoCount = value; }
    // The folder keeps ownership; callers must not free the list.
    TCatalogFilePaths* SubPaths() const { return FSubPaths; }
    bool Hierarchical() const { return FHierarchical; }
    void SetHierarchical(bool value) { FHierarchical = value; }
    TFilePathState PathState() const { return FPathState; }
    void SetPathState(TFilePathState value) { FPathState = value; }
    // Without a setter, as the date comes from the row alone, and then only if the row also has
    // PathState.
    TDateTime cvSignatureDate() const { return FSignatureDate; }
    bool cvIgnored() const { return FIgnored; }
    void SetcvIgnored(bool value) { FIgnored = value; }

    // The GUID (and the object's Name) derive from medium and path; the row's GUID column is not read.
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;
    // For a folder "E:/Trip" with root name "E:/Trip" on a medium that is not fixed, named CARD
    // with serial 0x1A2B3C4D, the result ends in "(CARD | 1A2B-3C4D)".
    std::string CaptionTitle() const;
    bool MediumLoaded() const;
    bool MediumReadOnly() const;

private:
    std::string FFilePath, FRootName;
    // Starts at -1, which keeps a count that was never set apart from an empty folder's 0. Reading
    // a row does not fill it.
    int32_t FPhotoCount = -1;
    // Set in the constructor and freed in the destructor, so it is not null during the folder's
    // life.
    TCatalogFilePaths* FSubPaths;
    bool FHierarchical = false;
    TFilePathState FPathState = fpsNormal;
    TDateTime FSignatureDate = 0;
    bool FIgnored = false;
};

class TCatalogFilePaths : public TCatalogMediums {
    ZF_CLASS(TCatalogFilePaths, TCatalogMediums)
public:
    explicit TCatalogFilePaths(TPersistent* owner = nullptr, const std::string& name = "");
    using TCatalogMediums::Items;
    // The cast is unchecked and relies on the constructor having given TCatalogFilePath as the
    // item class. The using line above keeps the base's other forms of Items visible, which this
    // one would otherwise hide.
    TCatalogFilePath* Items(int index) { return static_cast<TCatalogFilePath*>(TCatalogMediums::Items(index)); }
    // Ignoring case and trailing delimiters; sub-lists are not searched.
    TCatalogFilePath* FindByPath(const std::string& path);
};

class TCatalogPlaceHolder : public TBaseCatalogItem {
    ZF_CLASS(TCatalogPlaceHolder, TBaseCatalogItem)
public:
    explicit TCatalogPlaceHolder(TCollection* collection = nullptr);
    const std::string& PlaceHolder() const { return FPlaceHolder; }
    void SetPlaceHolder(const std::string& value) { FPlaceHolder = value; }
    int32_t cvOrder() const { return FOrder; }
    void SetcvOrder(int32_t value) { FOrder = value; }
    int32_t PhotoCount() const { return FPhotoCount; }
    void SetPhotoCount(int32_t value) { FPhotoCount = value; }
    TCatalogPlaceHolderType PlaceHolderType() const { return FPlaceHolderType; }
    void SetPlaceHolderType(TCatalogPlaceHolderType value) { FPlaceHolderType = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    const std::string& VersionGUID() const { return FVersionGUID; }
    // Raw bytes kept in a string; they may contain zeros, so use the size and not a C string.
    const std::string& ImageData() const { return FImage; }
    using TBaseCatalogItem::Assign;
    void Assign(TOMObject* source) override;
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;
    // Covers just the columns that are written back, fewer than FillFromDataSet reads.
    TRowValues RowValues() const;

private:
    std::string FPlaceHolder;
    // Has no initial value here: the constructor sets it from the item's place in the collection,
    // and another constructor would have to do the same.
    int32_t FOrder;
    // As with folders, -1 is the value before a count is known.
    int32_t FPhotoCount = -1;
    TCatalogPlaceHolderType FPlaceHolderType = vptNone;
    bool FVisible = true;
    std::string FVersionGUID;
    std::string FImage;
};

class TCatalogPlaceHolders : public TBaseCatalogItems {
    ZF_CLASS(TCatalogPlaceHolders, TBaseCatalogItems)
public:
    explicit TCatalogPlaceHolders(TPersistent* owner = nullptr, const std::string& name = "");
    using TBaseCatalogItems::Items;
    TCatalogPlaceHolder* Items(int index) { return static_cast<TCatalogPlaceHolder*>(TBaseCatalogItems::Items(index)); }
};

// Four edges, not a corner and a size. The region code keeps them as fractions of the picture's
// width and height: a box starting at 0.1 and 0.3 wide has Left 0.1 and Right 0.4.
struct TFloatRect {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TCatalogArea : public TBaseCatalogItem {
    ZF_CLASS(TCatalogArea, TBaseCatalogItem)
public:
    explicit TCatalogArea(TCollection* collection = nullptr);
    TCatalogAreaType AreaType() const { return FAreaType; }
    void SetAreaType(TCatalogAreaType value) { FAreaType = value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    // For a focus area this text is also written to the packet as its focus usage, and for a bar
    // code as the code's value.
    const std::string& AreaDescription() const { return FAreaDescription; }
    void SetAreaDescription(const std::string& value) { FAreaDescription = value; }
    const TFloatRect& Area() const { return FArea; }
    void SetArea(const TFloatRect& value) { FArea = value; }
    // The picture size the area applies to, before any turning by the orientation. If either
    // dimension is 0, WriteRegionsToXMP leaves the area out of the packet.
    int32_t DimensionX() const { return FDimensionX; }
    void SetDimensionX(int32_t value) { FDimensionX = value; }
    int32_t DimensionY() const { return FDimensionY; }
    void SetDimensionY(int32_t value) { FDimensionY = value; }
    const std::string& ItemGUID() const { return FItemGUID; }
    void SetItemGUID(const std::string& value) { FItemGUID = value; }
    // The label tied to the area, such as a person; empty means none and is stored as NULL.
    const std::string& PropGUID() const { return FPropGUID; }
    void SetPropGUID(const std::string& value) { FPropGUID = value; }
    int32_t Color() const { return FColor; }
    void SetColor(int32_t value) { FColor = value; }
    bool IsFaceDetected() const { return FIsFaceDetected; }
    void SetIsFaceDetected(bool value) { FIsFaceDetected = value; }
    bool IsFaceRecognized() const { return FIsFaceRecognized; }
    void SetIsFaceRecognized(bool value) { FIsFaceRecognized = value; }
    // This flag and the next two values have no setters; they arrive from a row or through Assign.
    bool HasFaceFeatures() const { return FHasFaceFeatures; }
    bool HasFaceTemplate() const { return FHasFaceTemplate; }
    const std::string& FaceTemplate() const { return FFaceTemplate; }
    using TBaseCatalogItem::Assign;
    void Assign(TOMObject* source) override;
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;
    // Leaves out the template's bytes, so an object read from a row and stored anew through these
    // values does not carry them along.
    TRowValues RowValues() const;

private:
    TCatalogAreaType FAreaType = catUnspecified;
    std::string FCaption, FAreaDescription;
    TFloatRect FArea;
    int32_t FDimensionX = 0, FDimensionY = 0;
    std::string FItemGUID, FPropGUID;
    // The same 255 that FillFromDataSet passes along when it reads cvColor.
    int32_t FColor = 255;
    bool FIsFaceDetected = false, FIsFaceRecognized = false, FHasFaceFeatures = false, FHasFaceTemplate = false;
    std::string FFaceTemplate;
};

class TCatalogAreas : public TBaseCatalogItems {
    ZF_CLASS(TCatalogAreas, TBaseCatalogItems)
public:
    explicit TCatalogAreas(TPersistent* owner = nullptr, const std::string& name = "");
    using TBaseCatalogItems::Items;
    TCatalogArea* Items(int index) { return static_cast<TCatalogArea*>(TBaseCatalogItems::Items(index)); }
};

class TCatalogSearchResultItem : public TBaseCatalogItem {
    ZF_CLASS(TCatalogSearchResultItem, TBaseCatalogItem)
public:
    using TBaseCatalogItem::TBaseCatalogItem;
    const std::string& RelatedGUID() const { return FRelatedGUID; }
    const std::string& ContentType() const { return FContentType; }
    const std::string& ContentGroup() const { return FContentGroup; }
    const std::string& ContentValue() const { return FContentValue; }
    // Reads by column position instead of by name, so it needs the column list in the source file
    // to stay in step.
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;

private:
    std::string FRelatedGUID, FContentType, FContentGroup, FContentValue;
};

class TCatalogSearchResultItems : public TBaseCatalogItems {
    ZF_CLASS(TCatalogSearchResultItems, TBaseCatalogItems)
public:
    explicit TCatalogSearchResultItems(TPersistent* owner = nullptr, const std::string& name = "");
    using TBaseCatalogItems::Items;
    TCatalogSearchResultItem* Items(int index) {
        return static_cast<TCatalogSearchResultItem*>(TBaseCatalogItems::Items(index));
    }
    // These belong to the list as a whole and are separate from the values of the same name in its
    // items; reading an item does not set them.
    std::string ContentType, ContentGroup, ContentValue;
};

class TCatalogSearchAlternative : public TBaseCatalogItem {
    ZF_CLASS(TCatalogSearchAlternative, TBaseCatalogItem)
public:
    using TBaseCatalogItem::TBaseCatalogItem;
    const std::string& ContentType() const { return FContentType; }
    void SetContentType(const std::string& value) { FContentType = value; }
    // Read from the column cvTerm; there is no setter.
    const std::string& Alternative() const { return FAlternative; }
    // The rank of ContentType: "CATITEM" 10 ... "AREA" 120, 0 for any other text.
    int32_t ContentSort() const;
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;

private:
    std::string FContentType, FAlternative;
};

class TCatalogSearchAlternatives : public TBaseCatalogItems {
    ZF_CLASS(TCatalogSearchAlternatives, TBaseCatalogItems)
public:
    explicit TCatalogSearchAlternatives(TPersistent* owner = nullptr, const std::string& name = "");
    using TBaseCatalogItems::Items;
    // Unchecked like the other typed lists, and valid because the constructor fixes the item
    // class.
    TCatalogSearchAlternative* Items(int index) {
        return static_cast<TCatalogSearchAlternative*>(TBaseCatalogItems::Items(index));
    }
};

} // namespace zf
