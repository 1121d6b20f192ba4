#pragma once
// Searches through the metadata lists, whose items are all of the list's own item class: each item is taken
// as the list hands it out (ItemAccessed sees it), without a checked cast and a virtual call per look.

#include "framework/om_class.h"

namespace zf {

// The first item of list, in index order, that accepts takes; nullptr when none does.
template <class T, class F>
T* FirstListItem(const TOMClass* list, F accepts) {
    for (int i = 0, count = list->Count(); i < count; ++i) {
        auto* item = static_cast<T*>(list->TOMClass::Items(i));
        if (accepts(item)) return item;
    }
    return nullptr;
}

} // namespace zf
