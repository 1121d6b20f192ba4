/*
 * Shows recipe previews as cells of a list box, under a header whose double click folds the list
 * away. The list creates the cells and derives their size from the source image and the column
 * count; each cell fits its picture into the space above its title. A cell's recipe is applied
 * either directly or through the preset service, which receives copies together with the cell's
 * handle and a ticket. Paint then draws the finished preview with mask, rounded corners and
 * border. Selecting a cell passes its recipe to the list's OnSelect handler.
 */
#include "viewer/presets/image_presets.h"

#include <algorithm>
#include <cmath>

#include "controls/mac_text_box.h"
#include "effects/batch/recipe_apply.h"
#include "effects/recipes/recipe.h"
#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "imaging/bitmap32.h"
#include "vector/controls/tracks.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/brush_bitmap.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/gradient.h"
#include "vector/scene/background.h"
#include "viewer/presets/preset_service.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxImagePreset)
ZF_IMPLEMENT_CLASS(TvxImagePresetList)

// --- one cell -----------------------------------------------------------------------------------------------

void TvxImagePreset::AfterConstruction() {
    TvxMacListBoxItem::AfterConstruction();
    SetWidth(300);
    SetHeight(200);
    SetDragMode(vxDragManual);
    FRecipe = Create<TRecipe>();
    FPreview = Create<TvxBitmap32>();
    FPreview->SetSize(300, 200);
    FSourceBitmap = Create<TvxBitmap32>();
    FMask = Create<TvxBitmap>(0, 0);
    FBorder = Create<TvxBrush>(vxBrushNone, TvxColor(0xFF000000));
    FBorder->SetOnChanged([this](TObject*) { Repaint(); });
    FScale = Create<TvxPosition>(TvxPoint{1, 1});
    FScale->SetOnChange([this](TObject*) {
        SetBounds(Position()->X(), Position()->Y(), Width(), Height());
        Repaint();
    });
    // The title is created anew for each cell and therefore not stored. It ignores the mouse, so
    // that clicks on it are not caught there.
    FTitle = Create<TvxMacTextBox>(this);
    FTitle->SetStored(false);
    FTitle->SetLocked(true);
    FTitle->SetBounds(0, 0, 100, 18);
    FTitle->SetAlign(vaBottom);
    FTitle->SetxRadius(9);
    FTitle->SetyRadius(9);
    FTitle->SetText(Name());
    FTitle->SetHitTest(false);
    FTitle->Fill()->SetStyle(vxBrushSolid);
    FTitle->Fill()->SetColor("#FF202020");
    FTitle->Stroke()->SetStyle(vxBrushNone);
    FTitle->Padding()->SetLeft(2);
    FTitle->Padding()->SetRight(2);
    FTitle->SetOnPaint([this](TObject*, TvxCanvas*, const TvxRect&) { PaintUseCount(); });
    FTitle->SetOnResized([this](TObject*) { UpdateImageRect(); });
    AddObject(FTitle);
}

// The title's handlers capture this cell, so they are cut before the inherited teardown can
// trigger them. Scale and border lose theirs just before they are freed. With FTitle null, GetText
// falls back to the inherited text.
void TvxImagePreset::BeforeDestruction() {
    FOnRender = nullptr;
    if (FTitle) {
        FTitle->SetOnPaint(nullptr);
        FTitle->SetOnResized(nullptr);
    }
    TvxMacListBoxItem::BeforeDestruction();
    FTitle = nullptr;
    FreeAndNil(FSourceBitmap);
    FreeAndNil(FRecipe);
    FreeAndNil(FMask);
    FreeAndNil(FPreview);
    if (FScale) FScale->SetOnChange(nullptr);
    FreeAndNil(FScale);
    if (FBorder) FBorder->SetOnChanged(nullptr);
    FreeAndNil(FBorder);
}

void TvxImagePreset::SetMask(TvxBitmap* Value) {
    if (Value) FMask->Assign(Value);
    else FMask->SetSize(0, 0);
    Repaint();
}

