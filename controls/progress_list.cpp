#include "controls/progress_list.h"

#include "controls/mac_path.h"
#include "controls/mac_text_box.h"
#include "framework/hashed_string_list.h"
#include "framework/progress.h"
#include "framework/translation.h"
#include "platform/lcl/application.h"
#include "platform/lcl/cursors.h"
#include "rtl/format.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/gradient.h"
#include "vector/core/scene_interface.h"
#include "controls/unit_services.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxMultiProgressBox)
ZF_PUBLISHED(TvxMacProgressListBox) {
    using C = TvxMacProgressListBox;
    c.Property("AutoHide", &C::AutoHide, &C::SetAutoHide).Default(false);
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("Sides", &C::Sides, &C::SetSides).Default(AllSides);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("StrokeThickness", &C::StrokeThickness, &C::SetStrokeThickness).Default(1.0f);
    c.Property("ShowToolbar", &C::ShowToolbar, &C::SetShowToolbar).Default(true);
    c.Property("Title", &C::Title, &C::SetTitle).Kind(tkWString);
    c.Property("OnItemClose", &C::OnItemClose, &C::SetOnItemClose);
    c.Property("OnItemPause", &C::OnItemPause, &C::SetOnItemPause);
    c.Property("OnItemStart", &C::OnItemStart, &C::SetOnItemStart);
}

// --- the box that answers the progress controller ------------------------------------------------------------

// Turns the controller's messages into steps on the box's rows.
class TMultiProgressReceiver : public TxomProgressBoxReceiver {
    ZF_CLASS(TMultiProgressReceiver, TxomProgressBoxReceiver)
public:
    explicit TMultiProgressReceiver(TvxMultiProgressBox* Box = nullptr) : FBox(Box) {}

protected:
    TxomProgressItem* AddProgress(const TRequest& R) override {
        if (!FBox->FProgressEnabled) return nullptr;
        TvxMacProgressItem* row = FBox->FindItem(R.ID);
        if (!row) {
            row = FBox->TvxMacProgressBox::AddProgress(R.Text, R.ProgressText, R.Animated, 0);
            FBox->FIds->AddObject(R.ID, row);
        }
        row->SetShowPercentage(R.ShowPercentage);
        row->SetCanPause(R.CanPause);
        row->SetCanClose(R.CanClose);
        row->SetAutoClose(R.AutoClose);
        if (FBox->OnItemStart()) FBox->OnItemStart()(row);
        return row->ControllerItem();
    }
    bool HasProgressItem(const std::string& ID) override {
        return FBox->FProgressEnabled && FBox->FindItem(ID) != nullptr;
    }
    void ProgressChanged(const std::string& ID, float Percentage) override {
        // At 100 with AutoClose the row removes itself.
        Step(ID, [&](TvxMacProgressItem* row) { row->SetPercentage(Percentage); });
    }
    void TextChanged(const std::string& ID, const std::string& Text) override {
        Step(ID, [&](TvxMacProgressItem* row) { row->SetText(Text); });
    }
    void ProgressTextChanged(const std::string& ID, const std::string& Text) override {
        Step(ID, [&](TvxMacProgressItem* row) { row->SetProgressText(Text); });
    }
    void VisibleChanged(const std::string& ID, bool Visible) override {
        Step(ID, [&](TvxMacProgressItem* row) { row->SetShowProgress(Visible); });
    }
    void CanCloseChanged(const std::string& ID, bool Value) override {
        Step(ID, [&](TvxMacProgressItem* row) { row->SetCanClose(Value); });
    }
    void AutoCloseChanged(const std::string& ID, bool Value) override {
        Step(ID, [&](TvxMacProgressItem* row) { row->SetAutoClose(Value); });
    }
    void CloseRequested(const std::string& ID) override {
        Step(ID, [&](TvxMacProgressItem* row) { FBox->RemoveItem(row); });
    }
    void PauseRequested(const std::string& ID) override {
        Step(ID, [&](TvxMacProgressItem* row) { row->SetStatusQuietly(psPause); });
    }
    void ResumeRequested(const std::string& ID) override {
        Step(ID, [&](TvxMacProgressItem* row) { row->SetStatusQuietly(psRunning); });
    }

private:
    template <class F> void Step(const std::string& ID, F Apply) {
        if (!FBox->FProgressEnabled) return;
        if (TvxMacProgressItem* row = FBox->FindItem(ID)) Apply(row);
        FBox->Settle(ID);
    }
    TvxMultiProgressBox* FBox;
};
ZF_IMPLEMENT_CLASS(TMultiProgressReceiver)

