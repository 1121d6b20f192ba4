#pragma once
// The control set's shared services: colour-label texts, zoom steps, the caret triangle, the focused vector
// object, gradient looks, the shared icon bitmaps, paths and gradient brushes, the named constants and cursor
// numbers, and the set's start and end.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/lcl/lcl_types.h"
#include "vector/core/types.h"

namespace zf {

class TComponent;
class TObject;
class TvxBitmap;
class TvxBrush;
class TvxCanvas;
class TvxGradient;
class TvxObject;
class TvxPathData;
class TvxVisualObject;

// --- colour labels ----------------------------------------------------------------------------------
enum TvxColorLabelColor : uint8_t { clcNone, clcRed, clcYellow, clcGreen, clcBlue, clcPurple, clcOrange, clcGray };
ZF_ENUM_NAMES(TvxColorLabelColor, "clcNone", "clcRed", "clcYellow", "clcGreen", "clcBlue", "clcPurple", "clcOrange",
              "clcGray")
// "Red" .. "Gray" (not translated); empty for clcNone and values out of range.
void vxColorLabelToStr(TvxColorLabelColor Value, std::string& Text);

// --- zoom steps (percent) ---------------------------------------------------------------------------
const std::vector<int>& ZoomSteps();
// The smallest step above Value for 1 <= Value <= 9999, else Value.
int GetNextZoomScale(int Value);
// The greatest step below Value for 2 <= Value <= 10000, 1 for 1, else Value.
int GetPrevZoomScale(int Value);

// --- drawing helpers --------------------------------------------------------------------------------
inline constexpr uint8_t dirUp = 0, dirDown = 1, dirRight = 2, dirLeft = 3;
// Fills a triangle inscribed in Rect, pointing in Direction, with the canvas's fill.
void DrawCaretOnCanvas(TvxCanvas* Canvas, const TvxRect& Rect, uint8_t Direction, float Opacity);

inline constexpr uint8_t vxGradientBlack = 0, vxGradientGraphite = 1, vxGradientSilver = 2, vxGradientBlue = 3,
                         vxGradientOrange = 4;
// Makes the brush a vertical linear gradient with the stops of the look (none for a look above 4).
void ApplyGradientLook(TvxBrush* Brush, uint8_t Look);

// The object with the keyboard focus in the vector scene that has the application's focus (in a 3D scene,
// that of the object layer it has focused); nullptr when none.
TvxVisualObject* FocusedVXVisualObject();
// For a 3D scene control whose focused object is an object layer: the focused object of the layer's 2D
// content. The 3D kit installs the answer at its start; without it 3D scenes have no focused 2D object.
std::function<TvxObject*(TComponent* Control)>& FocusedLayerObjectOf();

// Lays the gradient's line from the top edge to the bottom edge: the direction the set's gradients take
// unless they say otherwise.
void SetTopToBottom(TvxGradient* Gradient);

// A new solid brush of that colour text; the caller owns it.
TvxBrush* NewSolidBrush(const char* Color);

// The translated caption of a standard dialog button; Caption stays as it was for a value out of range.
void ButtonCaption(TMsgDlgBtn Kind, std::string& Caption);
std::string ButtonCaption(TMsgDlgBtn Kind);

// --- named constants --------------------------------------------------------------------------------
inline constexpr uint32_t WM_HANDLECLICK = 2024;
inline constexpr int cDragThreshold = 40;
inline constexpr const char* gSeperatorColor = "#2F000000";
inline constexpr const char* cvaOrange = "#CCFF9000";
inline constexpr const char* cvaOrangeSelection = "#FF936639";
inline constexpr const char* cPathCaret = "M -560,131.200 L 1040,131.200 L 240,931.200 L -560,131.200 Z ";
// The information sign: a disc with the letter "i" cut out.
extern const char* const cPathInfo;

// --- cursor numbers ---------------------------------------------------------------------------------
inline constexpr TCursor crBlueArrow = 10000, crBluePen = 10001, crBlueUp = 10002, crBlueLink = 10003,
                         crBlueText = 10004, crBlueCross = 10005, crBlueMove = 10006, crBlueN = 10007,
                         crBlueS = 10008, crBlueW = 10009, crBlueE = 10010, crBlueNW = 10011, crBlueSE = 10012,
                         crBlueNE = 10013, crBlueSW = 10014, crBlueRotN = 10015, crBlueRotS = 10016,
                         crBlueRotW = 10017, crBlueRotE = 10018, crBlueRotNW = 10019, crBlueRotSE = 10020,
                         crBlueRotNE = 10021, crBlueRotSW = 10022, crBlueUnavail = 10023, crBlueHelpSel = 10024,
                         crMark = 10025, crFlag = 10026;
inline constexpr TCursor crTools = 10100, crToolBrush = 10101, crToolColorPicker = 10102,
                         crToolColorPickerB = 10103, crToolColorPickerG = 10104, crToolColorPickerW = 10105,
                         crToolCrop = 10106, crToolEllipseFilled = 10107, crToolEllipse = 10108,
                         crToolEraser = 10109, crToolLine = 10110, crToolMove = 10111, crToolFill = 10112,
                         crToolPencil = 10113, crToolRectangleFilled = 10114, crToolRectangle = 10115,
                         crToolRotateLeft = 10116, crToolRotateRight = 10117, crToolRotate = 10118,
                         crToolRoundrectFilled = 10119, crToolRoundrect = 10120, crToolSmudge = 10121,
                         crToolText = 10122, crToolZoomIn = 10123, crToolZoomOut = 10124;
inline constexpr TCursor crLayerBrush = 10200;

// A cursor number with the name of the cursor picture it shows.
struct TvxCursorEntry {
    TCursor Number;
    const char* Resource;
};
const std::vector<TvxCursorEntry>& CursorTable();

// --- unit globals (made by ControlSetInit, freed by ControlSetDone) ---------------------------------
// The clipboard format of copied layers.
extern std::string vxLayeredImageFormat;
// The first fifteen catalog item kinds, as their bit set.
extern uint32_t AllCatalogItemTypes;
// The open popup menus of the set.
extern std::vector<TObject*>* MacPopupMenus;
extern TvxBitmap *bmpAssign, *bmpLedAmber, *bmpBtnOn, *bmpBtnOff, *bmpMagnifier, *bmpGlassFX1, *bmpGear,
    *bmpFacebook, *bmpFlickr, *bmpFolder, *bmpFtp, *bmpPicasa, *bmpGooglePlus, *bmpSmtp, *bmpSmugmug, *bmpZenfolio,
    *bmpSkyvessa, *bmpArchive, *bmpExport, *bmpHelp, *bmpImport, *bmpOffline, *bmpOnline, *bmpPreferences, *bmpPrint,
    *bmpRules, *bmpTips;
extern TvxPathData *gRatingPath, *gBookmarkPath;
extern TvxBrush *gGrayGradient, *gBlackGradient, *gSilverGradient, *gBlueGradient, *gGreenGradient, *gWhiteGradient,
    *gOrangeGradient;
// The translated display names of the kit's blend modes, in their order.
const std::vector<std::string>& BlendModeNames();
void InitializeBlendModeNames();

// Shows an information message with an OK button (the set's controls refusing an input). The dialogs
// of the helper library install it; until then it does nothing.
std::function<void(const std::string& Text)>& vxShowInformation();

// Registers the set's control classes with the kit's class registry (class_registration.cpp).
void RegisterControlSetClasses();

// The set's start and end: resources, shared objects, cursors and class registration. Idempotent.
void ControlSetInit();
void ControlSetDone();

} // namespace zf
