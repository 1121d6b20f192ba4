#pragma once
// Watermarks: a picture (a logo, a signature) drawn onto pictures that are written out, sized in percent of
// its own size, relative to a reference screen or stretched over the target, placed by an anchor and turned.
// TImageWatermarks is a list of them, TImageWatermarkModel the file that stores one list.

#include <string>

#include "framework/xom_model.h"
#include "layout/collage/positioned_object.h"
#include "model/model_base.h"

namespace zf {

class THTMLResource;
class TvxBitmap32;
class TvxBitmap32Gr;

class TImageWatermark : public TPositionedObject {
    ZF_CLASS(TImageWatermark, TPositionedObject)
public:
    using TPositionedObject::TPositionedObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Owned: the watermark picture's file bytes; a new value is copied in.
    THTMLResource* Resource() const { return FResource; }
    void SetResource(THTMLResource* value);
    float WidthPerc() const { return FWidthPerc; }
    void SetWidthPerc(float value) { FWidthPerc = value; }
    float HeightPerc() const { return FHeightPerc; }
    void SetHeightPerc(float value) { FHeightPerc = value; }
    bool Stretched() const { return FStretched; }
    void SetStretched(bool value) { FStretched = value; }

    // Draws the watermark onto Bitmap in place; nothing when disabled, without a picture, or for a zero size.
    void ApplyToBitmap(TvxBitmap32* Bitmap);
    void ApplyTo(TvxBitmap32Gr* Graphic);
    // A watermark file holds a model with this watermark alone (uncompressed).
    void SaveToFile(const std::string& FileName) override;
    // Takes the first watermark of the file; a file without one leaves this watermark as it was.
    void LoadFromFile(const std::string& FileName) override;

private:
    THTMLResource* FResource = nullptr;
    float FWidthPerc = 100;
    float FHeightPerc = 100;
    bool FStretched = false;
};

class TImageWatermarks : public TCVAClass {
    ZF_CLASS(TImageWatermarks, TCVAClass)
public:
    explicit TImageWatermarks(TPersistent* owner = nullptr, const std::string& name = "");
    TImageWatermark* Items(int index) { return static_cast<TImageWatermark*>(TCVAClass::Items(index)); }
    TImageWatermark* Items(int index) const override {
        return static_cast<TImageWatermark*>(TXOMClass::Items(index));
    }
    using TCVAClass::SetItems;
    TImageWatermark* Add() override { return static_cast<TImageWatermark*>(TCVAClass::Add()); }
    // Every watermark in list order, later ones over earlier ones.
    void ApplyToBitmap(TvxBitmap32* Bitmap);
    void ApplyTo(TvxBitmap32Gr* Graphic);
};

class TImageWatermarkModel : public TXOMModel {
    ZF_CLASS(TImageWatermarkModel, TXOMModel)
public:
    explicit TImageWatermarkModel(TComponent* owner = nullptr);
    ~TImageWatermarkModel() override;
    TImageWatermarks* Watermarks() const { return FWatermarks; }
    void SetWatermarks(TImageWatermarks* value);
    void Clear() override;

private:
    TImageWatermarks* FWatermarks = nullptr;
};

} // namespace zf
