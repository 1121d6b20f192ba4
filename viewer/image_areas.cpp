/*
 * Builds and drives the frame, call-out label, badge and in-place caption editor of each area, and
 * keeps the list of areas. An area creates its visual parts on construction if its collection's
 * owner is an image control; without one it holds only data. Dragging or sizing a frame writes
 * fractions back to the area, while LayoutAll goes the other way and places frames and labels from
 * the fractions. Label geometry depends on order: SizeLabel sets the width that PositionLabel then
 * centres under the frame. Deletion takes a detour: the area broadcasts a request, and the
 * collection's receiver frees it later.
 */
#include "viewer/image_areas.h"

#include <algorithm>

#include "controls/mac_label.h"
#include "controls/mac_path.h"
#include "controls/selection_frame.h"
#include "controls/unit_services.h"
#include "framework/notifier_receiver.h"
#include "framework/queued_broadcast.h"
#include "framework/translation.h"
#include "helpers/ui/message_dialogs.h"
#include "model/model_unit.h"
#include "model/users.h"
#include "platform/lcl/keys.h"
#include "rtl/string_utils.h"
#include "vector/controls/text_box.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/gradient.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxAreaCalloutRectangle)
ZF_IMPLEMENT_CLASS(TvxImage32Area)
ZF_IMPLEMENT_CLASS(TvxImage32Areas)

namespace {

// The literals are joined into one string, and the second break falls inside a coordinate pair, so
// the pieces cannot be reordered or split by a space carelessly.
constexpr const char* DeleteIconPath =
    "M307.583,420.723c0,5.246-4.252,9.5-9.5,9.5c-5.246,0-9.5-4.254-9.5-9.5c0-5.246,4.254-9.5,9.5-9.5 "
    "C303.331,411.223,307.583,415.477,307.583,420.723z M302.9,417.541l-1.414-1.414l-3.182,3.182l-3.183-3.182l-1.414,"
    "1.414 l3.183,3.183l-3.183,3.182l1.414,1.414l3.182-3.182l3.182,3.182l1.415-1.414l-3.182-3.183L302.9,417.541z";
// Two linked rounded links, drawn for the badge.
constexpr const char* LinkIconPath =
    "M 4,11 L 7,8 C 8,7 10,7 11,8 C 12,9 12,11 11,12 L 8,15 C 7,16 5,16 4,15 C 3,14 3,12 4,11 Z "
    "M 5,12 L 5,14 L 7,14 L 10,11 L 10,9 L 8,9 Z "
    "M 9,6 L 12,3 C 13,2 15,2 16,3 C 17,4 17,6 16,7 L 13,10 C 12,11 10,11 9,10 C 8,9 8,7 9,6 Z "
    "M 10,7 L 10,9 L 12,9 L 15,6 L 15,4 L 13,4 Z M 7,12 L 12,7 L 13,8 L 8,13 Z";
// Width of the label box while its caption is edited, whatever the length of the text; EndEditing
// goes back to the measured width.
constexpr float EditorWidth = 150;
// Extra label width on hover, which makes room for the delete button beside the text.
constexpr float DeleteRoom = 18;

} // namespace

// A missing user, authorization or catalog entry counts as no right to write. The answer is worked
// out anew on each call, so callers that ask at the time of the action follow a change of user.
bool CatalogUserMayWrite() {
    const TcvUser* user = CurrentUser();
    return user && user->Authorization() && user->Authorization()->Catalog() &&
           user->Authorization()->Catalog()->Write();
}

// --- TvxAreaCalloutRectangle ---------------------------------------------------------------------------------

void TvxAreaCalloutRectangle::BeginAutoDrag() { TvxCalloutRectangle::BeginAutoDrag(); }

// --- TvxImage32Area ------------------------------------------------------------------------------------------

TvxImage32Area::TvxImage32Area(TCollection* collection) : TCollectionItem(collection) {}

// Null when the area has no collection or sits in one of another type, so callers test the result.
TvxImage32Areas* TvxImage32Area::Areas() const { return dynamic_cast<TvxImage32Areas*>(Collection()); }

TvxVisualObject* TvxImage32Area::Image() const {
    TvxImage32Areas* areas = Areas();
    return areas ? areas->Image() : nullptr;
}

