/*
 * Turns the stored picture bytes into a bitmap, sizes it, rotates it and draws it onto the target.
 * ApplyToBitmap decodes the resource afresh for each drawing, so scaling and turning act on a
 * private bitmap and not on the stored bytes. The list runs the same drawing over its items, and
 * the model wraps a list so that a single watermark can be saved and loaded as a file.
 */
#include "effects/overlays/watermark.h"

#include <cmath>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/geometry/geometry_transforms.h"
#include "model/html_resources.h"
#include "rtl/streams.h"
#include "vector/core/geometry.h"

namespace zf {

ZF_PUBLISHED(TImageWatermark) {
    using T = TImageWatermark;
    c.Property("Resource", &T::Resource, &T::SetResource);
    c.Property("WidthPerc", &T::WidthPerc, &T::SetWidthPerc);
    c.Property("HeightPerc", &T::HeightPerc, &T::SetHeightPerc);
    c.Property("Stretched", &T::Stretched, &T::SetStretched);
}
ZF_IMPLEMENT_CLASS(TImageWatermarks)
ZF_PUBLISHED(TImageWatermarkModel) {
    using T = TImageWatermarkModel;
    c.Property("Watermarks", &T::Watermarks, &T::SetWatermarks);
}

// FResource is created here and freed in BeforeDestruction; the methods used in between rely on it
// without a null check.
void TImageWatermark::AfterConstruction() {
    TPositionedObject::AfterConstruction();
    FResource = Create<THTMLResource>();
    FWidthPerc = 100;
    FHeightPerc = 100;
    FStretched = false;
    SetWatermarked(false);
    SetRelativeSizes(false);
    SetRelativityWidth(640);
    SetRelativityHeight(480);
}

void TImageWatermark::BeforeDestruction() {
    TPositionedObject::BeforeDestruction();
    FreeAndNil(FResource);
}

void TImageWatermark::SetResource(THTMLResource* value) {
    if (value && value != FResource) FResource->Assign(value);
}

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2.
int RoundInt(double v) { return int(std::nearbyint(v)); }

void Resize(TvxBitmap32* bitmap, int width, int height) {
    auto resize = MakeOwned<TvxResizeTransform>();
    resize->SetInterpolated(true);
    resize->SetFilter(ifLanczos3);
    resize->SetWidth(width);
    resize->SetHeight(height);
    resize->Apply(bitmap);
}

} // namespace

void TImageWatermark::ApplyToBitmap(TvxBitmap32* Bitmap) {
    if (!Enabled() || !Bitmap || Bitmap->Empty() || FResource->StreamSize() == 0) return;
    const int wt = Bitmap->Width(), ht = Bitmap->Height();
    ScaleFromSize(wt, ht);

    Owned<TvxBitmap32> mark;
    {
        auto holder = MakeOwned<TvxBitmap32Gr>();
        EnumResourcePicture(FResource, holder.get());
        if (!holder->HasBitmap() || holder->IsEmpty()) return;
        // The holder ends with this block, so the bitmap is taken out of it first and lives on in
        // mark.
        mark.reset(holder->ReleaseBitmap());
    }
    const int wm = mark->Width(), hm = mark->Height();
    int w = wm, h = hm;
    const bool percent = FWidthPerc != 100 || FHeightPerc != 100;
    if (percent) {
        // Truncation lets a tiny percentage vanish: 0.4 percent of 200 is 0.8, so w is 0 and the
        // check below draws nothing, not even when stretched. That check also keeps the later
        // divisions by w and h from zero.
        w = int(std::trunc(wm * double(FWidthPerc) / 100));
        h = int(std::trunc(hm * double(FHeightPerc) / 100));
    }
    if (w <= 0 || h <= 0) return;

    if (FStretched) {
        Resize(mark.get(), wt, ht);
    } else if (RelativeSizes()) {
        // Only the side that was longer in the decoded picture keeps its scaled length; the other
        // is derived from it to hold the proportions. A 200 x 100 logo scaled to 400 wide gets 100
        // / 200 * 400 = 200 high.
        int width = RoundInt(XLength(w, true, wt, ht)), height = RoundInt(YLength(h, true, wt, ht));
        if (wm >= hm)
            height = RoundInt(double(h) / w * width);
        else
            width = RoundInt(double(w) / h * height);
        // A reference screen far larger than the picture could scale the logo away entirely.
        if (width <= 0 || height <= 0) return;
        Resize(mark.get(), width, height);
    } else if (percent) {
        Resize(mark.get(), w, h);
    }
    // Turning comes after scaling, so the sizes above describe the upright logo.
    if (Rotation() != 0) {
        auto turn = MakeOwned<TvxRotateTransform>();
        turn->SetAngle(float(Rotation()));
        turn->SetBackgroundColor(0);
        turn->Apply(mark.get());
    }

    TvxRect target;
    if (FStretched) {
        target = TvxRect{0, 0, float(wt), float(ht)};
        // Turning changes the extent of the bitmap, so the target becomes the bounds of the turned
        // rectangle; the upright one would squeeze the picture.
        if (Rotation() != 0) {
            TvxRect bounds;
            vxRotatedRectBounds(target, bounds, float(Rotation()));
            target = bounds;
        }
    } else {
        // The anchor works with the size after scaling and turning.
        AnchorRect(Bitmap, mark->Width(), mark->Height(), target);
    }
    if (Watermarked()) {
        mark->SetBlendMode(BlendMode());
        mark->SetBlendOpacity(Opacity() / 255.0f);
    } else {
        mark->SetBlendMode(vxBlendNormal);
    }
    mark->PutBitmap(Bitmap, target, mark->BoundsRect(), 1.0f, false);
}

void TImageWatermark::ApplyTo(TvxBitmap32Gr* Graphic) {
    if (Graphic) ApplyToBitmap(Graphic->Bitmap());
}

void TImageWatermark::SaveToFile(const std::string& FileName) {
    auto model = MakeOwned<TImageWatermarkModel>();
    CopyTo(model->Watermarks(), true);
    model->Save(FileName, false);
}

void TImageWatermark::LoadFromFile(const std::string& FileName) {
    auto model = MakeOwned<TImageWatermarkModel>();
    model->Load(FileName, false);
    // The item belongs to the model's list, so it has to be assigned before the model goes out of
    // scope.
    if (model->Watermarks()->Count() > 0) Assign(model->Watermarks()->Items(0));
}

TImageWatermarks::TImageWatermarks(TPersistent* owner, const std::string& name)
    : TCVAClass(TImageWatermark::StaticClass(), owner, name) {}

void TImageWatermarks::ApplyToBitmap(TvxBitmap32* Bitmap) {
    for (int i = 0; i < Count(); ++i)
        Items(i)->ApplyToBitmap(Bitmap);
}

void TImageWatermarks::ApplyTo(TvxBitmap32Gr* Graphic) {
    if (Graphic) ApplyToBitmap(Graphic->Bitmap());
}

TImageWatermarkModel::TImageWatermarkModel(TComponent* owner)
    : TXOMModel(owner), FWatermarks(Create<TImageWatermarks>()) {}

TImageWatermarkModel::~TImageWatermarkModel() { FreeAndNil(FWatermarks); }

void TImageWatermarkModel::SetWatermarks(TImageWatermarks* value) {
    if (value && value != FWatermarks) FWatermarks->Assign(value);
}

void TImageWatermarkModel::Clear() {
    TXOMModel::Clear();
    FWatermarks->Clear();
}

} // namespace zf
