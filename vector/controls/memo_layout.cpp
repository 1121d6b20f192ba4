// The memo's geometry: breaking the text into display lines, mapping positions to points and back, the
// size of the scrolled content, keeping the caret in view, and painting the visible lines and the selection.
#include <algorithm>

#include "rtl/utf8.h"
#include "vector/controls/memo.h"
#include "vector/controls/published.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/scene/markup_text.h"

namespace zf {

namespace {
constexpr char32_t CarriageReturn = U'\r', LineFeed = U'\n';
// The whole text breaks after these; an edited paragraph only after the first three.
constexpr std::u32string_view FullBreaks = U" ,-.;:\uFF0C";
constexpr std::u32string_view EditBreaks = U" ,-";

bool IsBreak(std::u32string_view Breaks, char32_t c) { return Breaks.find(c) != std::u32string_view::npos; }
} // namespace

// --- measures ---------------------------------------------------------------------------------------------

float TvxMemo::LineHeight() const { return RoundEven(FFont->Size() * 1.25f); }

// Measures the text as one line, from the content's left edge in a rectangle 10000 wide and with
// wrapping off. vxMeasureText writes the measured rectangle back into r, so the width is read from
// r afterwards. An empty text gives 0 without measuring.
float TvxMemo::TextWidth(const std::u32string& S) {
    if (S.empty()) return 0;
    const float left = ContentRect().Left;
    TvxRect r{left, 0, left + 10000, 10000};
    vxMeasureText(r, r, Utf32ToUtf8(S), FFont, false, FTextAlign, vxTextAlignNear);
    return r.Right - r.Left;
}

// The test for an empty or reversed span comes first because a negative length cast to size_t
// would become huge and take the rest of the text.
float TvxMemo::SpanWidth(int From, int To) {
    return To <= From ? 0 : TextWidth(FText.substr(static_cast<size_t>(From), static_cast<size_t>(To - From)));
}

float TvxMemo::LineWidth(int Index) {
    if (Index < 0 || Index >= LineCount()) return 0;
    return TextWidth(LineText(Index));
}

// The count keeps its fraction: a content 110 high with lines of 20 gives 5.5.
float TvxMemo::VisibleLineCount() {
    const TvxRect c = ContentRect();
    return (c.Bottom - c.Top) / LineHeight();
}

float TvxMemo::WrapWidth() {
    const TvxRect c = ContentRect();
    return c.Right - c.Left - Padding()->Left() - Padding()->Right();
}

// --- wrapping ---------------------------------------------------------------------------------------------

void TvxMemo::BreakParagraph(int From, int To, std::u32string_view Breaks, float W, std::vector<int>& Begins) {
    // lineStart is the display line being filled and prevCandidate the last place it may break.
    // For "aa bb cc" with room for six equal characters, the candidates are 3, 6 and 8. The span 0
    // to 6 fits, 0 to 8 does not, so 6 is appended and "cc" starts the next line. Delimiters
    // behind a word count towards the width.
    int lineStart = From, prevCandidate = From;
    int i = From;
    while (i < To) {
        // A candidate lies after a token and the break characters that follow it.
        while (i < To && !IsBreak(Breaks, FText[static_cast<size_t>(i)])) ++i;
        while (i < To && IsBreak(Breaks, FText[static_cast<size_t>(i)])) ++i;
        // A token first on its line never moves: a word wider than the line keeps a line of its own.
        if (prevCandidate > lineStart && SpanWidth(lineStart, i) > W) {
            // The break goes before the token that overflowed, not behind it. From here on the
            // width is measured from that token.
            Begins.push_back(prevCandidate);
            lineStart = prevCandidate;
        }
        prevCandidate = i;
    }
}

void TvxMemo::WrapRange(int From, int To, std::u32string_view Breaks, std::vector<int>& Begins, int& Widest,
                        float& WidestWidth) {
    // The length of the whole text is needed besides To: a CR LF pair is recognised by it, and it
    // tells a stretch that ends the text from one that ends before more lines.
    const int len = static_cast<int>(FText.size());
    const float w = WrapWidth();
    int p = From;
    // From is appended before the loop, so even an empty range yields one line. RewrapEdit relies
    // on this when a deletion empties the last paragraph.
    Begins.push_back(From);
    while (p < To) {
        int e = p;
        while (e < To && FText[static_cast<size_t>(e)] != CarriageReturn && FText[static_cast<size_t>(e)] != LineFeed) ++e;
        const int contentEnd = e;
        const bool hasBreak = e < To;
        if (hasBreak) e += (FText[static_cast<size_t>(e)] == CarriageReturn && e + 1 < len && FText[static_cast<size_t>(e) + 1] == LineFeed) ? 2 : 1;
        const float width = SpanWidth(p, contentEnd);
        // The width is that of the whole unwrapped paragraph. Its first line is already in Begins,
        // so size minus 1 is its index. The strict comparison keeps the first of several equally
        // wide paragraphs, and callers start with -1 so that an empty paragraph of width 0 counts
        // too.
        if (width > WidestWidth) {
            WidestWidth = width;
            Widest = static_cast<int>(Begins.size()) - 1;
        }
        if (FWordWrap && width > w) BreakParagraph(p, contentEnd, Breaks, w, Begins);
        // After a break a new line starts, also an empty last one at the end of the text.
        if (hasBreak && (e < To || To == len)) Begins.push_back(e);
        p = e;
    }
}

// Rebuilds the whole table. An empty text leaves it empty, which matches LineCount's 0.
void TvxMemo::UpdateLines() {
    FLongestLine = 0;
    FLongestWidth = 0;
    FLinesBegs.clear();
    if (FText.empty()) return;
    int widest = 0;
    float widestWidth = -1;
    WrapRange(0, static_cast<int>(FText.size()), FullBreaks, FLinesBegs, widest, widestWidth);
    FLongestLine = widest;
    FLongestWidth = std::max(widestWidth, 0.0f);
}

// Measures each display line as wrapped, one measurement per line, so RewrapEdit calls it only
// when the old answer can no longer hold.
void TvxMemo::SearchLongestLine() {
    FLongestLine = 0;
    FLongestWidth = 0;
    for (int i = 0; i < LineCount(); ++i)
        if (const float w = LineWidth(i); w > FLongestWidth) {
            FLongestWidth = w;
            FLongestLine = i;
        }
}

void TvxMemo::RewrapEdit(int At, int Inserted, int Delta) {
    const int len = static_cast<int>(FText.size());
    const int oldLen = len - Delta;
    if (FLinesBegs.empty() || FText.empty() || oldLen == 0) {
        UpdateLines();
        return;
    }
    const int oldCount = static_cast<int>(FLinesBegs.size());
    auto it = std::upper_bound(FLinesBegs.begin(), FLinesBegs.end(), std::min(At, oldLen));
    // upper_bound finds the first line that begins after the edit, so the one before it holds the
    // edit. The loop below may look up old begins in the new text because the characters in front
    // of At are the same in both.
    int editLine = it == FLinesBegs.begin() ? 0 : static_cast<int>(it - FLinesBegs.begin()) - 1;
    // From the paragraph's first line: an edit can let a word move up to the line before.
    while (editLine > 0 && FText[static_cast<size_t>(FLinesBegs[static_cast<size_t>(editLine)] - 1)] != LineFeed) --editLine;
    const int stretchStart = FLinesBegs[static_cast<size_t>(editLine)];
    // The stretch runs to the end of the edited paragraph: after the first line break behind the edit.
    int stretchEnd = len;
    // The search starts behind the inserted characters. Line breaks inside the insertion thus stay
    // within the stretch, where WrapRange splits them.
    for (int i = std::min(At + Inserted, len); i < len; ++i)
        if (FText[static_cast<size_t>(i)] == LineFeed) {
            stretchEnd = i + 1;
            break;
        }
    // Without a line break behind the edit, or with one that ends the text, no old line is kept
    // and WrapRange supplies every line to the end. Otherwise stretchEnd - Delta turns the new
    // index into an old one for the search.
    int firstKept = oldCount;
    if (stretchEnd < len)
        firstKept = static_cast<int>(std::lower_bound(FLinesBegs.begin(), FLinesBegs.end(), stretchEnd - Delta) -
                                     FLinesBegs.begin());

    std::vector<int> stretch;
    int widest = 0;
    float widestWidth = -1;
    WrapRange(stretchStart, stretchEnd, EditBreaks, stretch, widest, widestWidth);

    std::vector<int> begs;
    begs.reserve(FLinesBegs.size() + stretch.size());
    begs.insert(begs.end(), FLinesBegs.begin(), FLinesBegs.begin() + editLine);
    begs.insert(begs.end(), stretch.begin(), stretch.end());
    for (int i = firstKept; i < oldCount; ++i) begs.push_back(FLinesBegs[static_cast<size_t>(i)] + Delta);
    FLinesBegs = std::move(begs);

    // The difference between the new and the old number of lines in the stretch: three lines in
    // place of two give 1.
    const int lineDelta = static_cast<int>(stretch.size()) - (firstKept - editLine);
    // Has to be decided before the next statement moves FLongestLine, as editLine and firstKept
    // count old lines.
    const bool longestInStretch = FLongestLine >= editLine && FLongestLine < firstKept;
    if (FLongestLine >= firstKept) FLongestLine += lineDelta;
    // Three cases need work: the index fell off the end, the stretch is now at least as wide as
    // the record, or the record stood in the stretch and may have shrunk. A longest line outside
    // the stretch stays valid without measuring.
    if (LineCount() <= FLongestLine) SearchLongestLine();
    else if (widestWidth >= FLongestWidth) {
        FLongestLine = editLine + widest;
        FLongestWidth = widestWidth;
    } else if (longestInStretch) {
        SearchLongestLine();
    }
}

void TvxMemo::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    UpdateLines();
    if (!FLinesUpdating) Realign();
    UpdateCaret(false);
}

