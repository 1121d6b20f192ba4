#include "helpers/ui/task_dialog_frame.h"

#include <algorithm>
#include <cmath>

#include "controls/unit_services.h"
#include "framework/translation.h"
#include "helpers/processes.h"
#include "helpers/ui/dialog_pictures.h"
#include "helpers/ui/scene_helpers.h"
#include "helpers/ui/window_helpers.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/indicators.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/text_control.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/image_object.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraTaskDialog)

std::function<void(TObject* Label, TObject* Hotspot)> DialogHotspotClick = [](TObject*, TObject* Hotspot) {
    if (auto* hotspot = dynamic_cast<TvxHotspot*>(Hotspot)) OpenHotspotLinkText(hotspot->Href());
};

namespace {

constexpr float DialogWidth = 497;
constexpr float ToolbarHeight = 60;
constexpr float ProgressHeight = 16;
constexpr float RowHeight = 40;
constexpr const char* RowStroke = "#00606060";
constexpr const char* RowStrokeDefault = "#60507BD7";
constexpr const char* RowStrokeHover = "#80808080";
constexpr const char* RowStrokeLeft = "#00808080";

const char* const IconNames[4] = {"TaskIconWarning", "TaskIconError", "TaskIconInformation",
                                  "TaskIconConfirmation"};

bool IsMarkup(const std::string& text) { return SameText(text.substr(0, 5), "html:"); }

TvxLabel* MakeLabel(TvxObject* parent, float size, TvxFontStyle style, const std::string& colour) {
    auto* label = Create<TvxLabel>();
    label->SetStored(false);
    label->Font()->SetSize(size);
    label->Font()->SetStyle(style);
    label->FontFill()->SetColor(colour);
    label->SetTextAlign(vxTextAlignNear);
    label->SetVertTextAlign(vxTextAlignNear);
    label->SetWordWrap(true);
    parent->AddObject(label);
    return label;
}

template <class T> T* MakeIn(TvxObject* parent) {
    auto* object = Create<T>();
    object->SetStored(false);
    parent->AddObject(object);
    return object;
}

float TextHeightOf(TvxLabel* label) {
    if (label->Text().empty()) return 0;
    return vxTextHeight(label->Text(), label->Font(), label->PaintType(), label->Width());
}

char32_t UpperChar(char32_t c) {
    if (c < 128) return static_cast<char32_t>(std::toupper(static_cast<int>(c)));
    std::string upper = AnsiUpperCase(Utf8Encode(c));
    return Utf8Decode(upper, 0).CodePoint;
}

} // namespace

