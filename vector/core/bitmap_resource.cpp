/*
 * Builds a bitmap and decodes a named PNG resource into it through LoadBmpFromStream.
 */
#include "vector/core/bitmap_resource.h"

#include "rtl/resource_stream.h"
#include "vector/core/bitmap.h"

namespace zf {

TvxBitmap* vxBitmapFromResource(const std::string& Name, TClass BitmapClass) {
    // Held by Owned so that an exception while loading frees it.
    Owned<TvxBitmap> bitmap(BitmapClass ? As<TvxBitmap>(CreateInstance(BitmapClass)) : Create<TvxBitmap>());
    if (ResourceExists(Name, "PNG")) {
        TResourceStream stream(Name, "PNG");
        bitmap->LoadBmpFromStream(&stream);
    }
    return bitmap.release();
}

} // namespace zf