TvxMultiProgressBox::TvxMultiProgressBox(TComponent* AOwner) : TvxMacProgressBox(AOwner) {}

void TvxMultiProgressBox::AfterConstruction() {
    TvxMacProgressBox::AfterConstruction();
    FIds = Create<TBaseHashedStringList>(1024, uint8_t{hfTextIndex | hfNameIndex}, true);
    FReceiver = Create<TMultiProgressReceiver>(this);
    FProgressEnabled = true;
    if (!ComponentState().Contains(csDesigning)) SetHeight(0);
}

void TvxMultiProgressBox::BeforeDestruction() {
    TvxMacProgressBox::BeforeDestruction();
    FreeAndNil(FReceiver);
    FreeAndNil(FIds);
}

TvxMacProgressItem* TvxMultiProgressBox::FindItem(const std::string& ID) {
    if (!FIds) return nullptr;
    const int i = FIds->IndexOf(ID);
    return i < 0 ? nullptr : static_cast<TvxMacProgressItem*>(FIds->Objects(i));
}

void TvxMultiProgressBox::ForgetItem(TvxMacProgressItem* Item) {
    // A row goes however it was closed: its identifier must not lead to it any more.
    if (!FIds) return;
    for (int i = FIds->Count() - 1; i >= 0; --i)
        if (FIds->Objects(i) == Item) FIds->Delete(i);
}

void TvxMultiProgressBox::Settle(const std::string& ID) {
    if (!ID.empty())
        if (TvxMacProgressItem* row = FindItem(ID)) row->Repaint();
    Repaint();
    if (Application) Application->ProcessMessages();
}

// --- the list ---------------------------------------------------------------------------------------------------

namespace {

constexpr const char* FoldIconPath =
    "M 300.083,376.575 L 300.083,356.575 L 310.083,356.575 L 310.083,366.575 L 340.083,366.575 L 340.083,356.575 "
    "L 350.083,356.575 L 350.083,376.575 L 300.083,376.575 Z M 305.083,316.575 L 325.083,286.575 L 345.083,316.575 "
    "L 333.083,316.575 L 333.083,345.575 L 317.083,345.575 L 317.083,316.575 L 305.083,316.575 Z ";

template <class T> T* Built(TvxVisualObject* Parent, TComponent* Owner) {
    auto* part = Create<T>(Owner);
    part->SetStored(false);
    part->SetLocked(true);
    part->SetSubComponent(true);
    Parent->AddObject(part);
    return part;
}

} // namespace

TvxMacProgressListBox::TvxMacProgressListBox(TComponent* AOwner) : TvxLayout(AOwner) {}

