#pragma once
// TvxMemo is the kit's multi-line editor: a scroll box that keeps the whole text in one string with every
// line break as CR LF, breaks it into display lines (paragraphs, wrapped at word breaks when WordWrap is
// on), and edits it through two operations, InsertAfter and DeleteFrom, which also feed the undo stack.
// A caret is a display line and a position in it; positions count characters (code points). Lines is a
// wide string list whose entries are the display lines. The layout, geometry and painting side lives in
// memo_layout.cpp.

#include <string>
#include <vector>

#include "vector/controls/number_box.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/wide_strings.h"

namespace zf {

class TvxBounds;
class TvxBrush;
class TvxFont;
class TvxMemo;

struct TCaretPosition {
    int Line = 0;
    int Pos = 0;
    bool operator==(const TCaretPosition&) const = default;
};
TCaretPosition ComposeCaretPos(int Line, int Pos);

enum TEditCharCase { vxecNormal, vxecUpperCase, vxecLowerCase };
ZF_ENUM_NAMES(TEditCharCase, "vxecNormal", "vxecUpperCase", "vxecLowerCase")

enum TInsertOption { ioSelected, ioMoveCaret, ioCanUndo, ioUnDoPairedWithPriv };
using TInsertOptions = Set<TInsertOption>;
enum TDeleteOption { doMoveCaret, doCanUndo };
using TDeleteOptions = Set<TDeleteOption>;

// The memo's display lines as a wide string list.
class TvxMemoLines : public TvxWideStrings {
    ZF_CLASS(TvxMemoLines, TvxWideStrings)
public:
    explicit TvxMemoLines(TvxMemo* AMemo = nullptr) : FMemo(AMemo) {}
    std::string Get(int Index) const override;
    int GetCount() const override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    TvxMemo* FMemo;
};

enum TActionType { atDelete, atInsert };

// One undoable edit. Text indexes are 0-based.
struct TEdtAction {
    TActionType ActionType = atInsert;
    bool PairedWithPriv = false; // undo goes on with the action below
    int StartPosition = 0;
    std::u32string DeletedFragment;
    int Length = 0;
};

class TEdtActionStack : public TObject {
    ZF_CLASS(TEdtActionStack, TObject)
public:
    explicit TEdtActionStack(TvxMemo* AOwner) : FOwner(AOwner) {}
    // Merges a deletion that touches the top deletion (Backspace before it, Delete at it).
    void FragmentDeleted(int Position, const std::u32string& Fragment);
    // Merges an insertion that continues the top insertion (typing).
    void FragmentInserted(int Position, int ALength, bool Paired);
    void CaretMovedBy(int) {}
    // Undoes the top action and every one paired below it; false when there is nothing to undo.
    bool RollBackAction();
    // The memo is going: nothing is undone any more.
    void ForgetOwner() { FOwner = nullptr; }
    bool Empty() const { return FActions.empty(); }
    void Clear() { FActions.clear(); }
    int Count() const { return static_cast<int>(FActions.size()); }

private:
    TvxMemo* FOwner;
    std::vector<TEdtAction> FActions;
};

class TvxMemo : public TvxScrollBox {
    ZF_CLASS(TvxMemo, TvxScrollBox)
public:
    explicit TvxMemo(TComponent* AOwner = nullptr);
    ~TvxMemo() override;

    // --- text ---
    std::string Text() const;
    // Every line break (CR LF, a lone CR or a lone LF) is stored as CR LF.
    virtual void SetText(const std::string& Value);
    const std::u32string& WideText() const { return FText; }
    // Descendants may refuse a text.
    virtual bool AcceptText(const std::u32string&) { return true; }
    virtual void Change();

    // --- line model ---
    int LineCount() const { return FText.empty() ? 0 : static_cast<int>(FLinesBegs.size()); }
    // The display line without its line break.
    std::string GetLine(int Index) const;
    std::u32string LineText(int Index) const;
    int LineBegin(int Index) const { return FLinesBegs[static_cast<size_t>(Index)]; }
    // Characters of the raw line (line break or trailing delimiters included).
    int RawLineLength(int Index) const;
    TCaretPosition TextPosToPos(int TextIndex) const;
    int PosToTextPos(const TCaretPosition& P) const;
    TCaretPosition MovePosition(const TCaretPosition& P, int Delta) const;
    const std::vector<int>& LinesBegs() const { return FLinesBegs; }
    int LongestLine() const { return FLongestLine; }

    // --- editing ---
    void InsertAfter(const TCaretPosition& Position, const std::string& S, TInsertOptions Options);
    void DeleteFrom(const TCaretPosition& Position, int ALength, TDeleteOptions Options);
    void InsertLine(int Index, const std::string& S);
    void DeleteLine(int Index);
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void ClearSelection();
    void SelectAll();
    void SelectWord();
    void UnDo();

    // --- caret and selection ---
    TCaretPosition CaretPosition() const { return FCaretPos; }
    void SetCaretPosition(const TCaretPosition& P);
    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    std::string SelText() const;
    bool Selected() const { return FSelected; }
    TCaretPosition SelBegin() const;
    TCaretPosition SelFinish() const;
    void ExtendSelection(const TCaretPosition& P);
    void GoToTextBegin();
    void GoToTextEnd();
    void GoToLineBegin();
    void GotoLineEnd();
    TCaretPosition NextWordStart(const TCaretPosition& P) const;
    TCaretPosition PrevWordStart(const TCaretPosition& P) const;

