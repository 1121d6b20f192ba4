#pragma once
// Small builders of the main window's scene, shared by its panels.
#include <string>
#include <type_traits>

#include "rtl/component.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/control.h"
#include "vector/scene/text_object.h"

namespace zf {

// An object of class C placed in Parent at the given bounds; a control also takes its style.
template <class C> C* PutObject(TComponent* Owner, TvxVisualObject* Parent, float X, float Y, float W, float H) {
    auto* c = Create<C>(Owner);
    Parent->AddObject(c);
    c->SetBounds(X, Y, W, H);
    if constexpr (std::is_base_of_v<TvxControl, C>) c->ApplyResource();
    return c;
}

// A grey caption that lets the mouse through to what lies under it.
inline TvxText* AddLabel(TComponent* Owner, TvxVisualObject* Parent, const std::string& Text, float X, float Y,
                         float W, float H, float Size = 12) {
    auto* t = PutObject<TvxText>(Owner, Parent, X, Y, W, H);
    t->Font()->SetSize(Size);
    t->Fill()->SetColor("#FFCCCCCC");
    t->SetHitTest(false);
    t->SetText(Text);
    return t;
}

} // namespace zf