TfraTaskDialog::TfraTaskDialog(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraTaskDialog::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    RegisterDialogPictures();
    SetCaption("Information");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), static_cast<int>(DialogWidth), 233);
    TvxBackground* root = Root();
    root->Fill()->SetStyle(vxBrushSolid);
    root->Fill()->SetColor("#FF505050");

    FToolbar = MakeIn<TvxLayout>(root);
    FToolbar->SetAlign(vaBottom);
    FToolbar->SetHeight(ToolbarHeight);
    FToolbar->SetWidth(DialogWidth);

    // Content taller than the window can grow scrolls; the box takes the wheel over any part of it, so it
    // is hit-tested.
    FScroll = MakeIn<TvxVertScrollBox>(root);
    FScroll->SetAlign(vaClient);
    FMain = MakeIn<TvxRectangle>(FScroll);
    FMain->SetAlign(vaTop);
    FMain->SetHeight(173);
    FMain->Fill()->SetColor("#FF606060");
    FMain->Stroke()->SetStyle(vxBrushNone);
    FMain->SetHitTest(false);

    FText = MakeLabel(FMain, 14, vxFontBold, "#FF8BA7E3");
    FText->SetBounds(88, 14, 384, 37);
    FSubText = MakeLabel(FMain, 12, vxFontRegular, "#AAFFFFFF");
    FSubText->SetBounds(88, 54, 384, 30);
    FCustom = MakeIn<TvxLayout>(FMain);
    FCustom->SetBounds(88, 94, 384, 0);
    FCustom->Padding()->SetTop(10);
    FInfoText = MakeLabel(FMain, 12, vxFontItalic, "#AAFFFFFF");
    FInfoText->SetBounds(88, 94, 384, 30);
    for (TvxLabel* label : {FText, FSubText, FInfoText}) {
        label->SetOnDblClick([this, label](TObject*) { CopyText(label->Text()); });
        label->SetOnHotspotClick([label](TObject* hotspot) {
            if (DialogHotspotClick) DialogHotspotClick(label, hotspot);
        });
    }

    FIcon = MakeIn<TvxLayout>(FMain);
    FIcon->SetBounds(14, 14, 64, 64);
    for (int i = 0; i < 4; ++i) {
        FIcons[i] = MakeIn<TvxImage>(FIcon);
        FIcons[i]->SetAlign(vaClient);
        FIcons[i]->SetWrapMode(vxImageStretch);
        Owned<TvxBitmap> picture(vxBitmapFromResource(IconNames[i]));
        FIcons[i]->SetBitmap(picture.get());
        FIcons[i]->SetOnDblClick([this](TObject*) { CopyText(DialogText()); });
    }

    FCheckBox = MakeIn<TvxCheckBox>(FToolbar);
    FCheckBox->SetBounds(13, 29, 285, 40);
    FCheckBox->SetVisible(false);
    FCheckBox->SetCheckmarkColor("#FFFFA500");
    FCheckBox->SetWordWrap(true);
    FCheckBox->SetCanFocused(false);
    FDetails = MakeIn<TvxLayout>(FToolbar);
    FDetails->SetBounds(12, 8, 144, 21);
    FDetails->SetVisible(false);
    FDetailsLabel = MakeLabel(FDetails, 11, vxFontUnderline, "#FFDDDDDD");
    FDetailsLabel->SetBounds(25, 2, 116, 15);
    FDetailsLabel->SetVertTextAlign(vxTextAlignCenter);
    FDetailsLabel->SetText(TranslateText("show details"));
    FDetailsLabel->SetHitTest(true);
    FDetailsLabel->SetOnClick([this](TObject*) { ToggleDetails(); });
    auto* glyph = MakeIn<TvxCircle>(FDetails);
    glyph->SetBounds(4, 2, 16, 16);
    glyph->Fill()->SetColor("#FF818181");
    glyph->Stroke()->SetStyle(vxBrushNone);

    FInfoText->SetVisible(false);
    FInfoText->SetText("");
    SetDlgType(2);
}

void TfraTaskDialog::BeforeDestruction() {
    FRows.clear();
    FAccelerators.clear();
    TvxSceneForm::BeforeDestruction();
}

void TfraTaskDialog::SetLabelText(TvxLabel* Label, const std::string& Value, float MinHeight) {
    bool markup = IsMarkup(Value);
    Label->SetPaintType(markup ? vxHTML : vxNormal);
    Label->SetText(markup ? Value.substr(5) : Value);
    Label->SetHeight(std::max(MinHeight, TextHeightOf(Label)));
}

void TfraTaskDialog::SetText(const std::string& Value) {
    SetLabelText(FText, Value, 0);
    FText->SetHeight(std::max(37.0f, FText->Height() + 10));
}

void TfraTaskDialog::SetSubText(const std::string& Value) { SetLabelText(FSubText, Value, 30); }

void TfraTaskDialog::SetInfoText(const std::string& Value) {
    SetLabelText(FInfoText, Value, 30);
    FDetails->SetVisible(!FInfoText->Text().empty());
}

std::string TfraTaskDialog::Text() const { return FText->Text(); }
std::string TfraTaskDialog::SubText() const { return FSubText->Text(); }
std::string TfraTaskDialog::InfoText() const { return FInfoText->Text(); }

void TfraTaskDialog::SetDlgType(int Value) {
    FDlgType = Value;
    for (int i = 0; i < 4; ++i) FIcons[i]->SetVisible(i == Value);
}

