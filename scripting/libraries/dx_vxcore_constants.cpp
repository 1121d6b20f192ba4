// dx_vxcore: the library scope's constants. Enumeration values are their ordinals, in the kit's order;
// the named colours come from the kit's CSS colour table, with the kit's quarter-opaque white among them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/script/typed_adapters.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/core/color_tables.h"

namespace zf {

namespace dx_vxcore_constants {

using namespace script_bind;

namespace {

// A name's place in its list is its value, counted from 0. A name added in the middle shifts all
// those after it, so the lists must keep step with the native enumerations that the adapters
// convert to.
void BindEnumerations(TatLibrary& lib) {
    EnumConstants(lib, {"vxNormal", "vxHTML", "vxStretched"});
    EnumConstants(lib, {"vxCornerTopLeft", "vxCornerTopRight", "vxCornerBottomLeft", "vxCornerBottomRight"});
    EnumConstants(lib, {"vxCornerRound", "vxCornerBevel", "vxCornerInnerRound", "vxCornerInnerLine"});
    EnumConstants(lib, {"vxSideTop", "vxSideLeft", "vxSideBottom", "vxSideRight"});
    EnumConstants(lib, {"ifBox", "ifHermite", "ifBSpline", "ifLanczos3", "ifMitchell", "ifLinear", "ifDraft",
                        "ifHighQuality"});
    EnumConstants(lib, {"vxLinearGradient", "vxRadialGradient"});
    EnumConstants(lib, {"vxWrapTile", "vxWrapTileOriginal", "vxWrapTileStretch"});
    // These are the numbers the TvxBrush constructor takes as its default style: vxBrushSolid is 1
    // and vxBrushVisual is 5.
    EnumConstants(lib, {"vxBrushNone", "vxBrushSolid", "vxBrushGradient", "vxBrushBitmap", "vxBrushResource",
                        "vxBrushVisual"});
    // Plain ordinals and not bit flags. Bold 1 and italic 2 do combine to vxFontBoldItalic, 3, but
    // vxFontStrikeout is 5, which as flags would read as underline with bold.
    EnumConstants(lib, {"vxFontRegular", "vxFontBold", "vxFontItalic", "vxFontBoldItalic", "vxFontUnderline",
                        "vxFontStrikeout"});
    // Centre comes first, so 0 means centred and not the near edge.
    EnumConstants(lib, {"vxTextAlignCenter", "vxTextAlignNear", "vxTextAlignFar"});
    // Values run from 0 for vxBlendNone to 28 for vxBlendBurnShadows. The canvas's DrawBitmap
    // hands this number on as it is, so a shifted name would silently draw with another mode.
    EnumConstants(lib, {"vxBlendNone",
                        "vxBlendNormal",
                        "vxBlendAverage",
                        "vxBlendMultiply",
                        "vxBlendScreen",
                        "vxBlendOverlay",
                        "vxBlendColor",
                        "vxBlendSoftLight",
                        "vxBlendHardLight",
                        "vxBlendColorDodge",
                        "vxBlendInverseColorDodge",
                        "vxBlendLinearDodge",
                        "vxBlendColorBurn",
                        "vxBlendInverseColorBurn",
                        "vxBlendLinearBurn",
                        "vxBlendDivide",
                        "vxBlendAddition",
                        "vxBlendSubtract",
                        "vxBlendDifference",
                        "vxBlendDarken",
                        "vxBlendLighten",
                        "vxBlendExclusion",
                        "vxBlendClear",
                        "vxBlendDodgeHighlights",
                        "vxBlendDodgeMidTones",
                        "vxBlendDodgeShadows",
                        "vxBlendBurnHighlights",
                        "vxBlendBurnMidTones",
                        "vxBlendBurnShadows"});
    EnumConstants(lib, {"vxGrayAverage", "vxGrayDesaturate", "vxGrayLuminance"});
    // Red is 0 and alpha 3, whereas the colour texts bound below write alpha first. A pane number
    // is therefore not a position in such a text.
    EnumConstants(lib, {"vxColorPaneRed", "vxColorPaneGreen", "vxColorPaneBlue", "vxColorPaneAlpha"});
    EnumConstants(lib, {"vxPathPointMoveTo", "vxPathPointLineTo", "vxPathPointCurveTo", "vxPathPointClose"});
    EnumConstants(lib, {"vxCapFlat", "vxCapRound"});
    EnumConstants(lib, {"vxJoinMiter", "vxJoinRound", "vxJoinBevel"});
    EnumConstants(
        lib, {"vxDashSolid", "vxDashDash", "vxDashDot", "vxDashDashDot", "vxDashDashDotDot", "vxDashCustom"});
    EnumConstants(lib, {"vxAnimationIn", "vxAnimationOut", "vxAnimationInOut"});
    EnumConstants(lib, {"vxInterpolationLinear", "vxInterpolationQuadratic", "vxInterpolationCubic",
                        "vxInterpolationQuartic", "vxInterpolationQuintic", "vxInterpolationSinusoidal",
                        "vxInterpolationExponential", "vxInterpolationCircular", "vxInterpolationElastic",
                        "vxInterpolationBack", "vxInterpolationBounce"});
    // Each full row holds five names, which makes the values easy to find: vaClient is fourth in
    // the third row, so 2 * 5 + 3 = 13. Keep the rows at five when editing.
    EnumConstants(lib, {"vaNone",       "vaTopLeft",    "vaTopRight",   "vaBottomLeft", "vaBottomRight",
                        "vaTop",        "vaLeft",       "vaRight",      "vaBottom",     "vaMostTop",
                        "vaMostBottom", "vaMostLeft",   "vaMostRight",  "vaClient",     "vaContents",
                        "vaCenter",     "vaVertCenter", "vaHorzCenter", "vaHorizontal", "vaVertical",
                        "vaScale",      "vaFit",        "vaFitLeft",    "vaFitRight"});
    EnumConstants(lib, {"vxDragManual", "vxDragAutomatic"});
    // Left comes first here, but top comes first in the vxSide and vxCallout lists. Left is thus 0
    // as an anchor and 1 as a side, and the numbers cannot be exchanged.
    EnumConstants(lib, {"vxAnchorLeft", "vxAnchorTop", "vxAnchorRight", "vxAnchorBottom"});
    EnumConstants(lib, {"vxHorizontal", "vxVertical"});
    EnumConstants(lib, {"vxPlacementBottom", "vxPlacementTop", "vxPlacementLeft", "vxPlacementRight",
                        "vxPlacementCenter", "vxPlacementBottomCenter", "vxPlacementTopCenter",
                        "vxPlacementLeftCenter", "vxPlacementRightCenter", "vxPlacementBottomRight",
                        "vxPlacementAbsolute", "vxPlacementMouse", "vxPlacementMouseCenter"});
    EnumConstants(lib, {"vxPlacementSceneNew", "vxPlacementSceneTarget"});
    EnumConstants(lib, {"vxMessageWarning", "vxMessageError", "vxMessageInformation", "vxMessageConfirmation",
                        "vxMessageCustom"});
    // vxButtonNoToAll is 8 and vxButtonYesToAll is 9, the reverse of the Yes, No order at the
    // start of the list.
    EnumConstants(lib, {"vxButtonYes", "vxButtonNo", "vxButtonOK", "vxButtonCancel", "vxButtonAbort",
                        "vxButtonRetry", "vxButtonIgnore", "vxButtonAll", "vxButtonNoToAll",
                        "vxButtonYesToAll", "vxButtonHelp"});
    EnumConstants(lib, {"vxLineNormal", "vxLineHorizontal", "vxLineVertical"});
    EnumConstants(lib, {"vxCalloutTop", "vxCalloutLeft", "vxCalloutBottom", "vxCalloutRight"});
    EnumConstants(lib, {"vxPathOriginal", "vxPathFit", "vxPathStretch", "vxPathTile"});
    EnumConstants(lib, {"vxImageOriginal", "vxImageFit", "vxImageStretch", "vxImageTile"});
    EnumConstants(lib, {"vxGlyphLeft", "vxGlyphRight", "vxGlyphTop", "vxGlyphBottom", "vxGlyphCenter"});
    EnumConstants(lib, {"vxCheckNormal", "vxCheckSmall"});
    EnumConstants(lib, {"vxTrackDefault", "vxTrackOSX"});
    EnumConstants(lib, {"vxAniIndicatorLine", "vxAniIndicatorCircle"});
    EnumConstants(lib, {"vxButtonAlignLeft", "vxButtonAlignRight"});
    EnumConstants(lib, {"vxListVertical", "vxListHorizontal"});
    EnumConstants(lib, {"vxValueInteger", "vxValueFloat"});
    EnumConstants(lib, {"vxecNormal", "vxecUpperCase", "vxecLowerCase"});
    EnumConstants(lib, {"ioSelected", "ioMoveCaret", "ioCanUndo", "ioUnDoPairedWithPriv"});
    // The shared endings do not mean shared values: doMoveCaret is 0 while ioMoveCaret is 1, and
    // doCanUndo is 1 while ioCanUndo is 2.
    EnumConstants(lib, {"doMoveCaret", "doCanUndo"});
    EnumConstants(lib, {"atDelete", "atInsert"});
    // The week starts with Monday as 0 and ends with Sunday as 6; vxLocaleDefault, 7, is a choice
    // and not a day.
    EnumConstants(lib, {"vxMonday", "vxTuesday", "vxWednesday", "vxThursday", "vxFriday", "vxSaturday",
                        "vxSunday", "vxLocaleDefault"});
    EnumConstants(lib, {"csoNone", "csoAscending", "csoDescending"});
    EnumConstants(
        lib, {"hmRGB", "hmRed", "hmGreen", "hmBlue", "hmHue", "hmSaturation", "hmLuminosity", "hmComposite"});
}

// Holds its own copies of both strings, so the list can mix table rows with the added colour.
struct TNamedColor {
    // Without a prefix: BindColors puts "vc" before it for the text constant and "vx" for the
    // number.
    std::string Name;
    std::string Text; // "#AARRGGBB"
};

// The kit's table in its order, TransparentWhite after Whitesmoke.
std::vector<TNamedColor> NamedColors() {
    std::vector<TNamedColor> colors;
    for (const TvxColorTableRow& row : vxColorTable) {
        colors.push_back({row.Name, row.Color});
        // Wrapping the name in std::string makes this a comparison of characters and not of
        // pointers. The extra colour hangs on this row, so if Whitesmoke left the table
        // TransparentWhite would go too. Its alpha 3F is 63 of 255, about a quarter.
        if (std::string(row.Name) == "Whitesmoke") colors.push_back({"TransparentWhite", "#3FFFFFFF"});
    }
    return colors;
}

// Binds each colour twice from one list, so the text and the number cannot drift apart. All the vc
// names are bound first, then all the vx names.
void BindColors(TatLibrary& lib) {
    const std::vector<TNamedColor> colors = NamedColors();
    for (const TNamedColor& c : colors)
        lib.BindConstant("vc" + c.Name, Variant(c.Text));
    for (const TNamedColor& c : colors) {
        // Dropping the "#" leaves eight hexadecimal digits, which fill 32 bits exactly, so the
        // cast loses nothing even where unsigned long is wider. A text without digits would make
        // stoul throw and stop the registration. "#FFF5F5F5" gives 4294309365, which would be
        // negative as a signed number; "#3FFFFFFF" gives 1073741823 either way, so for
        // TransparentWhite only the type differs.
        uint32_t value = static_cast<uint32_t>(std::stoul(c.Text.substr(1), nullptr, 16));
        // The kit declares this one as a signed number, the keyword colours as unsigned.
        if (c.Name == "TransparentWhite")
            lib.BindConstant("vx" + c.Name, Variant(static_cast<int32_t>(value)));
        else
            lib.BindConstant("vx" + c.Name, Variant(value));
    }
}

} // namespace
} // namespace dx_vxcore_constants

void RegisterVxConstants(TatLibrary& lib) {
    dx_vxcore_constants::BindEnumerations(lib);
    lib.BindConstant("GripSize", 3);
    lib.BindConstant("RotSize", 10);
    // The explicit unsigned type makes a script read 4294967295 here and not -1.
    lib.BindConstant("InvalidCanvasState", Variant(uint32_t{0xFFFFFFFFu}));
    // Bound as text, like the vc colours, so it has to be parsed before it can serve as a number.
    // Read as "#AARRGGBB", its alpha 99 is 153 of 255, or 60 percent.
    lib.BindConstant("HotEmptyTextColor", Variant("#99999999"));
    dx_vxcore_constants::BindColors(lib);
    // The distance of the control points when a cubic Bezier curve stands for a quarter circle of
    // radius 1. With a radius of 100 they lie about 55.23 along the tangent from each end of the
    // arc.
    lib.BindConstant("CurveKappa", 0.5522847498);
    // One minus CurveKappa, the rest of the way to the corner: about 44.77 for a radius of 100.
    // The two must add up to 1, so change them together.
    lib.BindConstant("CurveKappaInv", 0.4477152502);
    lib.BindConstant("colorPickSize", 10);
    lib.BindConstant("merge3", 0);
    lib.BindConstant("merged2d", 0);
    lib.BindConstant("mergegdip", 0);
    lib.BindConstant("merge2", 0);
    // The f suffix keeps this value and the next in single precision; 0.5 and 0 are exact in it,
    // so comparing them with a double brings no rounding difference.
    lib.BindConstant("cDefaultHotOpacityOn", Variant(0.5f));
    lib.BindConstant("cDefaultHotOpacityOff", Variant(0.0f));
    lib.BindConstant("g__Temp", 0);
}

} // namespace zf
