/*
 * Lays editable text captions, an area overlay, a fading recipe badge and colour picking over a
 * picture control. Releasing the mouse is the main entry: in caption mode it finds or creates a
 * caption and selects it, and while picking it reads a pixel and reports its colour. Each
 * caption's edit box is a child of the image, and its events lead back to the caption, which can
 * leave the list and wait there for deferred freeing. The image therefore frees its captions
 * before its own base teardown. A changed picture is announced only after the next paint.
 */
#include "viewer/captioned_image.h"

#include <algorithm>
#include <string>

#include "controls/text_edit_box.h"
#include "controls/unit_services.h"
#include "effects/overlays/image_title.h"
#include "framework/deferred_free.h"
#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "framework/translation.h"
#include "framework/xom_thread.h"
#include "imaging/bitmap32.h"
#include "platform/lcl/screen.h"
#include "rtl/string_utils.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/path_object.h"
#include "vector/scene/shapes.h"
#include "viewer/image32_viewer.h"
#include "viewer/image_areas.h"
#include "viewer/image_box.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxImage32Caption)
ZF_IMPLEMENT_CLASS(TvxImage32Captions)
ZF_IMPLEMENT_CLASS(TvxCaptionedImage32)

namespace {

// A fork and a spoon, drawn for the recipe badge.
constexpr const char* RecipeIconPath =
    "M 3,1 L 3,6 C 3,8 4,9 5,9 L 5,19 L 7,19 L 7,9 C 8,9 9,8 9,6 L 9,1 L 8,1 L 8,6 L 7,6 L 7,1 L 5,1 L 5,6 "
    "L 4,6 L 4,1 Z M 15,1 C 12,1 11,4 11,6 C 11,8 12,10 14,10 L 14,19 L 16,19 L 16,10 C 18,10 19,8 19,6 "
    "C 19,4 18,1 15,1 Z";

} // namespace

// --- TvxImage32Caption ---------------------------------------------------------------------------------------

TvxImage32Caption::TvxImage32Caption(TCollection* List, TvxVisualObject* Image) : TXOMObject(List), FImage(Image) {
    // With neither an image nor a list that has one, FImage stays null and AfterConstruction makes
    // a title but no edit box. That is why the other methods test FEditBox first.
    if (!FImage)
        if (auto* captions = dynamic_cast<TvxImage32Captions*>(List)) FImage = captions->Image();
}

void TvxImage32Caption::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FTitle = Create<TImageTitle>();
    if (!FImage) return;
    FEditBox = Create<TvxMacTextEditBox>(nullptr);
    FEditBox->SetStored(false);
    FEditBox->SetLocked(false);
    FImage->AddObject(FEditBox);
    // The starting size follows the image: on one of 800 by 600 the box is 200 wide and 40 high.
    FEditBox->SetBounds(0, 0, FImage->Width() / 4, FImage->Height() / 15);
    FEditBox->SetTransparent(true);
    FEditBox->SetAutoSize(false);
    FEditBox->SetAutoDeselect(false);
    FEditBox->Font()->SetFamily(FTitle->FontName());
    FEditBox->Font()->SetSize(FTitle->FontSize());
    FEditBox->Font()->SetStyle(vxFontRegular);
    FEditBox->SetVisible(true);
    // The handlers are attached after the text box is set up, so the font and size settings above
    // don't come back as changes.
    FEditBox->SetOnChange([this](TObject*) { DoChange(); });
    FEditBox->SetOnChangeTracking([this](TObject*) { DoChange(); });
    FEditBox->SetOnFontChange([this](TObject*) { FTitle->SetFontName(FEditBox->Font()->Family()); });
    FEditBox->SetOnEnterFocus([this](TObject*) {
        if (FOnSelect) FOnSelect(this);
    });
    FEditBox->SetOnRemove([this](TObject*) { Remove(); });
    FEditBox->SetOnKillFocus([this](TObject*) {
        // A box left with nothing but spaces counts as an abandoned caption and takes its caption
        // with it.
        if (Trim(FEditBox->Text()).empty()) Remove();
    });
}