void TvxImagePreset::SetBorderThickness(float Value) {
    if (Value == FBorderThickness) return;
    FBorderThickness = Value;
    Repaint();
}
void TvxImagePreset::SetBorderCap(TvxStrokeCap Value) {
    FBorderCap = Value;
    Repaint();
}
void TvxImagePreset::SetBorderDash(TvxStrokeDash Value) {
    FBorderDash = Value;
    Repaint();
}
void TvxImagePreset::SetBorderJoin(TvxStrokeJoin Value) {
    FBorderJoin = Value;
    Repaint();
}
void TvxImagePreset::SetXRadius(float Value) {
    if (Value == FXRadius) return;
    FXRadius = Value;
    Repaint();
}
void TvxImagePreset::SetYRadius(float Value) {
    if (Value == FYRadius) return;
    FYRadius = Value;
    Repaint();
}

std::string TvxImagePreset::GetText() const { return FTitle ? FTitle->Text() : TvxMacListBoxItem::GetText(); }

void TvxImagePreset::SetText(const std::string& Value) {
    TvxMacListBoxItem::SetText(Value);
    if (FTitle) FTitle->SetText(Value);
}

// The list is the cell's owner, not its parent: AddPreset creates the cell with the list as owner
// but adds it to the inner list box.
TvxImagePresetList* TvxImagePreset::List() const { return dynamic_cast<TvxImagePresetList*>(Owner()); }

void TvxImagePreset::SetUseCount(int Value) {
    if (Value == FUseCount) return;
    FUseCount = Value;
    Repaint();
}

// Only the change to true repaints. When a new render is queued, the last drawn picture can stay
// on screen until something else causes a paint.
void TvxImagePreset::SetRendered(bool Value) {
    if (Value == FRendered) return;
    FRendered = Value;
    if (Value) Repaint();
}

// The flag matters to cells with an OnRender handler, which Paint then calls. It does not queue
// the recipe again; that takes RequestRender.
void TvxImagePreset::InvalidatePreview() {
    FNeedsRender = true;
    Repaint();
}

void TvxImagePreset::Realign() {
    TvxMacListBoxItem::Realign();
    UpdateImageRect();
}

void TvxImagePreset::UpdateImageRect() {
    if (IsDestroying() || !FPreview) return;
    // A cell of 300 by 200 with no top padding and a title 18 high gets the picture area 3, 3 to
    // 296, 178. This has to be repeated whenever the cell or its title changes size.
    FImageRect = {3, Padding()->Top() + 3, Width() - 1 - 3, Height() - 1 - 3};
    if (FTitle) FImageRect.Bottom -= FTitle->Height();
    FDrawRect = {0, 0, float(FPreview->Width()) - 1, float(FPreview->Height()) - 1};
    vxFitRect(FDrawRect, FImageRect);
}

void TvxImagePreset::RequestRender() {
    // A cell with an OnRender handler gets its picture in Paint, so its recipe is not applied
    // here.
    if (FOnRender || !FPreview || !FRecipe || FPreview->IsEmpty()) return;
    if (FRecipe->IsEmpty()) {
        SetRendered(true);
        return;
    }
    TvxImagePresetList* list = List();
    if (list && list->UseService()) {
        SetRendered(false);
        // Copies only: the worker never sees the live preview, and the result finds the cell by its handle.
        auto* data = Create<TcvElement>(nullptr);
        data->SetProp("Cell", Variant(ObjectHandle(this)));
        // Each request raises the ticket, so a result that carries a lower number can be
        // recognised as belonging to an older request.
        data->SetProp("Ticket", Variant(++FRenderTicket));
        // Setting an empty string creates the named element. It is then marked as binary, before
        // the streams below write into it.
        for (const char* name : {"Recipe", "Preview"}) {
            data->SetProp(name, Variant(std::string()));
            data->Elements()->FindNamed(name)->SetIsBinary(true);
        }
        FRecipe->SaveToStream(data->Elements()->FindNamed("Recipe")->BinaryValue());
        FPreview->SaveToStream(data->Elements()->FindNamed("Preview")->BinaryValue());
        ImagePresetService()->QueueElement(data, TvxImagePresetHandler::StaticClass(), ImagePresetQueue, true,
                                           false, false);
        return;
    }
    ++FRenderTicket; // a result still on its way is older than this one
    // The recipe works on FPreview itself, so a second call would process the already processed
    // picture. FPreview needs a fresh picture before each request.
    ApplyToBitmap(FRecipe, FPreview);
    Repaint();
}