void TfraTaskDialog::SetButtons(TMsgDlgButtons Value) {
    if (Value == FButtons) return;
    FButtons = Value;
    BuildButtons();
}

void TfraTaskDialog::SetCheckText(const std::string& Value) {
    FCheckBox->SetText(Value);
    FCheckBox->SetVisible(!Value.empty());
}

void TfraTaskDialog::SetChecked(bool Value) { FCheckBox->SetIsChecked(Value); }
bool TfraTaskDialog::Checked() const { return FCheckBox->IsChecked(); }

void TfraTaskDialog::SetCustomButtons(const TomCustomButtons& Rows, const TomCustomButtons& CheckedRows) {
    bool hasDefault = std::any_of(FRows.begin(), FRows.end(), [](const TomCustomButton& r) { return r.IsDefault; });
    for (TomCustomButton row : Rows) {
        if (row.IsDefault && hasDefault) row.IsDefault = false;
        hasDefault = hasDefault || row.IsDefault;
        FRows.push_back(row);
    }
    BuildRows();
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRowCheckBoxes[i])
            FRowCheckBoxes[i]->SetIsChecked(std::any_of(CheckedRows.begin(), CheckedRows.end(), [&](const TomCustomButton& c) {
                return c.ModalResult == FRows[i].ModalResult;
            }));
}

void TfraTaskDialog::GetCheckedRows(TomCustomButtons& List) const {
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRowCheckBoxes[i] && FRowCheckBoxes[i]->IsChecked()) List.push_back(FRows[i]);
}

bool TfraTaskDialog::IsDialogKey(uint16_t, lcl::TShiftState) { return false; }

void TfraTaskDialog::AddAccelerator(const std::string& Caption, TObject* Control) {
    char32_t letter = 0, last = 0;
    for (char32_t c : Utf8CodePoints(Caption)) {
        last = UpperChar(c);
        if (last == U' ' || letter) continue;
        bool taken = std::any_of(FAccelerators.begin(), FAccelerators.end(),
                                 [&](const auto& a) { return a.first == last; });
        if (!taken) letter = last;
    }
    if (!letter) letter = last;
    if (letter) FAccelerators.emplace_back(letter, Control);
}

char32_t TfraTaskDialog::AcceleratorOf(TObject* Control) const {
    for (const auto& a : FAccelerators)
        if (a.second == Control) return a.first;
    return 0;
}

void TfraTaskDialog::ClearButtons() {
    for (TvxPathButton* button : FButtonList) button->Free();
    FButtonList.clear();
    FFocusFrame = nullptr;
    FAccelerators.clear();
}

void TfraTaskDialog::BuildButtons() {
    ClearButtons();
    float x = FToolbar->Width() - 8;
    for (int kind = mbClose; kind >= mbYes; --kind) {
        if (!FButtons.Contains(static_cast<TMsgDlgBtn>(kind))) continue;
        auto* button = MakeIn<TvxPathButton>(FToolbar);
        button->SetText(ButtonCaption(kind));
        button->SetTag(ModalResultOfButton(static_cast<TMsgDlgBtn>(kind)));
        button->SetBounds(x - 80 - 5, FDetails->Position()->Y(), 80, 26);
        // The frame answers every key itself; a focused button would take Enter first.
        button->SetCanFocused(false);
        button->SetOnClick([this](TObject* sender) { CloseWith(static_cast<TModalResult>(static_cast<TvxObject*>(sender)->Tag())); });
        x = button->Position()->X();
        FButtonList.push_back(button);
        AddAccelerator(button->Text(), button);
    }
    // Rows built before keep their letters after the buttons'.
    for (size_t i = 0; i < FRowLabels.size(); ++i) AddAccelerator(FRows[i].Caption, FRowLabels[i]);
    MarkDefaultButton();
}

