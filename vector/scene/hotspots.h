#pragma once
// Hotspots: the clickable areas over the links of markup text. A TvxHotspot is an invisible layout object
// placed over a link's text; it shows the hand cursor and carries the link's target. The text object keeps
// its hotspots in a TvxHotspots list; the markup renderer makes and places them.

#include <string>

#include "rtl/lists.h"
#include "rtl/object_link.h"
#include "vector/scene/list_watch.h"
#include "vector/scene/object.h"

namespace zf {

// The platform's hand-pointer cursor.
inline constexpr TCursor crHandPoint = -21;

// Draws nothing: an invisible layout object. (The kit's TvxLayout lives in the controls layer above this
// one, so the hotspot stands on the visual object, which paints nothing either.)
class TvxHotspot : public TvxVisualObject {
    ZF_CLASS(TvxHotspot, TvxVisualObject)
public:
    // HitTest on, the hand cursor, empty ID and Href.
    explicit TvxHotspot(TComponent* AOwner = nullptr);

    // From another hotspot: ID, Href, Hint and ShowHint. Any other source is ignored.
    void Assign(TPersistent* Source) override;

    const std::string& ID() const { return FID; }
    void SetID(const std::string& Value) { FID = Value; }
    const std::string& Href() const { return FHref; }
    void SetHref(const std::string& Value) { FHref = Value; }
    // Read by the click handling: 0 and 2 count as web links.
    int LinkKind() const { return FLinkKind; }
    void SetLinkKind(int Value) { FLinkKind = Value; }
    int Tag2() const { return FTag2; }
    void SetTag2(int Value) { FTag2 = Value; }
    // Who clicked the link and with which button, kept for the click's handlers.
    TObject* Sender() const { return FSender.Get(); }
    void SetSender(TObject* Value) { FSender = Value; }
    TMouseButton MouseButton() const { return FMouseButton; }
    void SetMouseButton(TMouseButton Value) { FMouseButton = Value; }

private:
    std::string FID;
    std::string FHref;
    int FLinkKind = 0;
    int FTag2 = 0;
    TObjectLink<TObject> FSender; // watched: the clicker may be freed before the hotspot
    TMouseButton FMouseButton = mbLeft;
};

// A plain list of hotspots; it owns none of them but watches each: a hotspot freed elsewhere leaves nil
// in its place.
class TvxHotspots : public TObjectList, public IListItemCheck {
    ZF_CLASS(TvxHotspots, TObjectList)
public:
    TvxHotspots() : TObjectList(false) {}

    // A checked cast: an item of another class raises EInvalidCast.
    TvxHotspot* Items(int Index) const;
    void SetItems(int Index, TvxHotspot* Value) { TObjectList::SetItems(Index, Value); }

protected:
    void Notify(void* Item, TListNotification Action) override { FWatch.Notify(Item, Action); }
    // Only kit objects, which the list can watch.
    void CheckNewItem(TObject* Item) const override { TvxListWatch::CheckNewItem(Item); }

private:
    TvxListWatch FWatch{this, [this](TvxObject* Gone) { ClearEntriesOf(this, Gone); }};
};

} // namespace zf
