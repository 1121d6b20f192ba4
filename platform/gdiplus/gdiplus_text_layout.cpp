// Text layout with GDI+'s string-format rules on Pango: lines wrapped in the layout rectangle, the lines that
// fit its height, trimming of the last line (or of every unwrapped line too wide) with or without an
// ellipsis, alignment of each line and of the block, and the boxes of character ranges as laid out.
//
// Layout is in world units and independent of the world transform (metrics unhinted, glyph positions not
// rounded), so that drawing, measuring and outlines agree under any transform.

#include "platform/gdiplus/gdiplus_objects.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace zf {

// --- UTF-16 ------------------------------------------------------------------------------------------------

static void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

std::string Utf16ToUtf8(const WCHAR* text, INT length, std::vector<int>* offsets) {
    if (length < 0) {
        length = 0;
        while (text && text[length])
            ++length;
    }
    std::string out;
    out.reserve(size_t(length));
    if (offsets) offsets->assign(size_t(length) + 1, 0);
    for (INT i = 0; i < length;) {
        uint32_t c = text[i];
        INT units = 1;
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < length && text[i + 1] >= 0xdc00 && text[i + 1] <= 0xdfff) {
            c = 0x10000 + ((c - 0xd800) << 10) + (text[i + 1] - 0xdc00);
            units = 2;
        } else if (c >= 0xd800 && c <= 0xdfff) {
            c = 0xfffd; // a lone surrogate
        } else if (c == 0) {
            c = 0x200b; // an explicit length may take in NULs, which Pango refuses: they show as nothing
        }
        if (offsets)
            for (INT k = 0; k < units; ++k)
                (*offsets)[size_t(i + k)] = int(out.size());
        AppendUtf8(out, c);
        i += units;
    }
    if (offsets) (*offsets)[size_t(length)] = int(out.size());
    return out;
}

// --- the laid-out text -------------------------------------------------------------------------------------

namespace {

// Source bytes [FSrcStart, FSrcEnd) shown on a line, starting at byte FDst of the line's layout text.
struct Piece {
    int FSrcStart, FSrcEnd, FDst;
};

struct CharEdge {
    int FByte;
    double FLeft, FRight;
};

struct LaidLine {
    PangoLayout* FLayout = nullptr; // the layout FLine belongs to (one reference held)
    PangoLayoutLine* FLine = nullptr;
    std::vector<Piece> FPieces;
    std::vector<CharEdge> FEdges; // of FLine's characters
    int FContentEndSrc = 0;       // source end of the line without its trailing white space
    double FOriginX = 0;          // world position of the line's origin
    double FTop = 0, FHeight = 0, FBaseline = 0;
};

} // namespace

struct TextLayout {
    std::string FText;
    std::vector<int> FOffsets; // UTF-16 index -> byte of FText
    std::vector<LaidLine> FLines;
    GpRectF FRect{};
    INT FFlags = 0;

    ~TextLayout() {
        for (LaidLine& line : FLines)
            g_object_unref(line.FLayout);
    }
};

void TextLayoutDeleter::operator()(TextLayout* layout) const {
    delete layout;
}

INT TextLayoutLength(const TextLayout& layout) {
    return INT(layout.FOffsets.size()) - 1;
}

namespace {

constexpr double kScale = PANGO_SCALE;

// Pango keeps sizes in whole 1/PANGO_SCALE units in an int, and FreeType refuses glyphs far past this size:
// larger em sizes (infinite ones too) are laid out at this size.
constexpr double kMaxEmSize = 16384;

// What every layout of one request shares.
struct LayoutKit {
    PangoContext* FContext = nullptr;
    PangoFontDescription* FFont = nullptr;
    PangoAttrList* FAttributes = nullptr;

    ~LayoutKit() {
        if (FAttributes) pango_attr_list_unref(FAttributes);
        if (FFont) pango_font_description_free(FFont);
        if (FContext) g_object_unref(FContext);
    }

