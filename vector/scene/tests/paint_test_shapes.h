#pragma once
// What the painting tests share: the kit's start with the real canvas, one paint of a scene into its bitmap,
// a box that fills its rectangle with one colour at its absolute opacity, and an effect that turns the
// object's image into a silhouette of one colour and draws it shifted.

#include <stdexcept>

#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/geometry.h"
#include "vector/core/kit_start.h"
#include "vector/scene/effects.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/tests/test_scene.h"

namespace zf::testing {

// The kit with its real canvas and the scene's painting layer; each step may run again.
inline void StartPaintKit() {
    VxKitInit();
    VxKitInitGdiPlus();
    VxSceneKitInit();
    VxScenePaintInit();
}

// The host's paint of the whole scene over its cleared bitmap, with one pending rectangle (the whole bitmap
// when none is given). As the host does, what a root covers with opaque pixels within the pending rectangle
// is left uncleared.
inline void PaintScene(TTestScene& scene, const TvxRect* pending = nullptr) {
    TvxBitmap* bitmap = scene.Bitmap;
    const TvxRect whole{0, 0, static_cast<float>(bitmap->Width()), static_cast<float>(bitmap->Height())};
    scene.PendingRects = {pending ? *pending : whole};
    TvxRect cover{};
    bool covered = false;
    for (size_t i = scene.Roots.size(); !covered && i-- > 0;)
        if (TvxVisualObject* root = scene.Roots[i]->Visual()) covered = root->Visible() && root->OpaqueCover(cover);
    TvxRect inside{}, parts[4];
    if (covered && vxIntersectRect(inside, cover, scene.PendingRects.front())) {
        const int n = vxRectsOutside(whole, inside, parts);
        for (int k = 0; k < n; ++k) bitmap->ClearRect(parts[k], 0);
        bitmap->BitmapChanged();
    } else {
        bitmap->Clear(0);
    }
    scene.Canvas()->BeginScene();
    scene.PaintRoots();
    scene.Canvas()->EndScene();
}

class TBox : public TvxVisualObject {
public:
    explicit TBox(TvxColor AColor = 0xFF00FF00) : TvxVisualObject(nullptr), Color(AColor) {}

    TvxColor Color;
    int Paints = 0;
    bool Throw = false;

    void Paint() override {
        ++Paints;
        if (Throw) throw std::runtime_error("paint failed");
        if ((Color >> 24) == 0) return;
        TvxCanvas* canvas = Canvas();
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(Color);
        canvas->FillRect(LocalRect(), 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    }
};

// Draws the object's silhouette in Color, moved by (Dx, Dy); an empty rectangle when Empty is set.
class TSilhouetteEffect : public TvxEffect {
public:
    TSilhouetteEffect(float ADx, float ADy, TvxColor AColor)
        : TvxEffect(nullptr), Dx(ADx), Dy(ADy), Color(AColor) {}

    float Dx, Dy;
    TvxColor Color;
    bool Empty = false;
    int Processed = 0;

    void SetDisablePaint(bool Value) { FDisablePaint = Value; }
    void SetPaintOver(bool Value) { FPaintOver = Value; }

    TvxRect GetRect(const TvxRect& R) override {
        if (Empty) return {R.Left, R.Top, R.Left, R.Top};
        return vxOffsetedRect(R, Dx, Dy);
    }
    void ProcessEffect(TvxCanvas*, TvxBitmap* ABitmap, float) override {
        ++Processed;
        ABitmap->FillColor(Color, true);
    }
};

} // namespace zf::testing