// The caption is set before the parts are built, because CreateParts copies it into the label and
// measures it. Whether the area gets visual parts is decided here, once.
void TvxImage32Area::AfterConstruction() {
    TCollectionItem::AfterConstruction();
    FCaption = TranslateText("(New Area)");
    FEditorClass = TvxTextBox::StaticClass();
    if (TvxVisualObject* image = Image()) CreateParts(image);
}

// The frame and the label box are put on the image; the text, delete button and badge are children
// of the label box and move with it.
void TvxImage32Area::CreateParts(TvxVisualObject* Image) {
    const bool mayWrite = CatalogUserMayWrite();

    FSelection = Create<TvxMacSelection>(nullptr);
    FSelection->SetLocked(true);
    FSelection->SetStored(false);
    FSelection->SetHitTest(true);
    FSelection->SetShiftIsProportional(true);
    FSelection->SetAltIsFixedRatio(true);
    FSelection->Stroke()->SetColor("#FFCCCCCC");
    Image->AddObject(FSelection);
    // The fractions and the label follow the frame during the drag; the modified flag and the
    // change event wait for its end.
    FSelection->SetOnTrack([this](TObject*) {
        FRect = RectFromFrame();
        PositionLabel();
    });
    // Shared by the end of a move and the end of a resize. The flag is set first, so a change
    // handler already finds the collection modified.
    auto ended = [this](TObject*) {
        if (TvxImage32Areas* areas = Areas()) areas->SetModified(true);
        DoChange();
    };
    FSelection->SetOnEndTrack(ended);
    FSelection->SetOnEndSizing(ended);
    FSelection->SetOnBeginTrack([](TObject*) {});
    FSelection->SetOnBeginSizing([](TObject*) {});
    FSelection->SetOnMouseEnter([this](TObject*) { HoverEnter(); });
    FSelection->SetOnMouseLeave([this](TObject*) { HoverLeave(); });
    FSelection->SetOnDblClick([this](TObject*) { SetSelected(true); });
    FSelection->SetOnAfterPaint([this](TObject*, TvxCanvas* Canvas, const TvxRect&) { PaintHover(Canvas); });

    FCallout = Create<TvxAreaCalloutRectangle>(nullptr);
    FCallout->SetLocked(true);
    FCallout->SetStored(false);
    // Starts invisible; the animation at the end of this method fades the box in once its children
    // are in place.
    FCallout->SetOpacity(0);
    FCallout->SetxRadius(4);
    FCallout->SetyRadius(4);
    FCallout->SetHitTest(true);
    FCallout->SetCalloutLength(10);
    FCallout->SetCalloutWidth(12);
    FCallout->SetCalloutPosition(vxCalloutTop);
    FCallout->Fill()->SetStyle(vxBrushGradient);
    TvxGradient* gradient = FCallout->Fill()->Gradient();
    gradient->SetStyle(vxLinearGradient);
    gradient->Points()->Clear();
    gradient->AddPoint("#CCFF9000", 0);
    gradient->AddPoint("#FFA65E01", 1);
    FCallout->Fill()->Change();
    FCallout->Stroke()->SetStyle(vxBrushSolid);
    FCallout->Stroke()->SetColor("#5FFFFFFF");
    FCallout->SetStrokeDash(vxDashSolid);
    FCallout->SetStrokeThickness(1);
    FCallout->SetShowHint(true);
    FCallout->SetHint(TranslateText("double click to change text; click to move or resize..."));
    Image->AddObject(FCallout);
    FCallout->SetOnClick([this](TObject*) { SetSelected(true); });
    FCallout->SetOnDblClick([this](TObject*) { StartEditing(); });
    FCallout->SetOnMouseEnter([this](TObject*) { HoverEnter(); });
    FCallout->SetOnMouseLeave([this](TObject*) { HoverLeave(); });

    FLabel = Create<TvxMacLabel>(nullptr);
    FLabel->SetLocked(true);
    FLabel->SetStored(false);
    // The text lets the mouse through, so clicks and double clicks on it reach the label box,
    // which has the handlers.
    FLabel->SetHitTest(false);
    FCallout->AddObject(FLabel);
    FLabel->SetAlign(vaClient);
    FLabel->SetHeight(19);
    FLabel->SetAutoSize(true);
    FLabel->SetWordWrap(false);
    FLabel->SetShadow(false);
    FLabel->Font()->SetSize(13);
    FLabel->SetFontColor("#C0000000");
    FLabel->SetShowShadow(false);
    FLabel->SetText(FCaption);
    FLabel->SetTextAlign(vxTextAlignNear);
    FLabel->SetVertTextAlign(vxTextAlignFar);

    FDeleteButton = Create<TvxMacPath>(nullptr);
    FDeleteButton->SetStored(false);
    FDeleteButton->SetLocked(true);
    FDeleteButton->SetEnabled(true);
    FDeleteButton->SetOpacity(0.6f);
    FDeleteButton->SetWidth(15);
    FCallout->AddObject(FDeleteButton);
    FDeleteButton->SetAlign(vaRight);
    FDeleteButton->SetVisible(false);
    FDeleteButton->Stroke()->SetStyle(vxBrushNone);
    FDeleteButton->Fill()->SetColor("#FF000000");
    FDeleteButton->SetShowHint(true);
    FDeleteButton->SetHint(TranslateText("delete area..."));
    // The right is read once, when the parts are built: without it the button has no click handler
    // for the life of the area. HoverEnter asks again before showing the button.
    if (mayWrite) FDeleteButton->SetOnClick([this](TObject*) { DeleteClick(); });
    FDeleteButton->SetOnMouseEnter([this](TObject*) { FDeleteButton->AnimateFloat("Opacity", 0.9f, 0.2f); });
    FDeleteButton->SetOnMouseLeave([this](TObject*) { FDeleteButton->AnimateFloat("Opacity", 0.6f, 0.2f); });
    FDeleteButton->Data()->SetData(DeleteIconPath);

    // Has to come after the delete button is created: SizeLabel checks the box and the text for
    // null but uses the button unchecked.
    SizeLabel();

    FBadge = Create<TvxRectangle>(nullptr);
    FBadge->SetStored(false);
    FBadge->SetLocked(true);
    FBadge->SetxRadius(10);
    FBadge->SetyRadius(10);
    FCallout->AddObject(FBadge);
    // Relative to the label box: from -22 with a height of 20 the badge ends at -2, just above the
    // box, and so moves along with it.
    FBadge->SetBounds(11, -22, 20, 20);
    if (!FLink.empty())
        FBadge->Fill()->Assign(FCallout->Fill());
    else if (gGrayGradient)
        FBadge->Fill()->Assign(gGrayGradient);
    FBadge->Stroke()->Assign(FCallout->Stroke());
    FBadge->SetStrokeThickness(FCallout->StrokeThickness());
    FBadge->SetOnClick([this](TObject*) { DoBadgeClick(); });
    auto* icon = Create<TvxMacPath>(nullptr);
    icon->SetStored(false);
    icon->SetLocked(true);
    // Clicks on the icon go through to the badge, whose handler raises the badge event.
    icon->SetHitTest(false);
    FBadge->AddObject(icon);
    icon->SetAlign(vaClient);
    icon->Fill()->SetColor("#FF000000");
    icon->Stroke()->SetStyle(vxBrushNone);
    icon->Spacing()->SetRect({2, 2, 2, 2});
    icon->Data()->SetData(LinkIconPath);

    // Fades from 0 to the opacity set on the collection, 0.9 by default.
    if (TvxImage32Areas* areas = Areas()) FCallout->AnimateFloat("Opacity", areas->Opacity(), 0.4f);
}

