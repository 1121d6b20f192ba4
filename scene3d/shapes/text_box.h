#pragma once
// TdxTextBox3D: a one-line text editor in a 3D scene. Its text is drawn as extruded glyphs over a thin
// background slab, with a selection band and a caret; it edits with the usual keys, selects with Shift and
// the mouse (outline coordinates), exchanges text with the clipboard, scrolls sideways to keep the caret in
// view, can show its text as dots, and has a context menu of five commands.

#include <string>

#include "scene3d/shapes/extruded.h"

namespace zf {

class TPopupMenu;

class TdxTextBox3D : public TdxShape3D {
    ZF_CLASS(TdxTextBox3D, TdxShape3D)
public:
    explicit TdxTextBox3D(TComponent* AOwner = nullptr);
    ~TdxTextBox3D() override;

    // --- content ---
    std::string Text() const;
    // Stores a different text and marks the box modified; the caret and the picture stay.
    virtual void SetText(const std::string& Value);
    const std::u32string& WideText() const { return FText; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool Password() const { return FPassword; }
    void SetPassword(bool Value);
    TdxFont* Font() const { return FFont; }
    void SetFont(TdxFont* Value) { FFont->Assign(Value); }
    std::string Background() const { return dxColorToStr(FBackground); }
    void SetBackground(const std::string& Value);
    std::string Selection() const { return dxColorToStr(FSelection); }
    void SetSelection(const std::string& Value);
    bool ShowBackground() const { return FShowBackground; }
    void SetShowBackground(bool Value);
    bool Modified() const { return FModified; }
    TPopupMenu* EditMenu() const { return FEditMenu; }

    // --- caret and selection ---
    int CaretPosition() const { return FCaretPosition; }
    // Clamped to the text; scrolls the caret into view.
    void SetCaretPosition(int P);
    int SelStart() const { return FSelStart; }
    void SetSelStart(int P);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int N);
    int SelMin() const;
    std::string SelText() const;
    int FirstVisibleChar() const { return FFirstVisibleChar; }

    // --- editing ---
    void InsertText(const std::u32string& S);
    void ClearSelection();
    void CopyToClipboard();
    void PasteFromClipboard();
    void CutToClipboard();
    void SelectAll();
    // Reports a changed text (OnChange) at Enter and when the focus goes.
    virtual void Change();

    // --- measuring, in object units ---
    float TextWidth(const std::u32string& S) const;
    float CharWidth() const { return TextWidth(U"a"); }
    float GetCharX(int P) const;
    int GetPointPosition(float X) const;
    int GetNextWordBeginPosition(int P) const;
    int GetPrevWordBeginPosition(int P) const;

    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void EnterFocus() override;
    void KillFocus() override;
    void ContextMenu(const TvxPoint& ScreenPos) override;
    void Render() override;
    void MouseDown2D(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove2D(TShiftState Shift, float X, float Y) override;
    void MouseUp2D(TMouseButton Button, TShiftState Shift, float X, float Y) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnTyping;

private:
    void UpdateFirstVisibleChar();
    // Enables the menu's commands for the present state.
    void UpdateEditMenu();
    void Typed();

    std::u32string FText;
    TdxFont* FFont = nullptr;
    TPopupMenu* FEditMenu = nullptr;
    uint32_t FBackground = 0xB0505050, FSelection = 0x802A8ADF;
    int FSelStart = 0, FSelLength = 0, FCaretPosition = 0, FFirstVisibleChar = 1;
    bool FReadOnly = false, FSelecting = false, FModified = false, FPassword = false, FShowBackground = true;
};

// Offers TdxTextBox3D to the designer under "Controls".
void dxTextBoxStart();

} // namespace zf
