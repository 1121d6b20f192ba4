/*
 * Holds the data of labels and their grouping in memory: values with plain getters and setters,
 * filled from a database row and turned back into columns for the store. A label owns a list of
 * sub-labels and a category owns a list of labels, so both form trees that are freed from the top.
 * A relation names its two labels by GUID and also owns a label object for each side. Most setters
 * only store, but those for a label's value and catalog type also update state that depends on
 * them. Ratings and colour labels are small objects whose identity is derived from their value.
 */
#pragma once
// Labels (TCatalogItemProp) with their list, label categories and relations, and the two value classes of
// the rating scale and the colour labels with the unit's colour-label table.

#include <cstdint>
#include <string>

#include "catalog/catalog_base.h"
#include "catalog/store/catalog_store.h"
#include "framework/xom_object.h"
#include "rtl/date_time.h"

namespace zf {

// Needed ahead because a label points to its sub-label list, while the list's inline accessor
// casts to the complete label class and so has to come after it.
class TCatalogItemProps;
class TXMP;

// A label carries this as its catalog type and a list as its kind. SetCatalogType keeps a label
// and its sub-label list equal.
enum TCatalogItemType { citOther, citEntity, citObject, citPlaces, citEvent, citStyle, citKeyWord, citAuto };
// tsUndetermined is the zero value and means that no query has told the state yet; it is not the
// same as tsFalse.
enum TTriStateBoolean { tsUndetermined, tsTrue, tsFalse };

// One label with its database fields, its sub-labels and some working values for callers that are
// not stored. It owns the sub-label list but not the Data object.
class TCatalogItemProp : public TBaseCatalogItem {
    ZF_CLASS(TCatalogItemProp, TBaseCatalogItem)
public:
    explicit TCatalogItemProp(TCollection* collection = nullptr);
    ~TCatalogItemProp() override;

    const std::string& PropName() const { return FPropName; }
    void SetPropName(const std::string& value) { FPropName = value; }
    // "N" made from metadata, "P" private; "A" only while an assignment runs.
    const std::string& PropValue() const { return FPropValue; }
    // Change the value only through this setter: it also drops the cached answer of AffectsXMP
    // when the value differs.
    void SetPropValue(const std::string& value);
    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& value) { FDescription = value; }
    const std::string& PropXMPLink() const { return FPropXMPLink; }
    void SetPropXMPLink(const std::string& value) { FPropXMPLink = value; }
    TCatalogItemType CatalogType() const { return FCatalogType; }
    // Also sets the kind of the sub-label list.
    void SetCatalogType(TCatalogItemType value);
    bool Generated() const { return FGenerated; }
    void SetGenerated(bool value) { FGenerated = value; }
    // The date the label was assigned to the item of the query; 0 for labels read from the table alone.
    TDateTime AssignedDate() const { return FAssignedDate; }
    TDateTime LastUsed() const { return FLastUsed; }
    void SetLastUsed(TDateTime value) { FLastUsed = value; }
    bool ParentAssign() const { return FParentAssign; }
    void SetParentAssign(bool value) { FParentAssign = value; }
    bool MutualExclusive() const { return FMutualExclusive; }
    void SetMutualExclusive(bool value) { FMutualExclusive = value; }
    bool ParentXMPLinkAssign() const { return FParentXMPLinkAssign; }
    void SetParentXMPLinkAssign(bool value) { FParentXMPLinkAssign = value; }
    const std::string& Synonyms() const { return FSynonyms; }
    void SetSynonyms(const std::string& value) { FSynonyms = value; }
    bool GPSGeoTag() const { return FGPSGeoTag; }
    void SetGPSGeoTag(bool value) { FGPSGeoTag = value; }
    bool GPSGeoTagIfExist() const { return FGPSGeoTagIfExist; }
    void SetGPSGeoTagIfExist(bool value) { FGPSGeoTagIfExist = value; }
    double GPSLon() const { return FGPSLon; }
    void SetGPSLon(double value) { FGPSLon = value; }
    double GPSLat() const { return FGPSLat; }
    void SetGPSLat(double value) { FGPSLat = value; }
    double GPSAlt() const { return FGPSAlt; }
    void SetGPSAlt(double value) { FGPSAlt = value; }
    double GPSRadius() const { return FGPSRadius; }
    void SetGPSRadius(double value) { FGPSRadius = value; }
    int32_t ShortCut() const { return FShortCut; }
    void SetShortCut(int32_t value) { FShortCut = value; }
    bool ApplyProps() const { return FApplyProps; }
    void SetApplyProps(bool value) { FApplyProps = value; }
    // Raw bytes held in a string: they may contain zeros, so use the string's size. The same holds
    // for the details and properties below.
    const std::string& ImageData() const { return FImage; }
    const std::string& DetailsData() const { return FDetails; }
    const std::string& PropsData() const { return FProps; }
    void SetPropsData(const std::string& value) { FProps = value; }
    // -1 in a new label. Filling from a row takes cvPhotoCount, but the count is not among the
    // columns given back for storing.
    int32_t _PhotoCount() const { return FPhotoCount; }
    void Set_PhotoCount(int32_t value) { FPhotoCount = value; }
    bool Hierarchical() const { return FHierarchical; }
    void SetHierarchical(bool value) { FHierarchical = value; }
    // Set only from a query that joins the relations; empty after a row without those columns.
    const std::string& RelationGUID() const { return FRelGUID; }
    const std::string& RelationRule() const { return FRelRule; }
    TTriStateBoolean CatPrivateState() const { return FCatPrivateState; }
    void SetCatPrivateState(TTriStateBoolean value) { FCatPrivateState = value; }
    // Owned by the label and valid only as long as it lives. Do not free it.
    TCatalogItemProps* SubProps() const { return FSubProps; }
    // A free slot for the caller. The label neither frees this object nor copies it in
    // AssignFields, so it must outlive its use here.
    TObject* Data() const { return FData; }
    void SetData(TObject* value) { FData = value; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }
    // A working value that only its setter changes; GEODistance returns its result without storing
    // it here.
    double _Distance() const { return FDistance; }
    void Set_Distance(double value) { FDistance = value; }

