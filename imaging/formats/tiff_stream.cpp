/*
 * Lets libtiff work on a TStream by passing the stream pointer itself as the library's client
 * handle, which each callback casts back. The callbacks that touch the stream catch its
 * exceptions, because none may unwind through the C library. Messages take a separate path: the
 * two installed handlers look up their global hook at the moment of each message, so a hook may be
 * set before or after the handlers are installed.
 */
#include "imaging/formats/tiff_stream.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include <tiffio.h>

#include "rtl/streams.h"

namespace zf {

TTIFFMessageHook TIFFWarningHook;
TTIFFMessageHook TIFFErrorHook;

namespace {

TStream* StreamOf(thandle_t handle) {
    return static_cast<TStream*>(handle);
}

tmsize_t StreamRead(thandle_t handle, void* buffer, tmsize_t size) {
    try {
        return tmsize_t(StreamOf(handle)->Read(buffer, size));
    } catch (...) {
        return 0;
    }
}

tmsize_t StreamWrite(thandle_t handle, void* buffer, tmsize_t size) {
    try {
        return tmsize_t(StreamOf(handle)->Write(buffer, size));
    } catch (...) {
        return 0;
    }
}

toff_t StreamSeek(thandle_t handle, toff_t offset, int whence) {
    // All bits set marks an invalid offset; cast to int64_t it would become a seek to -1.
    if (offset == toff_t(-1)) return toff_t(-1);
    TSeekOrigin origin = whence == SEEK_CUR ? soCurrent : whence == SEEK_END ? soEnd : soBeginning;
    try {
        return toff_t(StreamOf(handle)->Seek(int64_t(offset), origin));
    } catch (...) {
        return 0;
    }
}

// Reports success and leaves the stream open, since the caller still owns it.
int StreamClose(thandle_t) {
    return 0;
}

toff_t StreamSize(thandle_t handle) {
    try {
        return toff_t(StreamOf(handle)->Size());
    } catch (...) {
        return 0;
    }
}

int StreamMap(thandle_t, void** base, toff_t* size) {
    *base = nullptr;
    *size = 0;
    // Zero means nothing was mapped, so the library falls back on the read callback.
    return 0;
}

void StreamUnmap(thandle_t, void*, toff_t) {}

// Formats the library's message (measuring first) and hands it to the hook.
void Forward(const TTIFFMessageHook& hook, const char* module, const char* format, va_list args) {
    if (!hook) return;
    va_list measure;
    // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the real
    // formatting.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return;
    std::vector<char> text(size_t(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    hook(module ? module : "", std::string(text.data(), size_t(length)));
}

void WarningHandler(const char* module, const char* format, va_list args) {
    Forward(TIFFWarningHook, module, format, args);
}

void ErrorHandler(const char* module, const char* format, va_list args) {
    Forward(TIFFErrorHook, module, format, args);
}

} // namespace

tiff* TIFFOpenStream(TStream* Stream, const char* Mode) {
    TIFF* handle = TIFFClientOpen("Stream", Mode, static_cast<thandle_t>(Stream), StreamRead, StreamWrite,
                                  StreamSeek, StreamClose, StreamSize, StreamMap, StreamUnmap);
    return handle;
}

void InitTIFFStreams() {
    TIFFSetWarningHandler(WarningHandler);
    TIFFSetErrorHandler(ErrorHandler);
}

} // namespace zf