void TfraTaskDialog::MarkDefaultButton() {
    if (FFocusFrame) {
        FFocusFrame->Free();
        FFocusFrame = nullptr;
    }
    int32_t result = DefaultResult();
    for (TvxPathButton* button : FButtonList) {
        if (button->Tag() != result) continue;
        FFocusFrame = MakeIn<TvxRectangle>(button);
        FFocusFrame->SetAlign(vaClient);
        FFocusFrame->Padding()->SetLeft(3);
        FFocusFrame->Padding()->SetTop(3);
        FFocusFrame->Padding()->SetRight(3);
        FFocusFrame->Padding()->SetBottom(4);
        FFocusFrame->Fill()->SetStyle(vxBrushNone);
        FFocusFrame->Stroke()->SetColor("#A0303030");
        FFocusFrame->SetxRadius(2);
        FFocusFrame->SetyRadius(2);
        FFocusFrame->SetHitTest(false);
        break;
    }
}

void TfraTaskDialog::ClearRows() {
    FRowCheckBoxes.clear();
    for (TvxRectangle* row : FRowList) row->Free();
    FRowList.clear();
    for (TObject* label : FRowLabels)
        std::erase_if(FAccelerators, [label](const auto& a) { return a.second == label; });
    FRowLabels.clear();
}

void TfraTaskDialog::BuildRows() {
    ClearRows();
    Owned<TvxBitmap> arrow(vxBitmapFromResource("TaskRowArrow"));
    float y = FCustom->Padding()->Top();
    for (size_t i = 0; i < FRows.size(); ++i) {
        const TomCustomButton& entry = FRows[i];
        auto* row = MakeIn<TvxRectangle>(FCustom);
        row->SetBounds(3, y, FCustom->Width() - 3, RowHeight);
        row->Fill()->SetStyle(vxBrushNone);
        row->Stroke()->SetColor(entry.IsDefault ? RowStrokeDefault : RowStroke);
        row->SetTag(entry.IsDefault ? 1 : 0);
        row->SetOnMouseEnter([row](TObject*) { row->AnimateColor("Stroke.Color", RowStrokeHover, 0.2f); });
        row->SetOnMouseLeave([row](TObject*) {
            row->AnimateColor("Stroke.Color", row->Tag() == 1 ? RowStrokeDefault : RowStrokeLeft, 0.2f);
        });
        TvxCheckBox* box = nullptr;
        if (entry.IsCheckBox) {
            box = MakeIn<TvxCheckBox>(row);
            box->SetBounds(5, 8, 24, 24);
            box->SetCanFocused(false);
        } else {
            auto* glyph = MakeIn<TvxImage>(row);
            glyph->SetBounds(5, 8, 24, 24);
            glyph->SetBitmap(arrow.get());
            glyph->SetOnClick([this, i](TObject*) { RowClicked(i); });
        }
        auto* label = MakeLabel(row, 14, vxFontRegular, "#FFFFFFFF");
        label->SetBounds(34, 0, row->Width() - 34, RowHeight);
        label->SetVertTextAlign(vxTextAlignCenter);
        bool markup = IsMarkup(entry.Caption);
        label->SetPaintType(markup ? vxHTML : vxNormal);
        label->SetText(markup ? entry.Caption.substr(5) : entry.Caption);
        label->SetHitTest(true);
        label->SetOnClick([this, i](TObject*) { RowClicked(i); });
        FRowList.push_back(row);
        FRowCheckBoxes.push_back(box);
        FRowLabels.push_back(label);
        AddAccelerator(entry.Caption, label);
        y += RowHeight;
    }
    FCustom->SetHeight(static_cast<float>(FRows.size()) * RowHeight + FCustom->Padding()->Top() +
                       FCustom->Padding()->Bottom());
    MarkDefaultButton();
}

void TfraTaskDialog::RowClicked(size_t Row) {
    if (Row >= FRows.size() || (Row < FRowList.size() && !FRowList[Row]->Enabled())) return;
    if (FRowCheckBoxes[Row]) {
        FRowCheckBoxes[Row]->SetIsChecked(!FRowCheckBoxes[Row]->IsChecked());
        return;
    }
    CloseWith(FRows[Row].ModalResult);
}

