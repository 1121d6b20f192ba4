/*
 * Builds a form whose controls show one brush and write each user edit straight into it, then
 * wraps that form in a modal dialog component and a few plain functions. SetComp lists a
 * component's brushes and SetBrush loads one of them into the controls; from there the change
 * handlers carry edits back and repaint the component. Both directions share the counter
 * FUpdating: code that fills controls raises it, and handlers return early while it is above zero.
 * The gradient handlers edit the gradient held by the gradient editor first and then assign it
 * whole to the brush. Modal use works on a copy that is assigned back on OK, while SelectInDesign
 * keeps one modeless form in vxBrushDesign and edits the live brush.
 */
#include "vector/controls/designers/brush_designer.h"

#include <cmath>
#include <string_view>

#include "platform/lcl/application.h"
#include "rtl/typinfo.h"
#include "vector/controls/buttons.h"
#include "vector/controls/designers/design_parts.h"
#include "vector/controls/colour_chooser.h"
#include "vector/controls/designers/bitmap_editor.h"
#include "vector/controls/dials.h"
#include "vector/controls/gradient_edit.h"
#include "vector/controls/list_box.h"
#include "vector/controls/number_box.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/tab_control.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/wide_strings.h"
#include "vector/controls/windows.h"
#include "vector/core/brush_bitmap.h"
#include "vector/core/brush_links.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/scene/background.h"
#include "vector/scene/image_object.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxBrushDesign)
ZF_IMPLEMENT_CLASS(TvxBrushDialog)

TvxBrushDesign* vxBrushDesign = nullptr;

