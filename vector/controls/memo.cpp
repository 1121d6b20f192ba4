/*
 * Keeps an edit control's whole content as one UTF-32 string, FText, with FLinesBegs holding the
 * index where each display line starts. Carets and selection ends are line and position pairs,
 * converted by PosToTextPos and TextPosToPos. Typing, paste, undo and inserts or deletes in the
 * line list go through InsertAfter or DeleteFrom, which build the new text, store it through
 * ApplyEdit, let RewrapEdit adjust the lines and then place the caret. SetText replaces the
 * content instead and resets caret, selection and undo records. The undo stack stores text
 * indexes, so its records fit the text only when undone newest first.
 */
#include "vector/controls/memo.h"

#include <algorithm>
#include <cstdint>

#include "platform/lcl/clipboard.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/menus.h"
#include "framework/translation.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/published.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"

namespace zf {

ZF_PUBLISHED(TvxMemo) {
    using T = TvxMemo;
    // The constructor sets this cursor and CanFocused to the same values as the defaults given
    // here, so change both places together.
    c.Property("Cursor", &T::Cursor, &T::SetCursor).Default(lcl::crIBeam);
    c.Property("CanFocused", &T::CanFocused, &T::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &T::DisableFocusEffect, &T::SetDisableFocusEffect).Default(false);
    c.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
    c.Property("CharCase", &T::CharCase, &T::SetCharCase).Default(vxecNormal);
    c.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
    // The text is what is stored: the lines are display lines, and with word wrap storing them would add
    // line breaks on every load.
    c.Property("Lines", &T::Lines, &T::SetLines).Stored(false);
    c.Property("MaxLength", &T::MaxLength, &T::SetMaxLength).Default(0);
    c.Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
    c.Property("OnChangeTracking", &T::OnChangeTracking, &T::SetOnChangeTracking);
    c.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("Text", &T::Text, &T::SetText).Kind(tkWString);
    c.Property("TextAlign", &T::TextAlign, &T::SetTextAlign).Default(vxTextAlignNear);
    c.Property("TextPadding", &T::TextPadding, &T::SetTextPadding);
    c.Property("HotEmptyText", &T::HotEmptyText, &T::SetHotEmptyText).Kind(tkWString);
}
ZF_IMPLEMENT_CLASS(TvxHudMemo)
ZF_IMPLEMENT_CLASS(TvxMemoLines)
ZF_IMPLEMENT_CLASS(TEdtActionStack)

TCaretPosition ComposeCaretPos(int Line, int Pos) { return {Line, Pos}; }

namespace {
constexpr char32_t CR = U'\r', LF = U'\n';
const std::u32string CRLF = U"\r\n";

// Every line break becomes CR LF: CR LF pairs, lone CRs and lone LFs alike.
std::u32string NormaliseBreaks(std::u32string_view S) {
    std::u32string out;
    // The result can outgrow this, since a lone CR or LF becomes two characters; the string then
    // simply grows.
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == CR) {
            // The LF of a pair is skipped here, or its CR and LF would each give a break. "a\r\nb"
            // stays as it is, while "a\rb\nc" becomes "a\r\nb\r\nc".
            if (i + 1 < S.size() && S[i + 1] == LF) ++i;
            out += CRLF;
        } else if (S[i] == LF) {
            out += CRLF;
        } else {
            out += S[i];
        }
    }
    return out;
}

bool PosLess(const TCaretPosition& A, const TCaretPosition& B) {
    return A.Line < B.Line || (A.Line == B.Line && A.Pos < B.Pos);
}
} // namespace

// --- lines list -------------------------------------------------------------------------------------------

std::string TvxMemoLines::Get(int Index) const { return FMemo ? FMemo->GetLine(Index) : std::string(); }
int TvxMemoLines::GetCount() const { return FMemo ? FMemo->LineCount() : 0; }

void TvxMemoLines::Insert(int Index, const std::string& S) {
    FMemo->InsertLine(Index, S);
    FMemo->Change();
}

void TvxMemoLines::Delete(int Index) {
    FMemo->DeleteLine(Index);
    FMemo->Change();
}

void TvxMemoLines::Clear() {
    FMemo->SetText("");
    FMemo->Change();
}

// While an update runs, FLinesUpdating holds back the Realign calls in ApplyText, InsertAfter,
// DeleteFrom and FontChanged. The flag is cleared first and one Realign then covers the whole
// batch.
void TvxMemoLines::SetUpdateState(bool Updating) {
    TvxWideStrings::SetUpdateState(Updating);
    FMemo->SetLinesUpdating(Updating);
    if (!Updating) FMemo->Realign();
}

// --- undo stack -------------------------------------------------------------------------------------------

