#pragma once
// What the design-time editors share in building their forms: the form's scene with a client-aligned
// background root, and parts placed in a parent with a size and an alignment.

#include <functional>
#include <string>

#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"

namespace zf {

class TForm;

// A scene filling the form (transparent for the borderless HUD forms) with a client-aligned background as
// its root; both owned by the form. Answers the root; the scene goes to Scene.
TvxBackground* MakeDesignScene(TForm* Form, TvxScene*& Scene, bool Transparent);

// A new T owned by Owner, in Parent, of that size and alignment.
template <class T> T* DesignPart(TComponent* Owner, TvxObject* Parent, TvxAlign Align, float W, float H) {
    T* part = Create<T>(Owner);
    Parent->AddObject(part);
    part->SetBounds(0, 0, W, H);
    part->SetAlign(Align);
    return part;
}

// The question for one line of text the editors ask (caption, prompt, the value to edit; true on OK). The
// program's dialogs install it; without it the proposed value is taken as it stands.
std::function<bool(const std::string& Caption, const std::string& Prompt, std::string& Value)>& vxDesignInputQuery();

} // namespace zf
