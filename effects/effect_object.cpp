#include "effects/effect_object.h"

#include "effects/redate_settings.h"
#include "effects/rename_settings.h"
#include "effects/resize_settings.h"
#include "effects/save_settings.h"
#include "framework/element_tree.h"
#include "framework/filer.h"
#include "framework/om_class.h"
#include "helpers/files/hot_spots.h"
#include "imaging/adjust/stored_path.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/auto_level_colors.h"
#include "imaging/formats/icc_settings.h"
#include "model/image_details.h"
#include "model/image_item.h"
#include "model/iptc_tags.h"
#include "rtl/string_utils.h"
#include "rtl/typinfo.h"

namespace zf {

// These names are how streams, GetObjectProp and sorting reach the values. The tolerant reader
// passes over names it does not know, so a renamed property would lose its stored value without an
// error.
ZF_PUBLISHED(TEffectObject) {
    using T = TEffectObject;
    c.Property("Effect", &T::Effect, &T::SetEffect);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("EffectValue", &T::EffectValue, &T::SetEffectValue);
    c.Property("EffectValue2", &T::EffectValue2, &T::SetEffectValue2);
    c.Property("EffectValue3", &T::EffectValue3, &T::SetEffectValue3);
    c.Property("EffectValue4", &T::EffectValue4, &T::SetEffectValue4);
    c.Property("EffectValue5", &T::EffectValue5, &T::SetEffectValue5);
    c.Property("EffectBoolValue", &T::EffectBoolValue, &T::SetEffectBoolValue);
    c.Property("EffectBoolValue2", &T::EffectBoolValue2, &T::SetEffectBoolValue2);
    c.Property("EffectStrValue", &T::EffectStrValue, &T::SetEffectStrValue);
    // The kind is stated because the C++ string type alone does not mark the property as a wide
    // string.
    c.Property("EffectWideStrValue", &T::EffectWideStrValue, &T::SetEffectWideStrValue).Kind(tkWString);
    c.Property("EffectRectLeft", &T::EffectRectLeft, &T::SetEffectRectLeft);
    c.Property("EffectRectTop", &T::EffectRectTop, &T::SetEffectRectTop);
    c.Property("EffectRectRight", &T::EffectRectRight, &T::SetEffectRectRight);
    c.Property("EffectRectBottom", &T::EffectRectBottom, &T::SetEffectRectBottom);
    c.Property("EffectFloatRectLeft", &T::EffectFloatRectLeft, &T::SetEffectFloatRectLeft);
    c.Property("EffectFloatRectTop", &T::EffectFloatRectTop, &T::SetEffectFloatRectTop);
    c.Property("EffectFloatRectRight", &T::EffectFloatRectRight, &T::SetEffectFloatRectRight);
    c.Property("EffectFloatRectBottom", &T::EffectFloatRectBottom, &T::SetEffectFloatRectBottom);
    // Has no setter, as the name follows from Effect. InitEffectCaptions sorts AllEffects by it.
    c.Property("_EffectName", &T::_EffectName).Kind(tkWString);
    c.Property("Color", &T::Color, &T::SetColor);
    c.Property("WindDirection", &T::WindDirection, &T::SetWindDirection);
    c.Property("EffectToneCurve", &T::EffectToneCurve, &T::SetEffectToneCurve);
    c.Property("AutoLevelColors", &T::AutoLevelColors, &T::SetAutoLevelColors);
    c.Property("ResizeSettings", &T::ResizeSettings, &T::SetResizeSettings);
    c.Property("EffectFrameDesign", &T::EffectFrameDesign, &T::SetEffectFrameDesign);
    c.Property("EffectPath", &T::EffectPath, &T::SetEffectPath);
    c.Property("SaveSettings", &T::SaveSettings, &T::SetSaveSettings);
    c.Property("RenameSettings", &T::RenameSettings, &T::SetRenameSettings);
    c.Property("RedateSettings", &T::RedateSettings, &T::SetRedateSettings);
    c.Property("GEOSettings", &T::GEOSettings, &T::SetGEOSettings);
    c.Property("Properties", &T::Properties, &T::SetProperties);
    c.Property("ICSSettings", &T::ICSSettings, &T::SetICSSettings);
    c.Property("EffectSettings", &T::EffectSettings, &T::SetEffectSettings);
    c.Property("EffectRecipe", &T::EffectRecipe, &T::SetEffectRecipe);
    c.Property("EffectTitle", &T::EffectTitle, &T::SetEffectTitle);
    c.Property("Opacity", &T::Opacity, &T::SetOpacity);
    c.Property("BlendMode", &T::BlendMode, &T::SetBlendMode);
}
ZF_IMPLEMENT_CLASS(TEffectObjects)

void TEffectObject::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FResizeSettings = Create<TResizeSettings>(nullptr);
    // The GUIDs here are constants, so the same settings object has the same id in each new step.
    FResizeSettings->SetGUID("{6FF64657-C2C1-4409-9BC1-AF9F30F771FA}");
    FEffectPath = Create<TcvPath>();
    FEffectPath->SetGUID("{FA694B89-2453-4025-8A53-440E70EDC4E3}");
    FAutoLevelColors = Create<TAutoLevelColorValues>();
    FAutoLevelColors->SetGUID("{67964E05-C340-4C96-972E-AFA721E3F07E}");
    FSaveSettings = Create<TSaveSettings>(nullptr);
    FSaveSettings->SetGUID("{24670E92-719F-4BEC-96A1-8701CDCF9382}");
    FSaveSettings->ICMSettings()->SetGUID("{55453BAF-F902-49AD-8FBD-E2583873B6B2}");
    // Made through the helper because ResetEffect frees this object, and a later one must get the
    // same ids.
    ProvideProperties();
    FICSSettings = Create<TICSSettings>();
    FICSSettings->SetGUID("{D6E5ADC3-58C5-4ABF-A944-AFA1F1789529}");
    FRenameSettings = Create<TRenameSettings>(nullptr);
    FRedateSettings = Create<TRedateSettings>(nullptr);
    FGEOSettings = Create<TcvElement>();
    FEffectToneCurve = Create<TToneCurve>();
    FEffectSettings = Create<TcvElement>();
    // With a null value SetHeld makes the object if its class is registered and otherwise leaves
    // the field null without raising. A step can thus be built before the classes are there.
    SetHeld(FEffectTitle, EffectTitleClassName, nullptr);
    SetHeld(FEffectFrameDesign, EffectFrameDesignClassName, nullptr);
    SetHeld(FEffectRecipe, EffectRecipeClassName, nullptr);
}

