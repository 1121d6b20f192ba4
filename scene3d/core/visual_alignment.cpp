// Alignment of a visual object's children inside its box (-Width/2..Width/2 and so on; positions are
// centres): edge-aligned children take space from a free box in a fixed order of passes.
#include <algorithm>
#include <cmath>

#include "rtl/exceptions.h"
#include "scene3d/core/scene_interface.h"
#include "scene3d/core/visual_object.h"

namespace zf {

namespace {

// The order decides who gets the space: a kind in an earlier pass cuts its strip off the free box
// before later kinds see it. The dxMostLeft and dxMostRight children come before dxTop and
// dxBottom and so get the full height, while dxLeft and dxRight get only the height left between
// top and bottom. Moving an entry changes the layout of every parent that mixes these kinds.
constexpr TdxAlign kPasses[] = {dxScale,  dxContents, dxMostLeft,   dxMostRight, dxTop,         dxBottom,
                                dxLeft,   dxRight,    dxClient,     dxHorizontal, dxVertical,   dxContents,
                                dxCenter, dxTopLeft,  dxTopRight,   dxBottomLeft, dxBottomRight};

bool IsCorner(TdxAlign kind) {
    return kind == dxTopLeft || kind == dxTopRight || kind == dxBottomLeft || kind == dxBottomRight;
}

// Kinds whose slot is as wide as the child plus its padding. The others start from the full width
// of the free box, so a dxVertical child keeps its width and is stretched in height only.
bool TakesOwnWidth(TdxAlign kind) {
    return IsCorner(kind) || kind == dxLeft || kind == dxRight || kind == dxMostLeft || kind == dxMostRight ||
           kind == dxVertical;
}

bool TakesOwnHeight(TdxAlign kind) {
    return IsCorner(kind) || kind == dxTop || kind == dxBottom || kind == dxHorizontal;
}

} // namespace

// Places the children pass by pass and calls itself on each child whose size changed, so a change
// runs down the tree. FRealigning stops a second entry while the children are being moved. A width
// or height within 0.2 of zero leaves the children as they are, since a layout made for such a box
// would squash them.
void TdxVisualObject::Realign() {
    if (IsDestroying() || FRealigning) return;
    if ((FWidth > -0.2f && FWidth < 0.2f) || (FHeight > -0.2f && FHeight < 0.2f)) return;
    // While loading, the children keep their stored places and only the size is noted. It is the
    // base that dxScale and the corner kinds compare with at a later resize.
    if (IsLoading()) {
        FLastWidth = FWidth;
        FLastHeight = FHeight;
        FLastDepth = FDepth;
        return;
    }
    if (FChildren.empty()) return;
    const bool designing = IsDesigning();
    bool anyAligned = false, anyLayer = false;
    for (TdxObject* child : FChildren)
        if (auto* visual = dynamic_cast<TdxVisualObject*>(child)) {
            anyAligned = anyAligned || visual->FAlign != dxNone;
            anyLayer = anyLayer || visual->LayerAlign() != dxLayerNone;
        }
    if (!anyAligned && !anyLayer) return;
    FRealigning = true;
    try {
        // Layers are laid out in a frame of their own and take nothing from the free box below.
        if (anyLayer) AlignLayers();
        // With layers alone the work ends here, so the flag has to be cleared on this path too.
        if (!anyAligned) {
            FRealigning = false;
            return;
        }
        // The box is centred on the parent's origin: a width of 100 gives -50 to 50. AlignChild
        // narrows it from child to child and across the passes.
        TFreeBox box{-FWidth / 2, -FHeight / 2, -FDepth / 2, FWidth / 2, FHeight / 2, FDepth / 2};
        for (TdxAlign kind : kPasses) {
            std::vector<TdxVisualObject*> list;
            for (TdxObject* child : FChildren)
                if (auto* visual = dynamic_cast<TdxVisualObject*>(child);
                    visual && visual->FAlign == kind && (visual->FVisible || designing))
                    list.push_back(visual);
            // The sort is stable, so children with equal keys keep their order in FChildren and do
            // not swap from one realign to the next.
            const auto byKey = [&](auto key, bool rising) {
                std::stable_sort(list.begin(), list.end(), [&](TdxVisualObject* a, TdxVisualObject* b) {
                    return rising ? key(a) < key(b) : key(a) > key(b);
                });
            };
            // The order along an edge comes from where the children stand now, not from the child
            // list: the dxTop child with the smallest Y is placed first and ends up outermost.
            // Moving one past its neighbour therefore swaps the two at the next realign.
            if (kind == dxTop) byKey([](TdxVisualObject* o) { return o->FPosition->Y(); }, true);
            if (kind == dxLeft || kind == dxMostLeft) byKey([](TdxVisualObject* o) { return o->FPosition->X(); }, true);
            if (kind == dxRight || kind == dxMostRight)
                byKey([](TdxVisualObject* o) { return o->FPosition->X() + o->FWidth; }, false);
            if (kind == dxBottom) byKey([](TdxVisualObject* o) { return o->FPosition->Y() + o->FHeight; }, false);
            // A hidden child takes no space, in the designer either, where the list may hold it.
            for (TdxVisualObject* child : list)
                if (child->FVisible) AlignChild(child, kind, box);
        }
        // Noted only after all passes, because dxScale and the corner kinds need the old size
        // until then.
        FLastWidth = FWidth;
        FLastHeight = FHeight;
        FLastDepth = FDepth;
    } catch (...) {
        // Without this reset an exception would leave the flag set and the object would never
        // align its children again.
        FRealigning = false;
        throw;
    }
    FRealigning = false;
    Repaint();
}

// Gives Child its size and centre for Kind and takes the used strip from Box. Positions are
// written with SetPointNoChange, which raises no change event, so each branch that moves the child
// has to call MatrixChanged itself. The scale, contents and corner kinds return early and leave
// Box alone.
void TdxVisualObject::AlignChild(TdxVisualObject* Child, TdxAlign Kind, TFreeBox& Box) {
    TdxVisualObject& c = *Child;
    const TdxBounds& p = *c.FPadding;
    // Writes the fields directly and realigns the child's own children. An unchanged size ends
    // here, which spares the whole subtree below.
    const auto resize = [&](float w, float h, float d) {
        if (c.FWidth == w && c.FHeight == h && c.FDepth == d) return;
        c.FWidth = w;
        c.FHeight = h;
        c.FDepth = d;
        c.Realign();
    };
    switch (Kind) {
    case dxScale:
        // All six sizes must be positive: the old ones are divisors, and a zero factor would wipe
        // out the child's size for good. When the parent grows from 100 to 150, a child at X 20
        // with width 40 goes to X 30 with width 60.
        if (FWidth > 0 && FHeight > 0 && FDepth > 0 && FLastWidth > 0 && FLastHeight > 0 && FLastDepth > 0) {
            const float fx = FWidth / FLastWidth, fy = FHeight / FLastHeight, fz = FDepth / FLastDepth;
            const TdxPoint pos = c.FPosition->Point();
            c.FPosition->SetPointNoChange({pos.X * fx, pos.Y * fy, pos.Z * fz});
            resize(c.FWidth * fx, c.FHeight * fy, c.FDepth * fz);
            c.MatrixChanged(&c);
        }
        return;
    case dxContents:
        // Unequal paddings shift the centre by half their difference. In a parent 100 wide, left
        // 10 and right 30 give X -10 and width 60, so the child spans -40 to 20.
        c.FPosition->SetPointNoChange({p.left() / 2 - p.right() / 2, p.top() / 2 - p.bottom() / 2,
                                       p.znear() / 2 - p.zfar() / 2});
        resize(FWidth - p.left() - p.right(), FHeight - p.top() - p.bottom(), FDepth - p.znear() - p.zfar());
        c.MatrixChanged(&c);
        return;
    case dxTopLeft:
    case dxTopRight:
    case dxBottomLeft:
    case dxBottomRight: {
        const float sx = (Kind == dxTopLeft || Kind == dxBottomLeft) ? -1.0f : 1.0f;
        const float sy = (Kind == dxTopLeft || Kind == dxTopRight) ? -1.0f : 1.0f;
        const TdxPoint pos = c.FPosition->Point();
        // The parent's edges move by half of its growth, as its origin is the centre. From width
        // 100 to 140 a right corner child at X 30 goes to 50 and stays 20 from the edge; its size
        // does not change.
        c.FPosition->SetPointNoChange({pos.X + sx * (FWidth - FLastWidth) / 2, pos.Y + sy * (FHeight - FLastHeight) / 2, pos.Z});
        c.MatrixChanged(&c);
        return;
    }
    default:
        break;
    }

    const float outerWidth = c.FWidth + p.left() + p.right();
    const float outerHeight = c.FHeight + p.top() + p.bottom();
    float w = Box.Right - Box.Left, h = Box.Bottom - Box.Top, d = Box.Far - Box.Near;
    // A negative width means that earlier children have used more than there was. The child then
    // keeps its own size instead of turning inside out.
    if (w < 0 || TakesOwnWidth(Kind)) w = outerWidth;
    if (h < 0 || TakesOwnHeight(Kind)) h = outerHeight;
    if (d < 0) d = c.FDepth + p.znear() + p.zfar();
    // The slot's corner (left, top); its near face is the free box's.
    float x = Box.Left, y = Box.Top;
    const float z = Box.Near;
    switch (Kind) {
    // x and y were read before the box shrinks, so top and left slots begin at the old edge.
    // Bottom and right slots must read the edge after the cut: with Bottom 50 and h 20 the slot
    // runs from 30 to 50.
    case dxTop: Box.Top += h; break;
    case dxBottom: Box.Bottom -= h; y = Box.Bottom; break;
    case dxLeft: case dxMostLeft: Box.Left += w; break;
    case dxRight: case dxMostRight: Box.Right -= w; x = Box.Right; break;
    // The child keeps its place on the other axis: its outer edge is taken from where it stands, so the
    // padding added back below counts once and nothing drifts on the next realign.
    case dxVertical: x = c.FPosition->X() - c.FWidth / 2 - p.left(); break;
    case dxHorizontal: y = c.FPosition->Y() - c.FHeight / 2 - p.top(); break;
    // The offset is cut to a whole number: a free width of 101 and an outer width of 50 give 25,
    // not 25.5.
    case dxCenter:
        x = Box.Left + std::trunc((w - outerWidth) / 2);
        y = Box.Top + std::trunc((h - outerHeight) / 2);
        w = outerWidth;
        h = outerHeight;
        break;
    default:
        break;
    }
    // Centred by the size it takes now, so it sits in its slot at once.
    resize(w - p.left() - p.right(), h - p.top() - p.bottom(), d - p.znear() - p.zfar());
    // From slot corner to centre: x -50, left padding 5 and width 20 give X -35.
    c.FPosition->SetPointNoChange({x + c.FWidth / 2 + p.left(), y + c.FHeight / 2 + p.top(), z + c.FDepth / 2 + p.znear()});
    c.MatrixChanged(&c);

    // A child that kept another size gives the difference back to the free box.
    const float takenWidth = c.FWidth + p.left() + p.right(), takenHeight = c.FHeight + p.top() + p.bottom();
    switch (Kind) {
    // If the slot was 30 high and the child kept 20, Top moves back by 10; a child that grew takes
    // more instead.
    case dxTop: Box.Top -= h - takenHeight; break;
    case dxBottom: Box.Bottom += h - takenHeight; break;
    case dxLeft: Box.Left -= w - takenWidth; break;
    case dxRight: Box.Right += w - takenWidth; break;
    case dxClient:
        Box.Right += w - takenWidth;
        Box.Bottom += h - takenHeight;
        break;
    default:
        break;
    }
}

// --- layers -----------------------------------------------------------------------------------------

namespace {

// The outer kinds come first, so a dxLayerMostTop layer spans the whole frame and a dxLayerTop one
// only what the four outer kinds left. Here top and bottom go before left and right in both
// groups.
constexpr TdxLayerAlign kLayerPasses[] = {dxLayerMostTop, dxLayerMostBottom, dxLayerMostLeft, dxLayerMostRight,
                                          dxLayerTop,     dxLayerBottom,     dxLayerLeft,     dxLayerRight,
                                          dxLayerClient,  dxLayerCenter,     dxLayerContents};

// A Most kind is handled like its plain kind; only its earlier pass sets it apart.
bool IsTopKind(TdxLayerAlign k) { return k == dxLayerTop || k == dxLayerMostTop; }
bool IsBottomKind(TdxLayerAlign k) { return k == dxLayerBottom || k == dxLayerMostBottom; }
bool IsLeftKind(TdxLayerAlign k) { return k == dxLayerLeft || k == dxLayerMostLeft; }
bool IsRightKind(TdxLayerAlign k) { return k == dxLayerRight || k == dxLayerMostRight; }

} // namespace

// Runs inside Realign, with FRealigning set. L, T, R and B are the space still free, while the
// frame values stay fixed for dxLayerContents.
void TdxVisualObject::AlignLayers() {
    if (!Scene()) return;
    // The frame: a parent layer's own box, else the scene's pixels.
    float frameL = 0, frameT = 0, frameR = 0, frameB = 0;
    if (IsLayer()) {
        frameL = -FWidth / 2;
        frameT = -FHeight / 2;
        frameR = FWidth / 2;
        frameB = FHeight / 2;
    } else {
        const TvxPoint view = Scene()->ViewSize();
        frameR = view.X;
        frameB = view.Y;
    }
    float L = frameL, T = frameT, R = frameR, B = frameB;
    const bool designing = IsDesigning();
    for (TdxLayerAlign kind : kLayerPasses) {
        std::vector<TdxVisualObject*> list;
        for (TdxObject* child : FChildren) {
            auto* c = dynamic_cast<TdxVisualObject*>(child);
            // Only children projected to the screen are laid out. Unlike the aligned children in
            // Realign, a hidden layer in the designer is placed and does take its space.
            if (!c || c->LayerAlign() != kind || c->FProjection != dxProjectionScreen || !(c->FVisible || designing))
                continue;
            // Equal top or left edges keep the children's order; equal right or bottom edges reverse it.
            const auto before = [&](TdxVisualObject* o) {
                const float ox = o->FPosition->X(), oy = o->FPosition->Y();
                const float cx = c->FPosition->X(), cy = c->FPosition->Y();
                if (IsTopKind(kind)) return oy - o->FHeight / 2 > cy - c->FHeight / 2;
                if (IsLeftKind(kind)) return ox - o->FWidth / 2 > cx - c->FWidth / 2;
                if (IsRightKind(kind)) return ox + o->FWidth / 2 <= cx + c->FWidth / 2;
                if (IsBottomKind(kind)) return oy + o->FHeight / 2 <= cy + c->FHeight / 2;
                return false;
            };
            // Sorts by insertion: c goes ahead of the first listed layer that belongs after it, or
            // to the end when there is none. Client, centre and contents layers always go to the
            // end and so keep the children's order.
            list.insert(std::find_if(list.begin(), list.end(), before), c);
        }
        for (TdxVisualObject* c : list) {
            float w = R - L, h = B - T;
            if (w < 0 || IsLeftKind(kind) || IsRightKind(kind)) w = c->FWidth;
            if (h < 0 || IsTopKind(kind) || IsBottomKind(kind)) h = c->FHeight;
            float x = L, y = T;
            if (IsTopKind(kind)) T += h;
            else if (IsBottomKind(kind)) {
                y = B - h;
                B -= h;
            } else if (IsLeftKind(kind))
                L += w;
            else if (IsRightKind(kind)) {
                x = R - w;
                R -= w;
            } else if (kind == dxLayerCenter) {
                // Not cut to whole numbers as dxCenter is: 101 free and 50 wide give an offset of
                // 25.5.
                x = L + (w - c->FWidth) / 2;
                y = T + (h - c->FHeight) / 2;
                w = c->FWidth;
                h = c->FHeight;
            } else if (kind == dxLayerContents) {
                // The whole frame from its own corner: inside a parent layer too it covers the parent.
                x = frameL;
                y = frameT;
                w = frameR - frameL;
                h = frameB - frameT;
            }
            if (w != c->FWidth || h != c->FHeight) {
                c->SetWidth(w);
                c->SetHeight(h);
            }
            // Z stays the layer's own, as the layout is flat. The silent write again needs the
            // MatrixChanged call after it.
            c->FPosition->SetPointNoChange({x + w / 2, y + h / 2, c->FPosition->Z()});
            c->MatrixChanged(c);
            // A layer that kept another size gives back or takes the difference.
            if (IsTopKind(kind)) T -= h - c->FHeight;
            else if (IsBottomKind(kind)) B += h - c->FHeight;
            else if (IsLeftKind(kind)) L -= w - c->FWidth;
            else if (IsRightKind(kind)) R += w - c->FWidth;
            else if (kind == dxLayerClient) {
                R += w - c->FWidth;
                B += h - c->FHeight;
            }
        }
    }
}

} // namespace zf
