// Image attributes: the colour matrices applied to images drawn and to textures made with them.

#include "platform/gdiplus/gdiplus_objects.h"

#include <algorithm>
#include <cmath>

namespace zf {

GpStatus GdipCreateImageAttributes(GpImageAttributes** imageattr) {
    if (!imageattr) return InvalidParameter;
    *imageattr = new GpImageAttributes;
    return Ok;
}

GpStatus GdipDisposeImageAttributes(GpImageAttributes* imageattr) {
    // Null is answered with an error, not accepted silently as delete would.
    if (!imageattr) return InvalidParameter;
    delete imageattr;
    return Ok;
}

GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* imageattr, ColorAdjustType type,
                                           BOOL enableFlag, const ColorMatrix* colorMatrix,
                                           const ColorMatrix* grayMatrix, ColorMatrixFlags flags) {
    if (!imageattr || type < ColorAdjustTypeDefault || type >= ColorAdjustTypeCount) return InvalidParameter;
    // The type was checked above because it is the index into the array of settings.
    ColorMatrixSetting& setting = imageattr->FColorMatrix[type];
    if (!enableFlag) {
        // Clearing: the type falls back to the default type's adjustment again.
        setting = ColorMatrixSetting{};
        return Ok;
    }
    // Everything is checked before the first write, so a rejected call leaves the earlier setting
    // in force.
    if (!colorMatrix || flags < ColorMatrixFlagsDefault || flags > ColorMatrixFlagsAltGray)
        return InvalidParameter;
    if (flags == ColorMatrixFlagsAltGray && !grayMatrix) return InvalidParameter;
    setting.FEnabled = true;
    // Both matrices are copied, so the caller may free or change its own afterwards.
    setting.FMatrix = *colorMatrix;
    setting.FHasGrayMatrix = grayMatrix != nullptr;
    setting.FGrayMatrix = grayMatrix ? *grayMatrix : ColorMatrix{};
    setting.FFlags = flags;
    return Ok;
}

// The matrix works on straight colours scaled to 0..1 as a row vector (r, g, b, a, 1).
static ARGB ApplyMatrix(const ColorMatrix& m, ARGB c) {
    const float in[4] = {((c >> 16) & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, (c & 0xff) / 255.0f,
                         (c >> 24) / 255.0f};
    uint32_t out[4];
    for (int j = 0; j < 4; ++j) {
        // The fifth input is a constant 1, so row 4 is simply added. With an identity matrix and
        // m[4][0] = 0.2, red 64 becomes 64 + 51 = 115, while red 250 would reach 301 and is
        // clamped to 255.
        float v = m.m[4][j];
        for (int i = 0; i < 4; ++i)
            v += in[i] * m.m[i][j];
        out[j] = uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

void ApplyImageAttributes(const GpImageAttributes& attributes, ColorAdjustType type, uint32_t* pixels,
                          INT width, INT height, INT strideInPixels) {
    if (type < ColorAdjustTypeDefault || type >= ColorAdjustTypeCount) return;
    const ColorMatrixSetting* setting = &attributes.FColorMatrix[type];
    // A type without a setting of its own uses the default type's; if that is off too, the pixels
    // stay untouched.
    if (!setting->FEnabled) setting = &attributes.FColorMatrix[ColorAdjustTypeDefault];
    if (!setting->FEnabled) return;
    for (INT y = 0; y < height; ++y) {
        // Widened before multiplying, so that the offset of a far row does not overflow INT.
        uint32_t* row = pixels + ptrdiff_t(y) * strideInPixels;
        for (INT x = 0; x < width; ++x) {
            // Premultiplied channels are already scaled by alpha, so the matrix would give wrong
            // colours for translucent pixels.
            const ARGB c = UnpremultiplyPargb(row[x]);
            const uint32_t r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
            // Judged on the straight colour, alpha aside: 0x80808080 counts as gray, 0x80808180
            // does not.
            const bool gray = r == g && g == b;
            const ColorMatrix* m = &setting->FMatrix;
            // Skipped before anything is written, so the pixel keeps its exact value without a
            // rounding trip.
            if (gray && setting->FFlags == ColorMatrixFlagsSkipGrays) continue;
            if (gray && setting->FFlags == ColorMatrixFlagsAltGray) m = &setting->FGrayMatrix;
            row[x] = PremultiplyArgb(ApplyMatrix(*m, c));
        }
    }
}

} // namespace zf
