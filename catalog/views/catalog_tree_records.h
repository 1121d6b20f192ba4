#pragma once
// Catalog records as items of a catalog tree: each with the record's picture name and GUID and the
// thumbnail the calling thread's thumbnail database keeps for it.

#include <vector>

namespace zf {

class TCatalogItems;
class TvxCatalogItem;
class TvxCatalogTree;

// One item per record below Parent (at the top for nil); the items made, in order.
std::vector<TvxCatalogItem*> AddCatalogRecords(TvxCatalogTree* Tree, TvxCatalogItem* Parent, TCatalogItems* Records);

} // namespace zf
