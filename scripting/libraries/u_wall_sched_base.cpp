// uWallSched: periods, variant values, the model's base classes, the XMP synchronisation settings and the
// sidecar patterns. Objects a script makes with Create belong to it; an item made into a list belongs to
// the list.

#include "framework/wide_file.h"
#include "model/period.h"
#include "model/sidecars.h"
#include "model/small_settings.h"
#include "rtl/collection.h"
#include "rtl/lists.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"

namespace zf::wall_sched {

using namespace model_binding;

namespace {

// AfterConstruction and BeforeDestruction are not offered to scripts: run again on a live object they join
// its list twice or free its parts while it is still used.

// Create(ACollection) of a list item: with a list the item is the list's, else the script's.
void ItemConstructor(TatClass* cls) {
    TScriptMethodInfo& m = cls->DefineConstructor("Create", 1, [](VM& vm) {
        TCollection* owner = vm.InputArgCount() > 0 ? ObjectArg<TCollection>(vm, 0) : nullptr;
        TObject* made = CreateInstance(vm.MachineClass()->RtlClass(), owner);
        if (!owner) AdoptScriptObject(made);
        vm.SetResult(VarFromObject(made));
    });
    m.MinArgCount = 0;
    m.IsConstructor = false; // ownership is decided above
}

void PlainConstructor(TatClass* cls) {
    cls->DefineConstructor("Create", 0, [](VM& vm) { vm.SetResult(VarFromObject(CreateInstance(vm.MachineClass()->RtlClass()))); });
}

TCustomPhantomExtension* AddUserPhantom(TCustomPhantomExtensions* self, const std::string& fileExtension,
                                        const std::string& phantomExtension, const std::string& phantomPath) {
    return self->AddPhantom(fileExtension, phantomExtension, phantomPath, true);
}

} // namespace

void BindBaseClasses(TatLibrary& lib) {
    lib.BindClass("TPeriod", nullptr, TPeriod::StaticClass());

    TatClass* variant = lib.BindClass("TVariant", nullptr, TVariant::StaticClass());
    PlainConstructor(variant);
    variant->BindMethod("AfterConstruction", 0, false, [](VM& vm) { Self<TVariant>(vm)->AfterConstruction(); });
    Property<&TVariant::Data, &TVariant::SetData>(variant, "Data");

    TatClass* variants = lib.BindClass("TVariants", nullptr, TVariants::StaticClass());
    PlainConstructor(variants);
    Method<&TVariants::AddVar>(variants, "AddVar");

    TatClass* object = lib.BindClass("TCVAObject", nullptr, TCVAObject::StaticClass());
    ItemConstructor(object);
    TatClass* list = lib.BindClass("TCVAClass", nullptr, TCVAClass::StaticClass());
    PlainConstructor(list);

    TatClass* read = lib.BindClass("TXMPSyncReadSettings", object, TXMPSyncReadSettings::StaticClass());
    Property<&TXMPSyncReadSettings::ForcedReadMerged, &TXMPSyncReadSettings::SetForcedReadMerged>(read, "ForcedReadMerged");
    TatClass* write = lib.BindClass("TXMPSyncWriteSettings", object, TXMPSyncWriteSettings::StaticClass());
    (void)write;

    using P = TCustomPhantomExtension;
    TatClass* phantom = lib.BindClass("TCustomPhantomExtension", object, P::StaticClass());
    bindlib::BindScriptLock<P, &P::Lock, &P::Unlock>(phantom, "Lock", "Unlock");
    Method<&P::IsValidFor>(phantom, "IsValidFor");
    // The script names the picture; the pattern's folder is found from the picture's folder.
    phantom->BindMethod("FilePathFor", 1, true, [](VM& vm) {
        vm.SetResult(Self<P>(vm)->FilePathFor(WideExtractFilePath(FromScript<std::string>(vm.ArgValue(0)))));
    });
    phantom->BindMethod("FileNameFor", 2, true, [](VM& vm) {
        vm.SetResult(Self<P>(vm)->FileNameFor(FromScript<std::string>(vm.ArgValue(0)), ObjectArg<TObject>(vm, 1)));
    });

    using L = TCustomPhantomExtensions;
    TatClass* phantoms = lib.BindClass("TCustomPhantomExtensions", list, L::StaticClass());
    // The patterns that apply to the picture's extension go into the list; the answer is always False.
    phantoms->BindMethod("EnumPhantoms", 2, true, [](VM& vm) {
        TList* target = ObjectArg<TList>(vm, 1);
        if (target) Self<L>(vm)->EnumPhantoms(WideExtractFileExt(FromScript<std::string>(vm.ArgValue(0))), target);
        vm.SetResult(false);
    });
    Method(phantoms, "AddPhantom", NotNil<&AddUserPhantom>());
    Method<&L::AddFixedPhantom>(phantoms, "AddFixedPhantom");
    Method<&L::InitializeFixed>(phantoms, "InitializeFixed");
    Method<&L::Initialize>(phantoms, "Initialize");
    BindItems<L, P>(phantoms);
}

} // namespace zf::wall_sched
