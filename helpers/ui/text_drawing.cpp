#include "helpers/ui/text_drawing.h"

#include <pango/pangocairo.h>

#include <vector>

#include "rtl/string_list.h"
#include "rtl/utf8.h"

namespace zf {

std::string DefaultFontFace() { return "Sans"; }

TLogFont CreateAntialiasedFontHandle(const TFontSpec& Font) {
    TLogFont log;
    log.Height = Font.Height;
    log.Weight = Font.Style.Contains(fsBold) ? 700 : 400;
    log.Italic = Font.Style.Contains(fsItalic);
    log.Underline = Font.Style.Contains(fsUnderline);
    log.StrikeOut = Font.Style.Contains(fsStrikeOut);
    log.CharSet = Font.CharSet;
    log.Quality = 4;
    log.PitchAndFamily = Font.Pitch == fpVariable ? 2 : Font.Pitch == fpFixed ? 1 : 0;
    log.FaceName = g_ascii_strcasecmp(Font.Name.c_str(), "Default") == 0 ? DefaultFontFace() : Font.Name;
    return log;
}

namespace {

PangoFontDescription* DescriptionOf(const TLogFont& log) {
    PangoFontDescription* desc = pango_font_description_new();
    std::string family = log.FaceName;
    if (log.PitchAndFamily == 1) family += ",Monospace";
    pango_font_description_set_family(desc, family.c_str());
    // Negative heights are the character height; a positive one is the cell, a little taller.
    int pixels = log.Height < 0 ? -log.Height : log.Height * 4 / 5;
    pango_font_description_set_absolute_size(desc, (pixels > 0 ? pixels : 12) * PANGO_SCALE);
    pango_font_description_set_weight(desc, log.Weight >= 700 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, log.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

} // namespace

TCairoTextCanvas::TCairoTextCanvas(cairo_t* Context, const TFontSpec& Font, uint32_t Color)
    : FContext(Context), FColor(Color) {
    TLogFont log = CreateAntialiasedFontHandle(Font);
    PangoLayout* layout = pango_cairo_create_layout(Context);
    PangoFontDescription* desc = DescriptionOf(log);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    PangoAttrList* attrs = pango_attr_list_new();
    if (log.Underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (log.StrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout);
    FLayout = layout;
}

TCairoTextCanvas::~TCairoTextCanvas() { g_object_unref(static_cast<PangoLayout*>(FLayout)); }

lcl::TPoint TCairoTextCanvas::TextExtent(const std::string& Text) {
    auto* layout = static_cast<PangoLayout*>(FLayout);
    pango_layout_set_text(layout, Text.c_str(), static_cast<int>(Text.size()));
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    return {width, height};
}

void TCairoTextCanvas::TextOut(int X, int Y, const std::string& Text, const lcl::TRect* Clip) {
    auto* layout = static_cast<PangoLayout*>(FLayout);
    pango_layout_set_text(layout, Text.c_str(), static_cast<int>(Text.size()));
    cairo_save(FContext);
    if (Clip) {
        cairo_rectangle(FContext, Clip->Left, Clip->Top, Clip->Width(), Clip->Height());
        cairo_clip(FContext);
    }
    cairo_set_source_rgba(FContext, ((FColor >> 16) & 0xFF) / 255.0, ((FColor >> 8) & 0xFF) / 255.0,
                          (FColor & 0xFF) / 255.0, ((FColor >> 24) & 0xFF) / 255.0);
    cairo_move_to(FContext, X, Y);
    pango_cairo_show_layout(FContext, layout);
    cairo_restore(FContext);
}

int TextWidthW(TTextCanvas* Canvas, const std::string& Text) { return Canvas->TextExtent(Text).X; }
int TextHeightW(TTextCanvas* Canvas, const std::string& Text) { return Canvas->TextExtent(Text).Y; }

void DrawTextCentered(TTextCanvas* Canvas, const lcl::TRect& Rect, int X, int Y, const std::string& Text,
                      bool WordWrap, bool Center) {
    X += Rect.Left;
    Y += Rect.Top;
    if (!WordWrap) {
        Canvas->TextOut(X, Y, Text, nullptr);
        return;
    }
    TStringList lines;
    lines.SetText(Text);
    WrapLinesToWidth(Canvas, Rect, &lines);
    int lineX = X;
    for (int i = 0; i < lines.Count(); ++i) {
        std::string line = lines.Strings(i);
        if (lines.Count() >= 2 && Center) lineX = (Rect.Right - X) / 2 + X - TextWidthW(Canvas, line) / 2;
        Canvas->TextOut(lineX, Y, line, &Rect);
        Y += TextHeightW(Canvas, line);
        if (Y >= Rect.Bottom) break;
    }
}

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= line.size()) {
        size_t blank = line.find(' ', start);
        if (blank == std::string::npos) blank = line.size();
        if (blank > start) words.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

std::string Joined(const std::vector<std::string>& words, size_t from) {
    std::string text;
    for (size_t k = from; k < words.size(); ++k) text += (k > from ? " " : "") + words[k];
    return text;
}

} // namespace

void WrapLinesToWidth(TTextCanvas* Canvas, const lcl::TRect& Rect, TStrings* Lines) {
    int width = Rect.Right - Rect.Left;
    int letter = TextWidthW(Canvas, "X");
    if (width < letter) return;
    for (int i = 0; i < Lines->Count(); ++i) {
        std::string line = Lines->Strings(i);
        if (TextWidthW(Canvas, line) <= width) continue;
        std::vector<std::string> words = Words(line);
        std::string first, rest;
        if (words.size() >= 2) {
            first = words[0];
            size_t next = 1;
            while (next + 1 < words.size() && TextWidthW(Canvas, first + words[next]) <= width)
                first += " " + words[next++];
            rest = Joined(words, next);
        } else if (words.size() == 1) {
            size_t keep = static_cast<size_t>(width / (letter > 0 ? letter : 1) + 1);
            first = Utf8Copy(words[0], 1, keep);
            rest = Utf8Copy(words[0], keep + 1, Utf8Length(words[0]));
        }
        Lines->SetStrings(i, first);
        if (first.empty()) return;
        if (!rest.empty()) Lines->Insert(i + 1, rest);
    }
}

bool SameRect(const lcl::TRect& A, const lcl::TRect& B) { return A == B; }

} // namespace zf
