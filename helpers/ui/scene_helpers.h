#pragma once
// Class-less routines over the vector kit: float rectangles and points, number and rectangle texts, text
// fitting, markup stripping, colours, shortcut texts, font lists, the children of a scene object, a little
// animation and pixel reading. The rectangle routines that share their names with the kit's are the
// helper library's own, in cvDXfunctions; vxRect is the kit's (vector/core/geometry.h).

#include <cstdint>
#include <string>

#include "rtl/object.h"
#include "vector/core/bitmap_resource.h" // vxBitmapFromResource, the kit's own
#include "vector/core/font.h"
#include "vector/core/types.h"

namespace zf {

class TControl;
class TStrings;
class TvxBitmap;
class TvxObject;
class TvxPosition;
class TvxVisualObject;

bool vxIsSameRect(const TvxRect& A, const TvxRect& B);
bool vxRectsAreEqual(const TvxRect& A, const TvxRect& B);
bool vxPointsAreEqual(const TvxPoint& A, const TvxPoint& B);
bool vxPositionsAreEqual(const TvxPosition* A, const TvxPosition* B);
TvxRect vxRectToSingleRect(const TvxRect& R);
// Direction 0: horizontally, 1: vertically, 2: both ways (every side); others: nothing.
void vxShiftRect(TvxRect& R, int Direction, float Delta);
// Edges included.
bool ptInRect(const TvxPoint& P, const TvxRect& R);
// Mode 0: rounded place and size, 1: the whole pixels around R, 2: the whole pixels inside R (never
// negative); other modes give R.
TvxRect vxMakeRect(const TvxRect& R, int Mode);
TvxRect vxRoundedRect(const TvxRect& R, int Mode);
TvxRect vxRotatedRectBounds(const TvxRect& R, float Angle);
TvxRect vxRotateRectAround(const TvxRect& R, const TvxPoint& Center, float Angle);

namespace cvDXfunctions {
TvxRect vxInflatedRect(const TvxRect& R, float DX, float DY);
TvxRect vxShiftedRect(const TvxRect& R, float DX, float DY);
TvxRect vxOffsetedRect(const TvxRect& R, float DX, float DY);
TvxPoint vxShiftedPoint(const TvxPoint& P, float DX, float DY);
TvxPoint vxOffsetedPoint(const TvxPoint& P, float DX, float DY);
// Width and height times Factor about R's centre.
TvxRect vxScaledRect(const TvxRect& R, float Factor);
// Every coordinate times Factor (about the origin).
void vxScaleRect(TvxRect& R, double Factor);
// R's size centred in a rectangle of Bounds' size at (0, 0); Round rounds it to whole pixels.
TvxRect vxCenteredRect(const TvxRect& R, const TvxRect& Bounds, bool Round);
// R scaled to the largest size that fits Bounds, centred in it, cut to it.
TvxRect vxFitRectInRect(const TvxRect& R, const TvxRect& Bounds);
} // namespace cvDXfunctions

std::string SingleToStr(float Value, int Decimals);
std::string SingleToStrW(float Value, int Decimals);
std::string vxRectToStr(const TvxRect& R, int Decimals);
// Text cut with "..." (Mode 0 at the start, 1 at the end) until it is at most MaxWidth wide in Font.
void FitTextToSize(TvxFont* Font, const std::string& Text, int Mode, std::string& Result, float MaxWidth);
std::string vxStripTags(const std::string& Text);
TvxFontStyle vxFontStyle(bool Bold, bool Italic, bool Underline, bool Strikeout);
// The display text of a shortcut; the Windows key reads "Win+".
std::string vxShortCutToText(uint16_t ShortCut);
std::string vxColorStr(uint8_t R, uint8_t G, uint8_t B, uint8_t A);
// The forms' colour (blue in the high byte) of a kit colour text.
uint32_t vxColorStrToVCL(const std::string& Text);
// The installed font families that cover the character set, sorted, without duplicates.
void EnumFontsForCharset(int Charset, TStrings* List);
// The usual sizes, each with its number as the list object.
void EnumFontSizes(TStrings* List);
// The names of the character sets, each with its number as the list object.
void EnumFontCharSets(TStrings* List);

// The focused object of the scene that has the keyboard focus in the active form; nullptr when none.
TvxObject* vxActiveObject();
// Direction 2/3 slide left/right by the width, 6/7 up/down by the height (Duration seconds); 4/5 and 8/9
// nudge 10 pixels left/right or up/down and back, waiting for each; other values nothing.
void AnimateVXObject(TvxVisualObject* Obj, uint8_t Direction, float Duration);
void HideAllChildren(TvxObject* Parent, TvxObject* Except1 = nullptr, TvxObject* Except2 = nullptr);
void ShowAllChildren(TvxObject* Parent, TvxObject* Except1 = nullptr, TvxObject* Except2 = nullptr);
void DisableAllChildren(TvxObject* Parent, TvxObject* Except1 = nullptr, TvxObject* Except2 = nullptr);
void EnableAllChildren(TvxObject* Parent, TvxObject* Except1 = nullptr, TvxObject* Except2 = nullptr);
// P of Control in screen pixels, truncated; (0, 0) for a control in no scene.
TvxPoint vxControlToScreen(TvxVisualObject* Control, const TvxPoint& P);
// The pixel at (trunc X, trunc Y) as 0xAARRGGBB; 0 outside the bitmap or without one.
uint32_t GetPixelValue(TvxBitmap* Bitmap, const TvxPoint& P);

} // namespace zf
