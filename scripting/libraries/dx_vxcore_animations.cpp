// dx_vxcore: the kit's concrete animations and the key frames of the key animations, on the main thread
// only. Each animation registers its constructor and destructor again, and Start (or Stop) where it has
// its own; the rest comes from the animation base.

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/scene/property_animations.h"

namespace zf::dx_vxcore_animations {

using namespace dx_vxcore;

// An animation class with Start when it has its own.
TatClass* BindAnimationClass(TatLibrary& lib, TClass cls, bool start) {
    TatClass* c = SceneClass(lib, cls, "tvxanimation");
    if (start) MainThreadOnly(Method<&TvxAnimation::Start>(c, "Start"));
    return c;
}

} // namespace zf::dx_vxcore_animations

namespace zf {

void RegisterVxAnimations(TatLibrary& lib) {
    using namespace dx_vxcore;
    using dx_vxcore_animations::BindAnimationClass;
    BindAnimationClass(lib, TvxColorAnimation::StaticClass(), true);
    BindAnimationClass(lib, TvxGradientAnimation::StaticClass(), true);
    TatClass* floats = BindAnimationClass(lib, TvxFloatAnimation::StaticClass(), true);
    MainThreadOnly(Method<&TvxAnimation::Stop>(floats, "Stop"));
    BindAnimationClass(lib, TvxRectAnimation::StaticClass(), true);
    BindAnimationClass(lib, TvxBitmapAnimation::StaticClass(), false);
    BindAnimationClass(lib, TvxBitmapListAnimation::StaticClass(), false);
    KitClass(lib, TvxKey::StaticClass(), "tcollectionitem");
    // The two keys enclosing the time come back in the script's variables: the collection's own items.
    MainThreadOnly(Method<&TvxKeys::FindKeys>(KitClass(lib, TvxKeys::StaticClass(), "tcollection"), "FindKeys"));
    KitClass(lib, TvxColorKey::StaticClass(), "tvxkey");
    BindAnimationClass(lib, TvxColorKeyAnimation::StaticClass(), true);
    KitClass(lib, TvxFloatKey::StaticClass(), "tvxkey");
    BindAnimationClass(lib, TvxFloatKeyAnimation::StaticClass(), true);
    BindAnimationClass(lib, TvxPathAnimation::StaticClass(), true);
    BindAnimationClass(lib, TvxPathSwitcher::StaticClass(), true);
}

} // namespace zf
