#include "vector/controls/controls_start.h"

#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/layouts.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/controls/wide_strings.h"
#include "vector/scene/kit_registry.h"

namespace zf {

#define ZF_CLASSES(...) std::initializer_list<TClass>{__VA_ARGS__}
#define C(X) X::StaticClass()

void VxControlsKitInit() {
    RegisterClasses(ZF_CLASSES(C(TvxWideStrings), C(TvxWideStringList), C(TvxThumb), C(TvxScrollContent),
                               C(TvxTextControl), C(TvxCustomButton), C(TvxCustomTrack)));
    RegisterVXObjectsOnce("Boxes", ZF_CLASSES(C(TvxCheckBox), C(TvxPathCheckBox), C(TvxRadioButton)));
    RegisterVXObjectsOnce("Controls", ZF_CLASSES(C(TvxLabel), C(TvxValueLabel), C(TvxTrack), C(TvxScrollBar),
                                                 C(TvxSmallScrollBar), C(TvxTrackBar)));
    RegisterVXObjectsOnce("Buttons", ZF_CLASSES(C(TvxButton), C(TvxRoundButton), C(TvxCircleButton),
                                                C(TvxSpeedButton), C(TvxCornerButton), C(TvxPopupButton)));
    RegisterVXObjectsOnce("HUD", ZF_CLASSES(C(TvxHudButton), C(TvxHudSpeedButton), C(TvxHudTrack), C(TvxHudTrackBar),
                                            C(TvxHudScrollBar), C(TvxHudLabel), C(TvxHudCheckBox),
                                            C(TvxHudRadioButton), C(TvxHudRoundButton), C(TvxHudCornerButton),
                                            C(TvxHudCircleButton)));
    RegisterVXObjectsOnce("Layout", ZF_CLASSES(C(TvxScaledLayout), C(TvxGridLayout), C(TvxSplitLayout),
                                               C(TvxNonVXLayout)));
    RegisterVXObjectsOnce("Controls", ZF_CLASSES(C(TvxScrollBox), C(TvxVertScrollBox), C(TvxFramedScrollBox),
                                                 C(TvxFramedVertScrollBox)));
    VxKitClasses().ScrollContent = TvxScrollContent::StaticClass();
}

#undef C
#undef ZF_CLASSES

} // namespace zf
