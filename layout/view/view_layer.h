#pragma once
// TViewLayer: one layer in the layout viewer's stack (index 0 at the bottom). It paints into the viewer's paint
// buffer (control pixels), in a first pass and in an overlay pass after every layer's first pass, and takes
// the mouse when its options carry the mouse-events bit and its hit test accepts the point; the layer that
// took a press holds the mouse until the release.

#include <cstdint>
#include <functional>

#include "layout/bitmap/layout_bitmap.h"
#include "platform/lcl/lcl_types.h"
#include "rtl/object.h"

namespace zf {

class TcvImageViewer;

// Option bits of a layer.
inline constexpr uint32_t LOB_VISIBLE = 0x80000000;
inline constexpr uint32_t LOB_NO_UPDATE = 0x40000000;
inline constexpr uint32_t LOB_MOUSE_EVENTS = 0x20000000;

class TViewLayer;
using TLayerMouseEvent =
    std::function<void(TObject* Sender, lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y)>;
using TLayerHitTestEvent = std::function<void(TObject* Sender, int X, int Y, bool& Passed)>;

class TViewLayer : public TObject {
    ZF_CLASS(TViewLayer, TObject)
public:
    // Joins Viewer's stack at the top (none: a layer of no viewer).
    explicit TViewLayer(TcvImageViewer* Viewer);
    // Leaves the stack.
    ~TViewLayer() override;

    TcvImageViewer* Viewer() const { return FViewer; }
    int Index() const;
    virtual void SetIndex(int Value);
    void BringToFront();
    void SendToBack() { SetIndex(0); }

    uint32_t LayerOptions() const { return FLayerOptions; }
    virtual void SetLayerOptions(uint32_t Value);
    bool Visible() const { return (FLayerOptions & LOB_VISIBLE) != 0; }
    void SetVisible(bool Value) {
        SetLayerOptions(Value ? (FLayerOptions | LOB_VISIBLE) : (FLayerOptions & ~LOB_VISIBLE));
    }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }

    // Whether the control point (X, Y) hits the layer: OnHitTest over DoHitTest.
    bool HitTest(int X, int Y);
    virtual void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y);
    virtual void MouseMove(lcl::TShiftState Shift, int X, int Y);
    virtual void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y);
    // First pass and overlay pass into the viewer's paint buffer.
    virtual void Paint(TBitmap32* Buffer);
    virtual void PaintOverlay(TBitmap32* Buffer);
    // Asks the viewer for a repaint.
    void Update();

    TLayerMouseEvent OnMouseDown;
    TLayerMouseEvent OnMouseUp;
    TLayerHitTestEvent OnHitTest;

protected:
    virtual bool DoHitTest(int X, int Y);
    // The viewer's stack calls it when it drops the layer without freeing it (the viewer is going).
    friend class TcvImageViewer;
    TcvImageViewer* FViewer = nullptr;

private:
    uint32_t FLayerOptions = LOB_VISIBLE;
    TCursor FCursor = 0;
};

// Positions in picture coordinates (floats) for a layer that is Scaled.
struct TViewFloatRect {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TViewFloatRect&, const TViewFloatRect&) = default;
    float Width() const { return Right - Left; }
    float Height() const { return Bottom - Top; }
};

// Integer rectangle of a float one, each edge rounded half to even.
TRect RoundRect(const TViewFloatRect& R);

} // namespace zf