    // --- layout and geometry (memo_layout.cpp) ---
    float LineHeight() const;
    float TextWidth(const std::u32string& S);
    float LineWidth(int Index);
    float VisibleLineCount();
    void UpdateLines();
    TvxPoint GetPositionPoint(const TCaretPosition& P);
    TCaretPosition GetPointPosition(const TvxPoint& Point);
    void MoveCaretLines(int Delta);
    void UpdateCaret(bool Scroll);
    void ScrollToCaretVert();
    void ScrollToCaretHorz();
    virtual std::vector<TvxRect> GetSelArea();
    virtual bool InContentRect(const TvxRect& R);
    virtual void PaintContent(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect);
    TvxRect GetContentBounds() override;

    // --- input and focus ---
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void ContextMenu(const TvxPoint& ScreenPoint, bool AFlag) override;
    void EnterFocus() override;
    void KillFocus() override;
    void ApplyStyle() override;

    // Captions, states and handlers of the shared menu's entries for this memo.
    virtual void UpdatePopupMenu();
    // The shared menu's entries as they stand for this memo: Tag 1 Undo .. 6 Select All.
    bool MenuItemEnabled(int Tag);
    void MenuItemClick(int Tag);

    // --- properties ---
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    TvxBrush* FontFill() const { return FFontFill; }
    TvxBrush* SelectionFill() const { return FSelectionFill; }
    TvxBounds* TextPadding() const { return FTextPadding; }
    void SetTextPadding(TvxBounds* Value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TvxTextAlign Value) { FTextAlign = Value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value) { FCharCase = Value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    const std::string& HotEmptyText() const { return FHotEmptyText; }
    void SetHotEmptyText(const std::string& Value) { FHotEmptyText = Value; }
    TvxWideStrings* Lines() const { return FLines; }
    void SetLines(TvxWideStrings* Value);
    TEdtActionStack* ActionStack() const { return FActionStack; }
    bool LinesUpdating() const { return FLinesUpdating; }
    void SetLinesUpdating(bool Value) { FLinesUpdating = Value; }
    bool NeedChange() const { return FNeedChange; }
    int HorzFirstChar() const { return FHorzFirstChar; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnChangeTracking() const { return FOnChangeTracking; }
    void SetOnChangeTracking(TNotifyEvent Value) { FOnChangeTracking = std::move(Value); }

protected:
    // Stores an already normalised text: case, reset of caret and lines, events.
    void ApplyText(std::u32string&& S);
    // ApplyText of an edit: without the reset of caret and lines; answers the change of length.
    int ApplyEdit(std::u32string&& S);
    // Re-wraps the paragraph around an edit at text index At that inserted Inserted characters and changed
    // the length by Delta; the line table still describes the text before the edit.
    void RewrapEdit(int At, int Inserted, int Delta);
    // Appends the begins of the display lines of the text [From, To) (From included), wrapping with the
    // given break characters; Widest is the index in Begins of the widest paragraph's first line.
    void WrapRange(int From, int To, std::u32string_view Breaks, std::vector<int>& Begins, int& Widest,
                   float& WidestWidth);
    // Breaks the paragraph [From, To) at W, appending the begins after From.
    void BreakParagraph(int From, int To, std::u32string_view Breaks, float W, std::vector<int>& Begins);
    float SpanWidth(int From, int To);
    // How far the alignment moves a line shorter than the content.
    float AlignShift(const std::u32string& Line, const TvxRect& Content);
    float WrapWidth();
    void SearchLongestLine();
    void SavePositions();
    void RestorePositions();
    void DeleteSelectionForTyping(bool& Deleted);
    void FontChanged();
    bool IsLineBreakAt(int Index) const;

    std::u32string FText;
    TvxBrush* FFontFill = nullptr;      // owned
    TvxFont* FFont = nullptr;           // owned
    TvxTextAlign FTextAlign = vxTextAlignNear;
    bool FResetOnSetText = true;
    bool FSelecting = false;
    TvxPoint FLastMousePoint{};
    TCaretPosition FCaretPos;
    int FHorzFirstChar = 1;
    TvxBounds* FTextPadding = nullptr;  // owned
    bool FAutoSelect = true;
    TEditCharCase FCharCase = vxecNormal;
    bool FHideSelection = true;
    int FMaxLength = 0;
    bool FReadOnly = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChangeTracking;
    TEdtActionStack* FActionStack = nullptr; // owned
    TvxMemoLines* FLines = nullptr;          // owned
    bool FWordWrap = false;
    std::vector<int> FLinesBegs;             // 0-based text index of each display line's first character
    TCaretPosition FSelStartPos, FSelEndPos;
    bool FSelected = false;
    int FSavedCaret = -1, FSavedSelStart = -1, FSavedSelEnd = -1;
    TvxBrush* FSelectionFill = nullptr;      // owned
    TvxRect FContentBoundsCache{};
    int FLongestLine = 0;
    float FLongestWidth = 0;
    bool FLinesUpdating = false;
    bool FNeedChange = false;
    std::string FHotEmptyText;
};

class TvxHudMemo : public TvxMemo {
    ZF_CLASS(TvxHudMemo, TvxMemo)
public:
    using TvxMemo::TvxMemo;
};

} // namespace zf