    void FillFromDataSet(TDBXOMDataSet* dataSet) override;
    // The columns the store's label writer takes.
    TRowValues RowValues() const;
    // Every field but the sub-labels.
    void AssignFields(const TCatalogItemProp& source);

    // Needs both the flag and a position other than the unset one, longitude 90, latitude 90,
    // altitude 0.
    bool HasGeoTag() const;
    // Needs both the flag and non-empty properties data.
    bool HasApplyProps() const;
    bool HasRelation() const { return !FRelGUID.empty(); }
    // True for the label's own value "P" or when its category is known to be private.
    bool IsPrivateValue() const;
    // Metres from latitude -90, longitude -180 (haversine, radius 6 371 000 m).
    double GEODistance() const;
    // The packet's values as a stored picture detail in the properties stream; false for no packet.
    bool SetApplyPropsFromXMP(TXMP* xmp);
    // Whether assigning the label takes a picture's labels out of step with its XMP; computed once.
    bool AffectsXMP();

private:
    std::string FPropName, FPropValue, FDescription, FPropXMPLink;
    TCatalogItemType FCatalogType = citOther;
    bool FGenerated = false;
    TDateTime FAssignedDate = 0;
    // Has no initialiser here; the constructor sets it to the current time, so a new label counts
    // as just used.
    TDateTime FLastUsed;
    bool FParentAssign = false, FMutualExclusive = false, FParentXMPLinkAssign = false;
    std::string FSynonyms;
    bool FGPSGeoTag = false, FGPSGeoTagIfExist = false;
    // 90, 90 and 0 mark an unset position. HasGeoTag and the fallbacks in FillFromDataSet use the
    // same numbers, so all three have to change together.
    double FGPSLon = 90, FGPSLat = 90, FGPSAlt = 0, FGPSRadius = 0;
    int32_t FShortCut = 0;
    bool FApplyProps = false;
    // FProps is the stored picture detail that SetApplyPropsFromXMP writes; in
    // TCatalogPropCategory the same name is the label list.
    std::string FImage, FDetails, FProps;
    int32_t FPhotoCount = -1;
    bool FHierarchical = false;
    std::string FRelGUID, FRelRule;
    TTriStateBoolean FCatPrivateState = tsUndetermined;
    TCatalogItemProps* FSubProps = nullptr;
    TObject* FData = nullptr;
    int32_t FTag = 0;
    double FDistance = 0;
    // The cache of AffectsXMP: the second flag means something only while the first is true.
    bool FAffectsXMPKnown = false, FAffectsXMP = false;
};

