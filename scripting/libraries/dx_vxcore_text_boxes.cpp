// dx_vxcore: the one-line editors (the text box base with its caret, selection and clipboard, the number,
// spin and combo text boxes, the combo track bar, the box with a clear button and the HUD looks), on the
// main thread only. A brush a script assigns to FontFill is copied into the box's own, and the drop-down
// list and track bar a box owns cannot be replaced.

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/combo_text_box.h"
#include "vector/controls/combo_track.h"
#include "vector/controls/number_box.h"
#include "vector/controls/spin_box.h"
#include "vector/controls/text_box.h"
#include "vector/controls/tracks.h"
#include "vector/core/brush.h"
#include "vector/scene/shapes.h"

namespace zf::dx_vxcore_text_boxes {

using namespace dx_vxcore;
using V = TvxVisualObject;

void BindCustomTextBox(TatClass* c) {
    using T = TvxCustomTextBox;
    bindlib::BindTearDown(c);
    MainThreadOnly(Method<&V::Paint>(c, "Paint"));
    MainThreadOnly(Method<&T::ContextMenu>(c, "ContextMenu"));
    MainThreadOnly(Method<&T::ClearSelection>(c, "ClearSelection"));
    MainThreadOnly(Method<&T::CopyToClipboard>(c, "CopyToClipboard"));
    MainThreadOnly(Method<&T::CutToClipboard>(c, "CutToClipboard"));
    MainThreadOnly(Method<&T::PasteFromClipboard>(c, "PasteFromClipboard"));
    MainThreadOnly(Method<&T::SelectAll>(c, "SelectAll"));
    MainThreadOnly(Method<&T::GetCharX>(c, "GetCharX"));
    MainThreadOnly(Method<&T::ContentRect>(c, "ContentRect"));
    MainThreadOnly(Property<&T::CaretPosition, &T::SetCaretPosition>(c, "CaretPosition"));
    MainThreadOnly(Property<&T::SelStart, &T::SetSelStart>(c, "SelStart"));
    MainThreadOnly(Property<&T::SelLength, &T::SetSelLength>(c, "SelLength"));
    MainThreadOnly(Property<&T::SelText>(c, "SelText"));
    MainThreadOnly(Property<&T::MaxLength, &T::SetMaxLength>(c, "MaxLength"));
    MainThreadOnly(Property<&T::ShowCaret, &T::SetShowCaret>(c, "ShowCaret"));
    MainThreadOnly(Property<&T::FontFill, &T::SetFontFill>(c, "FontFill"));
    MainThreadOnly(Property<&T::SelectionFill>(c, "SelectionFill"));
    MainThreadOnly(Property<&T::Password, &T::SetPassword>(c, "Password"));
    MainThreadOnly(Property<&T::Text, &T::SetText>(c, "Text"));
    MainThreadOnly(Property<&T::FilterChar, &T::SetFilterChar>(c, "FilterChar"));
    MainThreadOnly(Property<&T::BackgroundPart>(c, "Background"));
    MainThreadOnly(Property<&T::WordWrap, &T::SetWordWrap>(c, "WordWrap"));
    BindVxEvent<&T::SetOnChange>(c, "OnChange");
    BindVxEvent<&T::SetOnChangeTracking>(c, "OnChangeTracking");
    BindVxEvent<&T::SetOnTyping>(c, "OnTyping");
    BindVxEvent<&T::SetOnPaintText>(c, "OnPaintText");
}

// _Value is the number as stored: writing it runs no limits, formatting or events; Value is the box's own.
void BindNumberBox(TatClass* c) {
    using N = TvxNumberBox;
    MainThreadOnly(Method<&V::Paint>(c, "Paint"));
    MainThreadOnly(Method<&N::PaintChildren>(c, "PaintChildren"));
    BindKeyDownStub(c);
    BindMouseMembers(c);
    MainThreadOnly(Property<&N::Value, &N::StoreValue>(c, "_Value"));
}

// The item list the box is given is checked and not otherwise used: the box rebuilds from its own.
void BindComboTextBox(TatClass* c) {
    using B = TvxComboTextBox;
    MainThreadOnly(Method<&B::Realign>(c, "Realign"));
    MainThreadOnly(Method<&B::DropDown>(c, "DropDown"));
    MainThreadOnly(Method<&B::BeginUpdate>(c, "BeginUpdate"));
    MainThreadOnly(Method<&B::EndUpdate>(c, "EndUpdate"));
    MainThreadOnly(Method(c, "DoItemsChanged", [](B* self, TObject*) { self->DoItemsChanged(); }));
    MainThreadOnly(Property<&B::ListBox>(c, "ListBox"));
    MainThreadOnly(Property<&B::Count>(c, "Count"));
    BindVxEvent<&B::SetOnBeforeDropDown>(c, "OnBeforeDropDown");
}

} // namespace zf::dx_vxcore_text_boxes

namespace zf {

void RegisterVxTextBoxes(TatLibrary& lib) {
    using namespace dx_vxcore;
    dx_vxcore_text_boxes::BindCustomTextBox(SceneClass(lib, TvxCustomTextBox::StaticClass(), "tvxcontrol"));
    KitClass(lib, TvxTextBox::StaticClass(), "tvxcustomtextbox");
    dx_vxcore_text_boxes::BindNumberBox(SceneClass(lib, TvxNumberBox::StaticClass(), "tvxcustomtextbox"));
    SceneClass(lib, TvxSpinBox::StaticClass(), "tvxcustomtextbox");
    dx_vxcore_text_boxes::BindComboTextBox(SceneClass(lib, TvxComboTextBox::StaticClass(), "tvxcustomtextbox"));
    TatClass* track = SceneClass(lib, TvxComboTrackBar::StaticClass(), "tvxcustomtextbox");
    MainThreadOnly(Property<&TvxComboTrackBar::TrackBar>(track, "TrackBar"));
    SceneClass(lib, TvxTextBoxClearBtn::StaticClass(), "tvxcustomtextbox");
    KitClass(lib, TvxRoundTextBox::StaticClass(), "tvxtextbox");
    KitClass(lib, TvxHudTextBox::StaticClass(), "tvxtextbox");
    KitClass(lib, TvxHudRoundTextBox::StaticClass(), "tvxtextbox");
    KitClass(lib, TvxHudNumberBox::StaticClass(), "tvxnumberbox");
    KitClass(lib, TvxHudSpinBox::StaticClass(), "tvxspinbox");
    TatClass* hudCombo = SceneClass(lib, TvxHudComboTextBox::StaticClass(), "tvxcombotextbox", false);
    MainThreadOnly(Method<&TvxHudComboTextBox::ApplyStyle>(hudCombo, "ApplyStyle"));
    SceneClass(lib, TvxHudComboTrackBar::StaticClass(), "tvxcombotrackbar", false);
}

} // namespace zf
