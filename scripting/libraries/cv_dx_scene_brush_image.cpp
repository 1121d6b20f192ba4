// cvDXscene: the image viewer's brush overlay: the recorded brush path and its points, the brush layers,
// the image that carries one and the viewer that shows it. A script records a path, rescales it and
// replays it onto a bitmap of any size.

#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/core/bitmap.h"
#include "vector/core/path_data.h"
#include "viewer/brush_image.h"
#include "viewer/brush_layer.h"

namespace zf::cv_dx_scene {

namespace {

// Binds the points first and then the path that holds them. Rectangles cross as record wrappers:
// reading converts a point's rectangle into a wrapper, and writing converts the wrapper back.
// Changing a field of a wrapper that was read therefore leaves the point as it was until the
// script assigns the wrapper to Rect again.
void BindBrushPath(TatLibrary& lib) {
    TatClass* point = SceneBindClass(lib, "TcvMacPathPoint", TcvMacPathPoint::StaticClass());
    LifeCycle(point);
    SceneProp<TcvMacPathPoint>(
        point, "Rect", [](TcvMacPathPoint* p) { return vx_records::RectToScript(p->Rect()); },
        [](TcvMacPathPoint* p, const Variant& v) { p->SetRect(vx_records::RectFromScript(v)); });

    TatClass* path = SceneBindClass(lib, "TcvMacPath", TcvMacPath::StaticClass());
    LifeCycle(path, true, false);
    // The bounds come before the rectangle to add. Both have the same script type, so a swapped
    // pair would go unnoticed.
    SceneMethod(path, "AddRect",
                [](TcvMacPath* self, Variant bounds, Variant r) { return self->AddRect(vx_records::RectFromScript(bounds), vx_records::RectFromScript(r)); });
    SceneMethod<&TcvMacPath::Scale>(path, "Scale");
    // Writing a point copies the given one into the path's own at that place.
    SceneItems<TcvMacPath>(
        path, "Items", [](TcvMacPath* l, int i) { return VarFromObject(l->Items(CheckedIndex(i, l->Count()))); },
        [](TcvMacPath* l, int i, const Variant& v) {
            // Called for its check alone, and it must come before any use of Items(i): in a path
            // of 3 points, 0 to 2 are valid and 3 fails the script. Writing can thus change a
            // point but not append one; AddRect is there for that.
            CheckedIndex(i, l->Count());
            auto* source = static_cast<TcvMacPathPoint*>(ValueAsObject(v, TcvMacPathPoint::StaticClass()));
            // The path keeps its own point object at that place, so references the script already
            // holds see the new values, and the source stays with whoever had it. Assigning a
            // point to its own place is skipped, as there is nothing to copy.
            if (source != l->Items(i)) l->Items(i)->Assign(source);
        },
        true);
}

void BindBrushLayers(TatLibrary& lib) {
    using B = TvxMacBrushLayer;
    TatClass* cls = SceneBindClass(lib, "TvxMacBrushLayer", B::StaticClass());
    LifeCycle(cls);
    SceneMethod<&B::Reset>(cls, "Reset");
    SceneMethod<&B::ResetBitmap>(cls, "ResetBitmap");
    SceneMethod<&B::UpdateBrush>(cls, "UpdateBrush");
    SceneMethod<&B::UpdateMousePos>(cls, "UpdateMousePos");
    SceneMethod<&B::InvalidateFull>(cls, "InvalidateFull");
    SceneMethod(cls, "BitmapBounds", [](B* self, Variant r) { self->BitmapBounds(vx_records::RectFromScript(r)); });
    SceneMethod<&B::BitmapScale>(cls, "BitmapScale");
    // NotNil stands between the script and the method, so a nil bitmap is refused before the layer
    // would paint on it. ApplyPathToBitmap and ResetBuffer are bound the same way.
    SceneMethod(cls, "ApplyToBitmap", NotNil<&B::ApplyToBitmap>());
    SceneMethod<&B::ApplyPath>(cls, "ApplyPath");
    SceneMethod(cls, "ApplyPathToBitmap", NotNil<&B::ApplyPathToBitmap>());
    SceneMethod<&B::CanUndo>(cls, "CanUndo");
    SceneMethod<&B::CanRedo>(cls, "CanRedo");
    SceneMethod<&B::Undo>(cls, "Undo");
    SceneMethod<&B::Redo>(cls, "Redo");
    // The layer paints on a picture it does not own: one a script could free under it is not taken.
    SceneProp<B>(
        cls, "Bitmap", [](B* b) { return VarFromObject(b->Bitmap()); },
        [](B* b, const Variant& v) {
            // Only the bitmap the layer already has is accepted, and assigning it changes nothing,
            // so a script line that writes back what it read still works. Nil gets through the
            // conversion, but passes the comparison only while the layer has no bitmap.
            if (ValueAsObject(v, TvxBitmap::StaticClass(), true) != b->Bitmap())
                RaiseScriptError("The brush paints on its image's picture");
        });
    // These five are bound with a getter alone: a script can work on the objects but not put
    // others in their place.
    SceneProperty<&B::MaskBitmap>(cls, "MaskBitmap");
    SceneProperty<&B::BrushShape>(cls, "BrushShape");
    SceneProperty<&B::BrushBitmap>(cls, "BrushBitmap");
    SceneProperty<&B::Path>(cls, "Path");
    SceneProperty<&B::Buffer>(cls, "Buffer");

    TatClass* paint = SceneBindClass(lib, "TvxMacPaintBrush", TvxMacPaintBrush::StaticClass());
    LifeCycle(paint);
    SceneMethod(paint, "InitBrush", [](TvxMacPaintBrush* self, Variant r) { self->InitBrush(vx_records::RectFromScript(r)); });
    SceneMethod(paint, "ResetBuffer", NotNil<&TvxMacPaintBrush::ResetBuffer>());
}

void BindBrushViewer(TatLibrary& lib) {
    TatClass* image = SceneBindClass(lib, "TvxMacBrushImage", TvxMacBrushImage::StaticClass());
    LifeCycle(image);
    SceneMethod<&TvxMacBrushImage::Reset>(image, "Reset");
    SceneProperty<&TvxMacBrushImage::Brush>(image, "Brush");

    using V = TvxMacBrushImageViewer;
    TatClass* viewer = SceneBindClass(lib, "TvxMacBrushImageViewer", V::StaticClass());
    OwnerConstructor<V, TComponent>(viewer);
    LifeCycle(viewer, true, false);
    SceneMethod(viewer, "MouseMove", [](V* self, int32_t shift, float x, float y, float dx, float dy) {
        // The shift state crosses as an integer bit set: 5 (binary 101) holds the elements
        // numbered 0 and 2. The cast to unsigned keeps the bit pattern of a negative number.
        self->MouseMove(TShiftState::FromBits(static_cast<uint32_t>(shift)), x, y, dx, dy);
    });
    SceneMethod<&V::ResetBrush>(viewer, "ResetBrush");
    SceneMethod<&V::ZoomIn>(viewer, "ZoomIn");
    SceneMethod<&V::ZoomOut>(viewer, "ZoomOut");
    SceneMethod<&V::BestFit>(viewer, "BestFit");
    SceneProperty<&V::Image>(viewer, "Image");
    SceneProperty<&V::Brush>(viewer, "Brush");
}

} // namespace

// The order follows how the classes refer to each other: the path first, then the layers with
// their Path property, then the image and the viewer with their Brush property.
void BindBrushImage(TatLibrary& lib) {
    BindBrushPath(lib);
    BindBrushLayers(lib);
    BindBrushViewer(lib);
}

} // namespace zf::cv_dx_scene
