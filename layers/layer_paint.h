#pragma once
// Painting layers onto a picture: each layer's picture (its effect bitmap when it has effects), sheared by
// its skew, turned by its rotation, and put down with its opacity and blend mode. The list's drawing scale
// and origin place the layers; a bitmap of another scale is painted with the list set to that scale.

namespace zf {

class TvxBaseLayers;
class TvxBitmap;
class TvxCanvas;
class TvxLayer;
struct TvxPoint;
struct TvxRect;

// Paints one layer onto a canvas inside the caller's scene bracket. With AOrigin (a control's own canvas)
// the layer is placed by its picture rectangle moved by the drawn picture's origin; without it by picture
// coordinates, and a layer whose picture has exactly the canvas's size is moved back by its position. A
// blend mode other than normal mixes with what the canvas holds under the layer.
TvxRect PaintLayerOnCanvas(TvxLayer* ALayer, TvxCanvas* ACanvas, float AOpacity, bool HighSpeed,
                           const TvxPoint* AOrigin);

// Paints one layer onto the target bitmap at the opacity; answers the rectangle it painted (empty when the
// layer is invisible, transparent or has nothing in view).
TvxRect PaintLayer(TvxLayer* ALayer, TvxBitmap* ATarget, float AOpacity, bool HighSpeed);
// Every layer in list order (index 0 first, so later layers lie on top).
void PaintLayers(TvxBaseLayers* ALayers, TvxBitmap* ATarget, float AOpacity = 1);
// The layers rendered over a copy of the picture, at AScale of its size, into ATarget; every layer's Scale
// is as before afterwards.
void RenderLayersToBitmap(TvxBaseLayers* ALayers, TvxBitmap* APicture, float AScale, TvxBitmap* ATarget);

} // namespace zf
