#pragma once
// A picture's areas in XMP: written as regions of the "mwg-rs" format (centre, width and height of each area
// in the picture's stored orientation, with the dimensions they refer to), read from the "MP:RegionInfo"
// regions of other programs.

namespace zf {

class TCatalog;
class TCatalogItem;
class TMacroParam;
class TXMP;

// Regions read from outside packets are cut to this many.
inline constexpr int cMaxPacketRegions = 1000;

// Writes "mwg-rs:Regions" from the item's areas that know their dimensions, or removes it without them; an
// item that has areas drops a legacy "ccs:AreaTags" bag.
void WriteRegionsToXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);
// Stores the "MP:RegionInfo" regions as detected face areas; true when one was stored.
bool ReadMPRegions(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);

// The packet's "mwg-rs:Regions" as the item's areas (coordinates clamped to 0..1); a region that the item has
// already is not stored again. The number stored.
int StoreRegionsAsAreas(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);
// The legacy "ccs:AreaTags" of the catalog block: the item's areas are replaced by them.
bool ReadAreaTags(TCatalog* catalog, TCatalogItem* item, TMacroParam* areaTags);

} // namespace zf
