// The balloon's shape picker (the shape libraries of the resource folder), the mask brush section of a
// clip-art layer, the hidden tool chooser with the brush colour, and the info panel with its "Add Item" menu.
#include <algorithm>
#include <cmath>

#include "layers/balloon_layer.h"
#include "layers/balloon_library.h"
#include "layers/brush_tools.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/mask_brush.h"
#include "composer/main_window.h"
#include "framework/translation.h"
#include "layers/vector_layer.h"
#include "platform/lcl/application.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/menus.h"
#include "rtl/string_list.h"
#include "controls/mac_list_box.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/dials.h"
#include "vector/controls/memo.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/tracks.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/scene/background.h"
#include "vector/scene/image_object.h"
#include "vector/scene/path_object.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"
#include "composer/scene_parts.h"

namespace zf {

namespace {

// Cell size of the shape list. PaintShapeItem derives the outline box from it, LoadShapeLibrary
// the cell and list widths, and ShapeButtonClick the size of the opened list, so a change here
// carries through to all three.
constexpr float kShapeItemWidth = 80;
constexpr float kShapeItemHeight = 60;

TvxText* AddCaption(TComponent* Owner, TvxVisualObject* Parent, const std::string& Text, float X, float Y, float W,
                    float H) {
    auto* t = AddLabel(Owner, Parent, Text, X, Y, W, H, 11);
    t->SetWordWrap(true);
    return t;
}

// A shape item shows its outline fitted into a 4:3 box of the item's height less 6, centred, with the
// library's light-blue gradient.
void PaintShapeItem(TvxMacListBoxItem* Item, TvxCanvas* Canvas, const TvxRect& ARect) {
    // The outline arrives as path text in the item's TagString, where LoadShapeLibrary put it. An
    // item without one stays blank.
    const std::string& path = Item->TagString();
    if (path.empty()) return;
    TvxPathData data;
    data.SetData(path);
    // With an item 60 high, h is 54 and w is 72. In an 80 by 60 rectangle at the origin that gives
    // left 4 and top 3, and the half-pixel inset makes the box run from 4.5 to 75.5 across and 3.5
    // to 56.5 down, so the one-pixel outline falls on whole pixels.
    const float h = kShapeItemHeight - 6, w = h * 4 / 3;
    const float left = ARect.Left + (vxRectWidth(ARect) - w) / 2, top = ARect.Top + (vxRectHeight(ARect) - h) / 2;
    const TvxRect box{left + 0.5f, top + 0.5f, left + w - 0.5f, top + h - 0.5f};
    auto fill = MakeOwned<TvxBrush>(vxBrushGradient, 0);
    fill->Gradient()->SetStyle(vxLinearGradient);
    fill->Gradient()->SetColor("#FFF7FBFE");
    fill->Gradient()->SetColor1("#FFBCDBE5");
    fill->Gradient()->SetAngle(-90);
    Canvas->Fill()->Assign(fill.get());
    Canvas->Stroke()->SetStyle(vxBrushSolid);
    Canvas->Stroke()->SetColor("#FF202020");
    Canvas->SetStrokeThickness(1);
    // The item's own opacity has to be multiplied in here because both path calls take an explicit
    // value. At an absolute opacity of 0.5 the shape is drawn at 0.45.
    const float opacity = 0.9f * Item->AbsoluteOpacity();
    Canvas->FillPath(&data, box, opacity);
    Canvas->DrawPath(&data, box, opacity);
}

} // namespace

// Needs the main controls to exist already: the first and third sections, memBalloon, the toolbar
// and its buttons, pnlRight, bckMain and img1 are used without a check. The calls that read the
// new controls come near the end, once they have all been made.
void TfrmZuffalo::BuildPickerParts(TvxVisualObject* Panel) {
    // The shape box of the balloon section, between the text memo (made shorter) and the preset buttons.
    TvxVisualObject* balloon = FSections[0].Section;
    memBalloon->SetHeight(46);
    auto* box = PutObject<TvxRectangle>(this, balloon, 10, 72, 190, 34);
    box->Fill()->SetColor("#FF333333");
    box->Stroke()->SetColor("#FF202020");
    // The highlight depends on the box being enabled, but leaving always restores the dark colour,
    // so a box that is disabled while the mouse is over it doesn't stay lit.
    box->SetOnMouseEnter([box](TObject*) {
        if (box->Enabled()) box->Fill()->SetColor("#FF404040");
    });
    box->SetOnMouseLeave([box](TObject*) { box->Fill()->SetColor("#FF333333"); });
    box->SetOnClick([this](TObject*) { ShapeButtonClick(); });
    rectShape = box;
    auto* shape = PutObject<TvxPath>(this, box, 4, 3, 182, 28);
    shape->SetWrapMode(vxPathFit);
    // The preview covers most of the box. Without hit testing it lets hovering and clicks through
    // to the box, which holds the handlers.
    shape->SetHitTest(false);
    shape->Fill()->SetColor("#FFFFFFFF");
    shape->Stroke()->SetColor("#FF000000");
    // The tag holds the shape's index in its library. It travels with the path data: ChooseShape
    // and LoadPickerPanels write both, and ApplyPickerSettings copies both to the layer.
    shape->SetTag(kBuiltInBalloonIndex);
    pthShape = shape;
    btnShape = PutObject<TvxButton>(this, balloon, 202, 72, 44, 34);
    btnShape->SetName("btnShape");
    btnShape->SetText("...");
    btnShape->SetHint(TranslateText("choose a shape"));
    btnShape->SetOnClick([this](TObject*) { ShapeButtonClick(); });

    // The shape list lies over everything, on the window's background.
    auto* list = Create<TvxMacListBox>(this);
    bckMain->AddObject(list);
    list->SetStored(false);
    list->SetLocked(true);
    list->SetVisible(false);
    list->SetColumns(1);
    list->SetItemHeight(kShapeItemHeight);
    list->SetItemWidth(kShapeItemWidth);
    // Only a starting size; ShapeButtonClick works out the real bounds each time it opens the
    // list.
    list->SetBounds(0, 0, btnShape->Width() + rectShape->Width(), 250);
    list->Fill()->Assign(box->Fill());
    list->Stroke()->Assign(box->Stroke());
    list->SelectionFill()->SetColor("#1FFFFFFF");
    list->SelectionStroke()->SetColor("#3FFFFFFF");
    list->SetShowSelection(true);
    list->SetUseSmallScrollBars(false);
    FShapeList = list;

    // The mask section of a clip-art layer, below its flip button.
    TvxVisualObject* graphic = FSections[2].Section;
    // The mask layout starts at 40 and is 150 high, so the section needs 190.
    FSections[2].Height = 190;
    auto* mask = PutObject<TvxLayout>(this, graphic, 0, 40, graphic->Width(), 150);
    rectMask = mask;
    chkMask = PutObject<TvxCheckBox>(this, mask, 10, 0, 110, 22);
    chkMask->SetName("chkMask");
    chkMask->SetText(TranslateText("Mask"));
    chkMask->SetOnChange([this](TObject*) {
        chkMask->FontFill()->SetColor(chkMask->IsChecked() ? "#FFCCCCCC" : "#6FCCCCCC");
        UpdatePanels();
        ApplyLayerSettings(chkMask);
        // A click on the box starts brushing at once; Ctrl+M only switches the mask.
        if (FirstSelected()) SetMaskBrushing(chkMask->IsChecked() && chkMask->IsMouseOver());
    });
    btnResetMask = PutObject<TvxButton>(this, mask, 130, 0, 110, 24);
    btnResetMask->SetName("btnResetMask");
    btnResetMask->SetText(TranslateText("Reset Mask"));
    btnResetMask->SetOnClick([this](TObject*) { ResetMask(); });
    float y = 28;
    // Builds one labelled row and moves y on by 26, so the three rows start at 28, 54 and 80 and
    // end above the button at 110. The value is captured by copy for the double click, which puts
    // the track bar back to its initial setting.
    auto track = [&](const std::string& Text, float Min, float Max, float Value) {
        AddCaption(this, mask, TranslateText(Text), 10, y, 70, 20);
        auto* t = PutObject<TvxTrackBar>(this, mask, 80, y, 120, 20);
        t->SetMin(Min);
        t->SetMax(Max);
        t->SetValue(Value);
        // Attached after SetValue, so that setting up a row doesn't call ApplyBrushSettings. That
        // method checks only trkMaskSize and would read the softness and opacity bars before they
        // exist.
        t->SetOnChange([this](TObject*) {
            ApplyBrushSettings();
            if (FMaskTrackDragged) rectMask->Repaint();
        });
        t->SetOnDblClick([t, Value](TObject*) { t->SetValue(Value); });
        // The thumb held down shows the brush tip over it.
        t->SetOnMouseDown([this, t](TObject*, TMouseButton, TShiftState, float, float) {
            // While this pointer is set, PaintDraggedBrushTip draws the tip and each value change
            // repaints the layout to keep it on the thumb. Releasing the button clears the
            // pointer, and the repaint after it removes the tip.
            FMaskTrackDragged = t;
            rectMask->Repaint();
        });
        t->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, float, float) {
            FMaskTrackDragged = nullptr;
            rectMask->Repaint();
        });
        y += 26;
        return t;
    };
    trkMaskSize = track("Size", 1, 50, 15);
    trkMaskSoftness = track("Softness", 0, 100, 10);
    trkMaskOpacity = track("Opacity", 0, 100, 100);
    auto* tip = PutObject<TvxImage>(this, mask, 196, 28, 50, 50);
    // The image starts at 196 while the track bars reach to 200, so it must let the mouse through
    // to their right ends.
    tip->SetHitTest(false);
    imgMaskBrush = tip;
    btnMask = PutObject<TvxButton>(this, mask, 10, 110, 236, 30);
    btnMask->SetName("btnMask");
    btnMask->SetText(TranslateText("Paint Mask"));
    btnMask->SetHint(TranslateText("paint over the graphic to hide parts of it"));
    btnMask->SetStaysPressed(true);
    // The button keeps its pressed state, so the handler reads the state after the click.
    // SetMaskBrushing may release it again when no layer is selected.
    btnMask->SetOnClick([this](TObject*) { SetMaskBrushing(btnMask->IsPressed()); });
    // Index 0 is the picture for the released button and 1 for the pressed one;
    // ShowMaskButtonPicture relies on that order.
    FMaskPictures[0] = LoadToolPicture("mymask-bw");
    FMaskPictures[1] = LoadToolPicture("mymask");
    FMaskPicture = PutToolImage(btnMask, "mymask-bw");
    mask->SetOnAfterPaint([this](TObject*, TvxCanvas* Canvas, const TvxRect&) { PaintDraggedBrushTip(Canvas); });

    // The brush colour and the hidden tool chooser, at the toolbar's end.
    float right = 0;
    // Finds the right edge of the last tool button, wherever it stands in the container. If that
    // edge is 300, the colour button takes 312 to 338 and the tool box starts at 344. Without tool
    // buttons the edge counts as 0.
    for (auto& [name, b] : FToolButtons) right = std::max(right, b->Position()->X() + b->Width());
    auto* colour = PutObject<TvxColorButton>(this, tbMain, right + 12, 12, 26, 26);
    colour->SetName("btnBrushColor");
    colour->SetHint(TranslateText("brush color"));
    colour->SetColor("#FFFF0000");
    colour->SetOnChange([this, colour](TObject*) {
        img1->Tools()->Brush()->Fill()->SetColor(colour->Color());
        ApplyBrushSettings();
    });
    colour->SetOnOpenColorDialog([this, colour](TObject*, bool& Handled) {
        // Marks the request as dealt with, so that PickColor takes the place of the button's own
        // dialog.
        Handled = true;
        PickColor(colour);
    });
    btnBrushColor = colour;
    cmbTool = PutObject<TvxStringComboBox>(this, tbMain, right + 44, 12, 100, 24);
    cmbTool->SetName("cmbTool");
    {
        TvxWideStringsUpdate filling(cmbTool->Items());
        // The position of each entry is the index SelectTool looks up in its two tables. Adding or
        // moving an entry means changing both tables, and the upper limit there, in the same way.
        for (const char* item : {"Brush", "Erase", "Mask", "Line", "Rectangle", "Ellipse"})
            cmbTool->Items()->Add(TranslateText(item));
    }
    cmbTool->ApplyResource();
    cmbTool->SetVisible(false);
    cmbTool->SetOnChange([this](TObject*) { SelectTool(cmbTool->ItemIndex()); });

    // The info panel over the bottom of the right panel, but not in it: the panel is disabled while no
    // layer is selected, when "Add Item" is wanted most.
    (void)Panel;
    auto* info = Create<TvxRectangle>(this);
    bckMain->AddObject(info);
    info->SetHeight(150);
    info->Fill()->SetColor("#FF262626");
    info->Stroke()->SetStyle(vxBrushNone);
    rectInfo = info;
    lblImageInfo = AddCaption(this, info,
                              TranslateText("Click on the \"Open Image\" button to select an image or drag "
                                            "an image here from the file manager."),
                              10, 8, 250, 60);
    btnInfoOpenImage = PutObject<TvxButton>(this, info, 10, 72, 120, 28);
    btnInfoOpenImage->SetName("btnInfoOpenImage");
    btnInfoOpenImage->SetText(TranslateText("Open Image"));
    btnInfoOpenImage->SetOnClick([this](TObject*) { Command("mnuFileOpen"); });
    // Sits at the same place as lblImageInfo. UpdateInfoPanel shows one or the other, depending on
    // whether a picture is open.
    lblBalloonInfo = AddCaption(this, info, TranslateText("Add a balloon, a text or a graphic to the picture:"), 10, 8, 250, 40);
    popInfoAddItem = Create<TPopupMenu>(this);
    struct TAdd {
        const char* Name;
        const char* Caption;
        std::function<void()> Click;
    };
    const TAdd adds[] = {{"itmInfoBalloon", "Balloon", [this] { NewBalloon(); }},
                         {"itmInfoText", "Text", [this] { NewText(); }},
                         {"itmInfoGraphic", "Graphic", [this] { ClipArtButtonClick(false); }},
                         {"itmInfoFaceZuff", "Face Zuff", [this] { ClipArtButtonClick(true); }}};
    for (const TAdd& add : adds) {
        auto* item = Create<TMenuItem>(popInfoAddItem);
        item->SetName(add.Name);
        item->SetCaption(TranslateText(add.Caption));
        // The action is copied into the handler because the array of entries is local and gone by
        // the time the menu is used.
        item->OnClick = [click = add.Click](TObject*) { click(); };
        popInfoAddItem->Items()->Add(item);
    }
    auto* addButton = PutObject<TvxPopupButton>(this, info, 10, 50, 120, 28);
    addButton->SetName("btnInfoAdd");
    addButton->SetText(TranslateText("Add Item"));
    addButton->SetPopupMenu(popInfoAddItem);
    btnInfoAdd = addButton;
    lblInfo =
        AddCaption(this, info, TranslateText("Double click on a balloon to edit its text."), 10, 82, 250, 24);
    chkShowInfo = PutObject<TvxCheckBox>(this, info, 10, 110, 250, 22);
    chkShowInfo->SetName("chkShowInfo");
    chkShowInfo->SetText(TranslateText("Show this info at Startup"));
    // Set before the handler is attached, so that taking over the stored choice doesn't run
    // UpdateInfoPanel from here.
    chkShowInfo->SetIsChecked(FShowInfo);
    chkShowInfo->SetOnChange([this](TObject*) {
        FShowInfo = chkShowInfo->IsChecked();
        UpdateInfoPanel();
    });
    // Has to wait until this point: once rectInfo is set, UpdateInfoPanel uses the info labels,
    // buttons and check box without testing them.
    UpdateInfoPanel();
    ApplyBrushSettings();

    // Comparing shows the full-size picture as loaded (or turned) over the canvas.
    img1->SetOnAfterPaint([this](TObject*, TvxCanvas* Canvas, const TvxRect&) {
        if (!FCompare || !FFullSize || FFullSize->IsEmpty() || !FWorking || img1->Bitmap()->IsEmpty()) return;
        // Scales the full-size picture into the rectangle that the working bitmap occupies on
        // screen, so the two line up although their pixel sizes may differ.
        Canvas->DrawBitmap(FFullSize, FFullSize->BoundsRect(), img1->BitmapRect(), img1->AbsoluteOpacity(), false, 1);
    });
}

