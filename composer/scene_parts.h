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

class TvxBitmap;
class TvxButton;
class TvxImage;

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
    // The program's own caption: its markup may show the program's pictures.
    t->SetTrustedMarkup(true);
    t->SetText(Text);
    return t;
}

// The tool picture of that name from the resource folder's tools/ (PNG, 32 x 32); nullptr when the file is
// missing. The caller owns it.
TvxBitmap* LoadToolPicture(const std::string& Image);
// The picture at the button's left, 16 x 16, its caption centred in what is right of it; nullptr (and the
// button as it was) when the picture is missing.
TvxImage* PutToolImage(TvxButton* Button, const std::string& Image);

} // namespace zf
