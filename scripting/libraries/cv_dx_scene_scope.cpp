// cvDXscene's scope: the control set's routines, its shared bitmaps, paths and gradient brushes, and the
// unit's constants. The shared objects belong to the control set, which frees them at the end: a script
// that writes one copies its object into the set's own (nil is refused), so no object gets two owners.

#include <string>
#include <utility>
#include <vector>

#include "controls/message_callout.h"
#include "controls/unit_services.h"
#include "layers/layer_action.h"
#include "platform/lcl/clipboard.h"
#include "rtl/enum_info.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/path_data.h"
#include "vector/scene/object.h"

namespace zf::cv_dx_scene {

namespace {

// vxColorLabelToStr writes into a string parameter, and this wrapper turns that into a result a
// script can use. The text starts empty, so a label for which nothing is written gives an empty
// string. The number is cast without a range check.
std::string ColorLabelText(int32_t label) {
    std::string text;
    vxColorLabelToStr(static_cast<TvxColorLabelColor>(label), text);
    return text;
}

// Reads its arguments from the VM by position, 0 to 10, instead of having them unpacked by
// Routine. The positions must agree with the count of 11 in BindSceneRoutines: adding or moving a
// parameter means changing both places.
void MessageCalloutRoutine(VM& vm) {
    // The last argument of ValueAsObject admits nil, so a call-out may be asked for without a
    // target. The icon below is treated the same way. Both are converted before MessageCallout
    // runs, so a wrong object type raises before any call-out exists.
    auto* target = static_cast<TvxVisualObject*>(ValueAsObject(vm.ArgValue(0), TvxVisualObject::StaticClass(), true));
    auto* icon = static_cast<TvxBitmap*>(ValueAsObject(vm.ArgValue(5), TvxBitmap::StaticClass(), true));
    // Argument 7 is cast to unsigned, so -1 arrives as 4294967295. Argument 8 is read as a number
    // and compared with 1: 1 gives true, while 0 and 2 both give false. The other flags, 6, 9 and
    // 10, are read as Booleans.
    TvxMessageCallout* callout = MessageCallout(
        target, vm.ArgValue(1).AsString(), vm.ArgValue(2).AsString(),
        static_cast<TvxCalloutPosition>(ValueAsInteger(vm.ArgValue(3))), ValueAsInteger(vm.ArgValue(4)), icon,
        vm.ArgValue(6).AsBoolean(), static_cast<uint32_t>(ValueAsInteger(vm.ArgValue(7))),
        ValueAsInteger(vm.ArgValue(8)) == 1, vm.ArgValue(9).AsBoolean(), vm.ArgValue(10).AsBoolean());
    vm.SetResult(VarFromObject(callout));
}

// A shared object of the set: read as it is, written by copying into it.
template <class T>
void SharedObject(TatLibrary& lib, const std::string& name, T** slot) {
    // The lambdas hold the address of the set's pointer, not the object, so each read sees
    // whatever the slot points to at that moment, even if it was filled after binding. The name is
    // captured by copy because callers pass literals, and the temporary string made from one is
    // gone once this function returns.
    lib.AddVariable(
        name, [slot] { return VarFromObject(*slot); },
        [slot, name](const Variant& v) {
            // The type check comes first, so a value of the wrong class raises that error even
            // when the slot is still empty.
            auto* source = static_cast<T*>(ValueAsObject(v, T::StaticClass()));
            // Assign needs an existing object to copy into, and nothing is created here. Writing
            // to an empty slot is therefore an error and does not hand the script's object to the
            // set.
            if (!*slot) RaiseScriptError(name + " is not set up");
            // A script that writes a shared object back to itself, as in bmpGear := bmpGear,
            // changes nothing: Assign is never called with its own object as the source.
            if (*slot != source) (*slot)->Assign(source);
        });
}

// Cursor numbers named in order, one step each from `first`.
void CursorConstants(TatLibrary& lib, TCursor first, std::initializer_list<const char*> names) {
    // The count runs in a plain 32-bit integer, the type the constants are bound with.
    int32_t number = first;
    // The number is raised after it is used, so the first name gets `first` itself. Starting at
    // 10, three names become 10, 11 and 12.
    for (const char* name : names) lib.BindConstant(name, number++);
}

} // namespace

void BindSceneRoutines(TatLibrary& lib) {
    Routine(lib, "vxColorLabelToStr", &ColorLabelText);
    // The 11 is the number of arguments MessageCalloutRoutine reads, and the routine sets a result
    // for the call-out it returns.
    MainOnly(lib.BindMethod("MessageCallout", 11, true, &MessageCalloutRoutine));
    MainOnly(Routine(lib, "DrawCaretOnCanvas", [](TvxCanvas* canvas, Variant rect, int32_t direction, float opacity) {
        // Checked here so that the script gets an error it can read before the canvas is drawn on.
        if (!canvas) RaiseScriptError("Object expected but nil found");
        // The direction is narrowed to one byte: 0 to 255 pass unchanged and 256 would become 0.
        DrawCaretOnCanvas(canvas, vx_records::RectFromScript(rect), static_cast<uint8_t>(direction), opacity);
    }));
    MainOnly(Routine(lib, "FocusedVXVisualObject", [] { return FocusedVXVisualObject(); }));
    Routine<&GetNextZoomScale>(lib, "GetNextZoomScale");
    Routine<&GetPrevZoomScale>(lib, "GetPrevZoomScale");
    Routine<&InitializeBlendModeNames>(lib, "InitializeBlendModeNames");
}

// Shared objects are written by copying, while the menu list and the clipboard format raise an
// error on any write. AllCatalogItemTypes is a plain number and is simply replaced.
void BindSceneVariables(TatLibrary& lib) {
    // The value is unsigned in the program and signed for scripts. One with the top bit set reads
    // as negative, so 0x80000000 shows as -2147483648, and writing that number back restores the
    // same bits.
    lib.AddVariable(
        "AllCatalogItemTypes", [] { return Variant(static_cast<int32_t>(AllCatalogItemTypes)); },
        [](const Variant& v) { AllCatalogItemTypes = static_cast<uint32_t>(ValueAsInteger(v)); });
    // The set keeps its open menus in a plain list: scripts see them, in order, as an array.
    lib.AddVariable(
        "MacPopupMenus",
        [] {
            // Built afresh at each read, so the script holds a snapshot: changing the array does
            // not touch the set's own list, and menus opened later are not in it.
            std::vector<Variant> menus;
            // Before the list exists the script gets an empty array, not an error.
            if (MacPopupMenus)
                for (TObject* menu : *MacPopupMenus) menus.push_back(VarFromObject(menu));
            return VarArrayOf(menus);
        },
        [](const Variant&) { RaiseScriptError("MacPopupMenus cannot be replaced"); });
    // The table pairs each script name with the address of the set's pointer. The table itself is
    // local and goes away on return, but SharedObject keeps only the slot address and a copy of
    // the name.
    const std::pair<const char*, TvxBitmap**> bitmaps[] = {
        {"bmpAssign", &bmpAssign},       {"bmpLedAmber", &bmpLedAmber},       {"bmpBtnOn", &bmpBtnOn},
        {"bmpBtnOff", &bmpBtnOff},       {"bmpMagnifier", &bmpMagnifier},     {"bmpGlassFX1", &bmpGlassFX1},
        {"bmpGear", &bmpGear},           {"bmpFacebook", &bmpFacebook},       {"bmpFlickr", &bmpFlickr},
        {"bmpFolder", &bmpFolder},       {"bmpFtp", &bmpFtp},                 {"bmpPicasa", &bmpPicasa},
        {"bmpSmtp", &bmpSmtp},           {"bmpSmugmug", &bmpSmugmug},         {"bmpZenfolio", &bmpZenfolio},
        {"bmpSkyvessa", &bmpSkyvessa},   {"bmpArchive", &bmpArchive},         {"bmpExport", &bmpExport},
        {"bmpHelp", &bmpHelp},           {"bmpImport", &bmpImport},           {"bmpOffline", &bmpOffline},
        {"bmpOnline", &bmpOnline},       {"bmpPreferences", &bmpPreferences}, {"bmpPrint", &bmpPrint},
        {"bmpRules", &bmpRules},         {"bmpTips", &bmpTips}};
    for (const auto& [name, slot] : bitmaps) SharedObject(lib, name, slot);
    SharedObject(lib, "gRatingPath", &gRatingPath);
    SharedObject(lib, "gBookmarkPath", &gBookmarkPath);
    const std::pair<const char*, TvxBrush**> brushes[] = {
        {"gGrayGradient", &gGrayGradient},   {"gBlackGradient", &gBlackGradient}, {"gSilverGradient", &gSilverGradient},
        {"gBlueGradient", &gBlueGradient},   {"gGreenGradient", &gGreenGradient}, {"gWhiteGradient", &gWhiteGradient},
        {"gOrangeGradient", &gOrangeGradient}};
    for (const auto& [name, slot] : brushes) SharedObject(lib, name, slot);
    // The number the clipboard knows the layers' format by; the format itself is the program's.
    lib.AddVariable(
        "vxLayeredImageFormat",
        [] { return Variant(static_cast<int64_t>(static_cast<uint32_t>(RegisterClipboardFormat("TvxLayeredImage")))); },
        [](const Variant&) { RaiseScriptError("vxLayeredImageFormat cannot be replaced"); });
}

// The enum lists give names without numbers, so a name's place in its list decides its value. Keep
// each list in step with its C++ enum: a name inserted in the middle shifts all those after it.
void BindSceneConstants(TatLibrary& lib) {
    EnumConstants(lib, {"vxSlideLeftRight", "vxSlideUpDown", "vxFlipHorizontal", "vxFlipVertical"});
    EnumConstants(lib, {"clcNone", "clcRed", "clcYellow", "clcGreen", "clcBlue", "clcPurple", "clcOrange", "clcGray"});
    EnumConstants(lib, {"opAND", "opOR", "opXOR", "opNOT"});
    // ssNone stands last here, after the five colours, whereas clcNone opens its list. A script
    // cannot assume that a "none" constant is the lowest value.
    EnumConstants(lib, {"ssSilver", "ssOrange", "ssYellow", "ssBlue", "ssBlack", "ssNone"});
    EnumConstants(lib, {"saLeft", "saCenter", "saRight", "saTopLeft", "saTopRight", "saBottomLeft", "saBottomRight"});
    EnumConstants(lib, {"sdCenter", "sdTop", "sdRight", "sdBottom", "sdLeft"});
    EnumConstants(lib, {"citProp", "citCategory", "citColorLabel", "citRating", "citMeta", "citMetaOcc", "citGroup",
                        "citFileType", "citState", "citPlaceHolder", "citRelationship", "citPeriod", "citFilePath",
                        "citPortfolio", "citCollection", "citText", "citFavorites", "citRoundText", "citSeperator"});
    EnumConstants(lib, {"mbsRoundRect", "mbsArrowLeft", "mbsArrowRight"});
    // Shares the mbs prefix with the list above but counts on its own. Joining the two lists would
    // renumber these names. The tbs and ss names are likewise split over two lists each.
    EnumConstants(lib, {"mbsSilver", "mbsBlack", "mbsGraphite", "mbsBlue", "mbsCustom"});
    EnumConstants(lib, {"cbNone", "cbClosePopup", "cbCloseAllPopups"});
    EnumConstants(lib, {"mpCenter", "mpLeft", "mpRight", "mpAbsolute"});
    EnumConstants(lib, {"lisText", "lisCheck", "lisInput", "lisSimpleInput", "lisMemo", "lisCombo", "lisNumberBox",
                        "lisSpin", "lisSearch", "lisArrowLeft", "lisArrowRight", "lisRoundBox", "lisDivider",
                        "lisCustom"});
    EnumConstants(lib, {"psRunning", "psPause"});
    EnumConstants(lib, {"tbsBlack", "tbsBlue", "tbsSilver", "tbsCustom"});
    EnumConstants(lib, {"gtaLeft", "gtaTop", "gtaRight", "gtaBottom"});
    EnumConstants(lib, {"mcpTarget", "mcpScreenCenter"});
    EnumConstants(lib, {"cfoAllowSave", "cfoAllowReset"});
    EnumConstants(lib, {"tbsITunes", "tbsIPhone", "tbsCorvanta", "tbsAmber", "tbsLarge", "tbsSimple",
                        "tbsSimpleReversed"});
    // After vxHotNone the places run counter-clockwise from the left: down to the bottom, across
    // to the right and back over the top.
    EnumConstants(lib, {"vxHotNone", "vxHotLeft", "vxHotBottomLeft", "vxHotBottom", "vxHotBottomRight", "vxHotRight",
                        "vxHotTopRight", "vxHotTop", "vxHotTopLeft"});
    EnumConstants(lib, {"mfsBold", "mfsItalic", "mfsUnderline", "mfsStrikeout", "mfsOutline"});
    EnumConstants(lib, {"tlsAuto", "tlsCenturies", "tlsDecades", "tlsYears", "tlsMonths", "tlsWeeks", "tlsDays",
                        "tlsHours", "tlsMinutes"});
    EnumConstants(lib, {"totPixels", "totPercent"});
    EnumConstants(lib, {"etNormal", "etMutEx", "etMutExFullSize"});
    EnumConstants(lib, {"wbAuto", "wbDaylight", "wbShade", "wbCloudy", "wbTungsten", "wbFluorescent", "wbFlash",
                        "wbKelvin", "wbCustom"});
    EnumConstants(lib, {"idcBlue", "idcOrange", "idcAmber", "idcGreen", "idcWhite"});
    EnumConstants(lib, {"tcRGB", "tcRed", "tcGreen", "tcBlue", "tcComposite"});
    EnumConstants(lib, {"ssVertRound", "ssVertSquare", "ssHorzRound", "ssHorzSquare", "ssIPhone"});
    EnumConstants(lib, {"aisOff", "aisOn"});
    EnumConstants(lib, {"aikItem", "aikLineFeed"});
    EnumConstants(lib, {"awmAuto", "awmWrapped"});
    EnumConstants(lib, {"sapRight", "sapLeft"});
    EnumConstants(lib, {"slaNone", "slaFade", "slaShiftLeft", "slaShiftRight", "slaShiftTop", "slaShiftBottom",
                        "slaPath"});
    // The layer actions are taken from the enum's type information instead of a written list, so
    // an action added there is bound without a change here.
    const TEnumTypeInfo& actions = EnumInfo<TvxLayerAction>();
    // Each name gets its index as its value: the first is 0, the third is 2.
    for (size_t i = 0; i < actions.Names.size(); ++i) lib.BindConstant(actions.Names[i], static_cast<int32_t>(i));
    EnumConstants(lib, {"vxTransformQuadrangle", "vxTransformWarp"});
    EnumConstants(lib, {"vxShapeNone", "vxShapeLine", "vxShapeRect", "vxShapeEllipse", "vxShapePolygon",
                        "vxShapeCustom"});
    EnumConstants(lib, {"vxGlowOuter", "vxGlowInner"});
    EnumConstants(lib, {"vxShadowOuter", "vxShadowInner"});
    EnumConstants(lib, {"vxStrokeOutside", "vxStrokeCenter", "vxStrokeInside"});
    EnumConstants(lib, {"vxPaintModeOriginal", "vxPaintModeFit", "vxPaintModeStretch"});
    EnumConstants(lib, {"vxToolNone", "vxToolBrush", "vxToolShape", "vxToolErase", "vxToolMask", "vxToolDodge",
                        "vxToolBurn"});
    EnumConstants(lib, {"vxBrushModeNormal", "vxBrushModeInvert", "vxBrushModePaint"});
    EnumConstants(lib, {"vxDateKindDate", "vxDateKindTime", "vxDateKindDateTime"});
    // Right comes before left in this list, so the order must not be tidied to match lists that
    // start from the left.
    EnumConstants(lib, {"dirUp", "dirDown", "dirRight", "dirLeft"});
    EnumConstants(lib, {"vxGradientBlack", "vxGradientGraphite", "vxGradientSilver", "vxGradientBlue",
                        "vxGradientOrange"});

    lib.BindConstant("cvaOrange", cvaOrange);
    lib.BindConstant("cvaOrangeSelection", cvaOrangeSelection);
    lib.BindConstant("cDragThreshold", cDragThreshold);
    lib.BindConstant("WM_HANDLECLICK", static_cast<int32_t>(WM_HANDLECLICK));
    lib.BindConstant("gSeperatorColor", gSeperatorColor);
    // The numbers run on through all 27 names: crBlueN is crBlueArrow + 7, and crMark and crFlag
    // close the run at + 25 and + 26 although their prefix differs. A cursor added in the middle
    // would move every later one.
    CursorConstants(lib, crBlueArrow,
                    {"crBlueArrow", "crBluePen", "crBlueUp", "crBlueLink", "crBlueText", "crBlueCross", "crBlueMove",
                     "crBlueN", "crBlueS", "crBlueW", "crBlueE", "crBlueNW", "crBlueSE", "crBlueNE", "crBlueSW",
                     "crBlueRotN", "crBlueRotS", "crBlueRotW", "crBlueRotE", "crBlueRotNW", "crBlueRotSE",
                     "crBlueRotNE", "crBlueRotSW", "crBlueUnavail", "crBlueHelpSel", "crMark", "crFlag"});
    // A second run with its own start: crToolCrop is crTools + 6 and crToolZoomOut, the last, is
    // crTools + 24.
    CursorConstants(lib, crTools,
                    {"crTools", "crToolBrush", "crToolColorPicker", "crToolColorPickerB", "crToolColorPickerG",
                     "crToolColorPickerW", "crToolCrop", "crToolEllipseFilled", "crToolEllipse", "crToolEraser",
                     "crToolLine", "crToolMove", "crToolFill", "crToolPencil", "crToolRectangleFilled",
                     "crToolRectangle", "crToolRotateLeft", "crToolRotateRight", "crToolRotate",
                     "crToolRoundrectFilled", "crToolRoundrect", "crToolSmudge", "crToolText", "crToolZoomIn",
                     "crToolZoomOut"});
    // A run of one name, so crLayerBrush is bound to its own C++ value.
    CursorConstants(lib, crLayerBrush, {"crLayerBrush"});
    lib.BindConstant("cPathInfo", cPathInfo);
    lib.BindConstant("cPathCaret", cPathCaret);
}

} // namespace zf::cv_dx_scene
