// dx_vxcore: the kit's state and value controls (check and radio boxes, group box, window parts, splitter,
// progress, thumb and tracks, scroll bars, busy indicator, angle button, expander, popup box), on the main
// thread only. A value a script writes goes through the control's own setter, so its limits apply.

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/dials.h"
#include "vector/controls/expander.h"
#include "vector/controls/indicators.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/splitter.h"
#include "vector/controls/tracks.h"
#include "vector/controls/window_parts.h"
#include "vector/scene/path_object.h"

namespace zf::dx_vxcore_tracks {

using namespace dx_vxcore;
using V = TvxVisualObject;

// Check box and radio button: mouse, the key stub, and their data passed through as it is.
void BindToggle(TatClass* c) {
    // Shared by the check box and the radio button, so a change here reaches both.
    BindMouseMembers(c);
    BindKeyDownStub(c);
    // GetData and SetData are bound as callable methods here, next to the Data property that the
    // object base offers for the same pair of names.
    MainThreadOnly(Method<&V::GetData>(c, "GetData"));
    MainThreadOnly(Method<&V::SetData>(c, "SetData"));
}

// Attaches the track's range, position and layout. Thumb and IsTracking have no setter, so a
// script can read them but not replace or force them.
void BindTrack(TatClass* c) {
    using T = TvxCustomTrack;
    MainThreadOnly(Method<&T::Realign>(c, "Realign"));
    // Not to be confused with Tracking below: this one is read-only, while Tracking has a setter.
    MainThreadOnly(Property<&T::IsTracking>(c, "IsTracking"));
    MainThreadOnly(Property<&T::Frequency, &T::SetFrequency>(c, "Frequency"));
    MainThreadOnly(Property<&T::Min, &T::SetMin>(c, "Min"));
    MainThreadOnly(Property<&T::Max, &T::SetMax>(c, "Max"));
    MainThreadOnly(Property<&T::Orientation, &T::SetOrientation>(c, "Orientation"));
    MainThreadOnly(Property<&T::Thumb>(c, "Thumb"));
    MainThreadOnly(Property<&T::Tracking, &T::SetTracking>(c, "Tracking"));
    MainThreadOnly(Property<&T::Value, &T::SetValue>(c, "Value"));
    MainThreadOnly(Property<&T::ViewportSize, &T::SetViewportSize>(c, "ViewportSize"));
    MainThreadOnly(Property<&T::CleanTrack, &T::SetCleanTrack>(c, "CleanTrack"));
}

} // namespace zf::dx_vxcore_tracks

namespace zf {

// Keeps parents ahead of children: check box before path check box, custom track before track and
// track bar, scroll bar before the small one. The shared input and painting members are attached
// class by class, only where listed.
void RegisterVxChecksAndTracks(TatLibrary& lib) {
    using namespace dx_vxcore;
    using V = TvxVisualObject;
    TatClass* check = SceneClass(lib, TvxCheckBox::StaticClass(), "tvxtextcontrol");
    dx_vxcore_tracks::BindToggle(check);
    // The script name Checkmark leads to the C++ member MarkPart. It has no setter, so a script
    // cannot put another object in its place.
    MainThreadOnly(Property<&TvxCheckBox::MarkPart>(check, "Checkmark"));
    // No toggle members are bound here; they come from the check box, its parent.
    SceneClass(lib, TvxPathCheckBox::StaticClass(), "tvxcheckbox");
    dx_vxcore_tracks::BindToggle(SceneClass(lib, TvxRadioButton::StaticClass(), "tvxtextcontrol"));
    SceneClass(lib, TvxGroupBox::StaticClass(), "tvxtextcontrol");
    BindMouseMembers(SceneClass(lib, TvxCloseButton::StaticClass(), "tvxcontrol"));
    SceneClass(lib, TvxSizeGrip::StaticClass(), "tvxcontrol");
    BindMouseMembers(SceneClass(lib, TvxSplitter::StaticClass(), "tvxcontrol"));
    MainThreadOnly(Method<&V::Realign>(SceneClass(lib, TvxProgressBar::StaticClass(), "tvxcontrol"), "Realign"));
    BindMouseMembers(SceneClass(lib, TvxThumb::StaticClass(), "tvxcontrol"));
    // The members from BindTrack are attached once, on the base; TvxTrack and TvxTrackBar inherit
    // them by naming tvxcustomtrack.
    dx_vxcore_tracks::BindTrack(SceneClass(lib, TvxCustomTrack::StaticClass(), "tvxcontrol"));
    KitClass(lib, TvxTrack::StaticClass(), "tvxcustomtrack");
    // Only Paint is added to what the custom track provides, through the TvxVisualObject pointer.
    MainThreadOnly(Method<&V::Paint>(SceneClass(lib, TvxTrackBar::StaticClass(), "tvxcustomtrack", false), "Paint"));
    TatClass* scroll = SceneClass(lib, TvxScrollBar::StaticClass(), "tvxcontrol");
    MainThreadOnly(Method<&V::Realign>(scroll, "Realign"));
    // The scroll bar descends from tvxcontrol and not from tvxcustomtrack, so nothing bound in
    // BindTrack reaches it and IsTracking has to be bound here from its own class.
    MainThreadOnly(Property<&TvxScrollBar::IsTracking>(scroll, "IsTracking"));
    SceneClass(lib, TvxSmallScrollBar::StaticClass(), "tvxscrollbar", false);
    MainThreadOnly(Method<&V::Paint>(SceneClass(lib, TvxAniIndicator::StaticClass(), "tvxcontrol"), "Paint"));
    TatClass* angle = SceneClass(lib, TvxAngleButton::StaticClass(), "tvxcontrol");
    MainThreadOnly(Method<&V::Paint>(angle, "Paint"));
    // The angle button takes painting and mouse members from separate bindings, as neither helper
    // covers both.
    BindMouseMembers(angle);
    SceneClass(lib, TvxExpanderButton::StaticClass(), "tvxcustombutton");
    TatClass* expander = SceneClass(lib, TvxExpander::StaticClass(), "tvxtextcontrol");
    MainThreadOnly(Method<&V::Realign>(expander, "Realign"));
    // Bound through TvxExpander so that a child added by a script goes through the expander's
    // AddObject; nil is refused first.
    MainThreadOnly(Method(expander, "AddObject", NotNil<&TvxExpander::AddObject>()));
    // Read-only, and published to scripts with the leading underscore as part of the name.
    MainThreadOnly(Property<&TvxExpander::_CheckBox>(expander, "_CheckBox"));
    SceneClass(lib, TvxPopupBox::StaticClass(), "tvxcustombutton");
}

} // namespace zf