// The children with pointers of their own go before the label box, since freeing the box takes its
// remaining children with it and would leave those pointers dangling.
void TvxImage32Area::BeforeDestruction() {
    FreeAndNil(FBadge);
    FreeAndNil(FSelection);
    // The focus handler is detached before hiding: losing the focus would otherwise run
    // EndEditing, which may change the caption and raise events on an area being torn down.
    if (FEditor) {
        FEditor->SetOnKillFocus(nullptr);
        FEditor->SetVisible(false);
    }
    FreeAndNil(FEditor);
    FreeAndNil(FLabel);
    FDeleteButton = nullptr; // a child of the label box
    FreeAndNil(FCallout);
    TCollectionItem::BeforeDestruction();
}

// Works without visual parts too, storing the text only. It neither marks the collection modified
// nor raises a change event; EndEditing does both for a caption the user typed.
void TvxImage32Area::SetCaption(const std::string& Value) {
    FCaption = Value;
    if (!FLabel) return;
    FLabel->SetText(Value);
    SizeLabel();
    PositionLabel();
}

void TvxImage32Area::SetName(const std::string& Value) {
    if (FName != Value) FName = Value;
}

bool TvxImage32Area::EditorVisible() const { return FEditor && FEditor->Visible(); }

// The default fractions 0.45 to 0.55 on an image of 400 x 200 give left 180, top 90, right 220,
// bottom 110.
TvxRect TvxImage32Area::DisplayRect() const {
    float W = 100, H = 100;
    if (TvxVisualObject* image = Image()) {
        W = image->Width();
        H = image->Height();
    }
    return {W * FRect.Left, H * FRect.Top, W * FRect.Right, H * FRect.Bottom};
}

