#include "scene3d/shapes/text_box.h"

#include <algorithm>
#include <cmath>

#include "platform/lcl/clipboard.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/menus.h"
#include "rtl/utf8.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/scene_classes.h"

namespace zf {

ZF_PUBLISHED(TdxTextBox3D) {
    using T = TdxTextBox3D;
    c.Property("CanFocused", &T::CanFocused, &T::SetCanFocused).Default(true);
    c.Property("Background", &T::Background, &T::SetBackground);
    c.Property("Selection", &T::Selection, &T::SetSelection);
    c.Property("Cursor", &T::Cursor, &T::SetCursor);
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("Password", &T::Password, &T::SetPassword).Default(false);
    c.Property("ShowBackground", &T::ShowBackground, &T::SetShowBackground).Default(true);
    c.Property("Text", &T::Text, &T::SetText).Kind(tkWString);
    c.Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
}

namespace {

// The characters From .. To (1-based, inclusive), clipped to the text.
std::u32string Chars(const std::u32string& S, int From, int To) {
    From = std::max(From, 1);
    To = std::min(To, int(S.size()));
    if (To < From) return {};
    return S.substr(size_t(From - 1), size_t(To - From + 1));
}

} // namespace

TdxTextBox3D::TdxTextBox3D(TComponent* AOwner) : TdxShape3D(AOwner), FFont(new TdxFont) {
    FFont->SetOnChange([this](TObject*) { Repaint(); });
    SetCanFocused(true);
    SetCursor(lcl::crIBeam);
    SetAutoCapture(true);
    SetWidth(10);
    SetHeight(2);
    FEditMenu = Create<TPopupMenu>(this);
    const std::pair<const char*, void (TdxTextBox3D::*)()> commands[] = {
        {"Cut", &TdxTextBox3D::CutToClipboard},     {"Copy", &TdxTextBox3D::CopyToClipboard},
        {"Paste", &TdxTextBox3D::PasteFromClipboard}, {"Delete", &TdxTextBox3D::ClearSelection},
        {"Select All", &TdxTextBox3D::SelectAll}};
    for (const auto& [caption, command] : commands) {
        auto* item = Create<TMenuItem>(FEditMenu);
        item->SetCaption(caption);
        item->OnClick = [this, command = command](TObject*) { (this->*command)(); };
        FEditMenu->Items()->Add(item);
    }
}

TdxTextBox3D::~TdxTextBox3D() {
    FreeAndNil(FFont);
}

// --- content ------------------------------------------------------------------------------------------

std::string TdxTextBox3D::Text() const { return Utf32ToUtf8(FText); }

void TdxTextBox3D::SetText(const std::string& Value) {
    const std::u32string text = Utf8ToUtf32(Value);
    if (text == FText) return;
    FText = text;
    FModified = true;
}

void TdxTextBox3D::SetPassword(bool Value) {
    if (FPassword == Value) return;
    FPassword = Value;
    Repaint();
}

void TdxTextBox3D::SetBackground(const std::string& Value) {
    const uint32_t c = dxStrToColor(Value);
    if (c == FBackground) return;
    FBackground = c;
    Repaint();
}

void TdxTextBox3D::SetSelection(const std::string& Value) {
    const uint32_t c = dxStrToColor(Value);
    if (c == FSelection) return;
    FSelection = c;
    Repaint();
}

void TdxTextBox3D::SetShowBackground(bool Value) {
    if (FShowBackground == Value) return;
    FShowBackground = Value;
    Repaint();
}

// --- caret and selection ------------------------------------------------------------------------------

void TdxTextBox3D::SetCaretPosition(int P) {
    FCaretPosition = std::clamp(P, 0, int(FText.size()));
    UpdateFirstVisibleChar();
    if (FSelLength == 0) FSelStart = P;
    Repaint();
}

void TdxTextBox3D::SetSelStart(int P) {
    if (P == FSelStart) return;
    FSelLength = 0;
    FSelStart = P;
    SetCaretPosition(P);
    Repaint();
}

void TdxTextBox3D::SetSelLength(int N) {
    if (N == FSelLength) return;
    FSelLength = N;
    Repaint();
}

int TdxTextBox3D::SelMin() const {
    if (FSelLength > 0) return FSelStart;
    if (FSelLength < 0) return FSelStart + FSelLength;
    return FCaretPosition;
}

std::string TdxTextBox3D::SelText() const {
    const int m = SelMin();
    return Utf32ToUtf8(Chars(FText, m + 1, m + std::abs(FSelLength)));
}

// --- editing ------------------------------------------------------------------------------------------

void TdxTextBox3D::InsertText(const std::u32string& S) {
    if (FReadOnly) return;
    const int m = std::clamp(SelMin(), 0, int(FText.size()));
    std::u32string copy = FText;
    copy.erase(size_t(m), size_t(std::min(std::abs(FSelLength), int(copy.size()) - m)));
    copy.insert(size_t(m), S);
    SetText(Utf32ToUtf8(copy));
    SetCaretPosition(m + int(S.size()));
    SetSelLength(0);
}

void TdxTextBox3D::ClearSelection() {
    if (FReadOnly) return;
    const int m = std::clamp(SelMin(), 0, int(FText.size()));
    std::u32string copy = FText;
    copy.erase(size_t(m), size_t(std::min(std::abs(FSelLength), int(copy.size()) - m)));
    SetCaretPosition(m);
    SetText(Utf32ToUtf8(copy));
    SetSelLength(0);
}

void TdxTextBox3D::CopyToClipboard() {
    const std::string selected = SelText();
    if (!selected.empty()) Clipboard()->SetAsText(selected);
}

void TdxTextBox3D::PasteFromClipboard() {
    if (FReadOnly) return;
    const std::u32string text = Utf8ToUtf32(Clipboard()->AsText());
    if (!text.empty()) InsertText(text);
}

void TdxTextBox3D::CutToClipboard() {
    CopyToClipboard();
    ClearSelection();
}

void TdxTextBox3D::SelectAll() {
    SetCaretPosition(int(FText.size()));
    SetSelStart(0);
    SetSelLength(int(FText.size()));
    Repaint();
}

void TdxTextBox3D::Change() {
    if (FModified && OnChange) OnChange(this);
}

void TdxTextBox3D::Typed() {
    if (OnTyping) OnTyping(this);
}

// --- measuring ----------------------------------------------------------------------------------------

float TdxTextBox3D::TextWidth(const std::u32string& S) const {
    if (!DefaultCanvasClass) return 0;
    Owned<TvxCanvas> canvas(DefaultCanvasClass->Create(1, 1));
    canvas->Font()->SetFamily(FFont->Family());
    canvas->Font()->SetStyle(TvxFontStyle(FFont->Style()));
    canvas->Font()->SetSize(FFont->Size());
    const TvxRect box{0, 0, 65535, 10 * Height()};
    TvxRect measured = box;
    canvas->MeasureText(measured, box, FPassword ? std::string("a") : Utf32ToUtf8(S), false, vxTextAlignNear,
                        vxTextAlignCenter);
    return measured.Right / 10;
}

float TdxTextBox3D::GetCharX(int P) const {
    if (P <= 0) return 0;
    const int length = int(FText.size());
    if (FPassword) return CharWidth() * float(std::min(P, length) - FFirstVisibleChar + 1);
    if (P > length) return 0;
    return TextWidth(Chars(FText, FFirstVisibleChar, P));
}

int TdxTextBox3D::GetPointPosition(float X) const {
    const int length = int(FText.size());
    int result = FFirstVisibleChar - 1;
    if (FText.empty()) return result;
    if (FPassword) return std::clamp(FFirstVisibleChar - 1 + int(std::trunc(X / CharWidth())), 0, length);
    // The caret lands on the nearer side of the character under X.
    for (;;) {
        const float a = TextWidth(Chars(FText, FFirstVisibleChar, result));
        const float b = TextWidth(Chars(FText, FFirstVisibleChar, result + 1));
        if (a >= X || result >= length) break;
        if (X > a + (b - a) / 2 && X < b) {
            ++result;
            break;
        }
        if (X < b) break;
        ++result;
    }
    return result;
}

int TdxTextBox3D::GetNextWordBeginPosition(int P) const {
    const int length = int(FText.size());
    int i = std::clamp(P, 0, length);
    while (i < length && FText[size_t(i)] != U' ') ++i;
    while (i < length && FText[size_t(i)] == U' ') ++i;
    return i;
}

int TdxTextBox3D::GetPrevWordBeginPosition(int P) const {
    int i = std::clamp(P, 0, int(FText.size()));
    while (i > 0 && FText[size_t(i - 1)] == U' ') --i;
    while (i > 0 && FText[size_t(i - 1)] != U' ') --i;
    return i;
}

void TdxTextBox3D::UpdateFirstVisibleChar() {
    const int length = int(FText.size());
    if (FFirstVisibleChar >= FCaretPosition + 1) {
        FFirstVisibleChar = std::max(FCaretPosition, 1);
    } else {
        // Larger steps while the caret is far out of view.
        const auto wider = [&](int start, int count) {
            return TextWidth(Chars(FText, start, start + count - 1)) > Width();
        };
        while (TextWidth(Chars(FText, FFirstVisibleChar, FCaretPosition)) > Width() && FFirstVisibleChar < length) {
            const auto probe = [&](int k) { return wider(FFirstVisibleChar + k, FCaretPosition - FFirstVisibleChar + k + 1); };
            int step = 1;
            if (probe(500))
                step = 500;
            else if (probe(100))
                step = 100;
            else if (wider(FFirstVisibleChar + 50, FCaretPosition - FFirstVisibleChar + 101))
                step = 50;
            else if (probe(10))
                step = 10;
            FFirstVisibleChar += step;
        }
    }
    Repaint();
}

// --- input --------------------------------------------------------------------------------------------

void TdxTextBox3D::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TdxShape3D::KeyDown(Key, KeyChar, Shift);
    const int old = FCaretPosition;
    const TShiftState shiftOnly{ssShift}, ctrlOnly{ssCtrl};
    switch (Key) {
    case 8:
    case 46:
        if (FReadOnly) break;
        if (FSelLength != 0) {
            if (Shift == shiftOnly)
                CutToClipboard();
            else
                ClearSelection();
        } else {
            std::u32string copy = FText;
            if (!copy.empty()) {
                if (Key == 46) {
                    if (FCaretPosition < int(copy.size())) copy.erase(size_t(FCaretPosition), 1);
                } else if (FCaretPosition > 0) {
                    copy.erase(size_t(FCaretPosition - 1), 1);
                    SetCaretPosition(FCaretPosition - 1);
                }
            }
            SetText(Utf32ToUtf8(copy));
            Typed();
        }
        break;
    case 13: Change(); break;
    case 35: SetCaretPosition(int(FText.size())); break;
    case 36: SetCaretPosition(0); break;
    case 37:
        SetCaretPosition(Shift.Contains(ssCtrl) ? GetPrevWordBeginPosition(FCaretPosition) : FCaretPosition - 1);
        break;
    case 39:
        SetCaretPosition(Shift.Contains(ssCtrl) ? GetNextWordBeginPosition(FCaretPosition) : FCaretPosition + 1);
        break;
    case 45:
        if (Shift == ctrlOnly) CopyToClipboard();
        if (Shift == shiftOnly) {
            PasteFromClipboard();
            Typed();
        }
        break;
    default: break;
    }
    if (Shift == ctrlOnly) {
        const char32_t c = KeyChar | 0x20;
        if (c == U'c' || c == U'v' || c == U'x' || c == U'z') {
            if (c == U'c') CopyToClipboard();
            if (c == U'v') {
                PasteFromClipboard();
                Typed();
            }
            if (c == U'x') CutToClipboard();
            KeyChar = 0;
        }
    }
    if (Key == 35 || Key == 36 || Key == 37 || Key == 39) {
        // With Shift the selection grows or shrinks from its anchor.
        if (Shift.Contains(ssShift)) {
            FSelStart = FCaretPosition;
            FSelLength += old - FCaretPosition;
        } else {
            FSelLength = 0;
        }
        Repaint();
    }
    if (KeyChar >= 32 && !FReadOnly) {
        InsertText(std::u32string(1, KeyChar));
        Typed();
    }
    SetCaretPosition(FCaretPosition);
}

