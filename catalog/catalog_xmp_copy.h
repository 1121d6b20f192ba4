#pragma once
// The catalog's copy of an item's XMP (its data blob "XMP", keyed by the file's time stamp when it was stored
// and marked while the file still has to be written), loading an item's packet from the copy or the file,
// and writing a packet into the file together with the catalog record.

#include <string>

namespace zf {

// The most XMP values kept as search rows of one item.
inline constexpr int cMaxXMPRows = 10000;

class TCatalog;
class TCatalogStore;
class TMacroParam;
class TCatalogItem;
class TXMP;

// An existing file that cannot be written.
bool IsReadOnlyFile(const std::string& name);
bool HasCatalogXMP(TCatalog* catalog, TCatalogItem* item);
// The copy's hash key; a text of the one character with code 0 without a copy.
void GetCatalogXMPHashKey(TCatalog* catalog, TCatalogItem* item, std::string& key);
bool LoadCatalogXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, const std::string& filter, bool& marked);
bool StoreCatalogXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);
// A time stamp as the copy's hash key: "yyyymmddhhnnss".
std::string XMPHashKeyOf(double fileStamp);
// The item's packet from the copy (useCached, an absent medium or an unwritable target, or a file that did
// not change since the copy) or from the file.
void LoadItemXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool useCached, bool keepRaw,
                 const std::string& filter);
void CatalogSyncRatingLabel(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool useCached);
// Writes the copy (or the given packet) into the file when the file can take it; whether it could.
bool WriteCatalogXMPToFile(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool force);
void WriteItemXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool catalogOnly, bool storeTags, bool storeCopy,
                  bool updateDate);
void WriteItemXMPAll(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool catalogOnly);
// The copy (withCopy) and the catalog's search rows of the packet's kept properties; false without rights.
bool StoreXMPTags(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, bool withCopy);
// One property of a packet as the item's search rows (when it is kept in the catalog), at most maxRows values;
// the number stored.
int StoreXMPPropertyRows(TCatalogStore& store, const std::string& itemGUID, TMacroParam* property, int maxRows);
// The same for one property when the options keep XMP rows.
void StoreXMPProperty(TCatalog* catalog, TCatalogItem* item, TMacroParam* property);
// The packet's GPS position into the item; true when the item changed.
bool ReadGPSFromXMP(TCatalogItem* item, TXMP* xmp);

} // namespace zf