    // A layout of text, wrapped at width (world units) when width >= 0.
    PangoLayout* Make(const std::string& text, double width) const {
        PangoLayout* layout = pango_layout_new(FContext);
        pango_layout_set_auto_dir(layout, FALSE);
        pango_layout_set_font_description(layout, FFont);
        pango_layout_set_attributes(layout, FAttributes);
        pango_layout_set_text(layout, text.data(), int(text.size()));
        if (width >= 0) {
            pango_layout_set_width(layout, int(std::clamp(std::floor(width * kScale), 1.0, double(INT_MAX))));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }
        return layout;
    }
};

bool IsWhiteSpace(const std::string& text, int byte) {
    return g_unichar_isspace(g_utf8_get_char(text.data() + byte));
}

// The start of the white space that ends [start, end) of text (end when there is none).
int TrailingSpaceStart(const std::string& text, int start, int end) {
    int at = end;
    while (at > start) {
        const int prev = int(g_utf8_prev_char(text.data() + at) - text.data());
        if (!IsWhiteSpace(text, prev)) break;
        at = prev;
    }
    return at;
}

// Left and right edge (line coordinates, world units) of every character on a line, in byte order.
std::vector<CharEdge> CharEdges(PangoLayoutLine* line, const char* text) {
    std::vector<CharEdge> edges;
    // Pango units of a line longer than about two million pixels leave int: positions add up in 64 bits.
    int64_t runX = 0;
    for (GSList* item = line->runs; item; item = item->next) {
        auto* run = static_cast<PangoGlyphItem*>(item->data);
        const int chars = run->item->num_chars;
        std::vector<int> widths(size_t(std::max(chars, 0)));
        pango_glyph_item_get_logical_widths(run, text, widths.data());
        const int runWidth = pango_glyph_string_get_width(run->glyphs);
        const bool rightToLeft = run->item->analysis.level % 2;
        int64_t x = rightToLeft ? runX + runWidth : runX;
        const char* p = text + run->item->offset;
        for (int i = 0; i < chars; ++i, p = g_utf8_next_char(p)) {
            const int64_t next = rightToLeft ? x - widths[size_t(i)] : x + widths[size_t(i)];
            edges.push_back({int(p - text), std::min(x, next) / kScale, std::max(x, next) / kScale});
            x = next;
        }
        runX += runWidth;
    }
    std::sort(edges.begin(), edges.end(),
              [](const CharEdge& a, const CharEdge& b) { return a.FByte < b.FByte; });
    return edges;
}

// Horizontal extent of the characters at bytes [start, end); false when there are none.
bool ByteExtent(const std::vector<CharEdge>& edges, int start, int end, double* x0, double* x1) {
    auto it = std::lower_bound(edges.begin(), edges.end(), start,
                               [](const CharEdge& edge, int byte) { return edge.FByte < byte; });
    bool any = false;
    for (; it != edges.end() && it->FByte < end; ++it) {
        *x0 = any ? std::min(*x0, it->FLeft) : it->FLeft;
        *x1 = any ? std::max(*x1, it->FRight) : it->FRight;
        any = true;
    }
    return any;
}

// The line's logical extent less trailing white space (unless it is to be measured), line coordinates.
void ContentExtent(PangoLayoutLine* line, const std::vector<CharEdge>& edges, int lineStart, int lineEnd,
                   int spaceStart, double* x0, double* x1) {
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    *x0 = logical.x / kScale;
    *x1 = (logical.x + logical.width) / kScale;
    double s0 = 0, s1 = 0;
    if (spaceStart < lineEnd && ByteExtent(edges, spaceStart, lineEnd, &s0, &s1)) {
        constexpr double near = 0.01;
        if (spaceStart == lineStart) {
            *x1 = *x0; // nothing but white space
        } else if (std::abs(s1 - *x1) < near) {
            *x1 = std::min(*x1, s0);
        } else if (std::abs(s0 - *x0) < near) {
            *x0 = std::max(*x0, s1); // right-to-left: the trailing space is on the left
        }
    }
}

double LineWidth(PangoLayout* layout) {
    int width = 0;
    pango_layout_get_size(layout, &width, nullptr);
    return width / kScale;
}

// The ellipsis GDI+ shows in trimmed text.
const char* const kEllipsis = "\xe2\x80\xa6";

struct Trimmed {
    std::string FText;
    std::vector<Piece> FPieces;
};

// Source bytes [start, end) of text cut to fit width with the trimming mode.
Trimmed TrimToWidth(const LayoutKit& kit, const std::string& text, int start, int end, StringTrimming mode,
                    double width) {
    const std::string sub = text.substr(size_t(start), size_t(end - start));
    PangoLayout* probe = kit.Make(sub, -1);
    int attrCount = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(probe, &attrCount);
    std::vector<int> charAt; // byte of every character of sub, and its end
    for (const char* p = sub.data(); p < sub.data() + sub.size(); p = g_utf8_next_char(p))
        charAt.push_back(int(p - sub.data()));
    charAt.push_back(int(sub.size()));
    const int chars = int(charAt.size()) - 1;

    // The longest prefix that can fit at all: prefix widths grow with the prefix.
    const std::vector<CharEdge> edges = CharEdges(pango_layout_get_line_readonly(probe, 0), sub.data());
    int longest = 0;
    double prefixLeft = 0, prefixRight = 0;
    for (int k = 1; k <= chars && k <= int(edges.size()); ++k) {
        const CharEdge& edge = edges[size_t(k - 1)];
        prefixLeft = k == 1 ? edge.FLeft : std::min(prefixLeft, edge.FLeft);
        prefixRight = k == 1 ? edge.FRight : std::max(prefixRight, edge.FRight);
        if (prefixRight - prefixLeft > width) break;
        longest = k;
    }

    const bool ellipsis = mode == StringTrimmingEllipsisCharacter || mode == StringTrimmingEllipsisWord ||
                          mode == StringTrimmingEllipsisPath;
    const std::string mark = ellipsis ? kEllipsis : "";
    const auto fits = [&](const std::string& candidate) {
        PangoLayout* layout = kit.Make(candidate, -1);
        const bool ok = LineWidth(layout) <= width + 1e-3;
        g_object_unref(layout);
        return ok;
    };
    const auto cutAt = [&](int k, bool word) {
        int cut = charAt[size_t(k)];
        if (word) cut = TrailingSpaceStart(sub, 0, cut);
        return cut;
    };

    Trimmed result;
    int tail = -1; // EllipsisPath: byte where the last path segment starts
    if (mode == StringTrimmingEllipsisPath) {
        const size_t slash = sub.find_last_of("/\\");
        if (slash != std::string::npos && slash > 0) tail = int(slash);
    }
    bool done = false;
    const auto tryPrefixes = [&](bool word) {
        for (int k = std::min(longest, chars); k > 0 && !done; --k) {
            if (!attrs[k].is_cursor_position) continue;
            if (word && !(attrs[k].is_line_break || k == chars)) continue;
            const int cut = cutAt(k, word || ellipsis);
            if (cut == 0 || (tail >= 0 && cut > tail)) continue;
            std::string candidate = sub.substr(0, size_t(cut)) + mark;
            if (tail >= 0) candidate += sub.substr(size_t(tail));
            if (fits(candidate)) {
                result.FText = candidate;
                result.FPieces.push_back({start, start + cut, 0});
                if (tail >= 0) result.FPieces.push_back({start + tail, end, cut + int(mark.size())});
                done = true;
            }
        }
    };
    if (mode == StringTrimmingWord || mode == StringTrimmingEllipsisWord) tryPrefixes(true);
    if (!done) tryPrefixes(false); // no whole word fits: GDI+ cuts inside the word
    if (!done && tail >= 0) {
        // Not even the path's start fits: keep what fits of the last segment's end.
        for (int k = 0; k < chars && !done; ++k) {
            if (charAt[size_t(k)] < tail || !attrs[k].is_cursor_position) continue;
            const std::string candidate = mark + sub.substr(size_t(charAt[size_t(k)]));
            if (fits(candidate)) {
                result.FText = candidate;
                result.FPieces.push_back({start + charAt[size_t(k)], end, int(mark.size())});
                done = true;
            }
        }
    }
    if (!done) result.FText = mark;
    g_object_unref(probe);
    return result;
}

} // namespace