// --- the shape picker ---

bool TfrmZuffalo::ShapeListVisible() const { return FShapeList && FShapeList->Visible(); }

void TfrmZuffalo::HideShapeList() {
    if (!FShapeList) return;
    // Stops a fade-in that is still running, so it doesn't go on changing the opacity of a hidden
    // list.
    FShapeList->KillAnimation("Opacity");
    FShapeList->SetVisible(false);
}

int TfrmZuffalo::ShapeCount() const { return FShapeList ? FShapeList->Count() : 0; }

// Gives -1 when there is no list, the same index LoadShapeLibrary sets when the current shape has
// no place in the library.
int TfrmZuffalo::SelectedShape() const { return FShapeList ? FShapeList->ItemIndex() : -1; }

// Refills the list from a library whose lines have the form name=path: the name becomes the hint
// and the path the item's tag string. The free function of the same name is called with its
// namespace, since the plain name would find this method.
void TfrmZuffalo::LoadShapeLibrary(const std::string& Name) {
    if (!FShapeList) return;
    TStringList shapes;
    TStringList* lines = &shapes;
    // A missing library leaves the list as it was.
    if (!zf::LoadShapeLibrary(Name, lines)) return;
    // Recorded only after a successful load, so the name keeps matching the items in the list.
    FShapeLibrary = ShapeLibraryFile(Name);
    const int n = lines->Count();
    const int columns = ColumnsFor(n, 0);
    FShapeList->BeginUpdate();
    FShapeList->Clear();
    FShapeList->SetColumns(columns);
    FShapeList->SetWidth(float(columns) * (kShapeItemWidth + 4));
    for (int i = 0; i < n; ++i) {
        auto* item = Create<TvxMacListBoxItem>(FShapeList);
        item->SetStored(false);
        item->SetLocked(true);
        FShapeList->AddObject(item);
        item->SetHitTest(true);
        item->SetCursor(lcl::crHandPoint);
        item->Margins()->SetRect({2, 2, 0, 2});
        item->SetHint(lines->Names(i));
        item->SetTagString(lines->ValueFromIndex(i));
        item->SetOnPaint([](TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect) {
            PaintShapeItem(static_cast<TvxMacListBoxItem*>(Sender), Canvas, ARect);
        });
        // The row number can be captured because the list is always cleared and refilled as a
        // whole, which keeps it equal to the item's index.
        item->SetOnClick([this, i](TObject*) { ChooseShape(i); });
        item->SetOnMouseEnter([item](TObject*) { item->Repaint(); });
        item->SetOnMouseLeave([item](TObject*) { item->Repaint(); });
    }
    FShapeList->EndUpdate();
    // Marks the shape shown in the preview. A tag outside the library, such as 25 with 20 shapes
    // loaded, selects nothing.
    const int selected = int(pthShape->Tag());
    FShapeList->SetItemIndex(selected >= 0 && selected < n ? selected : -1);
    if (TvxMacListBoxItem* item = FShapeList->Selected()) FShapeList->ScrollIntoView(item);
}

