/*
 * Sets up link hotspots that take the mouse, copies their link data, and casts list items and
 * scene objects to TvxHotspot.
 */
#include "vector/scene/hotspots.h"

#include "rtl/class_cast.h"

namespace zf {

ZF_PUBLISHED(TvxHotspot) {
    c.Property("ID", &TvxHotspot::ID, &TvxHotspot::SetID).Kind(tkWString);
    c.Property("Href", &TvxHotspot::Href, &TvxHotspot::SetHref).Kind(tkWString);
}

ZF_IMPLEMENT_CLASS(TvxHotspots)

TvxHotspot::TvxHotspot(TComponent* AOwner) : TvxVisualObject(AOwner) {
    FHitTest = true;
    FCursor = crHandPoint;
}

// LinkKind, Tag2, Sender and MouseButton keep their values in the target.
void TvxHotspot::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TvxHotspot*>(Source);
    if (!other) return;
    FID = other->FID;
    FHref = other->FHref;
    SetHint(other->GetHint());
    SetShowHint(other->ShowHint());
}

TvxHotspot* TvxHotspots::Items(int Index) const {
    // Hides the untyped Items of the base list, hence the qualified call.
    return As<TvxHotspot>(TObjectList::Items(Index));
}

TvxHotspot* TvxVisualObject::AsHotspot(TvxObject* AObject) {
    return ClassCast<TvxHotspot>(AObject);
}

} // namespace zf
