/*
 * Turns rows of the label tables into label, category and relation objects and back into column
 * values, searches nested label lists, and holds the table of colour labels. FillFromDataSet reads
 * a row into an object, and RowValues gives the columns to store, which are fewer than those read.
 * Each label owns a list of sub-labels, so a deep search recurses through the lists. AffectsXMP
 * keeps its answer in the label until SetPropValue brings a different value. The colour labels
 * live in one shared static table, which gives null pointers until InitLabelObjects has filled it
 * and again after DoneLabelObjects.
 */
#include "catalog/catalog_props.h"

#include <array>

#include "catalog/catalog.h"
#include "framework/translation.h"
#include "helpers/colors.h"
#include "metadata/gps/gps_read_write.h"
#include "model/image_details.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/small_settings.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCatalogItemProp)
ZF_IMPLEMENT_CLASS(TCatalogItemProps)
ZF_IMPLEMENT_CLASS(TCatalogPropCategory)
ZF_IMPLEMENT_CLASS(TCatalogPropCategories)
ZF_IMPLEMENT_CLASS(TCatalogPropRelation)
ZF_IMPLEMENT_CLASS(TCatalogPropRelations)
ZF_IMPLEMENT_CLASS(TRatingObject)
ZF_IMPLEMENT_CLASS(TLabelObject)

namespace {

// In the Windows list of system colours, index 8 is the window text. The clSystemColor bit marks
// the value as such an index and not as an RGB colour.
constexpr TColor clWindowText = clSystemColor | 8;


} // namespace

// --- TCatalogItemProp --------------------------------------------------------------------------------------

TCatalogItemProp::TCatalogItemProp(TCollection* collection)
    : TBaseCatalogItem(collection), FLastUsed(Now()),
      FSubProps(Create<TCatalogItemProps>(TCatalogItemProp::StaticClass(), citKeyWord, "")) {
    // A new label has an identity at once. FillFromDataSet and AssignFields replace it with the
    // GUID of the row or the source. Creating the sub-label list above makes no further labels, so
    // construction ends there.
    GetNewGUID();
}

// The sub-label list is owned and goes with the label. The Data object is not freed here and stays
// with whoever set it.
TCatalogItemProp::~TCatalogItemProp() { FSubProps->Free(); }

void TCatalogItemProp::SetPropValue(const std::string& value) {
    // Compare before the assignment below, while the old value is still there. AffectsXMP depends
    // on this value, so a different one makes its cached answer stale; setting the same value
    // again keeps the cache.
    if (value != FPropValue) FAffectsXMPKnown = false;
    FPropValue = value;
}

void TCatalogItemProp::SetCatalogType(TCatalogItemType value) {
    FCatalogType = value;
    // The sub-label list follows the type of its label. Until the first call the two differ: the
    // label starts as citOther and its list as citKeyWord.
    FSubProps->SetKind(value);
}