TextLayoutPtr LayOutText(const TextLayoutRequest& request) {
    TextLayoutPtr result(new TextLayout);
    TextLayout& out = *result;
    const GpStringFormat defaults;
    const GpStringFormat& format = request.FFormat ? *request.FFormat : defaults;
    out.FText = Utf16ToUtf8(request.FText, request.FLength, &out.FOffsets);
    out.FRect = request.FRect;
    out.FFlags = format.FFlags;
    if (out.FText.empty() || !request.FFamily || !(request.FEmSize > 0)) return result;
    const std::string& text = out.FText;

    LayoutKit kit;
    kit.FContext = pango_font_map_create_context(FontMapOf(*request.FFamily));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, request.FAntialias);
    pango_cairo_context_set_font_options(kit.FContext, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(kit.FContext, FALSE);
    const bool rightToLeft = format.FFlags & StringFormatFlagsDirectionRightToLeft;
    pango_context_set_base_dir(kit.FContext, rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);

    kit.FFont = pango_font_description_new();
    pango_font_description_set_family(kit.FFont, request.FFamily->FName.c_str());
    const double emSize = std::min(double(request.FEmSize), kMaxEmSize);
    pango_font_description_set_absolute_size(kit.FFont, emSize * kScale);
    pango_font_description_set_weight(kit.FFont, request.FStyle & FontStyleBold ? PANGO_WEIGHT_BOLD
                                                                                : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(kit.FFont, request.FStyle & FontStyleItalic ? PANGO_STYLE_ITALIC
                                                                                 : PANGO_STYLE_NORMAL);
    kit.FAttributes = pango_attr_list_new();
    if (request.FStyle & FontStyleUnderline)
        pango_attr_list_insert(kit.FAttributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (request.FStyle & FontStyleStrikeout)
        pango_attr_list_insert(kit.FAttributes, pango_attr_strikethrough_new(TRUE));

    // GDI+ keeps a sixth of an em free at both ends of every line.
    const GpRectF& rect = request.FRect;
    const double pad = emSize / 6;
    const bool boundedWidth = rect.Width > 0, boundedHeight = rect.Height > 0;
    const double available = boundedWidth ? std::max(0.0, rect.Width - 2 * pad) : 0;
    const bool noWrap = format.FFlags & StringFormatFlagsNoWrap;
    const bool measureTrailing = format.FFlags & StringFormatFlagsMeasureTrailingSpaces;
    PangoLayout* main = kit.Make(text, boundedWidth && !noWrap ? available : -1);

    // The lines of the main layout, and which of them fit the rectangle's height.
    struct Row {
        PangoLayoutLine* FLine;
        double FTop, FHeight, FBaseline;
    };
    std::vector<Row> rows;
    PangoLayoutIter* iter = pango_layout_get_iter(main);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        rows.push_back({pango_layout_iter_get_line_readonly(iter), logical.y / kScale,
                        logical.height / kScale, pango_layout_iter_get_baseline(iter) / kScale});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    size_t visible = rows.size();
    if (boundedHeight) {
        const bool lineLimit = format.FFlags & StringFormatFlagsLineLimit;
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool shows =
                lineLimit ? rows[i].FTop + rows[i].FHeight <= rect.Height + 1e-3 : rows[i].FTop < rect.Height;
            if (!shows) {
                visible = i;
                break;
            }
        }
    }

    const auto paragraphEnd = [&](int from) {
        const size_t at = text.find_first_of("\r\n", size_t(from));
        return at == std::string::npos ? int(text.size()) : int(at);
    };
    for (size_t i = 0; i < visible; ++i) {
        LaidLine line;
        PangoLayoutLine* pangoLine = rows[i].FLine;
        const int start = pangoLine->start_index, end = pangoLine->start_index + pangoLine->length;
        line.FLayout = PANGO_LAYOUT(g_object_ref(main));
        line.FLine = pangoLine;
        line.FPieces.push_back({start, end, start});
        line.FTop = rows[i].FTop;
        line.FHeight = rows[i].FHeight;
        line.FBaseline = rows[i].FBaseline;

        // Trimming: the last line shown when text goes on below it, and unwrapped lines wider than the box.
        int trimEnd = -1;
        if (format.FTrimming != StringTrimmingNone && boundedWidth) {
            const int paraEnd = paragraphEnd(start), lineEnd = std::min(end, paraEnd);
            const bool cutBelow = i + 1 == visible && visible < rows.size();
            double x0 = 0, x1 = 0;
            if (noWrap)
                ContentExtent(pangoLine, CharEdges(pangoLine, text.data()), start, lineEnd,
                              TrailingSpaceStart(text, start, lineEnd), &x0, &x1);
            if (cutBelow && paraEnd > lineEnd)
                trimEnd = paraEnd;
            else if (noWrap && x1 - x0 > available + 1e-3)
                trimEnd = lineEnd;
        }
        if (trimEnd >= 0) {
            Trimmed trimmed = TrimToWidth(kit, text, start, trimEnd, format.FTrimming, available);
            g_object_unref(line.FLayout);
            line.FLayout = kit.Make(trimmed.FText, -1);
            line.FLine = pango_layout_get_line_readonly(line.FLayout, 0);
            line.FPieces = trimmed.FPieces;
        }
        line.FEdges = CharEdges(line.FLine, pango_layout_get_text(line.FLayout));
        const int shownEnd = line.FPieces.empty() ? start : line.FPieces.back().FSrcEnd;
        line.FContentEndSrc = measureTrailing ? shownEnd : TrailingSpaceStart(text, start, shownEnd);
        out.FLines.push_back(std::move(line));
    }
    g_object_unref(main);
    if (out.FLines.empty()) return result;

    // Alignment of every line in the width, then of the block of lines in the height.
    const StringAlignment align = format.FAlign;
    for (LaidLine& line : out.FLines) {
        const char* lineText = pango_layout_get_text(line.FLayout);
        const int lineStart = line.FLine->start_index, lineEnd = lineStart + line.FLine->length;
        const int spaceStart = measureTrailing ? lineEnd : TrailingSpaceStart(lineText, lineStart, lineEnd);
        double x0 = 0, x1 = 0;
        ContentExtent(line.FLine, line.FEdges, lineStart, lineEnd, spaceStart, &x0, &x1);
        const double width = x1 - x0;
        const bool toLeft = (align == StringAlignmentNear) != rightToLeft;
        double left;
        if (align == StringAlignmentCenter)
            left = rect.X + rect.Width / 2 - width / 2;
        else if (toLeft)
            left = rect.X + pad;
        else
            left = rect.X + rect.Width - pad - width;
        line.FOriginX = left - x0;
    }
    const double blockHeight = out.FLines.back().FTop + out.FLines.back().FHeight;
    double blockTop = rect.Y;
    if (format.FLineAlign == StringAlignmentCenter)
        blockTop = rect.Y + rect.Height / 2 - blockHeight / 2;
    else if (format.FLineAlign == StringAlignmentFar)
        blockTop = rect.Y + rect.Height - blockHeight;
    for (LaidLine& line : out.FLines) {
        line.FTop += blockTop;
        line.FBaseline += blockTop;
    }
    return result;
}

// The rectangle drawing is clipped to: the layout rectangle in its bounded directions.
static bool ClipRect(const TextLayout& layout, GpRectF* clip) {
    if (layout.FFlags & StringFormatFlagsNoClip) return false;
    const GpRectF& rect = layout.FRect;
    if (!(rect.Width > 0) && !(rect.Height > 0)) return false;
    constexpr REAL kFar = 4194304;
    // Cairo's fixed-point coordinates end near kFar * 2: a wider rectangle clips as the unbounded one does.
    *clip = {rect.Width > 0 ? rect.X : -kFar, rect.Height > 0 ? rect.Y : -kFar,
             rect.Width > 0 ? std::min(rect.Width, 2 * kFar) : 2 * kFar,
             rect.Height > 0 ? std::min(rect.Height, 2 * kFar) : 2 * kFar};
    return true;
}

void DrawTextLayout(cairo_t* cr, const TextLayout& layout) {
    cairo_save(cr);
    GpRectF clip;
    if (ClipRect(layout, &clip)) {
        cairo_new_path(cr);
        cairo_rectangle(cr, clip.X, clip.Y, clip.Width, clip.Height);
        cairo_clip(cr);
    }
    for (const LaidLine& line : layout.FLines) {
        cairo_move_to(cr, line.FOriginX, line.FBaseline);
        pango_cairo_show_layout_line(cr, line.FLine);
    }
    cairo_restore(cr);
}

void AppendTextLayoutPath(cairo_t* cr, const TextLayout& layout) {
    for (const LaidLine& line : layout.FLines) {
        cairo_move_to(cr, line.FOriginX, line.FBaseline);
        pango_cairo_layout_line_path(cr, line.FLine);
    }
}

std::vector<GpRectF> TextRangeBoxes(const TextLayout& layout, INT first, INT length) {
    std::vector<GpRectF> boxes;
    const INT count = TextLayoutLength(layout);
    if (length < 0) {
        first += length;
        length = -length;
    }
    const INT from = std::clamp(first, 0, count), to = std::clamp(first + length, 0, count);
    if (from >= to) return boxes;
    const int rangeStart = layout.FOffsets[size_t(from)], rangeEnd = layout.FOffsets[size_t(to)];
    GpRectF clip{};
    const bool clipped = ClipRect(layout, &clip);
    for (const LaidLine& line : layout.FLines) {
        double x0 = 0, x1 = 0;
        bool any = false;
        for (const Piece& piece : line.FPieces) {
            const int a = std::max(rangeStart, piece.FSrcStart);
            const int b = std::min({rangeEnd, piece.FSrcEnd, line.FContentEndSrc});
            double p0 = 0, p1 = 0;
            if (a >= b || !ByteExtent(line.FEdges, piece.FDst + a - piece.FSrcStart,
                                      piece.FDst + b - piece.FSrcStart, &p0, &p1))
                continue;
            x0 = any ? std::min(x0, p0) : p0;
            x1 = any ? std::max(x1, p1) : p1;
            any = true;
        }
        if (!any) continue;
        double left = line.FOriginX + x0, right = line.FOriginX + x1;
        double top = line.FTop, bottom = line.FTop + line.FHeight;
        if (clipped) {
            left = std::max(left, double(clip.X));
            right = std::min(right, double(clip.X + clip.Width));
            top = std::max(top, double(clip.Y));
            bottom = std::min(bottom, double(clip.Y + clip.Height));
            if (left >= right || top >= bottom) continue;
        }
        boxes.push_back({REAL(left), REAL(top), REAL(right - left), REAL(bottom - top)});
    }
    return boxes;
}

} // namespace zf
