// dx_vxcore: the kit's bitmap effects and basic shapes, on the main thread only. A brush a script assigns
// to a shape is copied into the shape's own.

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/core/brush.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/callout_rectangle.h"
#include "vector/scene/shapes.h"

namespace zf::dx_vxcore_shapes {

using namespace dx_vxcore;
using S = TvxShape;

// Registers the bitmap effects and the basic shapes for scripts. Fill, stroke and shape rectangle
// are bound once on the shape base, and the shapes below it inherit them, so most need only a
// class entry. Effects differ: each one has the geometry members from BindEffectGeometry attached
// again to its own entry. In both registration functions a class comes after the parent it names,
// and that order has to be kept.
void BindShapeProperties(TatClass* c) {
    MainThreadOnly(Property<&S::Fill, &S::SetFill>(c, "Fill"));
    MainThreadOnly(Property<&S::Stroke, &S::SetStroke>(c, "Stroke"));
    MainThreadOnly(Property<&S::StrokeThickness, &S::SetStrokeThickness>(c, "StrokeThickness"));
    MainThreadOnly(Property<&S::StrokeCap, &S::SetStrokeCap>(c, "StrokeCap"));
    MainThreadOnly(Property<&S::StrokeDash, &S::SetStrokeDash>(c, "StrokeDash"));
    MainThreadOnly(Property<&S::StrokeJoin, &S::SetStrokeJoin>(c, "StrokeJoin"));
    MainThreadOnly(Property<&S::ShapeRect>(c, "ShapeRect"));
}

} // namespace zf::dx_vxcore_shapes

namespace zf {

// Relies on tvxeffect being registered already, since the effects descend from it directly or
// through the glow effect.
void RegisterVxEffects(TatLibrary& lib) {
    using namespace dx_vxcore;
    TatClass* shadow = SceneClass(lib, TvxShadowEffect::StaticClass(), "tvxeffect", true);
    // Of the effects here, only the shadow has its teardown bound on its own entry.
    bindlib::BindTearDown(shadow);
    BindEffectGeometry(shadow);
    BindEffectGeometry(SceneClass(lib, TvxBlurEffect::StaticClass(), "tvxeffect", true));
    BindEffectGeometry(SceneClass(lib, TvxGlowEffect::StaticClass(), "tvxeffect", true));
    // The parent is the glow effect and not the effect base, so this line has to stay below the
    // one for TvxGlowEffect.
    BindEffectGeometry(SceneClass(lib, TvxInnerGlowEffect::StaticClass(), "tvxgloweffect", true));
    BindEffectGeometry(SceneClass(lib, TvxBevelEffect::StaticClass(), "tvxeffect", true));
    BindEffectGeometry(SceneClass(lib, TvxReflectionEffect::StaticClass(), "tvxeffect", true));
}

void RegisterVxShapes(TatLibrary& lib) {
    using namespace dx_vxcore;
    dx_vxcore_shapes::BindShapeProperties(SceneClass(lib, TvxShape::StaticClass(), "tvxvisualobject", true));
    // The pointer is taken from TvxVisualObject. If Paint is virtual, a call through it still runs
    // the version of the actual object, so no pointer to the line's own member is needed.
    MainThreadOnly(Method<&TvxVisualObject::Paint>(SceneClass(lib, TvxLine::StaticClass(), "tvxshape", true), "Paint"));
    SceneClass(lib, TvxRectangle::StaticClass(), "tvxshape", false);
    // Descends from tvxrectangle, as do the blurred and callout rectangles, so the rectangle's
    // entry must come before all three.
    KitClass(lib, TvxSidesRectangle::StaticClass(), "tvxrectangle");
    SceneClass(lib, TvxBlurRectangle::StaticClass(), "tvxrectangle", true);
    SceneClass(lib, TvxRoundRect::StaticClass(), "tvxshape", false);
    SceneClass(lib, TvxBlurRoundRect::StaticClass(), "tvxroundrect", true);
    SceneClass(lib, TvxCalloutRectangle::StaticClass(), "tvxrectangle", true);
    TatClass* ellipse = KitClass(lib, TvxEllipse::StaticClass(), "tvxshape");
    // Hit testing is bound on the ellipse's entry, from where the circle and the arc inherit it.
    MainThreadOnly(Method<&TvxVisualObject::PointInObject>(ellipse, "PointInObject"));
    KitClass(lib, TvxCircle::StaticClass(), "tvxellipse");
    TatClass* pie = SceneClass(lib, TvxPie::StaticClass(), "tvxellipse", false);
    // Bound again on the pie's own entry even though its parent, the ellipse, already has a
    // PointInObject.
    MainThreadOnly(Method<&TvxVisualObject::PointInObject>(pie, "PointInObject"));
    SceneClass(lib, TvxArc::StaticClass(), "tvxellipse", false);
}

} // namespace zf
