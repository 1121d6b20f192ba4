/*
 * Implements the metadata editor's schema as a tree of groups and items, each item holding a
 * working parameter that ends up with both a packet's value and the catalogue's definition.
 * Initialize fills the tree from a file or, failing that, through ResetAll's built-in table.
 * MapEditsToDesign then binds the items: packet content first, catalogue entry second, the
 * schema's own captions last. Searches run from the model through groups to items and stop at the
 * first match. The model also keeps a flat list of its macro items, which points into the tree and
 * has to be rebuilt or emptied whenever the tree changes.
 */
#include "xmp/editor/meta_schema.h"

#include <filesystem>
#include <initializer_list>

#include "framework/notifier_public.h"
#include "framework/translation.h"
#include "rtl/string_utils.h"
#include "xmp/editor/meta_occurrences.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/params/macro_params.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {

TMetaSchemaModel* MetaSchemaModel = nullptr;

ZF_PUBLISHED(TMetaSchemaItem) {
    using T = TMetaSchemaItem;
    // The working parameter, the catalogue entry (with and without its copy), the counts and occurrences and
    // a parameter handed in from outside are for scripts only; the rest is the schema file's.
    c.Property("MetaProperty", &T::MetaProperty, &T::SetMetaProperty).Kind(tkWString);
    c.Property("Param", &T::Param, &T::SetParam).Stored(false);
    c.Property("Caption", &T::Caption, &T::SetCaption).Kind(tkWString);
    c.Property("Description", &T::Description, &T::SetDescription).Kind(tkWString);
    c.Property("MappedParam", &T::MappedParam, &T::SetMappedParam).Stored(false);
    c.Property("_MappedParam", &T::MappedParam, &T::SetMappedParamQuietly).Stored(false);
    c.Property("IsReadOnly", &T::IsReadOnly, &T::SetIsReadOnly);
    c.Property("ControlledVocabulary", &T::ControlledVocabulary, &T::SetControlledVocabulary);
    c.Property("PhotoCount", &T::PhotoCount, &T::SetPhotoCount).Stored(false);
    c.Property("Occurrences", &T::Occurrences).Stored(false);
    c.Property("InCatalogTree", &T::InCatalogTree, &T::SetInCatalogTree);
    c.Property("IsEnabled", &T::IsEnabled, &T::SetIsEnabled);
    c.Property("Height", &T::Height, &T::SetHeight);
    c.Property("Left", &T::Left, &T::SetLeft);
    c.Property("Width", &T::Width, &T::SetWidth);
    c.Property("Top", &T::Top, &T::SetTop);
    c.Property("ItemType", &T::ItemType, &T::SetItemType);
    c.Property("MacroName", &T::MacroName, &T::SetMacroName);
    c.Property("MacroDefinition", &T::MacroDefinition, &T::SetMacroDefinition).Kind(tkWString);
    c.Property("Visible", &T::Visible, &T::SetVisible);
    c.Property("RangeTo", &T::RangeTo, &T::SetRangeTo);
    c.Property("RangeFrom", &T::RangeFrom, &T::SetRangeFrom);
    // Reads through Param, so it yields the item's own parameter as long as none has been handed
    // in.
    c.Property("OverrideParam", &T::Param, &T::SetOverrideParam).Stored(false);
}
ZF_IMPLEMENT_CLASS(TMetaSchemaItems)
ZF_PUBLISHED(TMetaSchemaGroup) {
    using T = TMetaSchemaGroup;
    c.Property("GroupName", &T::GroupName, &T::SetGroupName).Kind(tkWString);
    c.Property("Visible", &T::Visible, &T::SetVisible);
    c.Property("Items", &T::Items, &T::SetItems);
    c.Property("DefaultExpanded", &T::DefaultExpanded, &T::SetDefaultExpanded);
}
ZF_IMPLEMENT_CLASS(TMetaSchemaGroups)
ZF_PUBLISHED(TMetaSchemaModel) {
    using T = TMetaSchemaModel;
    c.Property("Groups", &T::Groups, &T::SetGroups);
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("ShowXMPAdvanced", &T::ShowXMPAdvanced, &T::SetShowXMPAdvanced);
    c.Property("XMPAdvancedExpanded", &T::XMPAdvancedExpanded, &T::SetXMPAdvancedExpanded);
    c.Property("LabelsWidth", &T::LabelsWidth, &T::SetLabelsWidth);
    c.Property("ExecuteBroadcastAfterLoad", &T::ExecuteBroadcastAfterLoad, &T::SetExecuteBroadcastAfterLoad)
        .Stored(false);
}

