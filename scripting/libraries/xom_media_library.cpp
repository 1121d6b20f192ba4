// xomMedia: the volumes files lie on and the media cache, for scripts. Volume readings cross as record
// wrappers; changing one changes nothing in the program until it is handed to a routine that stores it.
#include "framework/element_tree.h"
#include "model/volumes.h"
#include "platform/script/runtime_library_kit.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

namespace xom_media_library {

using namespace rtlib;

// Fields this system does not read from a volume (component length, flags, volume type, bitmap) cross
// as 0 and nil, so that scripts find every field of the record.
Variant WrapVolume(const TVolumeInfo& info) {
    return TatRecordWrapper::Make({{"VolumeName", info.VolumeName},
                                   {"VolumeSerialNumber", info.Serial},
                                   {"MaximumComponentLength", 0},
                                   {"FileSystemFlags", 0},
                                   {"FileSystemName", info.FileSystem},
                                   {"VolumeType", 0},
                                   {"MediumType", static_cast<int32_t>(info.Kind)},
                                   {"TotalSize", info.TotalSize},
                                   {"FreeSpace", info.FreeSpace},
                                   {"ReadOnly", info.ReadOnly},
                                   {"Ejectable", info.Ejectable},
                                   {"Bitmap", Variant()},
                                   {"Path", info.Path}});
}

// The properties of a volume's element form, in their order.
constexpr const char* kElementFields[] = {"VolumeName", "VolumeSerialNumber", "MaximumComponentLength", "FileSystemFlags",
                                          "FileSystemName", "VolumeType", "MediumType", "TotalSize", "FreeSpace",
                                          "ReadOnly", "Ejectable", "Path"};

// A wrapper's fields copied into a record; an empty variable gives an empty record.
TVolumeInfo VolumeArg(VM& vm, int i) {
    TVolumeInfo info;
    const Variant& v = vm.ArgValue(i);
    if (VarIsEmpty(v) || VarIsNull(v)) return info;
    TatRecordWrapper& w = TatRecordWrapper::Of(v);
    info.VolumeName = VarToStr(w["VolumeName"]);
    info.Serial = ValueAsInteger(w["VolumeSerialNumber"]);
    info.FileSystem = VarToStr(w["FileSystemName"]);
    int kind = ValueAsInteger(w["MediumType"]);
    info.Kind = kind == mtSwapable ? mtSwapable : kind == mtMTP ? mtMTP : mtFixed;
    info.TotalSize = w["TotalSize"].AsInt64();
    info.FreeSpace = w["FreeSpace"].AsInt64();
    info.ReadOnly = w["ReadOnly"].AsBoolean();
    info.Ejectable = w["Ejectable"].AsBoolean();
    info.Path = VarToStr(w["Path"]);
    return info;
}

void Init(TatLibrary& lib) {
    // Starts from the record the script passed, so fields the cache does not set keep their values.
    Fn(lib, "FindDriveInMediaCache", 3, [](VM& vm) {
        TVolumeInfo info = VolumeArg(vm, 1);
        bool success = vm.ArgValue(2).AsBoolean();
        vm.SetResult(FindDriveInMediaCache(Str(vm, 0), info, success));
        vm.WriteBackArg(1, WrapVolume(info));
        vm.WriteBackArg(2, Variant(success));
    }).SetByRefArgs({1, 2});
    Fn(lib, "FindSerialInMediaCache", 3, [](VM& vm) {
        std::string drive = Str(vm, 1);
        TVolumeInfo info = VolumeArg(vm, 2);
        vm.SetResult(FindSerialInMediaCache(static_cast<uint32_t>(vm.ArgValue(0).AsInt64()), drive, info));
        vm.WriteBackArg(1, Variant(drive));
        vm.WriteBackArg(2, WrapVolume(info));
    }).SetByRefArgs({1, 2});
    Fn(lib, "AddDriveToMediaCache", 3, [](VM& vm) {
        AddDriveToMediaCache(Str(vm, 0), VolumeArg(vm, 1), vm.ArgValue(2).AsBoolean());
        vm.SetResult(0);
    });
    Proc(lib, "ClearMediaCache", 0, [](VM&) { ClearMediaCache(); });
    Fn(lib, "xomDirectoryExists", 1, [](VM& vm) { vm.SetResult(xomDirectoryExists(Str(vm, 0))); });
    Fn(lib, "xomMediumLoaded", 1, [](VM& vm) {
        TVolumeInfo info;
        vm.SetResult(GetVolumeInfo(Str(vm, 0), info, false));
    });
    // The element form of a volume record: one named property a field, in an element the script gives.
    Proc(lib, "xomVolInfoToElem", 2, [](VM& vm) {
        const TVolumeInfo info = VolumeArg(vm, 0);
        auto* element = static_cast<TcvElement*>(ValueAsObject(vm.ArgValue(1), TcvElement::StaticClass()));
        const Variant record = WrapVolume(info);
        TatRecordWrapper& fields = TatRecordWrapper::Of(record);
        for (const char* name : kElementFields) element->SetProp(name, fields[name]);
        vm.WriteBackArg(1, VarFromObject(element));
    }).SetByRefArgs({1});
    // A property the element lacks reads as the empty value of its kind.
    Proc(lib, "xomElemToVolInfo", 2, [](VM& vm) {
        auto* element = static_cast<TcvElement*>(ValueAsObject(vm.ArgValue(0), TcvElement::StaticClass()));
        auto text = [element](const char* name) {
            const Variant v = element->GetProp(name);
            return VarIsEmpty(v) || VarIsNull(v) ? std::string() : VarToStr(v);
        };
        auto number = [element](const char* name) {
            const Variant v = element->GetProp(name);
            return VarIsEmpty(v) || VarIsNull(v) ? int64_t(0) : v.AsInt64();
        };
        TVolumeInfo info;
        info.VolumeName = text("VolumeName");
        info.Serial = static_cast<int32_t>(number("VolumeSerialNumber"));
        info.FileSystem = text("FileSystemName");
        info.Kind = number("MediumType") == mtSwapable ? mtSwapable : number("MediumType") == mtMTP ? mtMTP : mtFixed;
        info.TotalSize = number("TotalSize");
        info.FreeSpace = number("FreeSpace");
        info.ReadOnly = number("ReadOnly") != 0;
        info.Ejectable = number("Ejectable") != 0;
        info.Path = text("Path");
        vm.WriteBackArg(1, WrapVolume(info));
    }).SetByRefArgs({1});
    lib.AddVariable("UseMediaCache", [] { return Variant(UseMediaCache()); },
                    [](const Variant& v) { SetUseMediaCache(v.AsBoolean()); });
    lib.BindConstant("mtFixed", 0);
    lib.BindConstant("mtSwapable", 1);
    int32_t ordinal = 0;
    for (const char* name : {"volUnknown", "volDiskImage", "volHardDisk", "volFireWire", "volRemovable", "volUSB", "volOptical"})
        lib.BindConstant(name, ordinal++);
}

} // namespace xom_media_library

void RegisterXomMediaLibrary() {
    RegisterBindingLibrary("xomMedia", xom_media_library::Init);
}

} // namespace zf