void TEffectObject::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    // Each object made in AfterConstruction or later has to be freed here. Some fields can be null
    // by now: the three held by class name, and FProperties after ResetEffect.
    FreeAndNil(FResizeSettings);
    FreeAndNil(FEffectPath);
    FreeAndNil(FAutoLevelColors);
    FreeAndNil(FSaveSettings);
    FreeAndNil(FProperties);
    FreeAndNil(FICSSettings);
    FreeAndNil(FRenameSettings);
    FreeAndNil(FRedateSettings);
    FreeAndNil(FGEOSettings);
    FreeAndNil(FEffectToneCurve);
    FreeAndNil(FEffectSettings);
    FreeAndNil(FEffectTitle);
    FreeAndNil(FEffectFrameDesign);
    FreeAndNil(FEffectRecipe);
}

namespace {
[[noreturn]] void ClassNotFound(const char* className) {
    throw EClassNotFound(std::string("Class \"") + className + "\" not found");
}

// Object-model objects copy through their own Assign (the persistent one does not know them).
void AssignInto(TPersistent* target, TPersistent* value) {
    // Without a value nothing is copied and the target keeps its contents; copying an object onto
    // itself is skipped too.
    if (!target || !value || target == value) return;
    // Both sides must be object-model objects for their own Assign to be used; a mixed pair goes
    // through the persistent one.
    auto* to = dynamic_cast<TOMObject*>(target);
    auto* from = dynamic_cast<TOMObject*>(value);
    if (to && from)
        to->Assign(from);
    else
        target->Assign(value);
}

// The class comes from a registry lookup by name or from another object, so its ancestry is
// checked before the static_cast relies on it. The new object belongs to the caller.
TPersistent* MakeHeld(TClass cls) {
    if (!cls->InheritsFrom(TPersistent::StaticClass()))
        throw EInvalidCast("A step cannot hold a " + cls->ClassName);
    return static_cast<TPersistent*>(CreateInstance(cls));
}
} // namespace

// Copies value into the field, making the object first if needed. With no class to be found, a
// null value passes quietly, as during construction, while a real value raises, so it is not
// dropped unnoticed.
void TEffectObject::SetHeld(TPersistent*& field, const char* className, TPersistent* value) {
    if (!field) {
        // A value of the class says the class exists even where nobody registered it.
        TClass cls = GetClass(className);
        if (!cls && value && value->ClassName() == className) cls = value->ClassType();
        if (!cls) {
            if (value) ClassNotFound(className);
            return;
        }
        field = MakeHeld(cls);
        // Three fields share this code; the address tells whether the one just made is the frame
        // design, which alone needs its ids set.
        if (&field == &FEffectFrameDesign) IdentifyFrameDesign(field);
    }
    AssignInto(field, value);
}