// Lines and positions change when the text is wrapped anew, but text indexes do not. This must
// therefore run while the old line table is still in place, and RestorePositions after the new one
// is built.
void TvxMemo::SavePositions() {
    FSavedCaret = PosToTextPos(FCaretPos);
    if (FSelected) {
        FSavedSelStart = PosToTextPos(FSelStartPos);
        FSavedSelEnd = PosToTextPos(FSelEndPos);
    }
}

void TvxMemo::RestorePositions() {
    SetCaretPosition(TextPosToPos(FSavedCaret));
    if (FSelected && FSavedSelStart >= 0) {
        FSelStartPos = TextPosToPos(FSavedSelStart);
        FSelEndPos = TextPosToPos(FSavedSelEnd);
        // Marks the saved selection as used, so a later restore without a saved selection leaves
        // the current one alone.
        FSavedSelStart = -1;
    }
}

// --- positions and points ---------------------------------------------------------------------------------

float TvxMemo::AlignShift(const std::u32string& Line, const TvxRect& Content) {
    // Near alignment never moves a line: no need to measure it.
    if (FTextAlign == vxTextAlignNear) return 0;
    const float w = TextWidth(Line), room = Content.Right - Content.Left;
    if (w >= room) return 0;
    return FTextAlign == vxTextAlignCenter ? (room - w) / 2 : room - w;
}

