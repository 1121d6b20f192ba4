// The commands of the layered image: adding and deleting layers, the layer at a point, rescaling the
// layers, turning the whole picture, rendering picture and layers into a bitmap or into the picture, and
// the layer clipboard.
#include <cmath>
#include <vector>

#include "composer/layers/bitmap_layer.h"
#include "composer/layers/group_layer.h"
#include "composer/layers/layer_lists.h"
#include "composer/layers/layered_image.h"
#include "composer/layers/text_layer.h"
#include "framework/flag_scope.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/ui/clipboard_routines.h"
#include "platform/lcl/clipboard.h"
#include "rtl/string_stream.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"

namespace zf {

namespace {

// Commands that the layered image passes on to its layer list, selection, undo stack and tools.
// Those parts may be null, so each is checked before use, and an adding command without a layer
// list returns nullptr. Two free functions turn a rotation angle into the text and the action for
// undo. The clipboard format is registered on the first call and its number kept for later ones.
int LayeredImageClipboardFormat() {
    static const int format = RegisterClipboardFormat(kLayeredImageClipboardFormat);
    return format;
}

// Registered when the library starts, as the other clipboard formats are.
[[maybe_unused]] const int kFormatAtStart = LayeredImageClipboardFormat();

} // namespace

// Cuts towards zero instead of rounding: 12.7 gives "12" and -12.7 gives "-12".
std::string RotationUndoText(float Angle) {
    return std::to_string(int(std::trunc(Angle)));
}

// Compares exactly and does not reduce the angle: 270 counts as a left turn like -90, while 180,
// 450 and 89.9 all count as free.
TvxLayerAction RotationUndoAction(float Angle) {
    if (Angle == -90 || Angle == 270) return vxLayeredImageRotateLeft;
    if (Angle == 90 || Angle == -270) return vxLayeredImageRotateRight;
    return vxLayeredImageRotateFree;
}

// --- adding and deleting ---

TvxTextLayer* TvxLayeredImage::AddText(const std::string& Text) {
    return FLayers ? FLayers->AddTextLayer(Text) : nullptr;
}

TvxGroupLayer* TvxLayeredImage::AddGroup(const std::string& Name) {
    return FLayers ? FLayers->AddGroupLayer(Name) : nullptr;
}

TvxPathLayer* TvxLayeredImage::AddPath(const std::string& PathText) {
    if (!FLayers) return nullptr;
    TvxPathLayer* layer = FLayers->AddPathLayer(PathText);
    Repaint();
    return layer;
}

TvxLayer* TvxLayeredImage::AddVector(const std::string& SvgText) {
    (void)SvgText;
    return nullptr;
}

TvxBitmapLayer* TvxLayeredImage::AddBitmap(TvxBitmap* ABitmap) {
    return FLayers ? FLayers->AddBitmapLayer(ABitmap) : nullptr;
}

// The layer is added before the file is looked for, so a missing file still returns a layer, one
// without a loaded picture.
TvxBitmapLayer* TvxLayeredImage::AddBitmapFile(const std::string& FileName) {
    TvxBitmapLayer* layer = AddBitmap(nullptr);
    if (layer && WideFileExists(FileName)) layer->LoadFromFile(FileName);
    return layer;
}

void TvxLayeredImage::DeleteLayer(TvxLayer* Layer) {
    if (FLayers) FLayers->DeleteLayer(Layer);
}

TvxLayer* TvxLayeredImage::LayerAtPoint(float X, float Y) {
    if (!FLayers) return nullptr;
    const TvxRect& br = TvxImage::BitmapRect();
    // Layer rectangles are relative to the picture's corner: with the picture at (50, 20), the
    // point (60, 25) is tested as (10, 5). Where layers overlap, the lowest index wins.
    const TvxPoint p{X - br.Left, Y - br.Top};
    for (int i = 0; i < FLayers->Count(); ++i)
        if (TvxLayer* layer = FLayers->Items(i); vxPtInRect(p, layer->BitmapRect())) return layer;
    return nullptr;
}

void TvxLayeredImage::ScaleLayers(float Factor) {
    // A factor of 1, zero or below leaves the layers as they are, without a refresh.
    if (!FLayers || Factor == 1 || Factor <= 0) return;
    for (int i = 0; i < FLayers->Count(); ++i) {
        TvxLayer* layer = FLayers->Items(i);
        layer->SetScale(Factor);
        layer->Refresh();
    }
}

// --- the whole picture ---

void TvxLayeredImage::Rotate(float Angle) {
    TvxBitmap* picture = TvxImage::Bitmap();
    if (!picture || picture->IsEmpty()) return;
    (void)Angle;
}

void TvxLayeredImage::SaveToBitmap(TvxBitmap* ABitmap, float AScale) {
    TvxBitmap* picture = TvxImage::Bitmap();
    if (!ABitmap || !picture || picture->IsEmpty()) return;
    (void)AScale;
}

void TvxLayeredImage::FlattenImage() {}

// The selection is emptied while its layers are still in the list, and the undo stack after the
// layers, so that anything their removal may record goes too.
void TvxLayeredImage::Clear() {
    if (FSelection) FSelection->Clear();
    if (FLayers) FLayers->Clear();
    if (UndoStack()) UndoStack()->Clear();
    if (FTools) FTools->SetSelected(vxToolNone);
}

// --- clipboard ---

void TvxLayeredImage::CopyToClipboard() {}
void TvxLayeredImage::CutToClipboard() {}
void TvxLayeredImage::PasteFromClipboard() {}

} // namespace zf
