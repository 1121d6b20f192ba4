// The by-name entry table and start-up.

#include "platform/gdiplus/gdiplus_flat.h"

#include <gtest/gtest.h>

namespace zf {
namespace {

// The hits compare the address from the table with the address of the function itself, so a name
// bound to the wrong function fails just as an unbound one does. The misses pin down how strict
// the lookup is.
TEST(GdiplusEntries, NamesGiveTheEntries) {
    EXPECT_EQ(reinterpret_cast<void*>(&GdipCreatePath), GdipEntry("GdipCreatePath"));
    EXPECT_EQ(reinterpret_cast<void*>(&GdiplusStartup), GdipEntry("GdiplusStartup"));
    EXPECT_EQ(reinterpret_cast<void*>(&GdipSetPenLineCap197819), GdipEntry("GdipSetPenLineCap197819"));
    // One letter too many, then the right letters in the wrong case: a name has to match whole and
    // exactly, with no prefix match and no case folding.
    EXPECT_EQ(nullptr, GdipEntry("GdipCreatePathX"));
    EXPECT_EQ(nullptr, GdipEntry("gdipcreatepath"));
    // An empty name and a null pointer are ordinary misses that give null, so a caller may pass on
    // whatever name it holds and test only the result.
    EXPECT_EQ(nullptr, GdipEntry(""));
    EXPECT_EQ(nullptr, GdipEntry(nullptr));
}

// Every entry the kit's object layer calls is bound.
TEST(GdiplusEntries, TheKitsEntriesAreAllThere) {
    // This list is kept by hand and checks presence only, not which function a name leads to. An
    // entry that the object layer starts to call has to be added here too, or its absence from the
    // table goes unnoticed.
    const char* names[] = {
        "GdipAlloc", "GdipFree", "GdiplusStartup", "GdiplusShutdown", "GdipCreateFromHDC",
        "GdipGetImageGraphicsContext", "GdipSetCompositingMode", "GdipSetTextRenderingHint", "GdipSetTextContrast",
        "GdipSetInterpolationMode", "GdipSetSmoothingMode", "GdipSetPixelOffsetMode", "GdipSetWorldTransform",
        "GdipMultiplyWorldTransform", "GdipScaleWorldTransform", "GdipGetDpiX", "GdipDrawLine", "GdipDrawBezier",
        "GdipDrawRectangle", "GdipDrawEllipse", "GdipDrawPath", "GdipGraphicsClear", "GdipFillRectangle",
        "GdipFillPath", "GdipDrawString", "GdipMeasureCharacterRanges", "GdipDrawImageI", "GdipDrawImageRectI",
        "GdipDrawImageRectRect", "GdipSetClipRegion", "GdipSetClipRect", "GdipResetClip", "GdipSaveGraphics",
        "GdipRestoreGraphics", "GdipDeleteGraphics", "GdipCreatePen1", "GdipCreatePen2", "GdipSetPenWidth",
        "GdipSetPenLineCap197819", "GdipSetPenLineJoin", "GdipSetPenDashStyle", "GdipSetPenDashOffset",
        "GdipSetPenDashArray", "GdipDeletePen", "GdipCloneBrush", "GdipDeleteBrush", "GdipCreateSolidFill",
        "GdipCreateTexture", "GdipCreateTextureIA", "GdipScaleTextureTransform", "GdipSetTextureWrapMode",
        "GdipCreateLineBrush", "GdipSetLinePresetBlend", "GdipScaleLineTransform", "GdipSetLineWrapMode",
        "GdipCreatePathGradientFromPath", "GdipSetPathGradientPresetBlend", "GdipSetPathGradientTransform",
        "GdipSetPathGradientWrapMode", "GdipCreateMatrix2", "GdipShearMatrix", "GdipDeleteMatrix",
        "GdipCreateRegion", "GdipCreateRegionPath", "GdipSetEmpty", "GdipCombineRegionRect", "GdipGetRegionBounds",
        "GdipDeleteRegion", "GdipCreatePath", "GdipStartPathFigure", "GdipClosePathFigure", "GdipAddPathLine",
        "GdipAddPathBezier", "GdipAddPathEllipse", "GdipAddPathString", "GdipGetPointCount", "GdipGetPathData",
        "GdipIsVisiblePathPoint", "GdipDeletePath", "GdipCreateStringFormat", "GdipSetStringFormatFlags",
        "GdipGetStringFormatFlags", "GdipSetStringFormatAlign", "GdipSetStringFormatLineAlign",
        "GdipSetStringFormatTrimming", "GdipSetStringFormatMeasurableCharacterRanges",
        "GdipGetStringFormatMeasurableCharacterRangeCount", "GdipDeleteStringFormat", "GdipCreateFontFamilyFromName",
        "GdipCloneFontFamily", "GdipIsStyleAvailable", "GdipGetGenericFontFamilySansSerif", "GdipDeleteFontFamily",
        "GdipCreateFont", "GdipDeleteFont", "GdipNewPrivateFontCollection", "GdipPrivateAddMemoryFont",
        "GdipDeletePrivateFontCollection", "GdipCreateImageAttributes", "GdipSetImageAttributesColorMatrix",
        "GdipDisposeImageAttributes", "GdipLoadImageFromStreamICM", "GdipLoadImageFromStream", "GdipSaveImageToFile",
        "GdipSaveImageToStream", "GdipGetImageWidth", "GdipGetImageHeight", "GdipGetImageHorizontalResolution",
        "GdipGetImageVerticalResolution", "GdipGetImageThumbnail", "GdipImageRotateFlip", "GdipDisposeImage",
        "GdipCreateBitmapFromStreamICM", "GdipCreateBitmapFromStream", "GdipCreateBitmapFromScan0",
        "GdipBitmapLockBits", "GdipBitmapUnlockBits", "GdipBitmapSetResolution", "GdipGetImageEncodersSize",
        "GdipGetImageEncoders",
    };
    // Missing names are gathered instead of failing at the first one, so that a single run reports
    // every gap. With GdipAlloc and GdipFree unbound the message would end in "not bound:
    // GdipAlloc GdipFree".
    std::string missing;
    for (const char* name : names)
        if (!GdipEntry(name)) missing += std::string(" ") + name;
    // An empty string means that each lookup gave a non-null address.
    EXPECT_TRUE(missing.empty()) << "not bound:" << missing;
}

TEST(GdiplusEntries, StartupAndShutdown) {
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // A fatal check, because the shutdown below needs the token that this call writes. The third
    // argument, the output structure, may be null with the default input.
    ASSERT_EQ(Ok, GdiplusStartup(&token, &input, nullptr));
    EXPECT_NE(0u, token);
    GdiplusShutdown(token);
    // Only the version differs from the default input that was accepted above, so the refusal can
    // come from nothing else.
    GdiplusStartupInput wrongVersion;
    wrongVersion.GdiplusVersion = 7;
    EXPECT_EQ(UnsupportedGdiplusVersion, GdiplusStartup(&token, &wrongVersion, nullptr));
    // The input is valid here, which leaves the missing place for the token as the sole reason for
    // the refusal.
    EXPECT_EQ(InvalidParameter, GdiplusStartup(nullptr, &input, nullptr));
    // The one successful start-up has already been shut down at this point, so the test also
    // expects allocation to work without a token of its own being active.
    void* block = GdipAlloc(64);
    ASSERT_NE(nullptr, block);
    GdipFree(block);
}

} // namespace
} // namespace zf
