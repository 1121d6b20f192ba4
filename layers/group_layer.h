#pragma once
// TvxGroupLayer: a layer that holds layers of its own and shows them as one: its picture is the composition
// of the sub-layers' pictures with a small name label, its bounds follow the sub-layers, and dragging its
// frame moves and rescales the sub-layers in proportion.

#include <string>

#include "layers/layer_base.h"

namespace zf {

class TvxLayers;

class TvxGroupLayer : public TvxLayer {
    ZF_CLASS(TvxGroupLayer, TvxLayer)
public:
    explicit TvxGroupLayer(TComponent* AOwner = nullptr);
    ~TvxGroupLayer() override;

    void DoClick() override;
    void DoTrack(float DX, float DY, float DW, float DH) override;
    void RenderContent() override;
    // Moves and rescales the sub-layers from the reference rectangle to the group's current rectangle.
    virtual void ScaleSubLayers();
    // The group's bounds become the union of the sub-layers' bounds.
    virtual void UpdateBounds();
    virtual void DoGroupChange();

    const std::string& GroupName() const { return FGroupName; }
    void SetGroupName(const std::string& value) { FGroupName = value; }
    TvxLayers* SubLayers() const { return FSubLayers; }
    const TvxRect& ReferenceRect() const { return FReferenceRect; }
    const TNotifyEvent& OnGroupChange() const { return FOnGroupChange; }
    void SetOnGroupChange(TNotifyEvent v) { FOnGroupChange = std::move(v); }

private:
    // Takes over a sub-layer's action as the group's own.
    void TakeAction(TvxLayer* ALayer);

    std::string FGroupName;
    TvxLayers* FSubLayers;
    TvxRect FReferenceRect;
    TNotifyEvent FOnGroupChange;
};

} // namespace zf