// --- items ---

TMetaSchemaItem::TMetaSchemaItem(TCollection* collection) : TXOMObject(collection) {}

// Both helpers exist for as long as the item does, except that SetOverrideParam gives up the
// parameter. The occurrences hold a plain pointer back to the item.
void TMetaSchemaItem::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FParam = Create<TMacroParam>();
    FOccurrences = Create<TMetaSchemaItemOccurences>();
    FOccurrences->SetSchemaItem(this);
}

// The occurrences point back at the item, so they go with it. The parameter is freed only while
// the item owns it; one handed in through SetOverrideParam is merely unlinked, because it belongs
// to someone else.
void TMetaSchemaItem::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FOccurrences);
    if (FOwnsParam) FreeAndNil(FParam);
    FParam = nullptr;
    FOverride = nullptr;
}

// Can return null once an override has been set and its owner has freed it. The item does not fall
// back to a parameter of its own, so callers have to check.
TMacroParam* TMetaSchemaItem::Param() const {
    return FOwnsParam ? FParam : FOverride.Get();
}

TMacroParam* TMetaSchemaItem::MappedParam() const {
    return FMappedParam.Get();
}

// A null p empties the working parameter and clears its edit state instead of leaving the last
// packet's value in place. A structure is reset before its content is copied; other types go
// straight to the copy.
void TMetaSchemaItem::SetParam(TMacroParam* p) {
    TMacroParam* param = Param();
    if (!param) return;
    if (!p) {
        param->Reset();
        param->SetEditState(esNone);
        return;
    }
    if (p->ParamType() == ptStructure) param->Reset();
    param->AssignContent(p, false, true);
    // With a catalogue entry linked, SetMappedParam has already supplied id, name and command, and
    // the packet's parameter must not replace them.
    if (!MappedParam()) {
        param->SetId(p->Id());
        param->SetParamName(p->ParamName());
        param->SetParamCommand(p->ParamCommand());
    }
}

void TMetaSchemaItem::SetMappedParamQuietly(TMacroParam* p) { FMappedParam = p; }

// Null drops the link but leaves the definition copied earlier in the working parameter. The copy
// goes to whatever Param returns, so after SetOverrideParam it changes the outside parameter
// itself. The value is not among the things set here; it comes through SetParam.
void TMetaSchemaItem::SetMappedParam(TMacroParam* p) {
    FMappedParam = p;
    TMacroParam* param = Param();
    if (!p || !param) return;
    param->AssignEditDetails(p);
    param->SetId(p->Id());
    param->SetParamCommand(p->ParamCommand());
    param->SetParamName(p->ParamName());
    param->SetDescription(p->Description());
    param->ArrayContent()->CopyItemsFrom(p->ArrayContent());
    param->CustomParams()->CopyItemsFrom(p->CustomParams());
    param->Qualifiers()->CopyItemsFrom(p->Qualifiers());
    param->ValidValues()->CopyItemsFrom(p->ValidValues());
}

// Null is ignored, so an item cannot be switched back to a parameter of its own. Passing the
// current parameter is ignored too: if the item owns it, the code below would free it and then
// link to the freed object. A second call with another parameter only moves the link, as nothing
// is owned by then.
void TMetaSchemaItem::SetOverrideParam(TMacroParam* p) {
    if (!p || p == Param()) return;
    if (FOwnsParam) FreeAndNil(FParam);
    FOwnsParam = false;
    FOverride = p;
}

TMetaSchemaItems::TMetaSchemaItems(TPersistent* owner, const std::string& name)
    : TXOMClass(TMetaSchemaItem::StaticClass(), owner, name) {}

