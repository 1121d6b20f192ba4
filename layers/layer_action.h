/*
 * Defines the codes that tell listeners what kind of change took place, with their names and a set
 * type over them. Settings objects and layers store such a code before they call out, and a group
 * layer takes over the code of the sub-layer that changed. ActionText then turns the code into
 * text for display.
 */
#pragma once
// TvxLayerAction: the one-byte kind of a change of a layer, of its effects or of the whole picture. A layer
// sets it before it reports a change; the undo stack records it and names it with ActionText.

#include <cstdint>
#include <string>

#include "rtl/enum_info.h"
#include "rtl/set.h"

namespace zf {

// The order carries meaning: ActionText tests whole blocks by their first and last code, so a new
// code for an effect belongs inside that effect's block. The values run from 0 to 62, well within
// the one byte.
enum TvxLayerAction : uint8_t {
    vxLayerNone, vxLayerCreate, vxLayerDelete, vxLayerPaste, vxLayerBitmap, vxLayerBrush, vxLayerMask,
    vxLayerSize, vxLayerPosition, vxLayerBlendMode, vxLayerSendToBack, vxLayerBringToFront, vxLayerApplyMask,
    vxLayerClearMask, vxLayerVisibility, vxLayerRotateCenter, vxLayerRotateAngle, vxLayerOpacity, vxLayerSkew,
    vxLayerFill, vxLayerFillOpacity, vxLayerFX, vxLayerFXOpacity, vxLayerFXHue, vxLayerFXLuminance,
    // From vxLayerOverlay on, an effect's block opens with its base code, which a plain Change
    // reports; the codes after it stand for single parameters.
    vxLayerFXSaturation, vxLayerOverlay, vxLayerOverlayOpacity, vxLayerOverlayBlend, vxLayerStroke,
    vxLayerStrokeOpacity, vxLayerStrokeThickness, vxLayerStrokeBlend, vxLayerStrokeCap, vxLayerStrokeDash,
    vxLayerStrokeJoin, vxLayerStrokePosition, vxLayerBevel, vxLayerBevelAngle, vxLayerBevelSize, vxLayerGlow,
    vxLayerGlowColor, vxLayerGlowOpacity, vxLayerGlowPosition, vxLayerGlowSize, vxLayerShadow,
    vxLayerShadowAngle, vxLayerShadowColor, vxLayerShadowDistance, vxLayerShadowOpacity,
    // vxLayerTextAlign sits outside the font block, which starts at vxLayerFont and ends at
    // vxLayerFontStyle.
    vxLayerShadowPosition, vxLayerShadowSize, vxLayerText, vxLayerTextAlign, vxLayerFont, vxLayerFontAlign,
    vxLayerFontStyle, vxLayerPath, vxLayerVector, vxLayerPreset, vxLayeredImageRotateFree,
    vxLayeredImageRotateLeft, vxLayeredImageRotateRight
};
// Repeats the enumerators in the same order; a code inserted above needs its name inserted at the
// same place here, or the names after it shift against their values.
ZF_ENUM_NAMES(TvxLayerAction, "vxLayerNone", "vxLayerCreate", "vxLayerDelete", "vxLayerPaste", "vxLayerBitmap",
              "vxLayerBrush", "vxLayerMask", "vxLayerSize", "vxLayerPosition", "vxLayerBlendMode",
              "vxLayerSendToBack", "vxLayerBringToFront", "vxLayerApplyMask", "vxLayerClearMask",
              "vxLayerVisibility", "vxLayerRotateCenter", "vxLayerRotateAngle", "vxLayerOpacity", "vxLayerSkew",
              "vxLayerFill", "vxLayerFillOpacity", "vxLayerFX", "vxLayerFXOpacity", "vxLayerFXHue",
              "vxLayerFXLuminance", "vxLayerFXSaturation", "vxLayerOverlay", "vxLayerOverlayOpacity",
              "vxLayerOverlayBlend", "vxLayerStroke", "vxLayerStrokeOpacity", "vxLayerStrokeThickness",
              "vxLayerStrokeBlend", "vxLayerStrokeCap", "vxLayerStrokeDash", "vxLayerStrokeJoin",
              "vxLayerStrokePosition", "vxLayerBevel", "vxLayerBevelAngle", "vxLayerBevelSize", "vxLayerGlow",
              "vxLayerGlowColor", "vxLayerGlowOpacity", "vxLayerGlowPosition", "vxLayerGlowSize",
              "vxLayerShadow", "vxLayerShadowAngle", "vxLayerShadowColor", "vxLayerShadowDistance",
              "vxLayerShadowOpacity", "vxLayerShadowPosition", "vxLayerShadowSize", "vxLayerText",
              "vxLayerTextAlign", "vxLayerFont", "vxLayerFontAlign", "vxLayerFontStyle", "vxLayerPath",
              "vxLayerVector", "vxLayerPreset", "vxLayeredImageRotateFree", "vxLayeredImageRotateLeft",
              "vxLayeredImageRotateRight")

using TvxLayerActions = Set<TvxLayerAction>;

// The translated display text of an action; empty for vxLayerNone and vxLayerSkew.
std::string ActionText(TvxLayerAction AAction);

} // namespace zf
