/*
 * Fills and clears the GDI+ entry variables and starts and stops GDI+ through them. InitGdiPlus
 * binds before starting, because the start call is itself a bound entry, and FreeGdiPlus undoes
 * this in reverse. GdiplusLibrary is the loaded flag that turns repeated calls of either into
 * no-ops.
 */
#include "vector/core/gdip_binding.h"

#include "vector/core/gdip_classes.h"

namespace zf {

namespace gdip {
// The type is taken from the function itself. The ::zf:: is needed because inside gdip the plain
// name means the variable.
#define ZF_GDIP_DEFINE_ENTRY(name) decltype(&::zf::name) name = nullptr;
ZF_GDIP_ENTRIES(ZF_GDIP_DEFINE_ENTRY)
#undef ZF_GDIP_DEFINE_ENTRY

TD2D1CreateFactory D2D1CreateFactory = nullptr;
TDWriteCreateFactory DWriteCreateFactory = nullptr;
} // namespace gdip

TModuleHandle GdiplusLibrary = 0;
ULONG_PTR GdiplusToken = 0;
TModuleHandle Direct2DLibrary = 0;
TModuleHandle DirectWriteLibrary = 0;

static void BindEntries(TGdipEntryLookup lookup) {
// One token gives both the variable and the looked-up text. A null lookup clears every entry.
#define ZF_GDIP_BIND_ENTRY(name)                                                                             \
    gdip::name = reinterpret_cast<decltype(gdip::name)>(lookup ? lookup(#name) : nullptr);
    ZF_GDIP_ENTRIES(ZF_GDIP_BIND_ENTRY)
#undef ZF_GDIP_BIND_ENTRY
}

void LoadGdiPlus(TGdipEntryLookup lookup) {
    // The stand-in is part of the program: there is no file to find, so nothing can be planted beside it.
    GdiplusLibrary = GdiplusLinkedLibrary;
    BindEntries(lookup);
}

void UnloadGdiPlus() {
    if (!GdiplusLibrary) return;
    GdiplusLibrary = 0;
    BindEntries(nullptr);
}

void InitGdiPlus() {
    if (GdiplusLibrary) return;
    LoadGdiPlus();
    GdiplusStartupInput input; // version 1, no callback, nothing suppressed
    if (gdip::GdiplusStartup) gdip::GdiplusStartup(&GdiplusToken, &input, nullptr);
}

void FreeGdiPlus() {
    if (!GdiplusLibrary) return;
    // Must come first, while the entries are still bound and GDI+ is running.
    TGPFontFamily::FreeGenericSansSerif();
    if (gdip::GdiplusShutdown) gdip::GdiplusShutdown(GdiplusToken);
    GdiplusToken = 0;
    UnloadGdiPlus();
}

void LoadDirect2D() {
    Direct2DLibrary = 0;
    DirectWriteLibrary = 0;
    gdip::D2D1CreateFactory = nullptr;
    gdip::DWriteCreateFactory = nullptr;
}

void FreeDirect2D() {
    LoadDirect2D();
}

} // namespace zf
