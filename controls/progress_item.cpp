#include "controls/progress_item.h"

#include <algorithm>
#include <cstdio>

#include "controls/delayed_click.h"
#include "controls/mac_path.h"
#include "controls/mac_text_box.h"
#include "controls/progress_list.h"
#include "controls/small_icons.h"
#include "controls/screen_area.h"
#include "controls/unit_services.h"
#include "framework/progress.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/scene/markup_text.h"

namespace zf {

ZF_PUBLISHED(TvxMacProgressItem) {
    using C = TvxMacProgressItem;
    c.Property("AutoClose", &C::AutoClose, &C::SetAutoClose).Default(true);
    c.Property("CanPause", &C::CanPause, &C::SetCanPause).Default(true);
    c.Property("CanClose", &C::CanClose, &C::SetCanClose).Default(true);
    c.Property("Digits", &C::Digits, &C::SetDigits).Default(1);
    c.Property("ProgressText", &C::ProgressText, &C::SetProgressText).Kind(tkWString);
    c.Property("Percentage", &C::Percentage, &C::SetPercentage).Default(0.0f);
    c.Property("ShowPercentage", &C::ShowPercentage, &C::SetShowPercentage).Default(true);
    c.Property("ShowProgress", &C::ShowProgress, &C::SetShowProgress).Default(true);
    c.Property("Status", &C::Status, &C::SetStatus).Default(psRunning);
    c.Property("OnClose", &C::OnClose, &C::SetOnClose);
    c.Property("OnPause", &C::OnPause, &C::SetOnPause);
    c.Property("OnStart", &C::OnStart, &C::SetOnStart);
}
ZF_IMPLEMENT_CLASS(TvxMacProgressItems)
ZF_IMPLEMENT_CLASS(TvxMacProgressBox)

namespace {

constexpr const char* ProgressPausePath =
    "M 307.583,420.723 C 307.583,425.969 303.331,430.223 298.083,430.223 C 292.837,430.223 288.583,425.969 "
    "288.583,420.723 C 288.583,415.477 292.837,411.223 298.083,411.223 C 303.331,411.223 307.583,415.477 "
    "307.583,420.723 Z M 302.500,415.541 L 300.086,415.541 L 300.086,426.309 L 302.500,426.309 L 302.500,415.541 "
    "Z M 296.900,415.541 L 294.486,415.541 L 294.486,426.309 L 296.900,426.309 L 296.900,415.541 Z ";
constexpr const char* ProgressResumePath =
    "M 307.583,420.723 C 307.583,425.969 303.331,430.223 298.083,430.223 C 292.837,430.223 288.583,425.969 "
    "288.583,420.723 C 288.583,415.477 292.837,411.223 298.083,411.223 C 303.331,411.223 307.583,415.477 "
    "307.583,420.723 Z M 304.500,420.925 L 294.086,415.541 L 294.086,426.309 L 304.500,420.925 Z ";
constexpr const char* ProgressCloseCommand = "DelayedProgressCloseClick";
constexpr int ProgressCloseDelay = 75;

// A vertical two-colour gradient into Brush.
void VerticalGradient(TvxBrush* Brush, const char* Top, const char* Bottom) {
    Brush->SetStyle(vxBrushGradient);
    TvxGradient* g = Brush->Gradient();
    g->SetStyle(vxLinearGradient);
    SetTopToBottom(g);
    g->Points()->Clear();
    g->AddPoint(Top, 0);
    g->AddPoint(Bottom, 1);
    Brush->Change();
}

float Limited(float Value) {
    return Value <= 0 ? 0 : Value >= 100 ? 100 : Value;
}

} // namespace

// --- the row ----------------------------------------------------------------------------------------------------

TvxMacProgressItem::TvxMacProgressItem(TComponent* AOwner) : TvxMacListBoxItem(AOwner) {}
TvxMacProgressItem::~TvxMacProgressItem() = default;

TvxMacPath* TvxMacProgressItem::NewIcon(const char* PathData) {
    TvxMacPath* icon = NewSmallIcon(this, this, PathData);
    icon->SetEnabled(true);
    icon->SetWidth(18);
    icon->SetAlign(vaRight);
    return icon;
}

void TvxMacProgressItem::AfterConstruction() {
    TvxMacListBoxItem::AfterConstruction();
    FBox = nullptr;
    SetClipChildren(true);
    SetHeight(75);
    SetAlign(vaTop);
    SetItemStyle(lisText);
    SetAutoSize(false);
    SetFontShadow(false);
    Font()->SetSize(13);
    SetTransparent(true);
    FontFill()->SetStyle(vxBrushSolid);
    FontFill()->SetColor("#9FFFFFFF");
    TextPadding()->SetRect({4, 0, 0, 45});
    Padding()->SetRect({0, 0, 0, 0});
    Margins()->SetLeft(50);
    SetText(Name());
    FCloseIcon = NewIcon(cPathRoundClose);
    FCloseIcon->SetOnClick([this](TObject* Sender) { CloseClick(Sender); });
    FPauseIcon = NewIcon(ProgressPausePath);
    FPauseIcon->SetOnClick([this](TObject* Sender) { PauseClick(Sender); });
}

void TvxMacProgressItem::BeforeDestruction() {
    FOnClose = nullptr;
    FOnPause = nullptr;
    FOnStart = nullptr;
    FreeAndNil(FPauseIcon);
    FreeAndNil(FCloseIcon);
    FreeAndNil(FControllerItem);
    TvxMacListBoxItem::BeforeDestruction();
}

void TvxMacProgressItem::ApplyStyle() {
    TvxMacListBoxItem::ApplyStyle();
}

TxomProgressItem* TvxMacProgressItem::ControllerItem() {
    if (!FControllerItem) FControllerItem = Create<TxomProgressItem>();
    return FControllerItem;
}

bool TvxMacProgressItem::CanPause() const {
    return FPauseIcon && FPauseIcon->Visible();
}
void TvxMacProgressItem::SetCanPause(bool Value) {
    if (!FPauseIcon) return;
    FPauseIcon->SetVisible(Value);
    Realign();
}
bool TvxMacProgressItem::CanClose() const {
    return FCloseIcon && FCloseIcon->Visible();
}
void TvxMacProgressItem::SetCanClose(bool Value) {
    if (!FCloseIcon) return;
    FCloseIcon->SetVisible(Value);
    Realign();
}

void TvxMacProgressItem::SetDigits(int Value) {
    if (FDigits == Value) return;
    FDigits = std::clamp(Value, 0, 10);
    Repaint();
}
void TvxMacProgressItem::SetProgressText(const std::string& Value) {
    if (FProgressText == Value) return;
    FProgressText = Value;
    Repaint();
}
void TvxMacProgressItem::SetShowPercentage(bool Value) {
    if (FShowPercentage == Value) return;
    FShowPercentage = Value;
    Repaint();
}
void TvxMacProgressItem::SetShowProgress(bool Value) {
    if (FShowProgress == Value) return;
    FShowProgress = Value;
    Repaint();
}

void TvxMacProgressItem::SetPercentage(float Value) {
    if (FPercentage == Value) return;
    FPercentage = Limited(Value);
    Repaint();
    if (FAutoClose && FPercentage == 100) DoClose();
}

void TvxMacProgressItem::SetStatus(TvxMacProgressStatus Value) {
    if (FStatus == Value) return;
    if (Value == psRunning)
        DoStart();
    else
        DoPause();
}

void TvxMacProgressItem::SetStatusQuietly(TvxMacProgressStatus Value) {
    FStatus = Value;
    UpdatePauseIcon();
    if (FPauseIcon)
        FPauseIcon->SetOnClick([this](TObject* Sender) {
            if (FStatus == psRunning)
                PauseClick(Sender);
            else
                StartClick(Sender);
        });
}

void TvxMacProgressItem::UpdatePauseIcon() {
    if (!FPauseIcon) return;
    FPauseIcon->Fill()->SetStyle(vxBrushSolid);
    FPauseIcon->Fill()->SetColor(FStatus == psRunning ? "#FFE0E0E0" : "#FF00E000");
    FPauseIcon->Data()->SetData(FStatus == psRunning ? ProgressPausePath : ProgressResumePath);
    FPauseIcon->Repaint();
}

std::string TvxMacProgressItem::PercentageText() const {
    // The C library follows the locale's decimal separator, as the user reads numbers.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%%", FDigits, static_cast<double>(FPercentage));
    return text;
}

// --- the job's steps ------------------------------------------------------------------------------------------

void TvxMacProgressItem::Close() {
    CloseClick(this);
}

void TvxMacProgressItem::CloseClick(TObject*) {
    if (DelayedClickHandler)
        DelayedClickHandler->QueueClick(this, ProgressCloseCommand, ProgressCloseDelay);
    else
        DoClose();
}

void TvxMacProgressItem::DelayedClose() {
    // The row may have closed meanwhile (auto-close at 100, or another close); a freed row never gets here.
    if (!FClosed) DoClose();
}

void TvxMacProgressItem::PauseClick(TObject*) {
    DoPause();
    if (FPauseIcon) FPauseIcon->SetOnClick([this](TObject* Sender) { StartClick(Sender); });
}

void TvxMacProgressItem::StartClick(TObject*) {
    DoStart();
    if (FPauseIcon) FPauseIcon->SetOnClick([this](TObject* Sender) { PauseClick(Sender); });
}

void TvxMacProgressItem::DoClose() {
    if (FClosed) return;
    FClosed = true;
    if (FOnClose) FOnClose(this);
    if (FControllerItem) FControllerItem->DoClose();
    if (FBox) FBox->RemoveItem(this);
}

void TvxMacProgressItem::DoPause() {
    FStatus = psPause;
    UpdatePauseIcon();
    if (FOnPause) FOnPause(this);
    if (FControllerItem) FControllerItem->DoPause();
    if (FBox && FBox->OnItemPause()) FBox->OnItemPause()(this);
}

void TvxMacProgressItem::DoStart() {
    FStatus = psRunning;
    UpdatePauseIcon();
    if (FOnStart) FOnStart(this);
    if (FControllerItem) FControllerItem->DoStart();
    if (FBox && FBox->OnItemStart()) FBox->OnItemStart()(this);
}

// --- layout and look ----------------------------------------------------------------------------------------

void TvxMacProgressItem::Realign() {
    TvxMacListBoxItem::Realign();
    if (!FCloseIcon || !FPauseIcon) return;
    const float h = Height();
    for (TvxMacPath* icon : {FCloseIcon, FPauseIcon}) {
        const float w = icon->Width();
        icon->Padding()->SetRect({0, (h - w) / 2 + 2, icon == FCloseIcon ? 8.0f : 6.0f, (h - w) / 2 - 2});
    }
    const float m = h / 2 + 2;
    float right = Width();
    if (FPauseIcon->Visible())
        right = FPauseIcon->Position()->X();
    else if (FCloseIcon->Visible())
        right = FCloseIcon->Position()->X();
    FBar = {Margins()->Left(), m - 5.5f, right - 8, m + 5.5f};
}

void TvxMacProgressItem::Paint() {
    TvxMacListBoxItem::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const float opacity = AbsoluteOpacity();
    const int state = canvas->SaveCanvas();
    try {
        canvas->SetStrokeThickness(1);
        canvas->Stroke()->SetStyle(vxBrushSolid);
        const float t = 0.5f, w = Width(), h = Height();
        canvas->Stroke()->SetColor("#FF000000");
        canvas->DrawLine({t, h - t}, {w - t, h - t}, opacity * 0.6f);
        canvas->Stroke()->SetColor("#99999999");
        canvas->DrawLine({t, h - t - 1}, {w - t, h - t - 1}, opacity * 0.15f);

        if (FShowProgress && FShowPercentage) {
            canvas->Font()->Assign(Font());
            canvas->Font()->SetSize(11);
            canvas->Fill()->SetStyle(vxBrushSolid);
            canvas->Fill()->SetColor("#FF7F7F7F");
            const TvxRect r{FBar.Left - 50, FBar.Top, FBar.Left - 10, FBar.Bottom};
            canvas->FillText(r, r, PercentageText(), false, opacity * 0.8f, vxTextAlignFar, vxTextAlignCenter);
        }
        if (!FProgressText.empty()) {
            canvas->Font()->Assign(Font());
            canvas->Fill()->Assign(FontFill());
            TvxRect r{FBar.Left, FBar.Bottom + 10, FBar.Right, h}, result{};
            PaintHTMLText(canvas, FProgressText, r, result, 1, opacity * 0.8f, false, nullptr);
        }
        if (FShowProgress) {
            const float r = (FBar.Bottom - FBar.Top) / 2;
            TvxRect edge = FBar;
            edge.Bottom += 1;
            VerticalGradient(canvas->Fill(), "#33999999", "#99999999");
            canvas->FillRect(edge, r, r, AllCorners, opacity / 2, vxCornerRound);
            VerticalGradient(canvas->Fill(), "#FF262626", "#FF333333");
            canvas->FillRect(FBar, r, r, AllCorners, opacity, vxCornerRound);
            canvas->Stroke()->SetStyle(vxBrushSolid);
            canvas->Stroke()->SetColor("#FF000000");
            canvas->DrawRect(FBar, r, r, AllCorners, opacity, vxCornerRound);
            if (FPercentage > 0) {
                TvxRect fill{FBar.Left + 1, FBar.Top + 1, FBar.Right - 1, FBar.Bottom - 1};
                fill.Right = fill.Left + (fill.Right - fill.Left) * FPercentage / 100;
                const float fr = (fill.Bottom - fill.Top) / 2;
                if (FStatus == psRunning)
                    VerticalGradient(canvas->Fill(), "#FFCFCFCF", "#7F7F7F7F");
                else
                    VerticalGradient(canvas->Fill(), "#FFCF0000", "#7F7F0000");
                canvas->FillRect(fill, fr, fr, AllCorners, opacity, vxCornerRound);
            }
        }
    } catch (...) {
        canvas->RestoreCanvas(state);
        throw;
    }
    canvas->RestoreCanvas(state);
}

// --- the box ----------------------------------------------------------------------------------------------------

TvxMacProgressBox::TvxMacProgressBox(TComponent* AOwner) : TvxMacListBox(AOwner) {}

void TvxMacProgressBox::AfterConstruction() {
    TvxMacListBox::AfterConstruction();
    SetAlign(vaBottom);
    SetClipChildren(true);
    Fill()->SetStyle(vxBrushSolid);
    Fill()->SetColor("#FF292929");
    Padding()->SetRect({0, 0, 0, 0});
    SetShowHScrollbar(false);
    SetShowVScrollbar(false);
}

void TvxMacProgressBox::BeforeDestruction() {
    FOnItemClose = nullptr;
    FOnItemsChanged = nullptr;
    FOnItemPause = nullptr;
    FOnItemStart = nullptr;
    TvxMacListBox::BeforeDestruction();
}

TvxMacProgressItem* TvxMacProgressBox::AddProgress(const std::string& Text, const std::string& ProgressText,
                                                   bool Animated, float Percentage) {
    auto* item = Create<TvxMacProgressItem>(this);
    item->SetProgressBox(this);
    item->SetStored(false);
    item->SetLocked(true);
    item->SetSubComponent(true);
    item->SetText(Text);
    // Stored as it stands: a new row never closes itself.
    const bool autoClose = item->AutoClose();
    item->SetAutoClose(false);
    item->SetPercentage(Percentage);
    item->SetAutoClose(autoClose);
    item->SetProgressText(ProgressText);
    AddObject(item);
    BringToFront();
    UpdateHeight(Animated);
    return item;
}

TvxMacProgressItem* TvxMacProgressBox::ProgressItems(int Index) {
    return As<TvxMacProgressItem>(ItemByIndex(Index));
}

TvxMacProgressListBox* TvxMacProgressBox::OwnerList() {
    return dynamic_cast<TvxMacProgressListBox*>(Parent());
}

void TvxMacProgressBox::RemoveItem(TvxMacListBoxItem* Item) {
    if (!Item) return;
    if (FOnItemClose) FOnItemClose(Item);
    auto* row = dynamic_cast<TvxMacProgressItem*>(Item);
    if (!row) return;
    // The fade lets other handlers run; one of them may free the row or the box.
    const int64_t rowHandle = ObjectHandle(row), boxHandle = ObjectHandle(this);
    auto alive = [](int64_t handle) {
        try {
            return ObjectFromHandle(handle) != nullptr;
        } catch (const EInvalidCast&) {
            return false;
        }
    };
    row->AnimateFloatWait("Opacity", 0, 0.2f, vxAnimationIn, vxInterpolationLinear);
    if (!alive(boxHandle)) return;
    if (alive(rowHandle)) {
        ForgetItem(row);
        RemoveComponent(row);
        row->Free();
    }
    UpdateHeight(true);
    DoItemsChanged();
}

void TvxMacProgressBox::UpdateHeight(bool Animated) {
    float h = 0;
    for (int i = 0; i < Count(); ++i)
        if (TvxVisualObject* item = ItemByIndex(i)) h += item->Height();
    lcl::TRect screen;
    if (vxWorkAreaOf(this, screen)) h = std::min(h, (screen.Bottom - screen.Top) / 2.0f);
    TvxVisualObject* target = this;
    if (TvxMacProgressListBox* list = OwnerList()) {
        const float bar = list->ShowToolbar() ? list->TitleBar()->Height() : 0;
        h = list->IsMinimized() ? bar : h + bar;
        target = list;
    }
    if (Animated)
        target->AnimateFloat("Height", h, 0.2f, vxAnimationIn, vxInterpolationLinear);
    else
        target->SetHeight(h);
}

void TvxMacProgressBox::DoItemsChanged() {
    if (FOnItemsChanged) FOnItemsChanged(this);
}

} // namespace zf