void TvxImage32Caption::BeforeDestruction() {
    // A caption freed before its former list must leave FLeaving, or the list would later call
    // into a dead object.
    if (FLeavingFrom) std::erase(FLeavingFrom->FLeaving, this);
    FLeavingFrom = nullptr;
    FOnChange = nullptr;
    FOnSelect = nullptr;
    DropEditBox();
    FreeAndNil(FTitle);
    TXOMObject::BeforeDestruction();
}

// Detaches the handlers before freeing the box, so that losing the focus on the way out can't
// start Remove on a caption being torn down. A second call finds FEditBox null and does nothing,
// which lets both the list and the caption's own teardown call it.
void TvxImage32Caption::DropEditBox() {
    if (!FEditBox) return;
    FEditBox->SetOnChange(nullptr);
    FEditBox->SetOnChangeTracking(nullptr);
    FEditBox->SetOnKillFocus(nullptr);
    FEditBox->SetOnEnterFocus(nullptr);
    FEditBox->SetOnRemove(nullptr);
    FEditBox->SetOnFontChange(nullptr);
    FreeAndNil(FEditBox);
}

void TvxImage32Caption::Remove() {
    // Hiding the box below can take its focus, and for an empty caption that handler calls Remove
    // again. The flag stops this second run.
    if (FRemoving) return;
    FRemoving = true;
    PublicBroadcastObject(this, "CaptionRemove", this, nullptr, nullptr);
    if (FEditBox) {
        FEditBox->SetOnChange(nullptr);
        // Out of sight and out of the list at once; the edit box may still be running the event that got here.
        FEditBox->SetVisible(false);
    }
    // Read before SetCollection(nullptr), which cuts the link to the list.
    auto* captions = dynamic_cast<TvxImage32Captions*>(Collection());
    SetCollection(nullptr);
    if (captions) {
        // The two links are set as a pair: the list can reach the caption to drop its edit box,
        // and the caption can strike itself off the list. Whichever goes first clears the other's
        // side.
        captions->FLeaving.push_back(this);
        FLeavingFrom = captions;
    }
    // Not freed on the spot, because Remove is often called from a handler of the caption's own
    // edit box, which still has to return.
    if (TXOMGarbage* garbage = PublicGarbage()) garbage->FreeObject(this);
}

void TvxImage32Caption::SetEditMode(bool On, bool Grip) {
    // A caption on its way out stays hidden; without the FRemoving test, caption mode could bring
    // its box back on screen.
    if (!FEditBox || FRemoving) return;
    FEditBox->SetVisible(On);
    // The grip is more than decoration: ActiveCaption takes it as the mark of the caption being
    // edited, so a hidden box must not keep it.
    FEditBox->SetShowSizeGrip(On && Grip);
    FEditBox->SetEnabled(true);
}

void TvxImage32Caption::Invalidate() {
    // Where the caption sits on an image box, the picture inside is repainted instead of the box.
    // A box without a picture repaints nothing.
    if (auto* box = dynamic_cast<TvxImage32Box*>(FImage)) {
        if (box->Image()) box->Image()->Repaint();
    } else if (FImage) {
        FImage->Repaint();
    }
}

void TvxImage32Caption::DoChange() {
    if (ApplicationTerminating()) return;
    if (FOnChange) FOnChange(this);
}

void TvxImage32Caption::SetEnabled(bool Value) {
    if (FEditBox) FEditBox->SetEnabled(Value);
}

void TvxImage32Caption::BeginUpdate() { ++FUpdateCount; }

void TvxImage32Caption::EndUpdate() {
    // Pairs can be nested: after two BeginUpdate calls the first EndUpdate goes from 2 to 1
    // silently, and the second reaches 0 and reports one change. A surplus EndUpdate is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0) DoChange();
}

