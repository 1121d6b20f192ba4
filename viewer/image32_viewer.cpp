/*
 * Assembles the complete picture viewer: a scrolling image box fills it, and a message label, two
 * arrows, a quick-select panel, a control bar and a loupe lie over it. The box passes its mouse
 * and key events up in viewer coordinates, and the viewer turns them into navigation, zoom, check
 * mark and bar commands; changes go out through the event members. Rating, colour label, bookmark
 * and similar marks live in the bar, which SetOptions creates on demand. Rectangles computed by
 * layout and painting are what the mouse code tests against, so those must have run first.
 */
#include "viewer/image32_viewer.h"

#include <algorithm>
#include <cmath>

#include "controls/callout_panel.h"
#include "controls/mac_label.h"
#include "controls/mac_path.h"
#include "controls/tool_bar.h"
#include "framework/deferred_free.h"
#include "framework/translation.h"
#include "helpers/settings_access.h"
#include "imaging/bitmap32.h"
#include "platform/lcl/keys.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/scene/kit_timers.h"
#include "viewer/captioned_image.h"
#include "viewer/crop_layer.h"
#include "viewer/image_areas.h"
#include "viewer/loupe.h"
#include "viewer/viewer_controls.h"

namespace zf {

// Options stands before the marks that live in the bar, Rating to ColorLabel: SetOptions creates
// the bar, and apart from IsChecked a mark set without one is dropped.
ZF_PUBLISHED(TvxImage32Viewer) {
    using T = TvxImage32Viewer;
    c.Property("BitmapScale", &T::BitmapScale, &T::SetBitmapScale).Default(1.0f);
    c.Property("ShowGrid", &T::ShowGrid, &T::SetShowGrid).Default(false);
    c.Property("ShowSharpened", &T::ShowSharpened, &T::SetShowSharpened).Default(false);
    c.Property("MouseScaling", &T::MouseScaling, &T::SetMouseScaling).Default(true);
    c.Property("WrapMode", &T::WrapMode, &T::SetWrapMode).Default(vxImageStretch);
    c.Property("Options", &T::Options, &T::SetOptions);
    c.Property("ViewMode", &T::ViewMode, &T::SetViewMode).Default(ivvPreview);
    c.Property("Rating", &T::Rating, &T::SetRating).Default(0);
    c.Property("IsBookmarked", &T::IsBookmarked, &T::SetIsBookmarked).Default(false);
    c.Property("IsChecked", &T::IsChecked, &T::SetIsChecked).Default(false);
    c.Property("IsSynced", &T::IsSynced, &T::SetIsSynced).Default(false);
    c.Property("Assignments", &T::Assignments, &T::SetAssignments).Default(0);
    c.Property("ColorLabel", &T::ColorLabel, &T::SetColorLabel).Default(clcNone);
}

namespace {

constexpr char Section[] = "Defaults";
constexpr char ChevronRight[] = "M 0,0 L 4,0 L 10,10 L 4,20 L 0,20 L 6,10 Z";
constexpr char ChevronLeft[] = "M 10,0 L 6,0 L 0,10 L 6,20 L 10,20 L 4,10 Z";
constexpr char CheckOutline[] = "M 0,11 L 4,7 L 8,11 L 18,0 L 22,4 L 8,19 Z";

// The bar's remembered items: the key, the bit, the default. One key per item for reading and writing.
struct TSetting {
    const char* Key;
    TvxImage32ControlItem Item;
    bool Default;
};
// LoadSettings and SaveSettings both walk this table, so an item added here is read and written
// alike. Renaming a key loses the value stored under the old one.
constexpr TSetting ItemSettings[] = {
    {"PreviewLoadFullSize", iciLoadFullSize, true}, {"PreviewShowZoom", iciZoom, false},
    {"PreviewShowBestfit", iciBestFit, true},       {"PreviewShowLoupe", iciLoupe, false},
    {"PreviewShowRating", iciRating, true},         {"PreviewShowBookmark", iciBookmark, true},
    {"PreviewShowColorLabel", iciColorLabel, true}, {"PreviewShowRecipeInd", iciRecipeIndicator, true},
    {"PreviewShowGrid", iciGrid, false},            {"PreviewShowAreas", iciAreas, true},
    {"PreviewDynaClick", iciDynaClick, true},
};
// Always on whatever was stored: the zoom and loupe buttons and bits 10 to 12.
constexpr uint32_t AlwaysOnItems = 0x1C05;

// Builds an arrow hidden and already at the opacity that UpdateArrow fades to. It takes over the
// viewer's cursor as it is at this moment. The viewer is its owner and its parent.
TvxMacPath* NewArrow(TvxImage32Viewer* Owner, const char* Outline) {
    auto* arrow = Create<TvxMacPath>(Owner);
    arrow->SetLocked(true);
    arrow->SetStored(false);
    arrow->Data()->SetData(Outline);
    arrow->Fill()->SetStyle(vxBrushSolid);
    arrow->Fill()->SetColor("#FF000000");
    arrow->Stroke()->SetStyle(vxBrushNone);
    arrow->SetOpacity(0.25f);
    arrow->SetVisible(false);
    arrow->SetCursor(Owner->Cursor());
    Owner->AddObject(arrow);
    return arrow;
}

} // namespace

void TvxImage32Viewer::AfterConstruction() {
    TvxControl::AfterConstruction();
    FBox = Create<TvxImage32Box>(this);
    FBox->SetLocked(true);
    FBox->SetStored(false);
    FBox->SetAlign(vaClient);
    FBox->SetHitTest(true);
    FBox->SetAnimated(false);
    FBox->SetShowBackground(true);
    FBox->SetAutoScale(false);
    FBox->SetMouseScaling(true);
    FBox->BackgroundFill()->SetStyle(vxBrushSolid);
    FBox->BackgroundFill()->SetColor("#FF2B2B2B");
    FBox->BackgroundStroke()->SetStyle(vxBrushNone);
    FBox->SetBackgroundStrokeThickness(0);
    AddObject(FBox);
    FBox->SetOnScaleChange([this](TObject*) { ScaleChanged(); });
    FBox->SetOnScrollChange([this](TObject*) { DoScrollChanged(); });
    // The box reports a plain TObject; the cast filters out senders of other types before the
    // typed hook is called.
    FBox->SetOnCaptionSelect([this](TObject* Sender) {
        if (auto* caption = dynamic_cast<TvxImage32Caption*>(Sender)) DoCaptionSelect(caption);
    });
    FBox->SetOnRemoveArea([this](TObject* Sender) {
        if (auto* area = dynamic_cast<TvxImage32Area*>(Sender)) AreaRemoved(area);
    });
    // The box delivers coordinates of its own. They go through scene coordinates to the viewer's,
    // because FCheckRect, FBarZone and the arrow strips are kept in those.
    FBox->SetOnMouseDown([this](TObject*, TMouseButton Button, TShiftState Shift, float X, float Y) {
        const TvxPoint p = AbsoluteToLocal(FBox->LocalToAbsolute({X, Y}));
        MouseDown(Button, Shift, p.X, p.Y);
    });
    FBox->SetOnMouseMove([this](TObject*, TShiftState Shift, float X, float Y, float Dx, float Dy) {
        const TvxPoint p = AbsoluteToLocal(FBox->LocalToAbsolute({X, Y}));
        MouseMove(Shift, p.X, p.Y, Dx, Dy);
    });
    FBox->SetOnMouseUp([this](TObject*, TMouseButton Button, TShiftState Shift, float X, float Y) {
        const TvxPoint p = AbsoluteToLocal(FBox->LocalToAbsolute({X, Y}));
        MouseUp(Button, Shift, p.X, p.Y);
    });
    FBox->SetOnKeyDown([this](TObject*, uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
        KeyDown(Key, KeyChar, Shift);
    });

    FMessage = Create<TvxMacLabel>(this);
    FMessage->SetLocked(true);
    FMessage->SetStored(false);
    FMessage->Font()->SetSize(16);
    FMessage->Font()->SetStyle(vxFontBold);
    FMessage->SetFontColor("#FFFFFFFF");
    FMessage->SetTextAlign(vxTextAlignCenter);
    FMessage->SetAutoSize(false);
    FMessage->SetHitTest(false);
    FMessage->Padding()->SetTop(4);
    // Invisible until ShowMessage sets the opacity to 1.
    FMessage->SetOpacity(0);
    AddObject(FMessage);

    FRightArrow = NewArrow(this, ChevronRight);
    // A click on the arrow takes the focus to the viewer first, so that the keyboard goes on
    // working after it.
    FRightArrow->SetOnClick([this](TObject*) {
        SetFocus();
        Next();
    });
    FLeftArrow = NewArrow(this, ChevronLeft);
    FLeftArrow->SetOnClick([this](TObject*) {
        SetFocus();
        Previous();
    });
    // Created without an owner, unlike the child controls, so BeforeDestruction has to free it.
    FCheckPath = Create<TvxPathData>();
    FCheckPath->SetData(CheckOutline);

    // The last part to be created. Realign takes its presence as the sign that the label and the
    // arrows exist too.
    FQuickSelect = Create<TvxMacCallOut>(this);
    FQuickSelect->SetLocked(true);
    FQuickSelect->SetStored(false);
    FQuickSelect->SetBounds(0, 0, 405, 302);
    FQuickSelect->SetOpacity(0.95f);
    FQuickSelect->SetVisible(false);
    FQuickSelect->SetClipChildren(true);
    FQuickSelect->SetxRadius(5);
    FQuickSelect->SetyRadius(5);
    FQuickSelect->Font()->SetSize(14);
    FQuickSelect->SetText(TranslateText("Quick Select"));
    FQuickSelect->Stroke()->SetColor("#FF3A3A3A");
    FQuickSelect->Fill()->SetStyle(vxBrushGradient);
    FQuickSelect->Fill()->Gradient()->Points()->Clear();
    FQuickSelect->Fill()->Gradient()->Points()->AddPoint("#FF000000", 0);
    FQuickSelect->Fill()->Gradient()->Points()->AddPoint("#FF303030", 0.7f);
    FQuickSelect->Fill()->Gradient()->Points()->AddPoint("#FF202020", 1);
    FQuickSelect->SetCalloutWidth(20);
    FQuickSelect->SetCalloutLength(12);
    FQuickSelect->SetCalloutPosition(vxCalloutBottom);
    FQuickSelect->SetMacCalloutOffset(-165);
    AddObject(FQuickSelect);
}

void TvxImage32Viewer::BeforeDestruction() {
    // Must be first, because the settings are read from the bar.
    SaveSettings();
    // Handlers are cleared before the inherited teardown, so that nothing that changes while parts
    // are dismantled calls into the owner of the viewer.
    FOnChange = FOnCaptionSelect = FOnAutoHide = FOnCheckChanged = FOnBookmarkChanged = FOnColorLabelChanged =
        FOnRatingChanged = FOnRecipeOnOff = FOnScaleChanged = FOnScrollChanged = FOnDimLight = FOnLoupeChanged =
            FOnOptionsChanged = nullptr;
    // The handlers given to the parts capture this viewer. Unhooking them keeps a part from
    // calling into a viewer that is half gone.
    if (FBox) {
        FBox->SetOnScaleChange(nullptr);
        FBox->SetOnScrollChange(nullptr);
        FBox->SetOnCaptionSelect(nullptr);
        FBox->SetOnRemoveArea(nullptr);
        FBox->SetOnMouseDown(nullptr);
        FBox->SetOnMouseMove(nullptr);
        FBox->SetOnMouseUp(nullptr);
        FBox->SetOnKeyDown(nullptr);
    }
    if (FLoupe) {
        FLoupe->SetOnChange(nullptr);
        FLoupe->SetOnClose(nullptr);
    }
    if (FControls) FControls->SetOnCommand(nullptr);
    if (FRightArrow) FRightArrow->SetOnClick(nullptr);
    if (FLeftArrow) FLeftArrow->SetOnClick(nullptr);
    if (FDblClickTimer) FDblClickTimer->SetOnTimer(nullptr);
    TvxControl::BeforeDestruction();
    // These two have no owner and are freed here. The box, the bar and the loupe were created with
    // the viewer as owner, so their pointers are only cleared.
    FreeAndNil(FCheckPath);
    FreeAndNil(FDblClickTimer);
    FBox = nullptr;
    FControls = nullptr;
    FLoupe = nullptr;
}

// --- the picture --------------------------------------------------------------------------------------------

void TvxImage32Viewer::SetBitmap(TvxBitmap32* Value) {
    FBitmap = Value;
    FBox->SetBitmap(Value);
    // A loupe receives its bitmap when it is created and would go on showing the old picture. The
    // next one is made for the new picture.
    SetShowLoupe(false);
}

void TvxImage32Viewer::SetBitmapScale(float Value) {
    if (FBox) FBox->SetBitmapScale(Value);
}

void TvxImage32Viewer::FitImage() {
    if (FBox) FBox->FitImage();
}

// The view settings are held by the image or the box. While there is none, a getter answers with a
// fixed value, here grGrid, and a setter does nothing.
TvxGridRule TvxImage32Viewer::GridRule() const { return Image() ? Image()->GridRule() : grGrid; }
void TvxImage32Viewer::SetGridRule(TvxGridRule Value) {
    if (Image()) Image()->SetGridRule(Value);
}
bool TvxImage32Viewer::ShowGrid() const { return Image() && Image()->ShowGrid(); }
void TvxImage32Viewer::SetShowGrid(bool Value) {
    if (Image()) Image()->SetShowGrid(Value);
}
bool TvxImage32Viewer::ShowSharpened() const { return FBox && FBox->ShowSharpened(); }
void TvxImage32Viewer::SetShowSharpened(bool Value) {
    if (FBox) FBox->SetShowSharpened(Value);
}
TvxCaptionedImage32* TvxImage32Viewer::CaptionedImage() const { return FBox ? FBox->CaptionedImage() : nullptr; }
bool TvxImage32Viewer::ShowAreas() const { return CaptionedImage() && CaptionedImage()->ShowAreas(); }
void TvxImage32Viewer::SetShowAreas(bool Value) {
    if (TvxCaptionedImage32* image = CaptionedImage()) image->SetShowAreas(Value);
}
// True while the image itself needs the mouse, for captions or picking. MouseMove then treats the
// pointer as outside the bar zone.
bool TvxImage32Viewer::ImageBusy() const {
    const TvxCaptionedImage32* image = CaptionedImage();
    return image && (image->CaptionMode() || image->Picking());
}

// --- options and the bar ------------------------------------------------------------------------------------

void TvxImage32Viewer::SetOptions(TvxImage32ViewerOptions Value) {
    if (Value == FOptions) return;
    FOptions = Value;
    FBox->SetShowBackground(FOptions.Contains(ivoShowBackGround));
    // The bar is created the first time it is asked for and stays when the option is removed
    // later. Code that shows or hides it therefore tests the option as well as the pointer.
    if (FOptions.Contains(ivoShowControls) && !FControls) {
        FControls = Create<TvxImage32Controls>(this);
        FControls->SetStored(false);
        FControls->SetAlign(vaNone);
        AddObject(FControls);
        FControls->SetOnCommand([this](TObject*, int Command) { DoCommand(Command); });
        if (!IsDesigning()) {
            FControls->SetOnRatingChange([this](TObject*) { DoRatingChanged(); });
            FControls->SetOnColorLabelChange([this](TObject*) { DoColorLabelChanged(); });
            FControls->SetOnBookmarkChange([this](TObject*) { DoBookmarkChanged(); });
        }
        // The bar's items and two of the options mirror each other. FOptions is written directly,
        // not through SetOptions, so this brings no new layout, only the report to the owner.
        FControls->SetOnItemsChange([this](TObject*) {
            TvxImage32ViewerOptions options = FOptions;
            if (FControls->HasItem(iciInfoPanel)) options.Include(ivoShowInfoPanel);
            else options.Exclude(ivoShowInfoPanel);
            if (FControls->HasItem(iciHistogram)) options.Include(ivoShowHistogram);
            else options.Exclude(ivoShowHistogram);
            FOptions = options;
            DoOptionsChanged();
        });
        FControls->SetOnMouseLeave([](TObject*) {});
        // Comes after the handlers are connected, so changes that the bar reports while loading
        // are not missed.
        LoadSettings();
    }
    Realign();
    Repaint();
}

// For this and the following pairs the bar holds the value. Without a bar the getter returns zero,
// none or false, and the setter has no effect.
int32_t TvxImage32Viewer::Assignments() const { return FControls ? FControls->Assignments() : 0; }
void TvxImage32Viewer::SetAssignments(int32_t Value) {
    if (FControls) FControls->SetAssignments(Value);
}
TvxColorLabelColor TvxImage32Viewer::ColorLabel() const { return FControls ? FControls->ColorLabel() : clcNone; }
void TvxImage32Viewer::SetColorLabel(TvxColorLabelColor Value) {
    if (FControls) FControls->SetColorLabel(Value);
}
int32_t TvxImage32Viewer::Rating() const { return FControls ? FControls->Rating() : 0; }
void TvxImage32Viewer::SetRating(int32_t Value) {
    if (FControls) FControls->SetRating(Value);
}
bool TvxImage32Viewer::IsBookmarked() const { return FControls && FControls->IsBookmarked(); }
void TvxImage32Viewer::SetIsBookmarked(bool Value) {
    if (FControls) FControls->SetIsBookmarked(Value);
}
bool TvxImage32Viewer::IsSynced() const { return FControls && FControls->IsSynced(); }
void TvxImage32Viewer::SetIsSynced(bool Value) {
    if (FControls) FControls->SetIsSynced(Value);
}

void TvxImage32Viewer::SetIsChecked(bool Value) {
    if (Value == FIsChecked) return;
    FIsChecked = Value;
    // Only the mark is redrawn, at the place where PaintCheck last put it. During an update the
    // value changes without an event.
    InvalidateRect(FCheckRect);
    if (!IsUpdating()) DoCheckChanged();
}

// --- settings -----------------------------------------------------------------------------------------------

void TvxImage32Viewer::LoadSettings() {
    if (!FControls) return;
    FControls->SetAutoHide(ReadFromRegistry(Section, "PreviewControlsAutoHide", false).AsBoolean());
    uint32_t items = 0;
    // An item that was never stored takes the default from the table. Each item contributes its
    // own bit.
    for (const TSetting& s : ItemSettings)
        if (ReadFromRegistry(Section, s.Key, s.Default).AsBoolean()) items |= ItemBit(s.Item);
    // The fixed bits are added last, so a stored false cannot switch them off.
    FControls->SetItems(items | AlwaysOnItems);
}

void TvxImage32Viewer::SaveSettings() {
    if (!FControls) return;
    WriteToRegistry(Section, "PreviewControlsAutoHide", FControls->AutoHide());
    for (const TSetting& s : ItemSettings) WriteToRegistry(Section, s.Key, bool(FControls->Items() & ItemBit(s.Item)));
}

// --- commands -----------------------------------------------------------------------------------------------

void TvxImage32Viewer::DoCommand(int Command) {
    switch (Command) {
    case 0: DoAutoHide(); break;
    case 1: FBox->ZoomIn(); break;
    case 2: FBox->ZoomOut(); break;
    case 3: FBox->FitImage(); break;
    case 4: SetShowLoupe(!FLoupeOn); break;
    case 5: StartSlideShow(); break;
    case 6: EnterFullScreen(0); break;
    case 7: LeaveFullScreen(); break;
    case 8: PlaceQuickSelect(); break;
    case 9:
        // Switches the box between enabled and disabled and takes an open loupe along. The event
        // is raised only on the way to disabled.
        FBox->SetEnabled(!FBox->Enabled());
        if (FLoupe) FLoupe->SetEnabled(FBox->Enabled());
        if (!FBox->Enabled()) DoDimLight();
        break;
    case 12: DoRecipeOnOff(); break;
    case 13: AddArea(true); break;
    case 14: DetectFaceAreas(); break;
    default: break;
    }
}

// Returns null when there is no captioned image or it has no area list. The new area is laid out
// before AreaAdded, so the hook finds it in place, and editing starts after the hook.
TvxImage32Area* TvxImage32Viewer::AddArea(bool StartEditing) {
    TvxCaptionedImage32* image = CaptionedImage();
    if (!image || !image->Areas()) return nullptr;
    TvxImage32Areas* areas = image->Areas();
    TvxImage32Area* area = areas->Add();
    areas->LayoutAll();
    AreaAdded(area);
    if (StartEditing && area->Editable()) area->StartEditing();
    return area;
}

void TvxImage32Viewer::ToggleFullScreen() {
    // The preview and the light table are the two modes that lead into full screen; from another
    // mode the same command leads out.
    if (FViewMode == ivvPreview || FViewMode == ivvLightTable) EnterFullScreen(0);
    else LeaveFullScreen();
}

void TvxImage32Viewer::MenuCreated(TvxMacStringPopup*) {}

std::string TvxImage32Viewer::GetZoomText() {
    // Three decimals first: 0.37 is 37 %, not 38.
    const double p = std::round(double(BitmapScale()) * 100 * 1000) / 1000;
    // Fractions round up: a scale of 0.3341 gives 33.41 and shows 34%.
    return std::to_string(int(std::ceil(p))) + "%";
}

void TvxImage32Viewer::ScaleChanged() {
    ShowMessage(GetZoomText(), 3);
    // A new scale can show or hide the scroll bars, and the bar has to make room for them. The
    // event comes last, when the layout is already right.
    LayoutControls();
    DoScaleChanged();
}

void TvxImage32Viewer::ShowMessage(const std::string& Text, float Delay) {
    // An earlier fade may still be running and would pull the new text down with it, so it is
    // stopped before the opacity is set.
    FMessage->KillAnimation("Opacity");
    FMessage->SetText(Text);
    FMessage->SetOpacity(1);
    FMessage->BringToFront();
    FMessage->Repaint();
    FMessage->AnimateFloatDelay("Opacity", 0, 0.2f, Delay);
}

// Creates the loupe when switched on and gives it away when switched off, so each showing starts
// with a fresh one.
void TvxImage32Viewer::SetShowLoupe(bool On) {
    if (On != FLoupeOn) {
        FLoupeOn = On;
        if (On) {
            if (!FLoupe) {
                FLoupe = Create<TvxLoupe>(this);
                FLoupe->SetHitTest(true);
                FLoupe->SetLocked(false);
                FLoupe->SetStored(false);
                FLoupe->SetEnabled(FBox->Enabled());
                FLoupe->SetOpacity(0);
                AddObject(FLoupe);
                // The bitmap is handed over once, at creation, which is why SetBitmap closes the
                // loupe.
                if (FBox->Bitmap()) FLoupe->SetViewBitmap(FBox->Bitmap());
                FLoupe->SetOnChange([this](TObject*) { DoLoupeChanged(); });
                FLoupe->SetOnClose([this](TObject*) { SetShowLoupe(false); });
                // Half of the shortest side. In a viewer and box of 800 by 600 this is 300, so the
                // loupe is positioned 300 right of and 300 below the corner of the box.
                const float half = std::min(std::min(Width(), FBox->Width()), std::min(Height(), FBox->Height())) / 2;
                FLoupe->Position()->SetPoint({FBox->Position()->X() + half, FBox->Position()->Y() + half});
                FLoupe->BringToFront();
                FLoupe->FitZoomToScale();
            }
            FLoupe->Show();
            DoLoupeChanged();
        } else if (FLoupe) {
            TvxLoupe* loupe = FLoupe;
            // Cleared first, so that handlers run by the steps below no longer find a loupe that
            // is on its way out.
            FLoupe = nullptr;
            // Hiding the loupe must not come back here through its own close event.
            loupe->SetOnClose(nullptr);
            loupe->SetOnChange(nullptr);
            loupe->SetOpacity(0);
            loupe->SetVisible(false);
            DoLoupeChanged();
            // The garbage service owns it from now on: nothing of the viewer may free it as well.
            RemoveObject(loupe);
            RemoveComponent(loupe);
            // This can run inside the loupe's own OnClose, where deleting it at once would destroy
            // an object whose method is still on the stack. Freeing is therefore left for later.
            PublicGarbage()->FreeObject(loupe);
        }
    }
    // Done even when the state did not change, which puts the box and the button in step with the
    // request.
    FBox->SetScalingAllowed(!On);
    if (FControls) FControls->Button(TvxImage32Controls::btLoupe)->SetIsPressed(On);
}

void TvxImage32Viewer::PlaceQuickSelect() {
    if (!FControls) return;
    TvxMacToolButton* button = FControls->Button(TvxImage32Controls::btQuickSelect);
    const TvxRect b = AbsoluteRectToLocal(button->AbsoluteRect());
    // The panel ends flush with the right edge of the button and stands on its top. For a button
    // from 500 to 530 and a panel 405 wide, the left edge is 125.
    FQuickSelect->Position()->SetPoint({b.Right - FQuickSelect->Width(), b.Top - FQuickSelect->Height()});
    // Minus half the button's width, which is -15 for a button of 30.
    FQuickSelect->SetMacCalloutOffset(-(b.Right - (b.Left + b.Right) / 2));
    FQuickSelect->SetVisible(true);
    FQuickSelect->BringToFront();
    button->SetIsPressed(FQuickSelect->Visible());
}

// --- overlays -----------------------------------------------------------------------------------------------

void TvxImage32Viewer::FreeOverlays() {
    FBox->FreeOverlays();
    FOverlayMode = false;
}

// While the flag is set UpdateArrow shows no arrow, so the two hidden here stay away until
// FreeOverlays clears it.
void TvxImage32Viewer::EnterOverlayMode() {
    FOverlayMode = true;
    FRightArrow->Hide(0.2f);
    FLeftArrow->Hide(0.2f);
}

void TvxImage32Viewer::ShowCropLayer(const TvxRect& Rect) { FBox->ShowCropLayer(Rect); }
void TvxImage32Viewer::ShowStraightenLayer(float Angle) { FBox->ShowStraightenLayer(Angle); }
void TvxImage32Viewer::ShowMarkerLayer(TvxImage32Markers* Markers, TClass MarkerClass) {
    FBox->ShowMarkerLayer(Markers, MarkerClass);
}

// --- layout and painting ------------------------------------------------------------------------------------

void TvxImage32Viewer::Realign() {
    TvxControl::Realign();
    // The inherited construction and AddObject can ask for a layout before the parts used below
    // exist.
    if (!FBox || !FQuickSelect) return; // still being set up
    // The arrows scale with the width alone. At a width of 1000 the factor is 0.5: each is 25 by
    // 37.5, centred vertically and 4 away from its side.
    const float b = Width() / 2000;
    FRightRect = {Width() - 58 * b, Height() / 2 - 37.5f * b, Width() - 8 * b, Height() / 2 + 37.5f * b};
    FLeftRect = {8 * b, Height() / 2 - 37.5f * b, 58 * b, Height() / 2 + 37.5f * b};
    FRightArrow->SetBounds(FRightRect.Left, FRightRect.Top, vxRectWidth(FRightRect), vxRectHeight(FRightRect));
    FLeftArrow->SetBounds(FLeftRect.Left, FLeftRect.Top, vxRectWidth(FLeftRect), vxRectHeight(FLeftRect));
    FMessage->SetBounds(8, 4, Width() - 8, 34);
    LayoutControls();
}

void TvxImage32Viewer::LayoutControls() {
    if (!FControls) return;
    // The bar shrinks with the viewer between full and half size. At a width of 960 the factor is
    // 0.75 and the bar is 45 high; in a viewer 600 high it starts at 555.
    const float c = std::clamp(Width() / 1280, 0.5f, 1.0f);
    // With the height taken as at least 60, the top of the bar does not go above the viewer before
    // the scroll bar is allowed for.
    const float h = std::max(Height(), 60.0f);
    TvxRect zone{0, h - 60 * c, Width(), Height()};
    if (TvxScrollBar* bar = FBox->HScrollBar(); bar && bar->Visible()) {
        zone.Top -= bar->Height();
        zone.Bottom -= bar->Height();
    }
    if (TvxScrollBar* bar = FBox->VScrollBar(); bar && bar->Visible()) zone.Right -= bar->Width() + 2;
    FControls->SetBounds(zone.Left, zone.Top, vxRectWidth(zone), vxRectHeight(zone));
    FControls->Repaint();
    // The zone that wakes an automatic bar is larger than the bar, so it reacts before the pointer
    // reaches it. In the example above it starts 15 higher, at 540.
    FBarZone = {zone.Left - 8 * c, zone.Top - 20 * c, zone.Right + 8 * c, zone.Bottom};
    FControls->Realign();
}

void TvxImage32Viewer::AfterPaint() {
    if (FOptions.Contains(ivoShowCheck)) PaintCheck();
    TvxControl::AfterPaint();
}

void TvxImage32Viewer::PaintCheck() {
    TvxCanvas* canvas = Canvas();
    if (!canvas || !Image() || Height() <= 0) return;
    const TvxRect image = AbsoluteRectToLocal(Image()->AbsoluteRect());
    // The mark is tied to the visible part of the image, so it stays in sight when the image is
    // larger than the viewer. Without such a part nothing is drawn and FCheckRect keeps its last
    // value.
    TvxRect r;
    if (!vxIntersectRect(r, LocalRect(), image)) return;
    // If 300 of a viewer height of 600 are covered by the image, the factor is 0.5: the mark is 25
    // by 25, 12.5 from the right and from the top of the visible part.
    const float f = vxRectHeight(r) / Height();
    FCheckRect = {r.Right - 75 * f, r.Top + 25 * f, r.Right - 25 * f, r.Top + 75 * f};
    if (TvxScrollBar* bar = FBox->VScrollBar(); bar && bar->Visible()) vxOffsetRect(FCheckRect, -bar->Width(), 0);
    const float o = Opacity() * (Enabled() ? 1.0f : 0.4f);
    if (FIsChecked) {
        canvas->Fill()->SetStyle(vxBrushGradient);
        canvas->Fill()->Gradient()->Points()->Clear();
        canvas->Fill()->Gradient()->Points()->AddPoint("#FF72BF09", 0);
        canvas->Fill()->Gradient()->Points()->AddPoint("#FF4DA810", 1);
        SetTopToBottom(canvas->Fill()->Gradient());
        canvas->FillPath(FCheckPath, FCheckRect, o * (0.5f + (FOverCheck ? 0.1f : 0)));
    } else {
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetColor("#FFFFFFFF");
        canvas->FillPath(FCheckPath, FCheckRect, o * (0.5f + (FOverCheck ? 0.4f : 0)));
    }
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor(FIsChecked ? "#FF006400" : "#FF000000");
    canvas->SetStrokeThickness(2);
    canvas->DrawPath(FCheckPath, FCheckRect, o);
}

// --- mouse, keys and focus ----------------------------------------------------------------------------------

void TvxImage32Viewer::SetVisible(bool Value) {
    TvxControl::SetVisible(Value);
    // A hidden viewer keeps no loupe open; showing it again does not bring the loupe back.
    if (!Value) SetShowLoupe(false);
}

void TvxImage32Viewer::DblClick() {
    TvxControl::DblClick();
    if (!FDblClickTimer) {
        // Has no owner, so BeforeDestruction frees it. The timer is created once and reused.
        FDblClickTimer = Create<TvxTimer>(nullptr);
        FDblClickTimer->SetInterval(100);
        FDblClickTimer->SetOnTimer([this](TObject*) {
            // Makes the timer fire once per double click; left enabled it would toggle the mode
            // again and again.
            FDblClickTimer->SetEnabled(false);
            ToggleFullScreen();
        });
    }
    // Off and on again starts the interval anew, so double clicks in quick succession end in one
    // toggle.
    FDblClickTimer->SetEnabled(false);
    FDblClickTimer->SetEnabled(true);
}

void TvxImage32Viewer::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    // The box is tested against the last painted mark, whichever button was pressed.
    if (FOptions.Contains(ivoShowCheck) && vxPtInRect({X, Y}, FCheckRect)) SetIsChecked(!FIsChecked);
}

