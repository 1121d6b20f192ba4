// cvDXframes: the program's dialog frames for scripts. A script prepares a frame form's button row, shows it
// modally, finishes it with a result and keeps its own values on the form (the tag properties). The tag
// objects are plain references: the form never frees them. Everything here touches windows, so it runs on
// the main thread only.
#include <cstdint>
#include <string>

#include "controls/frame_form.h"
#include "platform/lcl/forms.h"
#include "platform/script/gui/binding_kit.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "scripting/libraries/program_libraries.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

namespace cv_dx_frames_library {

using namespace script_bind;

namespace {

// The nearest class of the kit or the forms that a loaded library binds; the frames' own parents are
// bound by the scene library when it is there.
TatClass* BoundAncestor(TClass cls) {
    for (const char* library : {"dx_vxcore", "Controls", "Forms"}) LoadScripterLibrary(library);
    return const_cast<TatClass*>(FindScripterClass(cls));
}

template <auto Get, auto Set = nullptr>
void MainProperty(TatClass* cls, const std::string& name) {
    TScriptPropertyInfo& p = Property<Get, Set>(cls, name);
    p.Getter = script_gui::GetOnMain(std::move(p.Getter));
    if (p.Setter) p.Setter = script_gui::SetOnMain(std::move(p.Setter));
}

// Bits 0 to 11 name the buttons; the higher bits of the low word name none.
void PrepareModal(TvxFrameForm* form, int32_t buttons) {
    form->PrepareModal(TMsgDlgButtons::FromBits(static_cast<uint32_t>(buttons) & 0xFFFu));
}

void BindFrameForm(TatLibrary& lib) {
    using F = TvxFrameForm;
    TatClass* c = lib.BindClass("TvxFrameForm", BoundAncestor(TForm::StaticClass()), F::StaticClass());
    bindlib::BindSetUpTearDown(c);
    MainThreadOnly(Method(c, "PrepareModal", &PrepareModal));
    MainThreadOnly(Method(c, "ShowModal", [](F* self) { return static_cast<int32_t>(self->ShowModal()); }));
    MainThreadOnly(Method<&F::IsModal>(c, "IsModal"));
    MainThreadOnly(Method(c, "Finalize", [](F* self, int32_t result) { self->Finalize(result); }));
    MainProperty<&F::Scene>(c, "Scene");
    MainProperty<&F::Frame>(c, "Frame");
    MainProperty<&F::Background>(c, "Background");
    MainProperty<&F::ModalPanel>(c, "ModalPanel");
    MainProperty<&F::TagFloat, &F::SetTagFloat>(c, "TagFloat");
    MainProperty<&F::TagString, &F::SetTagString>(c, "TagString");
    MainProperty<&F::TagObject, &F::SetTagObject>(c, "TagObject");
    MainProperty<&F::TagObject2, &F::SetTagObject2>(c, "TagObject2");
    MainProperty<&F::TagObject3, &F::SetTagObject3>(c, "TagObject3");
    MainProperty<&F::TagObject4, &F::SetTagObject4>(c, "TagObject4");
    MainProperty<&F::IsEmbedded>(c, "IsEmbedded");
    MainProperty<&F::ModalResultForReturnKey, &F::SetModalResultForReturnKey>(c, "ModalResultForReturnKey");
    MainProperty<&F::ModalResultForEscapeKey, &F::SetModalResultForEscapeKey>(c, "ModalResultForEscapeKey");
}

void BindFrameFormFrame(TatLibrary& lib) {
    using F = TvxFrameFormFrame;
    TatClass* c = lib.BindClass("TvxFrameFormFrame", BoundAncestor(TvxFrame::StaticClass()), F::StaticClass());
    bindlib::BindSetUpTearDown(c);
    MainThreadOnly(Method<&F::FreeForm>(c, "FreeForm"));
    MainThreadOnly(Method(c, "FinalizeForm", [](F* self, int32_t result) { self->FinalizeForm(result); }));
    MainThreadOnly(Method<&F::Reset>(c, "Reset"));
    MainProperty<&F::FrameForm>(c, "FrameForm");
}

void Init(TatLibrary& lib) {
    lib.BindClass("TvxFrameScene", BoundAncestor(TvxScene::StaticClass()), TvxFrameScene::StaticClass());
    BindFrameForm(lib);
    BindFrameFormFrame(lib);
    lib.BindConstant("WM_MODAL_STARTED", static_cast<int32_t>(WM_MODAL_STARTED));
    lib.BindConstant("WM_MODAL_RESULT", static_cast<int32_t>(WM_MODAL_RESULT));
}

} // namespace
} // namespace cv_dx_frames_library

void RegisterCvDXframesLibrary() {
    RegisterBindingLibrary("cvDXframes", cv_dx_frames_library::Init);
}

} // namespace zf
