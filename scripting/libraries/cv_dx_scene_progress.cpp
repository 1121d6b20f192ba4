// cvDXscene: the control set's progress rows, boxes and list, the text box, the popup of list rows, the
// information button and the text boxes that offer suggestions and a clear button.

#include "controls/clear_text_box.h"
#include "controls/list_popup.h"
#include "controls/mac_path.h"
#include "controls/mac_text_box.h"
#include "controls/progress_item.h"
#include "controls/progress_list.h"
#include "controls/suggestion_text_box.h"
#include "framework/hashed_string_list.h"
#include "scripting/libraries/cv_dx_scene_input.h"
#include "scripting/libraries/dx_vxcore_parts.h"

namespace zf::cv_dx_scene {

namespace {

// Rows are bound ahead of the boxes that return them. The two AddProgress methods differ for
// scripts: the progress box takes a float share and an animation flag, the list box a whole number
// and no flag.
void BindProgress(TatLibrary& lib) {
    using I = TvxMacProgressItem;
    TatClass* item = SceneBindClass(lib, "TvxMacProgressItem", I::StaticClass());
    LifeCycle(item);
    SceneMethod<&I::Paint>(item, "Paint");
    SceneMethod<&I::Realign>(item, "Realign");
    SceneMethod<&I::Close>(item, "Close");
    SceneMethod<&I::Pause>(item, "Pause");
    SceneMethod<&I::Start>(item, "Start");

    // Registered as a type with no members and no LifeCycle. Scripts reach progress rows through
    // the Items properties of the boxes.
    SceneBindClass(lib, "TvxMacProgressItems", TvxMacProgressItems::StaticClass());

    LifeCycle(SceneBindClass(lib, "TvxMacTextBox", TvxMacTextBox::StaticClass()));

    using B = TvxMacProgressBox;
    TatClass* box = SceneBindClass(lib, "TvxMacProgressBox", B::StaticClass());
    LifeCycle(box);
    // Scripts give the share before the animation flag.
    SceneMethod(box, "AddProgress", [](B* b, std::string text, std::string progressText, float percentage, bool animated) {
        // The last two arguments change places. AddProgress("Copy", "2 of 8", 25, True) in a
        // script becomes AddProgress(text, progressText, true, 25). C++ converts silently between
        // bool and float, so passing them in script order would compile and give a share of 1 with
        // the wrong flag.
        return b->AddProgress(text, progressText, animated, percentage);
    });
    SceneItems<B>(box, "Items", [](B* b, int i) { return VarFromObject(b->ProgressItems(i)); });

    TatClass* multi = SceneBindClass(lib, "TvxMultiProgressBox", TvxMultiProgressBox::StaticClass());
    LifeCycle(multi);
    // The script name repeats the C++ name, lower-case first letter included.
    SceneProperty<&TvxMultiProgressBox::xomProgressEnabled, &TvxMultiProgressBox::SetxomProgressEnabled>(
        multi, "xomProgressEnabled");

    using L = TvxMacProgressListBox;
    TatClass* list = SceneBindClass(lib, "TvxMacProgressListBox", L::StaticClass());
    LifeCycle(list);
    SceneMethod<&L::Paint>(list, "Paint");
    SceneMethod<&L::IsMinimized>(list, "IsMinimized");
    SceneMethod<&L::Realign>(list, "Realign");
    SceneMethod(list, "AddProgress", [](L* l, std::string text, std::string progressText, int32_t percentage) {
        // The script's whole number is widened to the float the list box expects, so 40 arrives as
        // 40.0. Fractions of a percent cannot be passed through this integer parameter.
        return l->AddProgress(text, progressText, static_cast<float>(percentage));
    });
    SceneMethod<&L::ItemCount>(list, "ItemCount");
    SceneItems<L>(list, "Items", [](L* l, int i) { return VarFromObject(l->Items(i)); });
}

// The popup is built and destroyed like the list box: an owner at construction, and MainOnly
// around destroy.
void BindListPopup(TatLibrary& lib) {
    using P = TvxMacPopup;
    TatClass* cls = SceneBindClass(lib, "TvxMacPopup", P::StaticClass());
    OwnerConstructor<P, TComponent>(cls);
    MainOnly(BindDestroy(cls));
    SceneMethod<&P::ItemClass>(cls, "ItemClass");
    SceneMethod<&P::AddObject>(cls, "AddObject");
    SceneMethod<&P::Popup>(cls, "Popup");
    SceneMethod<&P::SetFocus>(cls, "SetFocus");
    // Count is a method here, whereas the list box binds its Count as a property.
    SceneMethod<&P::Count>(cls, "Count");
    SceneMethod<&P::Clear>(cls, "Clear");
    SceneProperty<&P::SelectedItem, &P::SetSelectedItem>(cls, "SelectedItem");

    LifeCycle(SceneBindClass(lib, "TvxInfoButton", TvxInfoButton::StaticClass()));
}

// KeyDown and KeyUp go through SceneKeyMethod instead of SceneMethod, as the mouse methods of the
// list box have helpers of their own. The clear box binds KeyUp alone.
void BindSuggestionBoxes(TatLibrary& lib) {
    using S = TvxMacSuggestionTextBox;
    TatClass* box = SceneBindClass(lib, "TvxMacSuggestionTextBox", S::StaticClass());
    LifeCycle(box);
    SceneKeyMethod<S, &S::KeyDown>(box, "KeyDown");
    SceneKeyMethod<S, &S::KeyUp>(box, "KeyUp");
    SceneMethod<&S::ShowSuggestions>(box, "ShowSuggestions");
    SceneMethod<&S::HideSuggestions>(box, "HideSuggestions");
    // With no setter, a script works on the suggestions object the box already has and cannot
    // replace it.
    SceneProperty<&S::Suggestions>(box, "Suggestions");

    SceneBindClass(lib, "TvxMacSuggestionRoundTextBox", TvxMacSuggestionRoundTextBox::StaticClass());

    using C = TvxMacRoundTextClear;
    TatClass* clear = SceneBindClass(lib, "TvxMacRoundTextClear", C::StaticClass());
    LifeCycle(clear);
    // The C++ rectangle is turned into the script's rectangle value. DrawCaretOnCanvas does the
    // reverse with RectFromScript.
    SceneMethod(clear, "ContentRect", [](C* c) { return vx_records::RectToScript(c->ContentRect()); });
    SceneMethod<&C::Realign>(clear, "Realign");
    SceneMethod<&C::Paint>(clear, "Paint");
    SceneMethod<&C::SetBounds>(clear, "SetBounds");
    SceneMethod<&C::SetFocus>(clear, "SetFocus");
    SceneKeyMethod<C, &C::KeyUp>(clear, "KeyUp");
}

} // namespace

// Follows the rule that parents are bound before their descendants. Moving a group also changes
// the order in which scripts see its classes.
void BindProgressAndSuggestions(TatLibrary& lib) {
    BindProgress(lib);
    BindListPopup(lib);
    BindSuggestionBoxes(lib);
}

} // namespace zf::cv_dx_scene