void TvxImage32Caption::Focus() {
    if (!FEditBox || !FEditBox->Visible()) return;
    FEditBox->SetFocus();
    FEditBox->BringToFront();
}

// --- TvxImage32Captions --------------------------------------------------------------------------------------

TvxImage32Captions::TvxImage32Captions(TPersistent* Owner, const std::string& Name)
    : TXOMClass(TvxImage32Caption::StaticClass(), Owner, Name) {}

void TvxImage32Captions::BeforeDestruction() {
    // Captions still waiting for the deferred freeing lose their edit boxes with the image that carries them.
    for (TvxImage32Caption* caption : std::vector<TvxImage32Caption*>(FLeaving)) {
        // Cleared first, so that a caption freed later doesn't reach back into this list. Its edit
        // box goes now, but the caption itself is left to the deferred freeing.
        caption->FLeavingFrom = nullptr;
        caption->DropEditBox();
    }
    FLeaving.clear();
    TXOMClass::BeforeDestruction();
}

TvxImage32Caption* TvxImage32Captions::Items(int Index) const {
    // The cast is unchecked and relies on the list holding only the class handed to the base
    // constructor.
    return static_cast<TvxImage32Caption*>(TXOMClass::Items(Index));
}

void TvxImage32Captions::SetItems(int Index, TOMObject* Value) { TXOMClass::SetItems(Index, Value); }

void TvxImage32Captions::SetImage(TvxVisualObject* Value) {
    FImage = Value;
    // Null when the image is of another class; AddCaption then refuses to add.
    FCaptionedImage = dynamic_cast<TvxCaptionedImage32*>(Value);
}

TvxImage32Caption* TvxImage32Captions::CaptionAt(float X, float Y) const {
    for (int i = 0; i < Count(); ++i) {
        TvxImage32Caption* caption = Items(i);
        TvxMacTextEditBox* box = caption->EditBox();
        // The point and the box's rectangle are both in the image's coordinates. Where boxes
        // overlap, the lower index wins.
        if (box && box->Visible() && vxPtInRect({X, Y}, box->ParentedRect())) return caption;
    }
    return nullptr;
}

// No field records the active caption; it is derived from the size grip. SelectCaption and
// ApplyCaptionModeToCaptions keep the grip on one caption at most.
TvxImage32Caption* TvxImage32Captions::ActiveCaption() const {
    for (int i = 0; i < Count(); ++i) {
        TvxImage32Caption* caption = Items(i);
        TvxMacTextEditBox* box = caption->EditBox();
        if (box && box->Visible() && box->ShowSizeGrip()) return caption;
    }
    return nullptr;
}

TvxImage32Caption* TvxImage32Captions::AddCaption(float X, float Y) {
    if (!FImage || !FCaptionedImage) return nullptr;
    auto* caption = Create<TvxImage32Caption>(this, FImage);
    // Needs no null test: FImage was checked above, so the caption has built its edit box.
    TvxMacTextEditBox* box = caption->EditBox();
    caption->BeginUpdate();
    box->SetText(TranslateText("<new caption>"));
    // The click marks the bottom edge: at Y = 200 with a box 40 high, the top lands at 160. The
    // title keeps 200 itself as its vertical position.
    box->Position()->SetPoint({X, Y - box->Height()});
    caption->Title()->SetPositionX(X);
    caption->Title()->SetPositionY(Y);
    caption->Title()->SetWidth(box->Width());
    caption->Title()->SetHeight(box->Height());
    caption->EndUpdate();
    // OnSelect isn't set yet, so taking the focus here selects nothing; MouseUp passes the new
    // caption to SelectCaption afterwards.
    caption->Focus();
    return caption;
}

// --- TvxCaptionedImage32 -------------------------------------------------------------------------------------

TvxCaptionedImage32::TvxCaptionedImage32(TComponent* AOwner) : TvxImage32(AOwner) {}