void TvxImagePreset::Paint() {
    TvxMacListBoxItem::Paint();
    TvxImagePresetList* list = List();
    TvxCanvas* canvas = Canvas();
    if (!canvas || !list || !list->ListBox() || FPreview->IsEmpty()) return;
    if (list->UseService() && !FRendered) return;
    // Masking works on this copy, so FPreview stays unmasked and a changed mask can be applied
    // again from the full picture.
    auto shown = MakeOwned<TvxBitmap32>();
    if (FNeedsRender && FOnRender) {
        shown->Assign(FSourceBitmap);
        FOnRender(this, shown.get());
        FPreview->Assign(shown.get());
    } else {
        shown->Assign(FPreview);
        if (!FMask->IsEmpty()) shown->ApplyMask(FMask);
    }
    TvxRect d{0, 0, float(shown->Width()), float(shown->Height())};
    vxFitRect(d, FImageRect);
    FDrawRect = d;
    // The product is zero if either radius is zero, so rounding needs both.
    if (FXRadius * FYRadius != 0) DrawRounded(canvas, shown.get(), d);
    else
        canvas->DrawBitmap(shown.get(), {0, 0, float(shown->Width()), float(shown->Height())}, d, AbsoluteOpacity(),
                           false, 0);
    if (FBorder->Style() != vxBrushNone) {
        canvas->Stroke()->Assign(FBorder);
        canvas->SetStrokeThickness(FBorderThickness);
        canvas->SetStrokeCap(FBorderCap);
        canvas->SetStrokeDash(FBorderDash);
        canvas->SetStrokeJoin(FBorderJoin);
        // A stroke is centred on its line. Growing the rectangle by half the thickness, 2 for a
        // border of 4, places the whole border outside the picture.
        canvas->DrawRect(vxInflatedRect(d, FBorderThickness / 2, FBorderThickness / 2), FXRadius, FYRadius,
                         AllCorners, AbsoluteOpacity(), vxCornerRound);
    }
    // Cleared only at the end: a paint that returned early above leaves the flag set, and the next
    // complete paint does the rendering.
    FNeedsRender = false;
}

void TvxImagePreset::DrawRounded(TvxCanvas* Canvas, TvxBitmap* Shown, const TvxRect& D) {
    // The extra 1 covers a fractional size: 99.6 becomes 100. The result is drawn into a rectangle
    // of exactly w by h, so it is not scaled a second time.
    const int w = int(vxRectWidth(D)) + 1, h = int(vxRectHeight(D)) + 1;
    if (w <= 1 || h <= 1) return;
    auto off = MakeOwned<TvxBitmap>(w, h);
    off->Clear(0);
    TvxCanvas* c = off->Canvas();
    if (!c || !c->BeginScene()) return;
    // The preview stretched over the rounded rectangle, so its corners stay see-through.
    c->Fill()->SetStyle(vxBrushBitmap);
    c->Fill()->Bitmap()->SetWrapMode(vxWrapTileStretch);
    c->Fill()->Bitmap()->SetBitmap(Shown);
    c->FillRect({0, 0, float(w), float(h)}, FXRadius, FYRadius, AllCorners, 1, vxCornerRound);
    c->EndScene();
    Canvas->DrawBitmap(off.get(), {0, 0, float(w), float(h)}, {D.Left, D.Top, D.Left + w, D.Top + h},
                       AbsoluteOpacity(), false, 0);
}

void TvxImagePreset::PaintUseCount() {
    if (FUseCount <= 0 || !FTitle) return;
    TvxCanvas* canvas = FTitle->Canvas();
    if (!canvas) return;
    // The badge is a circle at the title's right end: in a title of 100 by 18 the square runs from
    // 82 to 100, and after the inset of 2 from 84 to 98.
    TvxRect r = FTitle->LocalRect();
    r.Left = r.Right - FTitle->Height();
    r = vxInflatedRect(r, -2, -2);
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetColor("#CCFF9000");
    canvas->FillEllipse(r, AbsoluteOpacity());
    canvas->Fill()->SetColor("#FFFFFFFF");
    canvas->Font()->Assign(FTitle->Font());
    canvas->Font()->SetSize(9);
    canvas->FillText(r, r, std::to_string(FUseCount), false, AbsoluteOpacity(), vxTextAlignCenter,
                     vxTextAlignCenter);
}

