/*
 * Holds what the control set shares: icon bitmaps, gradients, path shapes, cursors and translated
 * names, plus small helpers for zooming, carets, brushes and captions. ControlSetInit builds the
 * shared objects once and ControlSetDone frees them and resets the pointers, so the pair can run
 * again. Outside that span the global pointers are null and the list of blend mode names is empty,
 * and code that uses them has to allow for that. The tables for icons and cursors drive both start
 * and end, so an entry added there is loaded and released without further code. Most helpers work
 * on their arguments and do not need the start to have run.
 */
#include "controls/unit_services.h"

#include <algorithm>
#include <array>

#include "controls/delayed_click.h"
#include "controls/frame_form.h"
#include "controls/pictures.h"
#include "framework/translation.h"
#include "helpers/settings_access.h"
#include "platform/lcl/controls.h"
#include "platform/lcl/cursors.h"
#include "vector/core/bitmap.h"
#include "vector/core/bitmap_resource.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/color_text.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/scene_host.h"

namespace zf {

// The information sign: a disc with the dot and the stem of an "i" cut out.
const char* const cPathInfo =
    "M 306.938,408.990 C 295.387,408.990 285.991,418.386 285.991,429.937 C 285.991,441.488 295.387,450.884 "
    "306.938,450.884 C 318.489,450.884 327.885,441.488 327.885,429.937 C 327.885,418.386 318.488,408.990 "
    "306.938,408.990 Z M 305.974,417.952 C 306.563,417.358 307.302,417.049 308.131,417.053 C 308.959,417.049 "
    "309.700,417.359 310.289,417.952 C 310.887,418.537 311.192,419.281 311.192,420.124 C 311.192,420.955 "
    "310.886,421.697 310.289,422.290 C 309.704,422.884 308.971,423.193 308.147,423.193 L 308.130,423.193 C "
    "307.301,423.197 306.562,422.887 305.969,422.290 C 305.373,421.697 305.066,420.955 305.070,420.124 C "
    "305.066,419.281 305.374,418.538 305.974,417.952 Z M 312.350,436.953 C 310.818,440.254 308.581,441.990 "
    "305.734,441.990 L 305.713,441.990 C 304.569,441.990 303.671,441.750 303.045,441.226 C 302.417,440.705 "
    "302.107,439.915 302.110,438.945 C 302.114,438.347 302.327,437.394 302.739,436.029 L 304.639,429.827 C "
    "304.790,429.357 304.857,429.038 304.853,428.968 C 304.853,428.857 304.831,428.830 304.831,428.830 C "
    "304.827,428.830 304.800,428.804 304.693,428.804 C 304.311,428.769 303.564,429.460 302.760,431.010 L "
    "302.689,431.142 L 300.403,431.142 L 300.577,430.781 C 302.128,427.386 304.405,425.610 307.321,425.618 C "
    "308.348,425.618 309.191,425.872 309.799,426.403 C 310.410,426.938 310.710,427.696 310.706,428.595 C "
    "310.706,429.268 310.480,430.271 310.043,431.636 L 308.194,437.321 C 307.928,438.112 307.804,438.636 "
    "307.808,438.759 C 307.812,438.850 307.830,438.865 307.844,438.883 C 307.865,438.902 307.900,438.923 "
    "308.004,438.929 C 308.163,438.938 308.543,438.730 309.009,438.206 C 309.483,437.682 309.838,437.186 "
    "310.077,436.725 L 310.147,436.589 L 312.517,436.589 L 312.350,436.953 Z";

std::string vxLayeredImageFormat;
uint32_t AllCatalogItemTypes = 0;
// The list holds plain pointers. ControlSetDone deletes the list but not the objects in it.
std::vector<TObject*>* MacPopupMenus = nullptr;
// Null at program start, being globals. ControlSetInit fills them through IconTable, and one whose
// picture could not be loaded stays null.
TvxBitmap *bmpAssign, *bmpLedAmber, *bmpBtnOn, *bmpBtnOff, *bmpMagnifier, *bmpGlassFX1, *bmpGear, *bmpFacebook,
    *bmpFlickr, *bmpFolder, *bmpFtp, *bmpPicasa, *bmpGooglePlus, *bmpSmtp, *bmpSmugmug, *bmpZenfolio, *bmpSkyvessa,
    *bmpArchive, *bmpExport, *bmpHelp, *bmpImport, *bmpOffline, *bmpOnline, *bmpPreferences, *bmpPrint, *bmpRules,
    *bmpTips;
TvxPathData *gRatingPath, *gBookmarkPath;
// Made by BuildGradients and owned here. Controls copy them with Assign, as the tool bar does, and
// must not free them.
TvxBrush *gGrayGradient, *gBlackGradient, *gSilverGradient, *gBlueGradient, *gGreenGradient, *gWhiteGradient,
    *gOrangeGradient;

namespace {

struct TGradientStop {
    float Offset;
    const char* Color;
};

// Replaces the old stops, unlike the tool bar's AddStops, which appends. Stops are added in the
// order given, and two with the same offset make a hard edge between their colours.
void SetStops(TvxGradient* gradient, std::initializer_list<TGradientStop> stops) {
    gradient->Points()->Clear();
    for (const TGradientStop& stop : stops) gradient->AddPoint(stop.Color, stop.Offset);
}

void SetLine(TvxGradient* gradient, TvxPoint start, TvxPoint stop) {
    gradient->StartPosition()->SetPoint(start);
    gradient->StopPosition()->SetPoint(stop);
}

// The icon bitmaps with their picture names.
struct TIconEntry {
    // The address of the global pointer, not its value, so that the start can store a bitmap
    // through it and the end can free and clear it.
    TvxBitmap** Global;
    const char* Resource;
};
// The array size must match the number of entries. A size that is too large adds entries with null
// pointers, which the loading loop would dereference. The order counts too, because loading stops
// at the first picture that throws.
const std::array<TIconEntry, 27> IconTable = {{
    {&bmpAssign, "assign"},       {&bmpLedAmber, "led-amber"},   {&bmpBtnOn, "button-on"},
    {&bmpBtnOff, "button-off"},   {&bmpMagnifier, "magnifier"},  {&bmpGlassFX1, "glass-fx1"},
    {&bmpGear, "gear"},           {&bmpFacebook, "facebook"},    {&bmpFlickr, "flickr"},
    {&bmpFolder, "folder"},       {&bmpFtp, "ftp"},              {&bmpPicasa, "picasa"},
    {&bmpGooglePlus, "googleplus"}, {&bmpSmtp, "smtp"},          {&bmpSmugmug, "smugmug"},
    {&bmpZenfolio, "zenfolio"},   {&bmpSkyvessa, "skyvessa"},    {&bmpArchive, "archive"},
    {&bmpExport, "export"},       {&bmpHelp, "help"},            {&bmpImport, "import"},
    {&bmpOffline, "offline"},     {&bmpOnline, "online"},        {&bmpPreferences, "preferences"},
    {&bmpPrint, "print"},         {&bmpRules, "rules"},          {&bmpTips, "tips"},
}};

// English source texts, passed to TranslateText one by one. The position is kept in the translated
// list, so "None" is at index 0 and "Multiply" at index 3. Inserting a text shifts those after it.
const std::array<const char*, 29> BlendModeTexts = {
    "None",        "Normal",           "Average",           "Multiply",        "Screen",
    "Overlay",     "Color",            "Soft Light",        "Hard Light",      "Color Dodge",
    "Inverse Color Dodge", "Linear Dodge", "Color Burn",    "Inverse Color Burn", "Linear Burn",
    "Divide",      "Addition",         "Subtract",          "Difference",      "Darken",
    "Lighten",     "Exclusion",        "Clear Blend",       "Dodge Highlights", "Dodge Mid Tones",
    "Dodge Shadows", "Burn Highlights", "Burn Mid Tones",   "Burn Shadows"};

// A local static is made on first use, so the list is ready even for code that runs before
// ControlSetInit. The routines for blend mode names all work on this one vector.
std::vector<std::string>& BlendNames() {
    static std::vector<std::string> names;
    return names;
}

// True between ControlSetInit and ControlSetDone. It makes a second call of either one do nothing.
bool gStarted = false;

// Returns a linear, top-to-bottom gradient brush that belongs to the caller. AfterConstruction is
// called by hand after new, before the gradient is used, as in NewSolidBrush. The stops are left
// to the caller.
TvxBrush* MakeGradient(const char* baseColor) {
    auto* brush = new TvxBrush(vxBrushGradient, vxStrToColor(baseColor));
    brush->AfterConstruction();
    brush->Gradient()->SetStyle(vxLinearGradient);
    SetTopToBottom(brush->Gradient());
    return brush;
}

// Overwrites the globals without freeing them, so it must run once per start, with ControlSetDone
// in between.
void BuildGradients() {
    gGrayGradient = MakeGradient("#FFA9A9A9");
    // The two stops at 0.48 give a sharp step from #FF454545 to #FF313131, just above the middle
    // of the area.
    SetStops(gGrayGradient->Gradient(),
             {{0, "#FF7E7E7E"}, {0.48f, "#FF454545"}, {0.48f, "#FF313131"}, {1, "#FF333332"}});
    gBlackGradient = MakeGradient("#FF000000");
    // The tool bar repeats these stops for the time when this brush is null. Change both together,
    // or bars made before the start will look different.
    SetStops(gBlackGradient->Gradient(),
             {{0, "#FF2F2F2F"}, {0.5f, "#FF151515"}, {0.51f, "#FF000000"}, {1, "#FF000000"}});
    gSilverGradient = MakeGradient("#FFA9A9A9");
    SetLine(gSilverGradient->Gradient(), {0.634f, 1}, {0.366f, 0});
    SetStops(gSilverGradient->Gradient(),
             {{0, "#FFC0C0C0"}, {0.5f, "#FFE0E0E0"}, {0.65f, "#FF909090"}, {1, "#FF666666"}});
    gBlueGradient = MakeGradient("#FF00008B");
    // Replaces the colour given to MakeGradient. UpdatePathFill gives the same #FFAAAAAA to its
    // own brush, so a button that copies this gradient keeps the same base colour.
    gBlueGradient->SetColor("#FFAAAAAA");
    // The line starts at y 1 and ends at y 0, so the stops run upwards with a slight slant.
    // Silver, green and white use the same line, while gray, black and orange keep the one from
    // top to bottom.
    SetLine(gBlueGradient->Gradient(), {0.634f, 1}, {0.366f, 0});
    SetStops(gBlueGradient->Gradient(),
             {{0, "#FF10C0F7"}, {0.51f, "#FF0091E6"}, {0.53f, "#FF77B6EC"}, {1, "#FFD9E6F9"}});
    gGreenGradient = MakeGradient("#FF006400");
    gGreenGradient->SetColor("#FFAAAAAA");
    SetLine(gGreenGradient->Gradient(), {0.634f, 1}, {0.366f, 0});
    SetStops(gGreenGradient->Gradient(),
             {{0, "#FF05F770"}, {0.51f, "#FF00E645"}, {0.53f, "#FF35EC60"}, {1, "#FF75F980"}});
    gWhiteGradient = MakeGradient("#FF00008B");
    gWhiteGradient->SetColor("#FFAAAAAA");
    SetLine(gWhiteGradient->Gradient(), {0.634f, 1}, {0.366f, 0});
    SetStops(gWhiteGradient->Gradient(), {{0, "#FF777777"}, {1, "#FFAAAAAA"}});
    gOrangeGradient = MakeGradient("#FFFF8C00");
    SetStops(gOrangeGradient->Gradient(), {{0, "#FF7A4600"}, {1, "#FFA67100"}});
}

// Takes the pointer by reference, so the global itself becomes null and later users can see that
// the object is gone.
template <class T> void FreeGlobal(T*& global) {
    FreeAndNil(global);
}

} // namespace

// --- routines -----------------------------------------------------------------------------------------

void vxColorLabelToStr(TvxColorLabelColor Value, std::string& Text) {
    // The label's value is the index, so 1 gives "Red". The bounds test uses clcGray and not the
    // array size, so a new colour after clcGray needs both a name here and a new upper limit.
    static constexpr const char* names[] = {"", "Red", "Yellow", "Green", "Blue", "Purple", "Orange", "Gray"};
    const int i = static_cast<int>(Value);
    // Text is overwritten in every case. A value outside the range gives an empty string, not the
    // old content.
    Text = i >= 0 && i <= static_cast<int>(clcGray) ? names[i] : "";
}

const std::vector<int>& ZoomSteps() {
    // Must stay in ascending order, because the two routines below use binary search. Their range
    // tests also rely on 1 being the first step and 10000 the last.
    static const std::vector<int> steps = {1,   2,   3,   4,   5,   8,   12,  16,  20,  25,   30,
                                           40,  50,  60,  70,  80,  90,  100, 150, 200, 250,  300,
                                           400, 500, 600, 700, 800, 1200, 1600, 3200, 10000};
    return steps;
}

int GetNextZoomScale(int Value) {
    // Values outside 1 to 9999 come back unchanged. At 10000 there is no larger step, and the
    // search would return the end iterator, which must not be dereferenced.
    if (Value < 1 || Value > 9999) return Value;
    const std::vector<int>& steps = ZoomSteps();
    // Finds the first step above Value. From 100 it gives 150, and from an in-between 110 it also
    // gives 150.
    return *std::upper_bound(steps.begin(), steps.end(), Value);
}

int GetPrevZoomScale(int Value) {
    if (Value == 1) return 1;
    // From 2 to 10000 the search lands on a real step after the first one, so stepping back by one
    // stays inside the list.
    if (Value < 2 || Value > 10000) return Value;
    const std::vector<int>& steps = ZoomSteps();
    // Finds the first step not below Value and takes the one before it. From 100 that is 90. From
    // 110 the search stops at 150, so the result is 100.
    return *(std::lower_bound(steps.begin(), steps.end(), Value) - 1);
}

// Fills a triangle that touches the edges of Rect, with its tip in the middle of the side that
// Direction names. The colour comes from the canvas fill, which the caller sets first. An unknown
// direction draws nothing.
void DrawCaretOnCanvas(TvxCanvas* Canvas, const TvxRect& Rect, uint8_t Direction, float Opacity) {
    if (!Canvas) return;
    const float midX = (Rect.Left + Rect.Right) / 2, midY = (Rect.Top + Rect.Bottom) / 2;
    TvxPolygon polygon;
    switch (Direction) {
    case dirUp:
        polygon = {{Rect.Left, Rect.Bottom}, {Rect.Right, Rect.Bottom}, {midX, Rect.Top}};
        break;
    case dirDown:
        // For a rectangle from (20, 12) to (27, 20) the points are (20, 12), (27, 12) and the tip
        // (23.5, 20).
        polygon = {{Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}, {midX, Rect.Bottom}};
        break;
    case dirRight:
        polygon = {{Rect.Left, Rect.Top}, {Rect.Left, Rect.Bottom}, {Rect.Right, midY}};
        break;
    case dirLeft:
        polygon = {{Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left, midY}};
        break;
    default:
        return;
    }
    // Repeats the first corner at the end, so the outline is closed with four points.
    polygon.push_back(polygon.front());
    Canvas->FillPolygon(polygon, Opacity);
}

// Turns an existing brush into one of the preset looks and overwrites its style, line and stops.
// It builds the stops itself and does not use the shared gradients, so it also works before
// ControlSetInit.
void ApplyGradientLook(TvxBrush* Brush, uint8_t Look) {
    if (!Brush) return;
    Brush->SetStyle(vxBrushGradient);
    TvxGradient* gradient = Brush->Gradient();
    gradient->SetStyle(vxLinearGradient);
    // SetStops clears as well, but an unknown look does not reach it. This line makes sure such a
    // look ends with no stops instead of keeping those of the previous one.
    gradient->Points()->Clear();
    SetLine(gradient, {0.5f, 0}, {0.5f, 1});
    switch (Look) {
    case vxGradientBlack:
        SetStops(gradient, {{0, "#FF2F2F2F"}, {0.51f, "#FF151515"}, {0.51f, "#FF000000"}, {1, "#FF000000"}});
        break;
    case vxGradientGraphite:
        SetStops(gradient, {{0, "#FF7E7E7E"}, {0.4565f, "#FF454545"}, {0.46f, "#FF414141"}, {1, "#FF464645"}});
        break;
    case vxGradientSilver:
        SetStops(gradient, {{0, "#FFD9DADB"},
                            {0.1f, "#FFC7C9CB"},
                            {0.4565f, "#FFC1C3C7"},
                            {0.46f, "#FFAEB3B6"},
                            {0.6f, "#FFB4B7BB"},
                            {1, "#FFCBCFD4"}});
        break;
    case vxGradientBlue:
        SetStops(gradient, {{0, "#FFB4BFCD"}, {0.5f, "#FF899BB2"}, {0.51f, "#FF7F94B0"}, {1, "#FF6E84A1"}});
        break;
    case vxGradientOrange:
        // The leading CC is the alpha part, 204 of 255, so this look lets about a fifth of what
        // lies beneath show through.
        SetStops(gradient, {{0, "#CCFF9000"}, {0.5f, "#CCFF9900"}, {0.51f, "#CCFF9000"}, {1, "#CCFF9933"}});
        break;
    default:
        break;
    }
    // Announces the new look once, after the stops are complete.
    Brush->Change();
}

TvxVisualObject* FocusedVXVisualObject() {
    // The window control of a scene is owned by its scene.
    TWinControl* active = FindFocusedControl();
    if (!active) return nullptr;
    // A scene gives its own answer, even if that is null. The hook below is asked only for a
    // window control that no scene owns.
    if (auto* scene = dynamic_cast<TvxCustomScene*>(active->Owner())) return scene->Focused();
    // The hook may be empty, so it is tested before the call. A result that is not a visual object
    // becomes null through the cast.
    if (FocusedLayerObjectOf()) return dynamic_cast<TvxVisualObject*>(FocusedLayerObjectOf()(active));
    return nullptr;
}

// Returns the stored function by reference, so other code can install its own answer by assigning
// to the result. Until then it is empty.
std::function<TvxObject*(TComponent*)>& FocusedLayerObjectOf() {
    static std::function<TvxObject*(TComponent*)> answer;
    return answer;
}

// The line goes from y 0 to y 1, so the stop at offset 0 gives the colour of the top edge.
void SetTopToBottom(TvxGradient* Gradient) {
    SetLine(Gradient, {0, 0}, {0, 1});
}

// The new brush belongs to the caller. The tool bar and its buttons free theirs in
// BeforeDestruction.
TvxBrush* NewSolidBrush(const char* Color) {
    auto* brush = new TvxBrush(vxBrushSolid, vxStrToColor(Color));
    brush->AfterConstruction();
    return brush;
}

void ButtonCaption(TMsgDlgBtn Kind, std::string& Caption) {
    // Listed in the order of TMsgDlgBtn, because the value of the button is used as the index.
    static constexpr const char* captions[] = {"Yes", "No",        "OK",         "Cancel", "Abort", "Retry",
                                               "Ignore", "All", "No to All", "Yes to All", "Help", "Close"};
    const int i = static_cast<int>(Kind);
    // An unknown button leaves Caption as it was, so a caller can put a fallback text in it
    // beforehand.
    if (i < 0 || i > static_cast<int>(mbClose)) return;
    // Translated on each call and not stored, so a change of language shows the next time a
    // caption is asked for.
    Caption = TranslateText(captions[i]);
}

// Starts from an empty string, so an unknown button gives an empty caption here.
std::string ButtonCaption(TMsgDlgBtn Kind) {
    std::string caption;
    ButtonCaption(Kind, caption);
    return caption;
}

// Pairs cursor numbers with picture names. Opposite resize directions share a picture, such as
// "ns" for crBlueN and crBlueS. ControlSetInit registers from this list and ControlSetDone removes
// by it, so both cover the same numbers.
const std::vector<TvxCursorEntry>& CursorTable() {
    static const std::vector<TvxCursorEntry> table = {
        {crBlueArrow, "arrow"},
        {crBluePen, "pen"},
        {crBlueUp, "up"},
        {crBlueLink, "link"},
        {crBlueText, "text"},
        {crBlueCross, "cross"},
        {crBlueMove, "move"},
        {crBlueN, "ns"},
        {crBlueS, "ns"},
        {crBlueW, "we"},
        {crBlueE, "we"},
        {crBlueNW, "nwse"},
        {crBlueSE, "nwse"},
        {crBlueNE, "nesw"},
        {crBlueSW, "nesw"},
        {crBlueRotN, "rotate_n"},
        {crBlueRotS, "rotate_s"},
        {crBlueRotW, "rotate_w"},
        {crBlueRotE, "rotate_e"},
        {crBlueRotNW, "rotate_nw"},
        {crBlueRotSE, "rotate_se"},
        {crBlueRotNE, "rotate_ne"},
        {crBlueRotSW, "rotate_sw"},
        {crBlueUnavail, "unavail"},
        {crBlueHelpSel, "helpsel"},
        {crMark, "mark"},
        {crToolBrush, "brush"},
        {crToolColorPicker, "colour-picker"},
        {crToolColorPickerB, "colour-picker-black"},
        {crToolColorPickerG, "colour-picker-gray"},
        {crToolColorPickerW, "colour-picker-white"},
        {crToolCrop, "crop"},
        {crToolEllipseFilled, "ellipse-filled"},
        {crToolEllipse, "ellipse"},
        {crToolEraser, "eraser"},
        {crToolLine, "line"},
        {crToolMove, "arrow-move"},
        {crToolFill, "fill"},
        {crToolPencil, "pencil"},
        {crToolRectangleFilled, "rectangle-filled"},
        {crToolRectangle, "rectangle"},
        {crToolRotateLeft, "rotate-ccw"},
        {crToolRotateRight, "rotate-cw"},
        {crToolRotate, "rotate"},
        {crToolRoundrectFilled, "roundrect-filled"},
        {crToolRoundrect, "roundrect"},
        {crToolSmudge, "smudge"},
        {crToolText, "text"},
        {crToolZoomIn, "zoom-in"},
        {crToolZoomOut, "zoom-out"},
    };
    return table;
}

// Gives a reference to the live list, not a copy. Its content changes when the names are
// translated again, and it is empty before the start and after the end.
const std::vector<std::string>& BlendModeNames() {
    return BlendNames();
}

void InitializeBlendModeNames() {
    std::vector<std::string>& names = BlendNames();
    // Clearing first lets this run again, for instance after a change of language, and still leave
    // 29 names instead of 58.
    names.clear();
    for (const char* text : BlendModeTexts) names.push_back(TranslateText(text));
}

// Another hook handed out by reference. It is empty until something is assigned, and calling an
// empty std::function throws, so test it first.
std::function<void(const std::string& Text)>& vxShowInformation() {
    static std::function<void(const std::string& Text)> show;
    return show;
}

// --- start and end ------------------------------------------------------------------------------------

void ControlSetInit() {
    if (gStarted) return;
    // Set before the building starts. If a later step throws, ControlSetDone still runs and frees
    // what was made up to then.
    gStarted = true;
    vxLayeredImageFormat = "TvxLayeredImage";
    GlobalDisableFocusEffect = true;
    InitializeBlendModeNames();
    // Sets the lowest 15 bits, which gives 32767.
    AllCatalogItemTypes = (1u << 15) - 1;
    // Comes before the icon and cursor loops below, since both look pictures up by name.
    RegisterControlSetPictures();

    DelayedClickHandler = Create<TDelayedClickHandler>();
    try {
        // The try block surrounds the whole loop, so one failure ends it. If "gear" throws, the
        // six bitmaps before it are kept, and bmpGear and those after it stay null.
        for (const TIconEntry& entry : IconTable) *entry.Global = vxBitmapFromResource(entry.Resource);
    } catch (...) {
        // A picture that cannot be read leaves the bitmaps made so far.
    }
    MacPopupMenus = new std::vector<TObject*>();
    gRatingPath = Create<TvxPathData>();
    gRatingPath->SetData("M 303,419.883 L 299.600,422.354 L 300.909,426.369 L 297.501,423.890 L 294.086,426.369 L "
                         "295.394,422.354 L 292,419.883 L 296.193,419.883 L 297.501,415.890 L 298.801,419.883 L "
                         "303,419.883 Z");
    gBookmarkPath = Create<TvxPathData>();
    // Lower-case letters in path text are relative to the current point, while upper-case ones are
    // absolute. This text mixes both, so its numbers cannot be moved or scaled uniformly by hand.
    gBookmarkPath->SetData(
        "M279.987,396.639c-4.901,1.685-8.223,6.179-9.352,12.655l0,0c-0.279,1.603-0.416,3.049-0.416,4.375 "
        "c0,7.319,4.154,10.996,11.338,17.355c4.322,3.826,9.666,8.576,15.566,15.529c5.987-6.953,11.296-11.738,15.59-"
        "15.596 c7.163-6.434,11.311-10.158,11.311-17.339c0-1.313-0.139-2.74-0.423-4.32c-1.166-6.495-4.513-10.994-"
        "9.425-12.668 c-5.201-1.772-11.485-0.105-16.399,4.35c-0.374,0.339-0.943,0.339-1.317,0C291.525,396.507,"
        "285.214,394.844,279.987,396.639z");
    // Controls created before this point find null gradients. The tool bar and its buttons then
    // build the same stops themselves.
    BuildGradients();
    try {
        for (const TvxCursorEntry& entry : CursorTable()) {
            TvxPicturePoint hot;
            std::string png;
            // A picture that is not found skips its cursor and the loop goes on, whereas an
            // exception ends the loop. The hot spot is filled in by the same lookup as the picture
            // data.
            if (FindCursorPicture(entry.Resource, png, hot)) lcl::SetCursorImage(entry.Number, png, hot.X, hot.Y);
        }
    } catch (...) {
        // As with the bitmaps: the cursors registered so far stay.
    }
    FrameFormsInit();
    RegisterControlSetClasses();
    // The setting falls back to false when nothing is stored.
    gWinPaintExtended = ReadFromRegistry("", "WinPaintExtended", Variant(false)).AsBoolean();
}

void ControlSetDone() {
    // Without a matching start there is nothing to free, so the call returns at once.
    if (!gStarted) return;
    gStarted = false;
    FreeGlobal(gRatingPath);
    FreeGlobal(gBookmarkPath);
    // Goes through the addresses of the globals, not copies of the pointers, so each one is null
    // afterwards. A gradient added to BuildGradients must be added to this list too.
    for (TvxBrush** brush : {&gGrayGradient, &gBlackGradient, &gSilverGradient, &gBlueGradient, &gGreenGradient,
                             &gWhiteGradient, &gOrangeGradient})
        FreeGlobal(*brush);
    for (const TIconEntry& entry : IconTable) FreeGlobal(*entry.Global);
    delete MacPopupMenus;
    MacPopupMenus = nullptr;
    // Removes every number in the table, including those for which no picture was registered at
    // the start.
    for (const TvxCursorEntry& entry : CursorTable()) lcl::RemoveCursorImage(entry.Number);
    FreeGlobal(DelayedClickHandler);
    // Empties the list but keeps the vector itself, so references handed out by BlendModeNames
    // stay valid and see no names.
    BlendNames().clear();
}

} // namespace zf