// The inverse of DisplayRect: a frame from 180 to 220 on a width of 400 gives 0.45 and 0.55. An
// image without width or height yields an empty rectangle instead of a division by zero.
TvxRect TvxImage32Area::RectFromFrame() const {
    TvxVisualObject* image = Image();
    if (!image || !FSelection || image->Width() <= 0 || image->Height() <= 0) return {};
    const TvxRect R = FSelection->ParentedRect();
    return {R.Left / image->Width(), R.Top / image->Height(), R.Right / image->Width(), R.Bottom / image->Height()};
}

// Fits the label box to its caption. Both paddings are reset first, because the pointer length is
// added to their tops below and would pile up from call to call. With a pointer of 10 the box is
// as wide as the text plus 12 and as high as the text plus 18.
void TvxImage32Area::SizeLabel() {
    if (!FCallout || !FLabel) return;
    FDeleteButton->Padding()->SetRect({0, 4, 4, 4});
    FLabel->Padding()->SetRect({6, 4, 6, 4});
    // An empty caption is measured as three spaces, so the box keeps a line's height and some
    // width to click on.
    const std::string text = FCaption.empty() ? std::string("   ") : FCaption;
    const TvxBounds* pad = FLabel->Padding();
    const float w = vxTextWidth(text, FLabel->Font(), vxNormal) + pad->Left() + pad->Right();
    const float h = vxTextHeight(text, FLabel->Font(), vxNormal) + pad->Top() + pad->Bottom();
    // The pointer is on top: the room for it goes above the text.
    const float L = FCallout->CalloutLength();
    FDeleteButton->Padding()->SetTop(FDeleteButton->Padding()->Top() + L);
    FLabel->Padding()->SetTop(FLabel->Padding()->Top() + L);
    FCallout->SetHeight(h + L);
    FCallout->SetWidth(w);
    // Remembered because hovering widens the box; HoverLeave returns to this width.
    FNaturalWidth = w;
}

// Centres the label box under the frame, using the box's current width, so any change of width has
// to come first. The bottom padding counts twice: with 5 on all sides and a frame from 100 to 300
// ending at 200, a box 80 wide goes to left 160, top 190.
void TvxImage32Area::PositionLabel() {
    if (!FCallout || !FSelection) return;
    const TvxBounds* pad = FSelection->Padding();
    const TvxRect B = FSelection->ParentedRect();
    const TvxRect F{B.Left + pad->Left(), B.Top + pad->Top(), B.Right - pad->Right(), B.Bottom - pad->Bottom()};
    const float W = FCallout->Width();
    FCallout->Position()->SetPoint(
        {F.Left + vxRectWidth(F) / 2 - W / 2 + (pad->Left() - pad->Right()) / 2, F.Bottom - pad->Bottom()});
    // The pointer keeps clear of the rounded corners; on narrow labels it stays in the middle.
    const float L = FCallout->CalloutLength();
    // Offsets count from the middle. With a pointer of 10, a box 80 wide allows -25 to 25; one 20
    // wide would give 5 to -5, and std::clamp must not be called with its limits reversed.
    const float lo = L + 5 - W / 2, hi = W / 2 - L - 5;
    FCallout->SetCalloutOffset(lo > hi ? 0 : std::clamp(FCallout->CalloutOffset(), lo, hi));
}