void TEdtActionStack::FragmentDeleted(int Position, const std::u32string& Fragment) {
    if (Fragment.empty()) return;
    if (!FActions.empty() && FActions.back().ActionType == atDelete) {
        TEdtAction& top = FActions.back();
        // Repeated Backspace: the new fragment ends where the last one began, so it goes in front.
        // Deleting "c" at 2 and then "b" at 1 leaves one record, "bc" at 1. The sum is 64-bit so
        // that it cannot overflow.
        if (int64_t(Position) + int64_t(Fragment.size()) == top.StartPosition) {
            top.DeletedFragment = Fragment + top.DeletedFragment;
            top.StartPosition = Position;
            return;
        }
        // Repeated Delete: the text after the caret moves up to the same index, so the new
        // fragment goes behind the one already recorded.
        if (Position == top.StartPosition) {
            top.DeletedFragment += Fragment;
            return;
        }
    }
    // A delete is recorded as unpaired, so a rollback that began with a paired insert stops once
    // this delete has been undone.
    FActions.push_back({atDelete, false, Position, Fragment, 0});
}

void TEdtActionStack::FragmentInserted(int Position, int ALength, bool Paired) {
    if (ALength == 0) return;
    // An insert that starts right where the last one ended extends that record: "a" at 5 and "b"
    // at 6 become length 2 at 5. The older record's pairing flag stays. Typing over a selection
    // therefore gives a delete and one growing paired insert, and a single undo removes the typed
    // text and brings the old text back.
    if (!FActions.empty() && FActions.back().ActionType == atInsert &&
        Position == int64_t(FActions.back().StartPosition) + FActions.back().Length &&
        int64_t(FActions.back().Length) + ALength <= INT32_MAX) {
        FActions.back().Length += ALength;
        return;
    }
    FActions.push_back({atInsert, Paired, Position, {}, ALength});
}

// Undoes the newest record and, while the record just undone is paired, the one before it too. The
// options passed to the memo leave out ioCanUndo and doCanUndo, so a rollback does not record
// itself as a new edit. Returns false when there is nothing to undo.
bool TEdtActionStack::RollBackAction() {
    if (FActions.empty() || !FOwner) return false;
    bool paired;
    do {
        // The record is moved out before the pop, which destroys the element on the stack.
        const TEdtAction action = std::move(FActions.back());
        FActions.pop_back();
        if (action.ActionType == atDelete) {
            TInsertOptions options{ioMoveCaret};
            if (action.DeletedFragment == CRLF) options.Include(ioSelected);
            FOwner->InsertAfter(FOwner->TextPosToPos(action.StartPosition), Utf32ToUtf8(action.DeletedFragment),
                                options);
        } else {
            FOwner->DeleteFrom(FOwner->TextPosToPos(action.StartPosition), action.Length, {doMoveCaret});
        }
        paired = action.PairedWithPriv;
    } while (paired && !FActions.empty());
    return true;
}

// --- construction -----------------------------------------------------------------------------------------

TvxMemo::TvxMemo(TComponent* AOwner) : TvxScrollBox(AOwner) {
    FFont = Create<TvxFont>();
    // Font and fill share one handler, so a change to either rebuilds the lines and the caret.
    FFont->SetOnChanged([this](TObject*) { FontChanged(); });
    FFontFill = Create<TvxBrush>(vxBrushSolid, 0xFF000000);
    FFontFill->SetOnChanged([this](TObject*) { FontChanged(); });
    FSelectionFill = Create<TvxBrush>(vxBrushSolid, 0x802A8ADF);
    FTextPadding = Create<TvxBounds>(TvxRect{1, 1, 1, 1});
    FTextPadding->SetOnChange([this](TObject*) {
        Repaint();
        UpdateCaret(false);
    });
    FLines = Create<TvxMemoLines>(this);
    FActionStack = new TEdtActionStack(this);
    SetWidth(100);
    SetCanFocused(true);
    SetCursor(lcl::crIBeam);
    SetAutoCapture(true);
}

TvxMemo::~TvxMemo() {
    FreeAndNil(FSelectionFill);
    FreeAndNil(FTextPadding);
    FreeAndNil(FFontFill);
    FreeAndNil(FFont);
    delete FActionStack;
    FActionStack = nullptr;
    FreeAndNil(FLines);
}

// A font change can alter where lines wrap, so the line starts are rebuilt before the caret and
// the layout are updated from them. During loading the rebuild is left out.
void TvxMemo::FontChanged() {
    if (!IsLoading()) UpdateLines();
    UpdateCaret(false);
    if (!FLinesUpdating) Realign();
}

// These setters pass the value to the owned object's Assign and keep the pointer, so the handlers
// attached in the constructor stay on the objects in use.
void TvxMemo::SetFont(TvxFont* Value) { FFont->Assign(Value); }
void TvxMemo::SetTextPadding(TvxBounds* Value) { FTextPadding->Assign(Value); }
void TvxMemo::SetLines(TvxWideStrings* Value) { FLines->Assign(Value); }

void TvxMemo::SetHideSelection(bool Value) {
    FHideSelection = Value;
    Repaint();
}

// --- text -------------------------------------------------------------------------------------------------

std::string TvxMemo::Text() const { return Utf32ToUtf8(FText); }

// Breaks are made uniform before the text is stored, because LineText, MovePosition and DeleteFrom
// treat a break as a CR followed by an LF.
void TvxMemo::SetText(const std::string& Value) { ApplyText(NormaliseBreaks(Utf8ToUtf32(Value))); }

