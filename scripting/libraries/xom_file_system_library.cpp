// xomFileSystem: the file-system service for scripts that name it in `uses`: the service the program
// reaches files through, disk services a script makes itself, and folder searches whose state travels
// in the search record's Reference.
#include "framework/file_system.h"
#include "platform/script/runtime_library_kit.h"
#include "platform/script/script_errors.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

namespace xom_file_system_library {

using namespace rtlib;

TxomBaseFileSystem* Self(VM& vm) {
    return static_cast<TxomBaseFileSystem*>(vm.MachineInstance());
}

Variant WrapSearchRec(const TXOMSearchRec& rec) {
    return TatRecordWrapper::Make({{"Time", rec.Time},
                                   {"Size", rec.Size},
                                   {"Attr", rec.Attr},
                                   {"Name", rec.Name},
                                   {"ExcludeAttr", rec.ExcludeAttr},
                                   {"Reference", rec.Reference}});
}

// The record a search-record object holds. Only WideFindFirst starts from an unassigned variable (a new
// record); anything else must be a search-record object.
TXOMSearchRec SearchRecArg(VM& vm, int i, bool allowEmpty) {
    TXOMSearchRec rec;
    const Variant& v = vm.ArgValue(i);
    if (allowEmpty && (VarIsEmpty(v) || VarIsNull(v))) return rec;
    TatRecordWrapper& w = TatRecordWrapper::Of(v);
    Variant* reference = w.Field("Reference");
    if (!reference || !w.Field("Name")) RaiseScriptError("A search record is expected as argument " + std::to_string(i + 1));
    rec.Time = ValueAsInteger(w["Time"]);
    rec.Size = w["Size"].AsInt64();
    rec.Attr = ValueAsInteger(w["Attr"]);
    rec.Name = VarToStr(w["Name"]);
    rec.ExcludeAttr = ValueAsInteger(w["ExcludeAttr"]);
    rec.Reference = reference->AsInt64();
    return rec;
}

template <class R>
void Text1(TatClass* cls, const char* name, R (TxomBaseFileSystem::*op)(const std::string&)) {
    cls->BindMethod(name, 1, true, [op](VM& vm) { vm.SetResult((Self(vm)->*op)(Str(vm, 0))); });
}
template <class R>
void Text2(TatClass* cls, const char* name, R (TxomBaseFileSystem::*op)(const std::string&, const std::string&)) {
    cls->BindMethod(name, 2, true, [op](VM& vm) { vm.SetResult((Self(vm)->*op)(Str(vm, 0), Str(vm, 1))); });
}

void BindFileOperations(TatClass* fs) {
    Text1(fs, "WideFileExists", &TxomBaseFileSystem::WideFileExists);
    fs->BindMethod("WideFileOpen", 2, true, [](VM& vm) {
        vm.SetResult(static_cast<int64_t>(Self(vm)->WideFileOpen(Str(vm, 0), static_cast<uint16_t>(ValueAsInteger(vm.ArgValue(1))))));
    });
    fs->BindMethod("WideFileCreate", 3, true, [](VM& vm) {
        vm.SetResult(static_cast<int64_t>(Self(vm)->WideFileCreate(Str(vm, 0), static_cast<uint16_t>(ValueAsInteger(vm.ArgValue(1))),
                                                                   static_cast<uint32_t>(ValueAsInteger(vm.ArgValue(2))))));
    });
    Text1(fs, "WideFileGetAttr", &TxomBaseFileSystem::WideFileGetAttr);
    fs->BindMethod("WideFileSetAttr", 2, true,
                   [](VM& vm) { vm.SetResult(Self(vm)->WideFileSetAttr(Str(vm, 0), ValueAsInteger(vm.ArgValue(1)))); });
    fs->BindMethod("WideFileSetDate", 2, true,
                   [](VM& vm) { vm.SetResult(Self(vm)->WideFileSetDate(Str(vm, 0), ValueAsInteger(vm.ArgValue(1)))); });
    Text1(fs, "WideExpandFileName", &TxomBaseFileSystem::WideExpandFileName);
    fs->BindMethod("WideCopyFile", 3, true, [](VM& vm) {
        vm.SetResult(Self(vm)->WideCopyFile(Str(vm, 0), Str(vm, 1), vm.ArgValue(2).AsBoolean()));
    });
    Text2(fs, "WideMoveFile", &TxomBaseFileSystem::WideMoveFile);
    Text1(fs, "WideDeleteFile", &TxomBaseFileSystem::WideDeleteFile);
    Text2(fs, "WideRenameFile", &TxomBaseFileSystem::WideRenameFile);
    Text1(fs, "WideExtractFileExt", &TxomBaseFileSystem::WideExtractFileExt);
    fs->BindMethod("WideFileSetReadOnly", 2, true,
                   [](VM& vm) { vm.SetResult(Self(vm)->WideFileSetReadOnly(Str(vm, 0), vm.ArgValue(1).AsBoolean())); });
    Text1(fs, "WideDirectoryExists", &TxomBaseFileSystem::WideDirectoryExists);
    Text2(fs, "WideChangeFileExt", &TxomBaseFileSystem::WideChangeFileExt);
    Text2(fs, "WideExtractRelativePath", &TxomBaseFileSystem::WideExtractRelativePath);
    Text1(fs, "WideExtractFileName", &TxomBaseFileSystem::WideExtractFileName);
    Text1(fs, "WideExtractFileNameOnly", &TxomBaseFileSystem::WideExtractFileNameOnly);
    Text1(fs, "WideExtractFilePath", &TxomBaseFileSystem::WideExtractFilePath);
    Text1(fs, "WideExtractFileDir", &TxomBaseFileSystem::WideExtractFileDir);
    Text1(fs, "WideExtractFileDrive", &TxomBaseFileSystem::WideExtractFileDrive);
    fs->BindMethod("WideGetCurrentDir", 0, true, [](VM& vm) { vm.SetResult(Self(vm)->WideGetCurrentDir()); });
    Text1(fs, "WideSetCurrentDir", &TxomBaseFileSystem::WideSetCurrentDir);
    Text1(fs, "WideForceDirectories", &TxomBaseFileSystem::WideForceDirectories);
    fs->BindMethod("WideFindFirst", 3, true, [](VM& vm) {
        TXOMSearchRec rec = SearchRecArg(vm, 2, true);
        int32_t attr = ValueAsInteger(vm.ArgValue(1));
        vm.SetResult(Self(vm)->WideFindFirst(Str(vm, 0), attr, rec));
        vm.WriteBackArg(2, WrapSearchRec(rec));
    }).SetByRefArgs({2});
    fs->BindMethod("WideFindNext", 1, true, [](VM& vm) {
        TXOMSearchRec rec = SearchRecArg(vm, 0, false);
        vm.SetResult(Self(vm)->WideFindNext(rec));
        vm.WriteBackArg(0, WrapSearchRec(rec));
    }).SetByRefArgs({0});
    fs->BindMethod("WideFindClose", 1, false, [](VM& vm) {
        TXOMSearchRec rec = SearchRecArg(vm, 0, false);
        Self(vm)->WideFindClose(rec);
        vm.WriteBackArg(0, WrapSearchRec(rec));
    }).SetByRefArgs({0});
    Text1(fs, "WideFileAge", &TxomBaseFileSystem::WideFileAge);
    Text1(fs, "WideFileIsReadOnly", &TxomBaseFileSystem::WideFileIsReadOnly);
    Text1(fs, "WideExtractShortPathName", &TxomBaseFileSystem::WideExtractShortPathName);
    Text2(fs, "WideMatchesMask", &TxomBaseFileSystem::WideMatchesMask);
}

void Init(TatLibrary& lib) {
    TatClass* base = lib.BindClass("TxomBaseFileSystem", nullptr, TxomBaseFileSystem::StaticClass());
    // A new service of the class it is called on. One given to an owning list belongs to the list; one
    // made without belongs to the script. The abstract base cannot be made.
    TScriptMethodInfo& create = base->BindMethod("Create", 1, true, [](VM& vm) {
        auto* owner = static_cast<TCollection*>(ValueAsObject(vm.ArgValue(0), TCollection::StaticClass(), true));
        TObject* made = CreateInstance(vm.MachineClass()->RtlClass(), owner);
        if (!owner) AdoptScriptObject(made);
        vm.SetResult(VarFromObject(made));
    });
    create.IsClassMethod = true;
    create.MinArgCount = 0;
    // Objects are released with Free, which frees only what the script made; the program's own services
    // are never freed by a script.
    base->BindMethod("Destroy", 0, false,
                     [](VM&) { RaiseScriptError("Destroy is not available to scripts: release the object with Free"); });
    base->BindMethod("Initialize", 0, false, [](VM& vm) { Self(vm)->Initialize(); });
    base->BindMethod("Finalize", 0, false, [](VM& vm) { Self(vm)->Finalize(); });
    BindFileOperations(base);

    lib.BindClass("TxomDiskSearchRec", nullptr, TxomDiskSearchRec::StaticClass());
    TatClass* disk = lib.BindClass("TxomDiskFileSystem", base, TxomDiskFileSystem::StaticClass());
    // Set-up and tear-down run when the object is made and freed; a second call would repeat them.
    disk->BindMethod("AfterConstruction", 0, false, [](VM&) {});
    disk->BindMethod("BeforeDestruction", 0, false, [](VM&) {});

    Fn(lib, "ActiveFileSystem", 0, [](VM& vm) { vm.SetResult(VarFromObject(ActiveFileSystem())); });
}

} // namespace xom_file_system_library

void RegisterXomFileSystemLibrary() {
    RegisterBindingLibrary("xomFileSystem", xom_file_system_library::Init);
}

} // namespace zf