namespace {

// Stand-ins for a held object whose class is not registered. They have nothing to write, and refuse to be
// read into: the tolerant stream reader passes over an unknown property, and a title or design dropped that
// way would be lost without a word.
class TUnregisteredHeld : public TPersistent {
    ZF_CLASS(TUnregisteredHeld, TPersistent)
public:
    TUnregisteredHeld() = default;
    explicit TUnregisteredHeld(const char* className) : FClassName(className) {}

protected:
    // Runs for writers as well as readers. A writer passes through with nothing written; a reader
    // means that stored data is waiting for the absent class, so it raises.
    void DefineProperties(TFiler* filer) override {
        if (dynamic_cast<TReader*>(filer)) ClassNotFound(FClassName);
    }

private:
    // Just the pointer is kept, so the text must outlive the object; StandIn passes the class name
    // constants.
    const char* FClassName = "";
};

// The recipe streams as a list; an item read into its stand-in raises.
class TUnregisteredRecipeItem : public TCollectionItem {
    ZF_CLASS(TUnregisteredRecipeItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    // Raises as soon as the reader creates an item, so a stored recipe without items can still be
    // read.
    void AfterConstruction() override { ClassNotFound(EffectRecipeClassName); }
};

class TUnregisteredRecipe : public TCollection {
    ZF_CLASS(TUnregisteredRecipe, TCollection)
public:
    // Naming the item class makes the collection create items that raise.
    TUnregisteredRecipe() : TCollection(TUnregisteredRecipeItem::StaticClass()) {}
};

ZF_IMPLEMENT_CLASS(TUnregisteredHeld)
ZF_IMPLEMENT_CLASS(TUnregisteredRecipeItem)
ZF_IMPLEMENT_CLASS(TUnregisteredRecipe)

TPersistent* StandIn(const char* className) {
    static TUnregisteredHeld title(EffectTitleClassName), design(EffectFrameDesignClassName);
    static TUnregisteredRecipe recipe;
    if (className == EffectTitleClassName) return &title;
    if (className == EffectFrameDesignClassName) return &design;
    return &recipe;
}

} // namespace

bool IsUnregisteredHeld(const TPersistent* held) {
    return !held || dynamic_cast<const TUnregisteredHeld*>(held) || dynamic_cast<const TUnregisteredRecipe*>(held);
}

// Makes the object on first use when its class was registered after the step was built. That is
// why a const method fills in the field.
TPersistent* TEffectObject::Held(TPersistent*& field, const char* className) const {
    if (!field) {
        TClass cls = GetClass(className);
        if (!cls) return StandIn(className);
        field = MakeHeld(cls);
        if (&field == &FEffectFrameDesign) IdentifyFrameDesign(field);
    }
    return field;
}

// Gives the design and its two lists one common id. A design that is not an object-model object is
// left as it is.
void TEffectObject::IdentifyFrameDesign(TPersistent* design) {
    auto* object = dynamic_cast<TOMObject*>(design);
    if (!object) return;
    object->SetGUID(EffectFrameDesignGUID);
    // The class of the design is not known here, so its lists are reached by property name; the
    // cast passes over a result that is no list.
    for (const char* list : {"Framers", "Captions"})
        if (auto* held = dynamic_cast<TOMClass*>(GetObjectProp(design, list))) held->SetGUID(EffectFrameDesignGUID);
}

// Like the next two setters, raises EClassNotFound when there is a value but no class to make the
// copy from.
void TEffectObject::SetEffectTitle(TPersistent* value) { SetHeld(FEffectTitle, EffectTitleClassName, value); }
void TEffectObject::SetEffectFrameDesign(TPersistent* value) {
    SetHeld(FEffectFrameDesign, EffectFrameDesignClassName, value);
}
void TEffectObject::SetEffectRecipe(TPersistent* value) { SetHeld(FEffectRecipe, EffectRecipeClassName, value); }

void TEffectObject::Assign(TOMObject* source) {
    // The base copies into held objects only; one this step lacks is made first.
    if (auto* from = dynamic_cast<TEffectObject*>(source); from && from != this) {
        // The class is taken from the source's own object, so copying works even if that class is
        // not registered.
        if (!FEffectTitle && from->FEffectTitle) FEffectTitle = MakeHeld(from->FEffectTitle->ClassType());
        if (!FEffectFrameDesign && from->FEffectFrameDesign) {
            FEffectFrameDesign = MakeHeld(from->FEffectFrameDesign->ClassType());
            IdentifyFrameDesign(FEffectFrameDesign);
        }
        if (!FEffectRecipe && from->FEffectRecipe) FEffectRecipe = MakeHeld(from->FEffectRecipe->ClassType());
    }
    TCVAObject::Assign(source);
}

void TEffectObject::SetEffect(TEffect value) {
    FEffect = value;
    // Follows from the kind, which is why the kind should be changed through this setter. Reading
    // a stream also comes here, through the published property.
    FImageEffect = IsAdjustmentEffect(value);
}

// A kind above the last one gives an empty name instead of reading past the caption array.
std::string TEffectObject::_EffectName() const { return FEffect < EffectCount ? EffectCaptions[FEffect] : ""; }

// Tells whether the step needs the picture loaded. The item matters just for the two rotations and
// may be null.
bool TEffectObject::NeedsLoading(TImageItem* item) const {
    switch (FEffect) {
    case efQuickRotateLeft:
    case efQuickRotateRight:
    case efScript: return false;
    case efRotateRight:
    case efRotateLeft:
        // With the flag set, efRotateRight needs no loading for a JPEG but does for a PNG. Without
        // an item the flag alone decides.
        if (item && !item->IsJpeg()) return true;
        return !FEffectBoolValue;
    // Relies on the order of TEffect: all kinds from efRename to efLoad work without loading. A
    // new kind placed between them falls under this rule, one placed elsewhere needs loading.
    default: return !(FEffect >= efRename && FEffect <= efLoad);
    }
}

namespace {
template <class T>
void CopyInto(T* target, T* value) {
    // Shared by the setters below: null and self-assignment change nothing, and otherwise contents
    // are copied, so the caller keeps its object.
    if (target && value && value != target) target->Assign(value);
}
} // namespace

void TEffectObject::SetEffectToneCurve(TToneCurve* value) { CopyInto(FEffectToneCurve, value); }
void TEffectObject::SetAutoLevelColors(TAutoLevelColorValues* value) { CopyInto(FAutoLevelColors, value); }
void TEffectObject::SetResizeSettings(TResizeSettings* value) { CopyInto(FResizeSettings, value); }
void TEffectObject::SetEffectPath(TcvPath* value) { CopyInto(FEffectPath, value); }
void TEffectObject::SetSaveSettings(TSaveSettings* value) { CopyInto(FSaveSettings, value); }
void TEffectObject::SetRenameSettings(TRenameSettings* value) { CopyInto(FRenameSettings, value); }
void TEffectObject::SetRedateSettings(TRedateSettings* value) { CopyInto(FRedateSettings, value); }
void TEffectObject::SetGEOSettings(TcvElement* value) { CopyInto(FGEOSettings, value); }
void TEffectObject::SetICSSettings(TICSSettings* value) { CopyInto(FICSSettings, value); }
void TEffectObject::SetEffectSettings(TcvElement* value) { CopyInto(FEffectSettings, value); }

void TEffectObject::SetProperties(TImageDetail* value) {
    // Null is tested first because ProvideProperties would otherwise create the object for
    // nothing.
    if (value) CopyInto(ProvideProperties(), value);
}

// Returns the existing details or makes them with their fixed ids, so construction and a set after
// ResetEffect give the same result.
TImageDetail* TEffectObject::ProvideProperties() {
    if (!FProperties) {
        FProperties = Create<TImageDetail>(nullptr);
        FProperties->SetGUID("{0537F449-D84D-40F0-B0C2-9F56B0D34687}");
        FProperties->IPTCTags()->SetGUID("{465A967E-5ADB-45DA-9843-ABE6BC3F651E}");
    }
    return FProperties;
}

TEffectObjects::TEffectObjects(TPersistent* owner, const std::string& name)
    : TCVAClass(TEffectObject::StaticClass(), owner, name) {}

TEffectObject* TEffectObjects::Items(int index) const {
    TObject* item = TCVAClass::Items(index);
    // A null from the base is passed on, while an item of another class raises before the
    // static_cast is reached.
    if (item && !dynamic_cast<TEffectObject*>(item)) throw EInvalidCast("Invalid class typecast");
    return static_cast<TEffectObject*>(item);
}

bool TEffectObjects::NeedsLoading(TImageItem* item) const {
    // Disabled steps do not count, and the first enabled one that needs the picture settles it.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Enabled() && Items(i)->NeedsLoading(item)) return true;
    return false;
}

TEffectObject* TEffectObjects::AddEffect(TEffect effect) {
    auto* step = static_cast<TEffectObject*>(Add());
    step->SetEffect(effect);
    return step;
}

// Returns the first step of that kind, disabled ones included, or null. The step stays the list's
// own.
TEffectObject* TEffectObjects::FindEffect(TEffect effect) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Effect() == effect) return Items(i);
    return nullptr;
}