int32_t TfraTaskDialog::DefaultResult() const {
    for (const TomCustomButton& row : FRows)
        if (row.IsDefault) return row.ModalResult;
    for (TvxPathButton* button : FButtonList)
        if (button->Tag() == mrOk || button->Tag() == mrYes) return static_cast<int32_t>(button->Tag());
    if (!FButtonList.empty()) return static_cast<int32_t>(FButtonList.front()->Tag());
    return NoDefaultResult;
}

void TfraTaskDialog::CloseWith(TModalResult Result) { Finalize(Result); }

void TfraTaskDialog::SelectRow(int Delta) {
    if (FRows.empty()) return;
    int count = static_cast<int>(FRows.size());
    int current = 0;
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (FRows[i].IsDefault) {
            current = i;
            found = true;
            break;
        }
    int next = found ? ((current + Delta) % count + count) % count : 0;
    FRows[current].IsDefault = false;
    FRowList[current]->SetTag(0);
    FRowList[current]->Stroke()->SetColor(RowStrokeLeft);
    FRows[next].IsDefault = true;
    FRowList[next]->SetTag(0);
    FRowList[next]->Stroke()->SetColor(RowStrokeHover);
    MarkDefaultButton();
}

void TfraTaskDialog::CopyText(const std::string& Text) {
    Clipboard()->SetAsText(Text);
    Beep();
}

std::string TfraTaskDialog::DialogText() const {
    const std::string crlf = "\r\n";
    std::string text = Caption() + crlf + std::string(Utf8Length(Caption()), '-') + crlf + Text();
    if (!SubText().empty()) text += crlf + crlf + SubText();
    if (!InfoText().empty()) text += crlf + crlf + InfoText();
    if (!FRows.empty()) {
        text += crlf;
        for (const TomCustomButton& row : FRows) text += crlf + row.Caption;
    }
    if (FCheckBox->Visible())
        text += crlf + crlf + "[" + (FCheckBox->IsChecked() ? "x" : " ") + "] " + FCheckBox->Text();
    if (!FButtonList.empty()) {
        text += crlf + crlf;
        for (auto it = FButtonList.rbegin(); it != FButtonList.rend(); ++it) text += "[" + (*it)->Text() + "]  ";
    }
    return text;
}

void TfraTaskDialog::ToggleDetails() {
    // The window grows by the details and their spacing, and shrinks back.
    FDetailsShown = !FDetailsShown;
    FInfoText->SetVisible(FDetailsShown);
    FDetailsLabel->SetText(DetailsCaption());
    LayoutContent();
}

std::string TfraTaskDialog::DetailsCaption() const {
    if (FDetailsShown) return FCollapseCaption.empty() ? TranslateText("hide details") : FCollapseCaption;
    return FExpandCaption.empty() ? TranslateText("show details") : FExpandCaption;
}

void TfraTaskDialog::SetDetailsCaptions(const std::string& Expand, const std::string& Collapse) {
    FExpandCaption = Expand;
    FCollapseCaption = Collapse;
    FDetailsLabel->SetText(DetailsCaption());
}

TvxProgressBar* TfraTaskDialog::ShowProgressBar(float Min, float Max) {
    if (!FProgress) {
        FProgress = MakeIn<TvxProgressBar>(FMain);
        FProgress->SetHeight(ProgressHeight);
    }
    FProgress->SetMin(Min);
    FProgress->SetMax(Max);
    FProgress->SetValue(Min);
    return FProgress;
}

void TfraTaskDialog::EnableResult(int32_t Result, bool Enable) {
    for (TvxPathButton* button : FButtonList)
        if (button->Tag() == Result) button->SetEnabled(Enable);
    for (size_t i = 0; i < FRows.size() && i < FRowList.size(); ++i)
        if (FRows[i].ModalResult == Result) FRowList[i]->SetEnabled(Enable);
}

