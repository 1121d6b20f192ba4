/*
 * Implements a text edit control that keeps its text as UTF-32 code points and talks UTF-8 to
 * callers. Edits from keys, menu and clipboard end in SetText, which raises the tracking event;
 * the commit in Change follows on Return, paste or loss of focus. The selection is an anchor with
 * a signed length beside a separate caret, and the anchor follows the caret only while nothing is
 * selected, so the order of caret and selection calls matters. Scrolling is one number, the
 * 1-based first visible character, shared by caret placement, hit testing and painting.
 */
#include "vector/controls/text_box.h"

#include <algorithm>

#include "platform/lcl/clipboard.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/menus.h"
#include "rtl/date_format.h"
#include "framework/translation.h"
#include "rtl/utf8.h"
#include "rtl/numbers.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/published.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxCustomTextBox) {
    using T = TvxCustomTextBox;
    c.Property("CanEdit", &T::CanEdit, &T::SetCanEdit).Default(true);
    // The defaults of Cursor and CanFocused repeat what the constructor sets and have to change
    // together with it.
    c.Property("Cursor", &T::Cursor, &T::SetCursor).Default(lcl::crIBeam);
    c.Property("CanFocused", &T::CanFocused, &T::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &T::DisableFocusEffect, &T::SetDisableFocusEffect).Default(false);
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("TextAlign", &T::TextAlign, &T::SetTextAlign).Default(vxTextAlignNear);
    c.Property("TextPadding", &T::TextPadding, &T::SetTextPadding);
    PublishBindingSource(c);
    c.Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
    c.Property("HotEmptyText", &T::HotEmptyText, &T::SetHotEmptyText).Kind(tkWString);
    c.Property("HotTextAllowedWhenFocused", &T::HotTextAllowedWhenFocused, &T::SetHotTextAllowedWhenFocused)
        .Default(false);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
    c.Property("OnChangeTracking", &T::OnChangeTracking, &T::SetOnChangeTracking);
    c.Property("OnPaintText", &T::OnPaintText, &T::SetOnPaintText);
    c.Property("OnTyping", &T::OnTyping, &T::SetOnTyping);
}

// Text, Password and FontFill are published here and not in the base, so another descendant of the
// base exposes them only if it publishes them itself.
ZF_PUBLISHED(TvxTextBox) {
    using T = TvxTextBox;
    c.Property("FontFill", &T::FontFill, &T::SetFontFill);
    c.Property("Password", &T::Password, &T::SetPassword).Default(false);
    c.Property("Text", &T::Text, &T::SetText).Kind(tkWString);
}
ZF_IMPLEMENT_CLASS(TvxTextCell)
ZF_IMPLEMENT_CLASS(TvxRoundTextBox)
ZF_IMPLEMENT_CLASS(TvxHudTextBox)
ZF_IMPLEMENT_CLASS(TvxHudRoundTextBox)

namespace {
// A single-line box keeps no line breaks, whatever arrives from the clipboard.
bool IsLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }
} // namespace

// --- construction -----------------------------------------------------------------------------------------

TvxCustomTextBox::TvxCustomTextBox(TComponent* AOwner) : TvxControl(AOwner) {
    // The font, brushes and padding are made before size and cursor are set, since those setters
    // may lead to code that reads them.
    FFont = Create<TvxFont>();
    FFont->SetOnChanged([this](TObject*) { FontChanged(); });
    FFontFill = Create<TvxBrush>(vxBrushSolid, 0xFFE0E0E0);
    FFontFill->SetOnChanged([this](TObject*) { FontFillChanged(); });
    FSelectionFill = Create<TvxBrush>(vxBrushSolid, 0x802A8ADF);
    FTextPadding = Create<TvxBounds>(TvxRect{0, 0, 0, 0});
    FTextPadding->SetOnChange([this](TObject*) { Repaint(); });
    SetWidth(100);
    SetHeight(22);
    SetCanFocused(true);
    SetCursor(lcl::crIBeam);
    SetAutoCapture(true);
}

TvxCustomTextBox::~TvxCustomTextBox() {
    FreeAndNil(FSelectionFill);
    FreeAndNil(FFontFill);
    FreeAndNil(FFont);
    FreeAndNil(FTextPadding);
}

// --- text, caret and selection ----------------------------------------------------------------------------

std::string TvxCustomTextBox::Text() const { return Utf32ToUtf8(FText); }