// Gives the point as currently scrolled: both scroll values are subtracted. A line outside the
// table still gets its Y, with X at the left edge, which also serves the caret of an empty text.
TvxPoint TvxMemo::GetPositionPoint(const TCaretPosition& P) {
    const TvxRect c = ContentRect();
    TvxPoint r{c.Left + FTextPadding->Left(), c.Top + FTextPadding->Top() + LineHeight() * static_cast<float>(P.Line) - VScrollBarValue()};
    if (P.Line >= 0 && P.Line < LineCount()) {
        const std::u32string s = LineText(P.Line);
        r.X += TextWidth(s.substr(0, static_cast<size_t>(std::clamp(P.Pos, 0, static_cast<int>(s.size())))));
        r.X += AlignShift(s, c);
    }
    r.X -= HScrollBarValue();
    return r;
}

TCaretPosition TvxMemo::GetPointPosition(const TvxPoint& Point) {
    if (LineCount() == 0) return {0, 0};
    const TvxRect c = ContentRect();
    const float lh = LineHeight();
    // Points outside the content are pulled to its edge, so they still map to a position.
    const float x0 = std::clamp(Point.X, c.Left, c.Right), y = std::clamp(Point.Y, c.Top, c.Bottom);
    const int line = std::min(static_cast<int>(static_cast<float>(static_cast<int>(VScrollBarValue() / lh)) + (y - c.Top) / lh),
                              LineCount() - 1);
    TCaretPosition r{line, 0};
    const std::u32string s = LineText(line);
    if (s.empty()) return r;
    const float x = x0 - AlignShift(s, c) + HScrollBarValue();
    // The first character is passed at half its width, each later one at its left edge plus a
    // quarter of the font size. With characters 10 wide, size 12 and the content at 0, the
    // thresholds are 5, 13 and 23, so x = 12 gives position 1 and x = 15 gives position 2.
    float threshold = c.Left + TextWidth(s.substr(0, 1)) / 2;
    while (x > threshold && r.Pos + 1 <= static_cast<int>(s.size()) && threshold < HScrollBarValue() + c.Right) {
        threshold = c.Left + TextWidth(s.substr(0, static_cast<size_t>(r.Pos) + 1)) + FFont->Size() / 4;
        ++r.Pos;
    }
    return r;
}

