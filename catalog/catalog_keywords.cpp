/*
 * Carries keywords, rating and colour label between catalog items and the XMP packet of a picture.
 * On the way out, label trees are flattened to keyword texts or separator-joined paths, merged
 * into dc:subject and, if wanted, lr:hierarchicalSubject. On the way in, packet texts become one
 * comma text, from which labels are found or created and then assigned. Keyword labels are read
 * from and assigned to the main item, so each direction first looks that up, even when handed a
 * version. The paths travel in the Name of the label objects, so both sides of a comparison must
 * use the same separator.
 */
#include "catalog/catalog_keywords.h"

#include <algorithm>
#include <cmath>

#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_xmp_copy.h"
#include "framework/named_lock.h"
#include "framework/wide_file.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "helpers/guids.h"
#include "rtl/float_text.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_params.h"

namespace zf {

namespace {

constexpr const char* cLightroom = "http://ns.adobe.com/lightroom/1.0/";
// The IPTC record 2 dataset of the keywords.
constexpr int cIptcKeywordsDataset = 25;

// Holds the catalog's sync lock for one block, and releases it on an exception too.
// CatalogSyncLock may give null, in which case the block runs unlocked. Label creation runs under
// it, so two threads holding the lock cannot create labels at the same time.
class TSyncLockScope {
public:
    TSyncLockScope() : FLock(CatalogSyncLock()) {
        if (FLock) FLock->Acquire();
    }
    ~TSyncLockScope() {
        if (FLock) FLock->Release();
    }

private:
    TxomCriticalSection* FLock;
};

std::string SeparatorOf(char c) { return std::string(1, c); }

// The namespace serves only the search; a new property is added by its prefixed name alone. The
// result can be null even with add set, so callers test it before use.
TMacroParam* ArrayProperty(TXMP* xmp, const char* ns, const char* name, bool add) {
    TMacroParam* node = xmp->FindDesignProperty(ns, name);
    if (!node && add) node = xmp->AddPropertyToDesign(name);
    return node;
}

// A missing node or one without array content gives an empty list, so callers can pass the result
// of a failed search directly. No more than cMaxPacketKeywords elements are read, which bounds the
// work for a huge packet.
std::vector<std::string> Elements(TMacroParam* node) {
    std::vector<std::string> texts;
    if (!node || !node->HasArrayContent()) return texts;
    for (int i = 0; i < node->ArrayContent()->Count() && i < cMaxPacketKeywords; ++i)
        texts.push_back(VarToStr(node->ArrayContent()->Items(i)->Content()));
    return texts;
}

// Ignores case: with "Paris" present, "paris" counts as contained and is not added a second time.
bool ContainsText(const std::vector<std::string>& texts, const std::string& text) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return AnsiSameText(t, text); });
}

// Counterpart of JoinComma: a keyword that itself contains a comma survives the round trip because
// the list quotes it. The count is capped like that of Elements.
std::vector<std::string> SplitComma(const std::string& text) {
    auto list = MakeOwned<TStringList>();
    list->SetCommaText(text);
    std::vector<std::string> parts;
    for (int i = 0; i < list->Count() && i < cMaxPacketKeywords; ++i) parts.push_back(list->Strings(i));
    return parts;
}

std::string JoinComma(const std::vector<std::string>& texts) {
    auto list = MakeOwned<TStringList>();
    for (const auto& text : texts) list->Add(text);
    return list->CommaText();
}

// An empty result means that no category row was found; callers use this as their test for a
// missing category.
std::string CategoryNameOf(TCatalog* catalog, const std::string& guid) {
    auto category = MakeOwned<TCatalogPropCategory>(nullptr);
    return LoadCategoryRow(catalog->Store(), guid, category.get()) ? category->CategoryName() : std::string();
}

// Keeps a label out of the exported keywords when its value is "N" or "P", or when it is private
// by its own value or by what the store says for its GUID.
bool Skipped(TCatalog* catalog, TCatalogItemProp* label) {
    return label->PropValue() == "N" || label->PropValue() == "P" || label->IsPrivateValue() ||
           IsPropPrivate(catalog->Store(), label->GUID());
}

} // namespace

