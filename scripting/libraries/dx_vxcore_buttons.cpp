// dx_vxcore: panels, the text control every captioned control derives from, labels and the button family,
// on the main thread only. The font and brush a script assigns are copied into the control's own; the
// control keeps its objects and the script keeps the one it passed.

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/buttons.h"
#include "vector/controls/dials.h"
#include "vector/controls/panels.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_control.h"
#include "vector/controls/windows.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/text_object.h"

namespace zf::dx_vxcore_buttons {

using namespace dx_vxcore;
using T = TvxTextControl;

// Called with the class that SceneClass has just returned for TvxTextControl, so these members
// land on that class. The label and button classes registered later name it as their parent and
// bind none of these members themselves, so a change here concerns the whole family.
void BindTextControl(TatClass* c) {
    MainThreadOnly(Method<&T::StrippedText>(c, "StrippedText"));
    MainThreadOnly(Property<&T::Font, &T::SetFont>(c, "Font"));
    MainThreadOnly(Property<&T::FontFill, &T::SetFontFill>(c, "FontFill"));
    MainThreadOnly(Property<&T::ShowShadow, &T::SetShowShadow>(c, "ShowShadow"));
    MainThreadOnly(Property<&T::PaintType, &T::SetPaintType>(c, "PaintType"));
    MainThreadOnly(Property<&T::AddText, &T::SetAddText>(c, "AddText"));
    // The script name is the string "Text", while the getter is called GetText. Scripts depend on
    // the string, so the C++ accessors can be renamed without breaking them, but the string
    // cannot.
    MainThreadOnly(Property<&T::GetText, &T::SetText>(c, "Text"));
    MainThreadOnly(Property<&T::VertTextAlign, &T::SetVertTextAlign>(c, "VertTextAlign"));
    MainThreadOnly(Property<&T::TextAlign, &T::SetTextAlign>(c, "TextAlign"));
    MainThreadOnly(Property<&T::WordWrap, &T::SetWordWrap>(c, "WordWrap"));
    // No setter is given, so a script can read the text object but cannot put another in its
    // place.
    MainThreadOnly(Property<&T::TextComponent>(c, "TextComponent"));
}

// Bound once on the common button base; the classes below it add only what is their own, as
// TvxBitmapStateButton does with StartTriggerAnimation.
void BindCustomButton(TatClass* c) {
    using B = TvxCustomButton;
    MainThreadOnly(Method<&B::Click>(c, "Click"));
    MainThreadOnly(Method<&B::DblClick>(c, "DblClick"));
    BindMouseMembers(c);
    MainThreadOnly(Method<&B::MouseEnter>(c, "MouseEnter"));
    MainThreadOnly(Method<&B::MouseLeave>(c, "MouseLeave"));
    BindKeyDownStub(c);
}

} // namespace zf::dx_vxcore_buttons

namespace zf {

// Parents are named by lower-case strings that the compiler cannot check. Each parent registered
// here comes before the classes that name it, for example tvxlabel before TvxValueLabel, and
// tvxcontrol itself comes from RegisterVxControlBases. Keep that order when adding or moving a
// class.
void RegisterVxPanelsAndButtons(TatLibrary& lib) {
    using namespace dx_vxcore;
    TatClass* item = SceneClass(lib, TvxSelectionItem::StaticClass(), "tvxcontrol", false);
    MainThreadOnly(Method<&TvxSelectionItem::Paint>(item, "Paint"));
    SceneClass(lib, TvxPanel::StaticClass(), "tvxcontrol", false);
    SceneClass(lib, TvxCalloutPanel::StaticClass(), "tvxpanel", false);
    SceneClass(lib, TvxStatusBar::StaticClass(), "tvxcontrol", false);
    SceneClass(lib, TvxToolBar::StaticClass(), "tvxcontrol", false);
    dx_vxcore_buttons::BindTextControl(SceneClass(lib, TvxTextControl::StaticClass(), "tvxcontrol"));
    SceneClass(lib, TvxLabel::StaticClass(), "tvxtextcontrol", false);
    SceneClass(lib, TvxValueLabel::StaticClass(), "tvxlabel", false);
    dx_vxcore_buttons::BindCustomButton(SceneClass(lib, TvxCustomButton::StaticClass(), "tvxtextcontrol"));
    // The extra members go on TvxButton, the class KitClass returns, and not on its parent
    // TvxCustomButton.
    bindlib::BindSetUpTearDown(KitClass(lib, TvxButton::StaticClass(), "tvxcustombutton"));
    KitClass(lib, TvxRoundButton::StaticClass(), "tvxbutton");
    SceneClass(lib, TvxCircleButton::StaticClass(), "tvxbutton", false);
    SceneClass(lib, TvxPopupButton::StaticClass(), "tvxbutton", false);
    SceneClass(lib, TvxBitmapButton::StaticClass(), "tvxcustombutton");
    SceneClass(lib, TvxPathButton::StaticClass(), "tvxcustombutton");
    // The two tool buttons have different parents, the bitmap button and the path button, so each
    // must stay below the line that registers its own.
    SceneClass(lib, TvxToolButton::StaticClass(), "tvxbitmapbutton");
    SceneClass(lib, TvxToolPathButton::StaticClass(), "tvxpathbutton", false);
    TatClass* state = SceneClass(lib, TvxBitmapStateButton::StaticClass(), "tvxcustombutton");
    MainThreadOnly(Method<&TvxBitmapStateButton::StartTriggerAnimation>(state, "StartTriggerAnimation"));
    SceneClass(lib, TvxSpeedButton::StaticClass(), "tvxcustombutton");
    SceneClass(lib, TvxColorButton::StaticClass(), "tvxcustombutton");
    SceneClass(lib, TvxCornerButton::StaticClass(), "tvxcustombutton");
}

} // namespace zf