void TvxMemo::MoveCaretLines(int Delta) {
    if (LineCount() == 0) return;
    const int line = std::clamp(FCaretPos.Line + Delta, 0, LineCount() - 1);
    const float x = static_cast<float>(RoundEven(GetPositionPoint(FCaretPos).X));
    const float y = static_cast<float>(RoundEven(GetPositionPoint({line, FCaretPos.Pos}).Y));
    const TCaretPosition mapped = GetPointPosition({x, y});
    // The line is taken from the clamp above, not from the mapped point, because GetPointPosition
    // limits y to the content and would answer another line for one out of view. The drawn caret
    // follows only with UpdateCaret.
    FCaretPos = {line, mapped.Pos};
}

// --- content size and following the caret -----------------------------------------------------------------

TvxRect TvxMemo::GetContentBounds() {
    // The viewport: the memo scrolls no children of its own (the caret is one, and must not count).
    TvxRect r = StyleContent() ? StyleContent()->LocalRect() : LocalRect();
    // Re-wrapping is the costly part: only when the viewport changed.
    if (r.Left != FContentBoundsCache.Left || r.Top != FContentBoundsCache.Top ||
        r.Right != FContentBoundsCache.Right || r.Bottom != FContentBoundsCache.Bottom) {
        // Stored before the steps below, so that a nested call finds the viewport unchanged and
        // does not wrap again.
        FContentBoundsCache = r;
        if (FWordWrap) {
            SavePositions();
            UpdateLines();
            RestorePositions();
        }
        ScrollToCaretHorz();
    }
    // An empty text keeps the height of the viewport.
    if (LineCount() > 0) r.Bottom = r.Top + LineHeight() * static_cast<float>(LineCount());
    if (!FWordWrap) {
        // An unwrapped line wider than the viewport widens the content with 10 to spare: 250 in a
        // viewport of 200 gives 260.
        const float w = FLongestWidth;
        if (w > r.Right - r.Left) r.Right = r.Left + w + 10;
    }
    r.Right -= Padding()->Right() + Padding()->Left();
    if (VScrollBar() && VScrollBar()->Visible()) r.Right -= VScrollBar()->Width();
    return r;
}

void TvxMemo::ScrollToCaretVert() {
    TvxScrollBar* bar = VScrollBar();
    if (!bar) return;
    const float lh = LineHeight();
    const float line = static_cast<float>(FCaretPos.Line);
    if (VScrollBarValue() > lh * line) bar->SetValue(lh * line);
    const TvxRect c = ContentRect();
    if (lh * (line + 1) > VScrollBarValue() + (c.Bottom - c.Top)) bar->SetValue(lh * (line - VisibleLineCount() + 1));
}

void TvxMemo::ScrollToCaretHorz() {
    if (LineCount() == 0) return;
    const TvxRect c = ContentRect();
    const float x = static_cast<float>(RoundEven(GetPositionPoint(FCaretPos).X));
    if (x >= c.Left && x < c.Right) return;
    const std::u32string s = LineText(FCaretPos.Line);
    const int len = static_cast<int>(s.size());
    // FHorzFirstChar is the 1-based first character in view. For a caret behind it, it grows until
    // the text from there to the caret fits. With characters 10 wide, a content of 205 and the
    // caret at 30 in a longer line, it stops at 11, and the bar goes to 100, the width of the ten
    // characters before it.
    if (FHorzFirstChar < FCaretPos.Pos + 1) {
        auto through = [&](int first) {
            return TextWidth(s.substr(static_cast<size_t>(first - 1), static_cast<size_t>(std::max(FCaretPos.Pos - first + 1, 0))));
        };
        while (through(FHorzFirstChar) > c.Right - c.Left - 5 && FHorzFirstChar < len) ++FHorzFirstChar;
    } else {
        FHorzFirstChar = std::max(FCaretPos.Pos, 1);
    }
    if (HScrollBar() && HScrollBar()->Visible())
        HScrollBar()->SetValue(TextWidth(s.substr(0, static_cast<size_t>(std::clamp(FHorzFirstChar - 1, 0, len)))));
}