// Setting the text it already has does nothing, so no event is raised for it, apart from the empty
// box with a prompt.
void TvxCustomTextBox::SetText(const std::string& Value) {
    std::u32string value = Utf8ToUtf32(Value);
    // An empty box with a prompt repaints even when "set" to empty again.
    if (value == FText && (FHotEmptyText.empty() || !FText.empty())) return;
    FText = std::move(value);
    // Done before the event, so that a handler finds the caret inside the new text: caret 5 in a
    // text cut to 3 characters becomes 3.
    if (FCaretPosition > TextLength()) FCaretPosition = TextLength();
    if (!IsLoading() && FOnChangeTracking) FOnChangeTracking(this);
    // Marks a commit as due. Change does nothing without it, and EnterFocus clears it.
    FNeedChange = true;
    Repaint();
}

// Replaces the text quietly: no tracking event, no repaint and no commit mark. The caret is still
// kept inside the text.
void TvxCustomTextBox::StoreText(const std::string& Value) {
    FText = Utf8ToUtf32(Value);
    FCaretPosition = std::min(FCaretPosition, TextLength());
}

// Takes any index and clamps it, so the arrow keys can pass caret - 1 at the start or caret + 1 at
// the end.
void TvxCustomTextBox::SetCaretPosition(int Index) {
    FCaretPosition = std::clamp(Index, 0, TextLength());
    UpdateFirstVisibleChar();
    // With a selection the anchor stays, which lets SelectAll put the caret at the end of a
    // selection anchored at 0.
    if (SelLength() == 0) FSelAnchor = FCaretPosition;
    Repaint();
    if (!IsFocused() || !FShowCaret) return;
    TvxRect r = ContentRect();
    ApplyTextPadding(r);
    // The caret is a quarter taller than the font size and centred in the padded content: size 12
    // gives 15, and between 0 and 22 it starts at 3.5.
    const float h = 1.25f * FFont->Size();
    SetCaretSize({2, h});
    SetCaretPos({GetCharX(FCaretPosition) - 1, (r.Top + r.Bottom - h) / 2});
    SetCaretColor(FFontFill->SolidColor());
}

// A negative length means that the selection runs back from the anchor: anchor 5 and length -3
// start at 2. Without a selection the caret is the start, which is what makes InsertText insert
// there.
int TvxCustomTextBox::SelStart() const {
    if (FSelDelta > 0) return FSelAnchor;
    if (FSelDelta < 0) return FSelAnchor + FSelDelta;
    return FCaretPosition;
}

void TvxCustomTextBox::SetSelStart(int Value) {
    // The selection stays inside the text, so its sums cannot overflow.
    Value = std::clamp(Value, 0, TextLength());
    if (Value == FSelAnchor) return;
    FSelDelta = 0;
    FSelAnchor = Value;
    SetCaretPosition(Value);
    Repaint();
}

void TvxCustomTextBox::SetSelLength(int Value) {
    // Negative lengths are allowed as far back as the start of the text: with the anchor at 4 in
    // 10 characters the range is -4 to 6.
    Value = std::clamp(Value, -FSelAnchor, TextLength() - FSelAnchor);
    if (Value == FSelDelta) return;
    FSelDelta = Value;
    Repaint();
}

