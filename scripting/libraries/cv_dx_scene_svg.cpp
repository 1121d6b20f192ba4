// cvDXscene: the object list and the SVG picture with its paths, embedded images and gradients. The paint
// and places a picture owns are never replaced from a script: a brush or position written is copied into
// the picture's own, and a path stays with the picture that made it.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "layers/layer_base.h"
#include "layers/layer_lists.h"
#include "layers/layer_text.h"
#include "layers/svg_objects.h"
#include "layers/svg_reader.h"
#include "rtl/streams.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/core/brush.h"
#include "vector/core/positions.h"

namespace zf::cv_dx_scene {

namespace {

// The GUIDs of the layer texts AsString writes, in their order (a group's sub-layers are its own).
std::vector<std::string> LayerGUIDs(const std::string& text) {
    std::vector<std::string> guids;
    for (size_t at = NextObjectLine(text, 0); at != std::string::npos;) {
        size_t next = NextObjectLine(text, at + 1);
        guids.push_back(GuidOfLayerText(text.substr(at, next == std::string::npos ? std::string::npos : next - at)));
        at = next;
    }
    return guids;
}

// Puts back the listed layers a text of AsString names, found among the layers of the lists the listed
// layers belong to; a text that names a layer not found there is refused and the list stays as it was.
void ListFromString(TvxObjectList* list, const std::string& text) {
    std::set<TvxBaseLayers*> sources;
    for (int i = 0; i < list->Count(); ++i)
        if (auto* layer = dynamic_cast<TvxLayer*>(list->Items(i)); layer && layer->Layers())
            sources.insert(layer->Layers());
    std::vector<TObject*> found;
    for (const std::string& guid : LayerGUIDs(text)) {
        TvxLayer* layer = nullptr;
        for (TvxBaseLayers* source : sources)
            if ((layer = source->ItemByGUID(guid))) break;
        if (!layer) RaiseScriptError("No layer with the GUID " + guid + " to list");
        found.push_back(layer);
    }
    if (found.empty() && text.find_first_not_of(" \t\r\n") != std::string::npos)
        RaiseScriptError("The text holds no layer to list");
    list->Clear();
    for (TObject* o : found) list->Add(o);
}


void BindObjectList(TatLibrary& lib) {
    TatClass* cls = SceneBindClass(lib, "TvxObjectList", TvxObjectList::StaticClass());
    LifeCycle(cls);
    SceneMethod<&TvxObjectList::AsString>(cls, "AsString");
    SceneMethod(cls, "FromString", &ListFromString);
    SceneMethod<&TvxObjectList::Count>(cls, "Count");
    SceneMethod<&TvxObjectList::IndexOf>(cls, "IndexOf");
    SceneMethod<&TvxObjectList::Remove>(cls, "Remove");
    SceneMethod(cls, "Add", [](TvxObjectList* self, TObject* o) { self->Add(o); });
    SceneMethod<&TvxObjectList::Clear>(cls, "Clear");
    SceneMethod(cls, "Delete", [](TvxObjectList* self, int32_t i) { self->Delete(CheckedIndex(i, self->Count())); });
    SceneMethod(cls, "Insert", [](TvxObjectList* self, int32_t i, TObject* o) {
        self->Insert(CheckedIndex(i, self->Count() + 1), o);
    });
    SceneItems<TvxObjectList>(
        cls, "Items", [](TvxObjectList* l, int i) { return VarFromObject(l->Items(i)); },
        [](TvxObjectList* l, int i, const Variant& v) { l->SetItems(i, ValueAsObject(v, TObject::StaticClass(), true)); },
        true);
}

void BindSvgPath(TatLibrary& lib) {
    TatClass* cls = SceneBindClass(lib, "TvxSvgPath", TvxSvgPath::StaticClass());
    LifeCycle(cls);
    SceneMethod<&TvxSvgPath::FlipHorizontal>(cls, "FlipHorizontal");
    SceneMethod<&TvxSvgPath::FlipVertical>(cls, "FlipVertical");
    SceneProp<TvxSvgPath>(
        cls, "BoundsRect", [](TvxSvgPath* p) { return vx_records::RectToScript(p->Rect()); },
        [](TvxSvgPath* p, const Variant& v) { p->SetRect(vx_records::RectFromScript(v)); });
    SceneProp<TvxSvgPath>(
        cls, "Fill", [](TvxSvgPath* p) { return VarFromObject(p->Fill()); },
        [](TvxSvgPath* p, const Variant& v) { p->Fill()->Assign(static_cast<TvxBrush*>(ValueAsObject(v, TvxBrush::StaticClass()))); });
    SceneProperty<&TvxSvgPath::Opacity, &TvxSvgPath::SetOpacity>(cls, "Opacity");
    SceneProp<TvxSvgPath>(
        cls, "Parent", [](TvxSvgPath* p) { return VarFromObject(dynamic_cast<TvxSvg*>(p->Owner())); },
        [](TvxSvgPath* p, const Variant& v) {
            if (ValueAsObject(v, TvxSvg::StaticClass(), true) != p->Owner())
                RaiseScriptError("A path stays with the picture that made it");
        });
    SceneProp<TvxSvgPath>(
        cls, "Stroke", [](TvxSvgPath* p) { return VarFromObject(p->Stroke()); },
        [](TvxSvgPath* p, const Variant& v) { p->Stroke()->Assign(static_cast<TvxBrush*>(ValueAsObject(v, TvxBrush::StaticClass()))); });
    SceneProperty<&TvxSvgPath::StrokeThickness, &TvxSvgPath::SetStrokeThickness>(cls, "StrokeThickness");
    SceneProperty<&TvxSvgPath::StrokeCap, &TvxSvgPath::SetStrokeCap>(cls, "StrokeCap");
    SceneProperty<&TvxSvgPath::StrokeDash, &TvxSvgPath::SetStrokeDash>(cls, "StrokeDash");
    SceneProperty<&TvxSvgPath::StrokeJoin, &TvxSvgPath::SetStrokeJoin>(cls, "StrokeJoin");
}

// A list of the picture: Assign from another of its kind, and its items by index.
template <class L, class I>
TatClass* BindSvgList(TatLibrary& lib, const char* name) {
    TatClass* cls = SceneBindClass(lib, name, L::StaticClass());
    SceneMethod(cls, "Assign", [](L* self, L* source) {
        model_binding::RefuseNil(source);
        if (source != self) self->Assign(source);
    });
    return cls;
}
template <class L>
void SvgItems(TatClass* cls) {
    SceneItems<L>(cls, "Items", [](L* l, int i) { return VarFromObject(l->Items(CheckedIndex(i, l->Count()))); },
                  nullptr, true);
}

} // namespace

void BindObjectListAndSvg(TatLibrary& lib) {
    BindObjectList(lib);
    BindSvgPath(lib);

    TatClass* paths = BindSvgList<TvxSvgPathList, TvxSvgPath>(lib, "TvxSvgPathList");
    SceneProp<TvxSvgPathList>(paths, "UnionRect", [](TvxSvgPathList* l) { return vx_records::RectToScript(l->UnionRect()); });
    SvgItems<TvxSvgPathList>(paths);

    TatClass* bitmap = SceneBindClass(lib, "TvxSvgBitmap", TvxSvgBitmap::StaticClass());
    LifeCycle(bitmap, true, false);
    SceneProperty<&TvxSvgBitmap::Opacity, &TvxSvgBitmap::SetOpacity>(bitmap, "Opacity");
    SceneProp<TvxSvgBitmap>(
        bitmap, "Position", [](TvxSvgBitmap* b) { return VarFromObject(b->Position()); },
        [](TvxSvgBitmap* b, const Variant& v) {
            b->Position()->Assign(static_cast<TvxPosition*>(ValueAsObject(v, TvxPosition::StaticClass())));
        });

    TatClass* bitmaps = BindSvgList<TvxSvgBitmapList, TvxSvgBitmap>(lib, "TvxSvgBitmapList");
    SceneProp<TvxSvgBitmapList>(bitmaps, "UnionRect", [](TvxSvgBitmapList* l) { return vx_records::RectToScript(l->UnionRect()); });
    SvgItems<TvxSvgBitmapList>(bitmaps);

    TatClass* gradient = SceneBindClass(lib, "TvxSvgGradient", TvxSvgGradient::StaticClass());
    LifeCycle(gradient, true, false);
    SceneMethod<&TvxSvgGradient::InvertPoints>(gradient, "InvertPoints");
    SceneProperty<&TvxSvgGradient::Name, &TvxSvgGradient::SetName>(gradient, "ID");

    TatClass* gradients = BindSvgList<TvxSvgGradientList, TvxSvgGradient>(lib, "TvxSvgGradientList");
    SceneMethod<&TvxSvgGradientList::GradientByName>(gradients, "GradientByName");
    SvgItems<TvxSvgGradientList>(gradients);

    SceneBindClass(lib, "TvxSvgStrings", TvxSvgStrings::StaticClass());

    TatClass* svg = SceneBindClass(lib, "TvxSvg", TvxSvg::StaticClass());
    LifeCycle(svg);
    SceneMethod(svg, "Assign", [](TvxSvg* self, TvxSvg* source) {
        model_binding::RefuseNil(source);
        self->Assign(source);
    });
    SceneMethod<&TvxSvg::Clear>(svg, "Clear");
    SceneMethod<&TvxSvg::EndUpdate>(svg, "EndUpdate");
    SceneMethod<&TvxSvg::LoadFromFile>(svg, "LoadFromFile");
    SceneMethod(svg, "LoadDataStream", NotNil<&TvxSvg::LoadDataStream>());
    SceneMethod<&TvxSvg::FlipHorizontal>(svg, "FlipHorizontal");
    SceneMethod<&TvxSvg::FlipVertical>(svg, "FlipVertical");
    SceneMethod(svg, "UnionRect", [](TvxSvg* self) { return vx_records::RectToScript(self->UnionRect()); });
    SceneProperty<&TvxSvg::Bitmaps>(svg, "BitmapList");
    SceneProperty<&TvxSvg::Paths>(svg, "PathList");
}

} // namespace zf::cv_dx_scene
