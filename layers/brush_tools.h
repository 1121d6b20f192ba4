#pragma once
// TvxLayeredImageTools: the tool state of the layered image. It knows the selected tool (brush, shape,
// erase, mask, dodge, burn) and the shape the shape tool draws, and records the stroke under way over the
// whole picture in its tool trace while the mouse button is down; when the stroke ends it raises OnExecute,
// on which the layered image hands the stroke to each selected layer.

#include "layers/mask_brush.h"
#include "rtl/object.h"
#include "vector/core/types.h"

namespace zf {

enum TvxLayeredImageTool { vxToolNone, vxToolBrush, vxToolShape, vxToolErase, vxToolMask, vxToolDodge, vxToolBurn };
ZF_ENUM_NAMES(TvxLayeredImageTool, "vxToolNone", "vxToolBrush", "vxToolShape", "vxToolErase", "vxToolMask",
              "vxToolDodge", "vxToolBurn")

// What the tools need of the layered image that owns them.
class IvxLayeredImageTarget {
public:
    virtual ~IvxLayeredImageTarget() = default;
    // Where the picture is drawn, in the layered image's coordinates.
    virtual TvxRect BitmapRect() = 0;
};

class TvxLayeredImageTools : public TObject {
    ZF_CLASS(TvxLayeredImageTools, TObject)
public:
    TvxLayeredImageTools();
    ~TvxLayeredImageTools() override;

    virtual void DoChange();
    virtual void DoExecute();
    // Sets up the tool trace for the tool (shape, mask or paint), then raises OnSelectTool.
    virtual void DoSelectTool();

    // Starts (or nests) a stroke: the trace is cleared and sized to the picture's rectangle.
    void BeginUpdate();
    // Records a point given in the layered image's coordinates, relative to the drawn picture.
    void ApplyAt(float X, float Y);
    // Ends a stroke: OnExecute when a tool is selected; the trace is cleared in any case.
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    // What one application of the tool may touch, centred on (0, 0).
    TvxRect BrushRect() const;

    TvxLayerBrush* Brush() const;
    TvxLayerBrushTrace* Trace() const { return FTrace; }
    TvxLayeredImageTool Selected() const { return FSelected; }
    void SetSelected(TvxLayeredImageTool Value);
    TvxLayeredImageShape Shape() const { return FShape; }
    void SetShape(TvxLayeredImageShape Value);
    IvxLayeredImageTarget* Image() const { return FImage; }
    void SetImage(IvxLayeredImageTarget* Value) { FImage = Value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(TNotifyEvent Value) { FOnExecute = std::move(Value); }
    const TNotifyEvent& OnSelectTool() const { return FOnSelectTool; }
    void SetOnSelectTool(TNotifyEvent Value) { FOnSelectTool = std::move(Value); }

private:
    TvxLayeredImageTool FSelected = vxToolNone;
    TvxLayeredImageShape FShape = vxShapeLine;
    TvxLayerBrushTrace* FTrace; // owned
    int FUpdateCount = 0;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnExecute;
    TNotifyEvent FOnSelectTool;
    IvxLayeredImageTarget* FImage = nullptr;
};

} // namespace zf