// Overwrites the Name of each label with its full path and leaves PropName alone. Callers then
// compare or export Name, so a list prepared with one separator must be filled again before it is
// used with another.
void FillLabelPathNames(TCatalog* catalog, TCatalogItemProps* labels, const std::string& separator,
                        bool withBrackets) {
    for (int i = 0; i < labels->Count(); ++i) {
        TCatalogItemProp* label = labels->Items(i);
        std::string path;
        LabelPathText(catalog, label, separator, path, withBrackets);
        // A label without a category: its path begins with the separator.
        const auto chain = LoadPropAncestors(catalog->Store(), label->GUID());
        // The chain runs upward from the label, so the parent of its last entry is where the
        // category is expected. An empty name there marks a label without a category.
        const std::string top = chain.empty() ? std::string() : LoadPropParentGUID(catalog->Store(), chain.back());
        if (!withBrackets && CategoryNameOf(catalog, top).empty()) path = separator + path;
        label->SetName(path);
    }
}

// Fills keywords with the texts to export and leaves in labels the objects they came from,
// including added ancestors. When the mode is ksNone or no main item is found, keywords is empty
// and labels is left untouched.
void BuildKeywordList(TCatalog* catalog, TCatalogItem* item, TXMPSyncWriteSettings* settings,
                      TCatalogItemProps* labels, std::vector<std::string>& keywords) {
    keywords.clear();
    if (!settings || settings->ReplaceKeywords() == ksNone) return;
    const std::string separator = SeparatorOf(settings->Separator());
    std::string prefix;
    const std::string store = settings->StoreCategoryGUID();
    // An empty GUID or "none" leaves the prefix empty, which exports the labels of all categories
    // with their whole path. Otherwise the prefix limits the dotted export to one category; if
    // that category no longer has a name, the default category takes its place.
    if (!store.empty() && !AnsiSameText(store, "none")) {
        std::string name = CategoryNameOf(catalog, store);
        if (name.empty()) name = CategoryNameOf(catalog, cDefaultCategoryGUID);
        if (!name.empty()) prefix = name + separator;
    }
    auto main = MakeOwned<TCatalogItem>(nullptr);
    if (!FindMainCatalogItem(catalog, item, main.get())) return;
    labels->Clear();
    LoadItemLabels(catalog, main.get(), labels);
    if (settings->StoreUpperLevels()) {
        // The count is taken before the loop because ancestors are appended to the same list; the
        // added ones are not walked themselves.
        const int assigned = labels->Count();
        for (int i = 0; i < assigned; ++i) {
            TCatalogItemProp* label = labels->Items(i);
            if (label->CatPrivateState() == tsTrue) continue;
            const auto chain = LoadPropAncestors(catalog->Store(), label->GUID());
            // Starts at 1 to pass over the label itself. For a chain Paris, France, Europe this
            // adds France and Europe, unless the list already holds them, so two cities of one
            // country add the country once.
            for (size_t a = 1; a < chain.size(); ++a) {
                if (labels->FindPropByGUID(chain[a], false)) continue;
                auto ancestor = MakeOwned<TCatalogItemProp>(nullptr);
                if (!LoadProp(catalog, chain[a], ancestor.get(), false)) continue;
                if (ancestor->PropValue() == "P" || ancestor->PropValue() == "N") continue;
                auto* copy = static_cast<TCatalogItemProp*>(labels->Add());
                copy->AssignFields(*ancestor);
                copy->SetTag(1);
                // The value "A" passes the test in Skipped, so an added ancestor is exported like
                // an assigned label unless it is private.
                copy->SetPropValue("A");
            }
        }
    }
    // Must follow the adding of ancestors, since they need their path in Name as well.
    if (settings->MapDotted()) FillLabelPathNames(catalog, labels, separator, false);
    for (int i = 0; i < labels->Count(); ++i) {
        TCatalogItemProp* label = labels->Items(i);
        if (Skipped(catalog, label)) continue;
        const std::vector<std::string> synonyms =
            settings->StoreSynonyms() ? SplitComma(label->Synonyms()) : std::vector<std::string>{};
        if (settings->MapDotted()) {
            std::string text = label->Name();
            if (!prefix.empty()) {
                // Labels outside the chosen category are dropped here, and so are those without a
                // category, whose path begins with the separator. With prefix "Places." the path
                // "Places.France.Paris" becomes "France.Paris".
                if (text.rfind(prefix, 0) != 0) continue;
                text = text.substr(prefix.size());
            }
            keywords.push_back(text);
            for (const auto& synonym : synonyms) {
                if (Trim(synonym).empty()) continue;
                // A synonym replaces only the last level: "France.Paris" with synonym "Lutetia"
                // also gives "France.Lutetia". A text without a separator has no upper levels to
                // keep, so the synonym stands alone.
                const size_t last = text.rfind(separator);
                keywords.push_back(last == std::string::npos ? synonym : text.substr(0, last + separator.size()) + synonym);
            }
        } else {
            keywords.push_back(label->PropName());
            for (const auto& synonym : synonyms)
                if (!Trim(synonym).empty()) keywords.push_back(synonym);
        }
    }
}

