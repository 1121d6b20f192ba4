#include "vector/controls/image_viewer.h"

#include "platform/lcl/cursors.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/scene/image_object.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxImageViewer) {
    using C = TvxImageViewer;
    c.Property("Bitmap", &C::Bitmap, &C::SetBitmap);
    c.Property("BitmapScale", &C::BitmapScale, &C::SetBitmapScale).Default(1.0f);
    c.Property("MouseScaling", &C::MouseScaling, &C::SetMouseScaling).Default(true);
    c.Property("ShowBackground", &C::ShowBackground, &C::SetShowBackground).Default(false);
    c.Property("BackgroundFill", &C::BackgroundFill, &C::SetBackgroundFill);
    c.Property("DisableInterpolation", &C::DisableInterpolation, &C::SetDisableInterpolation).Default(false);
    c.Property("MouseTracking", &C::MouseTracking, &C::SetMouseTracking).Default(true);
    c.Property("Image", [](const C& o) { return static_cast<TObject*>(o.Image()); });
    c.Property("IsBestFit", &C::IsBestFit);
}

namespace {
constexpr float MinScale = 0.01f;
constexpr float MaxScale = 100.0f;
// One wheel notch (120 units) adds four hundredths to the scale.
constexpr float ScalePerNotch = 0.04f;
} // namespace

TvxImageViewer::TvxImageViewer(TComponent* AOwner) : TvxScrollBox(AOwner) {
    FImageClass = TvxImage::StaticClass();
    BaseCreate();
}

TvxImageViewer::TvxImageViewer(TComponent* AOwner, TClass AImageClass) : TvxScrollBox(AOwner) {
    FImageClass = AImageClass;
    BaseCreate();
}

void TvxImageViewer::BaseCreate() {
    SetResource("framedscrollboxstyle");
    SetMouseTracking(true);
    SetCursor(lcl::crHandPoint);
    FBackgroundFill = Create<TvxBrush>(vxBrushSolid, 0xFF303030);
    CreateImageObject();
}

TvxImageViewer::~TvxImageViewer() {
    FreeAndNil(FBackgroundFill);
    FreeAndNil(FSavedFrameFill);
}

void TvxImageViewer::CreateImageObject() {
    if (FImage) {
        TvxImage* old = FImage;
        FImage = nullptr;
        old->Free();
    }
    if (!FImageClass || !FImageClass->InheritsFrom(TvxImage::StaticClass())) FImageClass = TvxImage::StaticClass();
    FImage = dynamic_cast<TvxImage*>(CreateInstance(FImageClass, this));
    if (!FImage) return;
    AddObject(FImage);
    FImage->SetHitTest(false);
    FImage->SetLocked(true);
    FImage->SetStored(false);
    FImage->SetWrapMode(vxImageStretch);
    FImage->SetDisableInterpolation(false); // a scaled picture is smoothed unless asked otherwise
    TvxImage* image = FImage;
    image->Bitmap()->SetOnChange([this, image](TObject*) {
        image->BitmapChanged();
        BitmapChanged();
    });
}

void TvxImageViewer::BitmapChanged() { Realign(); }

TvxBitmap* TvxImageViewer::Bitmap() const { return FImage ? FImage->Bitmap() : nullptr; }

void TvxImageViewer::SetBitmap(TvxBitmap* Value) {
    if (FImage) FImage->Bitmap()->Assign(Value);
}

void TvxImageViewer::SetBitmapScale(float Value) {
    if (FBitmapScale == Value) return;
    FIsBestFit = false;
    FBitmapScale = Value < MinScale ? MinScale : Value > MaxScale ? MaxScale : Value;
    Realign();
    Centre();
}

bool TvxImageViewer::DisableInterpolation() const { return FImage && FImage->DisableInterpolation(); }

void TvxImageViewer::SetDisableInterpolation(bool Value) {
    if (FImage) FImage->SetDisableInterpolation(Value);
}

void TvxImageViewer::SetShowBackground(bool Value) {
    if (FShowBackground == Value) return;
    FShowBackground = Value;
    ApplyStyle();
}