// Compares with the translated caption, ignoring case, so a caption kept from before a change of
// language may no longer be found.
TEffectObject* TEffectObjects::FindEffectNamed(const std::string& caption) const {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->_EffectName(), caption)) return Items(i);
    return nullptr;
}

// Copies the steps whose adjustment flag equals imageEffects. The target is not emptied first and
// should be another list, since Count() is read again in each round.
void TEffectObjects::EnumImageEffects(bool imageEffects, TEffectObjects* target) const {
    if (!target) return;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ImageEffect() == imageEffects) Items(i)->CopyTo(target, false);
}

// Calls with true and then false split the list into two parts, each in the old order. Unlike the
// list's NeedsLoading, this does not check Enabled, so disabled steps are copied too.
void TEffectObjects::EnumNeedloading(TImageItem* item, bool needsLoading, TEffectObjects* target) const {
    if (!target) return;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->NeedsLoading(item) == needsLoading) Items(i)->CopyTo(target, false);
}

// Gives the step and its rename and redate settings constant ids, clears the stored dates and
// drops the image details. Pointers obtained earlier from Properties() are dead afterwards.
void ResetEffect(TEffectObject* step) {
    if (!step) return;
    step->SetGUID("{0444CA8A-2680-476A-9D8C-13238056D947}");
    step->RenameSettings()->SetGUID("{0444CA8A-2680-476A-9D8C-13238056D947}");
    TRedateSettings* redate = step->RedateSettings();
    redate->SetGUID("{E70C3D96-AB53-4F72-8E6E-184AEC1FFF73}");
    redate->SetFileDate(0);
    redate->SetExifDateTime(0);
    redate->SetFileTime(0);
    FreeAndNil(step->FProperties);
    ResetFrameDesign(step->FEffectFrameDesign); // none while its class is not registered
    ResetToneCurve(step->EffectToneCurve());
}

