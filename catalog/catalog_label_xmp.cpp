/*
 * Turns the labels of a catalog item into XMP properties of one packet: person and event names,
 * label names sent to linked properties, stored values and a GPS position. The steps run in a
 * fixed order on the same packet, so a later one finds and may replace what an earlier one wrote.
 * Persons and events are loaded from the store by the item's GUID, while the other steps work on
 * the label list handed in. A label with the value "A" has its links written but takes no part in
 * stored values or GPS.
 */
#include "catalog/catalog_label_xmp.h"

#include <algorithm>

#include "catalog/catalog.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "effects/processor/effect_processor.h"
#include "framework/script_objects/custom_scripting.h"
#include "model/image_details.h"
#include "model/image_item.h"
#include "model/small_settings.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/params/macro_params.h"

namespace zf {

namespace {

constexpr const char* cCustomData = "http://ns.corvanta.com/xmp/ccd/1.0/";
// Links are written by users: a few parts and a few links are all a label needs.
constexpr int cMaxLinkParts = 8;
constexpr int cMaxLinks = 64;

// Empty parts are kept and the result has at least one entry: "a..b" gives "a", "" and "b", and an
// empty text gives one empty part. WriteLinkValue rejects such parts because they have no prefix.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(Trim(text.substr(start, at - start)));
    parts.push_back(Trim(text.substr(start)));
    return parts;
}

// PropXMPLink holds comma text, and only entries with a colon count as links.
// "photoshop:City,Iptc4xmpExt:LocationCreated.Iptc4xmpExt:City" gives two, the second leading into
// a structure.
std::vector<std::string> LinksOf(const TCatalogItemProp* label) {
    std::vector<std::string> links;
    if (label->PropXMPLink().find(':') == std::string::npos) return links;
    auto list = MakeOwned<TStringList>();
    list->SetCommaText(label->PropXMPLink());
    for (int i = 0; i < list->Count() && static_cast<int>(links.size()) < cMaxLinks; ++i) {
        const std::string link = Trim(list->Strings(i));
        if (link.find(':') != std::string::npos) links.push_back(link);
    }
    return links;
}

std::string PrefixOf(const std::string& name) {
    const size_t colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

// A field of a structure (or of an array element of structures) by its qualified name.
TMacroParam* FieldOf(TMacroParam* container, const std::string& name) {
    return container && container->HasCustomParams() ? container->CustomParams()->FindCommand(name, false) : nullptr;
}

// The packet's property of a first link part: found in the packet, else added from the schema catalogue; a
// "ccd:" name the catalogue lacks becomes a simple text property.
TMacroParam* TopProperty(TXMP* xmp, const std::string& name, bool create) {
    // The packet is searched before anything is added, so a property already there is reused.
    // XMPModel may be null; then only "ccd:" names can still be created.
    const std::string prefix = PrefixOf(name);
    if (prefix.empty()) return nullptr;
    if (TMacroParam* found = xmp->XMPDesign()->FindIdCommand(prefix, name, true)) return found;
    if (!create) return nullptr;
    if (XMPModel && XMPModel->FindIdCommand(prefix, name, true)) return xmp->AddPropertyToDesign(name);
    if (prefix == "ccd") return xmp->QuickSetProperty(cCustomData, name, Variant(std::string()));
    return nullptr;
}

void ResetLink(TXMP* xmp, const std::string& link) {
    const std::vector<std::string> parts = Split(link, '.');
    if (parts.empty() || static_cast<int>(parts.size()) > cMaxLinkParts) return;
    // The container goes whole: the fields it held come from the labels written next.
    if (TMacroParam* top = TopProperty(xmp, parts[0], false)) top->Reset();
}

// Into an array: a new element unless the text is one already.
void AddToArray(TMacroParam* array, const std::string& text) {
    for (int i = 0; i < array->ArrayContent()->Count(); ++i)
        if (VarToStr(array->ArrayContent()->Items(i)->Content()) == text) return;
    array->AddArrayElement(Variant(text));
}

// An array of plain values collects the texts of several labels, while a simple property keeps the
// last one written.
void SetValue(TMacroParam* node, const std::string& text) {
    if (TMacroParam::IsArrayKind(node->ParamType()) && node->ArrayElementParamType() != ptStructure)
        AddToArray(node, text);
    else
        node->SetContent(Variant(text));
    node->SetEditState(esReplace);
}

bool CategoryUsable(TCatalog* catalog, const char* guid) {
    auto category = MakeOwned<TCatalogPropCategory>(nullptr);
    return LoadCategoryRow(catalog->Store(), guid, category.get()) && !category->IsPrivate();
}

// Leaves out the first entry of the chain, and GUIDs that LoadProp cannot load as labels, so the
// result can be shorter than the chain suggests.
std::vector<Owned<TCatalogItemProp>> Ancestors(TCatalog* catalog, TCatalogItemProp* label) {
    std::vector<Owned<TCatalogItemProp>> result;
    const auto chain = LoadLabelAncestors(catalog, label);
    for (size_t i = 1; i < chain.size(); ++i) {
        auto ancestor = MakeOwned<TCatalogItemProp>(nullptr);
        if (LoadProp(catalog, chain[i], ancestor.get(), true)) result.push_back(std::move(ancestor));
    }
    return result;
}

} // namespace

void WriteLabelMetadataToXMP(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* labels,
                             TXMPSyncWriteSettings* settings, TXMP* xmp) {
    if (!catalog || !item || !labels || !settings || !xmp) return;
    // Event and persons go first, so a label link to the same property resets it and puts its own
    // text there. Links have no switch in the settings, unlike the other steps here.
    if (settings->WriteEvent()) WriteEventToXMP(catalog, item, xmp);
    if (settings->WritePeople()) WritePersonsToXMP(catalog, item, xmp);
    WriteLabelLinks(catalog, item, labels, xmp);
    if (settings->WriteGPS()) WriteGPSFromLabels(catalog, item, labels, xmp);
}

void WritePersonsToXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!catalog || !item || !xmp) return;
    // Removed before the category is checked, so old names also disappear when the category is
    // private or the item shows nobody.
    xmp->QuickRemoveProperty(cIptcExt, "Iptc4xmpExt:PersonInImage");
    if (!CategoryUsable(catalog, cPersonsCategoryGUID)) return;
    auto persons = MakeOwned<TCatalogItemProps>();
    LoadItemPropsUnder(catalog->Store(), item->GUID(), cPersonsCategoryGUID, persons.get());
    std::vector<std::string> names;
    for (int i = 0; i < persons->Count(); ++i) names.push_back(persons->Items(i)->PropName());
    if (names.empty()) return;
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    TMacroParam* node = xmp->AddPropertyToDesign("Iptc4xmpExt:PersonInImage");
    if (!node) return;
    node->ArrayContent()->Clear();
    for (const auto& name : names) node->AddArrayElement(Variant(name));
    node->SetEditState(esReplace);
}

void WriteEventToXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!catalog || !item || !xmp) return;
    std::string event;
    if (CategoryUsable(catalog, cEventsCategoryGUID)) {
        // Shallowest level first, then by name.
        auto events = MakeOwned<TCatalogItemProps>();
        if (LoadItemPropsUnder(catalog->Store(), item->GUID(), cEventsCategoryGUID, events.get()) > 0)
            event = events->Items(0)->PropName();
    }
    // Set with or without an event: if there is none, or the category is private, the text passed
    // is empty and the packet's earlier event name is not kept.
    xmp->QuickSetProperty(cIptcExt, "Iptc4xmpExt:Event", Variant(event));
}

bool WriteLinkValue(TXMP* xmp, const std::string& link, const std::string& text) {
    if (!xmp) return false;
    const std::vector<std::string> parts = Split(Trim(link), '.');
    if (parts.empty() || static_cast<int>(parts.size()) > cMaxLinkParts) return false;
    // Checked for the whole link before TopProperty may add something, so a malformed link leaves
    // the packet unchanged.
    for (const auto& part : parts)
        if (PrefixOf(part).empty()) return false;
    TMacroParam* node = TopProperty(xmp, parts[0], true);
    // Here node belongs to parts[i]. For "Iptc4xmpExt:LocationCreated.Iptc4xmpExt:City", i = 0
    // opens the container and looks up the City field, and i = 1 writes the text. A field that is
    // not found makes node null and ends the loop with false; containers made until then remain.
    for (size_t i = 0; node; ++i) {
        const bool last = i + 1 == parts.size();
        if (last) {
            SetValue(node, text);
            return true;
        }
        // A container: an array of structures goes on in its last element (a first one made when empty).
        TMacroParam* container = node;
        if (TMacroParam::IsArrayKind(node->ParamType())) {
            if (node->ArrayElementParamType() != ptStructure) return false;
            const int count = node->ArrayContent()->Count();
            container = count > 0 ? node->ArrayContent()->Items(count - 1) : node->AddArrayElement(Null());
        }
        node = FieldOf(container, parts[i + 1]);
        // Fields under "ccd:" can be added without a definition; another unknown field ends the
        // walk.
        if (!node && parts[i + 1].rfind("ccd:", 0) == 0 && container && container->HasCustomParams())
            node = container->AddCustomParam(parts[i + 1], parts[i + 1], Variant(std::string()), ptVariable,
                                             MDT::dtString, etDefault);
        if (node) container->SetEditState(esReplace);
    }
    return false;
}

