/*
 * Paints a stack of frame layers round a picture, adds captions and watermarks, and keeps the
 * designs in a model. A design's ApplyToBitmap hands the pixels to its TFramers, which grow a copy
 * layer by layer; the finished copy replaces the content of the image's graphic, and captions and
 * then watermarks go on top. ApplyTo is the same path, started from a graphic. The model owns the
 * category names and the designs, which refer to a category by its text, so Load has to change
 * both sides together.
 */
#include "effects/overlays/frame_design.h"

#include <cmath>

#include "effects/overlays/overlay_captions.h"
#include "effects/overlays/watermark.h"
#include "framework/translation.h"
#include "imaging/adjust/transform.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/geometry/geometry_transforms.h"
#include "layout/collage/image_caption.h"
#include "model/image_item.h"
#include "rtl/numbers.h"
#include "rtl/string_list.h"
#include "vector/core/color.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TFramers)
ZF_PUBLISHED(TFrameDesign) {
    using T = TFrameDesign;
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("FrameName", &T::FrameName, &T::SetFrameName).Kind(tkWString);
    c.Property("FramingStyle", &T::FramingStyle, &T::SetFramingStyle);
    c.Property("FramingMethod", &T::FramingMethod, &T::SetFramingMethod);
    // The list properties from here on have setters that copy into the owned list, so setting one
    // never swaps the list object.
    c.Property("Framers", &T::Framers, &T::SetFramers);
    c.Property("Category", &T::Category, &T::SetCategory).Kind(tkWString);
    c.Property("Captions", &T::Captions, &T::SetCaptions);
    c.Property("Watermarks", &T::Watermarks, &T::SetWatermarks);
}
ZF_IMPLEMENT_CLASS(TFrameDesigns)
ZF_PUBLISHED(TFrameDesignModel) {
    using T = TFrameDesignModel;
    c.Property("Categories", &T::Categories, &T::SetCategories);
    c.Property("FrameDesigns", &T::FrameDesigns, &T::SetFrameDesigns);
}

// The element class given here is what the static_casts in Items and Add rely on.
TFramers::TFramers(TPersistent* owner, const std::string& name) : TCVAClass(TFramer::StaticClass(), owner, name) {}

// Works on a copy in Result, so Source keeps its pixels. With no layers Result is the plain copy
// and progress stays at 0.
void TFramers::FrameBitmap(TvxBitmap32* Source, TvxBitmap32* Result, TFramingStyle FramingStyle,
                           TFramingMethod FramingMethod, const TvxProgressEvent& OnProgress) {
    if (!Source || !Result) return;
    if (OnProgress) OnProgress(this, 0);
    const int w0 = Source->Width(), h0 = Source->Height();
    Result->Assign(Source);
    const int count = Count();
    if (count == 0) return;
    TColor smart = 0;
    // The smart colour is averaged once, before the first layer is painted, so every layer gets
    // the colour of the bare picture and not one tinted by earlier frames. The averaging is
    // skipped when no layer uses it.
    for (int i = 0; i < count; ++i)
        if (Items(i)->UsesSmartColor()) {
            smart = TColor(vxColorToVCL(FindAvgBitmapColor(Result)));
            break;
        }
    for (int i = 0; i < count; ++i) {
        // Reported before the layer is painted: three layers give 30, 60 and 90, leaving the rest
        // for the resize.
        if (OnProgress) OnProgress(this, float(MulDiv(i + 1, 90, count)));
        TRect unused;
        Items(i)->FrameBitmap(Result, FramingMethod, smart, false, unused);
    }
    if (OnProgress) OnProgress(this, 95);
    // Only the longer side returns to its old length; the other follows the framed proportions. A
    // 400x300 picture framed to 500x400 becomes 400x320, not 400x300.
    if (FramingStyle == frFit && (Result->Width() != w0 || Result->Height() != h0) && Result->Width() > 0 &&
        Result->Height() > 0) {
        auto resize = MakeOwned<TvxResizeTransform>();
        resize->SetInterpolated(true);
        resize->SetFilter(ifLanczos3);
        const double rw = Result->Width(), rh = Result->Height();
        if (w0 >= h0) {
            resize->SetWidth(w0);
            resize->SetHeight(int(std::nearbyint(rh / rw * w0)));
        } else {
            resize->SetHeight(h0);
            resize->SetWidth(int(std::nearbyint(rw / rh * h0)));
        }
        resize->Apply(Result);
    }
    if (OnProgress) OnProgress(this, 100);
}

void TFrameDesign::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FEnabled = true;
    FFrameName = TranslateText("(new frame)");
    FFramingStyle = frFit;
    FFramingMethod = fmNormal;
    FFramers = Create<TFramers>();
    FCaptions = Create<TImageCaptions>();
    FWatermarks = Create<TImageWatermarks>();
}

void TFrameDesign::BeforeDestruction() {
    FreeAndNil(FFramers);
    FreeAndNil(FCaptions);
    FreeAndNil(FWatermarks);
    TCVAObject::BeforeDestruction();
}

// Null and the list itself are ignored, so FFramers stays valid from AfterConstruction to
// BeforeDestruction and is never assigned to itself.
void TFrameDesign::SetFramers(TFramers* value) {
    if (value && value != FFramers) FFramers->Assign(value);
}

void TFrameDesign::SetCaptions(TImageCaptions* value) {
    if (value && value != FCaptions) FCaptions->Assign(value);
}

void TFrameDesign::SetWatermarks(TImageWatermarks* value) {
    if (value && value != FWatermarks) FWatermarks->Assign(value);
}