void TvxCaptionedImage32::AfterConstruction() {
    TvxImage32::AfterConstruction();
    FCaptions = Create<TvxImage32Captions>();
    FCaptions->SetImage(this);

    FRecipeBadge = Create<TvxRectangle>(nullptr);
    FRecipeBadge->SetStored(false);
    FRecipeBadge->SetLocked(true);
    FRecipeBadge->SetHitTest(true);
    FRecipeBadge->Fill()->SetStyle(vxBrushSolid);
    FRecipeBadge->Fill()->SetColor("#9F000000");
    FRecipeBadge->Stroke()->SetStyle(vxBrushSolid);
    FRecipeBadge->Stroke()->SetColor("#FFFFFFFF");
    FRecipeBadge->SetStrokeThickness(1);
    FRecipeBadge->SetVisible(false);
    FRecipeBadge->SetShowHint(true);
    AddObject(FRecipeBadge);
    // For a user without write access the badge is display only, with no hand cursor, hint, hover
    // reaction or click.
    if (CatalogUserMayWrite()) {
        FRecipeBadge->SetCursor(crHandPoint);
        FRecipeBadge->SetHint(TranslateText("click to edit the recipe..."));
        FRecipeBadge->SetOnMouseEnter([this](TObject*) { RecipeBadgeEnter(); });
        FRecipeBadge->SetOnMouseLeave([this](TObject*) { RecipeBadgeLeave(); });
        FRecipeBadge->SetOnClick([this](TObject*) { PublicBroadcastAsync(this, "ImageAdjustOpen", nullptr, -1); });
    }
    auto* icon = Create<TvxPath>(nullptr);
    icon->SetStored(false);
    icon->SetLocked(true);
    // Lets the mouse through to the badge, which carries the handlers.
    icon->SetHitTest(false);
    FRecipeBadge->AddObject(icon);
    // Fills the badge inside the padding that LayoutRecipeBadge sets.
    icon->SetAlign(vaClient);
    icon->Fill()->SetStyle(vxBrushSolid);
    icon->Fill()->SetColor("#FFFFFFFF");
    icon->Stroke()->SetStyle(vxBrushNone);
    icon->Data()->SetData(RecipeIconPath);
}

void TvxCaptionedImage32::BeforeDestruction() {
    // The events go first, so nothing calls out of a half-destroyed image. The owned parts follow
    // before the base class teardown, because the captions free edit boxes that are children of
    // this image.
    FOnRemoveArea = nullptr;
    FOnAreasModified = nullptr;
    FOnCaptionSelect = nullptr;
    FOnColorPick = nullptr;
    FreeAndNil(FRecipeBadge);
    FreeAndNil(FCaptions);
    FreeAndNil(FAreas);
    FreeAndNil(FPickSample);
    TvxImage32::BeforeDestruction();
}

// --- captions ------------------------------------------------------------------------------------------------

void TvxCaptionedImage32::SetCaptionMode(bool Value) {
    // Also protects FSavedCursor: switching on twice would otherwise save the text cursor as the
    // one to restore.
    if (FCaptionMode == Value) return;
    FCaptionMode = Value;
    if (Value) {
        FSavedCursor = Cursor();
        SetCursor(crToolText);
    } else {
        SetCursor(FSavedCursor);
    }
    ApplyCaptionModeToCaptions();
    Repaint();
}

std::vector<TvxImage32Caption*> TvxCaptionedImage32::CaptionList() const {
    std::vector<TvxImage32Caption*> list;
    for (int i = 0; i < FCaptions->Count(); ++i) list.push_back(FCaptions->Items(i));
    return list;
}

void TvxCaptionedImage32::ApplyCaptionModeToCaptions() {
    // A copy: a caption hidden while empty loses the focus and leaves the list.
    const std::vector<TvxImage32Caption*> list = CaptionList();
    // The last caption gets the grip: of three, only index 2 satisfies i + 1 == 3. A caption that
    // removes itself during the loop stays valid, since its freeing is deferred.
    for (size_t i = 0; i < list.size(); ++i) list[i]->SetEditMode(FCaptionMode, i + 1 == list.size());
}

