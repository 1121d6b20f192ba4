#pragma once
// TWatchedRef: a reference to an object someone else owns and may free at any time. It keeps the object's
// handle beside the pointer and reads nullptr once the object is gone, so its holder never reaches a freed
// object.

#include <cstdint>

#include "rtl/exceptions.h"
#include "rtl/object.h"

namespace zf {

template <class T>
class TWatchedRef {
public:
    TWatchedRef() = default;
    explicit TWatchedRef(T* object) { Set(object); }

    void Set(T* object) {
        FObject = object;
        FHandle = ObjectHandle(object);
    }
    // The object while it lives; nullptr when none was given or it was freed since.
    T* Get() const {
        if (!FHandle) return nullptr;
        try {
            return ObjectFromHandle(FHandle) == FObject ? FObject : nullptr;
        } catch (const EInvalidCast&) {
            return nullptr;
        }
    }

private:
    T* FObject = nullptr;
    int64_t FHandle = 0;
};

} // namespace zf