// Linear search; with duplicate properties the first item wins, and null means no match.
TMetaSchemaItem* TMetaSchemaItems::FindMetaProperty(const std::string& metaProperty) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->MetaProperty(), metaProperty)) return Items(i);
    return nullptr;
}

TMacroParam* TMetaSchemaItems::FindParamCommand(const std::string& command) const {
    for (int i = 0; i < Count(); ++i) {
        TMacroParam* param = Items(i)->Param();
        if (!param) continue;
        TMacroParam* candidate = SameText(param->ParamCommand(), command) ? param : nullptr;
        // For a structure the result of the field search replaces the comparison above, even when
        // it is null. A structure is therefore not found by its own command, only through one of
        // its fields.
        if (param->ParamType() == ptStructure) candidate = param->CustomParams()->FindCommand(command, true);
        if (candidate) return candidate;
    }
    return nullptr;
}

// --- groups ---

TMetaSchemaGroup::TMetaSchemaGroup(TCollection* collection) : TXOMObject(collection) {}

// The group owns this list from here until BeforeDestruction, so Items can be used without a null
// check in between.
void TMetaSchemaGroup::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FItems = Create<TMetaSchemaItems>();
}

void TMetaSchemaGroup::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FItems);
}

// Copies into the existing list rather than adopting value, which stays the caller's. Null and
// self-assignment do nothing.
void TMetaSchemaGroup::SetItems(TMetaSchemaItems* value) {
    if (value && value != FItems) FItems->Assign(value);
}

// Looks in the packet's design, not in the items' working parameters, so it works before
// MapEditsToDesign has run. Missing and empty properties are skipped. With editedOnly a non-empty
// structure counts even if its own edit state is esNone. No packet or no design gives false.
bool TMetaSchemaGroup::HasXMPContent(TXMP* xmp, bool editedOnly) const {
    if (!xmp || !xmp->XMPDesign()) return false;
    for (int i = 0; i < FItems->Count(); ++i) {
        TMacroParam* p = xmp->XMPDesign()->FindCommand(FItems->Items(i)->MetaProperty(), true);
        if (!p || p->IsEmpty()) continue;
        if (!editedOnly || p->EditState() != esNone || p->ParamType() == ptStructure) return true;
    }
    return false;
}

TMetaSchemaGroups::TMetaSchemaGroups(TPersistent* owner, const std::string& name)
    : TXOMClass(TMetaSchemaGroup::StaticClass(), owner, name) {}

// Groups are searched in order, so when two groups hold the same command the earlier one supplies
// the parameter.
TMacroParam* TMetaSchemaGroups::FindParamCommand(const std::string& command) const {
    for (int i = 0; i < Count(); ++i)
        if (TMacroParam* p = Items(i)->Items()->FindParamCommand(command)) return p;
    return nullptr;
}

TMetaSchemaItem* TMetaSchemaGroups::FindMetaProperty(const std::string& metaProperty) const {
    for (int i = 0; i < Count(); ++i)
        if (TMetaSchemaItem* item = Items(i)->Items()->FindMetaProperty(metaProperty)) return item;
    return nullptr;
}

TMetaSchemaGroup* TMetaSchemaGroups::FindGroup(const std::string& groupName) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->GroupName(), groupName)) return Items(i);
    return nullptr;
}

// Returns the first group in order if several list the property, which is the group whose item
// FindMetaProperty returns.
TMetaSchemaGroup* TMetaSchemaGroups::FindGroupOfMetaProperty(const std::string& metaProperty) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Items()->FindMetaProperty(metaProperty)) return Items(i);
    return nullptr;
}

// --- the model ---

TMetaSchemaModel::TMetaSchemaModel(TComponent* owner)
    : TXOMModel(owner), FGroups(Create<TMetaSchemaGroups>(this, "Groups")), FFileName(MetaSchemaEditFile),
      FMacroItems(Create<TList>()) {}

// The macro list holds bare pointers to items inside the groups, so it goes before them.
TMetaSchemaModel::~TMetaSchemaModel() {
    FreeAndNil(FMacroItems);
    FreeAndNil(FGroups);
}