// Moves the grip to one caption, then focuses it. With null it only clears the grips, so
// ActiveCaption finds none and the next click on an empty spot adds a caption.
void TvxCaptionedImage32::SelectCaption(TvxImage32Caption* Caption) {
    for (TvxImage32Caption* caption : CaptionList())
        if (TvxMacTextEditBox* box = caption->EditBox()) box->SetShowSizeGrip(Caption && caption == Caption);
    if (!Caption) return;
    if (FOnCaptionSelect) FOnCaptionSelect(Caption);
    // From the first selection on, focus entering the edit box leads back here, so the grip
    // follows the focus.
    Caption->SetOnSelect([this](TObject* Sender) { SelectCaption(dynamic_cast<TvxImage32Caption*>(Sender)); });
    Caption->SetEditMode(true, true);
    Caption->Focus();
}

// --- areas ---------------------------------------------------------------------------------------------------

void TvxCaptionedImage32::SetShowAreas(bool Value) {
    if (FShowAreas == Value) return;
    FShowAreas = Value;
    if (FAreas) {
        // Reported while the overlay still exists, so a listener can read the changed areas
        // through Areas().
        if (FAreas->Modified()) DoAreasModified();
        FreeAndNil(FAreas);
    }
    if (Value) {
        FAreas = Create<TvxImage32Areas>(this);
        FAreas->SetEditable(true);
        FAreas->SetOnChange([this](TvxImage32Area* Item) {
            if (FOnRemoveArea) FOnRemoveArea(Item);
        });
    }
}

void TvxCaptionedImage32::DoAreasModified() {
    if (FOnAreasModified) FOnAreasModified(this);
}

// --- recipe badge --------------------------------------------------------------------------------------------

void TvxCaptionedImage32::LayoutRecipeBadge() {
    if (!FRecipeBadge) return;
    const float W = Width(), H = Height();
    // The side grows with the longer edge of the control, with a factor limited by its width. At
    // 1200 by 800 it is 1200 * 60 / 1200 = 60, at 600 by 400 it is 30. For 60 the margin is 24,
    // the corner radius and padding 10, and the border 2.
    const float s = std::max(W, H) * std::min(W, 60.0f) / 1200;
    // Kept so that the repaint below covers the old place as well as the new one.
    const TvxRect before = FRecipeBadge->ParentedRect();
    FRecipeBadge->BeginUpdate();
    FRecipeBadge->SetxRadius(s / 6);
    FRecipeBadge->SetyRadius(s / 6);
    FRecipeBadge->SetStrokeThickness(s / 30);
    FRecipeBadge->SetBounds(12 * s / 30, 12 * s / 30, s, s);
    FRecipeBadge->Padding()->SetRect({s / 6, s / 6, s / 6, s / 6});
    FRecipeBadge->EndUpdate();
    if (FRecipeBadge->Visible() && FRecipeBadge->Opacity() > 0)
        InvalidateRect(vxUnionRect(before, FRecipeBadge->ParentedRect()));
}

bool TvxCaptionedImage32::ViewerInOverlayMode() const {
    for (TvxObject* p = Parent(); p; p = p->Parent())
        if (auto* box = dynamic_cast<TvxImage32Box*>(p)) {
            const TvxImage32Viewer* viewer = box->Viewer();
            return viewer && viewer->OverlayMode();
        }
    return false;
}

void TvxCaptionedImage32::SetShowRecipeBadge(bool Value) {
    // There is no early return for an unchanged value: RecipeBadgeLeave passes the current one to
    // start the timed fade again.
    FShowRecipeBadge = Value;
    LayoutRecipeBadge();
    if (!Value || ViewerInOverlayMode()) {
        FRecipeBadge->SetVisible(false);
        return;
    }
    FRecipeBadge->SetOpacity(0.9f);
    FRecipeBadge->SetVisible(true);
    FRecipeBadge->BringToFront();
    // The badge shows at once, stays for two seconds and fades within 0.3. It ends at opacity 0
    // but still visible, the state MouseEnter looks for before fading it in.
    FRecipeBadge->AnimateFloatDelay("Opacity", 0, 0.3f, 2);
}