void TfraTaskDialog::LayoutContent() {
    bool hasSub = !FSubText->Text().empty();
    bool hasRows = !FRows.empty();
    FSubText->SetVisible(hasSub);
    FDetails->SetVisible(!FInfoText->Text().empty());
    float y = FText->Position()->Y() + FText->Height() + 3;
    float h = FText->Height() + FText->Position()->Y() + (hasSub ? FSubText->Height() + 10 : 0) + ToolbarHeight;
    if (hasSub) {
        FSubText->SetBounds(88, y, 384, FSubText->Height());
        y += FSubText->Height() + 10;
    }
    if (FProgress) {
        FProgress->SetBounds(88, y, 384, ProgressHeight);
        y += ProgressHeight + 10;
        h += ProgressHeight + 10;
    }
    FCustom->SetVisible(hasRows);
    if (hasRows) {
        h += FCustom->Height() + 10;
        FCustom->SetBounds(88, hasSub ? y : FText->Position()->Y() + FText->Height() + 3, 384, FCustom->Height());
        y = FCustom->Position()->Y() + FCustom->Height() + 10;
    }
    FInfoText->SetBounds(88, y, 384, FInfoText->Height());
    h = std::max(150.0f, h);
    if (FDetailsShown) h += FInfoText->Height() + 10;
    FMain->SetHeight(std::max(h - ToolbarHeight, FIcon->Position()->Y() + FIcon->Height()));
    FCheckBox->SetBounds(13, FDetails->Visible() ? 29 : 8, 285, 40);
    lcl::TRect monitor = DisplayMonitorBounds(DisplayMonitorOfForm(this));
    float most = std::max(150.0f, monitor.Height() * 0.8f);
    int height = static_cast<int>(std::nearbyint(std::clamp(h, 150.0f, most) + 0.5f));
    int top = static_cast<int>(std::nearbyint(monitor.Top + monitor.Height() / 2.0 - height / 2.0));
    SetBounds(Left(), top, Width(), height);
}

TModalResult TfraTaskDialog::ShowModal() {
    if (TvxCustomScene* scene = Scene())
        scene->SetOnSceneKeyUp([this](TObject* S, uint16_t& K, lcl::TShiftState Sh, bool& H) { SceneKeyUp(S, K, Sh, H); });
    FCheckBox->SetVisible(!FCheckBox->Text().empty());
    LayoutContent();
    MarkDefaultButton();
    return TvxSceneForm::ShowModal();
}

void TfraTaskDialog::SceneKeyUp(TObject*, uint16_t& Key, lcl::TShiftState Shift, bool& Handled) {
    // Keys meant for the window below (released within 300 ms of showing) do nothing.
    bool early = CurrentTick() <= ShownTime() + 300;
    if (Key == VK_ESCAPE) {
        Key = 0;
        Handled = true;
        if (!early) CloseWith(mrCancel);
        return;
    }
    if (Key == VK_RETURN) {
        Key = 0;
        Handled = true;
        int32_t result = DefaultResult();
        if (!early && result != NoDefaultResult) CloseWith(result);
        return;
    }
    if ((Key == VK_UP || Key == VK_DOWN) && !FRows.empty()) {
        SelectRow(Key == VK_DOWN ? 1 : -1);
        Handled = true;
        return;
    }
    if (Key == 'C' && Shift == lcl::TShiftState{lcl::ssCtrl}) {
        CopyText(DialogText());
        Handled = true;
        return;
    }
    if (!((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'))) return;
    char32_t letter = static_cast<char32_t>(Key);
    for (const auto& [accelerator, control] : FAccelerators) {
        if (accelerator != letter) continue;
        Handled = true;
        for (size_t i = 0; i < FRowLabels.size(); ++i)
            if (FRowLabels[i] == control) {
                RowClicked(i);
                return;
            }
        if (auto* button = dynamic_cast<TvxPathButton*>(control); button && button->Enabled())
            CloseWith(static_cast<TModalResult>(button->Tag()));
        return;
    }
}

} // namespace zf
