/*
 * Keeps an item's XMP packet in step between three places: the file or its sidecar, the catalog's
 * stored copy, and the item record with its search rows. Reading picks the copy or the file by
 * comparing the copy's time-stamp key with the stamp the file has now. Writing saves the packet
 * into the file where that is possible, reads the file's data again and then stores the copy. That
 * order matters, because the copy's key is made from the item's stamp and has to be the one the
 * file has after the save.
 */
#include "catalog/catalog_xmp_copy.h"

#include <cmath>
#include <unistd.h>

#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_keywords.h"
#include "framework/local_file_paths.h"
#include "framework/wide_file.h"
#include "helpers/files/file_times.h"
#include "macros/picture_macro_parser.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/users.h"
#include "rtl/date_format.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/params/macro_params.h"

namespace zf {

namespace {


// The file's time stamp now, as the catalog reads it.
double CurrentFileStamp(const TCatalogItem& item) {
    // A throwaway item reads the stamp, so the caller's item keeps the one it was loaded with and
    // the two can still be compared.
    auto probe = MakeOwned<TCatalogItem>(nullptr);
    probe->SetFileName(item.FileName());
    probe->UpdateFileInfo();
    return probe->FileStamp();
}

// A sidecar still to be made counts as writable when its folder can be written.
bool CanCreateSidecar(const std::string& target) {
    const std::string folder = local_file::WideExtractFileDir(target);
    // A missing folder fails the access test as well, and a target without a folder part is
    // refused.
    return !folder.empty() && access(folder.c_str(), W_OK) == 0;
}

} // namespace

bool IsReadOnlyFile(const std::string& name) { return WideFileExists(name) && WideFileIsReadOnly(name); }

bool HasCatalogXMP(TCatalog* catalog, TCatalogItem* item) {
    try {
        return item && ItemDataExists(catalog->Store(), item->GUID(), "XMP");
    } catch (const Exception&) {
        // A store that cannot answer counts as having no copy, so WriteCatalogXMPToFile simply
        // finds nothing to write.
        return false;
    }
}

void GetCatalogXMPHashKey(TCatalog* catalog, TCatalogItem* item, std::string& key) {
    key = LoadItemDataHashKey(catalog->Store(), item->GUID(), "XMP");
}

// In these format codes nn is minutes and mm the month: 5 March 2024, 14:07:09 gives
// "20240305140709". Parts of a second are not in the key.
std::string XMPHashKeyOf(double fileStamp) { return FormatDateTime("yyyymmddhhnnss", fileStamp); }

bool LoadCatalogXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, const std::string& filter, bool& marked) {
    if (!item || !xmp) return false;
    std::string data;
    // Fails without a copy; the packet is then untouched and marked keeps the value the caller
    // gave it.
    if (!LoadItemDataBlobRow(catalog->Store(), item->GUID(), "XMP", data, &marked)) return false;
    TMemoryStream stream;
    stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    // Writing left the position at the end of the data, and loading reads from the position.
    stream.SetPosition(0);
    xmp->LoadFromResourceStream(&stream, filter);
    return true;
}

bool StoreCatalogXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp) return false;
    TMemoryStream stream;
    xmp->SaveToResourceStream(&stream);
    const std::string data(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    // Set when the medium is away or the target is read-only; WriteCatalogXMPToFile later picks
    // out the marked copies.
    const bool marked = !item->MediumLoaded() || IsReadOnlyFile(item->XMPFileNameSave());
    StoreItemDataBlobRow(catalog->Store(), item->GUID(), "XMP", XMPHashKeyOf(item->FileStamp()), data, marked);
    return true;
}

void LoadItemXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool useCached, bool keepRaw,
                 const std::string& filter) {
    if (!item || !xmp) return;
    xmp->Reset();
    const bool mediumPresent = item->MediumLoaded();
    const std::string target = item->XMPFileNameSave();
    std::string key;
    GetCatalogXMPHashKey(catalog, item, key);
    // A file changed by another program since the copy was stored is read again, cached or not.
    const bool fileChanged =
        mediumPresent && key != std::string(1, '\0') && key != XMPHashKeyOf(CurrentFileStamp(*item));
    bool fromCopy = useCached && !fileChanged;
    // Without useCached the copy still stands in for a missing or read-only target. Otherwise its
    // key must match both the stamp in the item and the stamp of the file now.
    if (!useCached) {
        fromCopy = !mediumPresent || !WideFileExists(target) || IsReadOnlyFile(target);
        if (!fromCopy) fromCopy = key == XMPHashKeyOf(item->FileStamp()) && !fileChanged;
    }
    // This has the last word: with the medium away there is no file to read, whatever was chosen
    // above.
    if (!mediumPresent) fromCopy = true;
    bool marked = false;
    // A failed load clears fromCopy, so an item without a copy falls through to its file.
    if (fromCopy) fromCopy = LoadCatalogXMP(catalog, item, xmp, filter, marked);
    if (!fromCopy && mediumPresent) {
        xmp->Load(item->XMPFileName(), item->ExifFileName(), item->CanUpdateExif());
        CompleteRatingAndLabel(catalog, item, xmp);
    }
    if (fromCopy && mediumPresent && !keepRaw) xmp->PostLoad(item->ExifFileName(), false);
    xmp->FileName = item->XMPFileName();
}