void TdxTextBox3D::EnterFocus() {
    TdxShape3D::EnterFocus();
    SetCaretPosition(int(FText.size()));
    FModified = false;
}

void TdxTextBox3D::KillFocus() {
    TdxShape3D::KillFocus();
    Change();
}

void TdxTextBox3D::UpdateEditMenu() {
    const bool selected = !SelText().empty();
    for (int i = 0; i < FEditMenu->Items()->Count(); ++i) {
        TMenuItem* item = FEditMenu->Items()->Items(i);
        const std::string& caption = item->Caption();
        if (caption == "Cut" || caption == "Delete") item->SetEnabled(selected && !FReadOnly);
        if (caption == "Copy") item->SetEnabled(selected);
        if (caption == "Paste") item->SetEnabled(!Clipboard()->AsText().empty() && !FReadOnly);
        if (caption == "Select All") item->SetEnabled(SelText() != Text());
    }
}

void TdxTextBox3D::ContextMenu(const TvxPoint& ScreenPos) {
    TdxShape3D::ContextMenu(ScreenPos);
    if (IsDesigning()) return;
    UpdateEditMenu();
    FEditMenu->SetPopupComponent(this);
    FEditMenu->Popup(int(std::lround(ScreenPos.X)), int(std::lround(ScreenPos.Y)));
}