// Deselecting needs no write right, and asking for the state the area already has does nothing.
void TvxImage32Area::SetSelected(bool Value) {
    if ((Value && !CatalogUserMayWrite()) || Value == FSelected) return;
    FSelected = Value;
    if (TvxImage32Areas* areas = Areas()) {
        for (int i = 0; i < areas->Count(); ++i) {
            TvxImage32Area* area = areas->Items(i);
            if (area->FSelection) area->FSelection->SetHideSelection(true);
            // Another area loses its selection with its grips, so a click on its label selects it again.
            if (area != this && Value) area->FSelected = false;
        }
    }
    if (FSelection) {
        FSelection->SetHideSelection(!Value);
        FSelection->SetShowHint(!Value);
    }
    // Only now, with FSelected false, does HoverLeave act; it returns at once for a selected area.
    if (!Value) HoverLeave();
}

// Runs when the pointer enters the frame or the label. While any caption is being edited nothing
// changes, so the open editor is not resized or covered.
void TvxImage32Area::HoverEnter() {
    if (!FCallout) return;
    if (TvxImage32Areas* areas = Areas(); areas && areas->AnyEditorVisible()) return;
    if (EditorVisible()) return;
    const bool mayWrite = CatalogUserMayWrite();
    if (mayWrite) {
        FCallout->SetOpacity(1);
        // The box grows to the right from a fixed left edge, moving its middle by 9; the offset of
        // -9 keeps the pointer where it was. The width test skips this when the box is already
        // wide enough.
        if (FCallout->Width() < FNaturalWidth + DeleteRoom) {
            FCallout->SetWidth(FNaturalWidth + DeleteRoom);
            FCallout->SetCalloutOffset(-DeleteRoom / 2);
        }
    }
    FDeleteButton->SetVisible(mayWrite);
    // The frame is raised first and the label second, so the label ends up above its own frame.
    FSelection->BringToFront();
    FCallout->BringToFront();
    FSelection->Repaint();
    if (TvxVisualObject* image = Image()) image->Repaint();
}

// Leaving one part often means entering another, so the label stays as it is while the pointer is
// over the button, the box or the frame. A selected area keeps its hover look as well.
void TvxImage32Area::HoverLeave() {
    if (!FCallout || FSelected) return;
    if (FDeleteButton->IsMouseOver() || FCallout->IsMouseOver() || FSelection->IsMouseOver()) return;
    if (EditorVisible()) return;
    FCallout->SetOpacity(0.9f);
    FCallout->SetWidth(FNaturalWidth);
    FCallout->SetCalloutOffset(0);
    FDeleteButton->SetVisible(false);
    FSelection->Repaint();
}

// Runs after each paint of the frame and outlines it while its grips are hidden; a selected frame
// shows its grips instead. FPaintingHover stops a nested call from drawing again.
void TvxImage32Area::PaintHover(TvxCanvas* Canvas) {
    if (FPaintingHover || !Canvas || !FSelection || !FSelection->HideSelection()) return;
    const bool over = FSelection->IsMouseOver() || FSelection->IsMouseOverSizing() ||
                      (FCallout && FCallout->IsMouseOver());
    if (!over) return;
    // Only the frame lying on top of the others among those under the pointer.
    if (TvxImage32Areas* areas = Areas()) {
        for (int i = 0; i < areas->Count(); ++i) {
            TvxImage32Area* other = areas->Items(i);
            if (other == this || !other->FSelection || !other->FSelection->IsMouseOver()) continue;
            // With frames of index 3 and 7 both under the pointer, 3 gives up here and 7 draws.
            if (other->FSelection->Index() > FSelection->Index()) return;
        }
    }
    FPaintingHover = true;
    const float opacity = 0.7f * FSelection->AbsoluteOpacity();
    const TvxRect R = FSelection->LocalRect();
    Canvas->Fill()->Assign(FSelection->Fill());
    Canvas->Stroke()->SetStyle(vxBrushSolid);
    Canvas->Stroke()->SetColor("#80000000");
    Canvas->DrawRect(vxInflatedRect(R, -1, -1), 0, 0, AllCorners, opacity, vxCornerRound);
    // The fill copied from the frame serves this kind alone; other kinds get just the dark inner
    // and the white outer outline.
    if (FKind == 3) Canvas->FillRect(R, 0, 0, AllCorners, opacity, vxCornerRound);
    Canvas->Stroke()->SetColor("#FFFFFFFF");
    Canvas->DrawRect(R, 0, 0, AllCorners, opacity, vxCornerRound);
    FPaintingHover = false;
}