void TMetaSchemaModel::SetGroups(TMetaSchemaGroups* value) {
    if (value && value != FGroups) FGroups->Assign(value);
}

// The published property uses this setter as well, so a script that sets -20 gets 0 and one that
// sets 1500 gets 1000.
void TMetaSchemaModel::SetLabelsWidth(int32_t value) {
    FLabelsWidth = value < 0 ? 0 : value > 1000 ? 1000 : value;
}

// The list is emptied first, since its entries would dangle once the groups' items are freed.
void TMetaSchemaModel::Clear() {
    FMacroItems->Clear();
    TXOMModel::Clear();
}

void TMetaSchemaModel::Initialize() {
    Clear();
    std::error_code error;
    // The error_code overload reports a file system failure as false instead of throwing, so an
    // unreadable path leads to the default schema like a missing file does.
    if (!FFileName.empty() && std::filesystem::is_regular_file(FFileName, error)) {
        try {
            Load(FFileName, false);
            return;
        } catch (const Exception&) {
            // A schema that does not read gives way to the default one; the file stays as it is.
        }
    }
    // Reached with no usable file or after a failed load. ResetAll clears again, so groups read
    // before the failure do not mix with the default ones.
    ResetAll();
}

namespace {

// One row of the default schema: the property, its caption (empty: the catalogue's label) and its flags.
struct TDefaultItem {
    // Rows may leave out trailing fields. For example, {"dc:subject", "Keywords", false, false,
    // 65} gives an own caption, keeps the item out of the catalogue tree, leaves it editable and
    // sets its height to 65, while {"photoshop:City"} takes every default.
    const char* property;
    const char* caption = "";
    bool inTree = true;
    bool readOnly = false;
    // The same -1 a new item starts with, so a row without a height leaves it unset.
    int height = -1;
};

// The initializer_list only refers to its rows; they live as long as the table initialised with
// them in ResetAll. A copy of a group must not outlive that table.
struct TDefaultGroup {
    const char* name;
    bool expanded;
    std::initializer_list<TDefaultItem> items;
};

TDefaultItem NotInTree(const char* property, const char* caption = "") { return {property, caption, false}; }
TDefaultItem ReadOnly(const char* property) { return {property, "", true, true}; }

} // namespace