namespace {

constexpr float Pi = 3.14159265358979323846f;


// Counts a nested change so that handlers that write back into the brush stay quiet while it is shown.
struct TUpdate {
    // A counter and not a flag, because guards nest: SetBrush holds one (1), SetSolidBoxes takes
    // another (2), and leaving the inner one must give 1, not 0, or the rest of SetBrush would
    // trigger the handlers.
    int& Count;
    explicit TUpdate(int& c) : Count(c) { ++Count; }
    ~TUpdate() { --Count; }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------
// TvxBrushDesign

TvxBrushDesign::TvxBrushDesign(TComponent* AOwner) : TForm(AOwner) {}

TvxBrushDesign::~TvxBrushDesign() {
    // A modal form may be destroyed while the modeless one is open, so the global is cleared just
    // when it points at this form.
    if (vxBrushDesign == this) vxBrushDesign = nullptr;
}

void TvxBrushDesign::AfterConstruction() {
    TForm::AfterConstruction();
    SetCaption("Brush Designer");
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 335, 461);
    SetPosition(poScreenCenter);
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    // SetComp and SetBrush use the parts without null checks, so they may be called only once this
    // has run.
    BuildScene();
    FormCreate(this);
}

// Creates the parts top to bottom and hooks up their handlers on the way. Some handlers touch
// parts that are created later, so the order of creation, initial values and SetOnChange matters
// here.
void TvxBrushDesign::BuildScene() {
    FRoot = MakeDesignScene(this, FScene, true);
    FRoot->Margins()->SetRect({4, 4, 4, 4});

    FHud = DesignPart<TvxHudWindow>(this, FRoot, vaClient, 327, 453);
    FHud->SetText("Brush Designer");
    FHud->Fill()->SetColor("#F5333333");
    FHud->Margins()->SetRect({20, 40, 20, 13});

    FBrushList = DesignPart<TvxListBox>(this, FHud, vaTop, 280, 100);
    FBrushList->SetResource("hudlistboxstyle");
    FBrushList->SetOnChange([this](TObject* s) { brushListChange(s); });

    FTabs = DesignPart<TvxTabControl>(this, FHud, vaTop, 280, 259);
    FTabs->SetResource("hudtabcontrolstyle");
    const char* names[5] = {"None", "Solid", "Gradient", "Bitmap", "Resource"};
    TvxLayout* pages[5] = {};
    // The position of a page is its TvxBrushStyle value: Tab indexes FTabItems by style, and
    // brushTabControlChange turns the index back into a style. Reordering the names or pages
    // breaks both.
    for (int i = 0; i < 5; ++i) {
        auto* tab = Create<TvxTabItem>(this);
        FTabs->AddObject(tab);
        tab->SetResource("hudtabitemstyle");
        tab->SetText(names[i]);
        pages[i] = Create<TvxLayout>(this);
        FTabs->AddObject(pages[i]);
        tab->SetLayout(pages[i]);
        FTabItems[i] = tab;
    }
    FTabs->SetOnChange([this](TObject* s) { brushTabControlChange(s); });

    // The colour set of a page: quad, hue strip, swatch, four channel boxes and the hex text.
    auto colourSet = [this](TvxLayout* page, TvxColorQuad*& quad, TvxColorPicker*& picker, TvxColorBox*& box,
                            TvxNumberBox** boxes, TvxTextBox*& hex, TNotifyEvent quadChange,
                            TNotifyEvent boxChange, TNotifyEvent hexChange) {
        auto* side = DesignPart<TvxLayout>(this, page, vaRight, 70, 200);
        const char* labels[4] = {"R", "G", "B", "A"};
        for (int i = 0; i < 4; ++i) {
            auto* row = DesignPart<TvxLayout>(this, side, vaTop, 70, 24);
            auto* l = DesignPart<TvxLabel>(this, row, vaLeft, 14, 22);
            l->SetText(labels[i]);
            boxes[i] = DesignPart<TvxNumberBox>(this, row, vaClient, 50, 22);
            boxes[i]->SetResource("hudnumberboxstyle");
            boxes[i]->SetValueType(vxValueInteger);
            boxes[i]->SetMin(0);
            boxes[i]->SetMax(255);
            // The four boxes share one handler, which rereads all of them, so it need not know
            // which one changed. This is also why boxChange is copied here while the other two
            // callbacks are moved.
            boxes[i]->SetOnChange(boxChange);
        }
        hex = DesignPart<TvxTextBox>(this, side, vaTop, 70, 22);
        hex->SetResource("hudtextboxstyle");
        hex->SetOnChange(std::move(hexChange));
        box = DesignPart<TvxColorBox>(this, page, vaBottom, 100, 20);
        picker = DesignPart<TvxColorPicker>(this, page, vaRight, 22, 150);
        quad = DesignPart<TvxColorQuad>(this, page, vaClient, 150, 150);
        quad->SetColorBox(box);
        // Other code sets a colour on the picker but reads hue, saturation and luminance from the
        // quad, so the two depend on being linked here.
        picker->SetColorQuad(quad);
        quad->SetOnChange(std::move(quadChange));
    };
    colourSet(pages[1], FSolidQuad, FSolidPicker, FSolidColorRect, FSolidBoxes, FSolidHex,
              [this](TObject* s) { solidQuadChange(s); }, [this](TObject* s) { textSolidRChange(s); },
              [this](TObject* s) { textSolidHexChange(s); });

    auto* gradTop = DesignPart<TvxLayout>(this, pages[2], vaTop, 280, 60);
    FGradEditor = DesignPart<TvxGradientEdit>(this, gradTop, vaTop, 280, 26);
    FGradKind = DesignPart<TvxPopupBox>(this, gradTop, vaLeft, 100, 22);
    FGradKind->Items()->Add("Linear");
    FGradKind->Items()->Add("Radial");
    // Set before the handler is hooked up, because gradKindChange uses FGradAngle, which does not
    // exist yet.
    FGradKind->SetItemIndex(0);
    FGradKind->SetOnChange([this](TObject* s) { gradKindChange(s); });
    FGradAngle = DesignPart<TvxAngleButton>(this, gradTop, vaLeft, 30, 30);
    FGradAngle->SetFrequency(5);
    // Likewise set before its handler, which writes to the label created two lines further down.
    FGradAngle->SetValue(-90);
    FGradAngle->SetOnChange([this](TObject* s) { gradAngleChange(s); });
    FGradAngleLabel = DesignPart<TvxLabel>(this, FGradAngle, vaClient, 30, 30);
    // The label covers the whole dial, so it must let the mouse through to it.
    FGradAngleLabel->SetHitTest(false);
    colourSet(pages[2], FGradQuad, FGradPicker, FGradColorRect, FGradBoxes, FGradHex,
              [this](TObject* s) { gradQuadChange(s); }, [this](TObject* s) { textGradRChange(s); },
              [this](TObject* s) { textGradHexChange(s); });
    // Must follow the colourSet call above, which is what fills in FGradPicker.
    FGradEditor->SetColorPicker(FGradPicker);
    FGradEditor->SetOnChange([this](TObject* s) { gradEditorChange(s); });

    auto* bitmapTop = DesignPart<TvxLayout>(this, pages[3], vaTop, 280, 26);
    auto* select = DesignPart<TvxButton>(this, bitmapTop, vaLeft, 80, 22);
    select->SetResource("hudbuttonstyle");
    select->SetText("Select...");
    select->SetOnClick([this](TObject* s) { btnSelectBitmapClick(s); });
    auto* tileLabel = DesignPart<TvxLabel>(this, bitmapTop, vaLeft, 60, 22);
    tileLabel->SetText("TileMode");
    FTileModeList = DesignPart<TvxPopupBox>(this, bitmapTop, vaClient, 120, 22);
    // The order of these entries must match the TvxWrapMode values, since the item index is cast
    // to that type and back.
    for (const char* mode : {"vxWrapTile", "vxWrapTileOriginal", "vxWrapTileStretch"}) FTileModeList->Items()->Add(mode);
    FTileModeList->SetOnChange([this](TObject* s) { tileModeListChange(s); });
    FBitmapImage = DesignPart<TvxImage>(this, pages[3], vaClient, 200, 200);
    FBitmapImage->SetWrapMode(vxImageFit);

    FResList = DesignPart<TvxListBox>(this, pages[4], vaClient, 280, 200);
    FResList->SetResource("hudlistboxstyle");
    FResList->SetOnChange([this](TObject* s) { resListChange(s); });

    FLayout6 = DesignPart<TvxLayout>(this, FHud, vaTop, 280, 30);
    FMakeResLayout = DesignPart<TvxLayout>(this, FLayout6, vaLeft, 120, 26);
    FBtnMakeRes = DesignPart<TvxButton>(this, FMakeResLayout, vaClient, 120, 22);
    FBtnMakeRes->SetResource("hudbuttonstyle");
    FBtnMakeRes->SetText("Make a Resource");
    FBtnMakeRes->SetVisible(false);
    FBtnMakeRes->SetOnClick([this](TObject* s) { btnMakeResClick(s); });
    FBtnOK = DesignPart<TvxButton>(this, FLayout6, vaRight, 70, 22);
    FBtnOK->SetResource("hudbuttonstyle");
    FBtnOK->SetText("OK");
    // OK and Cancel stay hidden in the modeless designer, where there is no modal result to
    // deliver; TvxBrushDialog::Execute shows them.
    FBtnOK->SetVisible(false);
    FBtnOK->SetOnClick([this](TObject* s) { btnOKClick(s); });
    FBtnCancel = DesignPart<TvxButton>(this, FLayout6, vaRight, 70, 22);
    FBtnCancel->SetResource("hudbuttonstyle");
    FBtnCancel->SetText("Cancel");
    FBtnCancel->SetVisible(false);
    FBtnCancel->SetOnClick([this](TObject* s) { btnCancelClick(s); });
}

// Gives nullptr for a style outside the five pages, which ShowTab relies on to ignore it.
TvxTabItem* TvxBrushDesign::Tab(TvxBrushStyle Style) const {
    return Style >= vxBrushNone && Style <= vxBrushResource ? FTabItems[Style] : nullptr;
}

void TvxBrushDesign::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The list rows hold plain pointers to the component's brushes, so they go together with the
    // component; otherwise a later click would cast a dead pointer.
    if (AComponent == FComp) {
        FComp = nullptr;
        FSceneLink = nullptr;
        FBrush = nullptr;
        FBrushList->Clear();
    }
}