void TfrmZuffalo::ShapeButtonClick() {
    if (!FShapeList || !rectShape) return;
    // Tested before the enabled state, so a second click closes an open list even if the box has
    // been disabled meanwhile.
    if (FShapeList->Visible()) {
        HideShapeList();
        return;
    }
    if (!rectShape->Enabled()) return;
    if (TvxLayer* layer = FirstSelected()) {
        // Balloons are tested first because a balloon layer can also be a path layer, as
        // ApplyPickerSettings assumes. With another kind of layer, or none, the list keeps the
        // library it has.
        if (dynamic_cast<TvxBalloonLayer*>(layer))
            LoadShapeLibrary(kCalloutLibrary);
        else if (dynamic_cast<TvxPathLayer*>(layer))
            LoadShapeLibrary(kDrawingLibrary);
    }
    // Below the shape box, its right edge under btnShape's.
    const int columns = std::max(FShapeList->Columns(), 1);
    // Rounds up: 10 shapes in 4 columns give 13 / 4 = 3 rows. An empty list gives 0 rows, and the
    // lower limit of one column prevents a division by zero.
    const int rows = (FShapeList->Count() + columns - 1) / columns;
    // The box, the button and the list have different parents, so positions are taken in absolute
    // coordinates and the origin of bckMain, the list's parent, is subtracted.
    const TvxPoint boxTop = rectShape->LocalToAbsolute({0, 0});
    const TvxPoint buttonRight = btnShape->LocalToAbsolute({btnShape->Width(), 0});
    const TvxPoint origin = bckMain->LocalToAbsolute({0, 0});
    const float bottom = boxTop.Y - origin.Y + rectShape->Height();
    const float minWidth = buttonRight.X - boxTop.X;
    // At least as wide as the box and button together, at most 800 unless those are wider. With a
    // minimum of 236, 2 columns want 190 and get 236, 4 get 350, and 12 want 990 and get 800. The
    // inner max keeps the upper limit from dropping below the lower one, which std::clamp
    // requires.
    const float width =
        std::clamp(float(columns) * kShapeItemWidth + 30, minWidth, std::max(minWidth, 10 * kShapeItemWidth));
    // Never below 5, so the clamp that follows stays valid when the window leaves no room under
    // the box. Three rows want 3 * 64 + 4 = 196; the list is cut at the window's bottom edge if
    // that is nearer.
    const float maxHeight = std::max(5.0f, bckMain->Height() - bottom - 1);
    const float height = std::clamp(float(rows) * (kShapeItemHeight + 4) + 4, 5.0f, maxHeight);
    FShapeList->SetBounds(buttonRight.X - origin.X - width, bottom, width, height);
    // Made transparent before it is shown, so it fades in from nothing instead of flashing up
    // first.
    FShapeList->SetOpacity(0);
    FShapeList->SetVisible(true);
    FShapeList->BringToFront();
    FShapeList->AnimateFloat("Opacity", 1, 0.2f);
    FShapeList->SetFocus();
}

