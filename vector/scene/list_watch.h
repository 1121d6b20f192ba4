#pragma once
// The kit objects a list refers to without owning them, each watched: when one is freed by whoever owns it
// (a script that made it, or the end of that script's run), the list is told before the memory goes, so
// that neither the list nor the program code that walks it meets the freed object.

#include <functional>
#include <unordered_map>

#include "rtl/list_item_check.h"
#include "rtl/lists.h"
#include "vector/scene/object.h"

namespace zf {

class TvxListWatch {
public:
    // AList: the list, the client its items know it by. AGone runs once for each watched object being freed;
    // it drops every entry of it from the list.
    TvxListWatch(TObject* AList, std::function<void(TvxObject* Gone)> AGone);
    ~TvxListWatch();
    TvxListWatch(const TvxListWatch&) = delete;
    TvxListWatch& operator=(const TvxListWatch&) = delete;

    // The list's notifications: an entry of the item came or went. Watching ends with its last entry.
    void Notify(void* Item, TListNotification Action);
    // The list's check of a new item: EInvalidCast for an object that is no kit object (it could not be
    // watched).
    static void CheckNewItem(TObject* Item);

private:
    TObject* FList;
    std::function<void(TvxObject*)> FGone;
    std::unordered_map<TvxObject*, int> FEntries;
};

// An AGone for a list whose places stay: each entry of Gone becomes nil.
void ClearEntriesOf(TList* List, TObject* Gone);


} // namespace zf