// Refills the label from the current row and can be used on a label that already holds data. Some
// columns exist only in certain queries, hence the Has checks: without its column an image,
// details or properties blob and the private state stay as they are, while the relation and the
// assignment date are reset.
void TCatalogItemProp::FillFromDataSet(TDBXOMDataSet* dataSet) {
    const TRowReader row(dataSet);
    row.ReadGUID(this);
    row.Text("PropName", FPropName);
    // Read into a local and passed through SetPropValue, so that a changed value also drops the
    // cached answer of AffectsXMP. The local starts with the present value, so the label keeps it
    // if the reader writes nothing.
    std::string value = FPropValue;
    row.Text("PropValue", value);
    SetPropValue(value);
    row.Text("cvDescription", FDescription);
    row.Text("PropXMPLink", FPropXMPLink);
    row.Flag("Quick", FGenerated);
    row.Float("cvLastAccess", FLastUsed, Now());
    row.Flag("ParentAssign", FParentAssign);
    row.Flag("MutualExclusive", FMutualExclusive);
    row.Flag("ParentXMPLinkAssign", FParentXMPLinkAssign);
    row.Text("cvSynonyms", FSynonyms);
    row.Flag("cvGPSGeoTag", FGPSGeoTag);
    row.Flag("cvGPSGeoTagIfExist", FGPSGeoTagIfExist);
    // The fallbacks 90, 90 and 0 equal the field initialisers and are the position HasGeoTag takes
    // for "none". Change them only together with those two places.
    row.Float("cvGPSLon", FGPSLon, 90);
    row.Float("cvGPSLat", FGPSLat, 90);
    row.Float("cvGPSAlt", FGPSAlt, 0);
    row.Float("cvGPSRadius", FGPSRadius, 0);
    row.Int("cvShortcut", FShortCut);
    row.Flag("ApplyProps", FApplyProps);
    SetName("");
    // Clearing first means bytes of an earlier row cannot remain once the query delivers the
    // column. The same holds for the two blobs below.
    if (row.Has("cvImage")) { FImage.clear(); row.Blob("cvImage", FImage); }
    if (row.Has("cvDetails")) { FDetails.clear(); row.Blob("cvDetails", FDetails); }
    if (row.Has("cvProps")) { FProps.clear(); row.Blob("cvProps", FProps); }
    row.Int("cvPhotoCount", FPhotoCount, 0);
    // The base date holds the assignment date: the query's cvAssigned, else 0.
    FAssignedDate = 0;
    row.Float("cvAssigned", FAssignedDate, Now());
    row.Flag("Hierarchical", FHierarchical);
    // Only queries that join the relations bring these columns. For others both fields are
    // emptied, or HasRelation would still answer for the row read before.
    if (row.Has("RelGUID")) {
        row.Text("RelGUID", FRelGUID);
        row.Text("RelRule", FRelRule);
    } else {
        FRelGUID.clear();
        FRelRule.clear();
    }
    if (row.Has("cvCatIsPrivate")) {
        int32_t isPrivate = 0;
        row.Int("cvCatIsPrivate", isPrivate);
        // Only 1 means private; another number gives tsFalse. tsUndetermined therefore remains
        // only while no row with this column has been read or set.
        FCatPrivateState = isPrivate == 1 ? tsTrue : tsFalse;
    }
}

// Flags are stored as 0 or 1. Image, details, photo count, assignment date, relation and the
// category's private state are read by FillFromDataSet but not given here, so a change to them is
// not stored by way of these values.
TRowValues TCatalogItemProp::RowValues() const {
    TRowValues v = {SqlText("GUID", GUID()), SqlText("PropName", FPropName), SqlText("PropValue", FPropValue),
                    SqlText("cvDescription", FDescription), SqlText("PropXMPLink", FPropXMPLink),
                    SqlInt("Quick", FGenerated ? 1 : 0), SqlReal("cvLastAccess", FLastUsed),
                    SqlInt("ParentAssign", FParentAssign ? 1 : 0), SqlInt("MutualExclusive", FMutualExclusive ? 1 : 0),
                    SqlInt("ParentXMPLinkAssign", FParentXMPLinkAssign ? 1 : 0), SqlText("cvSynonyms", FSynonyms),
                    SqlInt("cvGPSGeoTag", FGPSGeoTag ? 1 : 0), SqlInt("cvGPSGeoTagIfExist", FGPSGeoTagIfExist ? 1 : 0),
                    SqlReal("cvGPSLon", FGPSLon), SqlReal("cvGPSLat", FGPSLat), SqlReal("cvGPSAlt", FGPSAlt),
                    SqlReal("cvGPSRadius", FGPSRadius), SqlInt("cvShortcut", FShortCut),
                    SqlInt("ApplyProps", FApplyProps ? 1 : 0)};
    // The properties column is named only when there are bytes for it. For a label without
    // properties the list has no cvProps entry at all, not an empty blob.
    if (!FProps.empty()) v.push_back({"cvProps", TSqlValue::Blob(FProps)});
    return v;
}

