#pragma once
// The kit's binding of the GDI+ flat entries. The kit never calls a Gdip* function directly: the object layer
// (gdip_classes.h), the canvas and the codec call through the entry variables declared here, each bound by
// its exported name and nil until bound.
//
// Where the entries come from: the GDI+ stand-in of platform/gdiplus is linked into the program, and
// LoadGdiPlus binds its entries through GdipEntry. No library file is ever searched for in the program's
// folder or in folders relative to it: a file planted there could not take over the kit's drawing.
//
// A missing name leaves its variable nil and binding goes on. A call through a nil entry is not made: the
// object layer answers it with the status GdiplusNotInitialized, so a kit without GDI+ draws nothing rather
// than crashing.
//
// Start-up and shut-down run on the main thread (the kit's start and end); the variables are written only
// there and read everywhere afterwards.

#include <cstdint>

#include "platform/gdiplus/gdiplus_flat.h"

namespace zf {

// Every entry the kit calls, by family.
// clang-format off
#define ZF_GDIP_ENTRIES(X)                                                                                     \
    /* memory, start-up and device contexts */                                                                 \
    X(GdipAlloc) X(GdipFree) X(GdiplusStartup) X(GdiplusShutdown) X(GdipCreateHdcForCairo)                    \
    X(GdipReleaseHdcForCairo)                                                                                  \
    /* graphics */                                                                                             \
    X(GdipCreateFromHDC) X(GdipGetImageGraphicsContext) X(GdipDeleteGraphics) X(GdipSetCompositingMode)        \
    X(GdipSetTextRenderingHint) X(GdipSetTextContrast) X(GdipSetInterpolationMode) X(GdipSetSmoothingMode)     \
    X(GdipSetPixelOffsetMode) X(GdipSetWorldTransform) X(GdipMultiplyWorldTransform)                           \
    X(GdipScaleWorldTransform) X(GdipGetDpiX) X(GdipDrawLine) X(GdipDrawBezier) X(GdipDrawRectangle)           \
    X(GdipDrawEllipse) X(GdipDrawPath) X(GdipGraphicsClear) X(GdipFillRectangle) X(GdipFillPath)               \
    X(GdipDrawString) X(GdipMeasureCharacterRanges) X(GdipDrawImageI) X(GdipDrawImageRectI)                    \
    X(GdipDrawImageRectRect) X(GdipSetClipRegion) X(GdipSetClipRect) X(GdipResetClip) X(GdipSaveGraphics)      \
    X(GdipRestoreGraphics)                                                                                     \
    /* pens */                                                                                                 \
    X(GdipCreatePen1) X(GdipCreatePen2) X(GdipDeletePen) X(GdipSetPenWidth) X(GdipSetPenLineCap197819)         \
    X(GdipSetPenLineJoin) X(GdipSetPenDashStyle) X(GdipSetPenDashOffset) X(GdipSetPenDashArray)                \
    /* brushes */                                                                                              \
    X(GdipCloneBrush) X(GdipDeleteBrush) X(GdipCreateSolidFill) X(GdipCreateTexture) X(GdipCreateTextureIA)    \
    X(GdipScaleTextureTransform) X(GdipSetTextureWrapMode) X(GdipCreateLineBrush) X(GdipSetLinePresetBlend)   \
    X(GdipScaleLineTransform) X(GdipSetLineWrapMode) X(GdipCreatePathGradientFromPath)                        \
    X(GdipSetPathGradientPresetBlend) X(GdipSetPathGradientTransform) X(GdipSetPathGradientWrapMode)          \
    /* matrices and regions */                                                                                 \
    X(GdipCreateMatrix2) X(GdipShearMatrix) X(GdipDeleteMatrix) X(GdipCreateRegion) X(GdipCreateRegionPath)    \
    X(GdipDeleteRegion) X(GdipSetEmpty) X(GdipCombineRegionRect) X(GdipGetRegionBounds)                        \
    /* paths */                                                                                                \
    X(GdipCreatePath) X(GdipDeletePath) X(GdipStartPathFigure) X(GdipClosePathFigure) X(GdipAddPathLine)       \
    X(GdipAddPathBezier) X(GdipAddPathEllipse) X(GdipAddPathString) X(GdipGetPointCount) X(GdipGetPathData)    \
    X(GdipIsVisiblePathPoint)                                                                                  \
    /* string formats */                                                                                       \
    X(GdipCreateStringFormat) X(GdipDeleteStringFormat) X(GdipSetStringFormatFlags)                            \
    X(GdipGetStringFormatFlags) X(GdipSetStringFormatAlign) X(GdipSetStringFormatLineAlign)                    \
    X(GdipSetStringFormatTrimming) X(GdipSetStringFormatMeasurableCharacterRanges)                             \
    X(GdipGetStringFormatMeasurableCharacterRangeCount)                                                        \
    /* fonts, families and collections */                                                                      \
    X(GdipCreateFontFamilyFromName) X(GdipCloneFontFamily) X(GdipDeleteFontFamily) X(GdipIsStyleAvailable)     \
    X(GdipGetGenericFontFamilySansSerif) X(GdipCreateFont) X(GdipDeleteFont) X(GdipNewPrivateFontCollection)   \
    X(GdipDeletePrivateFontCollection) X(GdipPrivateAddMemoryFont)                                             \
    /* image attributes, images, bitmaps and encoders */                                                       \
    X(GdipCreateImageAttributes) X(GdipDisposeImageAttributes) X(GdipSetImageAttributesColorMatrix)            \
    X(GdipLoadImageFromStream) X(GdipLoadImageFromStreamICM) X(GdipSaveImageToFile) X(GdipSaveImageToStream)   \
    X(GdipDisposeImage) X(GdipGetImageWidth) X(GdipGetImageHeight) X(GdipGetImageHorizontalResolution)         \
    X(GdipGetImageVerticalResolution) X(GdipGetImageThumbnail) X(GdipImageRotateFlip)                          \
    X(GdipCreateBitmapFromStream) X(GdipCreateBitmapFromStreamICM) X(GdipCreateBitmapFromScan0)                \
    X(GdipBitmapLockBits) X(GdipBitmapUnlockBits) X(GdipBitmapSetResolution) X(GdipGetImageEncodersSize)       \
    X(GdipGetImageEncoders)
// clang-format on

// The entry variables live in their own namespace: their names are the exports', which the stand-in also
// declares as functions in zf. Call them qualified (gdip::GdipCreatePath) and only after checking for nil.
namespace gdip {
#define ZF_GDIP_DECLARE_ENTRY(name) extern decltype(&::zf::name) name;
ZF_GDIP_ENTRIES(ZF_GDIP_DECLARE_ENTRY)
#undef ZF_GDIP_DECLARE_ENTRY

// The factory functions of Direct2D and DirectWrite. Neither exists here, so they stay nil.
using TD2D1CreateFactory = HRESULT (*)(int32_t factoryType, const GUID* iid, const void* options,
                                       void** factory);
using TDWriteCreateFactory = HRESULT (*)(int32_t factoryType, const GUID* iid, void** factory);
extern TD2D1CreateFactory D2D1CreateFactory;
extern TDWriteCreateFactory DWriteCreateFactory;
} // namespace gdip

// A module handle: 0 while not loaded. GdiplusLibrary is GdiplusLinkedLibrary while the stand-in is bound.
using TModuleHandle = uintptr_t;
inline constexpr TModuleHandle GdiplusLinkedLibrary = 1;
extern TModuleHandle GdiplusLibrary;
extern ULONG_PTR GdiplusToken;
extern TModuleHandle Direct2DLibrary;
extern TModuleHandle DirectWriteLibrary;

// Looks an entry up by its exported name; nullptr when there is none.
using TGdipEntryLookup = void* (*)(const char* name);

// Binds every entry by name through lookup (the linked stand-in's table unless a test gives its own) and sets
// GdiplusLibrary. An entry the lookup does not know stays nil.
void LoadGdiPlus(TGdipEntryLookup lookup = &GdipEntry);
// Clears every entry and GdiplusLibrary; nothing when not loaded.
void UnloadGdiPlus();
// Loads (when not loaded yet) and starts GDI+; nothing when GdiplusLibrary is already set. The start-up
// status is not examined: a failed start shows as failing calls.
void InitGdiPlus();
// Frees the cached generic sans-serif family, shuts GDI+ down and unloads it; nothing when not loaded. Every
// object of the object layer must be freed before.
void FreeGdiPlus();
// Direct2D and DirectWrite: nothing draws with them and neither exists here, so LoadDirect2D leaves both
// libraries 0 and both factories nil; FreeDirect2D clears them again.
void LoadDirect2D();
void FreeDirect2D();

} // namespace zf
