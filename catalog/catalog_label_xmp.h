#pragma once
// What an item's labels put into its XMP beside the keywords: the persons shown, the event, the values of
// label links (XMP properties that receive a label's name), the stored values a label applies, and a GPS
// position taken from geotagged labels.

#include <string>

namespace zf {

class TCatalog;
class TCatalogItem;
class TCatalogItemProp;
class TCatalogItemProps;
class TXMP;
class TXMPSyncWriteSettings;

// labels: the keyword writer's list (with the upper levels it added, "A").
void WriteLabelMetadataToXMP(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* labels,
                             TXMPSyncWriteSettings* settings, TXMP* xmp);
void WritePersonsToXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);
void WriteEventToXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);
void WriteLabelLinks(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* labels, TXMP* xmp);
void WriteGPSFromLabels(TCatalog* catalog, TCatalogItem* item, TCatalogItemProps* labels, TXMP* xmp);
// link: property names joined by "."; the text goes into the last. False when a part has no definition.
bool WriteLinkValue(TXMP* xmp, const std::string& link, const std::string& text);
void ApplyLabelProperties(TCatalog* catalog, TCatalogItemProp* label, TCatalogItem* item, TXMP* xmp);

} // namespace zf
