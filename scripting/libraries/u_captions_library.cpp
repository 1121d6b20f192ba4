// uCaptions: the captions placed on pictures, their list and their file model, for scripts. A caption's
// border rectangle crosses as a record of four integers.

#include "layout/collage/image_caption.h"
#include "layout/collage/positioned_object.h"
#include "platform/script/event_dispatch.h"
#include "platform/script/library.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

namespace u_captions_library {

using namespace model_binding;

// Looks for the script parent from the nearest ancestor upwards, among the classes this library
// has bound so far. The nearest bound ancestor wins whatever the order of binding, but an ancestor
// bound later is not seen, so base classes must be bound before their descendants.
TatClass* BindUnder(TatLibrary& lib, const char* name, TClass cls) {
    for (TClass parent = cls->ClassParent; parent; parent = parent->ClassParent)
        for (const auto& bound : lib.Classes())
            if (bound->RtlClass() == parent) return lib.BindClass(name, bound.get(), cls);
    // No ancestor is bound in this library, so the direct parent is looked up among the scripter's
    // classes. The lookup gives a const pointer and BindClass takes a mutable one, hence the cast.
    return lib.BindClass(name, const_cast<TatClass*>(FindScripterClass(cls->ClassParent)), cls);
}

// Binds the set-up and tear-down names so that a script calling them gets a clear error instead of
// running them a second time on a live object. With tearDown false, BeforeDestruction is not bound
// on this class here.
void SetUpOnly(TatClass* cls, bool tearDown) {
    cls->BindMethod("AfterConstruction", 0, false,
                    [](VM&) { RaiseScriptError("AfterConstruction runs only when the object is made"); });
    if (tearDown)
        cls->BindMethod("BeforeDestruction", 0, false,
                        [](VM&) { RaiseScriptError("BeforeDestruction runs only when the object is freed"); });
}

// A caption's text to expand reaches the routine as a value: what the routine assigns to it stays there.
struct TatuCaptionsDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatuCaptionsDispatcher";
    // The arguments go in the order sender, text, and the vector is dropped after the call without
    // being read back, so the caller's string stays unchanged although it comes in by reference.
    static void RunRoutine(const TScriptRoutineRef& routine, TObject* sender, std::string& text) {
        std::vector<Variant> args{VarFromObject(sender), Variant::FromText(text, varOleStr)};
        routine.RunRoutineWithArgs(args);
    }
};

void Init(TatLibrary& lib) {
    // Comes before the first BindUnder, whose fallback can only find a parent class that is
    // already known to the scripter.
    LoadScripterLibrary("DBXOM");
    SetUpOnly(BindUnder(lib, "TPositionedObject", TPositionedObject::StaticClass()), false);

    TatClass* caption = BindUnder(lib, "TImageCaption", TImageCaption::StaticClass());
    SetUpOnly(caption, true);
    Property<&TImageCaption::Description>(caption, "Description");
    Property<&TImageCaption::Tag, &TImageCaption::SetTag>(caption, "Tag");
    PropOf<TImageCaption>(
        caption, "BorderRect",
        [](TImageCaption* c) {
            // Each read builds a new record, so changing a field of it leaves the caption as it
            // was; the script must assign the record back to BorderRect to move the border.
            const lcl::TRect r = c->BorderRect();
            return TatRecordWrapper::Make({{"Left", r.Left}, {"Top", r.Top}, {"Right", r.Right}, {"Bottom", r.Bottom}});
        },
        [](TImageCaption* c, const Variant& v) {
            // The fields are found by name, and the four values reach the caption in one call, so
            // it never holds a half-changed rectangle. A record of left 10, top 20, right 110 and
            // bottom 70 becomes TRect{10, 20, 110, 70}.
            TatRecordWrapper& w = TatRecordWrapper::Of(v);
            c->SetBorderRect(lcl::TRect{ValueAsInteger(w["Left"]), ValueAsInteger(w["Top"]), ValueAsInteger(w["Right"]),
                                        ValueAsInteger(w["Bottom"])});
        });

    TatClass* captions = BindUnder(lib, "TImageCaptions", TImageCaptions::StaticClass());
    Method<&TImageCaptions::HasRelevantCaptions>(captions, "HasRelevantCaptions");
    Method<&TImageCaptions::EnableAll>(captions, "EnableAll");
    Method<&TImageCaptions::DisableAll>(captions, "DisableAll");
    Method<&TImageCaptions::ToggleEnableStateAll>(captions, "ToggleEnableStateAll");
    BindItems<TImageCaptions, TImageCaption>(captions);

    SetUpOnly(BindUnder(lib, "TImageCaptionModel", TImageCaptionModel::StaticClass()), true);
    // The collage's parse event has the same signature: this one serves it only while nothing else does.
    BindSharedEventType<TCaptionParseEvent, TatuCaptionsDispatcher>(lib, "TCaptionParseTextEvent");

    EnumConstants(lib, {"bsRounded", "bsRectangle", "bsEllipse", "bsNone"});
    EnumConstants(lib, {"olUpperLeft", "olLowerLeft", "olUpperRight", "olLowerRight", "olCentered", "olUpperCentered",
                        "olLowerCentered"});
}

} // namespace u_captions_library

void RegisterUCaptionsLibrary() {
    RegisterBindingLibrary("uCaptions", &u_captions_library::Init);
}

} // namespace zf