bool TvxImage32Viewer::InBarZone(const TvxPoint& P) const { return FControls && vxPtInRect(P, FBarZone); }

void TvxImage32Viewer::UpdateArrow(TvxMacPath* Arrow, bool Near, bool AtEnd) {
    const bool wanted = Near && FOptions.Contains(ivoShowNavigation) && !FOverlayMode && !AtEnd;
    // A visible arrow below 0.25 is on its way out; it is brought back instead of being left to
    // vanish under the pointer.
    if (wanted && (!Arrow->Visible() || Arrow->Opacity() < 0.25f)) {
        Arrow->SetVisible(true);
        Arrow->AnimateFloat("Opacity", 0.25f, 0.2f);
    } else if (!wanted && Arrow->Visible()) {
        Arrow->Hide(0.3f);
    }
}

void TvxImage32Viewer::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    // While the space bar is held, hovering wakes neither the arrows nor the bar and does not
    // light the check mark.
    if (FSpaceHeld) return;
    const TvxPoint p{X, Y};
    const bool overCheck = FOptions.Contains(ivoShowCheck) && vxPtInRect(p, FCheckRect);
    // Repaints only when the pointer crosses the border of the mark, not on each move inside it.
    if (overCheck != FOverCheck) {
        FOverCheck = overCheck;
        InvalidateRect(FCheckRect);
    }
    // The strip spans the full height and reaches 10 further towards the middle than the arrow,
    // but only 1 further out. At a width of 1000 the right one runs from 961 to 997.
    const bool nearRight = X >= FRightRect.Left - 10 && X <= FRightRect.Right + 1 && Y >= 0 && Y <= Height();
    const bool nearLeft = X >= FLeftRect.Left - 1 && X <= FLeftRect.Right + 10 && Y >= 0 && Y <= Height();
    if (nearRight != FOverRight) {
        FOverRight = nearRight;
        InvalidateRect(FRightRect);
    }
    if (nearLeft != FOverLeft) {
        FOverLeft = nearLeft;
        InvalidateRect(FLeftRect);
    }
    if (FOptions.Contains(ivoShowNavigation)) {
        // The list end is asked about only while the pointer is near, since the second test is
        // skipped otherwise.
        UpdateArrow(FRightArrow, nearRight, nearRight && IsLast());
        UpdateArrow(FLeftArrow, nearLeft, nearLeft && IsFirst());
    }
    FOverBar = InBarZone(p) && !ImageBusy();
    if (FOptions.Contains(ivoShowControls) && FControls && FControls->AutoHide() && !FControls->Busy()) {
        if (FOverBar) {
            // The menu states follow what the image and the box show now.
            uint32_t items = FControls->Items() & ~(ItemBit(iciGrid) | ItemBit(iciAreas) | ItemBit(iciSharpened) |
                                                   ItemBit(iciDynaClick));
            if (ShowGrid()) items |= ItemBit(iciGrid);
            if (ShowAreas()) items |= ItemBit(iciAreas);
            if (ShowSharpened()) items |= ItemBit(iciSharpened);
            if (FBox->MouseMode() == immDynaClick) items |= ItemBit(iciDynaClick);
            FControls->SetItems(items);
            FControls->Button(TvxImage32Controls::btLoupe)->SetIsPressed(FLoupeOn);
            // Also catches a bar that is still fading out and brings it back to full opacity.
            if (!FControls->Visible() || FControls->Opacity() < 0.7f) {
                FControls->SetVisible(true);
                FControls->AnimateFloat("Opacity", 1, 0.2f);
            }
        } else if (!FQuickSelect->Visible() && FControls->Visible()) {
            FControls->SetVisible(false);
            FQuickSelect->Hide(0.3f);
        }
    }
}