void TvxImage32Area::StartEditing() {
    // Renaming is editing: offered to users who may write only.
    if (!FEditable || !FCallout || !CatalogUserMayWrite()) return;
    FDeleteButton->SetVisible(false);
    FLabel->SetVisible(false);
    // Widened before PositionLabel, which centres the box by its current width.
    FCallout->SetWidth(EditorWidth);
    PositionLabel();
    BeginEdit();
    // The handler runs with the new editor created but still hidden. The text is filled in again
    // afterwards, so a caption set by the handler shows up in the editor.
    DoEdit();
    FEditor->SetText(FCaption);
    FEditor->SetVisible(true);
    FEditor->BringToFront();
    FEditor->SelectAll();
    FEditor->SetFocus();
}

// Creates a fresh, hidden editor for each edit. The one from the last edit is still there, because
// EndEditing can run inside the editor's own events and only hides it; it is freed here instead.
void TvxImage32Area::BeginEdit() {
    if (!FCallout) return;
    if (FEditor) {
        FEditor->SetOnKillFocus(nullptr);
        FreeAndNil(FEditor);
    }
    // A class that is not a text box is replaced by the default, which keeps the static_cast below
    // valid.
    TClass editorClass = FEditorClass && FEditorClass->InheritsFrom(TvxTextBox::StaticClass())
                             ? FEditorClass
                             : TvxTextBox::StaticClass();
    FEditor = static_cast<TvxTextBox*>(CreateInstance(editorClass, nullptr));
    FEditor->SetStored(false);
    FEditor->SetLocked(true);
    FCallout->AddObject(FEditor);
    FEditor->SetAlign(vaClient);
    const TvxBounds* pad = FLabel->Padding();
    // Three less than the label on each side: after SizeLabel with a pointer of 10, the label's 6,
    // 14, 6, 4 become 3, 11, 3, 1.
    FEditor->Padding()->SetRect({pad->Left() - 3, pad->Top() - 3, pad->Right() - 3, pad->Bottom() - 3});
    FEditor->Font()->Assign(FLabel->Font());
    FEditor->SetText(FCaption);
    // Kept for EndEditing, which cannot compare with FCaption: the Return key has already
    // overwritten it by then.
    FEditStartText = FCaption;
    FEditor->SetVisible(false);
    FEditor->SetOnKeyUp([this](TObject*, uint16_t& Key, char32_t&, TShiftState) { EditorKeyUp(Key); });
    FEditor->SetOnKillFocus([this](TObject*) { EndEditing(); });
    FEditor->SetFocus();
    FEditor->ApplyStyle();
    // Looked up after the style is applied, as the style supplies the element. Without fill and
    // outline, the label box shows through behind the text.
    if (auto* background = dynamic_cast<TvxShape*>(FEditor->FindResource("background"))) {
        background->Fill()->SetStyle(vxBrushNone);
        background->Stroke()->SetStyle(vxBrushNone);
    }
    FEditor->SelectAll();
}

void TvxImage32Area::EditorKeyUp(uint16_t& Key) {
    if (!FEditor) return;
    if (Key == VK_RETURN) {
        const std::string text = FEditor->Text();
        // A name equal to the caption follows it, and a different one is kept: if both are "A" and
        // "B" is typed, both become "B". The comparison has to precede SetCaption.
        if (FCaption == FName) FName = text;
        SetCaption(text);
        EndEditing();
        Key = 0;
    } else if (Key == VK_ESCAPE) {
        if (IvxScene* scene = FEditor->Scene()) scene->SetFocused(nullptr);
        Key = 0;
    }
}

// Does nothing unless the editor shows, so it can be called for every area and more than once.
void TvxImage32Area::EndEditing() {
    if (!EditorVisible()) return;
    const std::string text = FEditor->Text();
    // Hidden first: losing the focus on hiding must not end the editing a second time.
    FEditor->SetVisible(false);
    if (text != FEditStartText) {
        SetCaption(text);
        if (TvxImage32Areas* areas = Areas()) areas->SetModified(true);
        DoChange();
    }
    FLabel->SetVisible(true);
    // Takes the box from the editing width back to the width of the text, then centres it again;
    // the other way round it would be placed by the old width.
    SizeLabel();
    PositionLabel();
}

