/*
 * Defers an object's destruction to the main queue, capturing a handle instead of the pointer so
 * that an object already gone by then is skipped.
 */
#include "rtl/free_later.h"

#include <cstdint>

#include "rtl/exceptions.h"
#include "rtl/main_queue.h"
#include "rtl/object.h"

namespace zf {

void FreeOnMainLoop(TObject* obj) {
    if (!obj) return;
    const int64_t handle = ObjectHandle(obj);
    ForceQueue([handle] {
        TObject* left = nullptr;
        try {
            left = ObjectFromHandle(handle);
        } catch (const EInvalidCast&) {
            return; // its owner took it along meanwhile
        }
        left->Free();
    });
}

} // namespace zf