void TfrmZuffalo::ChooseShape(int Index) {
    if (!FShapeList || Index < 0 || Index >= FShapeList->Count() || !pthShape) return;
    auto* shape = static_cast<TvxPath*>(pthShape);
    // The path and the tag must both be in the preview before ApplyLayerSettings is called at the
    // end, because ApplyPickerSettings reads them from there and not from the list.
    shape->Data()->SetData(FShapeList->RowByIndex(Index)->TagString());
    shape->SetTag(Index);
    shape->Repaint();
    FShapeList->SetItemIndex(Index);
    HideShapeList();
    ApplyLayerSettings(pthShape);
}

// --- the panels' share of loading and applying ---

void TfrmZuffalo::LoadPickerPanels(TvxLayer* Layer) {
    // An open list may show the library of the previously selected layer's kind, so it is closed
    // on every change.
    HideShapeList();
    // Copies the layer's outline and index into the preview. For other layers, and for null, the
    // cast fails and the preview keeps its last shape.
    if (auto* p = dynamic_cast<TvxPathLayer*>(Layer); p && pthShape) {
        auto* shape = static_cast<TvxPath*>(pthShape);
        shape->Data()->SetData(p->Path()->Data());
        shape->SetTag(p->Tag());
        shape->Repaint();
    }
    auto* vector = dynamic_cast<TvxVectorLayer*>(Layer);
    if (vector && chkMask) chkMask->SetIsChecked(vector->ApplyMask());
    if (TMenuItem* item = MenuItem("mnuEditMask")) item->SetVisible(vector != nullptr);
}

