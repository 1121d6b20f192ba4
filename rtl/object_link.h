#pragma once
// A reference that watches its object instead of holding it: it reads nullptr once the object is freed.
// It keeps the object's handle (ObjectHandle), which no later object takes.

#include <cstdint>

#include "rtl/exceptions.h"
#include "rtl/object.h"

namespace zf {

template <class T>
class TObjectLink {
public:
    TObjectLink() = default;
    TObjectLink(T* obj) : FHandle(ObjectHandle(obj)) {} // NOLINT: a plain pointer converts, as a field did
    TObjectLink& operator=(T* obj) {
        FHandle = ObjectHandle(obj);
        return *this;
    }
    // The object, or nullptr when none was set or it was freed since.
    T* Get() const {
        if (FHandle == 0) return nullptr;
        try {
            return static_cast<T*>(ObjectFromHandle(FHandle));
        } catch (const EInvalidCast&) {
            return nullptr;
        }
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    int64_t FHandle = 0;
};

} // namespace zf
