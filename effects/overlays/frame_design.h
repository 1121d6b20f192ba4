#pragma once
// Frame designs: a named, categorised stack of frame layers with the captions and watermarks that belong to
// it, and the model file that keeps the designs the user can choose from.

#include <functional>
#include <string>

#include "effects/overlays/frame_layer.h"
#include "framework/xom_model.h"
#include "imaging/adjust/transform.h"
#include "model/model_base.h"

namespace zf {

class TImageCaptions;
class TImageItem;
class TImageWatermarks;
class TStringList;

enum TFramingStyle { frFit, frAdditive };
ZF_ENUM_NAMES(TFramingStyle, "frFit", "frAdditive")


class TFramers : public TCVAClass {
    ZF_CLASS(TFramers, TCVAClass)
public:
    explicit TFramers(TPersistent* owner = nullptr, const std::string& name = "");
    TFramer* Items(int index) { return static_cast<TFramer*>(TCVAClass::Items(index)); }
    TFramer* Items(int index) const override { return static_cast<TFramer*>(TXOMClass::Items(index)); }
    using TCVAClass::SetItems;
    TFramer* Add() override { return static_cast<TFramer*>(TCVAClass::Add()); }
    // Result receives Source framed by every layer in list order, each around the one before; frFit brings
    // it back to Source's longer side.
    void FrameBitmap(TvxBitmap32* Source, TvxBitmap32* Result, TFramingStyle FramingStyle,
                     TFramingMethod FramingMethod, const TvxProgressEvent& OnProgress = {});
};

class TFrameDesign : public TCVAObject {
    ZF_CLASS(TFrameDesign, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    const std::string& FrameName() const { return FFrameName; }
    void SetFrameName(const std::string& value) { FFrameName = value; }
    TFramingStyle FramingStyle() const { return FFramingStyle; }
    void SetFramingStyle(TFramingStyle value) { FFramingStyle = value; }
    TFramingMethod FramingMethod() const { return FFramingMethod; }
    void SetFramingMethod(TFramingMethod value) { FFramingMethod = value; }
    const std::string& Category() const { return FCategory; }
    void SetCategory(const std::string& value) { FCategory = value; }
    // Owned lists; a new value is copied in.
    TFramers* Framers() const { return FFramers; }
    void SetFramers(TFramers* value);
    TImageCaptions* Captions() const { return FCaptions; }
    void SetCaptions(TImageCaptions* value);
    TImageWatermarks* Watermarks() const { return FWatermarks; }
    void SetWatermarks(TImageWatermarks* value);

    // Whether the design changed itself while its model was loaded.
    virtual bool ChangedOnLoad() { return false; }
    // Empties the layers, watermarks and captions; the design's own values stay.
    virtual void Clear();
    // A new layer at the end whose four sides follow its FrameSize.
    TFramer* AddFramer();
    // Frames Bitmap's pixels into Image's graphic, then paints the captions and watermarks onto Image.
    // Nothing when disabled, without Image, or for an empty Bitmap (which may be Image's own bitmap).
    void ApplyToBitmap(TvxBitmap32* Bitmap, TImageItem* Image, TObject* Options,
                       const TvxProgressEvent& OnProgress = {});
    void ApplyTo(TvxBitmap32Gr* Graphic, TImageItem* Image, TObject* Options,
                 const TvxProgressEvent& OnProgress = {});

private:
    bool FEnabled = true;
    std::string FFrameName;
    TFramingStyle FFramingStyle = frFit;
    TFramingMethod FFramingMethod = fmNormal;
    TFramers* FFramers = nullptr;
    std::string FCategory;
    TImageCaptions* FCaptions = nullptr;
    TImageWatermarks* FWatermarks = nullptr;
};

class TFrameDesigns : public TCVAClass {
    ZF_CLASS(TFrameDesigns, TCVAClass)
public:
    explicit TFrameDesigns(TPersistent* owner = nullptr, const std::string& name = "");
    TFrameDesign* Items(int index) { return static_cast<TFrameDesign*>(TCVAClass::Items(index)); }
    TFrameDesign* Items(int index) const override { return static_cast<TFrameDesign*>(TXOMClass::Items(index)); }
    using TCVAClass::SetItems;
    TFrameDesign* Add() override { return static_cast<TFrameDesign*>(TCVAClass::Add()); }
};

class TFrameDesignModel : public TXOMModel {
    ZF_CLASS(TFrameDesignModel, TXOMModel)
public:
    explicit TFrameDesignModel(TComponent* owner = nullptr);
    ~TFrameDesignModel() override;
    TStringList* Categories() const { return FCategories; }
    void SetCategories(TStringList* value);
    TFrameDesigns* FrameDesigns() const { return FFrameDesigns; }
    void SetFrameDesigns(TFrameDesigns* value);
    void Clear() override;
    // The stored designs, then the old category names renamed and the standard categories added (each
    // repair marks the model modified).
    void Load(const std::string& FileName, bool Compressed) override;
    using TXOMModel::Load;

private:
    TStringList* FCategories = nullptr;
    TFrameDesigns* FFrameDesigns = nullptr;
};

} // namespace zf