// Ends with UpdateMacroItems rather than Changed, so it does not itself send "EditSchemaChanged";
// a caller that needs listeners to know has to tell them.
void TMetaSchemaModel::ResetAll() {
    Clear();
    const TDefaultGroup groups[] = {
        {"Descriptions",
         true,
         {{"photoshop:Headline"},
          NotInTree("dc:description", "Description"),
          {"dc:subject", "Keywords", false, false, 65},
          NotInTree("xap:Rating", "Rating"),
          NotInTree("xap:Label", "Color Label"),
          {"photoshop:CaptionWriter", "Description Writer"},
          NotInTree("dc:title", "Document Title"),
          NotInTree("photoshop:DateCreated", "Description Date")}},
        {"Copyright",
         false,
         {{"xapRights:Marked", "Copyright Status"},
          {"dc:rights", "Copyright Notice"},
          {"xapRights:UsageTerms"},
          {"photoshop:Source", "Original Copyrights"}}},
        {"Creator",
         false,
         {{"dc:creator"}, {"photoshop:AuthorsPosition", "Creator Job Title"}, NotInTree("Iptc4xmpCore:CreatorContactInfo")}},
        {"Image Content",
         false,
         {{"Iptc4xmpCore:Scene"},
          {"Iptc4xmpCore:SubjectCode"},
          {"Iptc4xmpCore:Location"},
          {"photoshop:City"},
          {"photoshop:State"},
          {"Iptc4xmpCore:CountryCode"},
          {"photoshop:Country"},
          // The next group's set-up takes this item out of the catalog tree.
          NotInTree("photoshop:Credit", "Provider / Credit Line")}},
        {"Additional",
         false,
         {NotInTree("photoshop:Instructions"),
          {"Iptc4xmpCore:IntellectualGenre"},
          NotInTree("photoshop:TransmissionReference", "Job Identifier")}},
        {"IPTC Extension",
         false,
         {NotInTree("Iptc4xmpExt:AddlModelInfo"), NotInTree("Iptc4xmpExt:ArtworkOrObject"),
          NotInTree("Iptc4xmpExt:OrganisationInImageCode"), NotInTree("Iptc4xmpExt:AboutCvTerm"),
          NotInTree("Iptc4xmpExt:CVterm"), NotInTree("Iptc4xmpExt:LocationShown"), NotInTree("Iptc4xmpExt:ModelAge"),
          NotInTree("Iptc4xmpExt:OrganisationInImageName"), NotInTree("Iptc4xmpExt:PersonInImage"),
          NotInTree("Iptc4xmpExt:PersonInImageWDetails"), NotInTree("Iptc4xmpExt:ProductInImage"),
          NotInTree("Iptc4xmpExt:DigImageGUID"), NotInTree("Iptc4xmpExt:DigitalSourceType"),
          NotInTree("Iptc4xmpExt:Event"), NotInTree("Iptc4xmpExt:RegistryId"), NotInTree("Iptc4xmpExt:LocationCreated"),
          NotInTree("Iptc4xmpExt:MaxAvailHeight"), NotInTree("Iptc4xmpExt:MaxAvailWidth"),
          NotInTree("Iptc4xmpExt:EmbdEncRightsExpr"), NotInTree("Iptc4xmpExt:LinkedEncRightsExpr")}},
        {"PLUS",
         false,
         {NotInTree("plus:ImageSupplier"), NotInTree("plus:CopyrightOwner"), NotInTree("plus:ImageCreator"),
          NotInTree("plus:Licensor"), NotInTree("plus:MinorModelAgeDisclosure"), NotInTree("plus:ModelReleaseID"),
          NotInTree("plus:ModelReleaseStatus"), NotInTree("plus:PropertyReleaseID"),
          NotInTree("plus:PropertyReleaseStatus"), NotInTree("plus:ImageCreatorImageID"),
          NotInTree("plus:ImageSupplierImageID")}},
        {"Technical",
         false,
         {ReadOnly("exif:GPSLatitude"), ReadOnly("exif:GPSLongitude"), ReadOnly("tiff:Make"), ReadOnly("tiff:Model"),
          NotInTree("exif:DateTimeOriginal"), NotInTree("exif:DateTimeDigitized"), ReadOnly("exif:FNumber"),
          ReadOnly("exif:FocalLength"), ReadOnly("exif:ExposureTime"), ReadOnly("exif:ISOSpeedRatings"),
          ReadOnly("exif:MeteringMode"), ReadOnly("exif:ColorSpace"), ReadOnly("photoshop:ICCProfile"),
          {"tiff:Orientation"}, {"aux:Lens"}, ReadOnly("exif:Flash")}},
    };
    for (const TDefaultGroup& g : groups) {
        auto* group = static_cast<TMetaSchemaGroup*>(FGroups->Add());
        // The translated text is what gets stored, so FindGroup must be given the translated name,
        // and a later change of language does not rename groups already built.
        group->SetGroupName(TranslateText(g.name));
        group->SetDefaultExpanded(g.expanded);
        for (const TDefaultItem& row : g.items) {
            auto* item = static_cast<TMetaSchemaItem*>(group->Items()->Add());
            item->SetMetaProperty(row.property);
            // An empty caption stays empty on the item, which lets MapEditsToDesign keep the name
            // that came from the catalogue.
            if (*row.caption) item->SetCaption(TranslateText(row.caption));
            item->SetInCatalogTree(row.inTree);
            item->SetIsReadOnly(row.readOnly);
            item->SetHeight(row.height);
            // The one default item with a range, 0 to 150; the others keep 0 for both ends.
            if (SameText(row.property, "Iptc4xmpExt:ModelAge")) {
                item->SetRangeFrom(0);
                item->SetRangeTo(150);
            }
        }
    }
    // The rows leave ItemType at mitXMP, so this yields an empty list for the default schema.
    UpdateMacroItems();
}