void TvxImage32Viewer::MouseEnter() {
    TvxControl::MouseEnter();
    FInside = true;
    // Cleared on entering and leaving, so the next move starts from a known state and sees an
    // arrow strip as newly reached.
    FOverRight = FOverLeft = false;
    InvalidateRect(FRightRect);
    InvalidateRect(FLeftRect);
}

void TvxImage32Viewer::MouseLeave() {
    TvxControl::MouseLeave();
    FInside = false;
    FOverRight = FOverLeft = false;
    InvalidateRect(FRightRect);
    InvalidateRect(FLeftRect);
}

void TvxImage32Viewer::KillFocus() {
    TvxControl::KillFocus();
    // An automatic bar goes with the focus, except while the quick-select panel is open, which may
    // be what took the focus.
    if (FOptions.Contains(ivoShowControls) && FControls && FControls->AutoHide() && !FQuickSelect->Visible()) {
        FControls->HideBar(false);
        FQuickSelect->Hide(0.3f);
    }
}

void TvxImage32Viewer::ToggleItems(uint32_t Bits) {
    // Each bit flips by itself: with the info panel on and the histogram off, toggling both leaves
    // only the histogram.
    if (FControls) FControls->SetItems(FControls->Items() ^ Bits);
}

void TvxImage32Viewer::ShowOrHideBar(bool Show) {
    if (!FOptions.Contains(ivoShowControls) || !FControls) return;
    if (Show) FControls->ShowBar(false);
    else FControls->HideBar(false);
}