void TvxCaptionedImage32::FadeBadgeIn() {
    LayoutRecipeBadge();
    FRecipeBadge->BringToFront();
    FRecipeBadge->SetVisible(true);
    FRecipeBadge->AnimateFloat("Opacity", 0.9f, 0.2f);
}

void TvxCaptionedImage32::RecipeBadgeEnter() {
    if (FCaptionMode || FPicking || !FShowRecipeBadge) return;
    LayoutRecipeBadge();
    // A fade still running would overwrite the opacity set on the next line.
    FRecipeBadge->KillAnimation("Opacity");
    FRecipeBadge->SetOpacity(0.9f);
}

void TvxCaptionedImage32::RecipeBadgeLeave() {
    if (FCaptionMode || FPicking) return;
    SetShowRecipeBadge(FShowRecipeBadge);
}

// --- picking -------------------------------------------------------------------------------------------------

void TvxCaptionedImage32::SetPickMode(uint8_t Value) {
    // Larger values are cut to 3, since the mode is added to the base cursor number in SetPicking.
    Value = std::min<uint8_t>(Value, 3);
    if (FPickMode == Value) return;
    FPickMode = Value;
    // While picking is on, this brings up the cursor of the new mode and takes a new sample.
    SetPicking(FPicking);
}

void TvxCaptionedImage32::SetPicking(bool Value) {
    TvxBitmap32* bitmap = Bitmap32();
    // Without a picture the call changes nothing, and FPicking keeps its value.
    if (!bitmap || bitmap->IsEmpty()) return;
    FPicking = Value;
    if (!Value) {
        FreeAndNil(FPickSample);
        SetScreenCursor(FSavedCursor);
        return;
    }
    FSavedCursor = Cursor();
    SetScreenCursor(crToolColorPicker + FPickMode);
    FreeAndNil(FPickSample);
    FPickSample = Create<TvxBitmap32>();
    // Colours are read from this copy, so changes made to the picture during picking don't shift
    // the values.
    FPickSample->Assign(bitmap);
}

void TvxCaptionedImage32::DoColorPick(uint32_t Color) {
    if (FOnColorPick) FOnColorPick(this, Color);
    Repaint();
}

// --- input and painting --------------------------------------------------------------------------------------

void TvxCaptionedImage32::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxImage32::MouseDown(Button, Shift, X, Y);
}

void TvxCaptionedImage32::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    // PaintPickInfo draws at this position, so while picking each move needs a repaint.
    FMousePos = {X, Y};
    if (FPicking) Repaint();
    TvxImage32::MouseMove(Shift, X, Y, Dx, Dy);
}

void TvxCaptionedImage32::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // A drag that ends outside the control neither adds a caption nor picks a colour; the base
    // class still gets the release.
    if (vxPtInRect({X, Y}, LocalRect())) {
        if (FCaptionMode) {
            TvxImage32Caption* caption = FCaptions->CaptionAt(X, Y);
            // With a caption active, a click on an empty spot only deselects it; the next such
            // click adds a new one.
            if (!caption && !FCaptions->ActiveCaption()) caption = FCaptions->AddCaption(X, Y);
            SelectCaption(caption);
        } else if (FPicking && Bitmap32()) {
            // The colour under the release point, also when no values were painted.
            FMousePos = {X, Y};
            TvxBitmap32* source = FPickSample ? FPickSample : Bitmap32();
            // Control units per picture pixel, used for both axes: a picture 2000 wide in a
            // control of 500 gives 0.25, so X = 100 reads column 400. The max avoids dividing by
            // zero.
            const float s = Width() / float(std::max(1, Bitmap32()->Width()));
            if (s > 0) {
                FPickedPixel = {float(int(X / s)), float(int(Y / s))};
                FPickedColor = vxStraightColor(source->Pixels(int(FPickedPixel.X), int(FPickedPixel.Y)));
            }
            DoColorPick(FPickedColor);
        }
    }
    TvxImage32::MouseUp(Button, Shift, X, Y);
}