void WriteLabelLinks(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* labels, TXMP* xmp) {
    if (!catalog || !item || !labels || !xmp) return;
    bool writing = false;
    for (int i = 0; i < labels->Count(); ++i) {
        TCatalogItemProp* label = labels->Items(i);
        const auto links = LinksOf(label);
        // The resets of all labels come before the first write. Resetting and writing label by
        // label would wipe the text of an earlier label that shares the property, such as two
        // keywords linked to one array.
        for (const auto& link : links) ResetLink(xmp, link);
        // A label without links of its own still needs the write pass when its upper levels have
        // links to pass on.
        if (!links.empty() || label->ParentXMPLinkAssign()) writing = true;
    }
    if (writing) {
        for (int i = 0; i < labels->Count(); ++i) {
            TCatalogItemProp* label = labels->Items(i);
            for (const auto& link : LinksOf(label)) WriteLinkValue(xmp, link, label->PropName());
            if (!label->ParentXMPLinkAssign()) continue;
            for (const auto& ancestor : Ancestors(catalog, label))
                for (const auto& link : LinksOf(ancestor.get())) WriteLinkValue(xmp, link, ancestor->PropName());
        }
    }
    for (int i = 0; i < labels->Count(); ++i) {
        TCatalogItemProp* label = labels->Items(i);
        if (!label->HasApplyProps() || label->PropValue() == "A") continue;
        ApplyLabelProperties(catalog, label, item, xmp);
        if (!label->ParentXMPLinkAssign()) continue;
        for (const auto& ancestor : Ancestors(catalog, label))
            if (ancestor->HasApplyProps()) ApplyLabelProperties(catalog, ancestor.get(), item, xmp);
    }
}

// Labels marked GPSGeoTagIfExist compete even when the packet has a position, others only when it
// has none. The smallest radius wins, then the longest ancestor chain, then the earlier label:
// radii 5, 5 and 20 with chains of 2, 4 and 6 pick the second.
void WriteGPSFromLabels(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* labels, TXMP* xmp) {
    if (!catalog || !item || !labels || !xmp) return;
    const bool hasGPS = xmp->HasGPS();
    std::vector<TCatalogItemProp*> candidates;
    for (int i = 0; i < labels->Count(); ++i) {
        TCatalogItemProp* label = labels->Items(i);
        if (label->HasGeoTag() && label->PropValue() != "A" && (label->GPSGeoTagIfExist() || !hasGPS))
            candidates.push_back(label);
    }
    if (candidates.empty()) return;
    double smallest = candidates.front()->GPSRadius();
    for (TCatalogItemProp* label : candidates) smallest = std::min(smallest, label->GPSRadius());
    TCatalogItemProp* best = nullptr;
    size_t bestDepth = 0;
    for (TCatalogItemProp* label : candidates) {
        // Exact comparison works because smallest was copied from one of these radii. Chains are
        // loaded only for labels with that radius.
        if (label->GPSRadius() != smallest) continue;
        const size_t depth = LoadLabelAncestors(catalog, label).size();
        if (!best || depth > bestDepth) {
            best = label;
            bestDepth = depth;
        }
    }
    xmp->AddGPSStamp(best->GPSLat(), best->GPSLon(), best->GPSAlt(), item->DateTimeStamp());
}

// The stored bytes are a streamed TImageDetail. They are loaded into a temporary one and run
// through the effect processor, together with the packet and a temporary picture filled from the
// item.
void ApplyLabelProperties(TCatalog* catalog, TCatalogItemProp* label, TCatalogItem* item, TXMP* xmp) {
    if (!catalog || !label || !item || !xmp || !label->HasApplyProps()) return;
    try {
        auto detail = MakeOwned<TImageDetail>(nullptr);
        TMemoryStream stream;
        stream.WriteBuffer(label->PropsData().data(), static_cast<int64_t>(label->PropsData().size()));
        // Writing leaves the stream at its end, so it must go back before loading.
        stream.SetPosition(0);
        detail->LoadFromStream(&stream);
        auto objects = MakeOwned<TCustomScriptObjects>();
        ExecuteCustomScriptObjects(objects.get(), nullptr);
        objects->AddCustomObject("CatalogLabel", label);
        auto picture = MakeOwned<TImageItem>(nullptr);
        item->AssignToImageItem(picture.get(), false);
        auto processor = MakeOwned<TEffectProcessor>(nullptr, false);
        processor->CommandProperties(picture.get(), detail.get(), xmp, false, false, nullptr, false, nullptr,
                                     objects.get(), "", true);
    } catch (...) {
        // A label's stored values never stop the rest of the write.
    }
}

} // namespace zf