// Keyword properties are touched only when the mode is not ksNone; rating and label are written in
// every mode.
void WriteKeywordsToXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, TXMPSyncWriteSettings* settings) {
    if (!item || !xmp || !settings) return;
    if (settings->ReplaceKeywords() != ksNone) {
        auto labels = MakeOwned<TCatalogItemProps>();
        std::vector<std::string> keywords;
        BuildKeywordList(catalog, item, settings, labels.get(), keywords);
        if (TMacroParam* subject = ArrayProperty(xmp, xmpns::Dc, "dc:subject", true)) {
            // ksReplace starts from nothing, while the other modes start from the packet's own
            // keywords and add what is missing. The array is cleared and rewritten in both cases,
            // so sorting also reorders keywords that were there before.
            std::vector<std::string> present = settings->ReplaceKeywords() == ksReplace ? std::vector<std::string>{}
                                                                                     : Elements(subject);
            for (const auto& keyword : keywords)
                if (settings->ReplaceKeywords() == ksReplace || !ContainsText(present, keyword)) present.push_back(keyword);
            if (settings->SortKeywords()) std::stable_sort(present.begin(), present.end());
            subject->ArrayContent()->Clear();
            for (const auto& keyword : present) subject->AddArrayElement(Variant(keyword));
        }
        if (settings->AlwaysAsLR()) {
            // Labels are loaded afresh because this property needs "|" paths whatever separator
            // the settings name, and because the list above may hold added ancestors.
            auto main = MakeOwned<TCatalogItem>(nullptr);
            auto all = MakeOwned<TCatalogItemProps>();
            if (FindMainCatalogItem(catalog, item, main.get())) LoadItemLabels(catalog, main.get(), all.get());
            std::vector<std::string> paths;
            FillLabelPathNames(catalog, all.get(), "|", false);
            for (int i = 0; i < all->Count(); ++i) {
                const std::string value = all->Items(i)->PropValue();
                if (value != "A" && value != "P" && value != "N") paths.push_back(all->Items(i)->Name());
            }
            if (!paths.empty()) {
                if (TMacroParam* lr = ArrayProperty(xmp, cLightroom, "lr:hierarchicalSubject", true)) {
                    lr->ArrayContent()->Clear();
                    for (const auto& path : paths) lr->AddArrayElement(Variant(path));
                }
            } else {
                // With no path left the property is removed, so that paths written earlier do not
                // outlive the labels they stood for.
                xmp->QuickRemoveProperty(cLightroom, "lr:hierarchicalSubject");
            }
        }
    }
    xmp->QuickSetProperty(xmpns::Xap, "xap:Rating", Variant(std::to_string(item->Rating())));
    xmp->QuickSetProperty(xmpns::Xap, "xap:Label", Variant(item->cvLabel()));
    // The search rows follow the values just written (kept only with row storage on).
    StoreXMPProperty(catalog, item, xmp->FindDesignProperty(xmpns::Xap, "xap:Rating"));
    StoreXMPProperty(catalog, item, xmp->FindDesignProperty(xmpns::Xap, "xap:Label"));
    StoreXMPProperty(catalog, item, xmp->FindDesignProperty(xmpns::Dc, "dc:subject"));
}