std::string TvxCustomTextBox::SelText() const {
    // Clamped again because SetText can shorten the text without touching the anchor, and substr
    // throws for a start past the end. Anchor 5 and length 3 in a text now 6 long give one
    // character.
    const int start = std::clamp(SelStart(), 0, TextLength());
    const int count = std::min(SelLength(), TextLength() - start);
    return Utf32ToUtf8(std::u32string_view(FText).substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

// Call it after the caret has moved. The anchor jumps to the caret and the length changes by the
// opposite amount, so the far end stays put: from 3 to 5 gives anchor 5 and length -2, then on to
// 6 gives anchor 6 and length -3, both starting at 3.
void TvxCustomTextBox::ExtendSelectionFrom(int OldCaret) {
    FSelAnchor = FCaretPosition;
    FSelDelta -= FCaretPosition - OldCaret;
}

// --- editing ----------------------------------------------------------------------------------------------

void TvxCustomTextBox::InsertText(const std::string& S) {
    // Replaces the selection, or inserts at the caret when there is none, since the count is then
    // 0.
    if (FReadOnly) return;
    const std::u32string s = Utf8ToUtf32(S);
    const int start = std::clamp(SelStart(), 0, TextLength());
    const int count = std::min(SelLength(), TextLength() - start);
    std::u32string text = FText;
    text.replace(static_cast<size_t>(start), static_cast<size_t>(count), s);
    // Too long a result is refused whole, not cut to fit: with a limit of 5, adding two characters
    // to four changes nothing. A limit of 0 means none.
    if (FMaxLength > 0 && static_cast<int>(text.size()) > FMaxLength) {
        SetSelLength(0);
        return;
    }
    SetText(Utf32ToUtf8(text));
    // A descendant's SetText may refuse or rewrite the text: then the caret stays where it was.
    if (FText != text) return;
    SetCaretPosition(start + static_cast<int>(s.size()));
    SetSelLength(0);
}

void TvxCustomTextBox::ClearSelection() {
    if (FReadOnly) return;
    const int start = std::clamp(SelStart(), 0, TextLength());
    const int count = std::min(SelLength(), TextLength() - start);
    std::u32string text = FText;
    text.erase(static_cast<size_t>(start), static_cast<size_t>(count));
    // Set before SetText, so the tracking event already sees the caret at the place of the
    // deletion.
    FCaretPosition = start;
    SetText(Utf32ToUtf8(text));
    SetSelLength(0);
    SetCaretPosition(start);
}

void TvxCustomTextBox::CopyToClipboard() {
    // A password never leaves the box.
    if (FPassword) return;
    const std::string s = SelText();
    // An empty selection leaves the clipboard's content alone.
    if (!s.empty()) Clipboard()->SetAsText(s);
}

void TvxCustomTextBox::CutToClipboard() {
    // Has to be tested here as well: CopyToClipboard would only return, and the selection would
    // then be deleted without a copy. In a read-only box a cut is just a copy, because
    // ClearSelection refuses.
    if (FPassword) return;
    CopyToClipboard();
    ClearSelection();
}

void TvxCustomTextBox::PasteFromClipboard() {
    if (FReadOnly) return;
    // Pasted text obeys the same rules as typed text: no line breaks, only the filter's characters.
    std::u32string pasted = Utf8ToUtf32(Clipboard()->AsText());
    // With the filter 0123456789, a clipboard text of 12ab, a line break and 3 4x comes out as
    // 1234. Unsuitable characters are dropped one by one; the paste as a whole is not refused.
    std::erase_if(pasted, [this](char32_t c) {
        return IsLineBreak(c) || (!FFilter.empty() && FFilter.find(c) == std::u32string::npos);
    });
    InsertText(Utf32ToUtf8(pasted));
    // A paste commits at once, unlike typing, which waits for Return or loss of focus.
    Change();
}

// The length is set before the caret moves to the end, as the caret would take the anchor along if
// nothing were selected yet.
void TvxCustomTextBox::SelectAll() {
    SetSelStart(0);
    SetSelLength(TextLength());
    SetCaretPosition(TextLength());
    Repaint();
}

// --- geometry ---------------------------------------------------------------------------------------------

TvxRect TvxCustomTextBox::ContentRect() {
    // The text area is the style's content part. It may sit at any depth in the style, so its
    // corners go through absolute coordinates into the box's own; without such a part the whole
    // box is used.
    auto* content = dynamic_cast<TvxVisualObject*>(FindResource("content"));
    if (!content) return {0, 0, Width(), Height()};
    const TvxRect r = content->LocalRect();
    const TvxPoint tl = AbsoluteToLocal(content->LocalToAbsolute({r.Left, r.Top}));
    const TvxPoint br = AbsoluteToLocal(content->LocalToAbsolute({r.Right, r.Bottom}));
    return {tl.X, tl.Y, br.X, br.Y};
}

void TvxCustomTextBox::ApplyTextPadding(TvxRect& R) {
    R.Left += FTextPadding->Left();
    R.Top += FTextPadding->Top();
    R.Right -= FTextPadding->Right();
    R.Bottom -= FTextPadding->Bottom();
}

// Each password mark takes half the font size whatever character it hides, so size 12 gives 6 a
// mark and no text has to be measured.
float TvxCustomTextBox::PasswordCharWidth() const { return FFont->Size() * 0.5f; }

float TvxCustomTextBox::TextWidth(const std::u32string& S) {
    if (FPassword) return PasswordCharWidth() * static_cast<float>(S.size());
    const TvxRect content = ContentRect();
    // The measuring rectangle is far larger than a box and wrapping is off, so the width is that
    // of the text and not of the room it has.
    TvxRect r{content.Left, 0, content.Left + 10000, 10000};
    vxMeasureText(r, r, Utf32ToUtf8(S), FFont, false, vxTextAlignNear, vxTextAlignCenter);
    return r.Right - r.Left;
}

float TvxCustomTextBox::TextHeight(const std::u32string& S) {
    if (FPassword) return PasswordCharWidth();
    TvxRect r{0, 0, 10000, 10000};
    vxMeasureText(r, r, Utf32ToUtf8(S), FFont, false, vxTextAlignNear, vxTextAlignNear);
    return r.Bottom - r.Top;
}

// The range is zero-based and excludes To. Both ends are clamped and a reversed range counts as
// empty, so callers may pass a first visible character that lies beyond the caret.
float TvxCustomTextBox::SpanWidth(int From, int To) {
    From = std::clamp(From, 0, TextLength());
    To = std::clamp(To, From, TextLength());
    if (From == To) return 0;
    return TextWidth(FText.substr(static_cast<size_t>(From), static_cast<size_t>(To - From)));
}

// Gives the x of the gap after Index characters, in the box's coordinates. As the first visible
// character counts from 1, a password box with marks of 6, first visible 3 and Index 5 adds 6 * (5
// - 3 + 1) = 18, the width of marks 3 to 5.
float TvxCustomTextBox::GetCharX(int Index) {
    TvxRect r = ContentRect();
    ApplyTextPadding(r);
    const int len = TextLength();
    float result = r.Left;
    float textWidth;
    if (FPassword) {
        const float pw = PasswordCharWidth();
        if (Index > 0 && Index <= len) result += pw * static_cast<float>(Index - FFirstVisibleChar + 1);
        else if (Index > len) result += pw * static_cast<float>(len - FFirstVisibleChar + 1);
        textWidth = pw * static_cast<float>(len);
    } else {
        // An empty text is measured as one letter, which keeps the caret a letter's width away
        // from the right edge under far alignment.
        textWidth = TextWidth(FText.empty() ? std::u32string(U"a") : FText);
        if (Index > 0 && Index <= len) result += SpanWidth(FFirstVisibleChar - 1, Index);
    }
    const float room = r.Right - r.Left;
    // Alignment applies only while the whole text fits; a longer one is laid out from the left
    // edge and scrolled.
    if (textWidth < room) {
        if (FTextAlign == vxTextAlignCenter) result += (room - textWidth) / 2;
        else if (FTextAlign == vxTextAlignFar) result += room - textWidth;
    }
    return result;
}

int TvxCustomTextBox::GetPointPosition(float X) {
    int result = FFirstVisibleChar - 1;
    if (FText.empty()) return result;
    const TvxRect r = ContentRect();
    const int len = TextLength();
    const float textWidth = FPassword ? PasswordCharWidth() * static_cast<float>(len) : TextWidth(FText);
    const float room = r.Right - r.Left;
    if (textWidth < room) {
        if (FTextAlign == vxTextAlignCenter) X -= (room - textWidth) / 2;
        else if (FTextAlign == vxTextAlignFar) X -= room - textWidth;
    }
    // Marks are equally wide, so a division is enough. It cuts off the fraction: at 6 a mark, 17
    // pixels in gives 2, not 3.
    if (FPassword) {
        result += static_cast<int>((X - r.Left) / PasswordCharWidth());
        return std::clamp(result, 0, len);
    }
    X -= r.Left;
    float w1 = 0;
    // Walks the visible characters, w1 and w2 being the left and right edges of the current one,
    // and picks the nearer edge. With characters 10 wide and no scrolling, 24 pixels in gives
    // position 2 and 26 gives 3.
    while (w1 < X && result < len) {
        const float w2 = SpanWidth(FFirstVisibleChar - 1, result + 1);
        if (X > (w1 + w2) / 2 && X < w2) return result + 1;
        if (X < w2) return result;
        ++result;
        w1 = w2;
    }
    return result;
}

TvxRect TvxCustomTextBox::GetSelRect() {
    TvxRect r = ContentRect();
    ApplyTextPadding(r);
    // Plain text scrolled out on the left has no width in GetCharX, so a selection that starts
    // there is drawn from the left edge on.
    r.Left = GetCharX(SelStart());
    r.Right = GetCharX(SelStart() + SelLength()) + 1;
    return r;
}

void TvxCustomTextBox::UpdateFirstVisibleChar() {
    const int caret = FCaretPosition;
    // Scrolling back leaves the character before the caret in view: caret 4 with first visible 8
    // gives 4. At caret 0 the smallest value, 1, is used.
    if (FFirstVisibleChar >= caret + 1) {
        FFirstVisibleChar = std::max(caret, 1);
    } else {
        TvxRect r = ContentRect();
        ApplyTextPadding(r);
        const float room = r.Right - r.Left;
        const int len = TextLength();
        if (FPassword) {
            while (PasswordCharWidth() * static_cast<float>(caret - FFirstVisibleChar + 1) > room &&
                   FFirstVisibleChar < len)
                ++FFirstVisibleChar;
        } else {
            // Big steps first, so that a long text needs few measurements; the result is the same as one
            // character at a time.
            while (SpanWidth(FFirstVisibleChar - 1, caret) > room && FFirstVisibleChar < len) {
                int step = 1;
                // A jump is taken only if the text up to the caret is still too wide after it, so
                // it cannot go too far. With room for 30 equal characters and the caret at 300,
                // the start goes from 1 by 100, 100, 50 and 10 to 261, then singly to 271.
                for (int s : {500, 100, 50, 10})
                    if (FFirstVisibleChar + s <= caret && SpanWidth(FFirstVisibleChar - 1 + s, caret) > room) {
                        step = s;
                        break;
                    }
                FFirstVisibleChar += step;
            }
        }
    }
    Repaint();
}

// --- word positions (only spaces separate words) ----------------------------------------------------------

int TvxCustomTextBox::NextWordPosition(int P) const {
    // Passes the rest of the word and the spaces after it and stops at the next word: in "ab  cd"
    // position 0 leads to 4.
    const int len = TextLength();
    bool seenWord = false, seenSpace = false;
    int i = std::max(P, 0);
    while (i < len) {
        if (len - i < 2) {
            // The last character: past it unless it is a space.
            return FText[static_cast<size_t>(i)] != U' ' ? i + 1 : i;
        }
        const bool space = FText[static_cast<size_t>(i)] == U' ';
        if (!space && seenWord && seenSpace) return i;
        if (space) {
            if (seenWord) seenSpace = true;
        } else {
            seenWord = true;
        }
        ++i;
    }
    return i;
}

// Skips spaces before the position, then goes back to the start of the word: in "ab cd" position 5
// leads to 3, and 3 leads to 0.
int TvxCustomTextBox::PrevWordPosition(int P) const {
    bool seenWord = false;
    for (int i = std::min(P, TextLength()) - 1; i >= 0; --i) {
        if (FText[static_cast<size_t>(i)] == U' ') {
            if (seenWord) return i + 1;
        } else {
            seenWord = true;
        }
    }
    return 0;
}

// --- events and commits -----------------------------------------------------------------------------------

void TvxCustomTextBox::RaiseTyping() {
    if (FOnTyping) FOnTyping(this);
}

void TvxCustomTextBox::Change() {
    if (!FNeedChange || IsDestroying()) return;
    // The bound source is brought up to date first, so an OnChange handler that reads it finds the
    // new value.
    if (!FBound.empty()) UpdateBinding();
    if (FOnChange) FOnChange(this);
}

void TvxCustomTextBox::FontChanged() { Repaint(); }

void TvxCustomTextBox::FontFillChanged() {
    // The fill is copied into the style's foreground brush only after loading; during loading just
    // the repaint is asked for.
    if (!IsLoading())
        if (auto* fg = dynamic_cast<TvxBrushObject*>(FindResource("foreground"))) fg->Brush()->Assign(FFontFill);
    Repaint();
}

bool TvxCustomTextBox::CanPaintText() {
    bool accept = true;
    if (FOnPaintText) FOnPaintText(this, accept);
    return accept;
}

Variant TvxCustomTextBox::GetData() { return Variant(Text()); }

void TvxCustomTextBox::SetData(const Variant& Value) {
    // The order of the tests decides the meaning: null empties the box, a date is written in the
    // general format, and an event value becomes the OnChange handler without touching the text.
    // The mask removes flag bits, so that only the basic type is compared with varDate.
    if (VarIsNull(Value)) SetText("");
    else if ((Value.VType() & varTypeMask) == varDate) SetText(FormatDateTime("c", Value.AsDateTime()));
    else if (VarIsEvent(Value)) SetOnChange(VariantToEvent(Value));
    else SetText(Value.AsString());
}

// --- properties -------------------------------------------------------------------------------------------

void TvxCustomTextBox::SetCanEdit(bool Value) {
    if (Value == FCanEdit) return;
    FCanEdit = Value;
    FShowCaret = Value;
    ApplyStyle();
}

void TvxCustomTextBox::SetHotEmptyText(const std::string& Value) {
    if (Value == FHotEmptyText) return;
    FHotEmptyText = Value;
    // Goes past the early return in SetText only if the box is empty and the new prompt is not,
    // which is when the prompt has to be drawn.
    SetText(Text());
}

void TvxCustomTextBox::SetFont(TvxFont* Value) { FFont->Assign(Value); }
void TvxCustomTextBox::SetFontFill(TvxBrush* Value) { FFontFill->Assign(Value); }
void TvxCustomTextBox::SetSelectionFill(TvxBrush* Value) { FSelectionFill->Assign(Value); }
void TvxCustomTextBox::SetTextPadding(TvxBounds* Value) { FTextPadding->Assign(Value); }

void TvxCustomTextBox::SetTextAlign(TvxTextAlign Value) {
    if (Value == FTextAlign) return;
    FTextAlign = Value;
    Repaint();
}

void TvxCustomTextBox::SetPassword(bool Value) {
    if (Value == FPassword) return;
    FPassword = Value;
    Repaint();
}

void TvxCustomTextBox::SetFilterChar(const std::string& Value) {
    FFilterChar = Value;
    // This decoded copy is what typing and pasting search, character by character. When it is
    // empty every character passes.
    FFilter = Utf8ToUtf32(Value);
}

float TvxCustomTextBox::GetPaintOpacity(bool Hot) {
    // The hot look of a read-only box stays off.
    if (FReadOnly) return 0;
    return TvxControl::GetPaintOpacity(Hot);
}

// --- keyboard ---------------------------------------------------------------------------------------------

void TvxCustomTextBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    // Key and KeyChar are references, so everything below works on what the base class leaves in
    // them.
    TvxControl::KeyDown(Key, KeyChar, Shift);
    const int oldCaret = FCaretPosition;
    FLastKey = Key;
    FLastKeyChar = KeyChar;
    // An exact match: Ctrl+Shift+C is not a copy. The arrow keys ask with Contains instead, so
    // Ctrl+Shift+Left can both jump a word and select it.
    const bool ctrl = Shift == TShiftState{ssCtrl};
    const bool shiftOnly = Shift == TShiftState{ssShift};
    const bool editable = FCanEdit && !FReadOnly;
    switch (Key) {
    case VK_BACK:
    case VK_DELETE:
        if (!editable) break;
        if (SelLength() > 0) {
            if (shiftOnly) CutToClipboard();
            else {
                ClearSelection();
                RaiseTyping();
            }
        } else {
            // Backspace moves the caret itself, before SetText: "abc" with the caret at 2 becomes
            // "ac" with the caret at 1, while Delete leaves the caret in place. At either end the
            // text stays the same, yet the typing event is still raised.
            std::u32string text = FText;
            if (!text.empty()) {
                if (Key == VK_DELETE) {
                    if (FCaretPosition < TextLength()) text.erase(static_cast<size_t>(FCaretPosition), 1);
                } else if (FCaretPosition > 0) {
                    text.erase(static_cast<size_t>(FCaretPosition - 1), 1);
                    FCaretPosition -= 1;
                }
            }
            SetText(Utf32ToUtf8(text));
            RaiseTyping();
        }
        break;
    case VK_RETURN: Change(); break;
    case VK_END: SetCaretPosition(TextLength()); break;
    case VK_HOME: SetCaretPosition(0); break;
    case VK_LEFT:
        if (Shift.Contains(ssCtrl)) SetCaretPosition(PrevWordPosition(FCaretPosition));
        else if (!Shift.Contains(ssAlt)) SetCaretPosition(FCaretPosition - 1);
        break;
    case VK_RIGHT:
        if (Shift.Contains(ssCtrl)) SetCaretPosition(NextWordPosition(FCaretPosition));
        else if (!Shift.Contains(ssAlt)) SetCaretPosition(FCaretPosition + 1);
        break;
    case VK_INSERT:
        if (ctrl) CopyToClipboard();
        else if (shiftOnly && FCanEdit) {
            PasteFromClipboard();
            RaiseTyping();
        }
        break;
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
        if (!ctrl) break;
        if (Key == 'A') SelectAll();
        else if (Key == 'C') CopyToClipboard();
        else if (Key == 'V') {
            PasteFromClipboard();
            RaiseTyping();
        } else if (Key == 'X') CutToClipboard();
        // Cleared through the references, so that neither the insertion below nor the caller takes
        // the key for a letter. Ctrl+Z is only swallowed here.
        Key = 0;
        KeyChar = 0;
        break;
    default: break;
    }
    if (KeyChar != 0 && !FFilter.empty() && FFilter.find(KeyChar) == std::u32string::npos) KeyChar = 0;
    // The switch has already moved the caret. With Shift the selection grows from where the caret
    // was before, otherwise it is dropped.
    if (Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT) {
        if (Shift.Contains(ssShift)) ExtendSelectionFrom(oldCaret);
        else FSelDelta = 0;
        Repaint();
    }
    // Codes below 32 are control characters, such as those of Tab and Enter, and are not inserted.
    if (FCanEdit && KeyChar >= 32 && !FReadOnly) {
        InsertText(Utf32ToUtf8(std::u32string(1, KeyChar)));
        RaiseTyping();
    }
    if (TvxObject* style = StyleObject(); style && style->IsVisual()) style->Visual()->UpdateEffects();
    // Needed even when no caret key was pressed: Backspace changed the field directly, and a
    // selection dropped above left its anchor behind. This call scrolls, places the caret and,
    // with nothing selected, brings the anchor to it.
    SetCaretPosition(FCaretPosition);
}

// --- mouse ------------------------------------------------------------------------------------------------

void TvxCustomTextBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // Read before the base class runs, since the press may give the focus there, and EnterFocus
    // then selects the text.
    const bool wasFocused = IsFocused();
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FSelecting = true;
    // The press that gives the focus keeps the selection focusing made.
    if (wasFocused && !Shift.Contains(ssDouble)) {
        SetCaretPosition(GetPointPosition(X));
        SetSelLength(0);
    }
}

