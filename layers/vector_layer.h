#pragma once
// TvxVectorLayer: clip-art, a face item or a shape on the picture, drawn from a small SVG document. The
// layer keeps its own hidden TvxSvg, renders the drawing's paths into its picture at the size it is shown,
// and keeps that rendering with the document text and size it was made for, so a repaint that changes
// neither copies it back. The drawing's combined outline is what the effects overlay and stroke; the
// document itself is never recoloured.

#include <string>

#include "layers/layer_base.h"
#include "layers/svg_reader.h"

namespace zf {

class TvxVectorLayer : public TvxLayer {
    ZF_CLASS(TvxVectorLayer, TvxLayer)
public:
    explicit TvxVectorLayer(TComponent* AOwner = nullptr);
    ~TvxVectorLayer() override;

    void Assign(TPersistent* Source) override;
    void SetRotateAngle(float value) override;
    void EndUpdate() override;
    void RenderContent() override;
    TvxLayerFxShape FxShape() override;
    TvxRect PicturePlace() const override { return TargetRect(); }
    // Refreshes the layer, reports the new drawing and rebuilds the masks (not while updating).
    virtual void VectorChanged();
    // Draws one path of the drawing onto the layer's picture at the picture's size.
    virtual void PaintPath(TvxSvgPath* Path);

    // The vector's file; a missing file shows a message and changes nothing.
    void LoadFromFile(const std::string& FileName);
    void FlipHorizontal();
    void FlipVertical();
    // The drawing is shown mirrored (published, so copies and undo carry it; a new document starts
    // unmirrored).
    bool FlippedHorizontal() const;
    void SetFlippedHorizontal(bool value);
    bool FlippedVertical() const;
    void SetFlippedVertical(bool value);

    // The drawing's combined outline; nullptr without a vector.
    TvxPathData* Path() const;
    TvxSvg* Vector() const { return FVector; }
    // The document (published as "SVG"); writing reads the lines into the drawing.
    TvxSvgStrings* SVG() const { return FVector->SVG(); }
    void SetSVG(TvxSvgStrings* value);
    const TNotifyEvent& OnVectorChange() const { return FOnVectorChange; }
    void SetOnVectorChange(TNotifyEvent v) { FOnVectorChange = std::move(v); }

private:
    // Where the picture lies: the layer's own rectangle at the list's drawing scale.
    TvxRect TargetRect() const;
    void Flip(bool Horizontal);

    TNotifyEvent FOnVectorChange;
    TvxSvg* FVector; // owned
    // The mirrorings made since the reading FFlipReading of the document.
    bool FFlippedHorizontal = false, FFlippedVertical = false;
    int FFlipReading = 0;
};

} // namespace zf