void TfrmZuffalo::ApplyPickerSettings(TvxLayer* Layer) {
    if (auto* p = dynamic_cast<TvxPathLayer*>(Layer); p && pthShape) {
        const std::string path = static_cast<TvxPath*>(pthShape)->Data()->Data();
        const int index = int(pthShape->Tag());
        // The path is replaced only when it differs, so applying some other setting leaves the
        // balloon's text padding alone. An empty preview never wipes out the layer's outline.
        if (!path.empty() && path != p->Path()->Data()) {
            p->Path()->SetData(path);
            if (auto* b = dynamic_cast<TvxBalloonLayer*>(p)) {
                TvxBounds padding(ShapeTextPadding(index));
                b->SetTextPadding(&padding);
            }
        }
        // Stored even when the path is unchanged, since two library entries may share the same
        // outline.
        p->SetTag(index);
    }
    if (auto* v = dynamic_cast<TvxVectorLayer*>(Layer); v && chkMask) v->SetApplyMask(chkMask->IsChecked());
}

// --- the mask brush and the tools ---

void TfrmZuffalo::ApplyBrushSettings() {
    // May be called before the mask section has been built; then there is nothing to read yet.
    if (!img1 || !trkMaskSize) return;
    TvxLayerBrush* brush = img1->Tools()->Brush();
    brush->SetRadius(trkMaskSize->Value());
    // The track bars count in percent and the brush in fractions: the initial 10 for softness
    // becomes 0.1 and 100 for opacity becomes 1. The radius is passed on unscaled.
    brush->SetFeather(trkMaskSoftness->Value() / 100);
    brush->SetOpacity(trkMaskOpacity->Value() / 100);
    // Read after the three settings, so the preview shows the brush as it is now. If the brush has
    // no bitmap, the previous picture stays.
    if (auto* tip = dynamic_cast<TvxImage*>(imgMaskBrush); tip && brush->Bitmap() && !brush->Bitmap()->IsEmpty())
        tip->SetBitmap(brush->Bitmap());
}

