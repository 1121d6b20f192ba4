// xomMedia: the volumes files lie on, the media cache with its entries and the media events, for scripts.
// Volume readings cross as TVolumeInformationWrapper objects; changing one changes nothing in the program
// until it is handed to a routine that stores it.
#include "framework/element_tree.h"
#include "framework/notifier.h"
#include "platform/script/script_errors.h"
#include "model/media_events.h"
#include "model/volumes.h"
#include "platform/script/gui/binding_kit.h"
#include "platform/script/runtime_library_kit.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

// A volume reading as a script holds it: one field a member of the reading.
class TVolumeInformationWrapper : public TatRecordWrapper {
    ZF_CLASS(TVolumeInformationWrapper, TatRecordWrapper)
};

ZF_IMPLEMENT_CLASS(TVolumeInformationWrapper)

namespace xom_media_library {

using namespace rtlib;

// The bitmap of a volume has no counterpart here: it crosses as nil.
Variant WrapVolume(const TVolumeInfo& info) {
    return TatRecordWrapper::MakeAs<TVolumeInformationWrapper>(
        {{"VolumeName", info.VolumeName},
         {"VolumeSerialNumber", info.Serial},
         {"MaximumComponentLength", info.MaximumComponentLength},
         {"FileSystemFlags", info.FileSystemFlags},
         {"FileSystemName", info.FileSystem},
         {"VolumeType", static_cast<int32_t>(info.VolumeType)},
         {"MediumType", static_cast<int32_t>(info.Kind)},
         {"TotalSize", info.TotalSize},
         {"FreeSpace", info.FreeSpace},
         {"ReadOnly", info.ReadOnly},
         {"Ejectable", info.Ejectable},
         {"Bitmap", Variant()},
         {"Path", info.Path}});
}

// An ordinal field kept inside its enumeration; anything else reads as the first value.
template <class E>
E Ordinal(TatRecordWrapper& w, const char* name, E last) {
    const int32_t n = ValueAsInteger(w[name]);
    return n < 0 || n > static_cast<int32_t>(last) ? E{} : static_cast<E>(n);
}

// A wrapper's fields copied into a record; an empty variable gives an empty record.
TVolumeInfo VolumeArg(VM& vm, int i) {
    TVolumeInfo info;
    const Variant& v = vm.ArgValue(i);
    if (VarIsEmpty(v) || VarIsNull(v)) return info;
    auto& w = *static_cast<TVolumeInformationWrapper*>(ValueAsObject(v, TVolumeInformationWrapper::StaticClass()));
    info.VolumeName = VarToStr(w["VolumeName"]);
    info.Serial = ValueAsInteger(w["VolumeSerialNumber"]);
    info.MaximumComponentLength = static_cast<uint32_t>(w["MaximumComponentLength"].AsInt64());
    info.FileSystemFlags = static_cast<uint32_t>(w["FileSystemFlags"].AsInt64());
    info.FileSystem = VarToStr(w["FileSystemName"]);
    info.VolumeType = Ordinal(w, "VolumeType", volOptical);
    info.Kind = Ordinal(w, "MediumType", mtMTP);
    info.TotalSize = w["TotalSize"].AsInt64();
    info.FreeSpace = w["FreeSpace"].AsInt64();
    info.ReadOnly = w["ReadOnly"].AsBoolean();
    info.Ejectable = w["Ejectable"].AsBoolean();
    info.Path = VarToStr(w["Path"]);
    return info;
}

TcvElement* ElementArg(VM& vm, int i) {
    return static_cast<TcvElement*>(ValueAsObject(vm.ArgValue(i), TcvElement::StaticClass()));
}

// The program's media cache and its entries. The entries have no members of their own; a script reads them
// by index and may copy one entry over another, under the cache's lock. The cache stays the program's.
void BindMediaCache(TatLibrary& lib) {
    lib.BindClass("TMediaCacheItem", nullptr, TMediaCacheItem::StaticClass());
    TatClass* cache = lib.BindClass("TMediaCache", nullptr, TMediaCache::StaticClass());
    cache->BindIndexedProperty(
        "Items", 1,
        [](TObject* o, const Variant* ix) {
            std::lock_guard lock(MediaCacheLock());
            auto* list = static_cast<TMediaCache*>(o);
            const int index = ValueAsInteger(ix[0]);
            if (index < 0 || index >= list->Count()) RaiseScriptError("List index out of bounds (" + std::to_string(index) + ")");
            return VarFromObject(list->Items(index));
        },
        [](TObject* o, const Variant* ix, const Variant& v) {
            if (o != MediaCache()) RaiseScriptError("Only the program's media cache has entries");
            auto* source = static_cast<TMediaCacheItem*>(ValueAsObject(v, TMediaCacheItem::StaticClass()));
            try {
                AssignMediaCacheItem(ValueAsInteger(ix[0]), source);
            } catch (const EListError& e) {
                RaiseScriptError(e.Message());
            }
        },
        true);
    lib.AddVariable("MediaCache", [] { return VarFromObject(MediaCache()); }, [](const Variant& v) {
        if (ValueAsObject(v, TMediaCache::StaticClass(), true) != MediaCache())
            RaiseScriptError("MediaCache is the program's own and cannot be replaced");
    });
}

void Init(TatLibrary& lib) {
    BindMediaCache(lib);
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
    // The entry's index, or -1 when a loaded medium comes without drive name or serial number.
    Fn(lib, "AddDriveToMediaCache", 3, [](VM& vm) {
        vm.SetResult(AddDriveToMediaCache(Str(vm, 0), VolumeArg(vm, 1), vm.ArgValue(2).AsBoolean()));
    });
    Proc(lib, "ClearMediaCache", 0, [](VM&) { ClearMediaCache(); });
    // The listening components belong to the owner given (nil: to the media events themselves) and run
    // their events on the main thread. The second object takes no part.
    Proc(lib, "RegisterMediaEvents", 2, script_gui::OnMain([](VM& vm) {
        auto* owner = static_cast<TComponent*>(ValueAsObject(vm.ArgValue(0), TComponent::StaticClass(), true));
        ValueAsObject(vm.ArgValue(1), static_cast<TClass>(nullptr), true);
        RegisterMediaEvents(owner);
    }));
    Proc(lib, "UnregisterMediaEvents", 0, script_gui::OnMain([](VM&) { UnregisterMediaEvents(); }));
    Proc(lib, "xomVolInfoToElem", 2, [](VM& vm) {
        const TVolumeInfo info = VolumeArg(vm, 0);
        TcvElement* element = ElementArg(vm, 1);
        xomVolInfoToElem(info, element);
        vm.WriteBackArg(1, VarFromObject(element));
    }).SetByRefArgs({1});
    // A property the element lacks reads as the empty value of its kind.
    Proc(lib, "xomElemToVolInfo", 2, [](VM& vm) {
        TVolumeInfo info;
        xomElemToVolInfo(ElementArg(vm, 0), info);
        vm.WriteBackArg(1, WrapVolume(info));
    }).SetByRefArgs({1});
    Fn(lib, "xomMediumLoaded", 1, [](VM& vm) { vm.SetResult(xomMediumLoaded(Str(vm, 0))); });
    Fn(lib, "xomDirectoryExists", 1, [](VM& vm) { vm.SetResult(xomDirectoryExists(Str(vm, 0))); });
    // The program's notifier of media commands (nil while media events are not set up). It stays the
    // program's: a script may listen on it but not put another in its place.
    lib.AddVariable("MediaNotifier", [] { return VarFromObject(MediaNotifier()); }, [](const Variant& v) {
        if (ValueAsObject(v, TxomNotifier::StaticClass(), true) != MediaNotifier())
            RaiseScriptError("MediaNotifier is the program's own and cannot be replaced");
    });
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
