/*
 * Finds, creates, stores and assigns labels, and turns picture metadata, label paths and tag
 * strings into assignments. The text readers share one route: look for a label of that name under
 * a parent, make and store it if missing, then use its GUID as the next parent or for the
 * assignment. A made label therefore has to be stored before the next level is searched. The
 * readers of picture metadata write to the item's main record and do nothing when there is none.
 * Many of the other functions only pass the catalog's store on to the record layer.
 */
#include "catalog/catalog_labels.h"

#include <algorithm>

#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "catalog/catalog_regions.h"
#include "framework/translation.h"
#include "helpers/guids.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"

namespace zf {

namespace {

constexpr const char* cIptcCore = "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/";

// Trimmed, so a value of blanks counts as missing in the callers' empty tests.
std::string XMPText(TXMP* xmp, const char* ns, const char* name) {
    return Trim(VarToStr(xmp->QuickGetProperty(ns, name)));
}

// Every entry of an array property (or the one value of a simple one), trimmed, blanks skipped.
std::vector<std::string> XMPTexts(TXMP* xmp, const char* ns, const char* name) {
    std::vector<std::string> texts;
    TMacroParam* node = xmp->FindDesignProperty(ns, name);
    if (!node) return texts;
    auto add = [&texts](const Variant& value) {
        const std::string text = Trim(VarToStr(value));
        if (!text.empty() && texts.size() < 10000) texts.push_back(text);
    };
    if (!TMacroParam::IsArrayKind(node->ParamType())) {
        add(node->Content());
    } else if (node->HasArrayContent()) {
        for (int i = 0; i < node->ArrayContent()->Count(); ++i) add(node->ArrayContent()->Items(i)->Content());
    }
    return texts;
}

// The first label of that name directly under the parent; made (value code "N" unless given) when create.
Owned<TCatalogItemProp> FindOrMakeLabel(TCatalog* catalog, const std::string& name, const std::string& parentGUID,
                                        bool create, bool& made) {
    made = false;
    auto found = MakeOwned<TCatalogItemProps>();
    if (FindLabelsByName(catalog, name, found.get(), parentGUID, true, 1)) {
        auto label = MakeOwned<TCatalogItemProp>(nullptr);
        label->AssignFields(*found->Items(0));
        return label;
    }
    if (!create) return nullptr;
    auto label = MakeOwned<TCatalogItemProp>(nullptr);
    label->SetPropName(name);
    // The new label exists only in memory; made tells the caller to store it with StorePropTree.
    made = true;
    return label;
}

// An assignment that leaves the picture's labels in step with its XMP: the label came from that XMP.
void AssignFromPicture(TCatalog* catalog, TCatalogItem* item, TCatalogItemProp* label) {
    const std::string saved = label->PropValue();
    // With the value "A", StoreLabelAssignment does not touch the label's last access. The
    // restorer puts the old value back even when AssignLabel throws, so the caller's label keeps
    // its value.
    label->SetPropValue("A");
    struct TRestore {
        TCatalogItemProp* Label;
        std::string Value;
        ~TRestore() { Label->SetPropValue(Value); }
    } restore{label, saved};
    AssignLabel(catalog, item, label);
}

// A label found is assigned as it is; the value "N" and the storing apply only to a new one.
void LabelFromText(TCatalog* catalog, TCatalogItem* main, const std::string& text, const char* categoryGUID) {
    bool made = false;
    auto label = FindOrMakeLabel(catalog, text, categoryGUID, true, made);
    if (made) {
        label->SetPropValue("N");
        StorePropTree(catalog, label.get(), categoryGUID, false);
    }
    AssignLabel(catalog, main, label.get());
}

std::vector<std::string> SplitPath(const std::string& path, const std::string& separator) {
    std::vector<std::string> parts;
    // An empty separator is found at every position and would not move start on, so the path is
    // taken as one name.
    if (separator.empty()) {
        parts.push_back(path);
        return parts;
    }
    size_t start = 0;
    // At cMaxLabelPathDepth parts the rest of the path is dropped, not joined to the last part.
    while (parts.size() < static_cast<size_t>(cMaxLabelPathDepth)) {
        const size_t pos = path.find(separator, start);
        parts.push_back(path.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + separator.size();
    }
    return parts;
}

} // namespace

// --- label records -----------------------------------------------------------------------------------------

void StorePropTree(TCatalog* catalog, TCatalogItemProp* label, const std::string& parentGUID, bool recursive) {
    // A label cannot be its own parent. The label is stored before its children, which name its
    // GUID as parent; children that have a relation are left out, with everything below them.
    if (!label || parentGUID == label->GUID()) return;
    StoreProp(catalog->Store(), parentGUID, label->RowValues());
    if (!recursive) return;
    TCatalogItemProps* children = label->SubProps();
    for (int i = 0; i < children->Count(); ++i)
        if (!children->Items(i)->HasRelation()) StorePropTree(catalog, children->Items(i), label->GUID(), true);
}

bool LoadProp(TCatalog* catalog, const std::string& guid, TCatalogItemProp* label, bool fromTable) {
    return LoadPropByGUID(catalog->Store(), guid, label, fromTable);
}

int LoadItemLabels(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* list) {
    return item && list ? LoadItemProps(catalog->Store(), item->GUID(), list) : 0;
}

bool FindLabelsByName(TCatalog* catalog, const std::string& name, TCatalogItemProps* list,
                      const std::string& parentGUID, bool exact, int limit) {
    return FindPropsByName(catalog->Store(), name, list, parentGUID, exact, limit);
}

bool FindCategoryByName(TCatalog* catalog, const std::string& name, TCatalogPropCategory* category) {
    return LoadCategoryByName(catalog->Store(), name, category);
}

void LabelPathText(TCatalog* catalog, TCatalogItemProp* label, const std::string& separator, std::string& text,
                   bool parenthesised) {
    text.clear();
    if (!label) return;
    if (LabelPath(catalog->Store(), label->GUID(), separator, text, parenthesised)) return;
    // A label not stored yet has no path above it.
    text = parenthesised ? label->PropName() + " ()" : label->PropName();
}

std::vector<std::string> LoadLabelAncestors(TCatalog* catalog, TCatalogItemProp* label) {
    return label ? LoadPropAncestors(catalog->Store(), label->GUID()) : std::vector<std::string>{};
}

std::string GetLabelTopGUID(TCatalog* catalog, TCatalogItemProp* label) {
    const auto chain = LoadLabelAncestors(catalog, label);
    return chain.empty() ? std::string() : chain.back();
}

// Runs without create, so nothing is stored. A null label makes it a mere test for existence.
bool FindLabelUnderParent(TCatalog* catalog, const std::string& name, const std::string& parentGUID,
                          TCatalogItemProp* label) {
    bool made = false;
    auto found = FindOrMakeLabel(catalog, name, parentGUID, false, made);
    if (!found) return false;
    if (label) label->AssignFields(*found);
    return true;
}

void FindOrCreateLabelUnderParent(TCatalog* catalog, const std::string& name, const std::string& parentGUID,
                                  std::string& guid, bool create) {
    // Cleared first, so an empty guid tells the caller that there is no such label. Do not pass
    // the same string as parentGUID and guid: it would be empty before the search.
    guid.clear();
    if (name.empty() || parentGUID.empty()) return;
    bool made = false;
    auto label = FindOrMakeLabel(catalog, name, parentGUID, create, made);
    if (!label) return;
    if (made) StorePropTree(catalog, label.get(), parentGUID, false);
    guid = label->GUID();
}

// A single part names a label of the default category; with more parts the first is the category.
// With "|", "Places|Italy|Rome" is looked up as category Places, label Italy and below it Rome.
// Without create the walk returns false at the first missing level; with create, missing levels
// are stored on the way.
bool ResolvePropPath(TCatalog* catalog, const std::string& path, TCatalogItemProp* label, bool create,
                     const std::string& separator) {
    std::vector<std::string> parts = SplitPath(path, separator);
    for (auto& part : parts) part = Trim(part);
    // Blank parts go, so a leading separator changes nothing: "|Rome" resolves like "Rome".
    parts.erase(std::remove(parts.begin(), parts.end(), std::string()), parts.end());
    if (parts.empty()) return false;
    auto category = MakeOwned<TCatalogPropCategory>(nullptr);
    if (parts.size() == 1) {
        if (!LoadCategoryRow(catalog->Store(), cDefaultCategoryGUID, category.get())) {
            if (!create) return false;
            category->SetGUID(cDefaultCategoryGUID);
            category->SetCategoryName(TranslateText("Keywords"));
            StoreCategoryRow(catalog->Store(), category->RowValues());
            catalog->LoadCategories();
        }
    } else {
        if (!FindCategoryByName(catalog, parts.front(), category.get())) {
            if (!create) return false;
            category->SetCategoryName(parts.front());
            StoreCategoryRow(catalog->Store(), category->RowValues());
            catalog->LoadCategories();
        }
        parts.erase(parts.begin());
    }
    std::string parent = category->GUID();
    Owned<TCatalogItemProp> current;
    for (const auto& part : parts) {
        bool made = false;
        current = FindOrMakeLabel(catalog, part, parent, create, made);
        if (!current) return false;
        if (made) StorePropTree(catalog, current.get(), parent, false);
        parent = current->GUID();
    }
    if (label && current) label->AssignFields(*current);
    return current != nullptr;
}

// --- assignments -------------------------------------------------------------------------------------------

void StoreLabelAssignment(TCatalog* catalog, TCatalogItem* item, TCatalogItemProp* label) {
    if (!item || !label) return;
    AddPropAssignment(catalog->Store(), item->GUID(), label->GUID(), label->AffectsXMP());
    // An assignment with the value "A" is stored as usual but does not count as a use of the
    // label.
    if (label->PropValue() != "A") TouchPropLastAccess(catalog->Store(), label->GUID());
}

void AssignLabel(TCatalog* catalog, TCatalogItem* item, TCatalogItemProp* label) {
    StoreLabelAssignment(catalog, item, label);
}

// The calls for children pass withParents as false, or each child would climb back to this label
// and the recursion would not end. The call for the parent passes withChildren on, so with both
// flags set the other branches below each parent are removed too. With an item and a label the
// result is true, whether or not an assignment existed.
bool UnassignLabel(TCatalog* catalog, TCatalogItem* item, TCatalogItemProp* label, bool withParents,
                   bool withChildren) {
    if (!item || !label) return false;
    if (withChildren) {
        auto children = MakeOwned<TCatalogItemProps>();
        LoadChildProps(catalog->Store(), label->GUID(), children.get());
        for (int i = 0; i < children->Count(); ++i) UnassignLabel(catalog, item, children->Items(i), false, true);
    }
    RemovePropAssignment(catalog->Store(), item->GUID(), label->GUID());
    if (withParents) {
        auto parent = MakeOwned<TCatalogItemProp>(nullptr);
        if (LoadParentProp(catalog->Store(), label->GUID(), parent.get()))
            UnassignLabel(catalog, item, parent.get(), true, withChildren);
    }
    return true;
}

// --- labels from picture metadata --------------------------------------------------------------------------

void EventLabelFromXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp) return;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    if (!FindMainCatalogItem(catalog, item, main.get())) return;
    const std::string event = XMPText(xmp, cIptcExt, "Iptc4xmpExt:Event");
    if (!event.empty()) LabelFromText(catalog, main.get(), event, cEventsCategoryGUID);
}

void PersonLabelsFromXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp) return;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    if (!FindMainCatalogItem(catalog, item, main.get())) return;
    // Only adds: persons assigned before but absent from the packet stay assigned.
    for (const auto& person : XMPTexts(xmp, cIptcExt, "Iptc4xmpExt:PersonInImage"))
        LabelFromText(catalog, main.get(), person, cPersonsCategoryGUID);
}

// Country, state, city and location form a chain of labels below the places category, cut at depth
// levels. A blank field is skipped without changing parent: country Italy, no state and city Rome
// puts Rome directly under Italy. Only the level found to be last is assigned, and other generated
// places of the picture are unassigned at the end.
void PlaceLabelsFromXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, int depth) {
    if (!item || !xmp) return;
    const std::string fields[4] = {XMPText(xmp, xmpns::Photoshop, "photoshop:Country"),
                                   XMPText(xmp, xmpns::Photoshop, "photoshop:State"),
                                   XMPText(xmp, xmpns::Photoshop, "photoshop:City"),
                                   XMPText(xmp, cIptcCore, "Iptc4xmpCore:Location")};
    const std::string countryCode = XMPText(xmp, cIptcCore, "Iptc4xmpCore:CountryCode");
    // Without place text the labels stay as they are; a country code or a position alone changes
    // nothing.
    if (fields[0].empty() && fields[1].empty() && fields[2].empty() && fields[3].empty()) return;
    bool hasGPS = false;
    double latitude = 90, longitude = 90, altitude = 0, stamp = 0;
    if (xmp->HasGPS()) hasGPS = xmp->GetGPSStamp(latitude, longitude, altitude, stamp);
    auto main = MakeOwned<TCatalogItem>(nullptr);
    if (!FindMainCatalogItem(catalog, item, main.get())) return;
    auto places = MakeOwned<TCatalogPropCategory>(nullptr);
    if (!LoadCategoryRow(catalog->Store(), cPlacesCategoryGUID, places.get())) return;
    auto candidates = MakeOwned<TCatalogItemProps>();
    LoadItemPropsUnder(catalog->Store(), main->GUID(), cPlacesCategoryGUID, candidates.get());
    std::vector<std::string> assigned;
    // Links for new labels, one row per level. Each name goes to a property of its own and to a
    // field inside LocationCreated, so WriteLabelLinks can later write the place back where it was
    // read.
    static const char* const links[4] = {
        "photoshop:Country,Iptc4xmpExt:LocationCreated.Iptc4xmpExt:CountryName",
        "photoshop:State,Iptc4xmpExt:LocationCreated.Iptc4xmpExt:ProvinceState",
        "photoshop:City,Iptc4xmpExt:LocationCreated.Iptc4xmpExt:City",
        "Iptc4xmpCore:Location,Iptc4xmpExt:LocationCreated.Iptc4xmpExt:Sublocation"};
    std::string parent = cPlacesCategoryGUID;
    for (int level = 0; level < 4 && level < depth; ++level) {
        if (fields[level].empty()) continue;
        bool made = false;
        auto label = FindOrMakeLabel(catalog, fields[level], parent, true, made);
        if (made) {
            // Only a new label gets these fields; one that was found keeps its own links, values
            // and position. Generated marks it for the cleanup below.
            label->SetGenerated(true);
            label->SetPropValue("N");
            label->SetPropXMPLink(links[level]);
            label->SetParentXMPLinkAssign(true);
            if (level == 0 && !countryCode.empty()) {
                // The code travels in a small packet of its own, kept as the label's stored
                // values, which ApplyLabelProperties runs when the label is written to a picture's
                // XMP.
                auto values = MakeOwned<TXMP>();
                if (TMacroParam* param = values->AddPropertyToDesign("Iptc4xmpCore:CountryCode")) {
                    param->SetContent(Variant(countryCode));
                    param->SetEditState(esReplace);
                    label->SetApplyProps(true);
                    label->SetApplyPropsFromXMP(values.get());
                }
            }
            if (level == 3 && hasGPS) {
                label->SetGPSLat(latitude);
                label->SetGPSLon(longitude);
                label->SetGPSAlt(altitude);
                label->SetGPSGeoTag(true);
            }
            StorePropTree(catalog, label.get(), parent, false);
        }
        // A level is last when depth ends here or no lower field has text. At depth 4 with country
        // and city filled, level 0 sees the city and is not last, while level 2 finds the location
        // blank and is.
        bool last = level + 1 == depth;
        if (!last) {
            last = true;
            for (int lower = level + 1; lower < 4; ++lower)
                if (!fields[lower].empty()) last = false;
        }
        if (last) {
            AssignFromPicture(catalog, main.get(), label.get());
            assigned.push_back(label->GUID());
        }
        parent = label->GUID();
    }
    // Places that are not generated stay. If Rome was assigned from the packet before and it now
    // says Milan, Rome is in candidates but not in assigned and loses its assignment; the label
    // record itself remains.
    for (int i = 0; i < candidates->Count(); ++i) {
        TCatalogItemProp* candidate = candidates->Items(i);
        if (!candidate->Generated()) continue;
        if (std::find(assigned.begin(), assigned.end(), candidate->GUID()) != assigned.end()) continue;
        candidate->SetPropValue("A");
        UnassignLabel(catalog, main.get(), candidate, false, false);
    }
}

void AreasFromXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp) return;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    if (!FindMainCatalogItem(catalog, item, main.get())) return;
    StoreRegionsAsAreas(catalog, main.get(), xmp);
}

// --- tag strings -------------------------------------------------------------------------------------------

bool IsRatingTagString(TCatalog* catalog, const std::string& text) {
    (void)catalog;
    // One digit, a colon and at least one more character: "3:Places" passes, "3:" and "12:Places"
    // do not.
    return text.size() > 2 && text[0] >= '0' && text[0] <= '9' && text[1] == ':';
}

// Each entry behind the prefix is itself comma text: a category, then label names downwards.
// 3:"Places,Italy,Rome" assigns Rome below Italy in Places. The result is false also when the file
// was added but no entry led to an assignment.
bool AddFileWithTagString(TCatalog* catalog, const std::string& fileName, const std::string& tagString) {
    if (tagString.size() < 2 || !IsRatingTagString(catalog, tagString)) return false;
    auto item = MakeOwned<TCatalogItem>(nullptr);
    if (!AddFile2(catalog, fileName, item.get(), false)) return false;
    auto entries = MakeOwned<TStringList>();
    entries->SetCommaText(tagString.substr(2));
    bool assignedAny = false;
    for (int e = 0; e < entries->Count(); ++e) {
        auto parts = MakeOwned<TStringList>();
        parts->SetCommaText(entries->Strings(e));
        if (parts->Count() == 0) continue;
        TCatalogPropCategories* categories = catalog->Categories();
        TCatalogPropCategory* category = nullptr;
        const std::string wanted = TranslateText(parts->Strings(0));
        for (int c = 0; c < categories->Count() && !category; ++c)
            if (AnsiSameText(categories->Items(c)->CategoryName(), wanted)) category = categories->Items(c);
        // An unknown category skips its entry; it is not created as ResolvePropPath would with
        // create.
        if (!category) continue;
        std::string parent = category->GUID();
        // Index 0 is the category, hence one more part than label levels. "Places,Italy,Rome" has
        // three parts, so last is 2 unless the depth limit is lower. A category alone gives 0 and
        // assigns nothing.
        const int last = std::min(parts->Count(), cMaxLabelPathDepth + 1) - 1;
        for (int p = 1; p <= last; ++p) {
            auto found = MakeOwned<TCatalogItemProps>();
            auto label = MakeOwned<TCatalogItemProp>(nullptr);
            if (FindLabelsByName(catalog, parts->Strings(p), found.get(), parent, true, 0)) {
                label->AssignFields(*found->Items(0));
            } else {
                label->SetPropName(parts->Strings(p));
                StorePropTree(catalog, label.get(), parent, true);
            }
            if (p == last) {
                AssignLabel(catalog, item.get(), label.get());
                assignedAny = true;
            }
            parent = label->GUID();
        }
    }
    return assignedAny;
}

// --- search ------------------------------------------------------------------------------------------------

int SearchFullText(TCatalog* catalog, const std::string& text, TCatalogSearchResultItems* results, int limit,
                   const std::vector<std::string>& contentTypes, const std::vector<std::string>& contentGroups) {
    // Only supplies the store; limit and filters go through to SearchData unchanged.
    return SearchData(catalog->Store(), text, results, limit, contentTypes, contentGroups);
}

int SearchAlternatives(TCatalog* catalog, const std::string& text, TCatalogSearchAlternatives* results, int limit,
                       const std::vector<std::string>& contentTypes, const std::vector<std::string>& contentGroups) {
    return SearchDataTerms(catalog->Store(), text, results, limit, contentTypes, contentGroups);
}

} // namespace zf
