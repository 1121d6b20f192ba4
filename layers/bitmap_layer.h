#pragma once
// TvxBitmapLayer: a raster picture on the composed picture. It keeps the picture it was given (the source)
// and renders from it, at the layer's size and the list's drawing scale, the layer picture; the paint mode
// keeps the source's own size, fits it with its aspect ratio, or stretches it.

#include <string>

#include "layers/layer_base.h"

namespace zf {

class TvxBitmapLayer : public TvxLayer {
    ZF_CLASS(TvxBitmapLayer, TvxLayer)
public:
    explicit TvxBitmapLayer(TComponent* AOwner = nullptr);
    ~TvxBitmapLayer() override;

    void Assign(TPersistent* Source) override;
    void FromString(const std::string& AText) override;
    void RenderContent() override;
    TvxRect PicturePlace() const override;
    void SetBlendMode(TvxBlendMode value) override;
    void EndUpdate() override;
    virtual void UpdateLayer();

    // The file's picture becomes the source; the layer is placed at (0, 0) in its size. A file that cannot
    // be read leaves an empty source.
    void LoadFromFile(const std::string& AFileName);
    // The layer picture (published as "Bitmap"); writing copies into the source and renders.
    TvxBitmap* LayerBitmap() const { return Bitmap(); }
    void SetLayerBitmap(TvxBitmap* value);
    TvxBitmap* SourceBitmap() const { return FSource; }
    // The layer text without its picture (the history keeps pictures apart, each distinct one once).
    std::string AsStringWithoutPicture();
    TvxLayerPaintMode PaintMode() const { return FPaintMode; }
    void SetPaintMode(TvxLayerPaintMode value);
    const TNotifyEvent& OnBitmapChange() const { return FOnBitmapChange; }
    void SetOnBitmapChange(TNotifyEvent v) { FOnBitmapChange = std::move(v); }

private:
    void SourceChanged();

    TNotifyEvent FOnBitmapChange;
    TvxLayerPaintMode FPaintMode = vxPaintModeStretch;
    TvxBitmap* FSource;
    bool FPictureApart = false;
};

} // namespace zf
