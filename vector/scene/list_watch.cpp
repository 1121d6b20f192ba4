/*
 * Counts the entries a list has for each kit object and keeps one free notification per object
 * while that count is above zero, so that the callback can drop the entries before the object
 * goes.
 */
#include "vector/scene/list_watch.h"

namespace zf {

TvxListWatch::TvxListWatch(TObject* AList, std::function<void(TvxObject*)> AGone)
    : FList(AList), FGone(std::move(AGone)) {}

TvxListWatch::~TvxListWatch() {
    for (auto& [item, count] : FEntries) item->RemoveFreeNotify(FList);
}

void TvxListWatch::Notify(void* Item, TListNotification Action) {
    auto* item = dynamic_cast<TvxObject*>(static_cast<TObject*>(Item));
    if (!item) return; // refused by CheckNewItem before it was stored
    if (Action == lnAdded) {
        // A new map entry starts at 0, so the first arrival alone asks for the notification; a
        // second entry of the same object just raises the count to 2.
        if (FEntries[item]++ == 0)
            item->AddFreeNotify(FList, [this](TvxObject* Sender) {
                // Its entries go through Notify, which lets go of it with the last one.
                FGone(Sender);
                // Nothing of the freed object may stay in the map, or the destructor would call
                // into it.
                FEntries.erase(Sender);
            });
        return;
    }
    auto it = FEntries.find(item);
    if (it == FEntries.end() || --it->second > 0) return;
    FEntries.erase(it);
    item->RemoveFreeNotify(FList);
}

void ClearEntriesOf(TList* List, TObject* Gone) {
    for (int i = 0; i < List->Count(); ++i)
        if (List->Items(i) == Gone) List->SetItems(i, nullptr);
}

void TvxListWatch::CheckNewItem(TObject* Item) {
    if (!dynamic_cast<TvxObject*>(Item)) throw EInvalidCast("The list keeps only kit objects, not " + Item->ClassName());
}

} // namespace zf