void TvxCustomTextBox::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (!FSelecting) return;
    TvxRect r = ContentRect();
    ApplyTextPadding(r);
    int p = GetPointPosition(X);
    // Dragging past the right edge scrolls on.
    if (X > r.Right) ++p;
    // Each move extends from the caret of the move before, so the place of the press stays the
    // fixed end. After a press at 2, a drag to 4 selects 2 to 4, and going back to 1 selects 1 to
    // 2.
    const int old = FCaretPosition;
    SetCaretPosition(p);
    ExtendSelectionFrom(old);
    Repaint();
}

void TvxCustomTextBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    FSelecting = false;
}

void TvxCustomTextBox::DblClick() {
    TvxControl::DblClick();
    SelectAll();
}

// --- context menu -----------------------------------------------------------------------------------------

bool TvxCustomTextBox::MenuItemEnabled(int Tag) {
    const bool selected = !SelText().empty();
    const bool editable = FCanEdit && !FReadOnly;
    // The tags 2 to 6 are Cut, Copy, Paste, Delete and Select All, in the order of the captions in
    // UpdatePopupMenu.
    switch (Tag) {
    case 2: return selected && editable && !FPassword;
    case 3: return selected && !FPassword;
    case 4: return editable && !Clipboard()->AsText().empty();
    case 5: return selected && editable;
    // Off when everything is selected already, and in an empty box, where both texts are empty.
    case 6: return SelText() != Text();
    default: return false;
    }
}

