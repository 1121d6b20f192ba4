/*
 * Turns an item's catalog data into the ccs group of an XMP packet and rebuilds labels, relations,
 * portfolios and versions from such a group. Writing drops the old group, merges the item's label
 * chains into a forest keyed by GUID and writes that forest as nested bags of structures. Reading
 * first gives the item the GUID named in the packet, since the later steps look up rows by that
 * GUID, and then imports labels, portfolios and versions in that order. Labels and versions are
 * matched by reference GUID first, with a name or file name as the fallback. Depth and node limits
 * bound what one packet can make the import do.
 */
#include "catalog/catalog_block.h"
#include "catalog/catalog_forwarders.h"

#include <algorithm>
#include <filesystem>

#include "catalog/catalog.h"
#include "catalog/catalog_portfolios.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_forwarders.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_keywords.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "catalog/catalog_regions.h"
#include "catalog/store/thumbnailer.h"
#include "framework/local_file_paths.h"
#include "framework/translation.h"
#include "helpers/app_identity.h"
#include "helpers/guids.h"
#include "helpers/iso_dates.h"
#include "helpers/time_zones.h"
#include "model/model_unit.h"
#include "rtl/date_time.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/params/macro_params.h"

namespace zf {

namespace {

// Ends the recursion of WriteNode and ImportLabelNodes, so a very deep label tree cannot exhaust
// the stack.
constexpr int cMaxTreeDepth = 32;
// One import shares this budget between categories, labels and relations through the nodes
// counter. It also caps the relations written for a label and the sub-versions read from a packet.
constexpr int cMaxNodes = 10000;

// A null structure or one without custom parameters gives null, so lookups can be chained without
// a check at each step.
TMacroParam* Field(TMacroParam* structure, const char* name) {
    return structure && structure->HasCustomParams() ? structure->CustomParams()->FindCommand(name, false) : nullptr;
}

// A missing field and a blank one both give an empty text; callers that must tell them apart ask
// Field first.
std::string FieldText(TMacroParam* structure, const char* name) {
    TMacroParam* field = Field(structure, name);
    return field ? Trim(VarToStr(field->Content())) : std::string();
}

// Writes into fields that already exist; a name the structure's definition lacks is dropped
// silently. Use EnsureField where the value must not be lost.
void SetField(TMacroParam* structure, const char* name, const std::string& value) {
    if (TMacroParam* field = Field(structure, name)) field->SetContent(Variant(value));
}

// Zero for a null bag or one without array content, so loops over an absent property simply do not
// run.
int ElementCount(TMacroParam* bag) { return bag && bag->HasArrayContent() ? bag->ArrayContent()->Count() : 0; }

// The packet's property, replaced by the catalogue's definition.
TMacroParam* FreshProperty(TXMP* xmp, const char* name) {
    // The old property goes first so that its elements cannot mix with the ones written next.
    // Callers test the result for null.
    xmp->QuickRemoveProperty(xmpns::Ccs, name);
    return xmp->AddPropertyToDesign(name);
}

// Frees the whole group, so pointers into it are invalid afterwards and whatever should stay in
// the packet has to be written after this call. WriteSubVersions, for example, must follow
// WriteCatalogBlock on the same packet or its bag is lost.
void RemoveCatalogGroup(TXMP* xmp) {
    if (!xmp->XMPDesign()) return;
    if (TMacroParam* group = xmp->XMPDesign()->FindContent(Variant(std::string(xmpns::Ccs)), false)) group->Free();
}

// The field of a structure, made as a text field when the structure's definition lacks it.
TMacroParam* EnsureField(TMacroParam* structure, const char* name) {
    // The structure itself must not be null here, because the fallback below dereferences it.
    if (TMacroParam* field = Field(structure, name)) return field;
    return structure->AddCustomParam(name, name, Null(), ptVariable, MDT::dtString, etDefault);
}

// A bag of structures in a structure, made when its definition lacks it.
TMacroParam* EnsureBag(TMacroParam* structure, const char* name) {
    if (TMacroParam* bag = Field(structure, name)) return bag;
    TMacroParam* bag = structure->AddCustomParam(name, name, Null(), ptBag, MDT::dtString, etDefault);
    // Set before the first element is added, because the entries have to be structures that can
    // hold named fields.
    if (bag) bag->SetArrayElementParamType(ptStructure);
    return bag;
}

// The relations of a label, each with the other label's reference and path; relations to private labels stay
// out.
void WriteRelations(TCatalog* catalog, TCatalogItemProp* node, TMacroParam* element) {
    auto relations = MakeOwned<TCatalogPropRelations>();
    const int count = std::min(LoadPropRelations(catalog->Store(), node->GUID(), relations.get()), cMaxNodes);
    for (int i = 0; i < count; ++i) {
        auto* relation = static_cast<TCatalogPropRelation*>(relations->Items(i));
        // A row names a parent and a child, and this label can be either. For a row with parent A
        // and child B, writing B gives type "parent" with A as the other label, and writing A
        // gives "child" with B.
        const bool otherIsParent = relation->ChildGUID() == node->GUID();
        const std::string otherGUID = otherIsParent ? relation->ParentGUID() : relation->ChildGUID();
        auto other = MakeOwned<TCatalogItemProp>(nullptr);
        if (!LoadProp(catalog, otherGUID, other.get(), true) || IsPropPrivate(catalog->Store(), otherGUID)) continue;
        // Made after the filter above, so a label whose relations are all left out gets no empty
        // bag. Later passes find the bag the first one made.
        TMacroParam* bag = EnsureBag(element, "ccs:Relations");
        TMacroParam* entry = bag ? bag->AddArrayElement(Null()) : nullptr;
        if (!entry) return;
        std::string path;
        // The separator must stay the same as the one ImportRelations gives to ResolveLabelPath,
        // which uses this path when the other label's GUID is unknown in the reading catalog.
        LabelPathText(catalog, other.get(), "::", path, false);
        const std::pair<const char*, std::string> fields[] = {
            {"ccs:Reference", relation->GUID()},         {"ccs:RelationType", otherIsParent ? "parent" : "child"},
            {"ccs:ParentRule", relation->ParentRule()},  {"ccs:ChildRule", relation->ChildRule()},
            {"ccs:LabelReference", otherGUID},           {"ccs:LabelPathName", path}};
        for (const auto& [name, value] : fields)
            if (TMacroParam* field = EnsureField(entry, name)) field->SetContent(Variant(value));
    }
}

// Writes one node and then its children, each a level deeper. The element comes from the caller's
// bag and must not be null.
void WriteNode(TCatalog* catalog, TCatalogItemProp* node, TMacroParam* element, int depth) {
    SetField(element, "ccs:Reference", node->GUID());
    SetField(element, "ccs:LabelName", node->PropName());
    // Depth 0 is the category.
    if (depth > 0) WriteRelations(catalog, node, element);
    TCatalogItemProps* children = node->SubProps();
    // A node without children leaves its sub-label bag empty, and ImportLabelNodes takes an empty
    // bag as the mark of an assigned label.
    if (children->Count() == 0 || depth >= cMaxTreeDepth) return;
    TMacroParam* bag = Field(element, "ccs:SubLabels");
    if (!bag) return;
    for (int i = 0; i < children->Count(); ++i)
        if (TMacroParam* child = bag->AddArrayElement(Null())) WriteNode(catalog, children->Items(i), child, depth + 1);
}

// A file a packet names for this item: an existing supported picture, no link, in the item's own folder.
bool AcceptedLinkedFile(const TCatalogItem& item, const std::string& fileName) {
    namespace fs = std::filesystem;
    // The overloads with an error code report failures here instead of throwing, so an unreadable
    // path in a packet just means the file is refused.
    std::error_code error;
    if (fileName.empty() || !IsSupportedImageFile(fileName)) return false;
    const fs::path path(fileName);
    // symlink_status looks at the link and not at its target, so a symbolic link does not count as
    // a regular file; neither does a missing file or a folder.
    if (!fs::is_regular_file(fs::symlink_status(path, error)) || error) return false;
    // Both folders are resolved before they are compared, so different spellings of one folder
    // match. For an item in /pics, /pics/sub/../b.jpg is accepted when sub is a plain folder
    // there, and /pics/sub/b.jpg is refused.
    const fs::path folder = fs::canonical(path.parent_path(), error);
    if (error) return false;
    const fs::path own = fs::canonical(fs::path(item.FileName()).parent_path(), error);
    return !error && folder == own;
}

// The record of a linked file: found in the catalog, or added; it must lie on the item's own medium.
bool FindOrAddLinked(TCatalog* catalog, const TCatalogItem& item, const std::string& fileName, TCatalogItem* found) {
    // Has to come before the lookup, because the next step may add a record for the file and the
    // name comes from the packet.
    if (!AcceptedLinkedFile(item, fileName)) return false;
    if (!FindItemForFile(catalog, fileName, item.MediumType(), item.MediumName(), item.MediumSerial(), found, false) &&
        !AddFile2(catalog, fileName, found, false))
        return false;
    // The lookup was already given the medium; this also covers a record that AddFile2 has just
    // filled in.
    return found->MediumType() == item.MediumType() && found->MediumName() == item.MediumName() &&
           found->MediumSerial() == item.MediumSerial();
}

// A relation of the packet is made when its other label is known or its path resolves and the two labels are
// not related yet in either direction.
void ImportRelations(TCatalog* catalog, TCatalogItemProp* label, TMacroParam* bag, int& nodes) {
    // The counter sits in the loop header, so skipped elements use up the budget too.
    for (int i = 0; i < ElementCount(bag) && nodes < cMaxNodes; ++i, ++nodes) {
        TMacroParam* element = bag->ArrayContent()->Items(i);
        // The path is required even when a reference is present; an entry without it is passed
        // over.
        const std::string path = FieldText(element, "ccs:LabelPathName");
        if (path.empty()) continue;
        const std::string reference = FieldText(element, "ccs:LabelReference");
        auto other = MakeOwned<TCatalogItemProp>(nullptr);
        if ((reference.empty() || !LoadProp(catalog, reference, other.get(), true)) &&
            !ResolveLabelPath(catalog, path, other.get(), true, "::"))
            continue;
        // WriteRelations puts a relation under both of its labels when both are in the tree. The
        // import of the first label stores the row, and the second finds it here with the roles
        // swapped. A label is not related to itself either.
        if (other->GUID() == label->GUID() ||
            FindPropRelationRow(catalog->Store(), label->GUID(), other->GUID(), nullptr) ||
            FindPropRelationRow(catalog->Store(), other->GUID(), label->GUID(), nullptr))
            continue;
        // "child" names the other label's role: this label is its parent.
        const bool otherIsChild = FieldText(element, "ccs:RelationType") == "child";
        // The defaults stand when the field is missing; a field that is present but empty replaces
        // them with an empty text.
        std::string parentRule = "is parent for", childRule = "is child of";
        if (Field(element, "ccs:ParentRule")) parentRule = VarToStr(Field(element, "ccs:ParentRule")->Content());
        if (Field(element, "ccs:ChildRule")) childRule = VarToStr(Field(element, "ccs:ChildRule")->Content());
        // With label A, other label B and type "child", the row gets parent A and child B. Any
        // other type, a missing one included, makes B the parent.
        TRowValues values = {{"ParentGUID", TSqlValue::Text(otherIsChild ? label->GUID() : other->GUID())},
                             {"ChildGUID", TSqlValue::Text(otherIsChild ? other->GUID() : label->GUID())},
                             {"ParentRule", TSqlValue::Text(parentRule)},
                             {"ChildRule", TSqlValue::Text(childRule)}};
        const std::string guid = FieldText(element, "ccs:Reference");
        // Keeps the relation's own GUID from the packet; without one the row is passed on with no
        // GUID value.
        if (!guid.empty()) values.push_back({"GUID", TSqlValue::Text(guid)});
        StorePropRelation(catalog->Store(), values);
    }
}

// Imports one level of labels below parentGUID, which is the category's GUID on the first level
// and the enclosing label's GUID further down. Returns true when at least one label here or below
// was assigned to main.
bool ImportLabelNodes(TCatalog* catalog, TCatalogItem* main, const std::string& parentGUID, TMacroParam* bag,
                      int depth, int& nodes) {
    bool assigned = false;
    // Reaching a limit ends the loop quietly; what was imported up to then stays and still counts
    // in the result.
    for (int i = 0; i < ElementCount(bag) && depth < cMaxTreeDepth && nodes < cMaxNodes; ++i, ++nodes) {
        TMacroParam* element = bag->ArrayContent()->Items(i);
        // The name field must exist, but it may be blank as long as a reference is given.
        if (!Field(element, "ccs:LabelName")) continue;
        const std::string name = FieldText(element, "ccs:LabelName");
        const std::string reference = FieldText(element, "ccs:Reference");
        if (name.empty() && reference.empty()) continue;
        auto label = MakeOwned<TCatalogItemProp>(nullptr);
        auto byName = MakeOwned<TCatalogItemProps>();
        // A label known by its GUID is taken as the catalog has it: the packet's name is not
        // applied, so a label renamed here keeps its new name.
        if (reference.empty() || !LoadProp(catalog, reference, label.get(), true)) {
            // The search is given the parent, so a Paris under France is not taken for a Paris
            // under Texas.
            if (!name.empty() && FindLabelsByName(catalog, name, byName.get(), parentGUID, true, 1)) {
                // Copied because byName owns the found label and is released at the end of this
                // pass.
                label->AssignFields(*byName->Items(0));
            } else {
                // The new label takes the packet's GUID, so the next packet that refers to it is
                // matched by reference.
                if (!reference.empty()) label->SetGUID(reference);
                label->SetPropName(name);
                StorePropTree(catalog, label.get(), parentGUID, true);
            }
        }
        // Runs once the label has been found or stored, because the relation rows hold its GUID.
        ImportRelations(catalog, label.get(), Field(element, "ccs:Relations"), nodes);
        TMacroParam* children = Field(element, "ccs:SubLabels");
        // Only the ends of the tree are assigned. For Places > France > Paris, France is found or
        // created as a parent and Paris is assigned to the item.
        if (ElementCount(children) == 0) {
            AssignLabel(catalog, main, label.get());
            assigned = true;
        } else if (ImportLabelNodes(catalog, main, label->GUID(), children, depth + 1, nodes)) {
            assigned = true;
        }
    }
    return assigned;
}

// Labels go to the main item, even when the packet belongs to one of its versions. Nothing is
// created when the bag is empty or no main item is found.
bool ImportTagStructure(TCatalog* catalog, TCatalogItem* item, TMacroParam* tags) {
    if (ElementCount(tags) == 0) return false;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    if (!FindMainCatalogItem(catalog, item, main.get())) return false;
    bool assigned = false;
    int nodes = 0;
    for (int i = 0; i < ElementCount(tags) && nodes < cMaxNodes; ++i, ++nodes) {
        TMacroParam* element = tags->ArrayContent()->Items(i);
        if (!Field(element, "ccs:LabelName")) continue;
        const std::string name = FieldText(element, "ccs:LabelName");
        const std::string reference = FieldText(element, "ccs:Reference");
        auto category = MakeOwned<TCatalogPropCategory>(nullptr);
        // By GUID first, then by name; a new category is stored only when both fail.
        if ((reference.empty() || !LoadCategoryRow(catalog->Store(), reference, category.get())) &&
            (name.empty() || !FindCategoryByName(catalog, name, category.get()))) {
            category->SetGUID(reference.empty() ? NewGUID(false) : reference);
            category->SetCategoryName(name.empty() ? TranslateText("new category") : name);
            StoreCategoryRow(catalog->Store(), category->RowValues());
            // Reloads the categories after the new row, so that the lookups for the following
            // elements work on the current list.
            catalog->LoadCategories();
        }
        // The category is level 0, so its labels start at level 1, as in WriteNode.
        if (ImportLabelNodes(catalog, main.get(), category->GUID(), Field(element, "ccs:SubLabels"), 1, nodes))
            assigned = true;
    }
    return assigned;
}

} // namespace

// Works in two passes, first merging the chains and then writing them, so shared ancestors appear
// once. Places > France > Paris and Places > France > Lyon give one Places with one France holding
// two labels.
bool BuildTagStructure(TCatalog* catalog, TCatalogItem* item, TMacroParam* tagStructure, TCatalogItemProps* labels,
                       bool includeAutomatic) {
    if (!tagStructure || !item) return false;
    // Emptied before anything is looked up, so a false result leaves no old elements behind.
    if (tagStructure->HasArrayContent()) tagStructure->ArrayContent()->Clear();
    auto main = MakeOwned<TCatalogItem>(nullptr);
    // An item for which no main item is found stands in for it.
    if (!FindMainCatalogItem(catalog, item, main.get())) main->AssignFields(*item);
    // Declared outside the branch because labels points into it until the end; a list passed in
    // stays with the caller.
    Owned<TCatalogItemProps> own;
    if (!labels) {
        own = MakeOwned<TCatalogItemProps>();
        LoadItemLabels(catalog, main.get(), own.get());
        labels = own.get();
    }
    auto forest = MakeOwned<TCatalogItemProps>();
    for (int i = 0; i < labels->Count(); ++i) {
        TCatalogItemProp* label = labels->Items(i);
        // Labels with value "P" are left out in either mode, those with "A" unless
        // includeAutomatic is set.
        if (label->PropValue() == "P" || (!includeAutomatic && label->PropValue() == "A")) continue;
        // The chain: category, ancestors from the root, the label; a private category hides it.
        auto chain = MakeOwned<TCatalogItemProps>();
        // A usable chain has at least the category and the label itself, and it starts with an
        // entry of value "C".
        if (!LoadLabelChain(catalog, label, chain.get(), true) || chain->Count() < 2 ||
            chain->Items(0)->PropValue() != "C" || chain->Items(0)->Tag() == 1)
            continue;
        TCatalogItemProps* level = forest.get();
        for (int c = 0; c < chain->Count(); ++c) {
            TCatalogItemProp* entry = chain->Items(c);
            // Compared by GUID and not by name, so two labels with the same name keep separate
            // nodes.
            TCatalogItemProp* node = level->FindPropByGUID(entry->GUID(), false);
            if (!node) {
                node = static_cast<TCatalogItemProp*>(level->Add());
                node->SetGUID(entry->GUID());
                node->SetPropName(entry->PropName());
            }
            // Goes one level down, so the next chain entry is looked up or added among this node's
            // children.
            level = node->SubProps();
        }
    }
    for (int i = 0; i < forest->Count(); ++i)
        if (TMacroParam* element = tagStructure->AddArrayElement(Null())) WriteNode(catalog, forest->Items(i), element, 0);
    return forest->Count() > 0;
}

void WriteCatalogBlock(TCatalog* catalog, TXMP* xmp, TCatalogItem* item, TCatalogItemProps* labels) {
    if (!xmp || !item) return;
    RemoveCatalogGroup(xmp);
    // ReadCatalogBlock gives the item this GUID again when the packet is read.
    xmp->QuickSetProperty(xmpns::Ccs, "ccs:ImageRef", Variant(item->GUID()));
    xmp->QuickSetProperty(xmpns::Ccs, "ccs:AppVersion", Variant(Trim(xomProductName + " " + xomProductVersion)));
    xmp->QuickSetProperty(xmpns::Ccs, "ccs:TimeStamp",
                          Variant(DateTimeToISODateString(Now(), DefaultTimeZone, isoDateTime)));
    // Labels may be null, in which case BuildTagStructure loads the item's own.
    if (TMacroParam* tags = FreshProperty(xmp, "ccs:TagStructure"))
        BuildTagStructure(catalog, item, tags, labels, true);
    WritePortfolios(catalog, xmp, item);
}

void WriteSubVersions(TCatalog* catalog, TXMP* mainXmp, TCatalogItem* main) {
    if (!mainXmp || !main) return;
    auto versions = MakeOwned<TCatalogItems>();
    LoadItemVersions(catalog, main, versions.get());
    // Renewed even when the item has no versions, so a list from an earlier write does not
    // survive.
    TMacroParam* bag = FreshProperty(mainXmp, "ccs:SubVersions");
    if (!bag) return;
    for (int i = 0; i < versions->Count(); ++i)
        if (TMacroParam* element = bag->AddArrayElement(Null())) {
            // The GUID and the file name are both written because the reader tries the GUID and
            // falls back to the file name.
            SetField(element, "ccs:VersRef", versions->Items(i)->GUID());
            SetField(element, "ccs:FileName", versions->Items(i)->FileName());
        }
}

void WriteMainVersionFile(TCatalog* catalog, TXMP* versionXmp, TXMP* mainXmp, TCatalogItem* main,
                          TCatalogItem* version) {
    if (!versionXmp || !main || !version) return;
    // Takes an earlier copy of the label tree with it; a new copy comes from the main packet at
    // the end, and without mainXmp the version's packet has none.
    RemoveCatalogGroup(versionXmp);
    versionXmp->QuickSetProperty(xmpns::Ccs, "ccs:ImageRef", Variant(version->GUID()));
    if (TMacroParam* reference = FreshProperty(versionXmp, "ccs:MainVersionFile")) {
        SetField(reference, "ccs:MainRef", main->GUID());
        SetField(reference, "ccs:FileName", main->FileName());
    }
    // The placeholders of the main item this version fills, in placeholder order.
    if (TMacroParam* holders = FreshProperty(versionXmp, "ccs:VersionPlaceHolders")) {
        auto list = MakeOwned<TCatalogPlaceHolders>();
        LoadPlaceHoldersWithVersionRows(catalog->Store(), main->GUID(), list.get(), true);
        // The list covers the main item's placeholders, so those filled by other versions are
        // filtered out here.
        for (int i = 0; i < list->Count(); ++i)
            if (list->Items(i)->VersionGUID() == version->GUID()) holders->AddArrayElement(Variant(list->Items(i)->PlaceHolder()));
        // A version that fills no placeholder gets no property at all instead of an empty bag.
        if (!holders->HasArrayContent() || holders->ArrayContent()->Count() == 0)
            versionXmp->QuickRemoveProperty(xmpns::Ccs, "ccs:VersionPlaceHolders");
    }
    if (!mainXmp) return;
    if (TMacroParam* tags = mainXmp->FindDesignProperty(xmpns::Ccs, "ccs:TagStructure"))
        versionXmp->AddParamToDesign(tags, true);
}

// Changes the stored rows and the thumbnails but no item object, so callers set the new GUID on
// their own objects after a true result.
bool ChangeItemGUID(TCatalog* catalog, const std::string& oldGUID, const std::string& newGUID) {
    if (!ChangeItemGUIDRows(catalog->Store(), oldGUID, newGUID)) return false;
    if (TThumbnailer* thumbs = GetThreadThumbnailer()) {
        // The rows already carry the new GUID here, so a thumbnail failure must not turn the
        // result into false; the caller would then keep the old GUID.
        try {
            thumbs->UpdateImageGUID(oldGUID, newGUID);
        } catch (const Exception&) {
            // The thumbnails are made again.
        }
    }
    return true;
}

bool ReadCatalogBlock(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp) return false;
    bool result = false;
    const std::string imageRef = Trim(VarToStr(xmp->QuickGetProperty(xmpns::Ccs, "ccs:ImageRef")));
    // Comes first because the steps below find the item's rows by its GUID. The object changes
    // only if the rows did, so the two stay in step.
    if (!imageRef.empty() && ChangeItemGUID(catalog, item->GUID(), imageRef)) item->SetGUID(imageRef);
    const std::string tagString = VarToStr(xmp->QuickGetProperty(xmpns::Ccs, "ccs:TagString"));
    TMacroParam* tags = xmp->FindDesignProperty(xmpns::Ccs, "ccs:TagStructure");
    TMacroParam* mainFile = xmp->FindDesignProperty(xmpns::Ccs, "ccs:MainVersionFile");
    TMacroParam* subVersions = xmp->FindDesignProperty(xmpns::Ccs, "ccs:SubVersions");
    TMacroParam* holders = xmp->FindDesignProperty(xmpns::Ccs, "ccs:VersionPlaceHolders");
    TMacroParam* areaTags = xmp->FindDesignProperty(xmpns::Ccs, "ccs:AreaTags");
    if (IsRatingTagString(catalog, tagString)) result = AddFileWithTagString(catalog, item->FileName(), tagString);
    if (tags) result = ImportTagStructure(catalog, item, tags);
    // ReadPortfolios stands on the left so that it runs even when result is already true.
    if (TMacroParam* portfolios = xmp->FindDesignProperty(xmpns::Ccs, "ccs:Portfolios"))
        result = ReadPortfolios(catalog, item, portfolios) || result;
    if (mainFile) {
        auto main = MakeOwned<TCatalogItem>(nullptr);
        const std::string mainRef = FieldText(mainFile, "ccs:MainRef");
        // The file name is tried only if the GUID finds nothing, and that path may add the main
        // file to the catalog.
        bool found = !mainRef.empty() && LoadCatalogItemView(catalog, mainRef, main.get());
        if (!found && FindOrAddLinked(catalog, *item, FieldText(mainFile, "ccs:FileName"), main.get())) {
            found = true;
            // A record reached through its file takes over the GUID the packet uses, so other
            // packets naming that main item can match it directly.
            if (!mainRef.empty() && ChangeItemGUID(catalog, main->GUID(), mainRef)) main->SetGUID(mainRef);
        }
        // A packet can name the item as its own main file; an item is not made a version of
        // itself.
        if (found && main->GUID() != item->GUID()) {
            TCatalogVersionPlaceHolderTypes kinds;
            if (ElementCount(holders) > 0) {
                auto list = MakeOwned<TCatalogPlaceHolders>();
                LoadPlaceHolderRows(catalog->Store(), list.get());
                // Translates placeholder names into a set of types. Case is ignored, the first row
                // with the name decides, and unknown names add nothing.
                for (int e = 0; e < ElementCount(holders); ++e) {
                    const std::string name = VarToStr(holders->ArrayContent()->Items(e)->Content());
                    for (int h = 0; h < list->Count(); ++h)
                        if (AnsiSameText(list->Items(h)->PlaceHolder(), name)) {
                            kinds = kinds + TCatalogVersionPlaceHolderTypes{
                                static_cast<TCatalogVersionPlaceHolderType>(list->Items(h)->PlaceHolderType())};
                            break;
                        }
                }
            }
            MakeVersion(catalog, main.get(), item, kinds);
        }
    }
    if (subVersions) {
        auto main = MakeOwned<TCatalogItem>(nullptr);
        // Looked up after the step above, which may just have made the item a version of another;
        // the sub-versions then go to that main item.
        if (FindMainCatalogItem(catalog, item, main.get())) {
            for (int e = 0; e < ElementCount(subVersions) && e < cMaxNodes; ++e) {
                TMacroParam* element = subVersions->ArrayContent()->Items(e);
                const std::string versRef = FieldText(element, "ccs:VersRef");
                auto version = MakeOwned<TCatalogItem>(nullptr);
                bool found = !versRef.empty() && (LoadCatalogItemView(catalog, versRef, version.get()) ||
                                                  LoadVersionViewRow(catalog->Store(), versRef, version.get()));
                if (!found && FindOrAddLinked(catalog, *item, FieldText(element, "ccs:FileName"), version.get())) {
                    found = true;
                    // Kept because SetGUID overwrites it. If the linked file turns out to be the
                    // item being read, the caller's object needs the new GUID as well.
                    const std::string old = version->GUID();
                    if (!versRef.empty() && ChangeItemGUID(catalog, old, versRef)) {
                        version->SetGUID(versRef);
                        if (old == item->GUID()) item->SetGUID(versRef);
                    }
                }
                // Skips an entry that names the main item. MakeVersion stands before result so
                // that it runs for each remaining entry.
                if (found && version->GUID() != main->GUID())
                    result = MakeVersion(catalog, main.get(), version.get(), {phtNone}) || result;
            }
        }
    }
    // Called even when the packet has no area tags, with a null pointer; it does not affect the
    // result.
    ReadAreaTags(catalog, item, areaTags);
    return result;
}

} // namespace zf