void TvxImage32Viewer::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    // On the light table and while a caption is edited the keys belong to others, so none of the
    // shortcuts below may take them.
    if (FViewMode == ivvLightTable || (CaptionedImage() && CaptionedImage()->CaptionMode())) {
        TvxControl::KeyDown(Key, KeyChar, Shift);
        return;
    }
    const bool command = Shift.Contains(ssCtrl);
    const bool plain = Shift.Empty();
    bool handled = true;
    const char32_t ch = KeyChar;
    if ((ch == U'+' || Key == 43) && command) {
        // Read before the scale changes, so that the box can scroll the same point back under the
        // pointer.
        const TvxPoint mouse = FBox->MouseCursorPos();
        FBox->SetBitmapScale(std::min(BitmapScale() + 0.1f, 9999.0f));
        FBox->ScrollToAnchor(mouse);
    } else if ((ch == U'-' || ch == U'_') && command) {
        FBox->SetBitmapScale(std::max(BitmapScale() - 0.1f, 0.1f));
    } else {
        switch (Key) {
        case VK_RETURN:
            if ((plain || Shift == TShiftState{ssShift}) && FControls && FControls->HasItem(iciFullScreen))
                EnterFullScreen(0);
            else handled = false;
            break;
        // Space switches the check mark if there is one. Otherwise it counts as held until KeyUp,
        // and MouseMove rests meanwhile.
        case VK_SPACE:
            if (!plain) handled = false;
            else if (FOptions.Contains(ivoShowCheck)) SetIsChecked(!FIsChecked);
            else FSpaceHeld = true;
            break;
        case VK_PRIOR:
            // A step of five pictures, or of one with Ctrl. The horizontal arrow keys work the
            // other way: one without Ctrl, and to the end of the list with it.
            if (command) Previous();
            else MoveBy(-5);
            break;
        case VK_NEXT:
            if (command) Next();
            else MoveBy(5);
            break;
        case VK_HOME: First(); break;
        case VK_END: Last(); break;
        case VK_LEFT:
            if (command) First();
            else Previous();
            break;
        case VK_RIGHT:
            if (command) Last();
            else Next();
            break;
        case VK_UP: ShowOrHideBar(true); break;
        case VK_DOWN: ShowOrHideBar(false); break;
        // The key codes of the letters are consecutive, so VK_A plus the distance of a letter from
        // A is the code of that letter; here 25 steps lead to Z.
        case VK_A + ('Z' - 'A'):
            if (plain) FBox->SetBitmapScale(1);
            else handled = false;
            break;
        case VK_A:
            // An open crop layer has priority: Ctrl+A selects its whole picture, and A alone is
            // used up without effect. Without the layer the key fits the image.
            if (FBox->CropLayer()) {
                if (command) FBox->CropLayer()->SelectAll();
            } else {
                DoCommand(3);
            }
            break;
        case VK_OEM_PLUS:
        case VK_ADD: FBox->ZoomIn(); break;
        case VK_SUBTRACT:
        case VK_OEM_MINUS: FBox->ZoomOut(); break;
        case VK_A + ('C' - 'A'):
            if (plain && Image()) {
                const float w = Image()->Width(), h = Image()->Height();
                // Starts with a margin of a twentieth on each side: for a size of 1000 by 600 the
                // rectangle runs from 50 to 950 and from 30 to 570.
                ShowCropLayer({w * 0.05f, h * 0.05f, w * 0.95f, h * 0.95f});
            } else {
                handled = false;
            }
            break;
        case VK_A + ('F' - 'A'): DetectFaceAreas(); break;
        case VK_A + ('G' - 'A'):
            if (command) ToggleItems(ItemBit(iciGrid));
            else handled = false;
            break;
        case VK_A + ('I' - 'A'):
            // The Ctrl form works only if someone listens for option changes; otherwise the key is
            // passed on.
            if (plain || (command && FOnOptionsChanged)) {
                ToggleItems(ItemBit(iciInfoPanel) | ItemBit(iciHistogram));
                ShowMessage(GetZoomText(), 3);
            } else {
                handled = false;
            }
            break;
        case VK_A + ('L' - 'A'):
            if (plain) SetShowLoupe(!FLoupeOn);
            else handled = false;
            break;
        case VK_A + ('N' - 'A'):
            if (Shift.Contains(ssAlt)) Next();
            else handled = false;
            break;
        case VK_A + ('P' - 'A'):
            if (Shift.Contains(ssAlt)) Previous();
            else handled = false;
            break;
        case VK_A + ('Q' - 'A'):
            if (command) ToggleItems(ItemBit(iciSharpened));
            else handled = false;
            break;
        case VK_A + ('R' - 'A'):
            if (FOptions.Contains(ivoShowControls) && FControls) ShowOrHideBar(!FControls->Visible());
            break;
        default: handled = false; break;
        }
    }
    // Key and KeyChar are references, so clearing them tells the box that forwarded the key, and
    // the inherited handler below, that it is used up.
    if (handled) {
        Key = 0;
        KeyChar = 0;
    }
    TvxControl::KeyDown(Key, KeyChar, Shift);
}