void TdxTextBox3D::MouseDown2D(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TdxShape3D::MouseDown2D(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FSelecting = true;
    SetCaretPosition(GetPointPosition(X));
    SetSelLength(0);
}

void TdxTextBox3D::MouseMove2D(TShiftState Shift, float X, float Y) {
    TdxShape3D::MouseMove2D(Shift, X, Y);
    if (!FSelecting) return;
    const int old = FCaretPosition;
    // Past the right edge the selection reaches the last shown character.
    SetCaretPosition(X > Width() ? GetPointPosition(X) + 1 : GetPointPosition(X));
    FSelStart = FCaretPosition;
    FSelLength += old - FCaretPosition;
    Repaint();
}

void TdxTextBox3D::MouseUp2D(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TdxShape3D::MouseUp2D(Button, Shift, X, Y);
    FSelecting = false;
}

// --- drawing ------------------------------------------------------------------------------------------

void TdxTextBox3D::Render() {
    TdxCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Font()->Assign(FFont);
    const float opacity = GetAbsoluteOpacity(), w = Width(), h = Height(), size = FFont->Size();
    if (FPassword) {
        const float s = 0.04f * size, step = CharWidth();
        float x = 0;
        for (size_t i = 0; i < FText.size(); ++i, x += step) canvas->FillRect({x, -s / 2, x + s, s / 2}, Depth(), opacity);
    } else if (!FText.empty() && DefaultCanvasClass) {
        Owned<TvxCanvas> glyphs(DefaultCanvasClass->Create(1, 1));
        glyphs->Font()->SetFamily(FFont->Family());
        glyphs->Font()->SetStyle(TvxFontStyle(FFont->Style()));
        glyphs->Font()->SetSize(size);
        TvxPathData path;
        const TvxRect layout{0, 0, 10 * w, 10 * h};
        if (glyphs->TextToPath(&path, layout, Utf32ToUtf8(Chars(FText, FFirstVisibleChar, int(FText.size()))), false,
                               vxTextAlignNear, vxTextAlignCenter)) {
            TvxPolygon polygon;
            TvxPoint extent{};
            path.FlattenToPolygon(polygon, extent, 0.25f);
            if (extent.X > 0 && extent.Y > 0)
                canvas->FillPolygon({w / 2, h / 2, 0, 1}, {w, h, Depth(), 1}, layout, polygon, opacity, true, true, true);
        }
    }
    if (FShowBackground) {
        canvas->Material()->SetDiffuseColor(FBackground);
        canvas->FillCube({w / 2, h / 2, 0, 1}, {w, h, 0.01f, 1}, opacity);
    }
    if (!IsFocused()) return;
    canvas->Material()->SetDiffuseColor(FSelection);
    if (FSelLength != 0) {
        const int m = SelMin();
        canvas->FillRect({GetCharX(m), h / 2 - size / 18, GetCharX(m + std::abs(FSelLength)), h / 2 + size / 18},
                         Depth() + 0.002f, opacity);
    } else {
        const float x = GetCharX(FCaretPosition);
        canvas->FillRect({x, h / 2 - size / 20, x + size / 100, h / 2 + size / 20}, Depth() + 0.002f, opacity);
    }
}

void dxTextBoxStart() {
    RegisterSceneClasses("Controls", {TdxTextBox3D::StaticClass()});
}

} // namespace zf