// Adds the IPTC keywords of the item's EXIF file to dc:subject without removing any. The property
// is created only once a keyword has been found, so a file without keywords leaves the packet
// unchanged.
void MergeIPTCKeywords(TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp) return;
    const std::string file = item->ExifFileName();
    if (file.empty() || !WideFileExists(file)) return;
    Owned<TTif> tif(Create<TTif>());
    tif->SetFileName(file);
    tif->SetWithSubIFDs(false);
    tif->Load(true, false);
    if (!tif->IPTCIFD()) return;
    std::vector<std::string> keywords;
    TTifTags* tags = tif->IPTCIFD()->Tags();
    for (int i = 0; i < tags->Count(); ++i) {
        if (tags->Items(i)->TagNumber() != cIptcKeywordsDataset) continue;
        // The tag holds its repeated values as one comma text, quoting values that contain a comma.
        auto list = MakeOwned<TStringList>();
        // Strict delimiting lets only commas separate, so New York stays one keyword. The text
        // Paris,"Rome, Italy" gives two.
        list->SetStrictDelimiter(true);
        list->SetDelimiter(',');
        list->SetQuoteChar('"');
        list->SetDelimitedText(VarToStr(xmp->ContentFromXMLValue(nullptr, tags->Items(i)->Value())));
        for (int k = 0; k < list->Count() && static_cast<int>(keywords.size()) < cMaxPacketKeywords; ++k)
            if (const std::string keyword = Trim(list->Strings(k)); !keyword.empty()) keywords.push_back(keyword);
    }
    if (keywords.empty()) return;
    TMacroParam* subject = ArrayProperty(xmp, xmpns::Dc, "dc:subject", true);
    if (!subject) return;
    std::vector<std::string> present = Elements(subject);
    for (const auto& keyword : keywords)
        if (!ContainsText(present, keyword)) {
            subject->AddArrayElement(Variant(keyword));
            // Keeping the list current also drops repeats within the IPTC keywords themselves.
            present.push_back(keyword);
        }
}

// Builds one keyword text from the packet and assigns it to the main item. A packet without
// dc:subject, or with an empty one, changes no labels, even under ksReplace.
void ReadKeywordsFromXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, TXMPSyncReadSettings* settings) {
    if (!item || !xmp || !settings) return;
    // Without dotted mapping the separator is a text unlikely to occur in a keyword, so an
    // ordinary dot or slash in a flat keyword does not split it into levels.
    const std::string separator = settings->MapDotted() ? SeparatorOf(settings->Separator()) : std::string("~*~");
    TXMPSyncKeywordSetting mode = settings->ReplaceLabels();
    auto main = MakeOwned<TCatalogItem>(nullptr);
    if (!FindMainCatalogItem(catalog, item, main.get())) return;
    // The item is a version here. Its packet may add labels to the main item but must not remove
    // any, so the mode becomes ksMerge whatever the settings say.
    if (main->GUID() != item->GUID()) mode = ksMerge;
    std::string text;
    if (TMacroParam* subject = xmp->FindDesignProperty(xmpns::Dc, "dc:subject")) {
        TMacroParam* lr = settings->MapDotted() || settings->LROnlyIfAvailable()
                              ? xmp->FindDesignProperty(cLightroom, "lr:hierarchicalSubject")
                              : nullptr;
        std::vector<std::string> list;
        // With dotted mapping, hierarchical paths replace the flat keywords entirely; without such
        // paths the flat keywords are themselves read as dotted paths.
        if (!(settings->MapDotted() && lr)) list = Elements(subject);
        for (std::string path : Elements(lr)) {
            const std::vector<std::string> parts = [&] {
                std::vector<std::string> p;
                size_t start = 0;
                for (size_t bar; (bar = path.find('|', start)) != std::string::npos; start = bar + 1)
                    p.push_back(path.substr(start, bar - start));
                p.push_back(path.substr(start));
                return p;
            }();
            std::string joined;
            for (size_t i = 0; i < parts.size(); ++i) joined += (i ? separator : std::string()) + parts[i];
            // Flat keywords that merely repeat a level of a path are taken out. Subject France,
            // Paris, Sunset with the path "France|Paris" leaves Sunset and the joined path.
            if (!settings->MapDotted())
                for (const auto& part : parts)
                    if (auto it = std::find(list.begin(), list.end(), part); it != list.end()) list.erase(it);
            if (std::find(list.begin(), list.end(), joined) == list.end()) list.push_back(joined);
        }
        text = JoinComma(list);
    }
    if (Trim(text).empty()) return;
    const std::string store = settings->StoreCategoryGUID();
    AssignKeywordText(catalog, main.get(), AnsiSameText(store, "none") ? std::string() : store, mode, separator,
                      settings->MapDotted() || settings->LROnlyIfAvailable(), text);
    // AssignKeywordText reloads only the main item, so the caller's object needs the new label
    // count copied over.
    item->Set_PropCount(main->_PropCount());
}

