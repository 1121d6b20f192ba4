#pragma once
// TvxCustomTextBox is the kit's single-line editor: it keeps its text with a caret, a selection and a
// horizontal scroll position in whole characters, draws that text itself on its style's "content" part
// (as dots in password mode, or a grey prompt while empty), filters typed characters, talks to the
// clipboard and raises three change events of different timing: OnChangeTracking on every text change,
// OnTyping after keyboard edits, OnChange when the text is committed. Positions count characters (code
// points) from 0. TvxTextBox publishes it; the cell, round and dark boxes differ only in their style.

#include <string>

#include "vector/controls/text_control.h"

namespace zf {

class TvxBounds;
class TvxShape;

// Accept starts true; false suppresses the text and the selection.
using TvxPaintTextEvent = std::function<void(TObject* Sender, bool& Accept)>;

class TvxCustomTextBox : public TvxControl {
    ZF_CLASS(TvxCustomTextBox, TvxControl)
public:
    explicit TvxCustomTextBox(TComponent* AOwner = nullptr);
    ~TvxCustomTextBox() override;

    // --- text and caret ---
    std::string Text() const;
    // Stores the text (no length limit, no filter), raises OnChangeTracking and marks a pending change.
    virtual void SetText(const std::string& Value);
    // Characters of Text.
    int TextLength() const { return static_cast<int>(FText.size()); }
    int CaretPosition() const { return FCaretPosition; }
    void SetCaretPosition(int Index);
    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const { return FSelDelta < 0 ? -FSelDelta : FSelDelta; }
    void SetSelLength(int Value);
    std::string SelText() const;
    int FirstVisibleChar() const { return FFirstVisibleChar; }

    // --- editing ---
    // Replaces the selection by S; an insertion beyond MaxLength only drops the selection.
    void InsertText(const std::string& S);
    void ClearSelection();
    // Nothing is copied out of a password box.
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void SelectAll();

    // --- geometry (local coordinates) ---
    virtual TvxRect ContentRect();
    virtual void ApplyTextPadding(TvxRect& R);
    virtual float GetCharX(int Index);
    int GetPointPosition(float X);
    TvxRect GetSelRect();
    float PasswordCharWidth() const;
    float TextWidth(const std::u32string& S);
    float TextHeight(const std::u32string& S);

    // --- hooks ---
    // Commits: pushes the value to bound controls and raises OnChange while a change is pending.
    virtual void Change();
    virtual void FontChanged();
    virtual void FontFillChanged();
    virtual bool CanPaintText();
    virtual void PaintText(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect);

    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void ContextMenu(const TvxPoint& ScreenPoint, bool AFlag) override;
    void EnterFocus() override;
    void KillFocus() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    float GetPaintOpacity(bool Hot) override;