void TvxMacProgressListBox::AfterConstruction() {
    TvxLayout::AfterConstruction();
    FStroke = Create<TvxBrush>(vxBrushSolid, TvxColor{0xFF1F1F1F});
    FStroke->SetOnChanged([this](TObject*) { Repaint(); });
    SetHeight(104);
    SetAlign(vaBottom);
    Padding()->SetLeft(1);
    Padding()->SetRight(1);
    SetClipChildren(true);

    FTitleBar = Built<TvxMacTextBox>(this, this);
    FTitleBar->SetAlign(vaMostTop);
    FTitleBar->SetVisible(true);
    FTitleBar->SetHeight(24);
    FTitleBar->Font()->SetSize(12);
    FTitleBar->SetHorzTextAlign(vxTextAlignNear);
    FTitleBar->SetVertTextAlign(vxTextAlignCenter);
    FTitleBar->FontFill()->SetStyle(vxBrushSolid);
    FTitleBar->FontFill()->SetColor("#FF000000");
    FTitleBar->SetAutoScale(false);
    FTitleBar->TextPadding()->SetLeft(10);
    FTitleBar->SetShowShadow(true);
    FTitleBar->SetShadowColor("#99CCCCCC");
    FTitleBar->SetSides({vxSideTop});
    FTitleBar->Stroke()->SetStyle(vxBrushSolid);
    FTitleBar->Stroke()->SetColor("#FFB5B5B5");
    TvxBrush* fill = FTitleBar->Fill();
    fill->SetStyle(vxBrushGradient);
    fill->Gradient()->SetStyle(vxLinearGradient);
    SetTopToBottom(fill->Gradient());
    fill->Gradient()->Points()->Clear();
    fill->Gradient()->AddPoint("#FF9C9C9C", 0);
    fill->Gradient()->AddPoint("#FF858585", 1);
    fill->Change();

    FFoldIcon = Built<TvxMacPath>(FTitleBar, this);
    FFoldIcon->SetAlign(vaRight);
    FFoldIcon->SetVisible(true);
    FFoldIcon->SetWidth(16);
    FFoldIcon->SetRotateAngle(180);
    FFoldIcon->SetCursor(lcl::crHandPoint);
    FFoldIcon->Stroke()->SetStyle(vxBrushNone);
    FFoldIcon->Fill()->SetStyle(vxBrushSolid);
    FFoldIcon->Fill()->SetColor("#FF000000");
    FFoldIcon->SetShowHint(true);
    FFoldIcon->SetHint(TranslateText("hide progress panel..."));
    const float pad = (FTitleBar->Height() - FFoldIcon->Width()) / 2;
    FFoldIcon->Padding()->SetRect({0, pad, 5, pad});
    FFoldIcon->Data()->SetData(FoldIconPath);
    FFoldIcon->SetOnClick([this](TObject* Sender) { HideClick(Sender); });

    FBox = Built<TvxMultiProgressBox>(this, this);
    FBox->SetAlign(vaClient);
    FBox->SetVisible(true);
    FBox->SetOnItemClose([this](TObject* Sender) {
        if (FOnItemClose) FOnItemClose(Sender);
        if (FAutoHide) SetVisible(FBox->Count() > 1);
        UpdateTitle();
    });
    FBox->SetOnItemsChanged([this](TObject*) { UpdateTitle(); });
    FBox->SetOnItemPause([this](TObject* Sender) {
        if (FOnItemPause) FOnItemPause(Sender);
    });
    FBox->SetOnItemStart([this](TObject* Sender) {
        if (FOnItemStart) FOnItemStart(Sender);
        UpdateTitle();
    });
}

void TvxMacProgressListBox::BeforeDestruction() {
    FOnItemClose = nullptr;
    FOnItemPause = nullptr;
    FOnItemStart = nullptr;
    FreeAndNil(FFoldIcon);
    FreeAndNil(FTitleBar);
    FreeAndNil(FBox);
    FreeAndNil(FStroke);
    TvxLayout::BeforeDestruction();
}

TvxMacProgressItem* TvxMacProgressListBox::AddProgress(const std::string& Text, const std::string& ProgressText,
                                                       float Percentage) {
    if (!FBox) return nullptr;
    SetVisible(true);
    TvxMacProgressItem* row = FBox->AddProgress(Text, ProgressText, true, Percentage);
    UpdateTitle();
    return row;
}

int TvxMacProgressListBox::ItemCount() {
    return FBox ? FBox->Count() : 0;
}

TvxMacProgressItem* TvxMacProgressListBox::Items(int Index) {
    return FBox ? FBox->ProgressItems(Index) : nullptr;
}

bool TvxMacProgressListBox::IsMinimized() const {
    return FFoldIcon && FFoldIcon->RotateAngle() == 0;
}

void TvxMacProgressListBox::UpdateHeight() {
    if (FBox) FBox->UpdateHeight(true);
}

void TvxMacProgressListBox::SetAutoHide(bool Value) {
    FAutoHide = Value;
    if (!ComponentState().Contains(csDesigning)) SetVisible(!Value);
}