void TvxImage32Viewer::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    // Released whatever the modifiers are now, so pressing Ctrl in between does not leave the
    // space bar counted as held.
    if (Key == VK_SPACE) FSpaceHeld = false;
    TvxControl::KeyUp(Key, KeyChar, Shift);
}

// --- events -------------------------------------------------------------------------------------------------

namespace {
// An event without a handler is skipped, which is also the state that BeforeDestruction sets up.
void Fire(const TNotifyEvent& Event, TObject* Sender) {
    if (Event) Event(Sender);
}
} // namespace

// The caption itself is the sender here, so the listener learns which one was chosen; the events
// below send the viewer.
void TvxImage32Viewer::DoCaptionSelect(TObject* Caption) { Fire(FOnCaptionSelect, Caption); }
void TvxImage32Viewer::DoChange() { Fire(FOnChange, this); }
void TvxImage32Viewer::DoCheckChanged() { Fire(FOnCheckChanged, this); }
void TvxImage32Viewer::DoScaleChanged() { Fire(FOnScaleChanged, this); }
void TvxImage32Viewer::DoScrollChanged() { Fire(FOnScrollChanged, this); }
void TvxImage32Viewer::DoAutoHide() { Fire(FOnAutoHide, this); }
void TvxImage32Viewer::DoRatingChanged() { Fire(FOnRatingChanged, this); }
void TvxImage32Viewer::DoRecipeOnOff() { Fire(FOnRecipeOnOff, this); }
void TvxImage32Viewer::DoColorLabelChanged() { Fire(FOnColorLabelChanged, this); }
void TvxImage32Viewer::DoBookmarkChanged() { Fire(FOnBookmarkChanged, this); }
void TvxImage32Viewer::DoLoupeChanged() { Fire(FOnLoupeChanged, this); }
void TvxImage32Viewer::DoDimLight() { Fire(FOnDimLight, this); }
void TvxImage32Viewer::DoOptionsChanged() { Fire(FOnOptionsChanged, this); }

} // namespace zf
