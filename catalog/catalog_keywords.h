#pragma once
// Keywords, rating and colour label between the catalog and a picture's XMP: the keyword texts made from an
// item's labels ("dc:subject", "lr:hierarchicalSubject"), keywords read back into label assignments (by
// name or by path, creating missing labels), and "xap:Rating" and "xap:Label" against Rating and cvLabel.

#include <string>
#include <vector>

#include "model/small_settings.h"

namespace zf {

class TCatalog;
class TCatalogItem;
class TCatalogItemProp;
class TCatalogItemProps;
class TXMP;

// Keyword lists of outside packets are cut to this many entries.
inline constexpr int cMaxPacketKeywords = 10000;

// Each label's Name becomes its path: category, ancestors and name joined by separator (a label without
// category: separator, ancestors and name); withBrackets gives "name (path)".
void FillLabelPathNames(TCatalog* catalog, TCatalogItemProps* labels, const std::string& separator,
                        bool withBrackets);
// The labels of the item's main record to be written and their keyword texts.
void BuildKeywordList(TCatalog* catalog, TCatalogItem* item, TXMPSyncWriteSettings* settings,
                      TCatalogItemProps* labels, std::vector<std::string>& keywords);
// Writes the keywords, "lr:hierarchicalSubject", "xap:Rating" and "xap:Label" of a main item into packet.
void WriteKeywordsToXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, TXMPSyncWriteSettings* settings);
// The packet's keywords into label assignments of the item's main record.
void ReadKeywordsFromXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp, TXMPSyncReadSettings* settings);
void AssignKeywordText(TCatalog* catalog, TCatalogItem* item, const std::string& categoryGUID,
                       TXMPSyncKeywordSetting mode, const std::string& separator, bool asPaths,
                       const std::string& text);
// ResolvePropPath inside the "Sync Lock".
bool ResolveLabelPath(TCatalog* catalog, const std::string& path, TCatalogItemProp* label, bool create,
                      const std::string& separator);
// A dotted label of the item becomes the label its path names.
void RelocateDottedLabel(TCatalog* catalog, TCatalogItem* item, TCatalogItemProp* label,
                         const std::string& storeCategoryName, const std::string& separator);
// The IPTC keywords of the item's picture file added to the packet's "dc:subject" (each once, ignoring case).
void MergeIPTCKeywords(TCatalogItem* item, TXMP* xmp);
// "xap:Rating" and "xap:Label" into the item (in memory); with merge only into empty catalog values.
void ReadRatingAndLabelFromXMP(TCatalogItem* item, TXMP* xmp, bool merge);
// After a picture's own packet was read: empty catalog values from the packet (the item is then stored),
// else the packet completed from the catalog.
void CompleteRatingAndLabel(TCatalog* catalog, TCatalogItem* item, TXMP* xmp);

} // namespace zf