TvxBrush* TvxMacProgressListBox::Fill() const {
    return FBox ? FBox->Fill() : nullptr;
}

void TvxMacProgressListBox::SetFill(TvxBrush* Value) {
    if (!FBox) return;
    FBox->Fill()->Assign(Value);
    FBox->Repaint();
}

void TvxMacProgressListBox::SetSides(TvxSides Value) {
    if (FSides == Value) return;
    FSides = Value;
    Repaint();
}

void TvxMacProgressListBox::SetStroke(TvxBrush* Value) {
    FStroke->Assign(Value);
}

void TvxMacProgressListBox::SetStrokeThickness(float Value) {
    if (FStrokeThickness == Value) return;
    FStrokeThickness = Value;
    Repaint();
}

bool TvxMacProgressListBox::ShowToolbar() const {
    return FTitleBar && FTitleBar->Visible();
}

void TvxMacProgressListBox::SetShowToolbar(bool Value) {
    if (!FTitleBar) return;
    FTitleBar->SetVisible(Value);
    if (FBox) FBox->UpdateHeight(true);
}

std::string TvxMacProgressListBox::Title() const {
    return FTitleBar ? FTitleBar->Text() : std::string();
}

void TvxMacProgressListBox::SetTitle(const std::string& Value) {
    if (!FTitleBar) return;
    if (ComponentState().Contains(csDesigning)) {
        FTitleBar->SetText(Value);
        return;
    }
    FBaseTitle = ComponentState().Contains(csLoading) ? TranslateText(Value) : Value;
    UpdateTitle();
}

void TvxMacProgressListBox::UpdateTitle() {
    if (!FTitleBar || ComponentState().Contains(csDesigning)) return;
    const int n = ItemCount();
    const std::string count = n == 0   ? TranslateText("(no processes)")
                              : n == 1 ? TranslateText("(1 process)")
                                       : Format(TranslateText("(%d processes)"), {n});
    FTitleBar->SetText(FBaseTitle + " " + count);
}

void TvxMacProgressListBox::SetVisible(bool Value) {
    if (Value == Visible()) return;
    if (!Value) {
        AnimateFloatWait("Opacity", 0, 0.2f, vxAnimationIn, vxInterpolationLinear);
        TvxLayout::SetVisible(false);
    } else {
        SetOpacity(1);
        TvxLayout::SetVisible(true);
    }
}

void TvxMacProgressListBox::HideClick(TObject*) {
    if (!FFoldIcon) return;
    FFoldIcon->SetOnClick([this](TObject* Sender) { ShowClick(Sender); });
    FFoldIcon->SetRotateAngle(0);
    FFoldIcon->SetHint(TranslateText("show progress panel..."));
    FMinimized = true;
    UpdateTitle();
    if (FBox) FBox->UpdateHeight(true);
}

void TvxMacProgressListBox::ShowClick(TObject*) {
    if (!FFoldIcon) return;
    FFoldIcon->SetOnClick([this](TObject* Sender) { HideClick(Sender); });
    FFoldIcon->SetRotateAngle(180);
    FFoldIcon->SetHint(TranslateText("hide progress panel..."));
    UpdateTitle();
    FMinimized = false;
    if (FBox) FBox->UpdateHeight(true);
}

void TvxMacProgressListBox::Realign() {
    if (Align() != vaNone) {
        TvxLayout::Realign();
        return;
    }
    TvxObject* parent = Parent();
    if (!parent && Scene()) parent = Scene()->GetRoot();
    if (parent && parent->IsVisual() && parent != this) SetWidth(parent->Visual()->Width());
    TvxLayout::Realign();
}

void TvxMacProgressListBox::Paint() {
    TvxLayout::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas || !FStroke || FStroke->Style() == vxBrushNone) return;
    canvas->SetStrokeThickness(FStrokeThickness);
    canvas->Stroke()->Assign(FStroke);
    const float half = FStrokeThickness / 2;
    const TvxRect r{-half, -half, Width() + half, Height() + half};
    canvas->DrawRectSides(r, 0, 0, AllCorners, AbsoluteOpacity(), FSides, vxCornerRound);
}

} // namespace zf