void CatalogSyncRatingLabel(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool useCached) {
    LoadItemXMP(catalog, item, xmp, useCached, false, "");
}

bool WriteCatalogXMPToFile(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool force) {
    if (!item) return false;
    const std::string target = item->XMPFileNameSave();
    // Two cases can take a packet: a target that exists and is writable, or a missing ".xmp"
    // sidecar whose picture exists. With /pics/a.jpg present and no /pics/a.xmp the second case
    // holds; a missing target of another type is refused.
    const bool eligible = item->MediumLoaded() && !item->MediumReadOnly() &&
                          ((WideFileExists(target) && !IsReadOnlyFile(target)) ||
                           (WideFileExists(item->FileName()) && !WideFileExists(target) &&
                            AnsiSameText(local_file::WideExtractFileExt(target), ".xmp")));
    // With nothing to write, the answer is still whether the file could have taken it.
    if (!eligible || (!xmp && !HasCatalogXMP(catalog, item))) return eligible;
    Owned<TXMP> own;
    TXMP* packet = xmp;
    bool marked = true;
    if (!packet) {
        own = MakeOwned<TXMP>();
        packet = own.get();
        if (!LoadCatalogXMP(catalog, item, packet, "", marked)) return true;
        // An older copy never goes over a file that changed after the copy was stored.
        std::string key;
        GetCatalogXMPHashKey(catalog, item, key);
        if (key != XMPHashKeyOf(CurrentFileStamp(*item))) return true;
    }
    // marked stays true for a packet handed in, so only a stored copy can be skipped here, and
    // force overrides even that.
    if (!marked && !force) return true;
    // The stored copy may hold an older rating and label than the record; the record's values win.
    if (!xmp) {
        packet->QuickSetProperty("", "xap:Rating", Variant(std::to_string(item->Rating())));
        packet->QuickSetProperty("", "xap:Label", Variant(item->cvLabel()));
    }
    // Only a packet that arrived puts the item in step with its file.
    const bool written = packet->Save(target, item->ExifFileName(), item->CanUpdateExif()) == TXMPWriteOutcome::Written;
    // The save changes the file's stamp. Without reading it again the new copy would get the old
    // key and look outdated at the next load.
    item->UpdateFileInfo();
    StoreCatalogXMP(catalog, item, packet);
    if (!xmp) {
        item->SetInSync(written ? item->InSync() + TSyncState{cvcsDBXmp} : item->InSync() - TSyncState{cvcsDBXmp});
        StoreItemToDataBase(catalog, item, false);
    }
    return written;
}

bool ReadGPSFromXMP(TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp) return false;
    // Latitude 90 with longitude 90 and altitude 0 is the catalog's form of "no position".
    double latitude = 90, longitude = 90, altitude = 0, stamp = 0;
    if (xmp->HasGPS() && xmp->GetGPSStamp(latitude, longitude, altitude, stamp)) {
        if (latitude == item->_Latitude() && longitude == item->_Longitude() && altitude == item->_Altitude())
            return false;
        item->Set_Latitude(latitude);
        item->Set_Longitude(longitude);
        item->Set_Altitude(altitude);
        return true;
    }
    // Reached when the packet gives no position: an item that has one loses it, an item without
    // one is unchanged.
    if (!item->HasGPS()) return false;
    item->Set_Latitude(90);
    item->Set_Longitude(90);
    item->Set_Altitude(0);
    return true;
}

bool StoreXMPTags(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool withCopy) {
    const TcvUser* user = CurrentUser();
    if (!item || !xmp || !user || !user->Authorization()->Catalog()->Write()) return false;
    if (withCopy) StoreCatalogXMP(catalog, item, xmp);
    // Without options the rows are kept. Options that switch them off end the work here, with the
    // copy already stored.
    if (PublicOptions && !PublicOptions->XMPRowStorage()) return true;
    // The kept properties become search rows of the item: one group per property, one row per value.
    TStoreTransaction transaction(catalog->Store());
    catalog->Store().Exec("delete from cvSearchData where RelatedGUID = :Item and ContentType = 'XMP'",
                          {SqlText("Item", item->GUID())});
    TMacroParams* schemas = xmp->XMPDesign() ? xmp->XMPDesign()->Params() : nullptr;
    // Counts over all schemas, so cMaxXMPRows limits the whole item: after 9990 rows the next
    // property may add at most 10.
    int rows = 0;
    for (int s = 0; schemas && s < schemas->Count(); ++s) {
        TMacroParam* schema = schemas->Items(s);
        if (!schema->HasSubParams()) continue;
        for (int p = 0; p < schema->SubParams()->Count() && rows < cMaxXMPRows; ++p)
            rows += StoreXMPPropertyRows(catalog->Store(), item->GUID(), schema->SubParams()->Items(p), cMaxXMPRows - rows);
    }
    transaction.Commit();
    return true;
}