namespace {
// Items and lists have separate base classes with a SetGUID each, so both are tried. Null or any
// other class is passed over, which lets callers hand in a property unchecked.
void SetGUIDOf(TObject* object, const char* guid) {
    if (auto* item = dynamic_cast<TOMObject*>(object))
        item->SetGUID(guid);
    else if (auto* list = dynamic_cast<TOMClass*>(object))
        list->SetGUID(guid);
}
} // namespace

// Sets one id each for the design and its three lists, then resets the steps inside each framer.
// Goes by property names because the classes are not known here.
void ResetFrameDesign(TPersistent* design) {
    if (!design) return;
    SetGUIDOf(design, "{2C36DB5E-E252-4A0C-A0C1-6B009C093073}");
    SetGUIDOf(GetObjectProp(design, "Framers"), "{6756F141-F194-4841-9F31-523CA0338A8D}");
    SetGUIDOf(GetObjectProp(design, "Captions"), "{FC15E19B-D6F1-4A27-8768-28A0DFBC93D5}");
    SetGUIDOf(GetObjectProp(design, "Watermarks"), "{95C7B847-E7EC-4290-ABAD-D516BAEC5430}");
    // The list was addressed as a TOMClass for its id; walking through it needs its collection
    // side. If the cast gives null, the loop below does not start.
    auto* framers = dynamic_cast<TCollection*>(GetObjectProp(design, "Framers"));
    for (int i = 0; framers && i < framers->Count(); ++i) {
        TObject* framer = framers->Items(i);
        // Calls back into ResetEffect, which resets that step's own frame design in turn. The
        // recursion ends at a step without a design or a design without framers.
        ResetEffect(dynamic_cast<TEffectObject*>(GetObjectProp(framer, "Effect")));
        TObject* accent = GetObjectProp(framer, "AccentFramer");
        SetGUIDOf(accent, "{B855C520-3B27-4483-BAEE-C35507168E5E}");
        // SetGUIDOf accepts null, but reading a property needs an object, so a framer without an
        // accent is skipped here.
        if (accent) ResetEffect(dynamic_cast<TEffectObject*>(GetObjectProp(accent, "Effect")));
    }
}

} // namespace zf