void TvxCustomTextBox::MenuItemClick(int Tag) {
    const bool editable = FCanEdit && !FReadOnly;
    switch (Tag) {
    case 2:
        if (editable) {
            CutToClipboard();
            if (FOnChangeTracking) FOnChangeTracking(this);
        } else {
            CopyToClipboard();
        }
        break;
    case 3: CopyToClipboard(); break;
    case 4:
        PasteFromClipboard();
        // The menu reports on its own, in addition to the event SetText raises for a changed text,
        // so a successful paste from here raises it twice.
        if (FOnChangeTracking) FOnChangeTracking(this);
        break;
    case 5:
        if (editable) ClearSelection();
        break;
    case 6: SelectAll(); break;
    default: break;
    }
}

void TvxCustomTextBox::UpdatePopupMenu() {
    static const char* const captions[] = {"Cut", "Copy", "Paste", "Delete", "Select All"};
    // One menu serves all text boxes, so captions and states are set afresh at each opening. The
    // captions start at tag 2: tag 4 takes entry 2, Paste.
    for (int tag = 2; tag <= 6; ++tag) {
        TMenuItem* item = TextBoxPopupMenu->Items()->FindByTag(tag);
        if (!item) continue;
        item->SetCaption(TranslateText(captions[tag - 2]));
        item->SetEnabled(MenuItemEnabled(tag));
        // The box the menu was opened for, looked up at the click: it may be gone by then.
        item->OnClick = [tag](TObject*) {
            if (auto* box = dynamic_cast<TvxCustomTextBox*>(TextBoxPopupMenu->PopupComponent())) box->MenuItemClick(tag);
        };
    }
}

