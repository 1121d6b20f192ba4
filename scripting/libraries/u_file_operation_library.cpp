// uFileOperation: the desktop's file operations (copy, move, rename, delete to the Trash or for good) and
// the recent-documents list. Each answers whether the operation succeeded and raises nothing.
#include "macros/fileops/file_operation.h"
#include "platform/script/runtime_library_kit.h"
#include "rtl/string_list.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

namespace u_file_operation_library {

using namespace rtlib;

// The cast down to TStrings rests on the class handed to ValueAsObject, so the two types must be
// changed together.
TStrings* ListArg(VM& vm, int i) {
    return static_cast<TStrings*>(ValueAsObject(vm.ArgValue(i), TStrings::StaticClass()));
}
// Keeps the bindings below to one line each; the index counts from 0.
bool Flag(VM& vm, int i) {
    return vm.ArgValue(i).AsBoolean();
}

void Init(TatLibrary& lib) {
    // The declared count and the indexes read must agree: three arguments are read as 0, 1 and 2.
    // The function's answer becomes the script's result, so a script has to test it to notice a
    // failed copy.
    Fn(lib, "cvCopyFiles", 3, [](VM& vm) { vm.SetResult(cvCopyFiles(ListArg(vm, 0), Str(vm, 1), Flag(vm, 2))); });
    // Deleting has no destination, so arguments 1 and 2 are both flags here, where copying and
    // moving have a string and one flag.
    Fn(lib, "cvDeleteFiles", 3, [](VM& vm) { vm.SetResult(cvDeleteFiles(ListArg(vm, 0), Flag(vm, 1), Flag(vm, 2))); });
    Fn(lib, "cvMoveFiles", 3, [](VM& vm) { vm.SetResult(cvMoveFiles(ListArg(vm, 0), Str(vm, 1), Flag(vm, 2))); });
    Fn(lib, "cvCopyFile", 3, [](VM& vm) { vm.SetResult(cvCopyFile(Str(vm, 0), Str(vm, 1), Flag(vm, 2))); });
    Fn(lib, "cvDeleteFile", 3, [](VM& vm) { vm.SetResult(cvDeleteFile(Str(vm, 0), Flag(vm, 1), Flag(vm, 2))); });
    Fn(lib, "cvRenameFile", 3, [](VM& vm) { vm.SetResult(cvRenameFile(Str(vm, 0), Str(vm, 1), Flag(vm, 2))); });
    // Renaming, copying and moving a folder take just the two paths; the flag that the file
    // versions accept is not offered to scripts.
    Fn(lib, "cvRenameFolder", 2, [](VM& vm) { vm.SetResult(cvRenameFolder(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "cvMoveFile", 3, [](VM& vm) { vm.SetResult(cvMoveFile(Str(vm, 0), Str(vm, 1), Flag(vm, 2))); });
    Fn(lib, "cvCopyFolder", 2, [](VM& vm) { vm.SetResult(cvCopyFolder(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "cvMoveFolder", 2, [](VM& vm) { vm.SetResult(cvMoveFolder(Str(vm, 0), Str(vm, 1))); });
    // Never quiet: the desktop may ask or show errors.
    Fn(lib, "cvDeleteFolder", 2, [](VM& vm) { vm.SetResult(cvDeleteFolder(Str(vm, 0), Flag(vm, 1), false)); });
    // Bound with Proc because these last three give the script no result, so it cannot learn from
    // them whether anything happened.
    Proc(lib, "cvAddToDocMenu", 1, [](VM& vm) { cvAddToDocMenu(Str(vm, 0)); });
    Proc(lib, "cvNotifyCreateFile", 1, [](VM& vm) { cvNotifyCreateFile(Str(vm, 0)); });
    Proc(lib, "cvNotifyUpdateFile", 1, [](VM& vm) { cvNotifyUpdateFile(Str(vm, 0)); });
}

} // namespace u_file_operation_library

void RegisterUFileOperationLibrary() {
    RegisterBindingLibrary("uFileOperation", u_file_operation_library::Init);
}

} // namespace zf
