#pragma once
// Synchronisation of catalog items with their pictures' XMP: the commands (decide, read, read letting the
// catalog win, write), the read and the write flows with the item's versions, and the sync-state bits that
// record what is in step.

#include "catalog/catalog_base.h"
#include "model/model_base.h"
#include "model/small_settings.h"

namespace zf {

class TCatalog;
class TCatalogItem;
class TCatalogItems;
class TXMP;

// The item's (or version's) row and object: InSync := (InSync + set) - clear; "ItemsSyncStateChanged" when it
// changed and notify is on.
void SetSyncState(TCatalog* catalog, TCatalogItem* item, TSyncState set, TSyncState clear, bool allVersions,
                  bool notify);
// With queue, hands the request to the sync queue (and with startQueue runs it); the queue's answer, false
// without a queue. Otherwise runs the command on the calling thread; true when it ran.
bool SynchronizeItem(TCatalog* catalog, TCatalogItem* item, TXMPSyncReadSettings* read, TXMPSyncWriteSettings* write,
                     bool useCached, TXMPSyncCommand command, bool queue = false, bool startQueue = false);
// With queue, queues every item (last to first, so they run in list order) with the command; true. Otherwise
// each item with the automatic command; whether all ended in step.
bool SynchronizeItems(TCatalog* catalog, TCatalogItems* items, TXMPSyncReadSettings* read,
                      TXMPSyncWriteSettings* write, bool useCached, bool queue = false, bool startQueue = false,
                      TXMPSyncCommand command = scAuto);
// Whether the item ended in step.
bool SynchronizeItemAuto(TCatalog* catalog, TCatalogItem* item, TXMPSyncReadSettings* read,
                         TXMPSyncWriteSettings* write, bool useCached);
// The packet (or the file's, when none is given) read into the catalog.
bool ReadItemFromXMP(TCatalog* catalog, TCatalogItem* item, TXMPSyncReadSettings* read, TXMP* xmp);
// The catalog's data of the item's main record and its versions written into their packets.
void WriteItemToXMP(TCatalog* catalog, TCatalogItem* item, TXMPSyncWriteSettings* write, bool catalogOnly,
                    bool syncFlag);

} // namespace zf