// --- the list -----------------------------------------------------------------------------------------------

void TvxImagePresetList::AfterConstruction() {
    TvxControl::AfterConstruction();
    SetDragMode(vxDragManual);
    FThumbnail = Create<TvxBitmap32>();
    FHeader = Create<TvxMacTextBox>(this);
    FHeader->SetStored(false);
    FHeader->SetLocked(true);
    FHeader->SetBounds(0, 0, 90, 21);
    FHeader->SetAlign(vaMostTop);
    FHeader->SetText(Name());
    FHeader->SetHitTest(true);
    FHeader->FontFill()->SetColor("#FF000000");
    FHeader->Stroke()->SetStyle(vxBrushNone);
    FHeader->Fill()->SetStyle(vxBrushGradient);
    FHeader->Fill()->Gradient()->Points()->Clear();
    FHeader->Fill()->Gradient()->Points()->AddPoint("#FFC48433", 0);
    FHeader->Fill()->Gradient()->Points()->AddPoint("#7FFE9001", 1);
    // A Y other than 0 means the list is folded away. Opening shows the content before the slide,
    // as it would otherwise move unseen; closing uses the waiting animation, so that the content
    // is hidden after the slide. FContent clips its children, which keeps the moving list off the
    // header.
    FHeader->SetOnDblClick([this](TObject*) {
        if (!FListBox || !FContent) return;
        const float h = FListBox->Height();
        if (FListBox->Position()->Y() != 0) {
            FContent->SetVisible(true);
            FListBox->Position()->SetY(-h);
            FListBox->AnimateFloat("Position.Y", 0, 0.3f);
        } else {
            FListBox->Position()->SetY(0);
            FListBox->AnimateFloatWait("Position.Y", -h, 0.3f);
            FContent->SetVisible(false);
        }
    });
    AddObject(FHeader);
    FContent = Create<TvxLayout>(this);
    FContent->SetStored(false);
    FContent->SetLocked(true);
    FContent->SetClipChildren(true);
    FContent->SetAlign(vaClient);
    FContent->SetHitTest(false);
    AddObject(FContent);
    FListBox = Create<TvxMacListBox>(this);
    FListBox->SetStored(false);
    FListBox->SetLocked(true);
    FListBox->SetAlign(vaClient);
    FListBox->SetColumns(FColumns);
    FListBox->SetHitTest(true);
    FListBox->SetShowSelection(true);
    FListBox->Fill()->SetStyle(vxBrushNone);
    FListBox->SetOnClick([this](TObject*) { ListClick(); });
    // In click mode 1 a selection is reported by ListClick instead, so one click does not report
    // twice, and a repeated click on the selected cell still counts.
    FListBox->SetOnChange([this](TObject*) {
        if (FClickMode == 1) return;
        FListBox->Repaint();
        DoSelect();
    });
    FContent->AddObject(FListBox);
    UpdateLayout();
}

void TvxImagePresetList::BeforeDestruction() {
    FOnSelect = nullptr;
    if (FListBox) {
        FListBox->SetOnClick(nullptr);
        FListBox->SetOnChange(nullptr);
    }
    if (FHeader) FHeader->SetOnDblClick(nullptr);
    TvxControl::BeforeDestruction();
    FreeAndNil(FThumbnail);
    FHeader = nullptr;
    FContent = nullptr;
    FListBox = nullptr;
}

// FSelected and FUsedNames hold plain pointers to cells. DoSelect and ListClick ask for this
// notice with FreeNotification, so a destroyed cell is dropped from both, including all its
// repeated entries.
void TvxImagePresetList::Notification(TComponent* AComponent, TOperation Operation) {
    TvxControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSelected) FSelected = nullptr;
    std::erase_if(FUsedNames, [AComponent](const auto& used) { return used.second == AComponent; });
}

