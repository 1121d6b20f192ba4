/*
 * Maps an action code to a short English caption and passes that through translation. Codes of one
 * effect share a caption, so the text names the effect and not the single parameter.
 */
#include "layers/layer_action.h"

#include "framework/translation.h"

namespace zf {

namespace {

// The English text of an action, before translation.
const char* ActionCaption(TvxLayerAction a) {
    // The range tests rely on the order of the enum: a code placed between vxLayerOverlay and
    // vxLayerOverlayBlend is captioned Overlay without any change here, while one added after the
    // last bound falls through to the switch.
    if (a >= vxLayerOverlay && a <= vxLayerOverlayBlend) return "Overlay";
    if (a >= vxLayerStroke && a <= vxLayerStrokePosition) return "Stroke";
    if (a >= vxLayerBevel && a <= vxLayerBevelSize) return "Bevel";
    if (a >= vxLayerGlow && a <= vxLayerGlowSize) return "Glow";
    if (a >= vxLayerShadow && a <= vxLayerShadowSize) return "Shadow";
    // Takes in vxLayerFontAlign, so that reads Font, while vxLayerTextAlign lies before the range
    // and reads Alignment.
    if (a >= vxLayerFont && a <= vxLayerFontStyle) return "Font";
    switch (a) {
    case vxLayerCreate: return "Add";
    case vxLayerDelete: return "Delete";
    case vxLayerPaste: return "Paste";
    case vxLayerBitmap: return "Layer Change";
    case vxLayerBrush: return "Brush";
    case vxLayerMask: return "Mask";
    case vxLayerSize: return "Resize";
    case vxLayerPosition: return "Position";
    case vxLayerBlendMode: return "Blend Mode";
    // Both directions share one caption.
    case vxLayerSendToBack:
    case vxLayerBringToFront: return "Order";
    case vxLayerApplyMask: return "Show Mask";
    case vxLayerClearMask: return "Clear Mask";
    case vxLayerVisibility: return "Visibility";
    case vxLayerRotateCenter: return "Rotate Center";
    case vxLayerRotateAngle: return "Rotate";
    case vxLayerOpacity:
    case vxLayerFXOpacity: return "Opacity";
    case vxLayerFill:
    case vxLayerFillOpacity: return "Fill";
    case vxLayerFX: return "State";
    case vxLayerFXHue: return "Hue";
    case vxLayerFXLuminance: return "Luminance";
    case vxLayerFXSaturation: return "Saturation";
    case vxLayerText: return "Text";
    case vxLayerTextAlign: return "Alignment";
    case vxLayerPath: return "Shape Change";
    case vxLayerVector: return "Graphic";
    case vxLayerPreset: return "Preset";
    case vxLayeredImageRotateFree: return "Image Rotate";
    case vxLayeredImageRotateLeft: return "Rotate Left";
    case vxLayeredImageRotateRight: return "Rotate Right";
    // Codes without a caption end here, vxLayerSkew among them.
    default: return "";
    }
}

} // namespace

std::string ActionText(TvxLayerAction AAction) {
    const char* caption = ActionCaption(AAction);
    // An empty caption is not sent to the translator.
    return *caption ? TranslateText(caption) : std::string();
}

} // namespace zf