void TFrameDesign::Clear() {
    FFramers->Clear();
    FWatermarks->Clear();
    FCaptions->Clear();
}

TFramer* TFrameDesign::AddFramer() {
    TFramer* framer = FFramers->Add();
    framer->SetName(TranslateText("(new frame layer)"));
    framer->SetFrameSizeLeft(-1);
    framer->SetFrameSizeTop(-1);
    framer->SetFrameSizeRight(-1);
    framer->SetFrameSizeBottom(-1);
    return framer;
}

// A disabled design returns before the captions and watermarks too, leaving Image untouched.
void TFrameDesign::ApplyToBitmap(TvxBitmap32* Bitmap, TImageItem* Image, TObject* Options,
                                 const TvxProgressEvent& OnProgress) {
    if (!Image || !Bitmap || Bitmap->Width() == 0 || Bitmap->Height() == 0 || !FEnabled) return;
    {
        // Framing is finished in a separate bitmap before NewImage runs, because Bitmap may be the
        // very bitmap that NewImage replaces.
        auto result = MakeOwned<TvxBitmap32>();
        FFramers->FrameBitmap(Bitmap, result.get(), FFramingStyle, FFramingMethod, OnProgress);
        if (result->Width() > 0 && result->Height() > 0) {
            TvxBitmap32Gr* graphic = Image->Graphic();
            const float xdpi = graphic->XDotsPerInch(), ydpi = graphic->YDotsPerInch();
            // Puts the resolution back when the block ends, also on an exception, so the captions
            // below are painted with the graphic at its former DPI.
            struct Restore {
                TvxBitmap32Gr* Graphic;
                float X, Y;
                ~Restore() {
                    Graphic->SetXDotsPerInch(X);
                    Graphic->SetYDotsPerInch(Y);
                }
            } restore{graphic, xdpi, ydpi};
            graphic->NewImage(result->Width(), result->Height());
            // Without blending, the framed pixels replace those of the new image, transparency
            // included.
            result->SetBlendMode(vxBlendNone);
            result->PutBitmapOffset(graphic->Bitmap(), false, 0, 0, 1.0f);
        }
    }
    // Painted after the graphic has its framed size; watermarks come last and so lie over the
    // captions.
    if (FCaptions->Count() > 0) PaintImageCaptions(Image, FCaptions, Options);
    if (FWatermarks->Count() > 0) FWatermarks->ApplyToBitmap(Image->Graphic()->Bitmap());
}

// Graphic is only the source of the pixels; the framed result goes into Image's graphic.
void TFrameDesign::ApplyTo(TvxBitmap32Gr* Graphic, TImageItem* Image, TObject* Options,
                           const TvxProgressEvent& OnProgress) {
    if (!Graphic) return;
    auto bitmap = MakeOwned<TvxBitmap32>();
    if (Graphic->HasBitmap()) bitmap->Assign(Graphic->Bitmap());
    ApplyToBitmap(bitmap.get(), Image, Options, OnProgress);
}

TFrameDesigns::TFrameDesigns(TPersistent* owner, const std::string& name)
    : TCVAClass(TFrameDesign::StaticClass(), owner, name) {}

TFrameDesignModel::TFrameDesignModel(TComponent* owner)
    : TXOMModel(owner), FCategories(Create<TStringList>()), FFrameDesigns(Create<TFrameDesigns>()) {}

TFrameDesignModel::~TFrameDesignModel() {
    FreeAndNil(FCategories);
    FreeAndNil(FFrameDesigns);
}

void TFrameDesignModel::SetCategories(TStringList* value) {
    if (value && value != FCategories) FCategories->Assign(value);
}

void TFrameDesignModel::SetFrameDesigns(TFrameDesigns* value) {
    if (value && value != FFrameDesigns) FFrameDesigns->Assign(value);
}

void TFrameDesignModel::Clear() {
    TXOMModel::Clear();
    FFrameDesigns->Clear();
}

void TFrameDesignModel::Load(const std::string& FileName, bool Compressed) {
    TXOMModel::Load(FileName, Compressed);
    // Renames entry i if it matches exactly, moving the designs filed under the old name along
    // with it; otherwise they would point to a category no longer listed.
    const auto rename = [this](int i, const std::string& from, const std::string& to) {
        if (FCategories->Strings(i) != from) return;
        for (int d = 0; d < FFrameDesigns->Count(); ++d)
            if (FFrameDesigns->Items(d)->Category() == from) FFrameDesigns->Items(d)->SetCategory(to);
        FCategories->SetStrings(i, to);
        SetModified(true);
    };
    // Must run before the standard names are added: otherwise a list with "Divers" would first
    // gain "Various" and then have "Divers" renamed to a second one.
    for (int i = 0; i < FCategories->Count(); ++i) {
        rename(i, "Divers", "Various");
        rename(i, "Sloppy", "Sloppy Art Frames");
    }
    // The base design answers false, so only a derived design can mark the model here.
    for (int d = 0; d < FFrameDesigns->Count(); ++d)
        if (FFrameDesigns->Items(d)->ChangedOnLoad()) SetModified(true);
    // Missing names are appended at the end, so the stored order of the categories is kept.
    for (const char* name : {"Classic", "Modern", "Various", "Effect Frames", "Sloppy Art Frames",
                             "Smart Coloring Frames"})
        if (FCategories->IndexOf(name) == -1) {
            FCategories->Add(name);
            SetModified(true);
        }
}

} // namespace zf