void TvxBrushDesign::FormClose(TObject*, TCloseAction& Action) {
    // A modal run is freed by whoever started it; only the modeless designer frees itself.
    if (Modal()) return;
    Action = caFree;
    // Cleared on closing and not left to the destructor, so that a SelectInDesign call made before
    // the form is actually freed builds a new one.
    if (vxBrushDesign == this) vxBrushDesign = nullptr;
}

// Lists the published brushes of Value and starts editing the first. The old component's free
// notification is dropped before the new one is taken, so Notification hears about the current
// component. With null, or a component without brushes, the list is empty and no brush is being
// edited.
void TvxBrushDesign::SetComp(TComponent* Value) {
    if (FComp) FComp->RemoveFreeNotification(this);
    FComp = Value;
    FSceneLink = nullptr;
    // A scene component is its own link, and an object leads to the scene it sits in. For anything
    // else the link stays null, which turns off list selection and the resource functions.
    if (auto* scene = dynamic_cast<TvxCustomScene*>(Value)) FSceneLink = scene;
    else if (auto* object = dynamic_cast<TvxObject*>(Value)) FSceneLink = object->Scene();
    if (FComp) FComp->FreeNotification(this);
    FBrush = nullptr;
    FBrushList->Clear();
    // The list grows with its rows: 4 to begin with plus 23 for each brush, so three brushes give
    // 4 + 3 * 23 = 73.
    FBrushList->SetHeight(4);
    if (!FComp) return;
    TvxBrush* first = nullptr;
    TvxListBoxItem* firstItem = nullptr;
    for (PPropInfo prop : GetPropList(FComp->ClassType())) {
        // The declared type name is compared exactly, so a property declared with a class derived
        // from TvxBrush is not listed.
        if (prop->Kind != tkClass || prop->TypeName != "TvxBrush") continue;
        auto* brush = dynamic_cast<TvxBrush*>(GetObjectProp(FComp, prop));
        if (!brush) continue;
        auto* item = Create<TvxListBoxItem>(this);
        FBrushList->AddObject(item);
        item->SetHeight(23);
        // The row does not own the brush; the pointer serves brushListChange to open it and
        // SetBrush to find the row again.
        item->SetTagObject(brush);
        auto* label = DesignPart<TvxLabel>(this, item, vaClient, 100, 23);
        label->SetHitTest(false);
        label->SetText(prop->Name);
        FBrushList->SetHeight(FBrushList->Height() + item->Height());
        if (!first) {
            first = brush;
            firstItem = item;
        }
    }
    if (first) SetBrush(first);
    if (firstItem) {
        TUpdate quiet(FUpdating);
        FBrushList->SetItemIndex(firstItem->Index());
    }
}

