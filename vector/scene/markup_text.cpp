/*
 * Lays out and paints a small HTML-like markup on a canvas, and measures plain and marked-up text.
 * A layout reads the text once to find its box and, unless it is just measuring, a second time to
 * draw inside the aligned box. Tags change the canvas's font and brushes, and a stack of snapshots
 * undoes them; runs and pictures move a shared pen that line breaks send to a new line. Decoded
 * pictures and whole layouts are kept in two caches, and the arrival of a web picture empties the
 * layout cache. Text widths come from a small canvas kept per thread.
 */
#include "vector/scene/markup_text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "framework/cache.h"
#include "framework/lazy_global.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/float_text.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/color_tables.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/picture_filter.h"
#include "vector/core/positions.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/markup_pictures.h"
#include "vector/scene/path_object.h"

namespace zf {

TClass DefaultSvgClass = nullptr;
std::function<void(const std::string& AUrl)> HTMLImageRequest;

namespace {

// Holds encoded pictures under "HTMLIMG:" plus the address or "FILEIMG:" plus the path and file
// time. The other cache holds finished layouts, which have such pictures already drawn into them.
TLazyGlobal<TCache> gImageCache;
TLazyGlobal<TCache> gBufferCache;

TCache* ImageCache() {
    return gImageCache.Get([] { return Create<TCache>(nullptr, 1000); });
}
TCache* BufferCache() {
    return gBufferCache.Get([] { return Create<TCache>(nullptr, 1000); });
}

// A mark in Pen.X for a line whose start is still open: right and centred lines need the width of
// their first run before they can begin. PlaceLineStart replaces it.
constexpr float LineStart = -1e9f;

// Runs longer than this (bytes) are measured in pieces.
constexpr size_t LongRun = 4096;

// The font sizes markup may ask for, in pixels.
constexpr float MinFontSize = 0;
constexpr float MaxFontSize = 1024;

// --- texts ---------------------------------------------------------------------------------------------

// Byte offsets of the code points of s, with s.size() at the end.
std::vector<size_t> CodePoints(const std::string& s) {
    // A byte of the form 10xxxxxx continues a character and starts none, so "aé" (three bytes)
    // gives 0, 1 and 3. The closing entry lets callers cut piece k as the bytes from at[k] to
    // at[k+1].
    std::vector<size_t> at;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) at.push_back(i);
    at.push_back(s.size());
    return at;
}

std::string ReplaceAllNoCase(const std::string& s, const char* from, const char* to) {
    return StringReplace(s, from, to, TReplaceFlags{rfReplaceAll, rfIgnoreCase});
}

// Called on a run after Read has split off the tags, so a "<" that comes from "&lt;" is shown as
// text and opens no tag.
std::string DecodeEntities(std::string s) {
    for (auto [from, to] : {std::pair{"&amp;", "&"}, {"&rsquo;", "'"}, {"&quot;", "\""}, {"&gt;", ">"},
                            {"&lt;", "<"}, {"&nbsp;", " "}})
        s = ReplaceAllNoCase(s, from, to);
    return s;
}

bool StartsText(std::string_view prefix, std::string_view s) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}
bool EndsText(std::string_view suffix, std::string_view s) {
    return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A colour attribute as "#AARRGGBB": a colour name, or hex digits padded with "0" and an "F" alpha.
std::string MarkupColor(const std::string& value) {
    // Names are tried just for values without "#"; one that matches no name is then taken as hex
    // digits.
    if (value.empty() || value[0] != '#') {
        vxInitColorNames();
        for (const TvxColorTableRow& row : vxColorTable)
            if (SameText(row.Name, value)) return row.Color;
    }
    // Colour digits are filled up on the right and alpha on the left: "ff" becomes "#ff0000", then
    // "#FFff0000", and in upper case "#FFFF0000".
    std::string t = value.empty() || value[0] != '#' ? "#" + value : value;
    while (t.size() < 7) t += '0';
    while (t.size() < 9) t.insert(t.begin() + 1, 'F');
    t = UpperCase(t);
    // Any character that is no hex digit counts as "F", so the result can be handed to a brush
    // without a further check of its digits.
    for (size_t i = 1; i < t.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(t[i]))) t[i] = 'F';
    return t;
}

// Name=value pairs: values only from double quotes; an unquoted value runs into the next name.
std::vector<std::pair<std::string, std::string>> Attributes(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> list;
    const std::string s = Trim(text);
    std::string buffer, name;
    bool quoted = false;
    for (char ch : s) {
        if (quoted && (ch == '\t' || ch == '\n' || ch == '\r')) ch = ' ';
        // Ends a name. Blanks outside quotes were dropped, so SIZE=3 COLOR="red" yields the single
        // pair "3COLOR" and "red".
        if (ch == '=' && !quoted) {
            name = UpperCase(buffer);
            buffer.clear();
        } else if (ch == '"') {
            if (quoted && !buffer.empty()) {
                list.emplace_back(name, buffer);
                buffer.clear();
                name.clear();
                quoted = false;
            } else {
                quoted = true;
            }
        } else if (quoted || !IsBlank(ch)) {
            buffer += ch;
        }
    }
    // A last value whose closing quote is absent still counts.
    if (quoted && !buffer.empty()) list.emplace_back(name, buffer);
    return list;
}