// Stores a complete new text, for SetText as well as for ApplyEdit. Refused or unchanged text
// returns early, so no tracking event is raised and FNeedChange keeps its value.
void TvxMemo::ApplyText(std::u32string&& S) {
    if (!AcceptText(S) || S == FText) return;
    FText = std::move(S);
    // One character is replaced by one character, so the length and the indexes into the text
    // still hold after the case change.
    if (!FText.empty() && FCharCase != vxecNormal)
        for (char32_t& c : FText) c = FCharCase == vxecUpperCase ? UnicodeUpper(c) : UnicodeLower(c);
    // True for a whole new text, false during ApplyEdit, whose callers keep the undo records and
    // rewrap and place the caret themselves.
    if (FResetOnSetText) {
        // The recorded edits no longer fit the new text.
        FActionStack->Clear();
        FCaretPos = {0, 0};
        FSelected = false;
        UpdateLines();
        UpdateCaret(true);
        if (!FLinesUpdating) Realign();
    }
    if (!IsLoading() && FOnChangeTracking) FOnChangeTracking(this);
    FNeedChange = true;
}

// Applies an edited text without the reset in ApplyText and returns the change in length: 2 after
// "ab" is inserted, 0 when the text was refused. The callers skip RewrapEdit on 0.
int TvxMemo::ApplyEdit(std::u32string&& S) {
    const bool reset = FResetOnSetText;
    const int before = static_cast<int>(FText.size());
    FResetOnSetText = false;
    try {
        ApplyText(std::move(S));
    } catch (...) {
        // The flag must come back on this path too, or the next SetText would keep undo records
        // and a caret that belong to the old text.
        FResetOnSetText = reset;
        throw;
    }
    FResetOnSetText = reset;
    return static_cast<int>(FText.size()) - before;
}

// Reports an edit to the binding and then to OnChange. FNeedChange is set by ApplyText and cleared
// in EnterFocus, so without an applied text in between nothing is reported.
void TvxMemo::Change() {
    if (!FNeedChange) return;
    if (!FBound.empty()) UpdateBinding();
    if (FOnChange) FOnChange(this);
}

Variant TvxMemo::GetData() { return Variant(Text()); }
void TvxMemo::SetData(const Variant& Value) { SetText(Value.AsString()); }

// --- line model -------------------------------------------------------------------------------------------

int TvxMemo::RawLineLength(int Index) const {
    if (Index < 0 || Index >= LineCount()) return 0;
    const size_t next = static_cast<size_t>(Index) + 1;
    const int end = next < FLinesBegs.size() ? FLinesBegs[next] : static_cast<int>(FText.size());
    return end - FLinesBegs[static_cast<size_t>(Index)];
}

std::u32string TvxMemo::LineText(int Index) const {
    if (Index < 0 || Index >= LineCount()) return {};
    int len = RawLineLength(Index);
    const int begin = FLinesBegs[static_cast<size_t>(Index)];
    // The LF is last, so it has to be tested before the CR. A line ended by word wrap has neither
    // and keeps its full length.
    if (len > 0 && FText[static_cast<size_t>(begin + len - 1)] == LF) --len;
    if (len > 0 && FText[static_cast<size_t>(begin + len - 1)] == CR) --len;
    return FText.substr(static_cast<size_t>(begin), static_cast<size_t>(len));
}

std::string TvxMemo::GetLine(int Index) const { return Utf32ToUtf8(LineText(Index)); }

TCaretPosition TvxMemo::TextPosToPos(int TextIndex) const {
    if (LineCount() == 0) return {0, 0};
    auto it = std::upper_bound(FLinesBegs.begin(), FLinesBegs.end(), TextIndex);
    const int line = it == FLinesBegs.begin() ? 0 : static_cast<int>(it - FLinesBegs.begin()) - 1;
    return {line, TextIndex - FLinesBegs[static_cast<size_t>(line)]};
}

// Line and position are both clamped, so the result lies between 0 and the text length even for a
// stale position or for the line -1 that GoToTextEnd uses on an empty memo.
int TvxMemo::PosToTextPos(const TCaretPosition& P) const {
    if (FText.empty() || LineCount() == 0) return 0;
    const int line = std::clamp(P.Line, 0, LineCount() - 1);
    return FLinesBegs[static_cast<size_t>(line)] + std::clamp(P.Pos, 0, RawLineLength(line));
}

// True at the LF of a break and false at its CR, which lets callers detect an index that would
// split a pair.
bool TvxMemo::IsLineBreakAt(int Index) const {
    return Index >= 0 && Index < static_cast<int>(FText.size()) && FText[static_cast<size_t>(Index)] == LF;
}

