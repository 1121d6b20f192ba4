// The commands of the layered image: adding and deleting layers, the layer at a point, rescaling the
// layers, turning the whole picture, rendering picture and layers into a bitmap or into the picture, and
// the layer clipboard.
#include <cmath>
#include <vector>

#include "layers/bitmap_layer.h"
#include "layers/group_layer.h"
#include "layers/layer_lists.h"
#include "layers/layer_paint.h"
#include "layers/layered_image.h"
#include "layers/text_layer.h"
#include "framework/flag_scope.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/ui/clipboard_routines.h"
#include "layers/vector_layer.h"
#include "platform/lcl/clipboard.h"
#include "rtl/string_stream.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"

namespace zf {

namespace {

int LayeredImageClipboardFormat() {
    static const int format = RegisterClipboardFormat(kLayeredImageClipboardFormat);
    return format;
}

// Registered when the library starts, as the other clipboard formats are.
[[maybe_unused]] const int kFormatAtStart = LayeredImageClipboardFormat();

} // namespace

std::string RotationUndoText(float Angle) {
    return std::to_string(int(std::trunc(Angle)));
}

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

TvxVectorLayer* TvxLayeredImage::AddVector(const std::string& SvgText) {
    if (!FLayers) return nullptr;
    TvxVectorLayer* layer = FLayers->AddVectorLayer(SvgText);
    Repaint();
    return layer;
}

TvxBitmapLayer* TvxLayeredImage::AddBitmap(TvxBitmap* ABitmap) {
    return FLayers ? FLayers->AddBitmapLayer(ABitmap) : nullptr;
}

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
    const TvxPoint p{X - br.Left, Y - br.Top};
    for (int i = 0; i < FLayers->Count(); ++i)
        if (TvxLayer* layer = FLayers->Items(i); layer->PictureHolds(p)) return layer;
    return nullptr;
}

void TvxLayeredImage::ScaleLayers(float Factor) {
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
    const TvxRect drawn = TvxImage::BitmapRect();
    const float oldScale = BitmapScale();
    // Layers lie in the drawn picture's coordinates: they turn about its centre, then follow the turned
    // picture's top-left corner, and finally its new drawing scale.
    const TvxPoint centre{vxRectWidth(drawn) / 2, vxRectHeight(drawn) / 2};
    TvxRect turned;
    vxRotateRectOverPointSimple({0, 0, vxRectWidth(drawn), vxRectHeight(drawn)}, centre, turned, Angle);
    const bool record = !IsUndoing() && AllowUndo();
    const TvxLayerAction action = RotationUndoAction(Angle);
    // What undoing the turn gives back: the layers as they are, and for a free turn the picture itself.
    TvxLayerChange turn;
    if (record) {
        turn.Angle = Angle;
        turn.Before = FHistory->LayerStates();
        if (action == vxLayeredImageRotateFree) {
            turn.Picture.reset(Create<TvxBitmap>(), [](TvxBitmap* b) { b->Free(); });
            turn.Picture->Assign(picture);
        }
    }
    // The turn is one step of its own: the layers' changes on the way are not recorded.
    TFlagScope undoing(FIsUndoing, true);
    FLayers->BeginUpdate();
    try {
        for (int i = 0; i < FLayers->Count(); ++i) {
            TvxLayer* layer = FLayers->Items(i);
            // The layer keeps its size and turns about its own rotation centre, which goes round the
            // picture's centre (turning its bounds as well would turn the layer twice).
            const float w = layer->Width(), h = layer->Height();
            const TvxPoint rc{w * layer->RotateCenter()->X(), h * layer->RotateCenter()->Y()};
            const TvxPoint p = layer->Position()->Point();
            const TvxPoint c = vxRotatePoint({p.X + rc.X, p.Y + rc.Y}, centre, Angle);
            layer->SetRotateAngle(Angle + layer->RotateAngle());
            layer->SetBounds(c.X - turned.Left - rc.X, c.Y - turned.Top - rc.Y, w, h);
        }
        TFlagScope turning(FTurningPicture, true);
        picture->Rotate(Angle, 0);
    } catch (...) {
        FLayers->EndUpdate();
        throw;
    }
    FLayers->EndUpdate();
    const float newScale = BitmapScale();
    if (oldScale > 0 && newScale != oldScale) {
        for (int i = 0; i < FLayers->Count(); ++i) {
            TvxLayer* layer = FLayers->Items(i);
            layer->SetScale(layer->Scale() * newScale / oldScale);
            layer->Refresh();
        }
    }
    if (record) {
        FHistory->RecordTurn(this, action, RotationUndoText(Angle), std::move(turn));
        Feedback(ActionText(action), -1, -1, 1.0f);
    }
    // The layers' new places are where their next changes start from.
    FHistory->ObserveAll();
    Repaint();
}

