/*
 * Decides for a catalog item whether data flows from its picture's XMP into the catalog or back,
 * and carries the transfer out. SynchronizeItem and SynchronizeItems queue the work or run it
 * directly. Reads go through ReadItemFromXMP and ReadItemXMPData; writes go through
 * WriteItemToXMP, which builds the main record's packet first because the versions' packets borrow
 * from it. The item's InSync bits link the two directions: a finished read or write sets them, and
 * the automatic command chooses its next step from them.
 */
#include "catalog/catalog_sync.h"

#include "catalog/catalog.h"
#include "catalog/catalog_block.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_label_xmp.h"
#include "catalog/catalog_keywords.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_recipes.h"
#include "catalog/catalog_regions.h"
#include "catalog/catalog_sync_queue.h"
#include "catalog/catalog_xmp_copy.h"
#include "framework/notifier_public.h"
#include "framework/wide_file.h"
#include "framework/local_file_paths.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_params.h"

namespace zf {

namespace {

// "ItemSynchronizeStarts" and "ItemSynchronizeEnds" around one item, also when it fails.
class TSyncFrame {
public:
    TSyncFrame(TCatalog* catalog, TCatalogItem* item) : FCatalog(catalog), FItem(item) {
        PublicBroadcastObjectText(FCatalog, "ItemSynchronizeStarts", FItem, nullptr, nullptr, FItem->GUID());
    }
    // The destructor still uses both pointers, so catalog and item must outlive the frame.
    ~TSyncFrame() { PublicBroadcastObjectText(FCatalog, "ItemSynchronizeEnds", FItem, nullptr, nullptr, FItem->GUID()); }

private:
    TCatalog* FCatalog;
    TCatalogItem* FItem;
};

// Without PublicOptions, as in a program that has not set them up, this and CachedXMP count as
// switched on.
bool XMPRowStorage() { return !PublicOptions || PublicOptions->XMPRowStorage(); }
bool CachedXMP() { return !PublicOptions || PublicOptions->CachedXMP(); }

// An existing target is judged by its read-only flag. A missing one passes only as a sidecar,
// which can still be created: a missing "a.xmp" gives true, a missing "a.jpg" false.
bool TargetWritable(TCatalogItem* item) {
    const std::string target = item->XMPFileNameSave();
    if (WideFileExists(target)) return !IsReadOnlyFile(target);
    return AnsiSameText(local_file::WideExtractFileExt(target), ".xmp");
}

void UpdateFileHash(TCatalogItem* item) {
    if (!item->Signature().empty()) PublicBroadcastText(nullptr, "UpdateFileHash", item->FileName());
}

// A forced read when a copy was loaded: the copy goes to the file unless packets stay in the catalog.
void ReadWithCopy(TCatalog* catalog, TCatalogItem* item, TXMPSyncReadSettings* read, TXMPSyncWriteSettings* write,
                  bool useCached) {
    auto copy = MakeOwned<TXMP>();
    const bool haveCopy = useCached && HasCatalogXMP(catalog, item);
    if (haveCopy) LoadItemXMP(catalog, item, copy.get(), true, true, "");
    // A null packet makes ReadItemXMPData load the file's own packet.
    ReadItemFromXMP(catalog, item, read, haveCopy ? copy.get() : nullptr);
    // Without write settings the copy goes to the file too; only StoreCached holds it back.
    if (haveCopy && !(write && write->StoreCached())) WriteCatalogXMPToFile(catalog, item, copy.get(), false);
}

// Maps a packet onto the item in a fixed order: picture fields first, then the stored row, then
// labels, places, people and areas, and last the sync bits. The bits come last so that a read that
// breaks off earlier does not count as in step.
bool ReadItemXMPData(TCatalog* catalog, TCatalogItem* item, TXMPSyncReadSettings* read, TXMP* given) {
    auto main = MakeOwned<TCatalogItem>(nullptr);
    FindMainCatalogItem(catalog, item, main.get());
    // A version is told from the main record by its GUID. Keywords and the catalog block are read
    // for the main record alone.
    const bool isVersion = main->GUID() != item->GUID();
    auto picture = MakeOwned<TImageItem>(nullptr);
    item->AssignToImageItem(picture.get(), false);
    Owned<TXMP> own;
    TXMP* xmp = given;
    if (!xmp) {
        // A given packet needs no file. Without one, the picture must be on a loaded medium and
        // exist; otherwise false is returned before anything is stored.
        if (!picture->MediumLoaded() || !WideFileExists(picture->FileName())) return false;
        own = MakeOwned<TXMP>();
        xmp = own.get();
        std::string source = picture->XMPFileName();
        // When the sidecar named by the picture does not exist, its Exif file serves as the source
        // instead.
        if (AnsiSameText(local_file::WideExtractFileExt(source), ".xmp") && !WideFileExists(source))
            source = picture->ExifFileName();
        xmp->Load(source, picture->ExifFileName(), true);
    }
    // This and the keyword step must stay ahead of MapFromXMP, so that what they change in the
    // packet still reaches the picture and the item.
    if (read->IgnoreRecipeIfExists()) KeepCatalogRecipe(catalog, item, xmp);
    if (read->ConvertIPTCKeywords()) MergeIPTCKeywords(item, xmp);
    picture->MapFromXMP(xmp, true, true);
    item->AssignFromImageItem(picture.get(), false);
    ReadGPSFromXMP(item, xmp);
    ReadRatingAndLabelFromXMP(item, xmp, false);
    item->Set_HasRecipe(xmp->HasRecipe());
    // Zero stands for a packet without a date and leaves the item's time stamp as it was.
    if (const double date = xmp->PhotoDate(false); date != 0) item->SetDateTimeStamp(date);
    if (WideFileExists(item->FileName())) item->UpdateFileInfo();
    item->SetSignature(Trim(item->SidecarFileNames()));
    StoreItemToDataBase(catalog, item, false);
    if (!isVersion) {
        const TXMPSyncKeywordSetting mode = read->ReplaceLabels();
        // Replacing is done by deleting the old assignments once and then merging. The catalog
        // block and the keywords are read one after the other, and with ksReplace still set the
        // second could discard what the first had stored.
        if (mode == ksReplace) {
            DeleteItemPropAssignments(catalog->Store(), main->GUID(), true);
            read->SetReplaceLabels(ksMerge);
        }
        if (read->ReadICS() && xmp->FindDesignProperty(xmpns::Ccs, "ccs:TagStructure"))
            ReadCatalogBlock(catalog, item, xmp);
        if (read->ReplaceLabels() != ksNone) ReadKeywordsFromXMP(catalog, item, xmp, read);
        // The settings object belongs to the caller and may serve further items, so the switch to
        // ksMerge must not outlast this one.
        read->SetReplaceLabels(mode);
    }
    if (read->ConvertEvent()) EventLabelFromXMP(catalog, item, xmp);
    if (read->GEOLevel() != glNone) PlaceLabelsFromXMP(catalog, item, xmp, static_cast<int>(read->GEOLevel()));
    if (read->ConvertPeople()) PersonLabelsFromXMP(catalog, item, xmp);
    ReadMPRegions(catalog, item, xmp);
    AreasFromXMP(catalog, item, xmp);
    if (XMPRowStorage()) StoreXMPTags(catalog, item, xmp, true);
    // Set only when keywords were really read. With ksNone the bit stays as it was, and if it is
    // missing, the automatic command goes on to write the item.
    if (read->ReplaceLabels() != ksNone && !isVersion) SetSyncState(catalog, item, {cvcsCatLabels}, {}, true, true);
    SetSyncState(catalog, item, {cvcsDBXmp, cvcsVersions}, {}, false, true);
    return true;
}

// A version's packet takes the main packet's keywords as the settings say.
void CopyKeywords(TXMP* main, TXMP* version, TXMPSyncWriteSettings* write) {
    TMacroParam* source = main->FindDesignProperty(xmpns::Dc, "dc:subject");
    if (write->ReplaceKeywords() == ksNone) return;
    std::vector<std::string> keywords;
    for (int i = 0; source && source->HasArrayContent() && i < source->ArrayContent()->Count(); ++i)
        keywords.push_back(VarToStr(source->ArrayContent()->Items(i)->Content()));
    TMacroParam* target = version->FindDesignProperty(xmpns::Dc, "dc:subject");
    if (!target) target = version->AddPropertyToDesign("dc:subject");
    if (!target) return;
    // Only merging starts from the version's own keywords; replacing starts empty. With "Sea",
    // "Sun" in the main packet and "sun", "Bird" in the version, merging gives "sun", "Bird",
    // "Sea", as the comparison ignores case, and replacing gives "Sea", "Sun". A main packet
    // without keywords therefore empties the version's list when replacing.
    std::vector<std::string> present;
    if (write->ReplaceKeywords() == ksMerge)
        for (int i = 0; target->HasArrayContent() && i < target->ArrayContent()->Count(); ++i)
            present.push_back(VarToStr(target->ArrayContent()->Items(i)->Content()));
    for (const auto& keyword : keywords)
        if (std::none_of(present.begin(), present.end(), [&](const std::string& p) { return AnsiSameText(p, keyword); }))
            present.push_back(keyword);
    // The sort compares bytes, so capitals come before small letters: "sun", "Bird", "Sea" becomes
    // "Bird", "Sea", "sun".
    if (write->SortKeywords()) std::stable_sort(present.begin(), present.end());
    target->ArrayContent()->Clear();
    for (const auto& keyword : present) target->AddArrayElement(Variant(keyword));
}

} // namespace

void SetSyncState(TCatalog* catalog, TCatalogItem* item, TSyncState set, TSyncState clear, bool allVersions,
                  bool notify) {
    if (!item) return;
    // The object takes over the bits that the row update returns instead of working them out
    // itself, which keeps the two from drifting apart.
    item->SetInSync(IntegerToSyncState(UpdateSyncState(catalog->Store(), item->GUID(), SyncStateToInteger(set),
                                                       SyncStateToInteger(clear), allVersions, notify)));
}

bool ReadItemFromXMP(TCatalog* catalog, TCatalogItem* item, TXMPSyncReadSettings* read, TXMP* xmp) {
    if (!item || !read || !read->Enabled()) return false;
    item->CleanExifCache();
    if (!ReadItemXMPData(catalog, item, read, xmp)) return false;
    // Runs after the labels have been stored, because it loads them back from the catalog and
    // moves them one by one.
    if (read->MapDotted() && read->ReplaceLabels() != ksNone) {
        auto labels = MakeOwned<TCatalogItemProps>();
        LoadItemLabels(catalog, item, labels.get());
        for (int i = 0; i < labels->Count(); ++i)
            RelocateDottedLabel(catalog, item, labels->Items(i), "", std::string(1, read->Separator()));
        // Set after the moves, so the item ends with this bit whatever they did to it.
        SetSyncState(catalog, item, {cvcsCatLabels}, {}, false, true);
    }
    return true;
}

// Works on the main record even when the item is a version, since keywords, labels and the catalog
// block come from there. Every version is then written along with it.
void WriteItemToXMP(TCatalog* catalog, TCatalogItem* item, TXMPSyncWriteSettings* write, bool catalogOnly,
                    bool syncFlag) {
    if (!item || !write || !write->Enabled()) return;
    auto main = MakeOwned<TCatalogItem>(nullptr);
    if (!FindMainCatalogItem(catalog, item, main.get()) && !FindCatalogItemOfItem(catalog, item, main.get(), false))
        return;
    auto mainXmp = MakeOwned<TXMP>();
    CatalogSyncRatingLabel(catalog, main.get(), mainXmp.get(), syncFlag);
    auto labels = MakeOwned<TCatalogItemProps>();
    std::vector<std::string> keywords;
    // Must precede the label metadata and the catalog block, which both use the labels collected
    // here.
    BuildKeywordList(catalog, main.get(), write, labels.get(), keywords);
    WriteKeywordsToXMP(catalog, main.get(), mainXmp.get(), write);
    WriteRegionsToXMP(catalog, main.get(), mainXmp.get());
    WriteLabelMetadataToXMP(catalog, main.get(), labels.get(), write, mainXmp.get());
    if (write->WriteCCS()) WriteCatalogBlock(catalog, mainXmp.get(), main.get(), labels.get());
    auto versions = MakeOwned<TCatalogItems>();
    LoadItemVersions(catalog, main.get(), versions.get());
    if (versions->Count() > 0 && write->WriteCCS()) WriteSubVersions(catalog, mainXmp.get(), main.get());
    // The versions go before the main packet is stored. They need only its content in memory,
    // which is complete at this point apart from the sync bits set below.
    for (int i = 0; i < versions->Count(); ++i) {
        TCatalogItem* version = versions->Items(i);
        TSyncFrame frame(catalog, version);
        auto xmp = MakeOwned<TXMP>();
        CatalogSyncRatingLabel(catalog, version, xmp.get(), syncFlag);
        xmp->QuickSetProperty(xmpns::Xap, "xap:Rating", Variant(std::to_string(version->Rating())));
        xmp->QuickSetProperty(xmpns::Xap, "xap:Label", Variant(version->cvLabel()));
        WriteRegionsToXMP(catalog, version, xmp.get());
        WriteLabelMetadataToXMP(catalog, main.get(), labels.get(), write, xmp.get());
        if (write->WriteCCS()) WriteMainVersionFile(catalog, xmp.get(), mainXmp.get(), main.get(), version);
        CopyKeywords(mainXmp.get(), xmp.get(), write);
        WriteItemXMP(catalog, version, xmp.get(), catalogOnly, false, true, true);
        // The bit is set again if it was there already, or if the version's file exists and could
        // be written. With catalogOnly a missing bit stays missing, so the pending file write is
        // not forgotten.
        if (version->InSync().Contains(cvcsCatLabels) ||
            (!catalogOnly && version->MediumLoaded() && TargetWritable(version) &&
             WideFileExists(version->XMPFileNameSave())))
            SetSyncState(catalog, version, {cvcsCatLabels, cvcsVersions}, {}, false, true);
        // The loop works on its own objects. When the caller's item is this version, it must
        // receive the new bits, stamp and size, or it would go on with outdated ones.
        if (version->GUID() == item->GUID()) {
            item->SetInSync(version->InSync());
            item->SetFileStamp(version->FileStamp());
            item->SetFileSize(version->FileSize());
        }
    }
    // Unlike cvcsCatLabels below, this bit does not depend on the file being writable. It is set
    // without notice and before the main packet is stored.
    SetSyncState(catalog, main.get(), {cvcsVersions}, {}, false, false);
    WriteItemXMP(catalog, main.get(), mainXmp.get(), catalogOnly, false, true, false);
    if (main->InSync().Contains(cvcsCatLabels) ||
        (!catalogOnly && main->MediumLoaded() && WideFileExists(main->XMPFileNameSave()) && TargetWritable(main.get())))
        SetSyncState(catalog, main.get(), {cvcsCatLabels}, {}, false, true);
    if (main->GUID() == item->GUID()) {
        item->SetInSync(main->InSync());
        item->SetFileStamp(main->FileStamp());
        item->SetFileSize(main->FileSize());
    }
}

// Works in two stages: the first may read the file or write the catalog's data, depending on the
// bits and the stored hash key; the second looks at the bits again and writes what is still open.
// An item that the first stage brought fully into step passes through the second untouched.
bool SynchronizeItemAuto(TCatalog* catalog, TCatalogItem* item, TXMPSyncReadSettings* read,
                         TXMPSyncWriteSettings* write, bool useCached) {
    if (!item || !read || !write) return false;
    if (!item->MediumLoaded() || !WideFileExists(item->FileName())) return false;
    bool readFile = false;
    if (item->InSync().Empty()) {
        item->UpdateFileInfo();
        const int count = CountItemProps(catalog->Store(), item->GUID());
        std::string key;
        GetCatalogXMPHashKey(catalog, item, key);
        const std::string stamp = XMPHashKeyOf(item->FileStamp());
        // An item without labels is read when its stored key differs from the file's stamp. With
        // labels, say a count of 3, the same difference leads to the write branch instead, so the
        // catalog's labels are not overwritten by the file. The key "forced read" overrides the
        // count.
        if (key == "forced read" || (key != stamp && count == 0)) {
            readFile = true;
        } else if (count == 0) {
            if (!write->StoreCached()) WriteCatalogXMPToFile(catalog, item, nullptr, write->Enabled());
            SetSyncState(catalog, item, FullSyncState, {}, false, true);
        } else {
            // This key has the packet loaded from the picture and stored first, ahead of the
            // catalog's data written below.
            if (key == std::string(1, '\0')) {
                auto xmp = MakeOwned<TXMP>();
                xmp->Load(item->XMPFileName(), item->ExifFileName(), true);
                // With StoreCached no file is written, this first write included.
                WriteItemXMP(catalog, item, xmp.get(), write->StoreCached(), XMPRowStorage(), true, true);
            }
            if (write->Enabled()) WriteItemToXMP(catalog, item, write, write->StoreCached(), true);
        }
        if (readFile && read->Enabled()) ReadWithCopy(catalog, item, read, write, useCached);
    } else if (item->InSync().Contains(cvcsDBXmp)) {
        item->UpdateFileInfo();
        std::string key;
        GetCatalogXMPHashKey(catalog, item, key);
        // The catalog's packet was in step once, so a different stamp means that the file has
        // changed since. The copy is then out of date, and false keeps ReadWithCopy from using it.
        if (key != XMPHashKeyOf(item->FileStamp()) && read->Enabled()) ReadWithCopy(catalog, item, read, write, false);
    }
    if (write->Enabled() && TargetWritable(item)) {
        const TSyncState state = item->InSync();
        // The bits are taken after the reads above. A successful read sets cvcsVersions and
        // cvcsDBXmp, and cvcsCatLabels too for a main record whose keywords were read, so its data
        // is not written straight back.
        if (!state.Contains(cvcsVersions) || !state.Contains(cvcsCatLabels)) {
            WriteItemToXMP(catalog, item, write, write->StoreCached(), true);
        } else if (!state.Contains(cvcsDBXmp)) {
            if (!HasCatalogXMP(catalog, item)) {
                auto xmp = MakeOwned<TXMP>();
                LoadItemXMP(catalog, item, xmp.get(), CachedXMP(), false, "");
                WriteItemXMP(catalog, item, xmp.get(), CachedXMP() || write->StoreCached(), true, true, true);
            }
            if (write->StoreCached()) {
                // With StoreCached no file write follows that could settle this bit, so it is set
                // here and saved with the row.
                item->SetInSync(item->InSync() + TSyncState{cvcsDBXmp});
                StoreItemToDataBase(catalog, item, false);
            } else {
                WriteCatalogXMPToFile(catalog, item, nullptr, true);
            }
        }
    }
    return item->InSync() == FullSyncState;
}

bool SynchronizeItem(TCatalog* catalog, TCatalogItem* item, TXMPSyncReadSettings* read, TXMPSyncWriteSettings* write,
                     bool useCached, TXMPSyncCommand command, bool queue, bool startQueue) {
    if (!item) return false;
    if (queue) {
        const bool queued = QueueItemSync(catalog, item, command, useCached, true);
        // Only the command and useCached travel with the request. The flush passes no settings, so
        // the queue takes them from the options and not from read and write.
        if (startQueue) FlushSyncQueue();
        return queued;
    }
    TSyncFrame frame(catalog, item);
    switch (command) {
    case scAuto:
        // The result is dropped: this function reports that the command ran, not that the item
        // ended in step.
        SynchronizeItemAuto(catalog, item, read, write, useCached);
        UpdateFileHash(item);
        break;
    case scForcedRead:
        if (read && read->Enabled()) ReadWithCopy(catalog, item, read, write, useCached);
        break;
    case scForcedReadMerged:
        if (read && read->Enabled()) {
            const TXMPSyncKeywordSetting mode = read->ReplaceLabels();
            // ksReplace would make ReadItemXMPData delete the catalog's assignments, which this
            // command has to keep.
            if (mode == ksReplace) read->SetReplaceLabels(ksMerge);
            // Puts the mode back through a destructor, so the caller's settings are restored even
            // when the read throws.
            struct TRestore {
                TXMPSyncReadSettings* Read;
                TXMPSyncKeywordSetting Mode;
                ~TRestore() { Read->SetReplaceLabels(Mode); }
            } restore{read, mode};
            auto copy = MakeOwned<TXMP>();
            // Labels that put metadata into the packet (a position, stored values) read back through it.
            auto labels = MakeOwned<TCatalogItemProps>();
            LoadItemLabels(catalog, item, labels.get());
            bool derived = false;
            for (int i = 0; i < labels->Count() && !derived; ++i)
                derived = labels->Items(i)->HasGeoTag() || labels->Items(i)->ApplyProps();
            bool haveCopy = false;
            // Derived metadata exists only in the catalog, so a packet is loaded and filled with
            // it whatever useCached says.
            if (derived) {
                LoadItemXMP(catalog, item, copy.get(), true, true, "");
                TXMPSyncWriteSettings* settings = write ? write : PublicOptions ? PublicOptions->XMPSyncWriteSettings() : nullptr;
                WriteLabelMetadataToXMP(catalog, item, labels.get(), settings, copy.get());
                haveCopy = true;
            } else if (useCached && HasCatalogXMP(catalog, item)) {
                LoadItemXMP(catalog, item, copy.get(), true, true, "");
                haveCopy = true;
            }
            // The catalog's rating and label win over the packet's.
            const int rating = item->Rating();
            const std::string label = item->cvLabel();
            ReadItemFromXMP(catalog, item, read, haveCopy ? copy.get() : nullptr);
            // Carries the values just read past the restore below. With 4 in the catalog and 2 in
            // the packet, the item holds 2 after the read, this packet takes the 2, and the item
            // goes back to 4 before both are brought together.
            auto xmp = MakeOwned<TXMP>();
            xmp->QuickSetProperty(xmpns::Xap, "xap:Rating", Variant(std::to_string(item->Rating())));
            xmp->QuickSetProperty(xmpns::Xap, "xap:Label", Variant(item->cvLabel()));
            item->SetRating(rating);
            item->SetcvLabel(label);
            ReadRatingAndLabelFromXMP(item, xmp.get(), true);
            // The read has already stored the row with the packet's rating and label, so it must
            // be stored once more.
            StoreItemToDataBase(catalog, item, false);
            if (haveCopy && !(write && write->StoreCached())) {
                item->SetInSync(FullSyncState);
                WriteCatalogXMPToFile(catalog, item, copy.get(), false);
            }
        }
        break;
    case scForcedWrite:
        if (write && write->Enabled()) WriteItemToXMP(catalog, item, write, write->StoreCached(), false);
        UpdateFileHash(item);
        break;
    }
    return true;
}

bool SynchronizeItems(TCatalog* catalog, TCatalogItems* items, TXMPSyncReadSettings* read,
                      TXMPSyncWriteSettings* write, bool useCached, bool queue, bool startQueue,
                      TXMPSyncCommand command) {
    if (!items) return false;
    if (queue) {
        // Each request goes to the front, so walking backwards keeps the list order: for A, B, C
        // the queue receives C, B, A and ends as A, B, C, ahead of older requests.
        for (int i = items->Count() - 1; i >= 0; --i) QueueItemSync(catalog, items->Items(i), command, useCached, false);
        if (startQueue) {
            // Started with the caller's settings first. The flush after it uses the settings from
            // the options and picks up whatever has been added since.
            if (TXMPSyncQueue* q = XMPSyncQueue()) q->Start(read, write);
            FlushSyncQueue();
        }
        return true;
    }
    bool all = true;
    for (int i = 0; i < items->Count(); ++i) {
        TCatalogItem* item = items->Items(i);
        TSyncFrame frame(catalog, item);
        // The call stands before "&& all" on purpose: the other way round, the first item out of
        // step would keep the rest from being synchronised.
        all = SynchronizeItemAuto(catalog, item, read, write, useCached) && all;
        UpdateFileHash(item);
    }
    return all;
}

} // namespace zf