int StoreXMPPropertyRows(TCatalogStore& store, const std::string& itemGUID, TMacroParam* property, int maxRows) {
    if (!property) return 0;
    const std::string tag = property->ParamCommand();
    if (!IsXMPTagForCatalog(tag)) return 0;
    std::vector<std::string> values;
    // Each element of an array becomes a value of its own, so a property with three keywords can
    // give three rows.
    if (TMacroParam::IsArrayKind(property->ParamType())) {
        for (int e = 0; property->HasArrayContent() && e < property->ArrayContent()->Count(); ++e)
            values.push_back(VarToStr(property->ArrayContent()->Items(e)->Content()));
    } else {
        values.push_back(VarToStr(property->Content()));
    }
    return StoreXMPPropertyRows(store, itemGUID, tag, values, maxRows);
}

void StoreXMPProperty(TCatalog* catalog, TCatalogItem* item, TMacroParam* property) {
    if (!item || !property || (PublicOptions && !PublicOptions->XMPRowStorage())) return;
    StoreXMPPropertyRows(catalog->Store(), item->GUID(), property, cMaxXMPRows);
}

void WriteItemXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool catalogOnly, bool storeTags, bool storeCopy,
                  bool updateDate) {
    if (!item || !xmp) return;
    bool changed = false;
    ResetImageHandlerXMPForUID(item->UID());
    bool mediumPresent = item->MediumLoaded();
    bool writable = false;
    const std::string target = item->XMPFileNameSave();
    if (!catalogOnly) {
        // The packet's values reach the item through a temporary picture. This happens even when
        // the file then proves not to be writable.
        auto picture = MakeOwned<TImageItem>(nullptr);
        item->AssignToImageItem(picture.get(), false);
        picture->MapFromXMP(xmp, false, false);
        item->AssignFromImageItem(picture.get(), false);
        const std::string file = item->FileName();
        const bool isSidecar = AnsiSameText(local_file::WideExtractFileExt(target), ".xmp");
        // Each test below can only withdraw writable, never grant it to an absent file.
        writable = mediumPresent && WideFileExists(file);
        if (writable && WideFileExists(target)) writable = !IsReadOnlyFile(target) && access(target.c_str(), R_OK) == 0;
        if (writable && !isSidecar && (IsReadOnlyFile(file) || access(file.c_str(), R_OK) != 0)) writable = false;
        if (writable && isSidecar && !WideFileExists(target)) writable = CanCreateSidecar(target);
    }
    if (catalogOnly || !writable) {
        if (updateDate) {
            item->SetInSync(item->InSync() - TSyncState{cvcsDBXmp});
            double date = xmp->PhotoDate(false);
            if (date == 0 && mediumPresent && WideFileExists(item->FileName())) date = FileStampGMT(item->FileName(), 0);
            // Dates are compared in millionths of a day, about 0.09 seconds, so rounding noise is
            // not taken for a change.
            if (date != 0 && std::round(date * 1e6) != std::round(item->DateTimeStamp() * 1e6)) {
                item->SetDateTimeStamp(date);
                changed = true;
            }
        }
    } else {
        try {
            if (xmp->Save(target, item->ExifFileName(), item->CanUpdateExif()) == TXMPWriteOutcome::Written) {
                item->SetInSync(item->InSync() + TSyncState{cvcsDBXmp});
                ResetImageHandlerForFile(item->FileName());
            } else {
                item->SetInSync(item->InSync() - TSyncState{cvcsDBXmp});
            }
        } catch (const Exception&) {
            // The file stays as it was and the item out of step.
        }
        // Runs after a failed save too, so the record and the copy's key follow the file as it is
        // now.
        item->UpdateFileInfo();
        if (const double date = xmp->PhotoDate(false); date != 0) item->SetDateTimeStamp(date);
        changed = true;
    }
    if (storeCopy && mediumPresent) item->UpdateMedium();
    // StoreXMPTags stores the copy itself when storeCopy is set, and stores neither copy nor rows
    // for a user without the right to write.
    if (storeTags) StoreXMPTags(catalog, item, xmp, storeCopy);
    else if (storeCopy) StoreCatalogXMP(catalog, item, xmp);
    const bool gpsChanged = ReadGPSFromXMP(item, xmp);
    if (gpsChanged || xmp->HasRecipe() != item->_HasRecipe()) {
        item->Set_HasRecipe(xmp->HasRecipe());
        changed = true;
    }
    if (changed) {
        StoreItemToDataBase(catalog, item, false);
    } else if (updateDate) {
        // The bit of value 1 is first set silently and then cleared with a notice. That way the
        // second call finds a change to report even when the bit was already off.
        UpdateSyncState(catalog->Store(), item->GUID(), 1, 0, false, false);
        item->SetInSync(IntegerToSyncState(UpdateSyncState(catalog->Store(), item->GUID(), 0, 1, false, true)));
    }
}

void WriteItemXMPAll(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool catalogOnly) {
    WriteItemXMP(catalog, item, xmp, catalogOnly, true, true, true);
}

} // namespace zf