void TvxCustomTextBox::ContextMenu(const TvxPoint& ScreenPoint, bool AFlag) {
    TvxControl::ContextMenu(ScreenPoint, AFlag);
    // The shared menu gives way to design mode and to a menu or popup of the box's own.
    if ((Scene() && Scene()->GetDesignTime()) || PopupMenu() || Popup() || !TextBoxPopupMenu) return;
    UpdatePopupMenu();
    // Set before the menu opens, because the click handlers find their box through it.
    TextBoxPopupMenu->SetPopupComponent(this);
    TextBoxPopupMenu->Popup(static_cast<int>(Round(ScreenPoint.X)), static_cast<int>(Round(ScreenPoint.Y)));
}

// --- focus ------------------------------------------------------------------------------------------------

void TvxCustomTextBox::EnterFocus() {
    TvxControl::EnterFocus();
    // Only changes made from here on count for the commit at the end; a text set by the program
    // beforehand is not reported.
    FNeedChange = false;
    if (FShowCaret) ShowCaretProc();
    // The desktop scene never asks for the caret at the end.
    if (Scene()) Scene()->TextControlEntered(this);
    // A wrapping box starts with the caret at the top, a single line with all of its text
    // selected, so that typing replaces it.
    if (FWordWrap) SetCaretPosition(0);
    else SelectAll();
}

