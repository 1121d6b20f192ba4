#pragma once
// The catalog's own block in a picture's XMP (prefix "ccs"): the item's GUID, the writing program, the label
// tree of its labels, the version references; read back, it rebuilds labels and versions in this catalog.

#include <string>

namespace zf {

class TCatalog;
class TCatalogItem;
class TCatalogItemProps;
class TMacroParam;
class TXMP;

// Writes "ccs:ImageRef", "ccs:AppVersion", "ccs:TimeStamp" and "ccs:TagStructure" of a main item; labels are
// those the keyword writer listed (none: the item's own).
void WriteCatalogBlock(TCatalog* catalog, TXMP* xmp, TCatalogItem* item, TCatalogItemProps* labels);
// Fills the bag with the label tree; whether a node was written.
bool BuildTagStructure(TCatalog* catalog, TCatalogItem* item, TMacroParam* tagStructure, TCatalogItemProps* labels,
                       bool includeAutomatic);
// The version references: "ccs:SubVersions" in the main item's packet; "ccs:ImageRef", "ccs:MainVersionFile"
// and a copy of the main packet's "ccs:TagStructure" in a version's.
void WriteSubVersions(TCatalog* catalog, TXMP* mainXmp, TCatalogItem* main);
void WriteMainVersionFile(TCatalog* catalog, TXMP* versionXmp, TXMP* mainXmp, TCatalogItem* main,
                          TCatalogItem* version);
// Reads the block back; whether a label or version was assigned.
bool ReadCatalogBlock(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);
bool ChangeItemGUID(TCatalog* catalog, const std::string& oldGUID, const std::string& newGUID);

} // namespace zf