    // --- properties ---
    bool CanEdit() const { return FCanEdit; }
    void SetCanEdit(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    const std::string& HotEmptyText() const { return FHotEmptyText; }
    void SetHotEmptyText(const std::string& Value);
    bool HotTextAllowedWhenFocused() const { return FHotTextAllowedWhenFocused; }
    void SetHotTextAllowedWhenFocused(bool Value) { FHotTextAllowedWhenFocused = Value; }
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    TvxBrush* FontFill() const { return FFontFill; }
    void SetFontFill(TvxBrush* Value);
    TvxBrush* SelectionFill() const { return FSelectionFill; }
    void SetSelectionFill(TvxBrush* Value);
    TvxBounds* TextPadding() const { return FTextPadding; }
    void SetTextPadding(TvxBounds* Value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TvxTextAlign Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value; }
    bool Password() const { return FPassword; }
    void SetPassword(bool Value);
    bool ShowCaret() const { return FShowCaret; }
    void SetShowCaret(bool Value) { FShowCaret = Value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { FWordWrap = Value; }
    const std::string& FilterChar() const { return FFilterChar; }
    void SetFilterChar(const std::string& Value);
    const std::string& SuffixText() const { return FSuffixText; }
    void SetSuffixText(const std::string& Value) { FSuffixText = Value; }
    bool NeedChange() const { return FNeedChange; }
    void SetNeedChange(bool Value) { FNeedChange = Value; }
    bool DragPainting() const { return FDragPainting; }
    void SetDragPainting(bool Value) { FDragPainting = Value; }
    uint16_t LastKey() const { return FLastKey; }
    char32_t LastKeyChar() const { return FLastKeyChar; }
    const TvxRect& LastTextRect() const { return FLastTextRect; }
    TvxShape* BackgroundPart() const { return FBackgroundPart; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnChangeTracking() const { return FOnChangeTracking; }
    void SetOnChangeTracking(TNotifyEvent Value) { FOnChangeTracking = std::move(Value); }
    const TNotifyEvent& OnTyping() const { return FOnTyping; }
    void SetOnTyping(TNotifyEvent Value) { FOnTyping = std::move(Value); }
    const TvxPaintTextEvent& OnPaintText() const { return FOnPaintText; }
    void SetOnPaintText(TvxPaintTextEvent Value) { FOnPaintText = std::move(Value); }

    // Captions, states and handlers of the shared menu's entries for this box.
    virtual void UpdatePopupMenu();
    // The shared menu's entries as they stand for this box: Tag 2 Cut .. 6 Select All.
    bool MenuItemEnabled(int Tag);
    void MenuItemClick(int Tag);

protected:
    // Writes the text field itself: no events, no pending change; the caret stays inside.
    void StoreText(const std::string& Value);
    // Moves the caret from OldCaret with the selection extended by the movement.
    void ExtendSelectionFrom(int OldCaret);
    void UpdateFirstVisibleChar();
    void RaiseTyping();
    int NextWordPosition(int P) const;
    int PrevWordPosition(int P) const;
    // The measured one-line width of the characters [From, To) of Text.
    float SpanWidth(int From, int To);

    std::u32string FText;
    bool FCanEdit = true;
    std::string FHotEmptyText;
    bool FHotTextAllowedWhenFocused = false;
    TvxPaintTextEvent FOnPaintText;
    TvxFont* FFont = nullptr;             // owned
    TvxTextAlign FTextAlign = vxTextAlignNear;
    TNotifyEvent FOnChange;
    bool FKillFocusGuard = false;
    bool FReadOnly = false;
    int FSelAnchor = 0;
    int FSelDelta = 0;
    int FCaretPosition = 0;
    int FMaxLength = 0;
    int FFirstVisibleChar = 1;
    bool FSelecting = false;
    bool FDragPainting = false;
    bool FPassword = false;
    bool FShowCaret = true;
    TvxBounds* FTextPadding = nullptr;   // owned
    TNotifyEvent FOnTyping;
    TNotifyEvent FOnChangeTracking;
    bool FWordWrap = false;
    TvxShape* FBackgroundPart = nullptr; // part of the applied style
    std::string FSuffixText;
    TvxBrush* FFontFill = nullptr;       // owned
    TvxBrush* FSelectionFill = nullptr;  // owned
    bool FNeedChange = false;
    std::string FFilterChar;
    std::u32string FFilter;
    uint16_t FLastKey = 0;
    char32_t FLastKeyChar = 0;
    TvxRect FLastTextRect{};
};

class TvxTextBox : public TvxCustomTextBox {
    ZF_CLASS(TvxTextBox, TvxCustomTextBox)
public:
    using TvxCustomTextBox::TvxCustomTextBox;
};

class TvxTextCell : public TvxTextBox {
    ZF_CLASS(TvxTextCell, TvxTextBox)
public:
    using TvxTextBox::TvxTextBox;
};

class TvxRoundTextBox : public TvxTextBox {
    ZF_CLASS(TvxRoundTextBox, TvxTextBox)
public:
    using TvxTextBox::TvxTextBox;
};

class TvxHudTextBox : public TvxTextBox {
    ZF_CLASS(TvxHudTextBox, TvxTextBox)
public:
    using TvxTextBox::TvxTextBox;
};

class TvxHudRoundTextBox : public TvxTextBox {
    ZF_CLASS(TvxHudRoundTextBox, TvxTextBox)
public:
    using TvxTextBox::TvxTextBox;
};

} // namespace zf
