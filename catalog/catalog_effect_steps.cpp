// The catalog's answers to the effect processor: records of edited pictures, their thumbnails, renames and
// versions, the catalog's part of writing an image-details set, and the areas the areas step draws.
#include <algorithm>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_block.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_keywords.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_records.h"
#include "catalog/catalog_sync.h"
#include "catalog/catalog_xmp_copy.h"
#include "framework/notifier_public.h"
#include "model/image_item.h"
#include "model/options.h"
#include "model/small_settings.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"

namespace zf {

namespace {

// Null for a null picture or one without a record, which callers use as their guard. The caller
// owns the record object, so changes to it reach the catalog only when they are stored.
Owned<TCatalogItem> RecordOf(TCatalog* catalog, TImageItem* picture) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    if (!picture || !FindCatalogItemForFile(catalog, picture, item.get(), false)) return nullptr;
    return item;
}

// The keywords of a text list, in lower case and sorted, so that two lists compare without order or case.
std::vector<std::string> KeywordSet(std::vector<std::string> words) {
    // For example "Sea ", "beach", "SEA" and an empty text become "beach" and "sea".
    for (auto& word : words) word = AnsiLowerCase(Trim(word));
    std::erase_if(words, [](const std::string& w) { return w.empty(); });
    std::sort(words.begin(), words.end());
    // unique removes equal neighbours only, so the sort above has to come first.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// A null property or one without array content gives an empty list; the texts are returned as they
// stand.
std::vector<std::string> ArrayTexts(TMacroParam* property) {
    std::vector<std::string> texts;
    for (int i = 0; property && property->HasArrayContent() && i < property->ArrayContent()->Count(); ++i)
        texts.push_back(VarToStr(property->ArrayContent()->Items(i)->Content()));
    return texts;
}

// The keywords the catalog holds for the item's search (its stored "dc:subject" values).
std::vector<std::string> StoredKeywords(TCatalog* catalog, TCatalogItem* item) {
    std::vector<std::string> words;
    // The values come back as one text joined by line feeds, which the loop below takes apart
    // again.
    const TSqlValue text = catalog->Store().Scalar(
        "select group_concat(ContentValue, char(10)) from cvSearchData where RelatedGUID = :Item and "
        "ContentType = 'XMP' and ContentGroup = 'dc:subject'",
        {SqlText("Item", item->GUID())});
    size_t start = 0;
    const std::string& all = text.Bytes;
    // With "sea" and "sun" joined, the first pass takes characters 0 to 2 and moves start to 4,
    // and the second finds no line feed, takes the rest and stops. A line feed at the end yields
    // one empty word, which KeywordSet drops.
    while (start <= all.size() && !all.empty()) {
        const size_t end = all.find('\n', start);
        words.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return words;
}

// The rating or label of an edited property: the merged packet's value for a replace or append, the cleared
// value for a clear (a cleared property may be gone from the merged packet, so the dialog's set decides the
// edit state); false when the property was not edited.
bool EditedValue(TXMP* details, TXMP* packet, const char* name, const Variant& cleared, Variant& value) {
    // When the result is false, value is left untouched, so callers must not read it then.
    TMacroParam* property = details->FindDesignProperty(xmpns::Xap, name);
    if (!property) property = packet->FindDesignProperty(xmpns::Xap, name);
    if (!property) return false;
    switch (property->EditState()) {
    case esReplace:
    case esAppend: value = packet->QuickGetProperty(xmpns::Xap, name); return true;
    case esClear: value = cleared; return true;
    default: return false;
    }
}

// XMP of the item is newer in the catalog than in its file.
void MarkXMPChanged(TCatalog* catalog, TCatalogItem* item) { SetSyncState(catalog, item, {}, {cvcsDBXmp}, false, true); }

} // namespace

bool TCatalog::HasPictureRecord(TImageItem* picture) { return RecordOf(this, picture) != nullptr; }

bool TCatalog::StorePictureThumbs(TImageItem* picture, TStream* thumb, TStream* medium) {
    Owned<TCatalogItem> item = RecordOf(this, picture);
    if (!item) return false;
    // A null or empty stream leaves the stored picture alone. The result tells whether the record
    // exists, not whether anything was stored.
    if (thumb && thumb->Size() > 0) item->StoreThumb(thumb);
    if (medium && medium->Size() > 0) item->StoreMediumThumb(medium);
    return true;
}

bool TCatalog::PictureRenamed(TImageItem* picture, const std::string& newFileName) {
    return CatalogImageItemRenamed(this, picture, newFileName);
}

void TCatalog::ForEachVersion(TImageItem* picture, const std::function<void(TImageItem*)>& action) {
    Owned<TCatalogItem> item = RecordOf(this, picture);
    if (!item) return;
    auto versions = MakeOwned<TCatalogItems>();
    if (!LoadItemVersions(this, item.get(), versions.get())) return;
    for (int i = 0; i < versions->Count(); ++i) {
        TCatalogItem* version = versions->Items(i);
        // The list can hold the picture it was asked for; the action is meant for the others.
        if (version->IsSameFile(picture)) continue;
        // Lives for one call of the action, which must not keep the pointer.
        auto copy = MakeOwned<TImageItem>(nullptr);
        version->AssignToImageItem(copy.get(), false);
        copy->UpdateFileInfoBase();
        action(copy.get());
    }
}

// Makes sure the picture has a record and that both carry the same GUID. An existing record's GUID
// wins over the picture's; for a record added here the picture's own GUID is tried first.
bool TCatalog::AttachPicture(TImageItem* picture) {
    if (!picture) return false;
    Owned<TCatalogItem> item = RecordOf(this, picture);
    if (!item) {
        // A file whose medium is not available is not added.
        if (!picture->MediumAvailable()) return false;
        item = MakeOwned<TCatalogItem>(nullptr);
        if (!AddFile(this, picture, item.get(), false)) return false;
        // The new record came with a GUID of its own. If the rows cannot be changed, the record
        // keeps it and the picture takes it over below.
        if (!picture->GUID().empty() && picture->GUID() != item->GUID() &&
            ChangeItemGUID(this, item->GUID(), picture->GUID()))
            item->SetGUID(picture->GUID());
    }
    picture->SetGUID(item->GUID());
    return true;
}

void TCatalog::SyncRatingLabel(TImageItem* picture, TXMP* xmp, bool useCached) {
    if (Owned<TCatalogItem> item = RecordOf(this, picture)) CatalogSyncRatingLabel(this, item.get(), xmp, useCached);
}

void TCatalog::LoadPicturePacket(TImageItem* picture, TXMP* xmp, bool useCached) {
    CatalogAddImageItem(this, picture, xmp, useCached);
}

bool TCatalog::StorePicturePacket(TImageItem* picture, TXMP* packet, bool useCached) {
    Owned<TCatalogItem> item = RecordOf(this, picture);
    if (!item || !packet) return false;
    // Remembered because the next call overwrites them; the comparison avoids storing the row when
    // neither has changed. The packet is written in any case.
    const int32_t rating = item->Rating();
    const std::string label = item->cvLabel();
    ReadRatingAndLabelFromXMP(item.get(), packet, false);
    if (item->Rating() != rating || item->cvLabel() != label) StoreItemToDataBase(this, item.get(), false);
    WriteItemXMPAll(this, item.get(), packet, useCached);
    return true;
}

// Brings the record, search rows and labels in line with an edited set: details holds the edits,
// packet the merged result. Rating and label are stored first, because the cascade at the end
// copies them from item to the other members of the version group.
void TCatalog::StorePictureProperties(TImageItem* picture, TXMP* details, TXMP* packet, bool syncKeywords,
                                      TOptions* options) {
    Owned<TCatalogItem> item = RecordOf(this, picture);
    if (!item || !details || !packet) return;
    const bool cached = options && options->CachedXMP();
    // Null when keywords are not synchronised and also when the packet has none; both cases take
    // the merging branch further down.
    TMacroParam* subject = syncKeywords ? packet->FindDesignProperty(xmpns::Dc, "dc:subject") : nullptr;
    // Must be read before StoreXMPTags renews the search rows, or the packet's keywords would be
    // compared with themselves.
    const std::vector<std::string> storedKeywords =
        syncKeywords ? KeywordSet(StoredKeywords(this, item.get())) : std::vector<std::string>{};
    const std::vector<std::string> packetKeywords = KeywordSet(ArrayTexts(subject));

    Variant value;
    if (EditedValue(details, packet, "xap:Rating", Variant(0), value)) {
        int32_t rating = item->Rating();
        const std::string text = Trim(VarToStr(value));
        // Text that is not a number falls back to the current rating, and blank text keeps it. The
        // clamp then turns 7 into 5 and -3 into -1.
        if (!text.empty() && !TryStrToInt(text, rating)) rating = item->Rating();
        item->SetRating(std::clamp(rating, -1, 5));
    }
    // Clearing the property stores an empty label.
    if (EditedValue(details, packet, "xap:Label", Variant(std::string()), value)) item->SetcvLabel(VarToStr(value));
    StoreItemToDataBase(this, item.get(), false);
    PublicBroadcastText(this, "DeleteItemFromInSyncList", item->GUID());

    TXMPSyncReadSettings* read = options ? options->XMPSyncReadSettings() : nullptr;
    // Without options, or with the level at glNone, no place labels are made.
    if (read && read->GEOLevel() != glNone) PlaceLabelsFromXMP(this, item.get(), packet, int(read->GEOLevel()));
    WriteItemXMP(this, item.get(), packet, cached, false, true, true);
    // The search rows follow the merged packet: cleared properties are gone from it, edited ones renewed.
    StoreXMPTags(this, item.get(), packet, false);

    // Labels are touched only when the edit contains keywords; an edit that leaves the list empty
    // does not come this far.
    TMacroParam* edited = details->FindDesignProperty(xmpns::Dc, "dc:subject");
    if (edited && !ArrayTexts(edited).empty() && read) {
        // Compared as normalised sets, so a change of order or case alone does not rewrite the
        // labels.
        if (subject && packetKeywords != storedKeywords) {
            // A copy, so that forcing the replace mode does not alter the settings held by the
            // options.
            auto rewrite = MakeOwned<TXMPSyncReadSettings>(nullptr);
            rewrite->Assign(read);
            rewrite->SetReplaceLabels(ksReplace);
            ReadKeywordsFromXMP(this, item.get(), packet, rewrite.get());
            if (cached) MarkXMPChanged(this, item.get());
        } else if (!subject) {
            // With no packet keywords to compare against, the labels are merged and existing ones
            // are not replaced.
            auto add = MakeOwned<TXMPSyncReadSettings>(nullptr);
            add->Assign(read);
            add->SetReplaceLabels(ksMerge);
            ReadKeywordsFromXMP(this, item.get(), packet, add.get());
            if (cached) MarkXMPChanged(this, item.get());
        }
    }

    // The version group follows the rating and label by the cascade style.
    const TCatalogMetaCascadeStyle style = options ? options->CatalogMetaCascadeStyle() : cmcsNone;
    const bool ratings = style == cmcsRatingsLabels || style == cmcsRatings || style == cmcsAllMeta;
    const bool labels = style == cmcsRatingsLabels || style == cmcsLabels || style == cmcsAllMeta;
    if (!ratings && !labels) return;
    // Tested before the group is loaded: an item that is neither a version nor has versions has
    // nobody to pass its values to.
    if (!item->IsVersion() && CountVersions(this, item.get()) == 0) return;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    if (!FindMainCatalogItem(this, item.get(), main.get())) return;
    auto group = MakeOwned<TCatalogItems>();
    LoadItemVersions(this, main.get(), group.get());
    // Borrowed pointers; main and group own the items and have to outlive the loop.
    std::vector<TCatalogItem*> members{main.get()};
    for (int i = 0; i < group->Count(); ++i) members.push_back(group->Items(i));
    for (TCatalogItem* member : members) {
        // The edited item can be the main one or a version, and its values were stored above.
        if (AnsiSameText(member->GUID(), item->GUID())) continue;
        // Members that already agree are passed over, which spares them a store and a file write.
        const bool newRating = ratings && member->Rating() != item->Rating();
        const bool newLabel = labels && member->cvLabel() != item->cvLabel();
        if (!newRating && !newLabel) continue;
        if (newRating) member->SetRating(item->Rating());
        if (newLabel) member->SetcvLabel(item->cvLabel());
        StoreItemToDataBase(this, member, false);
        auto xmp = MakeOwned<TXMP>();
        CatalogSyncRatingLabel(this, member, xmp.get(), cached);
        // Set after the sync call, so that the new values are the last ones put into the packet
        // before it is stored.
        if (newRating) xmp->QuickSetProperty(xmpns::Xap, "xap:Rating", member->Rating());
        if (newLabel) xmp->QuickSetProperty(xmpns::Xap, "xap:Label", member->cvLabel());
        StoreCatalogXMP(this, member, xmp.get());
        MarkXMPChanged(this, member);
        // With cached XMP the change stays in the catalog, marked as newer than the file;
        // otherwise the file is written right away.
        if (!cached) WriteCatalogXMPToFile(this, member, nullptr, true);
    }
}

// Copies the corners and caption of each area unscaled, so the result does not depend on the
// loaded list. A null picture, an empty file name or a failed load gives an empty list.
std::vector<TEffectArea> TCatalog::PictureAreas(TImageItem* picture) {
    std::vector<TEffectArea> result;
    if (!picture || picture->FileName().empty()) return result;
    auto areas = MakeOwned<TCatalogAreas>();
    if (!LoadAreasOfPicture(this, picture, areas.get())) return result;
    result.reserve(size_t(areas->Count()));
    for (int i = 0; i < areas->Count(); ++i) {
        const TCatalogArea* area = areas->Items(i);
        const TFloatRect& r = area->Area();
        result.push_back(TEffectArea{r.Left, r.Top, r.Right, r.Bottom, area->Caption()});
    }
    return result;
}

} // namespace zf