// Only the pointer is kept, and UpdateLayout reads the image on every layout. It has to outlive
// the list or be replaced by null first.
void TvxImagePresetList::SetSourceImage(TvxBitmap32* Value) {
    FSourceImage = Value;
    UpdateLayout();
}

void TvxImagePresetList::SetColumns(int Value) {
    // UpdateLayout divides by the column count, so it must be at least 1.
    FColumns = std::max(1, Value);
    if (FListBox) FListBox->SetColumns(FColumns);
    UpdateLayout();
}

TvxImagePreset* TvxImagePresetList::AddPreset() {
    auto* cell = Create<TvxImagePreset>(this);
    cell->SetStored(false);
    cell->SetLocked(true);
    cell->SetHitTest(false);
    cell->SetVisible(true);
    if (FListBox) {
        cell->SetBounds(0, 0, FListBox->ItemWidth(), FListBox->ItemHeight());
        FListBox->AddObject(cell);
    }
    return cell;
}

void TvxImagePresetList::DoSelect() {
    if (IsUpdating() || !FListBox) return;
    auto* cell = dynamic_cast<TvxImagePreset*>(FListBox->Selected());
    if (!cell) return;
    FSelected = cell;
    cell->FreeNotification(this);
    if (FOnSelect) FOnSelect(this, cell->Recipe());
}

void TvxImagePresetList::ListClick() {
    if (FClickMode != 1 || !FListBox) return;
    auto* cell = dynamic_cast<TvxImagePreset*>(FListBox->Selected());
    if (!cell) return;
    cell->SetUseCount(cell->UseCount() + 1);
    // Each click adds an entry, so the names stay in click order and one cell can appear several
    // times.
    FUsedNames.emplace_back(cell->GetText(), cell);
    cell->FreeNotification(this);
    FListBox->Repaint();
    DoSelect();
}

void TvxImagePresetList::Realign() {
    TvxControl::Realign();
    UpdateLayout();
}

// UpdateLayout does nothing during an update, so the changes made meanwhile are laid out here.
void TvxImagePresetList::EndUpdate() {
    TvxControl::EndUpdate();
    UpdateLayout();
}

void TvxImagePresetList::UpdateLayout() {
    if (IsUpdating() || !FListBox || !FContent) return;
    TvxScrollBar* bar = FListBox->VScrollBar();
    // While the scroll bar is missing or hidden, 16 is kept free in its place.
    const float avail = FContent->Width() - (bar && bar->Visible() ? bar->Width() : 16);
    float w, h;
    if (FSourceImage && !FSourceImage->IsEmpty()) {
        w = float(FSourceImage->Width());
        h = float(FSourceImage->Height());
    } else {
        w = avail / float(FColumns);
        h = w * 4 / 3;
    }
    if (w * h <= 0) return;
    FListBox->BeginUpdate();
    const float itemWidth = avail / float(FColumns) - 4;
    FListBox->SetItemWidth(itemWidth);
    // With 308 available, two columns and a source of 1200 by 800, a cell is 308 / 2 - 4 = 150
    // wide and 100 + 18 = 118 high, where 18 is the title's height. The thumbnail below becomes
    // 150 by 100.
    FListBox->SetItemHeight(h / w * itemWidth + 18);
    FListBox->EndUpdate();
    if (FSourceImage && !FSourceImage->IsEmpty() && itemWidth >= 1) {
        FThumbnail->SetSize(int(itemWidth), int(h * itemWidth / w));
        FThumbnail->Clear(0);
        FThumbnail->Canvas()->DrawBitmap(FSourceImage, {0, 0, w, h},
                                         {0, 0, float(FThumbnail->Width()), float(FThumbnail->Height())}, 1, false,
                                         0);
    }
    // The cells' picture areas depend on the item size set above, so each one is recomputed last.
    for (int i = 0; i < FListBox->Count(); ++i)
        if (auto* cell = dynamic_cast<TvxImagePreset*>(FListBox->Items(i))) cell->Realign();
}

} // namespace zf