// Param is null for an item whose outside parameter has been freed, hence the check.
void TMetaSchemaModel::ResetEditStates() {
    for (int g = 0; g < FGroups->Count(); ++g) {
        TMetaSchemaItems* items = FGroups->Items(g)->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (TMacroParam* p = items->Items(i)->Param()) p->ClearEditStates();
    }
}

// Only the links are dropped; the working parameters keep their copied definitions. The next
// MapEditsToDesign with an unmapped packet, or with none, looks the entries up again.
void TMetaSchemaModel::ResetMappedParams() {
    for (int g = 0; g < FGroups->Count(); ++g) {
        TMetaSchemaItems* items = FGroups->Items(g)->Items();
        for (int i = 0; i < items->Count(); ++i) items->Items(i)->SetMappedParam(nullptr);
    }
}

TMacroParam* TMetaSchemaModel::FindParamCommand(const std::string& command) const {
    return FGroups->FindParamCommand(command);
}

TMetaSchemaItem* TMetaSchemaModel::FindMetaProperty(const std::string& metaProperty) const {
    return FGroups->FindMetaProperty(metaProperty);
}

// The macro list is rebuilt before the broadcast so that listeners reading MacroItems see the new
// schema's items.
void TMetaSchemaModel::Changed() {
    TXOMModel::Changed();
    UpdateMacroItems();
    if (FExecuteBroadcastAfterLoad) PublicBroadcastObject(this, "EditSchemaChanged", this, nullptr, nullptr);
}

// Rebuilds from scratch with pointers the list does not own. SetItemType does not call this, so
// code that changes an item's type, or adds or removes items, has to call it or Changed
// afterwards.
void TMetaSchemaModel::UpdateMacroItems() {
    FMacroItems->Clear();
    for (int g = 0; g < FGroups->Count(); ++g) {
        TMetaSchemaItems* items = FGroups->Items(g)->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->ItemType() == mitMacro) FMacroItems->Add(static_cast<TObject*>(items->Items(i)));
    }
}

// A null group means all groups. A null xmp leaves the values alone and only refreshes the
// definitions.
void TMetaSchemaModel::MapEditsToDesign(TXMP* xmp, TMetaSchemaGroup* group) {
    for (int g = 0; g < FGroups->Count(); ++g) {
        TMetaSchemaGroup* current = FGroups->Items(g);
        if (group && current != group) continue;
        TMetaSchemaItems* items = current->Items();
        for (int i = 0; i < items->Count(); ++i) {
            TMetaSchemaItem* item = items->Items(i);
            // Comes before the mapping: on an item not yet mapped this also copies the packet
            // parameter's identity, which a catalogue entry found below then replaces. A null
            // result resets the working parameter.
            if (xmp) item->SetParam(xmp->AddPropertyToDesign(item->MetaProperty()));
            // Without a packet every item is looked up again, even if already linked. With one,
            // the lookup runs only if the packet is not mapped and the item has no live link, so
            // repeated calls do not copy the definition again.
            if (!xmp || (!xmp->Mapped() && !item->MappedParam())) {
                TMacroParam* entry = nullptr;
                const std::string& property = item->MetaProperty();
                if (XMPModel) {
                    // The prefix narrows the lookup: "dc:title" is searched as id "dc" with the
                    // full "dc:title" as command. A name without a colon is searched by command
                    // alone.
                    const size_t colon = property.find(':');
                    entry = colon != std::string::npos
                                ? XMPModel->FindIdCommand(property.substr(0, colon), property, true)
                                : XMPModel->FindCommand(property, true);
                }
                // The entry is null when there is no catalogue or no match; the item then has no
                // link and keeps the definition it had.
                item->SetMappedParam(entry);
            }
            // Has to come last, because SetParam and SetMappedParam may both overwrite the name,
            // and the latter the description too. Empty schema texts leave the copied ones in
            // place.
            if (TMacroParam* p = item->Param()) {
                if (!item->Caption().empty()) p->SetParamName(item->Caption());
                if (!item->Description().empty()) p->SetDescription(item->Description());
            }
        }
    }
}

} // namespace zf