TCaretPosition TvxMemo::MovePosition(const TCaretPosition& P, int Delta) const {
    if (Delta >= 14) {
        int index = PosToTextPos(P) + Delta;
        if (IsLineBreakAt(index)) ++index;
        return TextPosToPos(std::min(index, static_cast<int>(FText.size())));
    }
    TCaretPosition r = P;
    if (Delta < 0) {
        for (int i = 0; i < -Delta; ++i) {
            if (r.Pos > 0) {
                --r.Pos;
            } else if (r.Line > 0) {
                // Stepping back over a line start. After "ab\r\n" (raw length 4) the new position
                // is 4 - 2 = 2, in front of the CR. A wrapped line has no break, and its end is
                // the same text index as the next line's start, so the step passes its last
                // character instead: raw length minus 1.
                --r.Line;
                const int raw = RawLineLength(r.Line);
                const bool endsLF = raw > 0 && IsLineBreakAt(LineBegin(r.Line) + raw - 1);
                r.Pos = std::max(raw - (endsLF ? 2 : 1), 0);
            }
        }
        return r;
    }
    for (int i = 0; i < Delta; ++i) {
        const int raw = RawLineLength(r.Line);
        ++r.Pos;
        // A line break is one step: the LF after the CR goes with it.
        if (r.Pos < raw && IsLineBreakAt(LineBegin(r.Line) + r.Pos)) ++r.Pos;
        // At the end of the raw line the position moves to the start of the next one. On the last
        // line it stops at the end, so further steps have no effect.
        if (r.Pos >= raw) {
            if (r.Line + 1 < LineCount()) {
                ++r.Line;
                r.Pos = 0;
            } else {
                r.Pos = raw;
            }
        }
    }
    return r;
}

// --- caret and selection ----------------------------------------------------------------------------------

void TvxMemo::SetCaretPosition(const TCaretPosition& P) {
    int line = P.Line, pos = P.Pos;
    // A line past the end puts the caret at the end of the last line; with no lines at all it
    // becomes 0, 0.
    if (line > LineCount() - 1) {
        line = std::max(LineCount() - 1, 0);
        pos = static_cast<int>(LineText(line).size());
    }
    FCaretPos.Line = std::max(line, 0);
    // The limit is the line's text without its break, so the caret cannot end up between CR and LF
    // or behind them.
    FCaretPos.Pos = std::clamp(pos, 0, static_cast<int>(LineText(FCaretPos.Line).size()));
    UpdateCaret(true);
}

// FSelStartPos is the end that stays put and FSelEndPos the one that moves, so a selection made
// backwards has its end before its start. SelBegin and SelFinish give the two in text order.
TCaretPosition TvxMemo::SelBegin() const { return PosLess(FSelEndPos, FSelStartPos) ? FSelEndPos : FSelStartPos; }
TCaretPosition TvxMemo::SelFinish() const { return PosLess(FSelEndPos, FSelStartPos) ? FSelStartPos : FSelEndPos; }

int TvxMemo::SelStart() const { return FSelected ? PosToTextPos(SelBegin()) : PosToTextPos(FCaretPos); }
// Set this before SetSelLength, which counts from FSelStartPos.
void TvxMemo::SetSelStart(int Value) { FSelStartPos = TextPosToPos(Value); }

int TvxMemo::SelLength() const { return FSelected ? PosToTextPos(SelFinish()) - PosToTextPos(SelBegin()) : 0; }
void TvxMemo::SetSelLength(int Value) {
    // The sum is 64-bit and then clamped to the text: start 4 with length 100 in six characters
    // gives 6, where an int sum could overflow for a huge length.
    const int64_t end = int64_t(PosToTextPos(FSelStartPos)) + Value;
    FSelEndPos = TextPosToPos(static_cast<int>(std::clamp<int64_t>(end, 0, static_cast<int64_t>(FText.size()))));
}

std::string TvxMemo::SelText() const {
    if (!FSelected) return {};
    return Utf32ToUtf8(std::u32string_view(FText).substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength())));
}

// The first call starts an empty selection at P and later calls move its end. A caller that wants
// a fresh selection clears FSelected first, as MouseDown does.
void TvxMemo::ExtendSelection(const TCaretPosition& P) {
    if (FSelected) {
        FSelEndPos = P;
    } else {
        FSelStartPos = FSelEndPos = P;
        FSelected = true;
    }
}

void TvxMemo::GoToTextBegin() { FCaretPos = {0, 0}; }
// Sets the caret without updating its display, which is left to the caller. Without lines the line
// is -1, which SelectAll checks for and turns back into 0.
void TvxMemo::GoToTextEnd() {
    FCaretPos = LineCount() == 0 ? TCaretPosition{-1, 0}
                                 : TCaretPosition{LineCount() - 1, static_cast<int>(LineText(LineCount() - 1).size())};
}
void TvxMemo::GoToLineBegin() { FCaretPos.Pos = 0; }
void TvxMemo::GotoLineEnd() {
    if (FCaretPos.Line >= 0 && FCaretPos.Line < LineCount())
        FCaretPos.Pos = static_cast<int>(LineText(FCaretPos.Line).size());
}

void TvxMemo::SelectAll() {
    GoToTextEnd();
    // The selection runs from the end of the text back to its beginning, which SelBegin and
    // SelFinish put in order. The caret stays at the end.
    FSelStartPos = FCaretPos.Line < 0 ? TCaretPosition{0, 0} : FCaretPos;
    FSelEndPos = {0, 0};
    FSelected = true;
    if (FCaretPos.Line < 0) FCaretPos = {0, 0};
    UpdateCaret(true);
    Repaint();
}

