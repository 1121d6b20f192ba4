// cvDXscene: the colour palette and its cards, the colour wheel, the colour map with its markers, the
// colour dial, the gradient presets and the gradient combo box. Colours cross as signed Integers with the
// colour's 32 bits; points, rectangles and colour records as the vector kit's record wrappers.

#include <cstdint>
#include <string>

#include "colour/color_dial.h"
#include "colour/color_map.h"
#include "colour/color_markers.h"
#include "colour/color_wheel.h"
#include "colour/combo_gradient_box.h"
#include "colour/gradient_presets.h"
#include "colour/palette_control.h"
#include "scripting/libraries/cv_dx_scene_events.h"
#include "scripting/libraries/cv_dx_scene_item_lists.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/core/gradient.h"

namespace zf::cv_dx_scene {

namespace {

void BindPalette(TatLibrary& lib) {
    using I = TvxMacPaletteItem;
    TatClass* item = SceneBindClass(lib, "TvxMacPaletteItem", I::StaticClass());
    LifeCycle(item);
    // ColorProperty is not one of the Scene helpers, so the main-thread check has to be added with
    // MainOnly. The colour's 32 bits are read as a signed number: opaque red 0xFFFF0000 is -65536
    // to a script.
    MainOnly(ColorProperty<&I::Color, &I::SetColor>(item, "Color"));
    // Any TObject or nil may be linked, since the value is checked only against the root class,
    // and the object goes to SetLinkedObject as it is.
    SceneProp<I>(
        item, "LinkedObject", [](I* o) { return VarFromObject(o->LinkedObject()); },
        [](I* o, const Variant& v) { o->SetLinkedObject(ValueAsObject(v, TObject::StaticClass(), true)); });

    using P = TvxMacPalette;
    TatClass* palette = SceneBindClass(lib, "TvxMacPalette", P::StaticClass());
    LifeCycle(palette);
    // Only the palette's own children leave it.
    SceneMethod(palette, "RemoveObject", [](P* self, TvxObject* child) {
        // Compares the direct parent only, so an object nested inside a card is refused as well. A
        // nil child skips the test and is passed on to RemoveObject.
        if (child && child->Parent() != self) RaiseScriptError("The object is not one of this palette's");
        self->RemoveObject(child);
    });
    SceneMethod<&P::Clear>(palette, "Clear");
    SceneMethod<&P::RestoreAngles>(palette, "RestoreAngles");
    SceneMethod<&P::ItemClass>(palette, "ItemClass");
    SceneMethod<&P::ItemClassCreate>(palette, "ItemClassCreate");
    SceneMethod<&P::AddItem>(palette, "AddItem");
    SceneMethod<&P::RefreshContent>(palette, "RefreshContent");
    SceneProp<P>(
        palette, "Selected", [](P* o) { return VarFromObject(o->Selected()); },
        [](P* o, const Variant& v) {
            auto* card = static_cast<I*>(ValueAsObject(v, I::StaticClass(), true));
            // The same parent test as in RemoveObject keeps a card of another palette out of the
            // selection. Nil is let through, and the error comes before SetSelected, so a refused
            // card changes nothing.
            if (card && card->Parent() != o) RaiseScriptError("The card is not one of this palette's");
            o->SetSelected(card);
        });
    SceneProp<P>(palette, "CountItems", [](P* o) { return Variant(static_cast<int32_t>(o->CountItems())); });
    // Without a setter the cards can be read by index but not replaced; a script adds them with
    // AddItem.
    SceneItems<P>(palette, "Items", [](P* o, int i) { return VarFromObject(o->Items(i)); });
}

void BindWheelAndMap(TatLibrary& lib) {
    using W = TvxMacColorWheel;
    TatClass* wheel = SceneBindClass(lib, "TvxMacColorWheel", W::StaticClass());
    LifeCycle(wheel);
    SceneMethod<&W::RefreshContent>(wheel, "RefreshContent");
    SceneMethod<&W::WheelCenter>(wheel, "WheelCenter");

    using M = TvxColorMarker;
    TatClass* marker = SceneBindClass(lib, "TvxColorMarker", M::StaticClass());
    // Only AfterConstruction is blocked for a marker; no BeforeDestruction is bound.
    LifeCycle(marker, true, false);
    // The record is converted to the vector kit's wrapper on each read, and so is Rect below.
    // Neither has a setter, so changing the wrapper does not move or recolour the marker.
    SceneProp<M>(marker, "ColorRec", [](M* o) { return vx_records::ColorRecToScript(o->ColorRec()); });
    SceneProperty<&M::ColorString>(marker, "ColorString");
    SceneProperty<&M::HTMLString>(marker, "HTMLString");
    SceneProp<M>(marker, "Rect", [](M* o) { return vx_records::RectToScript(o->Rect()); });
    // Read as the run time reads an integer, as object handles are.
    SceneProp<M>(
        marker, "Tag", [](M* o) { return Variant(o->Tag()); }, [](M* o, const Variant& v) { o->SetTag(v.AsInteger()); });

    using L = TvxColorMarkers;
    TatClass* markers = SceneBindClass(lib, "TvxColorMarkers", L::StaticClass());
    // SignedColors adapts the member to the signed Integer form in which scripts pass colours, so
    // AddColor is not bound from its bare pointer like its neighbours.
    SceneMethod(markers, "AddColor", SignedColors<&L::AddColor>());
    SceneMethod<&L::PointOverMarker>(markers, "PointOverMarker");
    SceneMethod<&L::MarkerAtPoint>(markers, "MarkerAtPoint");
    // Writing Items[i] copies the given marker into the one already there and leaves the count
    // alone. With 3 markers, indexes 0 to 2 are valid and 3 raises an error; assigning a marker to
    // its own place does nothing.
    OwnedItems<L, M>(markers);

    using C = TvxMacColorMap;
    TatClass* map = SceneBindClass(lib, "TvxMacColorMap", C::StaticClass());
    LifeCycle(map);
    SceneMethod<&C::RefreshContent>(map, "RefreshContent");
    SceneMethod<&C::Paint>(map, "Paint");
    // A lambda rather than the plain member pointer, because the colour must pass through
    // ColorToScript before a script receives it.
    SceneMethod(map, "ColorAtPoint", [](C* self, float x, float y) {
        return vx_records::ColorToScript(self->ColorAtPoint(x, y));
    });
    // The list is handed out as an object without a setter: a script works on the map's own
    // markers through TvxColorMarkers but cannot swap the list.
    SceneProp<C>(map, "Markers", [](C* o) { return VarFromObject(o->Markers()); });

    using D = TvxMacColorDial;
    TatClass* dial = SceneBindClass(lib, "TvxMacColorDial", D::StaticClass());
    LifeCycle(dial);
    SceneMethod<&D::RefreshContent>(dial, "RefreshContent");
    SceneProperty<&D::Color, &D::SetColor>(dial, "Color");
    SceneProp<D>(dial, "Wheel", [](D* o) { return VarFromObject(o->Wheel()); });
}

void BindGradients(TatLibrary& lib) {
    LifeCycle(SceneBindClass(lib, "TvxGradientItem", TvxGradientItem::StaticClass()));

    using G = TvxGradientItems;
    TatClass* presets = SceneBindClass(lib, "TvxGradientItems", G::StaticClass());
    LifeCycle(presets, true, false);
    SceneMethod<&G::Add>(presets, "Add");
    SceneMethod<&G::AddGradient>(presets, "AddGradient");
    // The presets go to the file the script names (the gradient box asks the user in its save dialog).
    SceneMethod(presets, "SaveToFile", [](G* self, const std::string& fileName) {
        self->SaveToFile(fileName);
        // Reached only when SaveToFile returns; an exception leaves the lambda earlier, and the
        // script then gets no result at all.
        return true;
    });
    SceneMethod(presets, "LoadFromFile", [](G* self, const std::string& fileName) { self->LoadFromFile(fileName); });
    // As with the markers, a preset written to Items[i] is copied into the existing one, so the
    // list keeps its own objects.
    OwnedItems<G, TvxGradientItem>(presets);
    SceneProperty<&G::FileName, &G::SetFileName>(presets, "FileName");

    using B = TvxComboGradientBox;
    TatClass* box = SceneBindClass(lib, "TvxComboGradientBox", B::StaticClass());
    // Owner must be a TComponent or nil. The constructor makes the class the script named, so a
    // registered descendant is created as itself and not as a plain TvxComboGradientBox.
    OwnerConstructor<B, TComponent>(box);
    // BindDestroy returns an ordinary method entry, so MainOnly is needed here to keep a script
    // from freeing the box off the main thread.
    MainOnly(BindDestroy(box));
    SceneMethod<&B::DropDown>(box, "DropDown");
    SceneProperty<&B::GradientAngle, &B::SetGradientAngle>(box, "GradientAngle");
}

} // namespace

void BindColourControls(TatLibrary& lib) {
    BindPalette(lib);
    BindWheelAndMap(lib);
    BindGradients(lib);
}

// Looks up by lower-case name classes that BindWheelAndMap registers, so BindColourControls has to
// run first.
void BindColourControlEvents(TatLibrary& lib) {
    // The getter and setter pointers fix the event's argument types at compile time. On assignment
    // SceneEvent reads the current handler, joins the script routine below it and stores the
    // result through the setter.
    SceneEvent(SceneClass(lib, "tvxmaccolordial"), "OnColorClick", &TvxMacColorDial::OnColorClick,
               &TvxMacColorDial::SetOnColorClick);
    SceneEvent(SceneClass(lib, "tvxmaccolormap"), "OnClick", &TvxMacColorMap::OnClick, &TvxMacColorMap::SetOnClick);
    SceneEvent(SceneClass(lib, "tvxmaccolorwheel"), "OnClick", &TvxMacColorWheel::OnClick,
               &TvxMacColorWheel::SetOnClick);
}

} // namespace zf::cv_dx_scene