void TvxImageViewer::SetBackgroundFill(TvxBrush* Value) { FBackgroundFill->Assign(Value); }

void TvxImageViewer::ApplyStyle() {
    TvxScrollBox::ApplyStyle();
    if (!FStyleContent) return;
    auto* frame = dynamic_cast<TvxShape*>(FStyleContent->Parent());
    if (!frame) return;
    if (!FSavedFrameFill) {
        FSavedFrameFill = Create<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
        FSavedFrameFill->Assign(frame->Fill());
    }
    if (FShowBackground) {
        frame->Fill()->Assign(FBackgroundFill);
        frame->Stroke()->SetStyle(vxBrushNone);
    } else {
        frame->Fill()->Assign(FSavedFrameFill);
        frame->Stroke()->SetStyle(vxBrushSolid);
    }
}

TvxRect TvxImageViewer::GetContentBounds() {
    if (!FImage) return TvxScrollBox::GetContentBounds();
    TvxBitmap* bitmap = FImage->Bitmap();
    FImage->SetBounds(0, 0, bitmap->Width() * FBitmapScale, bitmap->Height() * FBitmapScale);
    if (FContent && FStyleContent) {
        if (FImage->Width() < FStyleContent->Width())
            FImage->Position()->SetX(static_cast<float>(Round((FStyleContent->Width() - FImage->Width()) / 2)));
        if (FImage->Height() < FStyleContent->Height())
            FImage->Position()->SetY(static_cast<float>(Round((FStyleContent->Height() - FImage->Height()) / 2)));
    }
    return vxUnionRect(FImage->ParentedRect(), TvxRect{});
}

void TvxImageViewer::BestFit() {
    if (FContent && FStyleContent && FImage) {
        const bool barsOn = (FVScrollBar && FVScrollBar->Enabled()) || (FHScrollBar && FHScrollBar->Enabled());
        auto fit = [this] {
            TvxBitmap* bitmap = FImage->Bitmap();
            TvxRect r{0, 0, static_cast<float>(bitmap->Width()), static_cast<float>(bitmap->Height())};
            const float ratio = vxFitRect(r, FStyleContent->LocalRect());
            SetBitmapScale(ratio >= 1 ? 1 / ratio : 1);
        };
        fit();
        if (barsOn) fit();
    }
    FIsBestFit = true;
}

bool TvxImageViewer::VisiblePart(const TvxRect& Drawn, TvxRect& R) {
    const TvxRect inViewer = AbsoluteRectToLocal(FImage->LocalRectToAbsolute(Drawn));
    if (vxIntersectRect(R, inViewer, ContentRect())) return true;
    R = TvxRect{};
    return false;
}

bool TvxImageViewer::BitmapRect(TvxRect& R) {
    R = TvxRect{};
    return FImage && VisiblePart(FImage->BitmapRect(), R);
}

bool TvxImageViewer::InnerBitmapRect(TvxRect& R) {
    R = TvxRect{};
    return FImage && VisiblePart(FImage->InnerBitmapRect(), R);
}

void TvxImageViewer::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    if (FMouseScaling) {
        SetBitmapScale(FBitmapScale + (static_cast<float>(WheelDelta) / 120.0f) * ScalePerNotch);
        Handled = true;
    }
    TvxScrollBox::MouseWheel(Shift, WheelDelta, Handled);
}

Variant TvxImageViewer::GetData() { return ObjectToVariant(Bitmap()); }

void TvxImageViewer::SetData(const Variant& Value) {
    TvxBitmap* bitmap = Bitmap();
    if (!bitmap) return;
    if (VarIsNull(Value)) {
        bitmap->SetSize(1, 1);
        bitmap->Clear(0);
    } else if (VarIsObject(Value)) {
        if (auto* source = dynamic_cast<TvxBitmap*>(VariantToObject(Value))) bitmap->Assign(source);
    } else {
        bitmap->LoadFromFile(Value.AsString());
    }
}

} // namespace zf
