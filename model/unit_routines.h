#pragma once
// Free routines of the image model: remembered passwords, the registration of catalogued non-picture file
// types and the list of supported picture extensions, the history of rename rules, and watermark and
// blank-thumbnail drawing. Volume and UNC routines are in volumes.h, the sync-state codes in model_base.h.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/point_rect.h"
#include "vector/core/types.h"

namespace zf {

class THTMLResources;
class TStream;
class TStrings;
class TvxBitmap;
class TvxBitmap32;
class TvxCanvas;
class TvxFont;


// Asks for a password: true on OK, with the text typed and whether the user chose to keep it while the
// program runs. The program's password window is installed at start; without it a plain input box asks
// and nothing is kept.
using TPasswordPrompt =
    std::function<bool(const std::string& caption, const std::string& subText, std::string& typed, bool& keep)>;
void SetPasswordPrompt(TPasswordPrompt prompt);
bool AskPassword(const std::string& caption, const std::string& subText, std::string& typed, bool& keep);

// True when password is the one remembered for key (letter case ignored), or, asked for it, the user types
// it (letter case ignored; a wrong one is told). A right one is remembered for key when the user keeps it.
bool RequestPassword(const std::string& key, const std::string& password, const std::string& caption,
                     const std::string& subText);

// The GUID text under which a picture's thumbnail is stored: 32 hexadecimal characters of a hash of
// text1, number1, text2 and number2 joined (numbers in decimal). Threads build them one at a time.
void BuildThumbGUID(const std::string& text1, int32_t number1, const std::string& text2, std::string& guid,
                    int32_t number2);

// A dimension text "640x480" (the first "x" in any case) as (640, 480); (0, 0) without an "x". At most ten
// characters after the "x" count; a part that is no number raises the conversion error.
void SizeForDimension(const std::string& text, TPoint& size);

// The format identifier of the non-picture formats.
inline constexpr int NonImageFormatID = 1000;
// Registers every line of NonImageExtensions that has no format yet; rebuilds SupportedExtensions when one
// was added.
void RegisterNonImageFormats();
// Removes them again; rebuilds SupportedExtensions when one was removed.
void UnRegisterNonImageFormats();
// Every registered extension but ".THM", with its format entry as object.
void RebuildSupportedExtensions();

// Keeps a rule with a placeholder at the top of list (at most 19 rules) and writes the list beside
// RenameRulesFile with the extension ".TXT".
void LogRenameRule(TStrings* list, const std::string& rule);

// Adds every complete JPEG found in stream from startPosition on to resources, each named by the decimal
// offset it starts at; true when one was found. The stream's position is kept.
bool EnumJpegsInStream(TStream* stream, THTMLResources* resources, int32_t startPosition);

// Lays watermark over picture at (x, y) with normal blending at an opacity of 164 of 255.
void AddWatermark(TvxBitmap32* picture, TvxBitmap32* watermark, int x, int y);

// How many characters of the width of "X" in font (the kit's default font when none) fit into width
// pixels. EDivByZero when "X" has no width in the font.
int CalculateTextLength(int width, TvxFont* font);
// Lets go of the bitmap's pixels (its size becomes 0 x 0); errors are swallowed.
void ReleaseBitmap(TvxBitmap* bitmap);
// Draws text centred across rect, topOffset below its top, in the canvas's font and fill; answers the
// text's offset from the rectangle's left edge. The canvas's fill is the text colour.
int CenterText(TvxCanvas* canvas, const std::string& text, int topOffset, const TRect& rect);
// Draws the lines centred one below the other from top (a negative top centres the block vertically), cut
// at the rectangle; answers the offset below the last line drawn, or top when nothing was drawn.
int CenterTextOnCanvas(TvxCanvas* canvas, TStrings* lines, int top, const TRect& rect);
// Turns the picture into a text watermark of its size: black with a dark grey band across the middle that
// holds the text, its font shrunk from 20 down to 8 points while the text is wider than the picture.
void ApplyWatermark(TvxBitmap* graphic, const std::string& text);

// The error picture: width x height white pixels crossed by two red diagonals, with text in red lines from
// the top, cut to as many characters of average width as fit across (one line when none fit).
void CrossImage(TvxBitmap32* bitmap, int width, int height, const std::string& text);
// The lines CrossImage writes: pieces of charactersPerLine characters (at least one each); the whole text
// when charactersPerLine is 0.
std::vector<std::string> CrossImageLines(const std::string& text, double charactersPerLine);

// Writes folder + "tmbBlank.png": size x size pixels of color, all transparent; sizeText becomes "WxH".
// Empty folder: nothing is written, the result is empty and sizeText "0x0".
std::string StoreBlankThumb(const std::string& folder, std::string& sizeText, int size, TvxColor color);

} // namespace zf
