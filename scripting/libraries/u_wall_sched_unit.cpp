// uWallSched: the image model's routines, variables and constants. The program's global objects are never
// replaced from a script: writing one copies the given object's values into the program's own (nil and
// objects of another class are refused). Scripts see password digests, never passwords, and only an
// administrator may change the current user.

#include "effects/effect_kinds.h"
#include "effects/effect_object.h"
#include "framework/element_tree.h"
#include "framework/named_lock.h"
#include "framework/om_service.h"
#include "framework/om_unit.h"
#include "helpers/files/hashes_digests.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/bitmap_graphic.h"
#include "model/file_kinds.h"
#include "model/html_resources.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/sidecars.h"
#include "model/unit_routines.h"
#include "model/users.h"
#include "model/volumes.h"
#include "rtl/string_list.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"
#include "imaging/bitmap32.h"
#include "vector/core/bitmap.h"
#include "vector/core/font.h"
#include "vector/core/canvas.h"
#include "xmp/schema/meta_mappings.h"

namespace zf::wall_sched {

using namespace model_binding;

namespace {

std::string StoreBlankThumbOf(const std::string& folder, std::string& dimensions, int32_t size, int32_t unused1,
                              bool unused2, int32_t color) {
    (void)unused1;
    (void)unused2;
    return StoreBlankThumb(folder, dimensions, size, static_cast<TvxColor>(color));
}

void CenterTextRoutine(VM& vm) {
    vm.SetResult(CenterText(ObjectArg<TvxCanvas>(vm, 0, true), TextArg(vm, 1), IntArg(vm, 2), RectFrom(vm.ArgValue(3))));
}
void CenterTextOnCanvasRoutine(VM& vm) {
    vm.SetResult(CenterTextOnCanvas(ObjectArg<TvxCanvas>(vm, 0, true), ObjectArg<TStrings>(vm, 1, true), IntArg(vm, 2),
                                    RectFrom(vm.ArgValue(3))));
}

// A new graphic for the script, nil for a file that is no supported picture.
void NewGraphicRoutine(VM& vm) {
    TvxBitmap32Gr* graphic = NewGraphic(TextArg(vm, 0));
    if (graphic && !AdoptScriptObject(graphic)) graphic->Free(), graphic = nullptr;
    vm.SetResult(VarFromObject(graphic));
}

// The volume's details are not handed back; the answer tells whether they could be read.
bool VolumeInformationOf(const std::string& path, const Variant& record, bool needSizes) {
    (void)record;
    TVolumeInfo info;
    return VolumeInformation(path, info, needSizes);
}

std::string BuildThumbGUIDOf(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                             int32_t mediumSerial) {
    std::string guid;
    BuildThumbGUID(fileName, mediumType, mediumName, guid, mediumSerial);
    return guid;
}

void SizeForDimensionRoutine(VM& vm) {
    TPoint size;
    SizeForDimension(TextArg(vm, 0), size);
    vm.SetResult(TatRecordWrapper::Make({{"cx", size.X}, {"cy", size.Y}}));
}

TEffectGroup GroupForEffectOf(TEffect effect) {
    return GroupForEffect(effect);
}

} // namespace

void BindUnitRoutines(TatLibrary& lib) {
    Routine<&AllowRAWMetaWriting>(lib, "AllowRAWMetaWriting");
    Routine<&ImageProcessLimit>(lib, "ImageProcessLimit");
    Routine<&AutoRotate>(lib, "AutoRotate");
    Routine<&RawAutoRotate>(lib, "RawAutoRotate");
    Routine<&IsSupportedImageFile>(lib, "IsSupportedImageFile");
    Routine<&IsSupportedNonImageFile>(lib, "IsSupportedNonImageFile");
    Routine<&IsSupportedMusicFile>(lib, "IsSupportedMusicFile");
    Routine<&IsSaveableImageFile>(lib, "IsSaveableImageFile");
    Routine(lib, "EnumJpegsInStream", NotNil<&EnumJpegsInStream>());
    Routine<&UNCFileName>(lib, "UNCFileName");
    Routine<&ReleaseBitmap>(lib, "ReleaseBitmap");
    Routine(lib, "CrossImage", NotNil<&CrossImage>());
    Routine<&StoreBlankThumbOf>(lib, "StoreBlankThumb");
    lib.BindMethod("CenterText", 4, true, &CenterTextRoutine);
    lib.BindMethod("CenterTextOnCanvas", 4, true, &CenterTextOnCanvasRoutine);
    Routine(lib, "ApplyWatermark", NotNil<&ApplyWatermark>());
    Routine(lib, "AddWatermark", NotNil<&AddWatermark>());
    lib.BindMethod("NewGraphic", 1, true, &NewGraphicRoutine);
    Routine<&VolumeInformationOf>(lib, "VolumeInformation");
    Routine<&CalculateTextLength>(lib, "CalculateTextLength");
    Routine(lib, "LogRenameRule", NotNil<&LogRenameRule>());
    Routine<&WideExpandUNCFileName>(lib, "WideExpandUNCFileName");
    Routine<&RegisterNonImageFormats>(lib, "RegisterNonImageFormats");
    Routine<&UnRegisterNonImageFormats>(lib, "UnRegisterNonImageFormats");
    Routine<&SyncStateToInteger>(lib, "SyncStateToInteger");
    Routine<&IntegerToSyncState>(lib, "IntegerToSyncState");
    Routine<&RequestPassword>(lib, "RequestPassword");
    Routine<&GetMediumName>(lib, "GetMediumName");
    Routine(lib, "ResetToneCurve", NotNil<&ResetToneCurve>());
    Routine(lib, "ResetFrameDesign", NotNil<&ResetFrameDesign>());
    Routine(lib, "ResetEffect", NotNil<&ResetEffect>());
    Routine<&BuildThumbGUIDOf>(lib, "BuildThumbGUID");
    Routine<&GroupForEffectOf>(lib, "GroupForEffect");
    Routine(lib, "EffectForRecipeItem", NotNil<&EffectForRecipeItem>());
    Routine(lib, "GroupForRecipeItem", NotNil<&GroupForRecipeItem>());
    lib.BindMethod("SizeForDimension", 1, true, &SizeForDimensionRoutine);
    Routine(lib, "EnumResourcePicture", NotNil<&EnumResourcePicture>());
}

namespace {

// A global object of the program: read as it is; written by copying the given object's values into it.
template <class V>
void ObjectVariable(TatLibrary& lib, const char* name, V*& variable) {
    TClass cls = V::StaticClass();
    lib.AddVariable(
        name, [&variable] { return VarFromObject(variable); },
        [&variable, name, cls](const Variant& v) {
            auto* source = static_cast<V*>(ValueAsObject(v, cls));
            if (!variable) RaiseScriptError(std::string(name) + " has no object to take the values");
            if (source != variable) variable->Assign(source);
        });
}

void ReadOnlyVariable(TatLibrary& lib, const char* name, std::function<Variant()> getter) {
    lib.AddVariable(name, std::move(getter), nullptr);
}

std::string HexDigest(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : SHA256Hash(text)) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The remembered passwords as their SHA-256 digests, in a list that belongs to the script.
Variant PasswordDigests() {
    auto* list = Create<TStringList>();
    if (PasswordList)
        for (int i = 0; i < PasswordList->Count(); ++i)
            list->Add(PasswordList->Names(i) + "=" + HexDigest(PasswordList->ValueFromIndex(i)));
    if (!AdoptScriptObject(list)) {
        list->Free();
        return VarFromObject(nullptr);
    }
    return VarFromObject(list);
}

// Only an administrator (or a program that has signed in nobody) may put another user in place: the new
// current user is a copy of the given one.
void SetCurrentUserFrom(const Variant& v) {
    auto* source = static_cast<TcvUser*>(ValueAsObject(v, TcvUser::StaticClass()));
    TcvUser* current = CurrentUser();
    if (current && !current->IsAdmin()) RaiseScriptError("Only an administrator may change the current user");
    if (source == current) return;
    auto* copy = static_cast<TcvUser*>(CreateInstance(TcvUser::StaticClass()));
    copy->Assign(source);
    SetCurrentUser(copy);
}

Variant UniqueFileNameSettingsValue() {
    const TUniqueFileNameSettings& s = UniqueFileNameSettings;
    return TatRecordWrapper::Make({{"NumberLength", s.NumberLength},
                                   {"PreSeparator", s.PreSeparator},
                                   {"PostSeparator", s.PostSeparator},
                                   {"MultiDottedExtension", static_cast<int32_t>(s.MultiDotted ? 1 : 0)}});
}

void SetUniqueFileNameSettings(const Variant& v) {
    TatRecordWrapper& w = TatRecordWrapper::Of(v);
    TUniqueFileNameSettings s;
    s.NumberLength = ValueAsInteger(w["NumberLength"]);
    s.PreSeparator = VarToStr(w["PreSeparator"]);
    s.PostSeparator = VarToStr(w["PostSeparator"]);
    s.MultiDotted = ValueAsInteger(w["MultiDottedExtension"]) != 0;
    UniqueFileNameSettings = s;
}

} // namespace

void BindUnitVariables(TatLibrary& lib) {
    ReadOnlyVariable(lib, "ThumbCritical", [] { return VarFromObject(ThumbCritical); });
    PlainVariable(lib, "RenameRulesFile", RenameRulesFile);
    PlainVariable(lib, "PreviewMode", PreviewMode);
    PlainVariable(lib, "TravelMode", TravelMode);
    PlainVariable(lib, "DoBreak", DoBreak);
    ObjectVariable(lib, "SupportedMusicExtensions", SupportedMusicExtensions);
    ObjectVariable(lib, "UnSaveableExtensions", UnSaveableExtensions);
    ObjectVariable(lib, "NonImageExtensions", NonImageExtensions);
    ReadOnlyVariable(lib, "OMService", [] { return VarFromObject(OMService); });
    ReadOnlyVariable(lib, "AllEffects", [] { return VarFromObject(AllEffects); });
    lib.AddVariable("CurrentUser", [] { return VarFromObject(CurrentUser()); }, &SetCurrentUserFrom);
    ObjectVariable(lib, "ImageIPTCMapping", ImageIPTCMapping);
    ObjectVariable(lib, "ImageXMPMapping", ImageXMPMapping);
    ObjectVariable(lib, "PublicOptions", PublicOptions);
    lib.AddVariable(
        "PublicThumbSettings", [] { return VarFromObject(PublicThumbSettings); },
        [](const Variant& v) {
            auto* target = dynamic_cast<TPersistent*>(PublicThumbSettings);
            TClass cls = target ? target->ClassType() : TPersistent::StaticClass();
            auto* source = static_cast<TPersistent*>(ValueAsObject(v, cls));
            if (!target) RaiseScriptError("PublicThumbSettings has no object to take the values");
            if (source != target) target->Assign(source);
        });
    PlainVariable(lib, "PublicVerifyOnCopy", PublicVerifyOnCopy);
    PlainVariable(lib, "FullSyncState", FullSyncState);
    PlainVariable(lib, "ThumbInterpolation", ThumbInterpolation);
    ReadOnlyVariable(lib, "PasswordList", &PasswordDigests);
    PlainVariable(lib, "WatermarksFolder", WatermarksFolder);
    PlainVariable(lib, "WaterMarkText", WaterMarkText);
    lib.AddVariable("UniqueFileNameSettings", &UniqueFileNameSettingsValue, &SetUniqueFileNameSettings);
    PlainVariable(lib, "HackedCanonPSSupport", HackedCanonPSSupport);
    PlainVariable(lib, "UNCFileNames", UNCFileNames);
    ObjectVariable(lib, "SupportedExtensions", SupportedExtensions);
    ObjectVariable(lib, "SidecarExtensions", SidecarExtensions);
}

} // namespace zf::wall_sched