// Makes B the edited brush and loads the controls its style needs. The guard spans the whole load,
// because a control set halfway through would otherwise write its value, or a stale neighbour's,
// into the brush just selected. With null the controls keep their contents, and handlers that need
// a brush do nothing.
void TvxBrushDesign::SetBrush(TvxBrush* B) {
    FBrush = B;
    if (!B) return;
    TUpdate quiet(FUpdating);
    switch (B->Style()) {
    case vxBrushNone:
        ShowTab(vxBrushNone);
        break;
    case vxBrushSolid:
        FSolidPicker->SetColor(B->SolidColor());
        SetSolidBoxes(B->SolidColor());
        // The quad takes alpha as a fraction: 128 becomes 128 / 255, about 0.5.
        FSolidQuad->SetAlpha(vxAlphaComponent(B->SolidColor()) / 255.0f);
        // Loaded for a solid brush too: choosing the Gradient tab runs gradQuadChange, which
        // assigns the editor's gradient to the brush, so the editor must already hold this brush's
        // own.
        FGradEditor->SetGradient(B->Gradient());
        ShowTab(vxBrushSolid);
        break;
    case vxBrushGradient: {
        FSolidPicker->SetColor(B->SolidColor());
        FGradEditor->SetGradient(B->Gradient());
        TvxGradient* g = B->Gradient();
        FGradKind->SetItemIndex(g->Style() == vxRadialGradient ? 1 : 0);
        const TvxPoint start = g->StartPosition()->Point(), stop = g->StopPosition()->Point();
        if (stop.X != start.X) {
            // The inverse of gradAngleChange. Y grows downwards, hence the sign change, and atan
            // cannot tell a direction from its opposite, hence the extra half turn when the line
            // runs leftwards. From (0,0) to (1,1) the slope is 1, a is 45 and the dial shows -45;
            // from (1,0) to (0,1) the slope is -1, a is -45 and the dial shows 45 - 180 = -135.
            const float a = std::atan((stop.Y - start.Y) / (stop.X - start.X)) * 180 / Pi;
            FGradAngle->SetValue(stop.X > start.X ? -a : -a - 180);
        }
        FGradAngle->SetVisible(g->Style() == vxLinearGradient);
        FGradAngleLabel->SetText(std::to_string(static_cast<int>(std::trunc(FGradAngle->Value()))));
        FGradEditor->UpdateGradient();
        // There may be no current point, in which case the boxes keep what they show.
        if (TvxGradientPoint* p = g->Points()->Points(FGradEditor->CurrentPoint())) SetGradBoxes(p->IntColor());
        ShowTab(vxBrushGradient);
        break;
    }
    case vxBrushBitmap:
        ShowTab(vxBrushBitmap);
        // The preview holds a copy of the pixels, which btnSelectBitmapClick edits before passing
        // them to the brush.
        FBitmapImage->Bitmap()->Assign(B->Bitmap()->Bitmap());
        FTileModeList->SetItemIndex(B->Bitmap()->WrapMode());
        break;
    case vxBrushResource:
        ShowTab(vxBrushResource);
        RebuildResources();
        break;
    default:
        break;
    }
    // Marks the row of this brush. A brush that is not listed, such as the working copy of a modal
    // run, matches no row and leaves the selection alone. The guard is still held, so
    // brushListChange does not call back into SetBrush.
    for (int i = 0; i < FBrushList->Count(); ++i)
        if (TvxListBoxItem* item = FBrushList->ItemByIndex(i); item && item->TagObject() == B)
            FBrushList->SetItemIndex(i);
}

void TvxBrushDesign::ShowTab(TvxBrushStyle Style) {
    // Callers hold the guard, so if this switch reaches brushTabControlChange it updates the
    // resource button but does not write the style.
    if (TvxTabItem* tab = Tab(Style)) FTabs->SetItem(tab);
}

void TvxBrushDesign::brushListChange(TObject*) {
    if (FUpdating || !FSceneLink || !FComp) return;
    TvxListBoxItem* item = FBrushList->Selected();
    if (!item) return;
    if (auto* brush = dynamic_cast<TvxBrush*>(item->TagObject())) SetBrush(brush);
}

// Turns the page chosen by the user into the brush's style. The index stays -1 when no tab is
// selected, and then the brush is left alone.
void TvxBrushDesign::brushTabControlChange(TObject*) {
    int index = -1;
    TvxTabItem* selected = FTabs->SelectedTab();
    for (int i = 0; i < 5; ++i)
        if (selected && FTabItems[i] == selected) index = i;
    // Done ahead of the guard so that the button also follows page changes made by code. The null
    // check covers a change arriving while BuildScene has not yet created the button.
    if (FBtnMakeRes) FBtnMakeRes->SetVisible(index != vxBrushResource && index != vxBrushNone && index >= 0);
    if (FUpdating || !FBrush.Get() || index < 0) return;
    switch (index) {
    case 0:
        FBrush.Get()->SetStyle(vxBrushNone);
        break;
    case 1:
        FBrush.Get()->SetStyle(vxBrushSolid);
        break;
    case 2:
        FBrush.Get()->SetStyle(vxBrushGradient);
        // Gives the brush the gradient shown in the editor, with its current point taking the
        // quad's colour, so that the brush matches the page at once.
        gradQuadChange(FGradQuad);
        FGradAngleLabel->SetText(std::to_string(static_cast<int>(std::trunc(FGradAngle->Value()))));
        break;
    case 3:
        FBrush.Get()->SetStyle(vxBrushBitmap);
        break;
    case 4:
        FBrush.Get()->SetStyle(vxBrushResource);
        // Picking the page just lists the resources; the brush is linked to one when a row is
        // chosen in resListChange.
        RebuildResources();
        break;
    default:
        break;
    }
    RepaintComp();
}

