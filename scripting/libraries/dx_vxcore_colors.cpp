// dx_vxcore: the colour choosers (the painted ramps of the bitmap track bars, the swatch, the saturation
// and lightness square, the hue strip, the gradient stop editor, the colour panel and the combo colour box,
// with their HUD looks), on the main thread only. Colours cross as the signed Integer with the colour's 32
// bits; a gradient a script assigns is copied into the editor's own.

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/colour_chooser.h"
#include "vector/controls/colour_panel.h"
#include "vector/controls/colour_tracks.h"
#include "vector/controls/gradient_edit.h"
#include "vector/core/gradient.h"

namespace zf::dx_vxcore_colors {

using namespace dx_vxcore;
using V = TvxVisualObject;

// Paint, and PointInObject with X first.
void BindPaintedSquare(TatClass* c) {
    MainThreadOnly(Method<&V::Paint>(c, "Paint"));
    MainThreadOnly(Method<&V::PointInObject>(c, "PointInObject"));
}

void BindGradientEdit(TatClass* c) {
    using G = TvxGradientEdit;
    MainThreadOnly(Method<&V::Paint>(c, "Paint"));
    MainThreadOnly(Method<&G::UpdateGradient>(c, "UpdateGradient"));
    MainThreadOnly(Property<&G::Gradient, &G::SetGradient>(c, "Gradient"));
    MainThreadOnly(Property<&G::CurrentPoint, &G::SetCurrentPoint>(c, "CurrentPoint"));
    BindVxEvent<&G::SetOnChange>(c, "OnChange");
    BindVxEvent<&G::SetOnSelectPoint>(c, "OnSelectPoint");
}

} // namespace zf::dx_vxcore_colors

namespace zf {

void RegisterVxColorControls(TatLibrary& lib) {
    using namespace dx_vxcore;
    SceneClass(lib, TvxBitmapTrackBar::StaticClass(), "tvxtrackbar");
    SceneClass(lib, TvxHueTrackBar::StaticClass(), "tvxbitmaptrackbar", false);
    SceneClass(lib, TvxAlphaTrackBar::StaticClass(), "tvxbitmaptrackbar", false);
    SceneClass(lib, TvxBWTrackBar::StaticClass(), "tvxbitmaptrackbar", false);
    TatClass* box = SceneClass(lib, TvxColorBox::StaticClass(), "tvxcontrol", false);
    MainThreadOnly(Method<&TvxVisualObject::Paint>(box, "Paint"));
    MainThreadOnly(ColorProperty<&TvxColorBox::Color, &TvxColorBox::SetColor>(box, "Color"));
    TatClass* quad = SceneClass(lib, TvxColorQuad::StaticClass(), "tvxcontrol");
    dx_vxcore_colors::BindPaintedSquare(quad);
    BindVxEvent<&TvxColorQuad::SetOnChange>(quad, "OnChange");
    TatClass* picker = SceneClass(lib, TvxColorPicker::StaticClass(), "tvxcontrol");
    dx_vxcore_colors::BindPaintedSquare(picker);
    MainThreadOnly(ColorProperty<&TvxColorPicker::Color, &TvxColorPicker::SetColor>(picker, "Color"));
    dx_vxcore_colors::BindGradientEdit(SceneClass(lib, TvxGradientEdit::StaticClass(), "tvxcontrol"));
    TatClass* panel = SceneClass(lib, TvxColorPanel::StaticClass(), "tvxcontrol");
    BindVxEvent<&TvxColorPanel::SetOnChange>(panel, "OnChange");
    TatClass* combo = SceneClass(lib, TvxComboColorBox::StaticClass(), "tvxcontrol");
    MainThreadOnly(Method<&TvxComboColorBox::DropDown>(combo, "DropDown"));
    BindVxEvent<&TvxComboColorBox::SetOnChange>(combo, "OnChange");
    SceneClass(lib, TvxHudHueTrackBar::StaticClass(), "tvxhuetrackbar", false);
    SceneClass(lib, TvxHudAlphaTrackBar::StaticClass(), "tvxalphatrackbar", false);
    SceneClass(lib, TvxHudBWTrackBar::StaticClass(), "tvxbitmaptrackbar", false);
    SceneClass(lib, TvxHudComboColorBox::StaticClass(), "tvxcombocolorbox", false);
}

} // namespace zf
