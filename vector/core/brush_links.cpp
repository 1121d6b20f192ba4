/*
 * Links brush parts to objects they do not own without leaving dangling pointers: a setter
 * unregisters from the old object, stores the new one and registers with it, and FreeNotify clears
 * the pointer when that object goes. Contact with those objects runs through one program-wide set
 * of hooks. Install them before making links, since existing links are not registered later.
 */
#include "vector/core/brush_links.h"

namespace zf {

namespace {

TvxBrushLinkHooks& Hooks() {
    static TvxBrushLinkHooks hooks;
    return hooks;
}

} // namespace

void vxAddFreeNotify(TComponent* object, IvxFreeNotify* client) {
    if (object && Hooks().AddFreeNotify) Hooks().AddFreeNotify(object, client);
}

void vxRemoveFreeNotify(TComponent* object, IvxFreeNotify* client) {
    if (object && Hooks().RemoveFreeNotify) Hooks().RemoveFreeNotify(object, client);
}

void SetBrushLinkHooks(TvxBrushLinkHooks hooks) {
    Hooks() = std::move(hooks);
}

// --- resource ---

ZF_PUBLISHED(TvxBrushResource) {
    c.Property("Resource", &TvxBrushResource::Resource, &TvxBrushResource::SetResource).Stored(false);
    c.Property("ResourceName", &TvxBrushResource::ResourceName, &TvxBrushResource::SetResourceName);
}

TvxBrushResource::~TvxBrushResource() {
    vxRemoveFreeNotify(FResource, this);
}

void TvxBrushResource::SetResource(TComponent* value) {
    if (FResource == value) return;
    vxRemoveFreeNotify(FResource, this);
    FResource = value;
    if (!value) return;
    // A null value has returned above with the old name kept, so Brush() can look the object up
    // again by it.
    if (Hooks().ResourceName) FResourceName = Hooks().ResourceName(value);
    vxAddFreeNotify(value, this);
}

void TvxBrushResource::SetResourceName(const std::string& value) {
    if (FResourceName != value) FResourceName = value;
}

TvxBrush* TvxBrushResource::Brush() {
    if (!FResource) {
        if (FResourceName.empty() || !Hooks().FindBrushResource) return nullptr;
        // Linking also registers for the object's destruction and may replace FResourceName with
        // the object's own name; a failed look-up passes nullptr and changes nothing.
        SetResource(Hooks().FindBrushResource(FResourceName));
        if (!FResource) return nullptr;
    }
    return Hooks().Brush ? Hooks().Brush(FResource) : nullptr;
}

void TvxBrushResource::FreeNotify(TComponent* object) {
    if (object == FResource) FResource = nullptr;
}

void TvxBrushResource::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TvxBrushResource*>(source)) {
        SetResource(other->FResource);
        // Comes after SetResource, which may overwrite the name; it also carries over a name whose
        // object is not linked yet.
        SetResourceName(other->FResourceName);
        return;
    }
    TPersistent::Assign(source);
}

// --- visual ---

ZF_PUBLISHED(TvxVisual) {
    c.Property("VisualObject", &TvxVisual::VisualObject, &TvxVisual::SetVisualObject);
}

TvxVisual::~TvxVisual() {
    vxRemoveFreeNotify(FVisualObject, this);
}

void TvxVisual::SetVisualObject(TComponent* value) {
    if (FVisualObject == value) return;
    vxRemoveFreeNotify(FVisualObject, this);
    FVisualObject = value;
    // Runs after the pointer is stored, so a handler reading VisualObject() sees the new object.
    if (FOnChanged) FOnChanged(this);
    vxAddFreeNotify(value, this);
}

void TvxVisual::FreeNotify(TComponent* object) {
    if (object == FVisualObject) FVisualObject = nullptr;
}

void TvxVisual::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TvxVisual*>(source)) {
        SetVisualObject(other->FVisualObject);
        return;
    }
    TPersistent::Assign(source);
}

} // namespace zf