void TvxBrushDesign::SetSolidBoxes(TvxColor C) {
    // Without the guard, setting the first box could run textSolidRChange, which reads all four
    // and would store the new red mixed with the old green, blue and alpha.
    TUpdate quiet(FUpdating);
    FSolidBoxes[0]->SetValue(vxRedComponent(C));
    FSolidBoxes[1]->SetValue(vxGreenComponent(C));
    FSolidBoxes[2]->SetValue(vxBlueComponent(C));
    FSolidBoxes[3]->SetValue(vxAlphaComponent(C));
    FSolidHex->SetText(vxColorToStr(C));
}

// The counterpart of SetSolidBoxes for the gradient page; the colour shown is that of the editor's
// current point.
void TvxBrushDesign::SetGradBoxes(TvxColor C) {
    TUpdate quiet(FUpdating);
    FGradBoxes[0]->SetValue(vxRedComponent(C));
    FGradBoxes[1]->SetValue(vxGreenComponent(C));
    FGradBoxes[2]->SetValue(vxBlueComponent(C));
    FGradBoxes[3]->SetValue(vxAlphaComponent(C));
    FGradHex->SetText(vxColorToStr(C));
}

// Packs the boxes, which run R, G, B, A, into a colour with alpha in the top byte: 255, 128, 0,
// 255 gives 0xFFFF8000. Fractions are cut off, and each value is clamped to a byte so that it
// cannot spill into the next channel.
TvxColor TvxBrushDesign::BoxesColor(TvxNumberBox* const* Boxes) const {
    auto byte = [](TvxNumberBox* b) { return TvxColor(std::clamp(int(std::trunc(b->Value())), 0, 255)); };
    return (byte(Boxes[3]) << 24) | (byte(Boxes[0]) << 16) | (byte(Boxes[1]) << 8) | byte(Boxes[2]);
}

void TvxBrushDesign::solidQuadChange(TObject*) {
    if (FUpdating || !FBrush.Get()) return;
    const TvxColor own = FBrush.Get()->SolidColor();
    // The quad supplies just the colour part, and alpha is kept from the brush: with 0x80112233 in
    // the brush and pure red on the quad, the result is 0x80FF0000.
    const TvxColor c = (own & 0xFF000000u) | (vxHSLtoRGB(FSolidQuad->Hue(), FSolidQuad->Sat(), FSolidQuad->Lum()) &
                                              0x00FFFFFFu);
    FBrush.Get()->SetSolidColor(c);
    SetSolidBoxes(c);
    RepaintComp();
}

void TvxBrushDesign::textSolidRChange(TObject*) {
    if (FUpdating || !FBrush.Get()) return;
    const TvxColor c = BoxesColor(FSolidBoxes);
    FBrush.Get()->SetSolidColor(c);
    // Moving the picker can set off solidQuadChange, which would replace the typed channels with a
    // value that has been through HSL and back.
    TUpdate quiet(FUpdating);
    FSolidPicker->SetColor(c);
    FSolidHex->SetText(vxColorToStr(c));
    RepaintComp();
}

void TvxBrushDesign::textSolidHexChange(TObject*) {
    if (FUpdating || !FBrush.Get()) return;
    // A text that reads as no colour keeps the brush's colour and shows it again.
    TvxColor c = FBrush.Get()->SolidColor();
    if (!vxTryStrToColor(FSolidHex->Text(), c)) {
        SetSolidBoxes(c);
        return;
    }
    FBrush.Get()->SetSolidColor(c);
    {
        TUpdate quiet(FUpdating);
        FSolidPicker->SetColor(c);
    }
    // Besides the boxes this rewrites the typed text in the form vxColorToStr gives it.
    SetSolidBoxes(c);
    RepaintComp();
}

void TvxBrushDesign::gradEditorChange(TObject*) {
    if (FUpdating || !FBrush.Get()) return;
    // Assigns the whole gradient, so moved, added and removed points reach the brush together.
    FBrush.Get()->Gradient()->Assign(FGradEditor->Gradient());
    if (TvxGradientPoint* p = FGradEditor->Gradient()->Points()->Points(FGradEditor->CurrentPoint()))
        SetGradBoxes(p->IntColor());
    RepaintComp();
}

void TvxBrushDesign::gradQuadChange(TObject*) {
    if (FUpdating || !FBrush.Get()) return;
    TvxGradient* g = FGradEditor->Gradient();
    if (TvxGradientPoint* p = g->Points()->Points(FGradEditor->CurrentPoint())) {
        // As on the solid page, the point keeps its own alpha and takes the other three channels
        // from the quad.
        const TvxColor c = (p->IntColor() & 0xFF000000u) |
                           (vxHSLtoRGB(FGradQuad->Hue(), FGradQuad->Sat(), FGradQuad->Lum()) & 0x00FFFFFFu);
        p->SetIntColor(c);
        SetGradBoxes(c);
    }
    // Runs even when there is no current point, which lets brushTabControlChange use this handler
    // to hand the gradient over.
    FBrush.Get()->Gradient()->Assign(g);
    FGradEditor->Repaint();
    RepaintComp();
}

