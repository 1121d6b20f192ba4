/*
 * Composes a group's picture from its sub-layers and keeps the two in step both ways. Changes in a
 * sub-layer arrive through the list callbacks set in the constructor, which take over its action
 * code, refit the bounds after a move and report a group change. A change of the group's frame
 * goes the other way, through DoTrack and ScaleSubLayers, which compares the frame with
 * FReferenceRect. The update counter keeps the two directions from feeding each other.
 */
#include "layers/group_layer.h"

#include <algorithm>
#include <cmath>

#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_PUBLISHED(TvxGroupLayer) {
    using T = TvxGroupLayer;
    c.Property("GroupName", &T::GroupName, &T::SetGroupName).Kind(tkWString);
    c.Property("OnGroupChange", &T::OnGroupChange, &T::SetOnGroupChange);
}

TvxGroupLayer::TvxGroupLayer(TComponent* AOwner) : TvxLayer(AOwner), FSubLayers(Create<TvxLayers>(this)) {
    FSubLayers->SetOnDeleteLayer([this](TObject*, TvxLayer* layer) {
        // Runs even during an update, unlike the handlers below; the update state just holds back
        // the repaint.
        TakeAction(layer);
        // The control hears of a sub-layer's deletion as of any layer's.
        TvxLayeredImage* image = Image();
        if (!image) return;
        if (!IsUpdating()) image->Repaint();
        image->DoDeleteLayer(layer);
    });
    auto changed = [this](TObject*, TvxLayer* layer) {
        if (IsUpdating()) return;
        TakeAction(layer);
        DoGroupChange();
    };
    // A sub-layer added in code changes the group as one moved does: undo's record of the group then
    // holds it, and the next undone step keeps it.
    FSubLayers->SetOnAddLayer(changed);
    FSubLayers->SetOnFontChange(changed);
    FSubLayers->SetOnPathChange(changed);
    FSubLayers->SetOnLayerFxChange(changed);
    FSubLayers->SetOnLayerMaskChange(changed);
    FSubLayers->SetOnPositionChange([this](TObject*, TvxLayer* layer) {
        if (IsUpdating()) return;
        TakeAction(layer);
        // Refit before the report, so the group's listener already sees the new bounds.
        UpdateBounds();
        DoGroupChange();
    });
    FSubLayers->SetOnLayerTrack([this](TObject*, TvxLayer* layer, float DX, float DY, float DW, float DH) {
        if (IsUpdating()) return;
        TakeAction(layer);
        if (TvxLayeredImage* image = Image()) image->DoTrackLayer(layer, DX, DY, DW, DH);
        DoGroupChange();
    });
}

TvxGroupLayer::~TvxGroupLayer() {
    FreeAndNil(FSubLayers);
}

void TvxGroupLayer::TakeAction(TvxLayer* ALayer) {
    if (ALayer) FAction = ALayer->Action();
}

void TvxGroupLayer::DoGroupChange() {
    if (FOnGroupChange) FOnGroupChange(this);
    // Cleared after the call, so a later report does not carry an old code.
    FAction = vxLayerNone;
}

void TvxGroupLayer::UpdateBounds() {
    if (IsUpdating() || !FSubLayers || FSubLayers->Count() == 0) return;
    TvxRect r = FSubLayers->Items(0)->BoundsRect();
    // Rectangles 0,0,10,10 and 5,5,30,20 give 0,0,30,20.
    for (int i = 1; i < FSubLayers->Count(); ++i) r = vxUnionRect(r, FSubLayers->Items(i)->BoundsRect());
    SetBoundsRect(r);
}

void TvxGroupLayer::DoClick() {
    // Stored before the base class handles the click, as the starting frame of a drag that may
    // follow.
    FReferenceRect = ControlBoundsRect();
    TvxLayer::DoClick();
}

void TvxGroupLayer::DoTrack(float DX, float DY, float DW, float DH) {
    ScaleSubLayers();
    TvxLayer::DoTrack(DX, DY, DW, DH);
}

void TvxGroupLayer::ScaleSubLayers() {
    if (IsUpdating()) return;
    const TvxRect F = ControlBoundsRect();
    // A group dragged before it was ever clicked has no reference yet: it starts from where it is now, so
    // its sub-layers neither jump nor take sizes divided by zero.
    if (vxRectWidth(FReferenceRect) <= 0 || vxRectHeight(FReferenceRect) <= 0) FReferenceRect = F;
    const TvxRect G = FReferenceRect;
    // The floor keeps the division below finite when the current frame, just taken as reference,
    // is itself empty.
    const float gw = std::max(vxRectWidth(G), 0.1f), gh = std::max(vxRectHeight(G), 0.1f);
    const float dl = F.Left - G.Left, dt = F.Top - G.Top;
    // While this holds, the position callback returns early; otherwise UpdateBounds would refit
    // the frame in the middle of the loop.
    BeginUpdate();
    for (int i = 0; i < FSubLayers->Count(); ++i) {
        TvxLayer* sub = FSubLayers->Items(i);
        // With a reference 100 wide at 0 and a frame 200 wide at 10, a sub-layer at 20 with width
        // 30 goes to 30 with width 60.
        sub->SetBounds(dl + sub->Position()->X(), dt + sub->Position()->Y(), vxRectWidth(F) * sub->Width() / gw,
                       vxRectHeight(F) * sub->Height() / gh);
    }
    --FUpdateCount;
    // The next drag step measures from this frame, so the ratios of the steps do not pile up.
    FReferenceRect = F;
    Refresh();
}

void TvxGroupLayer::RenderContent() {
    if (!FSubLayers || FSubLayers->Count() == 0) return;
    TvxRect br = FSubLayers->Items(0)->BitmapRect();
    for (int i = 1; i < FSubLayers->Count(); ++i) br = vxUnionRect(br, FSubLayers->Items(i)->BitmapRect());
    SetBitmapRect(br);
    TvxBitmap* picture = Bitmap();
    // Rounded up, so a width of 10.2 gets 11 pixels and no partial column is lost.
    picture->SetSize(std::max(0, int(std::ceil(vxRectWidth(br)))), std::max(0, int(std::ceil(vxRectHeight(br)))));
    picture->Clear(0);
    if (picture->IsEmpty()) return;
    for (int i = 0; i < FSubLayers->Count(); ++i) {
        TvxLayer* sub = FSubLayers->Items(i);
        sub->Refresh();
        // Read after Refresh, which may have rendered the sub-layer anew.
        const TvxRect r = sub->BitmapRect();
        picture->DrawBitmap(sub->Bitmap(), sub->Bitmap()->BoundsRect(),
                            vxOffsetRectRect(r, sub->Position()->X() - r.Left - br.Left,
                                             sub->Position()->Y() - r.Top - br.Top),
                            sub->Opacity(), false);
    }
    TvxCanvas* canvas = picture->Canvas();
    // If no scene can be started, the picture stays without its label.
    if (!canvas->BeginScene()) return;
    const TvxRect label{0, 0, 50, 20};
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(0xFF000000);
    canvas->FillRect(label, 3, 3, TvxCorners{vxCornerTopLeft, vxCornerTopRight, vxCornerBottomLeft, vxCornerBottomRight},
                     0.5f * Opacity(), vxCornerRound);
    canvas->Fill()->SetSolidColor(0xFFFFFFFF);
    canvas->FillText(label, label, FGroupName, false, Opacity(), vxTextAlignCenter, vxTextAlignCenter);
    canvas->EndScene();
}

} // namespace zf