// Walks over a word and the spaces after it to the next word: in "foo bar" it goes from 0 to 4,
// and from 4 to the line end, 7. At a line's end it goes to the start of the next line, and on the
// last line it returns P unchanged.
TCaretPosition TvxMemo::NextWordStart(const TCaretPosition& P) const {
    const std::u32string line = LineText(P.Line);
    const int len = static_cast<int>(line.size());
    if (P.Pos < len) {
        bool seenWord = false, seenSpace = false;
        int i = P.Pos;
        while (i < len) {
            if (len - i < 2) return {P.Line, line[static_cast<size_t>(i)] != U' ' ? i + 1 : i};
            const bool space = line[static_cast<size_t>(i)] == U' ';
            if (!space && seenWord && seenSpace) return {P.Line, i};
            if (space) seenSpace = seenSpace || seenWord;
            else seenWord = true;
            ++i;
        }
        return {P.Line, i};
    }
    if (P.Line + 1 < LineCount()) return {P.Line + 1, 0};
    return P;
}

// Walks left over spaces and then over one word, stopping behind the space in front of it. In "foo
// bar" position 5 gives 4, and 4 gives 0. From the start of a line it goes to the end of the line
// before.
TCaretPosition TvxMemo::PrevWordStart(const TCaretPosition& P) const {
    if (P.Pos > 0) {
        const std::u32string line = LineText(P.Line);
        bool seenWord = false;
        for (int i = std::min(P.Pos, static_cast<int>(line.size())) - 1; i >= 0; --i) {
            if (line[static_cast<size_t>(i)] == U' ') {
                if (seenWord) return {P.Line, i + 1};
            } else {
                seenWord = true;
            }
        }
        return {P.Line, 0};
    }
    if (P.Line > 0) return {P.Line - 1, static_cast<int>(LineText(P.Line - 1).size())};
    return P;
}

void TvxMemo::SelectWord() {
    // In "foo bar" with the caret at 4, this alone would give 0, the start of "foo". The check
    // below then moves the start to 4.
    FSelStartPos = PrevWordStart(FCaretPos);
    // A caret at a word's first character belongs to that word.
    if (FCaretPos.Pos < static_cast<int>(LineText(FCaretPos.Line).size()) && FCaretPos.Pos > 0 &&
        LineText(FCaretPos.Line)[static_cast<size_t>(FCaretPos.Pos - 1)] == U' ')
        FSelStartPos = FCaretPos;
    // The end is the start of the next word, so the spaces between are selected too: with the
    // caret at 1 in "foo bar", "foo " is selected.
    FSelEndPos = NextWordStart(FCaretPos);
    FSelected = true;
    Repaint();
}

// --- editing ----------------------------------------------------------------------------------------------

void TvxMemo::InsertAfter(const TCaretPosition& Position, const std::string& S, TInsertOptions Options) {
    TCaretPosition at = Position;
    if (at.Line < 0) at.Line = 0;
    // Taken before the edit, because FCaretPos is a line and position that can mean another index
    // once the lines have changed.
    const int caretIndex = PosToTextPos(FCaretPos);
    std::u32string s = NormaliseBreaks(Utf8ToUtf32(S));
    if (FMaxLength > 0) {
        // With a maximum of 10 and 8 characters present, room is 2 and a five-character insert is
        // cut to its first two. A text already over the limit gives a negative room, clamped to 0.
        // A line break counts as two characters.
        const int room = FMaxLength - static_cast<int>(FText.size());
        s.resize(static_cast<size_t>(std::clamp(room, 0, static_cast<int>(s.size()))));
        // Never half a line break.
        if (!s.empty() && s.back() == CR) s.pop_back();
    }
    int index = PosToTextPos(at);
    // Never between the CR and the LF of a line break.
    if (IsLineBreakAt(index) && index > 0 && FText[static_cast<size_t>(index - 1)] == CR) --index;
    // Recorded with the index after its adjustment and the length after the cut, since undo
    // deletes that many characters from that index.
    if (Options.Contains(ioCanUndo))
        FActionStack->FragmentInserted(index, static_cast<int>(s.size()), Options.Contains(ioUnDoPairedWithPriv));
    // The edit is made on a copy because ApplyText compares the new text with FText to see whether
    // anything changed.
    std::u32string text = FText;
    text.insert(static_cast<size_t>(index), s);
    // The lines must be rewrapped before the calls below, which turn text indexes into positions
    // through the line starts.
    if (const int delta = ApplyEdit(std::move(text)); delta != 0) RewrapEdit(index, static_cast<int>(s.size()), delta);
    if (Options.Contains(ioSelected)) {
        FSelStartPos = TextPosToPos(index);
        FSelEndPos = TextPosToPos(index + static_cast<int>(s.size()));
        FSelected = true;
        SetCaretPosition(FSelEndPos);
    } else if (!IsLoading()) {
        SetCaretPosition(TextPosToPos(caretIndex + static_cast<int>(s.size())));
        UpdateCaret(false);
    }
    if (!FLinesUpdating) Realign();
}

