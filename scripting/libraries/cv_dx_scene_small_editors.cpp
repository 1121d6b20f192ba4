// cvDXscene: the up-down arrows, the spinner edit, the time and date boxes, the path check box, the number
// and bitmap combo boxes, the slide show with its images, the round image, the drop target and the
// yin-yang. A combo box's drop-down list is its own: a script reads it and may not put another in its place.

#include <cstdint>
#include <string>

#include "catalog/views/slide_show.h"
#include "catalog/views/time_text_box.h"
#include "controls/bitmap_combo_box.h"
#include "controls/date_time_text.h"
#include "controls/drop_target.h"
#include "controls/number_combo_box.h"
#include "controls/path_check_box.h"
#include "controls/round_image.h"
#include "controls/small_shapes.h"
#include "controls/spinner_edit.h"
#include "controls/up_down.h"
#include "rtl/utf8.h"
#include "scripting/libraries/cv_dx_scene_events.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/combo_box.h"
#include "vector/core/bitmap.h"

namespace zf::cv_dx_scene {

namespace {

// KeyDown(Key, KeyChar, Shift): the key code (its low 16 bits) goes back to the script's variable; the
// character is the first of the text given (none for an empty text) and is not written back.
template <class T>
void KeyDownMember(TatClass* cls) {
    TScriptMethodInfo& m = cls->BindMethod("KeyDown", 3, false, [](VM& vm) {
        auto key = static_cast<uint16_t>(ValueAsInteger(vm.ArgValue(0)));
        const std::string text = vm.ArgValue(1).AsString();
        char32_t keyChar = text.empty() ? U'\0' : Utf8Decode(text, 0).CodePoint;
        const auto shift = TShiftState::FromBits(static_cast<uint32_t>(ValueAsInteger(vm.ArgValue(2))));
        static_cast<T*>(vm.MachineInstance())->KeyDown(key, keyChar, shift);
        vm.WriteBackArg(0, Variant(static_cast<int32_t>(key)));
    });
    m.SetByRefArgs({0, 1});
    MainOnly(m);
}

// A class with Create(AOwner) and Destroy of its own.
template <class T>
TatClass* OwnedControl(TatLibrary& lib, const char* name) {
    TatClass* cls = SceneBindClass(lib, name, T::StaticClass());
    OwnerConstructor<T, TComponent>(cls);
    MainOnly(BindDestroy(cls));
    return cls;
}

void BindSmallEditors(TatLibrary& lib) {
    TatClass* upDown = SceneBindClass(lib, "TvxUpDown", TvxUpDown::StaticClass());
    LifeCycle(upDown);
    SceneMethod<&TvxUpDown::Realign>(upDown, "Realign");
    LifeCycle(SceneBindClass(lib, "TvxSpinnerEdit", TvxSpinnerEdit::StaticClass()));
    LifeCycle(SceneBindClass(lib, "TvxTimeTextBox", TvxTimeTextBox::StaticClass()));
    OwnedControl<TvxMacPathCheckBox>(lib, "TvxMacPathCheckBox");
    LifeCycle(SceneBindClass(lib, "TvxDateTextBox", TvxDateTextBox::StaticClass()));

    using N = TvxNumberComboBox;
    TatClass* number = OwnedControl<N>(lib, "TvxNumberComboBox");
    SceneMethod<&N::Realign>(number, "Realign");
    SceneMethod<&N::DropDown>(number, "DropDown");
    KeyDownMember<N>(number);
    SceneMethod(number, "MouseDown", [](N* self, int32_t button, int32_t shift, float x, float y) {
        self->MouseDown(static_cast<TMouseButton>(button), TShiftState::FromBits(static_cast<uint32_t>(shift)), x, y);
    });
    SceneMethod(number, "DoItemsChanged", [](N* self, TObject*) { self->DoItemsChanged(); });
    SceneMethod<&N::UpdateHotDisplay>(number, "UpdateHotDisplay");
    SceneProp<N>(
        number, "ListBox", [](N* o) { return VarFromObject(o->ListBox()); },
        [](N* o, const Variant& v) {
            if (ValueAsObject(v, TvxComboListBox::StaticClass(), true) != o->ListBox())
                RaiseScriptError("The drop-down list belongs to the box");
        });
    SceneProp<N>(number, "Count", [](N* o) { return Variant(static_cast<int32_t>(o->Count())); });

    using B = TvxComboBitmapBox;
    TatClass* bitmapBox = OwnedControl<B>(lib, "TvxComboBitmapBox");
    SceneMethod<&B::DropDown>(bitmapBox, "DropDown");
    SceneProp<B>(bitmapBox, "Thumb", [](B* o) { return VarFromObject(o->Thumb()); });
}

void BindSlidesAndImages(TatLibrary& lib) {
    LifeCycle(SceneBindClass(lib, "TvxSlideImage", TvxSlideImage::StaticClass()), true, false);

    using S = TvxSlideShow;
    TatClass* show = SceneBindClass(lib, "TvxSlideShow", S::StaticClass());
    LifeCycle(show);
    SceneMethod<&S::Realign>(show, "Realign");
    SceneMethod<&S::Start>(show, "Start");
    SceneMethod<&S::Stop>(show, "Stop");
    SceneMethod<&S::Pause>(show, "Pause");
    SceneMethod<&S::Resume>(show, "Resume");
    SceneMethod<&S::PreviousSlide>(show, "PreviousSlide");
    SceneMethod<&S::NextSlide>(show, "NextSlide");
    SceneProp<S>(show, "Slide1", [](S* o) { return VarFromObject(o->Slide1()); });
    SceneProp<S>(show, "Slide2", [](S* o) { return VarFromObject(o->Slide2()); });
    SceneProperty<&S::SlideIndex, &S::SetSlideIndex>(show, "Index");
    SceneProp<S>(show, "ActiveSlide", [](S* o) { return VarFromObject(o->ActiveSlide()); });
    SceneProperty<&S::Paused, &S::SetPaused>(show, "Paused");

    LifeCycle(SceneBindClass(lib, "TvxRoundImage", TvxRoundImage::StaticClass()));
    TatClass* drop = SceneBindClass(lib, "TvxMacDropTarget", TvxMacDropTarget::StaticClass());
    LifeCycle(drop);
    SceneProp<TvxMacDropTarget>(drop, "TargetObject", [](TvxMacDropTarget* o) { return VarFromObject(o->TargetObject()); });
    LifeCycle(SceneBindClass(lib, "TvxYinYang", TvxYinYang::StaticClass()));
}

} // namespace

void BindSmallEditorsAndSlides(TatLibrary& lib) {
    BindSmallEditors(lib);
    BindSlidesAndImages(lib);
}

void BindSlideShowEvents(TatLibrary& lib) {
    SceneEvent(SceneClass(lib, "tvxslideshow"), "OnLoadNextSlide", &TvxSlideShow::OnLoadNextSlide,
               &TvxSlideShow::SetOnLoadNextSlide);
}

} // namespace zf::cv_dx_scene
