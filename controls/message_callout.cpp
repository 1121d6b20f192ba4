/*
 * Builds a message call-out in the scene of a target control, sizes it around its text and opens
 * it. The parts are created first, then the text is measured with the font and markup mode it will
 * be drawn in, and then the side chosen for the pointer decides the paddings, the size and the
 * placement. Opening comes last, since the size and offset have to be settled by then. The
 * finished call-out is returned to the caller.
 */
#include "controls/message_callout.h"

#include <algorithm>
#include <cmath>

#include "controls/mac_label.h"
#include "vector/controls/image_control.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/font.h"
#include "vector/core/positions.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/image_object.h"
#include "vector/scene/markup_text.h"

namespace zf {

namespace {

// Reached only without a bitmap and for an Icon other than 4, as MessageCallout handles both cases
// before. A number outside 0 to 3 gives an empty name but still takes up the icon's space.
const char* IconStyle(int Icon) {
    switch (Icon) {
        case 0: return "iconwarning";
        case 1: return "iconerror";
        case 2: return "iconinformation";
        case 3: return "iconconfirmation";
        default: return "";
    }
}

// The call-out is both owner and parent of the part, so callers don't free it. The part is marked
// as not stored, because MessageCallout builds it anew each time.
template <class T> T* Part(TvxMessageCallout* Callout) {
    auto* part = Create<T>(Callout);
    part->SetLocked(true);
    part->SetStored(false);
    part->SetSubComponent(true);
    Callout->AddObject(part);
    return part;
}

// Size and style are set on the font here, before MessageCallout measures the text with that same
// font. Automatic sizing is off, so the label's size comes from its alignment and SetHeight.
TvxMacLabel* Label(TvxMessageCallout* Callout, TvxAlign Align, float Size, const std::string& Colour,
                   const std::string& Text) {
    auto* label = Part<TvxMacLabel>(Callout);
    label->SetHitTest(false);
    label->SetAlign(Align);
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetShadow(false);
    label->Font()->SetSize(Size);
    label->Font()->SetStyle({});
    label->SetFontColor(Colour);
    label->SetText(Text);
    label->SetTextAlign(vxTextAlignNear);
    return label;
}

} // namespace

TvxMessageCallout* MessageCallout(TvxVisualObject* Target, const std::string& Text, const std::string& Caption,
                                  TvxCalloutPosition Position, int Icon, TvxBitmap* Bitmap, bool DisableScene,
                                  uint32_t AutoCloseDelay, bool ScreenCenter, bool Modal, bool Translucent) {
    if (!Target || !Target->Owner() || !Target->Scene()) return nullptr;
    IvxScene* scene = Target->Scene();
    TvxObject* root = scene->GetRoot();
    TComponent* sceneControl = scene->GetComponent();
    if (!root || !sceneControl) return nullptr;

    // The call-out belongs to the owner of the scene control, or to the control itself if it has
    // none, and not to the caller. Being a child of the scene's root, it is not laid out inside
    // the target.
    TComponent* owner = sceneControl->Owner() ? sceneControl->Owner() : sceneControl;
    auto* callout = Create<TvxMessageCallout>(owner);
    root->AddObject(callout);
    callout->SetTarget(Target);
    // Starts invisible; the fade set just before opening brings it up.
    callout->SetOpacity(0);
    callout->SetStaysOpen(true);
    callout->SetDragWithParent(true);
    callout->SetCorners(AllCorners);
    callout->SetCornerType(vxCornerRound);
    callout->SetxRadius(5);
    callout->SetyRadius(5);
    callout->SetLeaveOpacity(1);
    callout->SetOverlay(true);
    callout->SetDisableScene(DisableScene);
    callout->SetAutoCloseDelay(AutoCloseDelay);
    const TvxMatrix m = Target->AbsoluteMatrix();
    // The length of each matrix row is the target's scale on that axis, whatever its rotation: a
    // control doubled in size and turned by 90 degrees has m11 = 0 and m12 = 2, which still gives
    // 2.
    callout->Scale()->SetPoint({std::hypot(m.m11, m.m12), std::hypot(m.m21, m.m22)});

    TvxVisualObject* icon = nullptr;
    // Space kept for the icon: its margin of 8 plus 48. A smaller bitmap keeps the same 56, and
    // only Icon 4 without a bitmap sets it to 0.
    float startW = 56, startH = 56;
    if (Bitmap) {
        auto* image = Part<TvxImage>(callout);
        image->SetBitmap(Bitmap);
        image->SetDisableInterpolation(false);
        // Each side is capped at 48 on its own, so a bitmap of 100 by 32 gets bounds of 48 by 32.
        image->SetBounds(8, 8, std::min<float>(Bitmap->Width(), 48), std::min<float>(Bitmap->Height(), 48));
        icon = image;
    } else if (Icon == 4) {
        startW = startH = 0;
    } else {
        auto* image = Part<TvxImageControl>(callout);
        image->SetResource(IconStyle(Icon));
        image->SetDisableInterpolation(false);
        image->SetBounds(8, 8, 48, 48);
        icon = image;
    }
    if (icon) icon->SetHitTest(false);

    TvxMacLabel* title = nullptr;
    if (!Caption.empty()) {
        title = Label(callout, vaMostTop, 14, "#FFFFFFFF", Caption);
        title->SetHeight(16);
        title->SetOpacity(1);
        title->SetVertTextAlign(vxTextAlignCenter);
        title->Padding()->SetRect({10, 8, 8, 8});
    }
    TvxMacLabel* text = Label(callout, vaClient, 12, "#CCCCCCCC", Text);
    text->SetHeight(50);
    text->SetVertTextAlign(vxTextAlignNear);
    text->SetPaintType(vxHTML);
    // Under a title the text needs no top padding of its own, as the title's padding already makes
    // the gap.
    text->Padding()->SetRect({10, title ? 0.0f : 8.0f, 8, 8});
    // The label fills the whole client area, icon included, so its text is pushed past the icon:
    // 10 + 48 + 8 = 66 for a full-size one.
    if (icon) text->Padding()->SetLeft(text->Padding()->Left() + icon->Width() + 8);

    // A text 100 wide beside an icon gives 56 + 8 + 100 + 8 = 172. The call-out is later made 16
    // wider, 188, and after paddings of 66 and 8 the text has 114, enough to keep it from
    // wrapping.
    const float W = startW + 8 + vxTextWidth(Text, text->Font(), vxHTML) + 8;
    // The taller of icon and text counts: a text 20 high beside an icon gives 8 + 56 = 64, and a
    // title adds 16 + 8 to make 88.
    float H = 8 + std::max(startH, vxTextHeight(Text, text->Font(), vxHTML));
    if (title) H += title->Height() + 8;

    if (ScreenCenter) {
        // A centred call-out points at nothing, so its pointer has no length, and Position is not
        // used.
        callout->SetCalloutLength(0);
        callout->SetCenterOnWorkArea(true);
    } else {
        callout->SetPlacementTarget(Target);
        callout->SetCalloutPosition(Position);
        const float CL = callout->CalloutLength();
        // The topmost label, which has to make room when the pointer is on the upper edge; a text
        // below a title moves down with it.
        TvxBounds* first = title ? title->Padding() : text->Padding();
        float offset = 0;
        switch (Position) {
            case vxCalloutTop:
            case vxCalloutBottom:
                // Position names the edge that carries the pointer, so the call-out is placed on
                // the opposite side of the target: a pointer on top means a box below.
                if (Position == vxCalloutTop) {
                    first->SetTop(first->Top() + CL);
                    // The icon is placed by coordinates and not by alignment, so the labels'
                    // padding does not move it and it has to be shifted by hand.
                    if (icon) icon->Position()->SetY(icon->Position()->Y() + CL);
                    callout->SetHeight(H + 8 + CL + 8);
                    callout->SetPlacement(vxPlacementBottom);
                } else {
                    text->Padding()->SetBottom(text->Padding()->Bottom() + CL);
                    callout->SetHeight(H + CL + 16);
                    callout->SetPlacement(vxPlacementTop);
                }
                callout->SetWidth(W + 16);
                // Distance from the call-out's middle to the target's when both share a left edge:
                // a target 100 wide and a call-out of 188 give 50 - 94 = -44.
                offset = Target->Width() / 2 - callout->Width() / 2;
                break;
            case vxCalloutLeft:
            case vxCalloutRight:
                if (Position == vxCalloutLeft) {
                    text->Padding()->SetLeft(text->Padding()->Left() + CL);
                    if (title) title->Padding()->SetLeft(title->Padding()->Left() + CL);
                    if (icon) icon->Position()->SetX(icon->Position()->X() + CL);
                    callout->SetPlacement(vxPlacementRight);
                } else {
                    text->Padding()->SetRight(text->Padding()->Right() + CL);
                    if (title) title->Padding()->SetRight(title->Padding()->Right() + CL);
                    callout->SetPlacement(vxPlacementLeft);
                }
                callout->SetHeight(H + 16);
                callout->SetWidth(W + 8 + CL + 8);
                // The larger height is used, so a target taller than the call-out gives 0; a
                // target of 20 beside a call-out of 80 gives 10 - 40 = -30.
                offset = Target->Height() / 2 - std::max(Target->Height(), callout->Height()) / 2;
                break;
        }
        const float half = callout->Width() / 2;
        // std::clamp needs a lower bound not above the upper one. With half = 94 and CL = 10 the
        // range is -79 to 79. With half = 12 the bounds would be 3 and -3, so max raises the upper
        // one to 3.
        callout->SetCalloutOffset(std::clamp(offset, -half + CL + 5, std::max(-half + CL + 5, half - CL - 5)));
    }

    const float opacity = Translucent ? 0.75f : 1.0f;
    // Replaces the value of 1 set earlier, so that the fade-in and the leave opacity agree at
    // 0.75.
    if (Translucent) callout->SetLeaveOpacity(0.75f);
    // The fade starts as the call-out opens, so a modal one is seen while it waits.
    callout->SetFadeInOpacity(opacity);
    if (Modal)
        callout->PopupModal();
    else
        callout->Popup();
    return callout;
}

} // namespace zf
