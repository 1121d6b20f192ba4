// cvDXscene: the mask brush of the layered image: its settings and popup, the points and trace of a stroke,
// and a layer's list of strokes. Collection items a script adds belong to their collection.

#include "layers/brush_popup.h"
#include "layers/mask_brush.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/positions.h"

namespace zf::cv_dx_scene {

namespace {

// Registers the mask brush classes with the script library and wires their members to lambdas or
// member pointers. Copying by Assign goes through one helper that refuses nil, while the
// collections hand out their own objects by an index checked against their length. Rectangles and
// points cross to scripts as records converted by vx_records. BindLayerBrush runs from
// InitCvDXScene once the libraries holding the ancestor classes are loaded, because SceneBindClass
// looks up each ancestor at the moment of binding.
template <class T>
void AssignFrom(TatClass* cls) {
    SceneMethod(cls, "Assign", [](T* self, T* source) {
        // The refusal comes before the copy, so T's Assign is not reached with a nil source.
        model_binding::RefuseNil(source);
        self->Assign(source);
    });
}


} // namespace

void BindLayerBrush(TatLibrary& lib) {
    TatClass* brush = SceneBindClass(lib, "TvxLayerBrush", TvxLayerBrush::StaticClass());
    LifeCycle(brush);
    AssignFrom<TvxLayerBrush>(brush);
    SceneProperty<&TvxLayerBrush::Bitmap>(brush, "Bitmap");
    // The script name differs from the member: BrushRect reads ShapeRect. No setter is given, so
    // scripts can only read it.
    SceneProp<TvxLayerBrush>(brush, "BrushRect", [](TvxLayerBrush* b) { return vx_records::RectToScript(b->ShapeRect()); });

    TatClass* popup = SceneBindClass(lib, "TvxLayerBrushPopup", TvxLayerBrushPopup::StaticClass());
    LifeCycle(popup);
    SceneMethod<&TvxLayerBrushPopup::PopupModal>(popup, "PopupModal");
    SceneProperty<&TvxLayerBrushPopup::Brush>(popup, "Brush");
    SceneProperty<&TvxLayerBrushPopup::Font>(popup, "Font");
    // Scripts know the popup's FontColor as FontFill; renaming either side needs this line changed
    // too.
    SceneProperty<&TvxLayerBrushPopup::FontColor>(popup, "FontFill");
    SceneProperty<&TvxLayerBrushPopup::OpacityScale, &TvxLayerBrushPopup::SetOpacityScale>(popup, "OpacityScale");
    SceneProperty<&TvxLayerBrushPopup::ShowPresets, &TvxLayerBrushPopup::SetShowPresets>(popup, "ShowPresets");

    TatClass* point = SceneBindClass(lib, "TvxLayerBrushPoint", TvxLayerBrushPoint::StaticClass());
    LifeCycle(point);
    AssignFrom<TvxLayerBrushPoint>(point);
    SceneProperty<&TvxLayerBrushPoint::X, &TvxLayerBrushPoint::SetX>(point, "X");
    SceneProperty<&TvxLayerBrushPoint::Y, &TvxLayerBrushPoint::SetY>(point, "Y");
    // The point crosses as one record, so a write sets both coordinates through a single SetPoint,
    // where writing X and then Y makes two setter calls.
    SceneProp<TvxLayerBrushPoint>(
        point, "Point", [](TvxLayerBrushPoint* p) { return vx_records::PointToScript(p->Point()); },
        [](TvxLayerBrushPoint* p, const Variant& v) { p->SetPoint(vx_records::PointFromScript(v)); });

    TatClass* points = SceneBindClass(lib, "TvxLayerBrushPoints", TvxLayerBrushPoints::StaticClass());
    LifeCycle(points, true, false);
    AssignFrom<TvxLayerBrushPoints>(points);
    SceneMethod(points, "Add", [](TvxLayerBrushPoints* self) { return self->Add(); });
    // The index is checked against the current Count() before the list is asked: with three
    // points, 0 to 2 pass and 3 does not. There is no write function, so a script changes a point
    // through the object it reads, not by putting another in its place.
    SceneItems<TvxLayerBrushPoints>(points, "Points", [](TvxLayerBrushPoints* l, int i) {
        return VarFromObject(l->Points(CheckedIndex(i, l->Count())));
    });
    SceneProperty<&TvxLayerBrushPoints::Trace>(points, "Trace");

    TatClass* trace = SceneBindClass(lib, "TvxLayerBrushTrace", TvxLayerBrushTrace::StaticClass());
    LifeCycle(trace);
    AssignFrom<TvxLayerBrushTrace>(trace);
    SceneMethod<&TvxLayerBrushTrace::BeginUpdate>(trace, "BeginUpdate");
    SceneMethod<&TvxLayerBrushTrace::EndUpdate>(trace, "EndUpdate");
    SceneMethod<&TvxLayerBrushTrace::IsUpdating>(trace, "IsUpdating");
    SceneMethod<&TvxLayerBrushTrace::Clear>(trace, "Clear");
    // A method here, while the brush offers the same name as a property; the lambda is needed to
    // turn the rectangle into a script record.
    SceneMethod(trace, "BrushRect", [](TvxLayerBrushTrace* self) { return vx_records::RectToScript(self->BrushRect()); });
    SceneMethod<&TvxLayerBrushTrace::Refresh>(trace, "Refresh");
    SceneProperty<&TvxLayerBrushTrace::Bitmap>(trace, "Bitmap");

    TatClass* item = SceneBindClass(lib, "TvxLayerBrushItem", TvxLayerBrushItem::StaticClass());
    LifeCycle(item);
    AssignFrom<TvxLayerBrushItem>(item);

    TatClass* items = SceneBindClass(lib, "TvxLayerBrushItems", TvxLayerBrushItems::StaticClass());
    LifeCycle(items);
    AssignFrom<TvxLayerBrushItems>(items);
    SceneMethod<&TvxLayerBrushItems::Clear>(items, "Clear");
    // The lambda calls Add without arguments, and the new stroke it returns is what the script
    // gets to work on.
    SceneMethod(items, "Add", [](TvxLayerBrushItems* self) { return self->Add(); });
    SceneMethod(items, "AddTrace", NotNil<&TvxLayerBrushItems::AddTrace>());
    // Writing a stroke copies the given one into the stroke at that place; the list keeps its own.
    SceneItems<TvxLayerBrushItems>(
        items, "Items", [](TvxLayerBrushItems* l, int i) { return VarFromObject(l->Items(CheckedIndex(i, l->Count()))); },
        [](TvxLayerBrushItems* l, int i, const Variant& v) {
            // The static_cast relies on ValueAsObject having been given the stroke class to check
            // the value against.
            auto* source = static_cast<TvxLayerBrushItem*>(ValueAsObject(v, TvxLayerBrushItem::StaticClass()));
            TvxLayerBrushItem* target = l->Items(CheckedIndex(i, l->Count()));
            // Items[2] := Items[2] yields the same pointer twice; skipping the copy keeps Assign
            // from having its target as its source.
            if (target != source) target->Assign(source);
        },
        true);
    SceneProperty<&TvxLayerBrushItems::RotateAngle, &TvxLayerBrushItems::SetRotateAngle>(items, "RotateAngle");
    SceneProp<TvxLayerBrushItems>(
        items, "RotateCenter", [](TvxLayerBrushItems* l) { return VarFromObject(l->RotateCenter()); },
        [](TvxLayerBrushItems* l, const Variant& v) {
            // The value must be a TvxPosition object; unlike the records used for points, the
            // setter receives the object's pointer.
            l->SetRotateCenter(static_cast<TvxPosition*>(ValueAsObject(v, TvxPosition::StaticClass())));
        });
}

} // namespace zf::cv_dx_scene