void TvxMemo::DeleteFrom(const TCaretPosition& Position, int ALength, TDeleteOptions Options) {
    int start = PosToTextPos(Position);
    const int len = static_cast<int>(FText.size());
    // Never past the end (a huge length must not overflow the sums below).
    int count = std::min(ALength, len - start);
    // A CR LF pair goes as one.
    if (start + count < len && start + count > 0 && FText[static_cast<size_t>(start + count - 1)] == CR &&
        FText[static_cast<size_t>(start + count)] == LF)
        ++count;
    // A start between CR and LF moves back to the CR so that no half break remains, and the count
    // grows by one to keep the same end.
    if (start > 0 && start < len && FText[static_cast<size_t>(start)] == LF && FText[static_cast<size_t>(start - 1)] == CR) {
        --start;
        ++count;
    }
    // A negative length becomes 0, and nothing is then deleted or recorded.
    count = std::clamp(count, 0, len - start);
    if (count > 0) {
        if (Options.Contains(doCanUndo))
            FActionStack->FragmentDeleted(start, FText.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
        std::u32string text = FText;
        text.erase(static_cast<size_t>(start), static_cast<size_t>(count));
        if (const int delta = ApplyEdit(std::move(text)); delta != 0) RewrapEdit(start, 0, delta);
    }
    // An existing selection is dropped even without doMoveCaret, since its ends may no longer fit
    // the shortened text.
    if (Options.Contains(doMoveCaret) || FSelected) {
        FSelected = false;
        SetCaretPosition(TextPosToPos(start));
    }
    if (!FLinesUpdating) Realign();
}

void TvxMemo::InsertLine(int Index, const std::string& S) {
    if (Index < LineCount()) InsertAfter({Index, 0}, S + "\r\n", {});
    else if (Index <= 0 || LineCount() == 0) InsertAfter({Index, 0}, S, {});
    else InsertAfter({Index - 1, RawLineLength(Index - 1)}, "\r\n" + S, {});
}

void TvxMemo::DeleteLine(int Index) {
    if (Index < 0 || Index >= LineCount()) return;
    if (Index == LineCount() - 1 && Index > 0) {
        // The last line goes with the line break before it.
        const int raw = RawLineLength(Index);
        const TCaretPosition prevEnd{Index - 1, static_cast<int>(LineText(Index - 1).size())};
        DeleteFrom(prevEnd, raw + 2, {});
    } else {
        // The raw length includes the line's own break, so the next line moves up into its place.
        DeleteFrom({Index, 0}, RawLineLength(Index), {});
    }
}

void TvxMemo::CopyToClipboard() {
    const std::string s = SelText();
    // Without a selection the clipboard keeps what it had.
    if (!s.empty()) Clipboard()->SetAsText(s);
}

void TvxMemo::ClearSelection() {
    if (FReadOnly) return;
    DeleteFrom(SelBegin(), SelLength(), {doMoveCaret, doCanUndo});
}

// On a read-only memo ClearSelection returns at once, so a cut acts as a copy.
void TvxMemo::CutToClipboard() {
    CopyToClipboard();
    ClearSelection();
}

void TvxMemo::PasteFromClipboard() {
    if (FReadOnly) return;
    const std::string pasted = Clipboard()->AsText();
    if (FSelected && SelLength() > 0) {
        const TCaretPosition begin = SelBegin();
        DeleteFrom(begin, SelLength(), {doMoveCaret, doCanUndo});
        // The insert is paired with the delete just recorded, so one undo takes back both and
        // restores the replaced text.
        InsertAfter(begin, pasted, {ioMoveCaret, ioCanUndo, ioUnDoPairedWithPriv});
    } else {
        InsertAfter(FCaretPos, pasted, {ioMoveCaret, ioCanUndo});
    }
    // A paste reports the change at once, while typed characters wait for KillFocus.
    Change();
}

void TvxMemo::UnDo() { FActionStack->RollBackAction(); }

// --- keyboard ---------------------------------------------------------------------------------------------

void TvxMemo::DeleteSelectionForTyping(bool& Deleted) {
    // The result tells the caller to pair its insert with this delete, so that both are undone
    // together.
    Deleted = FSelected && SelLength() > 0;
    if (Deleted) DeleteFrom(SelBegin(), SelLength(), {doMoveCaret, doCanUndo});
}

void TvxMemo::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxScrollBox::KeyDown(Key, KeyChar, Shift);
    // Kept as the fixed end of a selection that this key may start with Shift held.
    const TCaretPosition oldCaret = FCaretPos;
    // An exact match: with Shift or Alt held as well, the letter shortcuts below do not run.
    const bool ctrl = Shift == TShiftState{ssCtrl};
    const uint16_t key = Key;
    switch (Key) {
    case VK_RETURN:
        if (FReadOnly) break;
        {
            bool deleted = false;
            DeleteSelectionForTyping(deleted);
            TInsertOptions options{ioMoveCaret, ioCanUndo};
            if (deleted) options.Include(ioUnDoPairedWithPriv);
            InsertAfter(FCaretPos, "\r\n", options);
            FSelected = false;
            Key = 0;
        }
        break;
    case VK_BACK:
    case VK_DELETE:
        if (FReadOnly) break;
        if (FSelected && SelLength() > 0) {
            if (Shift.Contains(ssShift)) CutToClipboard();
            else ClearSelection();
        } else if (Key == VK_DELETE) {
            // At the end of a line this one character is the CR, and DeleteFrom widens the count
            // to take the LF with it, joining the two lines.
            DeleteFrom(FCaretPos, 1, {doMoveCaret, doCanUndo});
        } else if (PosToTextPos(FCaretPos) > 0) {
            // MovePosition steps over a break as a whole, so at the start of a line this lands on
            // the CR of the line before and DeleteFrom removes the pair. The check above keeps
            // Backspace at the start of the text from deleting forwards.
            DeleteFrom(MovePosition(FCaretPos, -1), 1, {doMoveCaret, doCanUndo});
        }
        break;
    case VK_PRIOR: MoveCaretLines(-static_cast<int>(RoundEven(VisibleLineCount()))); break;
    case VK_NEXT: MoveCaretLines(static_cast<int>(RoundEven(VisibleLineCount()))); break;
    case VK_END:
        if (Shift.Contains(ssCtrl)) GoToTextEnd();
        else GotoLineEnd();
        break;
    case VK_HOME:
        if (Shift.Contains(ssCtrl)) GoToTextBegin();
        else GoToLineBegin();
        break;
    case VK_UP: MoveCaretLines(-1); break;
    case VK_DOWN: MoveCaretLines(1); break;
    case VK_LEFT:
        if (Shift.Contains(ssCtrl)) SetCaretPosition(PrevWordStart(FCaretPos));
        else if (!Shift.Contains(ssAlt)) SetCaretPosition(MovePosition(FCaretPos, -1));
        break;
    case VK_RIGHT:
        if (Shift.Contains(ssCtrl)) SetCaretPosition(NextWordStart(FCaretPos));
        else if (!Shift.Contains(ssAlt)) SetCaretPosition(MovePosition(FCaretPos, 1));
        break;
    case VK_INSERT:
        if (Shift.Contains(ssCtrl)) CopyToClipboard();
        else if (Shift.Contains(ssShift)) PasteFromClipboard();
        break;
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
        if (!ctrl) break;
        if (Key == 'A') SelectAll();
        else if (Key == 'C') CopyToClipboard();
        else if (Key == 'V') PasteFromClipboard();
        else if (Key == 'X') CutToClipboard();
        // Both are cleared so that the insertion block below does not also type the shortcut's
        // letter.
        Key = 0;
        KeyChar = 0;
        break;
    default: break;
    }
    // Characters below 32 are control codes and are not inserted, except 13, which becomes a line
    // break.
    if ((KeyChar >= 32 || KeyChar == 13) && !FReadOnly) {
        // Painting is off while the selection is deleted and the character inserted, so the state
        // between them is not drawn. It must be switched on again on the exception path too, or
        // the memo would stay blank.
        SetDisablePaint(true);
        try {
            bool deleted = false;
            DeleteSelectionForTyping(deleted);
            TInsertOptions options{ioMoveCaret, ioCanUndo};
            if (deleted) options.Include(ioUnDoPairedWithPriv);
            InsertAfter(FCaretPos, KeyChar == 13 ? std::string("\r\n") : Utf32ToUtf8(std::u32string(1, KeyChar)),
                        options);
        } catch (...) {
            SetDisablePaint(false);
            throw;
        }
        SetDisablePaint(false);
        Repaint();
        FSelected = false;
        KeyChar = 0;
    }
    // The codes from VK_PRIOR to VK_DOWN are contiguous and cover Page Up, Page Down, End, Home
    // and the four arrows, which are the keys that move the caret.
    if (key >= VK_PRIOR && key <= VK_DOWN) {
        if (Shift.Contains(ssShift)) {
            if (!FSelected) {
                // The first move with Shift fixes the selection at the old caret; later ones move
                // just its end. A move without Shift drops the selection.
                FSelStartPos = FSelEndPos = oldCaret;
                FSelected = true;
            }
            FSelEndPos = FCaretPos;
        } else {
            FSelected = false;
        }
        Repaint();
    }
    UpdateCaret(true);
}

