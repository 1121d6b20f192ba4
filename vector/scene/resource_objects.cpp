/*
 * Gives a brush, a path and a bitmap each a named scene object that owns it, and connects the
 * vector core to those objects. The core reaches them only through function hooks: each hook casts
 * the object it is given, then returns its name or contents, or looks a resource up by name.
 * Visual brushes take a similar route, with PaintVisualObject painting a scene object straight
 * onto the canvas. VxScenePaintInit installs the hooks and registers the classes for streaming, so
 * it has to run before linked resources are resolved or painted.
 */
#include "vector/scene/resource_objects.h"

#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/brush_links.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/path_data.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/background.h"
#include "vector/scene/bitmap_gtk.h"
#include "vector/scene/effects.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/image_object.h"
#include "vector/scene/kit_registry.h"

namespace zf {

ZF_PUBLISHED(TvxBrushObject) {
    c.Property("Brush", &TvxBrushObject::Brush, &TvxBrushObject::SetBrush);
}
ZF_PUBLISHED(TvxPathObject) {
    c.Property("Path", &TvxPathObject::Path, &TvxPathObject::SetPath);
}
ZF_PUBLISHED(TvxBitmapObject) {
    c.Property("Bitmap", &TvxBitmapObject::Bitmap, &TvxBitmapObject::SetBitmap);
}

namespace {

// Naming a resource object makes the name its resource name, unless it already had one.
void TakeNameAsResourceName(TvxObject* object) {
    if (object->ResourceName().empty()) object->SetResourceName(object->Name());
}

} // namespace

// --- brush
// ---------------------------------------------------------------------------------------------------

TvxBrushObject::TvxBrushObject(TComponent* AOwner)
    : TvxObject(AOwner), FBrush(Create<TvxBrush>(vxBrushSolid, 0xFFFFFFFF)) {}

TvxBrushObject::~TvxBrushObject() {
    FreeAndNil(FBrush);
}

// The inherited setter runs first because the helper reads Name() back. An object first named
// "Accent" with no resource name gets the resource name "Accent"; renaming it to "Other" later
// leaves the resource name at "Accent", so lookups by that name still work.
void TvxBrushObject::SetName(const std::string& NewName) {
    TvxObject::SetName(NewName);
    TakeNameAsResourceName(this);
}

// Copies into the owned brush instead of swapping pointers, so a pointer obtained from Brush()
// stays valid and the caller keeps ownership of Value.
void TvxBrushObject::SetBrush(TvxBrush* Value) {
    FBrush->Assign(Value);
}

// --- path
// ----------------------------------------------------------------------------------------------------

TvxPathObject::TvxPathObject(TComponent* AOwner) : TvxObject(AOwner), FPath(Create<TvxPathData>()) {}

TvxPathObject::~TvxPathObject() {
    FreeAndNil(FPath);
}

void TvxPathObject::SetName(const std::string& NewName) {
    TvxObject::SetName(NewName);
    TakeNameAsResourceName(this);
}

void TvxPathObject::SetPath(TvxPathData* Value) {
    FPath->Assign(Value);
}

// --- bitmap
// --------------------------------------------------------------------------------------------------

TvxBitmapObject::TvxBitmapObject(TComponent* AOwner) : TvxObject(AOwner), FBitmap(Create<TvxBitmap>(1, 1)) {}

TvxBitmapObject::~TvxBitmapObject() {
    FreeAndNil(FBitmap);
}

void TvxBitmapObject::SetName(const std::string& NewName) {
    TvxObject::SetName(NewName);
    TakeNameAsResourceName(this);
}

void TvxBitmapObject::SetBitmap(TvxBitmap* Value) {
    FBitmap->Assign(Value);
}

// Accepts null, so the canvas hook that uses this function can pass on a brush's bitmap without
// checking it first.
TvxBitmap* vxResourceBitmap(TvxBitmap* ABitmap) {
    return ABitmap ? ABitmap->ResourceBitmap() : nullptr;
}

// --- start
// ---------------------------------------------------------------------------------------------------

namespace {

void InstallPathHooks() {
    TvxPathResourceHooks hooks;
    hooks.ResourceName = [](TvxPathObject* o) { return o->ResourceName(); };
    hooks.Path = [](TvxPathObject* o) { return o->Path(); };
    hooks.AddFreeNotify = [](TvxPathObject* o, TvxPathData* client) {
        // The client pointer is both the key for removal and the captured target of the callback.
        // A client must therefore remove itself before it dies, or the callback would reach a dead
        // object. The static_cast holds because the sender is the path object registered here.
        o->AddFreeNotify(
            client, [client](TvxObject* sender) { client->FreeNotify(static_cast<TvxPathObject*>(sender)); });
    };
    hooks.RemoveFreeNotify = [](TvxPathObject* o, TvxPathData* client) { o->RemoveFreeNotify(client); };
    hooks.FindPathResource = [](const std::string& name) {
        // A resource of another class under the same name counts as not found, since the cast then
        // gives null.
        return dynamic_cast<TvxPathObject*>(FindResource(name));
    };
    SetPathResourceHooks(std::move(hooks));
}

void InstallBitmapLinkHooks() {
    TvxBitmapLinkHooks hooks;
    hooks.ResourceName = [](TComponent* object) {
        auto* o = dynamic_cast<TvxBitmapObject*>(object);
        return o ? o->ResourceName() : std::string();
    };
    // The returned bitmap still belongs to the resource object; the caller only borrows it.
    hooks.Bitmap = [](TComponent* object) -> TvxBitmap* {
        auto* o = dynamic_cast<TvxBitmapObject*>(object);
        return o ? o->Bitmap() : nullptr;
    };
    hooks.FindBitmapResource = [](const std::string& name) -> TComponent* {
        return dynamic_cast<TvxBitmapObject*>(FindResource(name));
    };
    hooks.IconForFile = vxLoadIconForFile;
    SetBitmapLinkHooks(std::move(hooks));
}

void InstallBrushLinkHooks() {
    TvxBrushLinkHooks hooks;
    // The clients are persistent parts of brushes (TvxBrushResource, TvxVisual), so each is a TObject.
    hooks.AddFreeNotify = [](TComponent* object, IvxFreeNotify* client) {
        // The cast is to TvxObject rather than TvxBrushObject because a visual brush watches the
        // scene object it paints, which need not be a brush resource. Adding and removing must
        // cast the client to TObject in the same way, as that pointer identifies the registration.
        if (auto* o = dynamic_cast<TvxObject*>(object))
            o->AddFreeNotify(dynamic_cast<TObject*>(client),
                             [client](TvxObject* sender) { client->FreeNotify(sender); });
    };
    hooks.RemoveFreeNotify = [](TComponent* object, IvxFreeNotify* client) {
        if (auto* o = dynamic_cast<TvxObject*>(object)) o->RemoveFreeNotify(dynamic_cast<TObject*>(client));
    };
    hooks.ResourceName = [](TComponent* object) {
        auto* o = dynamic_cast<TvxBrushObject*>(object);
        return o ? o->ResourceName() : std::string();
    };
    hooks.Brush = [](TComponent* object) -> TvxBrush* {
        auto* o = dynamic_cast<TvxBrushObject*>(object);
        return o ? o->Brush() : nullptr;
    };
    hooks.FindBrushResource = [](const std::string& name) -> TComponent* {
        return dynamic_cast<TvxBrushObject*>(FindResource(name));
    };
    SetBrushLinkHooks(std::move(hooks));
}

// A visual brush paints its object at the brush's opacity: the object's own Opacity is that opacity for the
// time of the painting, and no repaint is asked for meanwhile.
void PaintVisualObject(TComponent* AVisual, TvxCanvas* ACanvas, const TvxRect& ARect, float AOpacity) {
    auto* visual = dynamic_cast<TvxVisualObject*>(AVisual);
    if (!visual || !ACanvas) return;
    IvxScene* scene = visual->Scene();
    // The earlier state is kept so that painting inside an already disabled scene does not switch
    // updates back on too soon.
    const bool updatesWereDisabled = scene && scene->GetDisableUpdate();
    if (scene) scene->SetDisableUpdate(true);
    const float savedOpacity = visual->Opacity();
    // Opacity goes back while updates are still disabled, so putting it back asks for no repaint
    // either. An object at 0.8 painted by a brush at 0.5 is set to 0.5, not 0.4, and returns to
    // 0.8.
    auto restore = [&] {
        visual->SetOpacity(savedOpacity);
        if (scene) scene->SetDisableUpdate(updatesWereDisabled);
    };
    try {
        visual->SetOpacity(AOpacity);
        visual->PaintTo(ACanvas, ARect, nullptr, 1);
    } catch (...) {
        // A failed painting must not leave the object at the brush's opacity or the scene with
        // updates off, so both are put back before the exception goes on.
        restore();
        throw;
    }
    restore();
}

} // namespace

void VxScenePaintInit() {
    // The hooks go in before the classes are registered, so an object created through the registry
    // finds them in place.
    InstallPathHooks();
    InstallBrushLinkHooks();
    InstallBitmapLinkHooks();
    SetCanvasGdiPlusHooks({PaintVisualObject, vxResourceBitmap});
    RegisterVXObjectsOnce("Resources", {TvxBrushObject::StaticClass(), TvxPathObject::StaticClass(),
                               TvxBitmapObject::StaticClass()});
    RegisterVXObjectsOnce("Shapes", {TvxImage::StaticClass()});
    RegisterClasses({TvxEffect::StaticClass(), TvxHotspot::StaticClass()});
    VxSceneStylesInit();
}

} // namespace zf