void TvxLayeredImage::RestorePicture(TvxBitmap* APicture) {
    TvxBitmap* picture = TvxImage::Bitmap();
    if (!picture || !APicture) return;
    // The layers are put back by the history after this: the picture's new size moves none of them.
    TFlagScope undoing(FIsUndoing, true);
    TFlagScope turning(FTurningPicture, true);
    picture->Assign(APicture);
    Repaint();
}

void TvxLayeredImage::SaveToBitmap(TvxBitmap* ABitmap, float AScale) {
    TvxBitmap* picture = TvxImage::Bitmap();
    if (!ABitmap || !picture || picture->IsEmpty()) return;
    if (!FShowLayers || !FLayers) {
        RenderLayersToBitmap(nullptr, picture, AScale, ABitmap);
        return;
    }
    // Every layer is rendered, whatever part of the control was last painted.
    const TvxRect view = FLayers->ViewRect();
    FLayers->SetViewRect({});
    try {
        RenderLayersToBitmap(FLayers, picture, AScale, ABitmap);
    } catch (...) {
        FLayers->SetViewRect(view);
        throw;
    }
    FLayers->SetViewRect(view);
    Feedback(TranslateText("Image saved"), -1, -1, 2.0f);
}

void TvxLayeredImage::FlattenImage() {
    TvxBitmap* picture = TvxImage::Bitmap();
    if (!picture) return;
    auto flat = MakeOwned<TvxBitmap>();
    flat->Assign(picture);
    SaveToBitmap(flat.get(), 1.0f);
    picture->Assign(flat.get());
    if (FLayers) FLayers->Clear();
    if (UndoStack()) UndoStack()->Clear();
    Repaint();
}

void TvxLayeredImage::Clear() {
    if (FSelection) FSelection->Clear();
    if (FLayers) FLayers->Clear();
    if (UndoStack()) UndoStack()->Clear();
    if (FTools) FTools->SetSelected(vxToolNone);
}

// --- clipboard ---

void TvxLayeredImage::CopyToClipboard() {
    if (!FSelection) return;
    TStringStream stream(FSelection->AsString());
    CopyStreamToClipboard(&stream, LayeredImageClipboardFormat());
    Feedback(TranslateText("Copy Selection to Clipboard"), -1, -1, 1.0f);
}

void TvxLayeredImage::CutToClipboard() {
    if (!FSelection) return;
    CopyToClipboard();
    // Deleting a layer takes it out of the selection: the layers to delete are taken first.
    std::vector<TvxLayer*> cut;
    for (int i = 0; i < FSelection->Count(); ++i)
        if (auto* layer = dynamic_cast<TvxLayer*>(FSelection->Items(i))) cut.push_back(layer);
    for (TvxLayer* layer : cut) DeleteLayer(layer);
}

void TvxLayeredImage::PasteFromClipboard() {
    if (!FLayers || !ClipBoardHasStream(LayeredImageClipboardFormat())) return;
    {
        TFlagScope undoing(FIsUndoing, true);
        TStringStream stream;
        CopyStreamFromClipboard(&stream, LayeredImageClipboardFormat());
        FLayers->ReadFromString(stream.DataString(), false);
    }
    auto* first = dynamic_cast<TvxLayer*>(FSelection->Items(0));
    if (!first) return;
    first->SetAction(vxLayerPaste);
    Feedback(TranslateText("Paste from Clipboard"), -1, -1, 1.0f);
    FHistory->RecordChange(first);
    Repaint();
}

} // namespace zf