// --- mouse ------------------------------------------------------------------------------------------------

void TvxMemo::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxScrollBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !vxPtInRect({X, Y}, ContentRect())) return;
    if (Shift.Contains(ssDouble)) {
        // With FSelecting off, moving the mouse before the button is released does not turn the
        // selected word into a drag selection.
        FSelecting = false;
        SelectWord();
        return;
    }
    FSelecting = true;
    SetCaretPosition(GetPointPosition({X, Y}));
    // Cleared so that ExtendSelection starts a new, empty selection at the clicked position
    // instead of extending the old one.
    FSelected = false;
    ExtendSelection(FCaretPos);
    Repaint();
}

void TvxMemo::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxScrollBox::MouseMove(Shift, X, Y, Dx, Dy);
    FLastMousePoint = {X, Y};
    if (!FSelecting) return;
    const TvxRect c = ContentRect();
    // The point is held inside the content, so a drag beyond an edge goes on selecting along that
    // edge.
    SetCaretPosition(GetPointPosition({std::clamp(X, c.Left, c.Right), std::clamp(Y, c.Top, c.Bottom)}));
    ExtendSelection(FCaretPos);
    Repaint();
}

void TvxMemo::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxScrollBox::MouseUp(Button, Shift, X, Y);
    FSelecting = false;
    // A click without a drag leaves an empty selection behind, which is dropped here.
    if (SelLength() == 0) FSelected = false;
}