// Assigns a label for each keyword in the comma text that the item does not hold yet, creating
// labels as needed. The category serves only for a new label from a bare name; a path names its
// own place. Under ksReplace only labels directly below the default category are unassigned, so
// labels filed elsewhere stay.
void AssignKeywordText(TCatalog* catalog, TCatalogItem* item, const std::string& categoryGUID,
                       TXMPSyncKeywordSetting mode, const std::string& separator, bool asPaths,
                       const std::string& text) {
    if (mode == ksNone || Trim(text).empty() || !item) return;
    const std::string category = categoryGUID.empty() ? std::string(cDefaultCategoryGUID) : categoryGUID;
    auto current = MakeOwned<TCatalogItemProps>();
    LoadItemLabels(catalog, item, current.get());
    if (asPaths) FillLabelPathNames(catalog, current.get(), separator, false);
    const std::vector<std::string> keywords = SplitComma(text);
    auto defaults = MakeOwned<TCatalogItemProps>();
    LoadItemPropsUnder(catalog->Store(), item->GUID(), cDefaultCategoryGUID, defaults.get());
    for (int i = 0; i < defaults->Count(); ++i) {
        TCatalogItemProp* label = defaults->Items(i);
        if (label->PropValue() == "P" || LoadPropParentGUID(catalog->Store(), label->GUID()) != cDefaultCategoryGUID)
            continue;
        // Dropping the held label makes the search below miss it, so its keyword is looked up and
        // queued again. Under ksReplace this restores an assignment that is removed just after.
        if (TCatalogItemProp* held = current->FindPropByGUID(label->GUID(), false);
            held && ContainsText(keywords, label->PropName()))
            held->Free();
        if (mode == ksReplace) UnassignLabel(catalog, item, label, false, false);
    }
    std::vector<std::string> queued;
    for (const auto& raw : keywords) {
        const std::string keyword = Trim(raw);
        if (keyword.empty()) continue;
        bool found = false;
        for (int i = 0; i < current->Count() && !found; ++i)
            found = AnsiSameText(asPaths ? current->Items(i)->Name() : current->Items(i)->PropName(), keyword);
        if (found) continue;
        auto label = MakeOwned<TCatalogItemProp>(nullptr);
        if (asPaths) {
            if (!ResolveLabelPath(catalog, keyword, label.get(), true, separator)) continue;
        } else {
            auto byName = MakeOwned<TCatalogItemProps>();
            // An existing label of that name is reused wherever it is filed, the first one
            // winning; only a name unknown to the catalog creates a label.
            if (FindLabelsByName(catalog, keyword, byName.get(), "")) {
                label->AssignFields(*byName->Items(0));
            } else {
                TSyncLockScope lock;
                label->SetPropName(keyword);
                StorePropTree(catalog, label.get(), category, false);
            }
        }
        queued.push_back(label->GUID());
    }
    if (!queued.empty()) {
        // The new assignments are committed together, after all labels have been resolved.
        TStoreTransaction transaction(catalog->Store());
        for (const auto& guid : queued) AddPropAssignment(catalog->Store(), item->GUID(), guid, false);
        transaction.Commit();
    }
    // Needed even when nothing was queued, since ksReplace may have unassigned labels above.
    LoadCatalogItemView(catalog, item->GUID(), item);
}

// Takes the sync lock itself, which is why callers here do not hold it around the call.
bool ResolveLabelPath(TCatalog* catalog, const std::string& path, TCatalogItemProp* label, bool create,
                      const std::string& separator) {
    TSyncLockScope lock;
    return ResolvePropPath(catalog, path, label, create, separator);
}