void TvxBrushDesign::textGradRChange(TObject*) {
    if (FUpdating || !FBrush.Get()) return;
    if (TvxGradientPoint* p = FGradEditor->Gradient()->Points()->Points(FGradEditor->CurrentPoint())) {
        // The point belongs to the editor's gradient, so it is changed there first and the brush
        // receives it with the Assign that follows.
        p->SetIntColor(BoxesColor(FGradBoxes));
        FBrush.Get()->Gradient()->Assign(FGradEditor->Gradient());
        TUpdate quiet(FUpdating);
        FGradEditor->UpdateGradient();
        FGradHex->SetText(vxColorToStr(p->IntColor()));
    }
    RepaintComp();
}

void TvxBrushDesign::textGradHexChange(TObject*) {
    if (FUpdating || !FBrush.Get()) return;
    TvxGradientPoint* p = FGradEditor->Gradient()->Points()->Points(FGradEditor->CurrentPoint());
    if (!p) return;
    TvxColor c = p->IntColor();
    if (!vxTryStrToColor(FGradHex->Text(), c)) {
        SetGradBoxes(c);
        return;
    }
    p->SetIntColor(c);
    FBrush.Get()->Gradient()->Assign(FGradEditor->Gradient());
    {
        // Refreshing the editor may move the linked picker and quad, and the guard keeps their
        // handlers from overwriting the colour just typed.
        TUpdate quiet(FUpdating);
        FGradEditor->UpdateGradient();
    }
    SetGradBoxes(c);
    RepaintComp();
}

// Works on the editor's gradient even when no brush is set. Index 1 is radial and any other index,
// including -1, is linear; the dial is hidden for radial, where an angle has no meaning.
void TvxBrushDesign::gradKindChange(TObject*) {
    if (FUpdating) return;
    FGradEditor->Gradient()->SetStyle(FGradKind->ItemIndex() == 1 ? vxRadialGradient : vxLinearGradient);
    if (FBrush.Get()) FBrush.Get()->Gradient()->Assign(FGradEditor->Gradient());
    FGradEditor->UpdateGradient();
    FGradAngle->SetVisible(FGradKind->ItemIndex() != 1);
    RepaintComp();
}

// Turns the dial's angle into a line through the centre (0.5, 0.5) of the unit square, with d as
// half its length. Y grows downwards, so the sine is subtracted for the stop point. At -90 the
// line runs from (0.5, 0) to (0.5, 1), top to bottom; at 45, d is about 0.707 and it runs from (0,
// 1) to (1, 0).
void TvxBrushDesign::gradAngleChange(TObject*) {
    if (FUpdating) return;
    const float a = FGradAngle->Value();
    const float r = a * Pi / 180;
    const float c = std::cos(r), s = std::sin(r);
    auto k = [](float v) {
        if (v == 0) return 1.0f;
        const float q = std::fabs(1 / v);
        // The stretch that brings the line to the edge of the square is 1 over the larger of the
        // sine and cosine, which is at most the square root of 2, about 1.414. The limit 1.42 lets
        // that through and rejects the smaller one's larger result. At 30 degrees the cosine gives
        // 1.155, the sine gives 2 and falls back to 1, so d is 0.577 and the line spans X from 0
        // to 1.
        return q <= 1.42f ? q : 1.0f;
    };
    const float d = std::max(k(c), k(s)) / 2;
    // Cosines and sines of whole quarter turns come out a hair off zero.
    auto tidy = [](float v) { return std::fabs(v) < 1e-6f ? 0.0f : v; };
    TvxGradient* g = FGradEditor->Gradient();
    g->StartPosition()->SetPoint({tidy(0.5f - c * d), tidy(0.5f + s * d)});
    g->StopPosition()->SetPoint({tidy(0.5f + c * d), tidy(0.5f - s * d)});
    if (FBrush.Get()) FBrush.Get()->Gradient()->Assign(g);
    FGradEditor->UpdateGradient();
    FGradAngleLabel->SetText(std::to_string(static_cast<int>(std::trunc(a))));
    RepaintComp();
}

void TvxBrushDesign::btnSelectBitmapClick(TObject*) {
    if (!FBrush.Get()) return;
    vxBitmapEditor = Create<TvxBitmapEditor>(Application);
    // Frees the editor on every way out, including an exception from the modal run.
    Owned<TvxBitmapEditor> editor(vxBitmapEditor);
    editor->AssignFromBitmap(FBitmapImage->Bitmap());
    if (editor->ShowModal() == mrOk) {
        editor->AssignToBitmap(FBitmapImage->Bitmap());
        FBrush.Get()->Bitmap()->Bitmap()->Assign(FBitmapImage->Bitmap());
        // The pixels were replaced through the nested bitmap and not through a setter of the
        // brush, so the change is announced by hand.
        FBrush.Get()->Change();
        RepaintComp();
        FBitmapImage->Repaint();
    }
}

void TvxBrushDesign::tileModeListChange(TObject*) {
    // An index of -1 means nothing is chosen and must not be cast to a wrap mode.
    if (FUpdating || !FBrush.Get() || FTileModeList->ItemIndex() < 0) return;
    FBrush.Get()->Bitmap()->SetWrapMode(static_cast<TvxWrapMode>(FTileModeList->ItemIndex()));
    RepaintComp();
}