// Copies the identity too, so afterwards both labels answer to the same GUID. Object name, Data,
// Tag and _Distance of the target stay as they were, as do its sub-labels.
void TCatalogItemProp::AssignFields(const TCatalogItemProp& source) {
    SetGUID(source.GUID());
    FPropName = source.FPropName;
    // The setter is used here, and for the catalog type below, because both do more than store:
    // this one drops a stale AffectsXMP answer, the other passes the type on to the sub-label
    // list.
    SetPropValue(source.FPropValue);
    FDescription = source.FDescription;
    FPropXMPLink = source.FPropXMPLink;
    SetCatalogType(source.FCatalogType);
    FGenerated = source.FGenerated;
    FAssignedDate = source.FAssignedDate;
    FLastUsed = source.FLastUsed;
    FParentAssign = source.FParentAssign;
    FMutualExclusive = source.FMutualExclusive;
    FParentXMPLinkAssign = source.FParentXMPLinkAssign;
    FSynonyms = source.FSynonyms;
    FGPSGeoTag = source.FGPSGeoTag;
    FGPSGeoTagIfExist = source.FGPSGeoTagIfExist;
    FGPSLon = source.FGPSLon;
    FGPSLat = source.FGPSLat;
    FGPSAlt = source.FGPSAlt;
    FGPSRadius = source.FGPSRadius;
    FShortCut = source.FShortCut;
    FApplyProps = source.FApplyProps;
    FImage = source.FImage;
    FDetails = source.FDetails;
    FProps = source.FProps;
    FPhotoCount = source.FPhotoCount;
    FHierarchical = source.FHierarchical;
    FRelGUID = source.FRelGUID;
    FRelRule = source.FRelRule;
    FCatPrivateState = source.FCatPrivateState;
}

// Longitude 90, latitude 90 and altitude 0 together stand for "no position". One differing number
// is enough: 90, 45, 0 is a position, while 90, 90, 0 is not, even with the flag set.
bool TCatalogItemProp::HasGeoTag() const { return FGPSGeoTag && (FGPSLon != 90 || FGPSLat != 90 || FGPSAlt != 0); }

// The flag alone does not suffice; there must also be stored properties to apply.
bool TCatalogItemProp::HasApplyProps() const { return FApplyProps && !FProps.empty(); }

// A label is private by its own value "P" or through its category. An undetermined category state
// counts as not private.
bool TCatalogItemProp::IsPrivateValue() const { return FPropValue == "P" || FCatPrivateState == tsTrue; }

// The reference point is the south pole, so the result grows with latitude: latitude 0 gives about
// 10 007 543 m, a quarter of the circle.
double TCatalogItemProp::GEODistance() const {
    TGPSReadWrite gps;
    return gps.DistanceBetween2Points(FGPSLat, FGPSLon, -90, -180);
}