void TvxCustomTextBox::KillFocus() {
    // The scene, the base class or a commit handler may take the focus away again while this runs;
    // such a nested call returns at once. The reset sits in a destructor so that the early return
    // below and an exception also lift the guard.
    if (FKillFocusGuard) return;
    FKillFocusGuard = true;
    struct TGuardReset {
        bool& Flag;
        ~TGuardReset() { Flag = false; }
    } reset{FKillFocusGuard};
    if (!Scene()) {
        TvxControl::KillFocus();
        return;
    }
    Scene()->TextControlLeft(this);
    if (FShowCaret) HideCaret();
    TvxControl::KillFocus();
    // With an OnTyping handler set, leaving the box does not commit; Return and paste still do.
    if (!FOnTyping) Change();
}

// --- style and painting -----------------------------------------------------------------------------------

void TvxCustomTextBox::ApplyStyle() {
    // The base class goes first, since the parts looked up below belong to the style it applies.
    // Painting of the content part is led to PaintText, and the style's selection brush, if it has
    // one, replaces the current one.
    TvxControl::ApplyStyle();
    if (auto* content = dynamic_cast<TvxVisualObject*>(FindResource("content")))
        content->SetOnPaint([this](TObject* Sender, TvxCanvas* Canvas, const TvxRect& R) { PaintText(Sender, Canvas, R); });
    if (auto* sel = dynamic_cast<TvxBrushObject*>(FindResource("selection"))) FSelectionFill->Assign(sel->Brush());
    FBackgroundPart = dynamic_cast<TvxShape*>(FindResource("background"));
}

