#pragma once
// A downcast decided by the class information instead of the C++ type information: the walk up the
// ClassParent chain compares pointers, while dynamic_cast compares type names text by text at every level
// it passes (the framework asks "is the owner a model?" for every object made or freed in a list).
// T must declare itself with ZF_CLASS and be a single-inheritance descendant of the pointer's type; any
// descendant of T, declared or not, is recognised, since an undeclared class reports its nearest declared
// ancestor.

#include <type_traits>

#include "rtl/object.h"

namespace zf {

template <class T, class S>
T* ClassCast(S* obj) {
    static_assert(std::is_base_of_v<S, T> && std::is_base_of_v<TObject, T>);
    if (!obj) return nullptr;
    const TClass target = T::StaticClass();
    for (TClass c = obj->ClassType(); c; c = c->ClassParent)
        if (c == target) return static_cast<T*>(obj);
    return nullptr;
}

} // namespace zf
