// Start-up, shut-down and the GDI+ heap. Nothing needs starting here: Cairo, Pango and the codecs are ready
// on first use, so GdiplusStartup checks its input and hands out a token.

#include "platform/gdiplus/gdiplus_flat.h"

#include <cstdlib>

namespace zf {

void* GdipAlloc(size_t size) { return std::malloc(size == 0 ? 1 : size); }

void GdipFree(void* ptr) { std::free(ptr); }

GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
    if (!token || !input) return InvalidParameter;
    if (input->GdiplusVersion < 1 || input->GdiplusVersion > 2) return UnsupportedGdiplusVersion;
    // The output record is only for callers that suppress the background thread.
    if (input->SuppressBackgroundThread && !output) return InvalidParameter;
    if (output) {
        output->NotificationHook = nullptr;
        output->NotificationUnhook = nullptr;
    }
    *token = 1;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

} // namespace zf