void TvxImage32Area::DeleteClick() {
    const int answer = AskItOnce("delArea", TranslateText("Are you sure you want to delete this area?"), "", "",
                                 TMsgDlgButtons{mbYes, mbNo}, mrYes);
    if (answer == mrYes) PublicBroadcastAsync(this, "RemoveArea", nullptr, 100);
    // The area still exists here even after a yes, since the removal is only queued.
    if (FSelection) FSelection->Repaint();
}

void TvxImage32Area::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxImage32Area::DoEdit() {
    if (FOnEdit) FOnEdit(this);
}

void TvxImage32Area::DoBadgeClick() {
    if (FOnBadgeClick) FOnBadgeClick(this);
}

// --- TvxImage32Areas -----------------------------------------------------------------------------------------

TvxImage32Areas::TvxImage32Areas(TPersistent* Owner) : TOwnedCollection(Owner, TvxImage32Area::StaticClass()) {}

void TvxImage32Areas::AfterConstruction() {
    TOwnedCollection::AfterConstruction();
    FReceiver = Create<TxomNotifyReceiver>();
    FReceiver->SetOnNotification(
        [this](TObject* Sender, const std::string& Command, TcvElement* Data) { HandleNotification(Sender, Command, Data); });
}

// The handler and the receiver go first, so neither a change event nor a queued removal reaches
// the collection while its areas are being freed. The areas are cleared while the collection is
// still whole, as they look it up through Areas.
void TvxImage32Areas::BeforeDestruction() {
    FOnChange = nullptr;
    FreeAndNil(FReceiver);
    Clear();
    TOwnedCollection::BeforeDestruction();
}

// The new area has already built its parts when the flag arrives; that is early enough, as
// StartEditing is what reads it.
TvxImage32Area* TvxImage32Areas::Add() {
    auto* area = static_cast<TvxImage32Area*>(TCollection::Add());
    area->SetEditable(FEditable);
    return area;
}

TvxVisualObject* TvxImage32Areas::Image() const { return dynamic_cast<TvxVisualObject*>(GetOwner()); }

// Compares addresses and does not read through Item. If two removals are queued for one area, the
// second finds it gone from the list and is ignored.
bool TvxImage32Areas::Contains(const TObject* Item) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i) == Item) return true;
    return false;
}

void TvxImage32Areas::SetEditable(bool Value) {
    if (FEditable == Value) return;
    FEditable = Value;
    for (int i = 0; i < Count(); ++i) Items(i)->SetEditable(Value);
}

// Needed after the image changes size or an area gets a new rectangle, because SetRect only stores
// it. Each frame is placed before its label, which takes its position from the frame.
void TvxImage32Areas::LayoutAll() {
    if (!Image()) return;
    for (int i = 0; i < Count(); ++i) {
        TvxImage32Area* area = Items(i);
        if (!area->Selection()) continue;
        const TvxRect R = area->DisplayRect();
        area->Selection()->SetBounds(R.Left, R.Top, vxRectWidth(R), vxRectHeight(R));
        area->PositionLabel();
        area->Callout()->SetVisible(true);
    }
}

void TvxImage32Areas::DeselectAll() {
    for (int i = 0; i < Count(); ++i) Items(i)->SetSelected(false);
}

// Editing ends before the deselection: with the editor still showing, HoverLeave would return
// early and leave the label in its hover look.
void TvxImage32Areas::EndEditing() {
    for (int i = 0; i < Count(); ++i) Items(i)->EndEditing();
    DeselectAll();
}

bool TvxImage32Areas::AnyEditorVisible() const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->EditorVisible()) return true;
    return false;
}

// Raised for a removal, with the area concerned; moves and renames go to the area's own change
// event.
void TvxImage32Areas::DoChange(TvxImage32Area* Item) {
    if (FOnChange) FOnChange(Item);
}

void TvxImage32Areas::HandleNotification(TObject* Sender, const std::string& Command, TcvElement*) {
    // The sender is compared before it is used: a removal meant for another collection is not ours.
    if (CompareText(Command, "RemoveArea") != 0 || !Contains(Sender)) return;
    auto* area = static_cast<TvxImage32Area*>(Sender);
    // The handler is called before the area is freed, so it receives an object it can still read,
    // and must not keep the pointer.
    DoChange(area);
    area->Free();
    if (TvxVisualObject* image = Image()) image->Repaint();
}

} // namespace zf