void TvxMemo::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    TvxScrollBox::MouseWheel(Shift, WheelDelta, Handled);
    // A positive delta lowers the scroll value: 120 moves it by 120 / 30 = 4.
    if (VScrollBar() && VScrollBar()->Visible())
        VScrollBar()->SetValue(VScrollBar()->Value() - static_cast<float>(WheelDelta) / 30);
}

// --- context menu -----------------------------------------------------------------------------------------

bool TvxMemo::MenuItemEnabled(int Tag) {
    const bool selected = !SelText().empty();
    switch (Tag) {
    case 1: return !FActionStack->Empty() && !FReadOnly;
    case 2: return selected && !FReadOnly;
    case 3: return selected;
    case 4: return !FReadOnly && !Clipboard()->AsText().empty();
    case 5: return selected && !FReadOnly;
    // Disabled when everything is selected already, and also for an empty memo, where both texts
    // are empty.
    case 6: return SelText() != Text();
    default: return false;
    }
}

void TvxMemo::MenuItemClick(int Tag) {
    switch (Tag) {
    case 1: UnDo(); break;
    case 2: CutToClipboard(); break;
    case 3: CopyToClipboard(); break;
    case 4: PasteFromClipboard(); break;
    case 5: ClearSelection(); break;
    case 6: SelectAll(); break;
    default: break;
    }
}

void TvxMemo::UpdatePopupMenu() {
    // Tag n uses caption n - 1, and the same tags select the cases in MenuItemEnabled and
    // MenuItemClick, so the three must change together.
    static const char* const captions[] = {"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    for (int tag = 1; tag <= 6; ++tag) {
        TMenuItem* item = MemoPopupMenu->Items()->FindByTag(tag);
        if (!item) continue;
        item->SetCaption(TranslateText(captions[tag - 1]));
        item->SetEnabled(MenuItemEnabled(tag));
        // The memo the menu was opened for, looked up at the click: it may be gone by then.
        item->OnClick = [tag](TObject*) {
            if (auto* memo = dynamic_cast<TvxMemo*>(MemoPopupMenu->PopupComponent())) memo->MenuItemClick(tag);
        };
    }
}

void TvxMemo::ContextMenu(const TvxPoint& ScreenPoint, bool AFlag) {
    TvxScrollBox::ContextMenu(ScreenPoint, AFlag);
    // The built-in menu gives way to one assigned to the memo and does not appear at design time.
    if ((Scene() && Scene()->GetDesignTime()) || PopupMenu() || !MemoPopupMenu) return;
    UpdatePopupMenu();
    // Set before the menu opens, because the click handlers find their memo through
    // PopupComponent.
    MemoPopupMenu->SetPopupComponent(this);
    MemoPopupMenu->Popup(static_cast<int>(Round(ScreenPoint.X)), static_cast<int>(Round(ScreenPoint.Y)));
}

// --- focus and style --------------------------------------------------------------------------------------

void TvxMemo::EnterFocus() {
    TvxScrollBox::EnterFocus();
    // Edits made before the memo got the focus are thereby not reported by Change when it loses
    // it.
    FNeedChange = false;
    UpdateCaret(false);
    ShowCaretProc();
    // The desktop scene never asks for the caret at the end.
    if (Scene()) Scene()->TextControlEntered(this);
    // The caret starts at the beginning of the text; with AutoSelect, SelectAll then moves it to
    // the end.
    FCaretPos = {0, 0};
    if (FAutoSelect) SelectAll();
    UpdateCaret(false);
}

void TvxMemo::KillFocus() {
    if (Scene()) {
        // An exception from the scene is swallowed so that the base class, the caret and the
        // change report are still dealt with.
        try {
            Scene()->TextControlLeft(this);
        } catch (...) {
        }
    }
    TvxScrollBox::KillFocus();
    HideCaret();
    // With a tracking handler set, OnChange is not raised on leaving.
    if (!FOnChangeTracking) Change();
}

void TvxMemo::ApplyStyle() {
    TvxScrollBox::ApplyStyle();
    // A style resource that is absent or of another type gives null here, and the memo then keeps
    // the fill it already has.
    if (auto* content = dynamic_cast<TvxVisualObject*>(FindResource("content")))
        content->SetOnPaint([this](TObject* Sender, TvxCanvas* Canvas, const TvxRect& R) { PaintContent(Sender, Canvas, R); });
    if (auto* sel = dynamic_cast<TvxBrushObject*>(FindResource("selection"))) FSelectionFill->Assign(sel->Brush());
    if (auto* fg = dynamic_cast<TvxBrushObject*>(FindResource("foreground"))) FFontFill->Assign(fg->Brush());
}

} // namespace zf
