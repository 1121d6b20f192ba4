#pragma once
// The kit's markup text ("<b>", "<font color=... size=...>", "<p align=...>", "<br/>", "<a href=...>",
// "<img ...>", "<ind ...>", "<body ...>", entities) laid out and drawn on any canvas through its abstract
// text, rectangle and bitmap operations; the buffered variant that keeps finished layouts as bitmaps; the
// measuring routines for plain and markup text; and the token reader.
//
// Markup is outside input: it never reads files unless its caller vouches for it (the program's own texts),
// and no picture is ever fetched from the network while painting: a web picture shows only once it is in
// the picture cache (PutHTMLImage).

#include <string>
#include <vector>

#include "vector/core/canvas.h"

namespace zf {

class TStream;
class TvxFont;
class TvxHotspot;

enum TvxTextPaintType { vxNormal, vxHTML, vxStretched };
ZF_ENUM_NAMES(TvxTextPaintType, "vxNormal", "vxHTML", "vxStretched")

// Where a markup text came from: only the program's own texts may name local picture files.
enum TvxMarkupTrust { vxMarkupUntrusted, vxMarkupTrusted };

// Lays out AText in ARect (measuring, then drawing unless MeasureOnly) starting from the canvas's font and
// fill. AResultRect receives the measured box; a drawing call moves ARect by the BODY offset. With
// AHotspots, one new hotspot per complete link is appended; the caller owns them.
void PaintHTMLText(TvxCanvas* ACanvas, const std::string& AText, TvxRect& ARect, TvxRect& AResultRect, float Scale,
                   float AOpacity, bool MeasureOnly, std::vector<TvxHotspot*>* AHotspots,
                   TvxMarkupTrust ATrust = vxMarkupUntrusted);

// As PaintHTMLText, through a process-wide cache of finished layouts keyed by text, rectangle, scale and
// opacity.
void PaintBufferedHTMLText(TvxCanvas* ACanvas, const std::string& AText, const TvxRect& ARect,
                           TvxRect& AResultRect, float Scale, float AOpacity, bool MeasureOnly,
                           std::vector<TvxHotspot*>* AHotspots);

// Puts a web picture (its bytes as fetched, away from the paint thread) into the markup's picture cache
// under its address.
void PutHTMLImage(const std::string& AUrl, TStream* APicture);

// Plain text with the font on a work canvas; markup measured as laid out; vxStretched gives 0.
float vxTextWidth(const std::string& AText, TvxFont* AFont, TvxTextPaintType APaintType);
// Plain text wraps at AWidth when AWidth > 0.
float vxTextHeight(const std::string& AText, TvxFont* AFont, TvxTextPaintType APaintType, float AWidth = -1);
TvxPoint vxTextSize(const std::string& AText, TvxFont* AFont, TvxTextPaintType APaintType, float AWidth = -1);
void vxMeasureText(TvxRect& ARect, const TvxRect& AClipRect, const std::string& AText, TvxFont* AFont,
                   bool WordWrap, TvxTextAlign ATextAlign, TvxTextAlign AVTextAlign);

// Cuts one token off the front of S: characters of Stop end it and stay, a character of Separators ends it
// and is used up; token and rest are trimmed.
std::string vxGetToken(std::string& S, const std::string& Separators, const std::string& Stop = "");
// Reads the token of S that starts at character APos (1-based; separators before it skipped) without
// changing S; APos ends on the character after the token's separators, or on the last character when the
// text is used up (a further call then answers that last character again). Nothing for APos past the end.
std::string vxWideGetToken(int& APos, const std::string& S, const std::string& Separators,
                           const std::string& Stop = "");

// Frees the markup's caches (the kit's end).
void FreeMarkupCaches();

} // namespace zf