void TvxBrushDesign::RebuildResources() {
    if (!FSceneLink || !FSceneLink->GetRoot() || !FBrush.Get()) {
        FResList->Clear();
        return;
    }
    // Selecting the current row below would otherwise run resListChange and assign the resource's
    // contents to the brush while the list is merely being filled.
    TUpdate quiet(FUpdating);
    FResList->Clear();
    std::vector<TvxObject*> pending{FSceneLink->GetRoot()};
    while (!pending.empty()) {
        TvxObject* o = pending.back();
        pending.pop_back();
        // A depth-first walk with its own stack. Children are pushed last to first so that they
        // are popped in their natural order: for A and B, B is pushed, then A, and A is visited
        // first, followed by its own children.
        for (int i = o->ChildrenCount() - 1; i >= 0; --i) pending.push_back(o->Children(i));
        auto* res = dynamic_cast<TvxBrushObject*>(o);
        if (!res) continue;
        auto* item = Create<TvxListBoxItem>(this);
        FResList->AddObject(item);
        item->SetTagObject(res);
        auto* label = DesignPart<TvxLabel>(this, item, vaClient, 100, 20);
        label->SetHitTest(false);
        label->SetText(res->ResourceName());
        auto* preview = DesignPart<TvxRectangle>(this, item, vaLeft, 20, 20);
        preview->SetHitTest(false);
        preview->Padding()->SetRect({2, 2, 2, 2});
        preview->Stroke()->SetColor("#80FFFFFF");
        // The swatch is itself a resource brush linked to the entry, so it is drawn by the same
        // means as an object using that resource.
        preview->Fill()->SetStyle(vxBrushResource);
        preview->Fill()->Resource()->SetResource(res);
        if (FBrush.Get()->Resource()->Resource() == res) FResList->SetItemIndex(item->Index());
    }
}

void TvxBrushDesign::btnMakeResClick(TObject*) {
    if (!FBrush.Get() || !FSceneLink || !FSceneLink->GetRoot()) return;
    // No form designer names components here: Brush1, Brush2 ... by the form's counter.
    SetTag(Tag() + 1);
    std::string name = "Brush" + std::to_string(Tag());
    // With no query function installed the suggested name is taken without asking.
    if (vxDesignInputQuery() && !vxDesignInputQuery()("New TvxBrushObject", "Enter resource name:", name)) return;
    TObject* sceneObject = dynamic_cast<TObject*>(FSceneLink);
    auto* sceneComponent = dynamic_cast<TComponent*>(sceneObject);
    // The resource gets the scene's owner, so it lives and is freed with the components beside it;
    // a scene that is not a component leaves it without an owner.
    auto* res = Create<TvxBrushObject>(sceneComponent ? sceneComponent->Owner() : nullptr);
    FSceneLink->GetRoot()->AddObject(res);
    res->SetResourceName(name);
    // The component name too, when it is one that streams can carry.
    if (IsValidIdent(name) && (!res->Owner() || !res->Owner()->FindComponent(name))) res->SetName(name);
    res->Brush()->Assign(FBrush.Get());
    // The new entry has to be under the root with its name and brush set by now, because the list
    // is rebuilt by walking the scene.
    RebuildResources();
}

void TvxBrushDesign::resListChange(TObject*) {
    if (FUpdating || !FSceneLink || !FSceneLink->GetRoot() || !FBrush.Get()) return;
    TvxListBoxItem* item = FResList->Selected();
    auto* res = item ? dynamic_cast<TvxBrushObject*>(item->TagObject()) : nullptr;
    if (!res) return;
    FBrush.Get()->Assign(res->Brush());
    // Link and style are set after Assign, which copies the resource's own brush over this one and
    // would overwrite them.
    FBrush.Get()->Resource()->SetResource(res);
    FBrush.Get()->SetStyle(vxBrushResource);
    RepaintComp();
}

void TvxBrushDesign::RepaintComp() {
    // A null component or one that is not visual fails the cast, and there is nothing to repaint.
    if (auto* visual = dynamic_cast<TvxVisualObject*>(FComp)) visual->Repaint();
}

void TvxBrushDesign::btnOKClick(TObject*) {
    SetModalResult(mrOk);
}

void TvxBrushDesign::btnCancelClick(TObject*) {
    SetModalResult(mrCancel);
}

// ---------------------------------------------------------------------------------------------------------
// TvxBrushDialog

TvxBrushDialog::TvxBrushDialog(TComponent* AOwner) : TComponent(AOwner) {
    FBrush = Create<TvxBrush>(vxBrushSolid, 0xFF808080u);
}

TvxBrushDialog::~TvxBrushDialog() {
    FreeAndNil(FBrush);
}

void TvxBrushDialog::SetComponent(TComponent* Value) {
    if (FComponent) FComponent->RemoveFreeNotification(this);
    FComponent = Value;
    if (FComponent) FComponent->FreeNotification(this);
}

void TvxBrushDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Execute hands this pointer to the form, so it must not outlive the component.
    if (Operation == opRemove && AComponent == FComponent) FComponent = nullptr;
}