// Moves an assignment from a label whose name holds a dotted path to the label at that place in
// the tree. With store category "Places", the name "France.Paris" leads to "Places.France.Paris",
// whose missing levels may be created.
void RelocateDottedLabel(TCatalog* catalog, TCatalogItem* item, TCatalogItemProp* label,
                         const std::string& storeCategoryName, const std::string& separator) {
    if (!item || !label) return;
    std::string path = label->PropName();
    if (path.find(separator) == std::string::npos) LabelPathText(catalog, label, separator, path, false);
    if (!storeCategoryName.empty() && path.rfind(storeCategoryName + separator, 0) != 0)
        path = storeCategoryName + separator + path;
    auto resolved = MakeOwned<TCatalogItemProp>(nullptr);
    // The second attempt puts the path below the default category, for a path whose first level
    // does not resolve.
    if (!ResolveLabelPath(catalog, path, resolved.get(), true, separator) &&
        !ResolveLabelPath(catalog, CategoryNameOf(catalog, cDefaultCategoryGUID) + separator + path, resolved.get(),
                          true, separator))
        return;
    // The label already sits at its place; going on would assign it and then unassign it again.
    if (resolved->GUID() == label->GUID()) return;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    if (!FindMainCatalogItem(catalog, item, main.get())) return;
    // Assigning comes first, so a failure here leaves the item with its old label.
    AssignLabel(catalog, main.get(), resolved.get());
    UnassignLabel(catalog, main.get(), label, false, false);
}

// Without merge the packet wins completely: a missing rating counts as 0 and a missing label
// empties the item's. With merge, a value is taken only where the item has none.
void ReadRatingAndLabelFromXMP(TCatalogItem* item, TXMP* xmp, bool merge) {
    if (!item || !xmp) return;
    std::string text = Trim(VarToStr(xmp->QuickGetProperty(xmpns::Xap, "xap:Rating")));
    if (text.empty()) text = "0";
    double value = 0;
    // The range test must precede the cast, because converting a NaN or a value too large for int
    // is undefined.
    if (TryStrToFloat(text, value) && std::isfinite(value) && std::fabs(value) < 1e9) {
        int rating = static_cast<int>(std::nearbyint(value));
        // Applied after rounding, so "5.6" becomes 6 and then 5.
        if (rating >= 6) rating = 5;
        if (rating == -1) rating = 0;
        if (!merge || (item->Rating() < 1 && rating > 0)) item->SetRating(rating);
    }
    const std::string label = VarToStr(xmp->QuickGetProperty(xmpns::Xap, "xap:Label"));
    if (!merge || (item->cvLabel().empty() && !label.empty())) item->SetcvLabel(label);
}

// Fills gaps in both directions without overwriting a rating or label already set in the catalog.
// If the packet supplied something, the item is stored and the packet is left alone in this call;
// otherwise the catalog's values go into the packet.
void CompleteRatingAndLabel(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp) return;
    bool changed = false;
    try {
        const Variant rating = xmp->QuickGetProperty(xmpns::Xap, "xap:Rating");
        double value = 0;
        // Comparing the texts keeps a packet rating of "0" on an unrated item from counting as a
        // change, which would store the item for nothing.
        if (item->Rating() < 1 && !VarIsNull(rating) && TryStrToFloat(VarToStr(rating), value) &&
            VarToStr(rating) != std::to_string(item->Rating()) && std::fabs(value) < 1e9) {
            // Rounds, then limits to 0 to 5: "4.4" gives 4 and "7" gives 5.
            item->SetRating(std::clamp(static_cast<int>(std::nearbyint(value)), 0, 5));
            changed = true;
        }
        const Variant label = xmp->QuickGetProperty(xmpns::Xap, "xap:Label");
        if (item->cvLabel().empty() && !VarIsNull(label) && !VarToStr(label).empty()) {
            item->SetcvLabel(VarToStr(label));
            changed = true;
        }
    } catch (const Exception&) {
        // A value that cannot be read leaves the catalog's.
    }
    // A rating accepted before the label raised an exception is still stored, because the flag was
    // set by then.
    if (changed) {
        StoreItemToDataBase(catalog, item, false);
        return;
    }
    if (item->Rating() > 0) xmp->QuickSetProperty(xmpns::Xap, "xap:Rating", Variant(std::to_string(item->Rating())));
    if (!item->cvLabel().empty()) xmp->QuickSetProperty(xmpns::Xap, "xap:Label", Variant(item->cvLabel()));
}

} // namespace zf