// A list of labels with the colours and privacy a display of it needs. It serves as the content of
// a category and as the sub-labels of a label.
class TCatalogItemProps : public TBaseCatalogItems {
    ZF_CLASS(TCatalogItemProps, TBaseCatalogItems)
public:
    // Without an item class the list makes TCatalogItemProp objects. A class passed in has to
    // derive from that one, since Items casts to it.
    TCatalogItemProps(TClass itemClass = nullptr, TCatalogItemType kind = citKeyWord, const std::string& name = "");
    using TBaseCatalogItems::Items;
    // The cast is unchecked. The using line above keeps the base class overloads visible, which
    // this one would otherwise hide.
    TCatalogItemProp* Items(int index) { return static_cast<TCatalogItemProp*>(TBaseCatalogItems::Items(index)); }
    TCatalogItemType Kind() const { return FKind; }
    void SetKind(TCatalogItemType value) { FKind = value; }
    bool IsPrivate() const { return FIsPrivate; }
    void SetIsPrivate(bool value) { FIsPrivate = value; }
    bool UseColor() const { return FUseColor; }
    void SetUseColor(bool value) { FUseColor = value; }
    int32_t Color() const { return FColor; }
    void SetColor(int32_t value) { FColor = value; }
    int32_t FontColor() const { return FFontColor; }
    void SetFontColor(int32_t value) { FFontColor = value; }
    // The list first, then (deep) each label's sub-labels in list order.
    TCatalogItemProp* FindPropByGUID(const std::string& guid, bool deep);
    // Compares the label text, ignoring case.
    TCatalogItemProp* FindPropByName(const std::string& name, bool deep);
    // Compares the object name and not the label text, also ignoring case. FillFromDataSet empties
    // that name, so it has to be set afterwards for a label to be found this way.
    TCatalogItemProp* FindPropByObjectName(const std::string& name, bool deep);

private:
    // Defined in the source file, which is enough because only the three look-ups there
    // instantiate it.
    template <class Match>
    TCatalogItemProp* FindProp(const Match& match, bool deep);

    TCatalogItemType FKind;
    bool FIsPrivate = false;
    bool FUseColor = false;
    // Both colours lack an initialiser and rely on the constructor, which sets window and window
    // text. A further constructor has to do the same.
    int32_t FColor;
    int32_t FFontColor;
};

// A named group of labels with its own colours and position. The label list it owns gets the
// category's GUID when a row is read, but reading a row does not load the labels themselves.
class TCatalogPropCategory : public TBaseCatalogItem {
    ZF_CLASS(TCatalogPropCategory, TBaseCatalogItem)
public:
    explicit TCatalogPropCategory(TCollection* collection = nullptr);
    ~TCatalogPropCategory() override;

    const std::string& CategoryName() const { return FCategoryName; }
    void SetCategoryName(const std::string& value) { FCategoryName = value; }
    bool IsPrivate() const { return FIsPrivate; }
    void SetIsPrivate(bool value) { FIsPrivate = value; }
    bool UseColor() const { return FUseColor; }
    void SetUseColor(bool value) { FUseColor = value; }
    int32_t Color() const { return FColor; }
    void SetColor(int32_t value) { FColor = value; }
    int32_t FontColor() const { return FFontColor; }
    void SetFontColor(int32_t value) { FFontColor = value; }
    int32_t PositionOrder() const { return FPositionOrder; }
    void SetPositionOrder(int32_t value) { FPositionOrder = value; }
    // Read only: it comes from the row, and -1 means no count is known. RowValues leaves it out.
    int32_t PhotoCount() const { return FPhotoCount; }
    using TBaseCatalogItem::Props;
    // An overload beside the base class Props, which the using line keeps reachable. The list
    // belongs to the category and is freed with it.
    TCatalogItemProps* Props() const { return FProps; }
    bool Hierarchical() const { return FHierarchical; }
    void SetHierarchical(bool value) { FHierarchical = value; }

    void FillFromDataSet(TDBXOMDataSet* dataSet) override;
    TRowValues RowValues() const;

private:
    std::string FCategoryName;
    bool FIsPrivate = false, FUseColor = false;
    int32_t FColor, FFontColor;
    // -1 stands for no stored position; it is also the fallback when a row is read.
    int32_t FPositionOrder = -1;
    int32_t FPhotoCount = -1;
    std::string FImage;
    TCatalogItemProps* FProps;
    // Neither read from a row nor given for storing in this class, so it holds only what the
    // setter gave it.
    bool FHierarchical = false;
};

