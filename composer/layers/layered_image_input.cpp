// Mouse, keyboard and tool interaction of the layered image: selecting, the rubber band, turning layers by
// their rotation zone, and brushing with the tools. For now every input goes to the image as it is.
#include "composer/layers/layer_lists.h"
#include "composer/layers/layered_image.h"

namespace zf {

void TvxLayeredImage::SelectInRubberBand() {}

void TvxLayeredImage::PaintToolCursor(TvxCanvas* Canvas) {
    (void)Canvas;
}

void TvxLayeredImage::ToolExecuted() {
    DoToolExecute();
}

void TvxLayeredImage::ToolSelected() {
    DoSelectTool();
}

void TvxLayeredImage::LayerTracked(TvxLayer* Layer, float DX, float DY, float DW, float DH) {
    DoTrackLayer(Layer, DX, DY, DW, DH);
}

void TvxLayeredImage::DblClick() {
    TvxImage::DblClick();
}

void TvxLayeredImage::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxImage::MouseDown(Button, Shift, X, Y);
}

void TvxLayeredImage::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxImage::MouseMove(Shift, X, Y, Dx, Dy);
}

void TvxLayeredImage::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxImage::MouseUp(Button, Shift, X, Y);
}

void TvxLayeredImage::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxImage::KeyDown(Key, KeyChar, Shift);
}

void TvxLayeredImage::MouseLeave() {
    TvxImage::MouseLeave();
}

} // namespace zf