// On failure value keeps what it held, because the exception comes before the assignment.
bool Number(const std::string& text, float& value) {
    try {
        value = vxStrToFloat(Trim(text));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// --- layout ----------------------------------------------------------------------------------------------

// What a tag saves when it opens and its closing tag restores.
struct TSaved {
    // The layout changes the canvas's own font and brushes in place, so a snapshot needs full
    // copies of them; pointers would follow the changes. Align is 0 for centred, 1 for left and 2
    // for right.
    std::string Name;
    Owned<TvxBrush> Background = MakeOwned<TvxBrush>(vxBrushNone, 0);
    TvxPoint Radius;
    TvxPoint Ind;
    Owned<TvxFont> Font = MakeOwned<TvxFont>();
    Owned<TvxBrush> Fill = MakeOwned<TvxBrush>(vxBrushSolid, 0);
    Owned<TvxBrush> Stroke = MakeOwned<TvxBrush>(vxBrushSolid, 0);
    int Align = 1;
};

// One layout of one text, used for a single Run. ARect refers to the caller's rectangle, so an
// offset from a BODY tag is visible to the caller afterwards. Both passes go through the same
// Read, and Drawing is what tells them apart.
class TMarkupLayout {
public:
    TMarkupLayout(TvxCanvas* c, TvxRect& rect, float scale, float opacity, bool measureOnly,
                  std::vector<TvxHotspot*>* hotspots, TvxMarkupTrust trust)
        : C(c), ARect(rect), Scale(scale), Opacity(opacity), MeasureOnly(measureOnly), Hotspots(hotspots),
          Trust(trust) {}
    // A link still open here had no closing tag, or an exception ended the run; its hotspot was
    // never handed over.
    ~TMarkupLayout() {
        if (Link) Link->Free();
    }

    TvxRect Run(const std::string& source) {
        std::string text = source;
        // The two-character line ends go first, so that "\r\n" makes one break and not two.
        for (const char* br : {"\r\n", "\n\r", "\r", "\n"}) text = StringReplace(text, br, "<br/>", TReplaceFlags{rfReplaceAll});
        Drawing = false;
        Pen = {ARect.Left, ARect.Top};
        Right = ARect.Left;
        Layout = ARect;
        Read(text);
        // The width reaches from the leftmost line start to the furthest run, the height from the
        // top to the bottom of the last run. With MeasureOnly this is the whole result.
        const TvxRect box{Layout.Left, ARect.Top, Right, Pen.Y + LastHeight};
        if (MeasureOnly) return box;
        const float w = vxRectWidth(box), h = vxRectHeight(box);
        const float L = Layout.Left, Rt = Layout.Right;
        TvxRect placed;
        // Uses the alignment in force at the end of the first pass. Centring a box of 40 between 0
        // and 100 gives 100 - 50 - 20 = 30.
        placed.Left = Align == 0 ? Rt - (Rt - L) / 2 - w / 2 : Align == 1 ? L : Rt - w;
        placed.Top = Layout.Top;
        placed.Right = placed.Left + w;
        placed.Bottom = placed.Top + h;
        Drawing = true;
        // The second pass lays its lines out inside the placed box, so right and centred lines
        // align to the widest line and not to the full rectangle.
        Pen = {placed.Left, placed.Top};
        Layout = placed;
        Read(text);
        // Done after both passes, since they wrap and clip against ARect. The returned box does
        // not include the offset.
        vxOffsetRect(ARect, BodyOffset.X, BodyOffset.Y);
        return box;
    }

private:
    // True in the pass whose results are kept. Links are made just then; otherwise a drawn text
    // would report every link twice.
    bool LastPass() const { return Drawing || MeasureOnly; }

    // Measured on the work canvas with the current font, never on the canvas drawn on.
    float Width(const std::string& s) const { return vxTextWidth(s, C->Font(), vxNormal); }
    float Height(const std::string& s) const { return vxTextHeight(s, C->Font(), vxNormal, -1); }

    // Splits the text at tags: characters outside go to buffer, those inside to tag. A "<" first
    // writes the text before it, so a run is drawn in the style that held before the tag. An empty
    // text leaves the pen and the heights alone.
    void Read(const std::string& text) {
        if (text.empty()) return;
        PendingHeight = 0;
        int depth = 0;
        std::string buffer, tag;
        for (char ch : text) {
            if (depth > 0 && (ch == '\t' || ch == '\n' || ch == '\r')) ch = ' ';
            if (ch == '<') {
                ++depth;
                if (depth == 1) {
                    // Happens for an empty buffer too: the run then has no width, but it fixes an
                    // open line start and sets LastHeight to the height of "Xg".
                    WriteRun(buffer);
                } else {
                    // A second "<" shows that the first one was plain text. In "a < b <i>" the
                    // part "< b " is written as a run and the new tag begins.
                    WriteRun("<" + tag);
                    depth = 1;
                }
                tag.clear();
            } else if (ch == '>' && depth > 0) {
                --depth;
                // A self-closing tag acts as an opening and a closing one: "p/" runs "p" and then
                // "/p". For "br/" the closing half matches nothing.
                if (tag.size() >= 2 && tag.back() == '/') {
                    const std::string name = tag.substr(0, tag.size() - 1);
                    Tag(name);
                    Tag("/" + name);
                } else {
                    Tag(tag);
                }
                buffer.clear();
            } else if (depth > 0) {
                tag += ch;
            } else {
                buffer += ch;
            }
        }
        // A tag that never closes is shown as text, with its "<" put back.
        if (depth > 0) WriteRun("<" + tag);
        else WriteRun(buffer);
    }

    // Acts once per line, on the first run or picture after a break; later calls find a real
    // position and return. For a left-aligned line the width does not matter.
    void PlaceLineStart(float w) {
        if (Pen.X != LineStart) return;
        const float L = Layout.Left, Rt = Layout.Right;
        Pen.X = Align == 1 ? L : Align == 2 ? Rt - w : Rt - (Rt - L) / 2 - w / 2;
        // A line wider than the layout sticks out on the left: 120 wide, right-aligned in 0 to
        // 100, it starts at -20. Layout.Left follows, so the measured box covers it.
        if (Pen.X < L) Layout.Left = Pen.X;
    }

    // Moves down by the height of the run being wrapped. A pending link is moved along, so its
    // hotspot starts on the line its text last wrapped to.
    void NewLineAfterOverflow() {
        Pen.Y += LastHeight;
        Pen.X = Layout.Left;
        if (Link) Link->Position()->SetPoint(Pen);
    }

    // The advances of the code points of text in the current font, each character measured once per font
    // (between two "x", so that blanks count too): element k is the advance of the first k code points.
    std::vector<double> AdvanceSums(const std::string& text, const std::vector<size_t>& cp) {
        TvxFont* font = C->Font();
        // Family, size and style together choose the table; with one of them left out, a heading
        // would be cut by the advances of the body text.
        const std::string key =
            font->Family() + '\n' + FloatToStr(font->Size()) + '\n' + std::to_string(int(font->Style()));
        auto& advances = Advances[key];
        // The width of the two "x" alone, taken off below. If "xx" measures 12 and four characters
        // between them 40, one advance is (40 - 12) / 4 = 7.
        const float around = Width("xx");
        std::vector<double> sums(cp.size(), 0);
        for (size_t k = 0; k + 1 < cp.size(); ++k) {
            const std::string ch = text.substr(cp[k], cp[k + 1] - cp[k]);
            auto it = advances.find(ch);
            if (it == advances.end()) {
                // Four in a row: measured widths are not exact to the fraction of a pixel.
                const float four = Width("x" + ch + ch + ch + ch + "x") - around;
                // Never below zero, so the sums never fall; the binary search in WriteRun depends
                // on that.
                it = advances.emplace(ch, std::max(0.0f, four / 4)).first;
            }
            sums[k + 1] = sums[k] + it->second;
        }
        return sums;
    }

    // The run is measured once; a run wider than the line is cut at the code point the measured advances
    // reach, so a long run costs time in proportion to its length.
    void WriteRun(const std::string& raw) {
        const std::string text = DecodeEntities(raw);
        // This part of an "x" is taken off the measured width of a run, so the next run begins a
        // little closer than the measurement says. Every width compared with the right edge has it
        // removed.
        const float inset = 0.45f * Width("x");
        float w = 0;
        std::vector<size_t> cp;
        std::vector<double> sums;
        double pad = 0;
        // Costs a measurement for each new character, so a short run asks for it just when it
        // proves too wide for the line.
        const auto measureAdvances = [&] {
            cp = CodePoints(text);
            sums = AdvanceSums(text, cp);
            // What a measurement adds around the glyphs' advances.
            pad = Width("x") - AdvanceSums("x", CodePoints("x"))[1];
        };
        // An empty run gets the height of "Xg", so an empty line still has a height.
        if (text.size() <= LongRun) {
            LastHeight = Height(text.empty() ? "Xg" : text);
            w = std::max(0.0f, Width(text) - inset);
        } else {
            // A line of text far wider than any box is never laid out whole: its height is the tallest of its
            // pieces, its width the sum of its advances.
            measureAdvances();
            LastHeight = 0;
            // A piece has LongRun / 4 = 1024 code points, which in UTF-8 is at most 4096 bytes and
            // so within what is measured whole.
            for (size_t k = 0; k + 1 < cp.size(); k += LongRun / 4) {
                const size_t end = cp[std::min(k + LongRun / 4, cp.size() - 1)];
                LastHeight = std::max(LastHeight, Height(text.substr(cp[k], end - cp[k])));
            }
            w = float(std::max(0.0, pad + sums.back() - inset));
        }
        PlaceLineStart(w);
        // The limit is the caller's right edge, not that of the placed box. A run without width
        // never wraps.
        if (Pen.X + w > ARect.Right && w > 0 && !text.empty()) {
            if (cp.empty()) measureAdvances();
            const size_t count = cp.size() - 1;
            size_t from = 0;
            // Code points before from are already written. A run that begins in the middle of a
            // line first moves to the next line as a whole and is cut there only if it is still
            // too wide; after each move the pen is at the left edge, so the next turn cuts.
            for (;;) {
                if (from > 0) w = float(std::max(0.0, pad + sums[count] - sums[from] - inset));
                if (!(Pen.X + w > ARect.Right && w > 0)) break;
                if (Pen.X == Layout.Left) {
                    // The most code points that end within the line; a box narrower than one character still
                    // takes one per line, so the text ends.
                    const double room = ARect.Right - Pen.X - pad + inset + sums[from];
                    // The sums count from the start of the run, so room includes sums[from]. With
                    // advances of 7, from 0 and room 30, the first sum above 30 is 35 at index 5,
                    // and the cut falls after 4 code points.
                    size_t end = size_t(std::upper_bound(sums.begin() + ptrdiff_t(from) + 1, sums.end(), room) -
                                        sums.begin()) - 1;
                    // The lower bound makes every turn take at least one code point, without which
                    // the loop would never end in a very narrow box.
                    end = std::clamp(end, from + 1, count);
                    std::string head = text.substr(cp[from], cp[end] - cp[from]);
                    float headWidth = Width(head);
                    // The advances add up a little differently from the measured line (kerning, rounding):
                    // the measured line decides, a code point at a time.
                    while (end > from + 1 && Pen.X + headWidth - inset > ARect.Right) {
                        --end;
                        // Cuts at a code point's offset, so a multi-byte character is never split.
                        head.resize(cp[end] - cp[from]);
                        headWidth = Width(head);
                    }
                    Right = std::max(Right, Pen.X + headWidth);
                    if (Drawing)
                        C->FillText({Pen.X, Pen.Y, Pen.X + w, Pen.Y + LastHeight}, ARect, head, false, Opacity,
                                    vxTextAlignNear, vxTextAlignNear);
                    from = end;
                }
                NewLineAfterOverflow();
                // Everything was written by the cuts; the pen already stands at the start of a
                // fresh line.
                if (from == count) return;
            }
            if (from > 0) {
                // The rest fits on one line: measured as the whole of it.
                const std::string rest = text.substr(cp[from]);
                w = std::max(0.0f, Width(rest) - inset);
                PlaceRun(w, rest);
                return;
            }
        }
        PlaceRun(w, text);
    }

    // Moves the pen in both passes, so that measuring and drawing arrive at the same positions;
    // the text itself appears in the drawing pass.
    void PlaceRun(float w, const std::string& text) {
        TvxRect r{Pen.X, Pen.Y, Pen.X + w, Pen.Y + LastHeight};
        Pen.X = r.Right;
        Right = std::max(Right, Pen.X);
        if (Drawing) DrawRun(r, text);
    }

    // Clips to the caller's rectangle first and then shifts by Ind, so an indented run may be
    // drawn past the edge it was clipped to. A run wholly outside is skipped.
    void DrawRun(TvxRect r, const std::string& text) {
        r.Right = std::min(r.Right, ARect.Right);
        r.Bottom = std::min(r.Bottom, ARect.Bottom);
        if (r.Right <= r.Left || r.Bottom <= r.Top) return;
        vxOffsetRect(r, Ind.X, Ind.Y);
        if (Background->Style() != vxBrushNone) {
            // Corner radii are fractions of the shorter side: BGRADIUS 0.5 on a run of 40 by 20
            // rounds by 10.
            const float m = std::min(vxRectWidth(r), vxRectHeight(r));
            auto fill = MakeOwned<TvxBrush>(vxBrushSolid, 0);
            // FillRect paints with the canvas's fill, which is also the text colour. It is lent to
            // the background and must be back before FillText below.
            fill->Assign(C->Fill());
            C->Fill()->Assign(Background.get());
            C->FillRect(r, Radius.X * m, Radius.Y * m, AllCorners, Opacity, vxCornerRound);
            C->Fill()->Assign(fill.get());
        }
        C->FillText(r, ARect, text, false, Opacity, vxTextAlignNear, vxTextAlignNear);
    }

    // Steps down by the height of a picture on the line if there was one, else by one text line.
    // The horizontal start stays open, because the alignment and the next run are not known yet.
    void LineBreak() {
        if (PendingHeight == 0) {
            Pen.Y += Height("Xg");
        } else {
            Pen.Y += PendingHeight;
            PendingHeight = 0;
        }
        Pen.X = LineStart;
    }

    // --- tag stack ---

    void Push(const std::string& name) {
        // Must run before a tag changes anything, since the snapshot is what its closing tag
        // brings back. The pen is not saved: text position moves on regardless of tags.
        auto s = std::make_unique<TSaved>();
        s->Name = name;
        s->Background->Assign(Background.get());
        s->Radius = Radius;
        s->Ind = Ind;
        s->Font->Assign(C->Font());
        s->Fill->Assign(C->Fill());
        s->Stroke->Assign(C->Stroke());
        s->Align = Align;
        Stack.push_back(std::move(s));
    }
    void Restore(const TSaved& s) {
        Background->Assign(s.Background.get());
        Radius = s.Radius;
        Ind = s.Ind;
        C->Font()->Assign(s.Font.get());
        C->Fill()->Assign(s.Fill.get());
        C->Stroke()->Assign(s.Stroke.get());
        Align = s.Align;
    }
    // Looks from the newest entry down for the nearest tag of that name and removes that one
    // entry. Entries opened after it stay, and a closing tag without an opening one changes
    // nothing.
    void Pop(const std::string& name) {
        for (auto it = Stack.rbegin(); it != Stack.rend(); ++it)
            if ((*it)->Name == name) {
                Restore(**it);
                // A reverse iterator's base is one element further on, so stepping once more
                // before taking the base erases the entry just found.
                Stack.erase(std::next(it).base());
                return;
            }
    }

    void SetStyle(TvxFontStyle style) { C->Font()->SetStyle(style); }

    // Sizes from the text ("1e30", "inf", "-5") are kept to what text can be laid out in; "nan" changes nothing.
    void SetFontSize(float size) {
        // Clamping would let a NaN through, since every comparison with it is false. Infinity
        // becomes 1024 and -5 becomes 0.
        if (std::isnan(size)) return;
        C->Font()->SetSize(std::clamp(size, MinFontSize, MaxFontSize));
    }

    // Shared by FONT and A. Setting a colour also makes the style solid, which is what DrawRun
    // tests before it paints a background; unknown names and bad numbers are ignored.
    void BackgroundAttribute(const std::string& name, const std::string& value) {
        float v = 0;
        if (name == "BGCOLOR") {
            Background->SetStyle(vxBrushSolid);
            Background->SetColor(MarkupColor(value));
        } else if (name == "BGRADIUSX" && Number(value, v)) Radius.X = v;
        else if (name == "BGRADIUSY" && Number(value, v)) Radius.Y = v;
        else if (name == "BGRADIUS" && Number(value, v)) Radius = {v, v};
    }

    // Names are compared in upper case, but attributes are cut from the tag as written, so
    // addresses, paths and font families keep their case. Unknown tags do nothing.
    void Tag(const std::string& tag) {
        const std::string up = UpperCase(tag);
        auto after = [&](size_t n) { return tag.substr(std::min(n, tag.size())); };
        if (up == "B") {
            Push("B");
            // A font has one style value. Bold and italic combine into one; any other style, such
            // as underline, is replaced until the tag closes.
            SetStyle(C->Font()->Style() == vxFontItalic ? vxFontBoldItalic : vxFontBold);
        } else if (up == "I") {
            Push("I");
            SetStyle(C->Font()->Style() == vxFontBold ? vxFontBoldItalic : vxFontItalic);
        } else if (up == "U") {
            Push("U");
            SetStyle(vxFontUnderline);
        } else if (up == "H1" || up == "H2" || up == "H3") {
            Push(up);
            // Relative to the current size, so a heading inside larger text is larger too: from
            // size 10, H1 gives 22, H2 18 and H3 14.
            SetFontSize(C->Font()->Size() + (up == "H1" ? 12 : up == "H2" ? 8 : 4));
        } else if (up == "/B" || up == "/I" || up == "/U" || up == "/H1" || up == "/H2" || up == "/H3" ||
                   up == "/P" || up == "/BODY" || up == "/IND" || up == "/FONT") {
            Pop(up.substr(1));
        } else if (up == "BR") {
            LineBreak();
        } else if (!up.empty() && up[0] == 'P') {
            Push("P");
            // The break leaves the line start open, so the alignment read next already applies to
            // the paragraph's first line.
            LineBreak();
            for (auto& [name, value] : Attributes(after(1)))
                if (name == "ALIGN") {
                    if (SameText(value, "center")) Align = 0;
                    else if (SameText(value, "left")) Align = 1;
                    else if (SameText(value, "right")) Align = 2;
                }
        } else if (up.starts_with("BODY ")) {
            Body(after(4));
        } else if (up.starts_with("A ")) {
            LinkOpen(after(1));
        } else if (up == "/A") {
            LinkClose();
        } else if (up.starts_with("IMG ")) {
            Picture(after(3));
        } else if (up.starts_with("IND")) {
            // X and Y shift what is drawn without moving the pen, and end with the tag. ABSX and
            // ABSY move the pen itself, as a fraction of the rectangle: ABSX 0.25 in a width of
            // 200 puts it at 50. The closing tag does not bring the pen back.
            Push("IND");
            for (auto& [name, value] : Attributes(after(3))) {
                float v = 0;
                if (!Number(value, v)) continue;
                if (name == "X") Ind.X = v;
                else if (name == "Y") Ind.Y = v;
                else if (name == "ABSX") Pen.X = v * vxRectWidth(ARect);
                else if (name == "ABSY") Pen.Y = v * vxRectHeight(ARect);
            }
        } else if (up.starts_with("FONT")) {
            Push("FONT");
            for (auto& [name, value] : Attributes(after(4))) {
                float v = 0;
                // SIZE is doubled and scaled: "6" at scale 1.5 asks for 18. What is no font
                // attribute is offered to the background.
                if (name == "COLOR") C->Fill()->SetColor(MarkupColor(value));
                else if (name == "SIZE" && Number(value, v)) SetFontSize(2 * v * Scale);
                else if (name == "FAMILY") C->Font()->SetFamily(value);
                else BackgroundAttribute(name, value);
            }
        }
    }

    // --- links ---

    void LinkOpen(const std::string& attributes) {
        Alt.clear();
        // A link that opens inside another replaces it: the earlier hotspot was never handed over,
        // so it is freed here.
        if (Link) {
            Link->Free();
            Link = nullptr;
        }
        Push("A");
        SetStyle(vxFontUnderline);
        C->Fill()->SetColor("#FF4080C0");
        for (auto& [name, value] : Attributes(attributes)) {
            // HREF and ALT may come in either order: an ALT read first waits in Alt and is set
            // here, a later one updates the hotspot below.
            if (name == "HREF" && LastPass()) {
                Link = Create<TvxHotspot>();
                Link->Position()->SetPoint(Pen);
                Link->SetHref(value);
                Link->SetHint(Alt);
                Link->SetShowHint(!Alt.empty());
            } else if (name == "ALT") {
                Alt = value;
                if (Link) {
                    Link->SetHint(Alt);
                    Link->SetShowHint(!Alt.empty());
                }
            } else if (name == "COLOR") {
                C->Fill()->SetColor(MarkupColor(value));
            } else {
                BackgroundAttribute(name, value);
            }
        }
    }

    // Hands the hotspot to the caller's list, which owns it from then on, or frees it when no list
    // was given.
    void LinkClose() {
        if (Link) {
            if (Hotspots) {
                const TvxPoint at{Link->Position()->X(), Link->Position()->Y()};
                // The height covers the taller of text and picture: with text of 15 and a picture
                // of 40 it adds 15 + 25 = 40 to the distance the pen moved down.
                Link->SetSizeWithoutChange(Pen.X - at.X, Pen.Y - at.Y + LastHeight + std::max(0.0f, PendingHeight - LastHeight));
                Hotspots->push_back(Link);
            } else {
                Link->Free();
            }
            Link = nullptr;
        }
        Pop("A");
    }

    // --- pictures ---

    // The picture cache entry's PNG into the bitmap; false when there is none.
    static bool FromCache(const std::string& key, TvxBitmap& bitmap) {
        TCacheItem* item = ImageCache()->FindItem(key);
        if (!item || !item->Data()) return false;
        auto* stream = static_cast<TStream*>(item->Data());
        // The stored stream is read again for every painting, and the last reading left it at its
        // end.
        stream->SetPosition(0);
        bitmap.LoadBmpFromStream(stream);
        return true;
    }

    // Fills bitmap, or shape for an SVG file, and leaves both as they are when nothing can be
    // shown; Picture then takes up no room. Local files are read for trusted markup alone.
    void Source(const std::string& value, TvxBitmap& bitmap, Owned<TvxCustomPath>& shape) {
        const std::string src = Trim(value);
        if (StartsText("http://", src) || StartsText("https://", src)) {
            // Never fetched here: painting must not wait for the network, and outside markup must not make the
            // program contact hosts of its choosing. The program's own texts ask the fetcher for it.
            if (!FromCache("HTMLIMG:" + src, bitmap) && Trust == vxMarkupTrusted && HTMLImageRequest)
                HTMLImageRequest(src);
            return;
        }
        if (Trust != vxMarkupTrusted) return;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(src, ec)) return;
        if (EndsText(".svg", src)) {
            SvgSource(src, shape);
            return;
        }
        // The file's modification time goes into the key, so an edited file misses its old entry
        // and is decoded again.
        const auto age = std::filesystem::last_write_time(src, ec).time_since_epoch().count();
        char hex[17];
        std::snprintf(hex, sizeof hex, "%08X", unsigned(age / 1000000000));
        const std::string key = "FILEIMG:" + src + hex;
        if (FromCache(key, bitmap)) return;
        if (!DefaultFilterClass) return;
        Owned<TvxFilter> filter(As<TvxFilter>(CreateInstance(DefaultFilterClass, nullptr)));
        // A file that cannot be decoded is not remembered, so the next painting tries it again.
        if (!filter->LoadFromFile(src, 0, bitmap)) return;
        auto* stream = Create<TMemoryStream>();
        bitmap.SaveBmpToStream(stream);
        TCacheItem* item = ImageCache()->AddItem(key);
        item->SetData(stream);
        // From here the cache item frees the stream.
        item->SetOwnsData(true);
    }

    // The drawing of an SVG file as the picture's shape, through the SVG class the program installed; a file
    // that cannot be read leaves the shape as it was.
    static void SvgSource(const std::string& src, Owned<TvxCustomPath>& shape) {
        if (!DefaultSvgClass) return;
        try {
            Owned<TvxCustomPath> svg(As<TvxCustomPath>(CreateInstance(DefaultSvgClass, nullptr)));
            svg->Fill()->SetStyle(vxBrushSolid);
            svg->Fill()->SetColor("#CCCCCCCC");
            svg->Stroke()->SetStyle(vxBrushNone);
            auto stream = MakeOwned<TFileStream>(src, fmOpenRead | fmShareDenyNone);
            svg->LoadDataStream(stream.get());
            // The last step of the try block: an exception from creating, opening or reading drops
            // svg and never touches shape.
            shape = std::move(svg);
        } catch (const std::exception&) {
        }
    }

    static void SetBrushColors(TvxBrush* brush, const std::string& value) {
        // A single colour sets the brush's colour. A list spreads evenly over the gradient, so
        // "red,white,blue" gets the offsets 0, 0.5 and 1, and its first colour becomes the brush's
        // own as well.
        if (value.find(',') == std::string::npos) {
            brush->SetColor(MarkupColor(Trim(value)));
            return;
        }
        std::vector<std::string> items;
        size_t start = 0;
        // The exit sits in the middle so that the piece after the last comma is stored before the
        // loop ends.
        for (size_t comma = value.find(','); ; comma = value.find(',', start)) {
            items.push_back(Trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        brush->Gradient()->Points()->Clear();
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string c = MarkupColor(items[i]);
            if (i == 0) brush->SetColor(c);
            brush->Gradient()->AddPoint(c, items.size() == 1 ? 0 : float(i) / float(items.size() - 1));
        }
    }

    static void SetBrushStyle(TvxBrush* brush, const std::string& v) {
        // Words and digits are both accepted; any other value leaves the style as it is.
        if (SameText(v, "None") || v == "0") brush->SetStyle(vxBrushNone);
        else if (SameText(v, "Solid") || v == "1") brush->SetStyle(vxBrushSolid);
        else if (SameText(v, "Gradient") || v == "2") brush->SetStyle(vxBrushGradient);
    }

    void Picture(const std::string& attributes) {
        Push("IMG");
        auto bitmap = MakeOwned<TvxBitmap>(0, 0);
        Owned<TvxCustomPath> shape;
        float width = 0, height = 0, size = 0, opacity = 1, angle = 0;
        // Makes the shape on the first PATH attribute, so a plain picture has none. Attributes
        // work in the order written: an SVG source read after them replaces the shape and its
        // colours.
        auto needShape = [&] {
            if (shape) return;
            shape.reset(Create<TvxCustomPath>(nullptr));
            shape->Fill()->SetColor("#CCCCCCCC");
            shape->Stroke()->SetStyle(vxBrushNone);
        };
        for (auto& [name, value] : Attributes(attributes)) {
            float v = 0;
            if (name == "SRC") Source(value, *bitmap, shape);
            else if (name == "ANGLE" && Number(value, v)) angle = v;
            else if (name == "PATH") {
                const std::string p = Trim(value);
                // Takes a path just when it ends by closing its figure; another path is ignored.
                if (!p.empty() && (p.back() == 'Z' || p.back() == 'z')) {
                    needShape();
                    shape->Data()->SetData(p);
                }
            } else if (name == "PATHFILLCOLOR" || name == "PATHCOLOR") {
                needShape();
                SetBrushColors(shape->Fill(), value);
            } else if (name == "PATHSTROKECOLOR") {
                needShape();
                SetBrushColors(shape->Stroke(), value);
            } else if (name == "PATHFILLSTYLE") {
                needShape();
                SetBrushStyle(shape->Fill(), value);
            } else if (name == "PATHSTROKESTYLE") {
                needShape();
                SetBrushStyle(shape->Stroke(), value);
            } else if (name == "PATHSTROKETHICKNESS") {
                needShape();
                if (Number(value, v)) shape->SetStrokeThickness(v);
            } else if (name == "WIDTH" && Number(value, v)) width = v;
            else if (name == "HEIGHT" && Number(value, v)) height = v;
            else if (name == "SIZE" && Number(value, v)) size = v;
            else if (name == "OPACITY" && Number(value, v)) opacity = v;
        }
        const bool hasPath = shape && !shape->Data()->IsEmpty();
        // A path without a picture gets a blank bitmap of its own proportions to be drawn on.
        // Bounds of 50 by 25 with SIZE 100 give 100 by 50: the longer side takes SIZE, or WIDTH
        // when SIZE is absent.
        if (bitmap->IsEmpty() && hasPath) {
            const TvxRect b = shape->Data()->GetBounds();
            const float bw = vxRectWidth(b), bh = vxRectHeight(b);
            if (bw > 0 && bh > 0) {
                float w = bw, h = bh;
                const float side = size > 0 ? size : width;
                if (side > 0) {
                    if (bw > bh) {
                        w = side;
                        h = side * bh / bw;
                    } else {
                        h = side;
                        w = side * bw / bh;
                    }
                }
                bitmap->SetSize(int(Round(w + 0.5f)), int(Round(h + 0.5f)));
                bitmap->Clear(0);
            }
        }
        // Without pixels nothing is placed and the pen stays put, as for a web picture that is not
        // in the cache yet.
        const float bw = float(bitmap->Width()), bh = float(bitmap->Height());
        if (bw > 0 && bh > 0) {
            // SIZE sets the longer side and overrides a WIDTH or HEIGHT given for it.
            if (size > 0) {
                if (bw >= bh) width = size;
                else height = size;
            }
            // A lone side brings the other by proportion: a picture of 200 by 100 with WIDTH 50
            // gets the height 25. With both given the picture may be stretched; with neither it
            // keeps its own size.
            if (width > 0 && height <= 0) height = width * bh / bw;
            else if (height > 0 && width <= 0) width = height * bw / bh;
            else if (width <= 0 && height <= 0) {
                width = bw;
                height = bh;
            }
            if (Pen.X == LineStart) PlaceLineStart(0);
            // A third of an "x" is left free on both sides, in the measuring pass too, so that the
            // box allows for it.
            Pen.X += Width("x") / 3;
            TvxRect r{Pen.X, Pen.Y, Pen.X + width * Scale, Pen.Y + height * Scale};
            vxOffsetRect(r, Ind.X, Ind.Y);
            if (Drawing) {
                // The path is drawn when the picture is painted, over a loaded bitmap if there is
                // one. The measuring pass needs just the size.
                if (hasPath) {
                    if (TvxCanvas* own = bitmap->Canvas()) {
                        own->BeginScene();
                        own->Fill()->Assign(shape->Fill());
                        own->Stroke()->Assign(shape->Stroke());
                        own->SetStrokeThickness(shape->StrokeThickness());
                        // One pixel is left free all round, which gives an outline some room
                        // inside the bitmap.
                        const TvxRect inner = vxInflatedRect(bitmap->BoundsRect(), -1, -1);
                        own->FillPath(shape->Data(), inner, 1);
                        own->DrawPath(shape->Data(), inner, 1);
                        own->EndScene();
                    }
                }
                // Comes after the path so that it turns with the picture. The target r was fixed
                // before, so the turned bitmap is fitted into the room of the unturned one.
                if (angle != 0) bitmap->Rotate(angle, 0);
                C->DrawBitmap(bitmap.get(), bitmap->BoundsRect(), r, opacity * Opacity, false, 1);
            }
            Pen.X += width * Scale + Width("x") / 3;
            Right = std::max(Right, Pen.X);
            // Remembered for the next line break, so that the following line starts below the
            // picture.
            PendingHeight = height;
        }
        Pop("IMG");
    }

    // --- the page background ---

    void Body(const std::string& attributes) {
        // The snapshot serves twice: it is restored below, once the page is painted, and again by
        // the closing tag.
        Push("BODY");
        Radius = {0, 0};
        C->Fill()->SetStyle(vxBrushNone);
        C->Stroke()->SetStyle(vxBrushNone);
        for (auto& [name, value] : Attributes(attributes)) {
            float v = 0;
            if (name == "BGCOLOR") {
                C->Fill()->SetColor(MarkupColor(value));
                // Without a BGCOLOR the fill stays at none and the page has no background.
                C->Fill()->SetStyle(vxBrushSolid);
            } else if (name == "BGOFFSETX" && Number(value, v)) BodyOffset.X += v * Scale;
            else if (name == "BGOFFSETY" && Number(value, v)) BodyOffset.Y += v * Scale;
            else if (name == "BGRADIUSX" && Number(value, v)) Radius.X = v;
            else if (name == "BGRADIUSY" && Number(value, v)) Radius.Y = v;
            else if (name == "BGRADIUS" && Number(value, v)) Radius = {v, v};
        }
        if (MeasureOnly) return;
        const float m = std::min(vxRectWidth(ARect), vxRectHeight(ARect));
        const float rx = Radius.X * m, ry = Radius.Y * m;
        if (Drawing) C->FillRect(ARect, rx, ry, AllCorners, Opacity, vxCornerRound);
        // The page's brushes must not reach the text, so the state before the tag returns now. The
        // entry stays on the stack for the closing tag.
        Restore(*Stack.back());
        // Keeps the first line clear of a rounded corner, along the longer direction of the page.
        // A page of 200 by 100 with radius 0.2 has rx = 20, so the pen moves 10 to the right.
        if (vxRectWidth(ARect) <= vxRectHeight(ARect)) Pen.Y += ry / 2;
        else Pen.X += rx / 2;
    }

    TvxCanvas* C;
    // The caller's own rectangle: the wrap limit and the clip of both passes, moved at the end of
    // Run.
    TvxRect& ARect;
    // Applies to FONT sizes, picture sizes and page offsets; the font the canvas came with is used
    // as it is.
    float Scale;
    float Opacity;
    bool MeasureOnly;
    std::vector<TvxHotspot*>* Hotspots;
    TvxMarkupTrust Trust;

    bool Drawing = false;
    TvxPoint Pen;
    // The box lines are aligned in: the caller's rectangle in the first pass, the placed box in
    // the second.
    TvxRect Layout;
    float Right = 0;
    float LastHeight = 0;
    // Height of the latest picture since the last break; 0 means the next break steps by a text
    // line.
    float PendingHeight = 0;
    int Align = 1;
    Owned<TvxBrush> Background = MakeOwned<TvxBrush>(vxBrushNone, 0);
    TvxPoint Radius;
    TvxPoint BodyOffset;
    TvxPoint Ind;
    std::vector<std::unique_ptr<TSaved>> Stack;
    TvxHotspot* Link = nullptr; // pending, owned until handed over
    std::string Alt;
    std::unordered_map<std::string, std::unordered_map<std::string, float>> Advances; // font -> character -> advance
};

} // namespace

// The canvas state is saved around the layout because tags change its font and brushes, and it
// comes back on every way out. A kit exception is shown as its message, centred in the rectangle,
// and leaves AResultRect unset; any other exception goes on to the caller.
void PaintHTMLText(TvxCanvas* ACanvas, const std::string& AText, TvxRect& ARect, TvxRect& AResultRect, float Scale,
                   float AOpacity, bool MeasureOnly, std::vector<TvxHotspot*>* AHotspots, TvxMarkupTrust ATrust) {
    const int state = ACanvas->SaveCanvas();
    std::string failure;
    try {
        TMarkupLayout layout(ACanvas, ARect, Scale, AOpacity, MeasureOnly, AHotspots, ATrust);
        AResultRect = layout.Run(AText);
    } catch (const Exception& e) {
        failure = e.Message();
    } catch (...) {
        ACanvas->RestoreCanvas(state);
        throw;
    }
    // Restored before the message is drawn, so that it appears in the caller's font and colour and
    // not in those of the tag that failed.
    ACanvas->RestoreCanvas(state);
    if (!failure.empty())
        ACanvas->FillText(ARect, ARect, failure, false, AOpacity, vxTextAlignCenter, vxTextAlignCenter);
}

// --- buffered layouts -------------------------------------------------------------------------------------

namespace {

// One finished layout: its picture, its links and its box.
class TvxCanvasHTMLBuffer : public TObject {
public:
    TvxCanvasHTMLBuffer() = default;
    // The links and the picture belong to the buffer, which the cache item owns in turn, so
    // dropping the item frees them.
    ~TvxCanvasHTMLBuffer() override {
        for (TvxHotspot* h : Hotspots) h->Free();
        if (Bitmap) Bitmap->Free();
    }
    TvxBitmap* Bitmap = Create<TvxBitmap>(0, 0);
    // Placed relative to the picture's corner, so one buffer serves whatever the origin added at
    // each use.
    std::vector<TvxHotspot*> Hotspots;
    TvxRect ResultRect;
    TvxPoint Offset;
};

} // namespace

void PaintBufferedHTMLText(TvxCanvas* ACanvas, const std::string& AText, const TvxRect& ARect,
                           TvxRect& AResultRect, float Scale, float AOpacity, bool MeasureOnly,
                           std::vector<TvxHotspot*>* AHotspots) {
    const std::string key = AText + vxRectToString(ARect, 3) + FloatToStr(Scale) + FloatToStr(AOpacity);
    TCache* cache = BufferCache();
    TCacheItem* item = cache->FindItem(key);
    if (!item) {
        item = cache->AddItem(key);
        auto* buffer = new TvxCanvasHTMLBuffer();
        // Given to the item before anything is painted, so an exception below leaves the buffer
        // owned and not leaked.
        item->SetData(buffer);
        item->SetOwnsData(true);
        buffer->Bitmap->SetSizeFromRect(ARect);
        // If the bitmap has no canvas the buffer stays empty, and the code below still works with
        // its empty box and list.
        if (TvxCanvas* own = buffer->Bitmap->Canvas()) {
            own->Font()->Assign(ACanvas->Font());
            vxCopyCanvasBrushes(ACanvas, own);
            TvxRect q = buffer->Bitmap->BoundsRect();
            own->BeginScene();
            // Painted fully opaque; AOpacity is applied when the bitmap is copied to the canvas,
            // and using it here as well would apply it twice.
            PaintHTMLText(own, AText, q, buffer->ResultRect, Scale, 1, false, &buffer->Hotspots);
            own->EndScene();
            // The bitmap's rectangle starts at 0, so what q holds now is the offset a BODY tag
            // asked for. It is added back for the picture, the box and the links.
            buffer->Offset = {q.Left, q.Top};
        }
    }
    auto* buffer = static_cast<TvxCanvasHTMLBuffer*>(item->Data());
    const TvxRect r = vxOffsetRectRect(ARect, buffer->Offset.X, buffer->Offset.Y);
    // With MeasureOnly the layout is still painted into its buffer, so a later painting with the
    // same key finds it ready.
    if (!MeasureOnly)
        ACanvas->DrawBitmap(buffer->Bitmap, buffer->Bitmap->BoundsRect(),
                            vxOffsetRectRect(buffer->Bitmap->BoundsRect(), r.Left, r.Top), AOpacity, false, 1);
    AResultRect = vxOffsetRectRect(buffer->ResultRect, r.Left, r.Top);
    if (!AHotspots) return;
    for (TvxHotspot* h : buffer->Hotspots) {
        // The caller gets copies and owns them; the originals stay with the cached layout for the
        // next call.
        auto* copy = Create<TvxHotspot>();
        copy->Assign(h);
        copy->Position()->SetPoint({h->Position()->X() + r.Left, h->Position()->Y() + r.Top});
        copy->SetSizeWithoutChange(h->Width(), h->Height());
        AHotspots->push_back(copy);
    }
}

void PutHTMLImage(const std::string& AUrl, TStream* APicture) {
    auto* stream = Create<TMemoryStream>();
    // The picture is copied into memory of its own, so the caller keeps APicture and may free it
    // at once. The key must match the one Source looks up.
    stream->LoadFromStream(APicture);
    TCacheItem* item = ImageCache()->AddItem("HTMLIMG:" + AUrl);
    item->SetData(stream);
    item->SetOwnsData(true);
    // Layouts kept without the picture are laid out again.
    if (TCache* c = gBufferCache.Take()) c->Free();
}

// --- measuring --------------------------------------------------------------------------------------------

namespace {

// The measuring canvas: a small bitmap's canvas per thread, kept between measurements (making a canvas
// costs a font look-up), freed by FreeMarkupCaches or at the thread's end.
Owned<TvxBitmap>& WorkBitmap() {
    thread_local Owned<TvxBitmap> bitmap;
    return bitmap;
}

struct TWorkCanvas {
    explicit TWorkCanvas(TvxFont* AFont) {
        Owned<TvxBitmap>& bitmap = WorkBitmap();
        // Made on a thread's first measurement, and again after FreeMarkupCaches.
        if (!bitmap) bitmap = MakeOwned<TvxBitmap>(10, 10);
        Canvas = bitmap->Canvas();
        // Without a canvas the measuring routines report 0. Without a font the canvas keeps the
        // one it had.
        if (!Canvas || !AFont) return;
        TvxFont* own = Canvas->Font();
        // An unchanged font keeps the canvas's drawing-library font.
        if (own->Family() != AFont->Family() || own->Size() != AFont->Size() || own->Style() != AFont->Style())
            own->Assign(AFont);
    }
    TvxCanvas* Canvas = nullptr;
};

TvxRect MarkupBox(const std::string& AText, TvxFont* AFont) {
    TWorkCanvas work(AFont);
    // So large that no ordinary line wraps: the box is as wide as the longest line.
    TvxRect r{0, 0, 1e9f, 1e9f}, box;
    // The layout runs on the work canvas itself, so its own Width and Height calls compare that
    // canvas's font with itself and leave it alone.
    if (work.Canvas) PaintHTMLText(work.Canvas, AText, r, box, 1, 1, true, nullptr);
    return box;
}

} // namespace

float vxTextWidth(const std::string& AText, TvxFont* AFont, TvxTextPaintType APaintType) {
    if (AText.empty() || !AFont) return 0;
    if (APaintType == vxNormal) {
        TWorkCanvas work(AFont);
        return work.Canvas ? work.Canvas->TextWidth(AText) : 0;
    }
    if (APaintType == vxHTML) return vxRectWidth(MarkupBox(AText, AFont));
    return 0;
}

float vxTextHeight(const std::string& AText, TvxFont* AFont, TvxTextPaintType APaintType, float AWidth) {
    if (AText.empty() || !AFont) return 0;
    if (APaintType == vxNormal) {
        TWorkCanvas work(AFont);
        TvxCanvas* canvas = work.Canvas;
        if (!canvas) return 0;
        // A positive width wraps the text in it and reports the height of all lines. Zero or less
        // measures without wrapping, and markup ignores the width altogether.
        if (AWidth > 0) {
            TvxRect r{0, 0, AWidth, 5000};
            canvas->MeasureText(r, r, AText, true, vxTextAlignNear, vxTextAlignNear);
            return vxRectHeight(r);
        }
        return canvas->TextHeight(AText);
    }
    if (APaintType == vxHTML) return vxRectHeight(MarkupBox(AText, AFont));
    return 0;
}

TvxPoint vxTextSize(const std::string& AText, TvxFont* AFont, TvxTextPaintType APaintType, float AWidth) {
    if (AText.empty() || !AFont) return {0, 0};
    return {vxTextWidth(AText, AFont, APaintType), vxTextHeight(AText, AFont, APaintType, AWidth)};
}

void vxMeasureText(TvxRect& ARect, const TvxRect& AClipRect, const std::string& AText, TvxFont* AFont,
                   bool WordWrap, TvxTextAlign ATextAlign, TvxTextAlign AVTextAlign) {
    // An empty text collapses the rectangle to no width and keeps its top and bottom. Without a
    // canvas the rectangle stays as given.
    if (AText.empty() || !AFont) {
        ARect.Right = ARect.Left;
        return;
    }
    TWorkCanvas work(AFont);
    if (TvxCanvas* canvas = work.Canvas) canvas->MeasureText(ARect, AClipRect, AText, WordWrap, ATextAlign, AVTextAlign);
}

// Takes the next token off the front of S. A separator is consumed, a stop character stays: "a, b"
// with "," gives "a" and leaves "b", while "x)y" with the stop ")" gives "x" and leaves ")y". The
// caller must remove the stop character, or the next call returns an empty token.
std::string vxGetToken(std::string& S, const std::string& Separators, const std::string& Stop) {
    std::string result;
    size_t i = 0;
    for (; i < S.size(); ++i) {
        const char c = S[i];
        if (Stop.find(c) != std::string::npos) break;
        if (Separators.find(c) != std::string::npos) {
            ++i;
            break;
        }
        result += c;
    }
    S = Trim(S.substr(i));
    return Trim(result);
}

// APos counts code points from 1. In "a, b" with the separators ", " a call at 1 returns "a" and
// moves APos to 4, past both separators. A position outside the text returns an empty token and is
// left unchanged.
std::string vxWideGetToken(int& APos, const std::string& S, const std::string& Separators, const std::string& Stop) {
    const std::u32string text = Utf8ToUtf32(S), separators = Utf8ToUtf32(Separators), stop = Utf8ToUtf32(Stop);
    const int n = static_cast<int>(text.size());
    const auto at = [&](int pos) { return text[static_cast<size_t>(pos - 1)]; };
    const auto isSeparator = [&](int pos) { return separators.find(at(pos)) != std::u32string::npos; };
    const auto skipSeparators = [&] {
        // Keeps the look-up within the text, as does the loop's stop at the last position.
        if (APos < 1 || APos > n) return;
        while (isSeparator(APos) && APos < n) ++APos;
    };
    std::u32string result;
    if (APos < 1 || APos > n) return {};
    skipSeparators();
    for (int i = APos; i <= n; ++i) {
        if (stop.find(at(i)) != std::u32string::npos || isSeparator(i)) {
            APos = i;
            break;
        }
        result += at(i);
        if (i == n) APos = n;
    }
    skipSeparators();
    return Utf32ToUtf8(result);
}

void FreeMarkupCaches() {
    // Reaches the calling thread's canvas; those of other threads go when the threads end.
    WorkBitmap().reset();
    if (TCache* c = gImageCache.Take()) c->Free();
    if (TCache* c = gBufferCache.Take()) c->Free();
}

} // namespace zf