// Sets up a fresh form, runs it modally and reports whether OK was chosen. The order of the calls
// on the form matters, since several of them change what earlier ones have set.
bool TvxBrushDialog::Execute() {
    Owned<TvxBrushDesign> form(Create<TvxBrushDesign>(Application));
    FForm = form.get();
    // Resets FForm on every exit, exceptions included. It is declared after the owning pointer and
    // so runs before the form is destroyed, which keeps Form() from handing out a dead pointer.
    struct Clear {
        TvxBrushDesign*& F;
        ~Clear() { F = nullptr; }
    } clear{FForm};
    // The form edits a copy: Cancel leaves the dialog's brush as it was.
    TvxBrush work(vxBrushSolid, 0xFF808080u);
    // The copy is declared after the form and is therefore destroyed first; the form holds it
    // through a watched link, not a plain pointer.
    work.Assign(FBrush);
    form->brushList()->SetVisible(FShowBrushList);
    if (FComponent) form->SetComp(FComponent);
    else form->brushList()->SetVisible(false);
    form->HudWindow1()->SetText(FTitle);
    form->HudWindow1()->SetShowCaption(FShowCaption);
    form->brushTabControl()->SetItemIndex(-1);
    for (TvxBrushStyle style : {vxBrushNone, vxBrushSolid, vxBrushGradient, vxBrushBitmap, vxBrushResource})
        form->Tab(style)->SetVisible(FShowStyles.Contains(style));
    form->brushTabControl()->Realign();
    form->btnOK()->SetVisible(true);
    form->btnCancel()->SetVisible(true);
    // Has to follow SetComp, which starts editing the component's first brush; in the other order
    // the dialog would edit that live brush and not the copy.
    form->SetBrush(&work);
    // Comes after SetBrush, because the page switch in there may set this button's visibility too.
    form->btnMakeRes()->SetVisible(FShowMakeResource);
    TvxHudWindow* hud = form->HudWindow1();
    form->dsgnRoot()->SetHeight(form->dsgnRoot()->Height() - 1);
    form->dsgnRoot()->Realign();
    // Fits the window to the visible parts, so it must read the bottom row's position after the
    // Realign above. With that row at Y 320 and 30 high, and margins of 40 and 13, the height is
    // 320 + 30 + 40 + 13 = 403.
    form->SetClientHeight(static_cast<int>(std::trunc(form->Layout6()->Position()->Y() + form->Layout6()->Height() +
                                                      hud->Margins()->Top() + hud->Margins()->Bottom())));
    const bool ok = form->ShowModal() == mrOk;
    if (ok) FBrush->Assign(&work);
    return ok;
}

// ---------------------------------------------------------------------------------------------------------
// The routines

void SelectInDesign(TObject* Obj, TComponent* Comp) {
    if (!vxBrushDesign) vxBrushDesign = Create<TvxBrushDesign>(Application);
    if (!Obj) {
        vxBrushDesign->SetComp(nullptr);
        vxBrushDesign->SetBrush(nullptr);
    } else if (auto* brush = dynamic_cast<TvxBrush*>(Obj)) {
        // The component goes first: SetComp drops the current brush and picks the first published
        // one, which SetBrush then replaces with the one asked for.
        vxBrushDesign->SetComp(Comp);
        vxBrushDesign->SetBrush(brush);
    } else if (auto* object = dynamic_cast<TvxObject*>(Obj)) {
        // No SetBrush is needed here, since SetComp opens the object's first brush itself.
        vxBrushDesign->SetComp(object);
    }
    vxBrushDesign->Show();
}

bool ShowBrushDialog(TvxBrush* Brush, TvxBrushStyles ShowStyles, bool ShowBrushList) {
    if (!Brush) return false;
    Owned<TvxBrushDialog> dialog(Create<TvxBrushDialog>(nullptr));
    dialog->SetBrush(Brush);
    dialog->SetShowStyles(ShowStyles);
    dialog->SetShowBrushList(ShowBrushList);
    if (!dialog->Execute()) return false;
    // The edit passes through two copies, the dialog's brush and the working one inside Execute,
    // so the caller's brush changes in this single step.
    Brush->Assign(dialog->Brush());
    return true;
}

bool ShowGradientDialog(TvxGradient* Gradient) {
    if (!Gradient) return false;
    Owned<TvxBrushDialog> dialog(Create<TvxBrushDialog>(nullptr));
    // The gradient travels inside a temporary brush, whose style makes SetBrush open the one page
    // left visible. On OK just the gradient is copied back.
    dialog->Brush()->SetStyle(vxBrushGradient);
    dialog->Brush()->Gradient()->Assign(Gradient);
    dialog->SetShowStyles({vxBrushGradient});
    dialog->SetShowBrushList(false);
    if (!dialog->Execute()) return false;
    Gradient->Assign(dialog->Brush()->Gradient());
    return true;
}

std::string ShowColorDialog(const std::string& Color) {
    Owned<TvxBrushDialog> dialog(Create<TvxBrushDialog>(nullptr));
    dialog->Brush()->SetStyle(vxBrushSolid);
    dialog->Brush()->SetColor(Color);
    dialog->SetShowStyles({vxBrushSolid});
    dialog->SetShowBrushList(false);
    if (!dialog->Execute()) return {};
    // The result is in vxColorToStr's notation, so it may be spelled differently from the text
    // passed in even when the colour was not changed.
    return vxColorToStr(dialog->Brush()->SolidColor());
}

} // namespace zf
