#pragma once
// A list that refuses some items before they are stored: one that watches its items takes only what it can
// watch. The script bindings of the plain list ask it before Add, Insert and a write of Items.

#include "rtl/object.h"

namespace zf {

class IListItemCheck {
public:
    // Raises (EInvalidCast) to refuse the item; nil is never asked about.
    virtual void CheckNewItem(TObject* Item) const = 0;

protected:
    ~IListItemCheck() = default;
};

} // namespace zf