// The packet passes through a temporary TImageDetail, whose stream form becomes the properties.
// The ApplyProps flag is not touched, so HasApplyProps stays false until that is set as well.
bool TCatalogItemProp::SetApplyPropsFromXMP(TXMP* xmp) {
    if (!xmp) return false;
    auto detail = MakeOwned<TImageDetail>(nullptr);
    detail->LoadFromXMP(xmp, false);
    TMemoryStream stream;
    detail->SaveToStream(&stream);
    // The size is passed along because the stream is binary: a zero byte within it must not end
    // the string.
    FProps.assign(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    return true;
}

// Works out the answer by the label's value and then keeps it. Later changes of the XMP link, the
// GUID or the write options do not reset it; only a different value given to SetPropValue does.
bool TCatalogItemProp::AffectsXMP() {
    if (FAffectsXMPKnown) return FAffectsXMP;
    if (FPropValue == "A") {
        FAffectsXMP = false;
    } else if (FPropValue == "N") {
        TCatalog* catalog = ThreadCatalog();
        // Labels made from metadata count unless the store reports them as private. The store is
        // that of the calling thread's catalog; on a thread without one the answer is true.
        FAffectsXMP = !(catalog && IsPropPrivate(catalog->Store(), GUID()));
    } else {
        const TXMPSyncWriteSettings* write = PublicOptions ? PublicOptions->XMPSyncWriteSettings() : nullptr;
        // Every other value, "P" included, comes here. The answer is false only when the options
        // exist, writing of the catalog block is off and the label has no XMP link. With that
        // writing off, a link of blanks gives false and a link "dc:subject" gives true.
        FAffectsXMP = !(write && !write->WriteCCS() && Trim(FPropXMPLink).empty());
    }
    FAffectsXMPKnown = true;
    return FAffectsXMP;
}

// --- TCatalogItemProps -------------------------------------------------------------------------------------

TCatalogItemProps::TCatalogItemProps(TClass itemClass, TCatalogItemType kind, const std::string& name)
    : TBaseCatalogItems(itemClass ? itemClass : TCatalogItemProp::StaticClass(), nullptr, name), FKind(kind),
      FColor(clWindow), FFontColor(clWindowText) {}

// Shared search behind the three public look-ups, which differ only in the match they pass. The
// first hit wins and null means none. The recursion has no guard against cycles, so the sub-labels
// must form a tree.
template <class Match>
TCatalogItemProp* TCatalogItemProps::FindProp(const Match& match, bool deep) {
    // This whole level comes before any sub-list. With the list A, B where A has a sub-label also
    // named B, the search returns the outer B.
    for (int i = 0; i < Count(); ++i)
        if (match(Items(i))) return Items(i);
    if (!deep) return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (TCatalogItemProp* found = Items(i)->SubProps()->FindProp(match, true)) return found;
    return nullptr;
}

TCatalogItemProp* TCatalogItemProps::FindPropByGUID(const std::string& guid, bool deep) {
    // GUIDs are compared exactly, upper and lower case included, unlike the names in the two
    // look-ups below.
    return FindProp([&](TCatalogItemProp* p) { return p->GUID() == guid; }, deep);
}

TCatalogItemProp* TCatalogItemProps::FindPropByName(const std::string& name, bool deep) {
    return FindProp([&](TCatalogItemProp* p) { return AnsiSameText(p->PropName(), name); }, deep);
}

TCatalogItemProp* TCatalogItemProps::FindPropByObjectName(const std::string& name, bool deep) {
    return FindProp([&](TCatalogItemProp* p) { return AnsiSameText(p->Name(), name); }, deep);
}

// --- TCatalogPropCategory ----------------------------------------------------------------------------------

TCatalogPropCategory::TCatalogPropCategory(TCollection* collection)
    : TBaseCatalogItem(collection), FColor(clWindow), FFontColor(clWindowText),
      FProps(Create<TCatalogItemProps>(TCatalogItemProp::StaticClass(), citKeyWord, "")) {
    GetNewGUID();
}

TCatalogPropCategory::~TCatalogPropCategory() { FProps->Free(); }

void TCatalogPropCategory::FillFromDataSet(TDBXOMDataSet* dataSet) {
    const TRowReader row(dataSet);
    // The label list takes the GUID of its category, so the list alone tells which category it
    // belongs to.
    FProps->SetGUID(row.ReadGUID(this));
    row.Text("CategoryName", FCategoryName);
    row.Flag("IsPrivate", FIsPrivate);
    row.Flag("cvUseColor", FUseColor);
    // The present colour is its own fallback, so a category without a stored colour keeps the
    // window colours set by the constructor.
    row.Int("cvColor", FColor, FColor);
    row.Int("cvFontColor", FFontColor, FFontColor);
    row.Int("cvOrder", FPositionOrder, -1);
    row.Int("cvPhotoCount", FPhotoCount, -1);
    if (row.Has("cvImage")) { FImage.clear(); row.Blob("cvImage", FImage); }
}

// The photo count and the image are read from a row but not given back for storing.
TRowValues TCatalogPropCategory::RowValues() const {
    return {SqlText("GUID", GUID()), SqlText("CategoryName", FCategoryName), SqlInt("IsPrivate", FIsPrivate ? 1 : 0),
            SqlInt("cvUseColor", FUseColor ? 1 : 0), SqlInt("cvColor", FColor), SqlInt("cvFontColor", FFontColor),
            SqlInt("cvOrder", FPositionOrder)};
}

TCatalogPropCategories::TCatalogPropCategories(TPersistent* owner, const std::string& name)
    : TBaseCatalogItems(TCatalogPropCategory::StaticClass(), owner, name) {}

// --- TCatalogPropRelation ----------------------------------------------------------------------------------

TCatalogPropRelation::TCatalogPropRelation(TCollection* collection)
    : TBaseCatalogItem(collection), FParentProp(Create<TCatalogItemProp>(nullptr)), FChildProp(Create<TCatalogItemProp>(nullptr)) {}

TCatalogPropRelation::~TCatalogPropRelation() {
    FParentProp->Free();
    FChildProp->Free();
}

// Reads the GUIDs and rules only. The two label objects are not filled here; their contents are up
// to the caller.
void TCatalogPropRelation::FillFromDataSet(TDBXOMDataSet* dataSet) {
    const TRowReader row(dataSet);
    row.ReadGUID(this);
    row.Text("ParentGUID", FParentGUID);
    row.Text("ChildGUID", FChildGUID);
    row.Text("ParentRule", FParentRule);
    row.Text("ChildRule", FChildRule);
}

TRowValues TCatalogPropRelation::RowValues() const {
    return {SqlText("GUID", GUID()), SqlText("ParentGUID", FParentGUID), SqlText("ChildGUID", FChildGUID),
            SqlText("ParentRule", FParentRule), SqlText("ChildRule", FChildRule)};
}

TCatalogPropRelations::TCatalogPropRelations(TPersistent* owner, const std::string& name)
    : TBaseCatalogItems(TCatalogPropRelation::StaticClass(), owner, name) {}

// --- rating and colour labels ------------------------------------------------------------------------------

TRatingObject::TRatingObject(int32_t value, const std::string& caption) : FValue(value), FCaption(caption) {
    // Not a real GUID but a readable key derived from the value: 3 gives "{rat:3}". Equal values
    // thus share one identity.
    SetGUID("{rat:" + std::to_string(value) + "}");
}

TLabelObject::TLabelObject(const std::string& value, const std::string& caption) : FValue(value), FCaption(caption) {
    // The key uses the untranslated value, so it is the same in each language: "{lab:Red}", and
    // "{lab:}" for no label.
    SetGUID("{lab:" + value + "}");
}

namespace {

// The static inside the function is created on first use with six null pointers, so a look-up
// before InitLabelObjects finds nulls and not garbage.
std::array<TLabelObject*, 6>& LabelTable() {
    static std::array<TLabelObject*, 6> table{};
    return table;
}

} // namespace

void InitLabelObjects() {
    // Frees an earlier table first, so a repeated call does not leak. Pointers taken from the old
    // table are invalid afterwards.
    DoneLabelObjects();
    static const char* const values[] = {"", "Red", "Yellow", "Green", "Blue", "Purple"};
    // The value stays English while the caption is translated now, so captions in another language
    // need a new call. Index 0 has an empty value, hence its separate caption text.
    for (int i = 0; i < 6; ++i)
        LabelTable()[i] = Create<TLabelObject>(values[i], TranslateText(i == 0 ? "No Label" : values[i]));
}

void DoneLabelObjects() {
    for (auto& label : LabelTable()) {
        if (label) label->Free();
        // Nulled after freeing, so a second call does nothing and InitLabelObjects can start with
        // this one.
        label = nullptr;
    }
}

// An index outside 0 to 5 gives null, as does a table that is not built. The table keeps ownership
// of the object.
TLabelObject* LabelObjects(int index) { return index >= 0 && index < 6 ? LabelTable()[index] : nullptr; }

TLabelObject* LabelObjectByText(const std::string& text) {
    // Trim serves only the test for blank text; the comparison below takes the text as given.
    // Accepting caption or value lets both a translated name and the English one find the label.
    if (!Trim(text).empty())
        for (TLabelObject* label : LabelTable())
            if (label && (AnsiSameText(label->Caption(), text) || AnsiSameText(label->Value(), text))) return label;
    // Null when the table is not built, so a caller that may run before InitLabelObjects has to
    // check.
    return LabelTable()[0];
}

} // namespace zf