void TfrmZuffalo::PaintDraggedBrushTip(TvxCanvas* Canvas) {
    TvxBitmap* tip = img1 ? img1->Tools()->Brush()->Bitmap() : nullptr;
    if (!FMaskTrackDragged || !tip || tip->IsEmpty()) return;
    const TvxRect thumb = FMaskTrackDragged->GetThumbRect();
    // The thumb's rectangle is in the track bar's coordinates, but the drawing happens in those of
    // rectMask, so its centre is converted by way of absolute coordinates.
    const TvxPoint centre = rectMask->AbsoluteToLocal(
        FMaskTrackDragged->LocalToAbsolute({(thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2}));
    const float w = float(tip->Width()), h = float(tip->Height());
    const TvxRect at{centre.X - w / 2, centre.Y - h / 2, centre.X + w / 2, centre.Y + h / 2};
    // A faint black shadow one pixel off, then the tip in white.
    auto silhouette = MakeOwned<TvxBitmap>();
    // Recolouring is done on a copy, because the original is the bitmap the brush itself holds.
    // The same copy serves both passes, the shadow at about 0.12 opacity and then the white tip on
    // top.
    silhouette->Assign(tip);
    silhouette->FillColor(0xFF000000, true);
    Canvas->DrawBitmap(silhouette.get(), silhouette->BoundsRect(), vxOffsetRectRect(at, 1, 1), float(0x1F) / 255, false, 1);
    silhouette->FillColor(0xFFFFFFFF, true);
    Canvas->DrawBitmap(silhouette.get(), silhouette->BoundsRect(), at, 1, false, 1);
}

void TfrmZuffalo::ShowMaskButtonPicture() {
    auto* picture = dynamic_cast<TvxImage*>(FMaskPicture);
    TvxBitmap* wanted = FMaskPictures[btnMask->IsPressed() ? 1 : 0];
    if (picture && wanted) picture->SetBitmap(wanted);
}

// Keeps the button, its picture and the active tool in step, so brushing should be switched here
// and not through the button alone. Without a selected layer a request to start is turned into a
// stop, which also releases the button.
void TfrmZuffalo::SetMaskBrushing(bool Down) {
    if (!img1 || !btnMask) return;
    if (!FirstSelected()) Down = false;
    btnMask->SetIsPressed(Down);
    // Reads the pressed state, so it has to follow SetIsPressed.
    ShowMaskButtonPicture();
    if (Down) {
        ApplyBrushSettings();
        // Masking paints in black whatever colour is chosen; SelectTool puts the chosen colour
        // back for painting and shapes.
        img1->Tools()->Brush()->Fill()->SetColor("#FF000000");
        img1->Tools()->Trace()->SetBrushInverted(false);
    }
    // Stopping deselects the current tool whichever it is, including one picked through cmbTool.
    img1->Tools()->SetSelected(Down ? vxToolErase : vxToolNone);
}

bool TfrmZuffalo::MaskBrushing() const {
    // Both conditions are needed: cmbTool can select another tool while the button is still down,
    // and it can select the eraser without the button.
    return btnMask && btnMask->IsPressed() && img1->Tools()->Selected() == vxToolErase;
}

void TfrmZuffalo::ResetMask() {
    for (TvxLayer* layer : SelectedLayers()) layer->ClearMask(0xFFFFFFFF);
    img1->Repaint();
    RefreshCanvas();
}

void TfrmZuffalo::SelectTool(int Item) {
    // The two tables are read with the same index. Entry 4, for example, gives vxToolShape with
    // vxShapeRect; the first three entries need no shape.
    static const TvxLayeredImageTool tools[] = {vxToolBrush, vxToolErase, vxToolMask,
                                                vxToolShape, vxToolShape, vxToolShape};
    static const TvxLayeredImageShape shapes[] = {vxShapeNone, vxShapeNone,  vxShapeNone,
                                                  vxShapeLine, vxShapeRect, vxShapeEllipse};
    // Also catches the -1 that a combo box reports when nothing is selected.
    if (Item < 0 || Item > 5 || !img1) return;
    // Masking left the brush black; painting and shapes use the chosen colour again.
    if (auto* colour = dynamic_cast<TvxColorButton*>(btnBrushColor); colour && tools[Item] != vxToolErase &&
                                                                      tools[Item] != vxToolMask)
        img1->Tools()->Brush()->Fill()->SetColor(colour->Color());
    img1->Tools()->SetShape(shapes[Item]);
    img1->Tools()->SetSelected(tools[Item]);
}

// --- the info panel ---

void TfrmZuffalo::UpdateInfoPanel() {
    // Lets other code call this before the panel has been built.
    if (!rectInfo) return;
    // The panel stays while its box is checked: with a picture open it offers "Add Item" in place of "Open".
    const bool open = HasPicture();
    // Places the panel over the lowest 150 of pnlRight, in the coordinates of their surroundings.
    // With pnlRight at 60 and 700 high, the top comes to 610.
    rectInfo->SetBounds(pnlRight->Position()->X(), pnlRight->Position()->Y() + pnlRight->Height() - 150,
                        pnlRight->Width(), 150);
    rectInfo->SetVisible(chkShowInfo->IsChecked());
    // The property panels end above the info panel while it shows, so it covers none of them.
    if (loStack) {
        // With pnlRight 700 high and the stack starting at 40, the stack gets 510 while the info
        // shows and 660 otherwise. In a low window the minimum of 200 takes over.
        const float bottom = pnlRight->Height() - (rectInfo->Visible() ? rectInfo->Height() : 0);
        loStack->SetHeight(std::max(200.0f, bottom - loStack->Position()->Y()));
    }
    lblImageInfo->SetVisible(!open);
    btnInfoOpenImage->SetVisible(!open);
    lblBalloonInfo->SetVisible(open);
    btnInfoAdd->SetVisible(open);
    // The hint about double clicking needs a selected layer as well as an open picture, so this
    // method has to run again when the selection changes.
    lblInfo->SetVisible(open && FirstSelected() != nullptr);
}

} // namespace zf