void TvxCustomTextBox::FreeStyle() {
    // Points into the style, so it is cleared before the base class lets the style go.
    FBackgroundPart = nullptr;
    TvxControl::FreeStyle();
}

void TvxCustomTextBox::PaintText(TObject*, TvxCanvas* Canvas, const TvxRect& ARect) {
    if (!CanPaintText()) return;
    if (FText.empty() && FHotEmptyText.empty()) return;
    // The prompt stands in for an empty text, and under the focus only if that is allowed.
    const bool prompt = FHotDisplay && FText.empty() && (FHotTextAllowedWhenFocused || !IsFocused());
    // Clip, font and fill are changed below and put back at the end; the early returns come before
    // the save, so the two stay paired.
    const int state = Canvas->SaveCanvas();
    TvxRect r = ARect;
    ApplyTextPadding(r);
    Canvas->IntersectClipRect(r);
    Canvas->Font()->Assign(FFont);
    Canvas->Fill()->Assign(FFontFill);
    if (prompt) {
        Canvas->Font()->SetStyle(vxFontItalic);
        Canvas->Fill()->SetColor("#99999999");
    }
    const float opacity = AbsoluteOpacity();
    if (FPassword && !prompt) {
        const float pw = PasswordCharWidth();
        // A mark is a circle one pixel smaller than its cell, which leaves the gap: cells of 6
        // hold circles of 5, at 8.5 from the top of a content 22 high.
        const float side = pw - 1;
        const float top = (ARect.Bottom - ARect.Top - side) / 2;
        float x = r.Left;
        for (int i = FFirstVisibleChar; i <= TextLength(); ++i, x += pw)
            Canvas->FillEllipse({x, top, x + side, top + side}, opacity);
        r.Left = x;
    } else {
        if (FTextAlign == vxTextAlignNear) {
            r.Right += FFont->Size() / 2 - Margins()->Right();
            Canvas->IntersectClipRect(r);
        }
        // Drawing starts at the first visible character. The text may have become shorter since
        // the last scroll, so the start is limited to its length, past which substr would throw.
        // The suffix is drawn after the text but is no part of it.
        std::string shown;
        if (prompt) shown = FHotEmptyText;
        else
            shown = Utf32ToUtf8(std::u32string_view(FText).substr(
                        std::min(static_cast<size_t>(FFirstVisibleChar - 1), FText.size()))) +
                    FSuffixText;
        Canvas->FillText(r, r, shown, FWordWrap, opacity, FTextAlign, vxTextAlignCenter);
    }
    FLastTextRect = r;
    if (IsFocused() && FCanEdit && SelLength() > 0) {
        // Painted over the finished text, so an opaque selection brush would hide the characters.
        Canvas->Fill()->Assign(FSelectionFill);
        const TvxRect content = ContentRect();
        TvxRect sel = GetSelRect();
        // GetSelRect answers in the box's coordinates, while this canvas draws in those of the
        // content part: with the content at 4, a selection starting at 30 is drawn at 26.
        sel = {sel.Left - content.Left, sel.Top - content.Top, sel.Right - content.Left, sel.Bottom - content.Top};
        Canvas->FillRect(sel, 0, 0, AllCorners, opacity, vxCornerRound);
    }
    Canvas->RestoreCanvas(state);
}

} // namespace zf