class TCatalogPropCategories : public TBaseCatalogItems {
    ZF_CLASS(TCatalogPropCategories, TBaseCatalogItems)
public:
    explicit TCatalogPropCategories(TPersistent* owner = nullptr, const std::string& name = "");
    using TBaseCatalogItems::Items;
    TCatalogPropCategory* Items(int index) { return static_cast<TCatalogPropCategory*>(TBaseCatalogItems::Items(index)); }
};

// Links a parent label and a child label by GUID, with a rule text for each side. Only GUIDs and
// rules are read and stored.
class TCatalogPropRelation : public TBaseCatalogItem {
    ZF_CLASS(TCatalogPropRelation, TBaseCatalogItem)
public:
    explicit TCatalogPropRelation(TCollection* collection = nullptr);
    ~TCatalogPropRelation() override;
    const std::string& ParentGUID() const { return FParentGUID; }
    const std::string& ChildGUID() const { return FChildGUID; }
    const std::string& ParentRule() const { return FParentRule; }
    const std::string& ChildRule() const { return FChildRule; }
    // This and the child label are created blank with the relation and freed with it. Their own
    // GUIDs are new ones, not ParentGUID and ChildGUID, until a caller fills them.
    TCatalogItemProp* ParentProp() const { return FParentProp; }
    TCatalogItemProp* ChildProp() const { return FChildProp; }
    void SetParentGUID(const std::string& value) { FParentGUID = value; }
    void SetChildGUID(const std::string& value) { FChildGUID = value; }
    void SetParentRule(const std::string& value) { FParentRule = value; }
    void SetChildRule(const std::string& value) { FChildRule = value; }
    void FillFromDataSet(TDBXOMDataSet* dataSet) override;
    TRowValues RowValues() const;

private:
    std::string FParentGUID, FChildGUID, FParentRule, FChildRule;
    TCatalogItemProp* FParentProp;
    TCatalogItemProp* FChildProp;
};

// Unlike the label and category lists it adds no typed Items, so callers cast the items
// themselves.
class TCatalogPropRelations : public TBaseCatalogItems {
    ZF_CLASS(TCatalogPropRelations, TBaseCatalogItems)
public:
    explicit TCatalogPropRelations(TPersistent* owner = nullptr, const std::string& name = "");
};

// One step of the rating scale. The value has no setter, because the constructor derives the
// object's GUID from it.
class TRatingObject : public TXOMObject {
    ZF_CLASS(TRatingObject, TXOMObject)
public:
    explicit TRatingObject(int32_t value = 0, const std::string& caption = "");
    int32_t Value() const { return FValue; }
    const std::string& Caption() const { return FCaption; }
    int32_t PhotoCount() const { return FPhotoCount; }
    void SetPhotoCount(int32_t value) { FPhotoCount = value; }

private:
    int32_t FValue;
    std::string FCaption;
    // -1 until a caller sets a count.
    int32_t FPhotoCount = -1;
};

// One colour label. The value is the fixed English name that identifies it, the caption the
// translated text to show. As with ratings, the GUID is derived from the value at construction.
class TLabelObject : public TXOMObject {
    ZF_CLASS(TLabelObject, TXOMObject)
public:
    explicit TLabelObject(const std::string& value = "", const std::string& caption = "");
    const std::string& Value() const { return FValue; }
    const std::string& Caption() const { return FCaption; }
    int32_t PhotoCount() const { return FPhotoCount; }
    void SetPhotoCount(int32_t value) { FPhotoCount = value; }

private:
    std::string FValue;
    std::string FCaption;
    int32_t FPhotoCount = -1;
};

// The colour-label table: index 0 "No Label", then Red, Yellow, Green, Blue, Purple. Built by the catalog
// unit's start.
void InitLabelObjects();
// Frees the labels, so pointers handed out by the two look-ups below must not be used afterwards.
// Calling it again does no harm.
void DoneLabelObjects();
// Null for an index outside 0 to 5 or before the table is built. The object stays owned by the
// table.
TLabelObject* LabelObjects(int index);
// The first colour label whose caption or value equals the text ignoring case; "No Label" for a blank text
// or no match.
TLabelObject* LabelObjectByText(const std::string& text);

} // namespace zf