void TvxMemo::UpdateCaret(bool Scroll) {
    // Scrolling has to come first, since the point below depends on the scroll values.
    if (Scroll) {
        ScrollToCaretVert();
        ScrollToCaretHorz();
    }
    const TvxPoint p = GetPositionPoint(FCaretPos);
    const TvxRect c = ContentRect();
    // The scroll values are added back because the caret is placed relative to the unscrolled
    // content.
    SetCaretPos({p.X + HScrollBarValue() - c.Left, p.Y + VScrollBarValue() - c.Top});
    SetCaretSize({2, LineHeight()});
    SetCaretColor(FFontFill->SolidColor());
}

// --- selection and painting -------------------------------------------------------------------------------

std::vector<TvxRect> TvxMemo::GetSelArea() {
    std::vector<TvxRect> area;
    if (!FSelected || SelLength() == 0) return area;
    const float lh = LineHeight();
    const TCaretPosition b = SelBegin(), f = SelFinish();
    const int first = std::max(b.Line, static_cast<int>(VScrollBarValue() / lh));
    int last = std::min(f.Line, static_cast<int>(RoundEven(VScrollBarValue() / lh) + VisibleLineCount() - 1));
    last = std::max(last, first);
    for (int line = first; line <= last; ++line) {
        const TvxPoint start = GetPositionPoint({line, 0});
        const TvxPoint end = GetPositionPoint({line, static_cast<int>(LineText(line).size())});
        TvxRect r{start.X, start.Y, end.X, start.Y + lh};
        if (line == b.Line) r.Left = GetPositionPoint(b).X;
        if (line == f.Line) r.Right = GetPositionPoint(f).X;
        area.push_back(r);
    }
    return area;
}

// An overlap test: rectangles that merely touch at an edge do not count.
bool TvxMemo::InContentRect(const TvxRect& R) {
    const TvxRect c = ContentRect();
    return R.Left < c.Right && R.Right > c.Left && R.Top < c.Bottom && R.Bottom > c.Top;
}

void TvxMemo::PaintContent(TObject*, TvxCanvas* Canvas, const TvxRect& ARect) {
    if (Opacity() == 0 || !Visible() || LineCount() == 0) return;
    // The clip set below ends with RestoreCanvas, so an early return between the two would leave
    // the canvas clipped.
    const int state = Canvas->SaveCanvas();
    Canvas->IntersectClipRect(ARect);
    Canvas->Fill()->Assign(FFontFill);
    Canvas->Font()->Assign(FFont);
    const TvxRect c = ContentRect();
    const float lh = LineHeight();
    const float opacity = AbsoluteOpacity();
    const int first = static_cast<int>(VScrollBarValue() / lh);
    const int last = std::min(LineCount() - 1, static_cast<int>(RoundEven(VScrollBarValue() / lh) + VisibleLineCount() - 1));
    const TvxRect clip = LocalRect();
    for (int line = first; line <= last; ++line) {
        const TvxPoint p = GetPositionPoint({line, 0});
        const TvxRect r{p.X - c.Left, p.Y - c.Top, 65535, p.Y - c.Top + lh * 1.25f};
        // Near alignment is passed whatever TextAlign says, because GetPositionPoint has already
        // added AlignShift and the line would otherwise move twice.
        Canvas->FillText(r, clip, GetLine(line), false, opacity, vxTextAlignNear, vxTextAlignNear);
    }
    if (IsFocused()) {
        Canvas->Fill()->Assign(FSelectionFill);
        for (const TvxRect& sel : GetSelArea()) {
            TvxRect r{std::clamp(sel.Left, 0.0f, 1000.0f), std::clamp(sel.Top, 0.0f, 1000.0f),
                      std::clamp(sel.Right, 0.0f, 1000.0f), std::clamp(sel.Bottom, 0.0f, 1000.0f)};
            r = {r.Left - c.Left, r.Top - c.Top, r.Right - c.Left, r.Bottom - c.Top};
            Canvas->FillRect(r, 0, 0, AllCorners, 1, vxCornerRound);
        }
    }
    Canvas->RestoreCanvas(state);
}

} // namespace zf