void TvxCaptionedImage32::MouseEnter() {
    TvxImage32::MouseEnter();
    if (FPicking) {
        // The screen cursor isn't tied to this control, so it is set on entering and put back in
        // MouseLeave.
        FSavedCursor = Cursor();
        SetScreenCursor(crToolColorPicker + FPickMode);
    } else if (!FCaptionMode && FShowRecipeBadge && FRecipeBadge && FRecipeBadge->Opacity() == 0 &&
               !ViewerInOverlayMode()) {
        FadeBadgeIn();
    }
}

void TvxCaptionedImage32::MouseLeave() {
    TvxImage32::MouseLeave();
    if (FPicking) SetScreenCursor(FSavedCursor);
    if (FShowRecipeBadge && FRecipeBadge && !ViewerInOverlayMode()) {
        FRecipeBadge->BringToFront();
        FRecipeBadge->AnimateFloat("Opacity", 0, 0.3f);
    }
}

void TvxCaptionedImage32::DoChange() {
    TvxImage32::DoChange();
    // Only a flag, so several changes before the next paint lead to one "PreviewChanged".
    FPreviewPending = true;
    Realign();
}

void TvxCaptionedImage32::Paint() {
    TvxImage32::Paint();
    LayoutRecipeBadge();
    if (FPicking && FShowPickInfo && Bitmap32() && IsMouseOver()) PaintPickInfo();
}

void TvxCaptionedImage32::PaintPickInfo() {
    TvxCanvas* canvas = Canvas();
    TvxBitmap32* bitmap = Bitmap32();
    if (!canvas || bitmap->Width() <= 0) return;
    const float s = Width() / float(bitmap->Width());
    if (s <= 0) return;
    const float x = FMousePos.X, y = FMousePos.Y;
    TvxBitmap32* source = FPickSample ? FPickSample : bitmap;
    // PickedColor() thus follows the pointer while the values are shown, not only after a release.
    FPickedColor = vxStraightColor(source->Pixels(int(x / s), int(y / s)));
    const int state = canvas->SaveCanvas();
    canvas->Font()->SetFamily("Tahoma");
    canvas->Font()->SetSize(10);
    canvas->Font()->SetStyle(vxFontRegular);
    // Takes one byte per channel: 0xFF8040 gives R:255, G:128, B:64.
    const std::string text = "R:" + std::to_string((FPickedColor >> 16) & 0xFF) + "\nG:" +
                             std::to_string((FPickedColor >> 8) & 0xFF) + "\nB:" +
                             std::to_string(FPickedColor & 0xFF);
    const TvxRect box{x + 3, y + 3, x + 3 + canvas->TextWidth(text), y + 3 + 3 * canvas->TextHeight("X")};
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetColor("#FF000000");
    canvas->FillText(box, box, text, false, 0.7f, vxTextAlignNear, vxTextAlignCenter);
    canvas->Fill()->SetColor("#FFFFFFFF");
    // White text one unit below the black keeps the values readable on both light and dark
    // pictures.
    const TvxRect lower = vxOffsetedRect(box, 0, 1);
    canvas->FillText(lower, lower, text, false, 0.7f, vxTextAlignNear, vxTextAlignCenter);
    canvas->RestoreCanvas(state);
}

void TvxCaptionedImage32::AfterPaint() {
    TvxImage32::AfterPaint();
    if (!FPreviewPending || !Bitmap32()) return;
    // Cleared before the broadcast, so a change made by a listener sets it again and is announced
    // after its own paint.
    FPreviewPending = false;
    PublicBroadcastObject(this, "PreviewChanged", Bitmap32(), nullptr, nullptr);
}

} // namespace zf
