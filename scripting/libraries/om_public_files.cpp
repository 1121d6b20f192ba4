// OMPublic's file, folder and drive routines.
#include "helpers/files/drives.h"
#include "helpers/files/file_contents.h"
#include "helpers/files/file_names.h"
#include "helpers/files/file_times.h"
#include "rtl/string_list.h"
#include "scripting/libraries/om_public_library.h"

namespace zf::om_public {

namespace {

void TextOfText(TatLibrary& lib, const char* name, std::string (*routine)(const std::string&)) {
    Fn(lib, name, 1, [routine](VM& vm) { vm.SetResult(Variant(routine(Txt(vm, 0)))); });
}
void TimeOfFile(TatLibrary& lib, const char* name, TDateTime (*routine)(const std::string&, bool)) {
    Fn(lib, name, 2, [routine](VM& vm) { vm.SetResult(Date(routine(Txt(vm, 0), Flag(vm, 1)))); });
}
void SetTimeOfFile(TatLibrary& lib, const char* name, bool (*routine)(const std::string&, TDateTime)) {
    Fn(lib, name, 2, [routine](VM& vm) { vm.SetResult(routine(Txt(vm, 0), Dt(vm, 1))); });
}

} // namespace

void InitFileRoutines(TatLibrary& lib) {
    // No list for the files older than the date: those are left out.
    Fn(lib, "SearchFiles", 6, [](VM& vm) {
        vm.SetResult(SearchFiles(Txt(vm, 0), Txt(vm, 1), Obj<TStrings>(vm, 3), Dt(vm, 2), Flag(vm, 4), Int(vm, 5), nullptr));
    });
    Fn(lib, "SearchFolders", 3, [](VM& vm) { vm.SetResult(SearchFolders(Txt(vm, 0), Obj<TStrings>(vm, 1), Flag(vm, 2))); });
    Fn(lib, "ShortFileName", 2, [](VM& vm) { vm.SetResult(Variant(ShortFileName(Txt(vm, 0), Int(vm, 1)))); });
    TextOfText(lib, "LongFileName", LongFileName);
    TextOfText(lib, "GetLongFilename", GetLongFilename);
    Fn(lib, "UNCToLocalFileName", 1, [](VM& vm) { vm.SetResult(Variant(UNCToLocalFileName(Txt(vm, 0)))); });
    Fn(lib, "MatchesMultiMask", 2, [](VM& vm) { vm.SetResult(MatchesMultiMask(Txt(vm, 0), Txt(vm, 1))); });
    Fn(lib, "IsValidFileName", 1, [](VM& vm) { vm.SetResult(IsValidFileName(Txt(vm, 0))); });
    // Always strict: punctuation becomes "_" and the name is cut to 64 characters.
    Fn(lib, "BuildValidFileName", 1, [](VM& vm) { vm.SetResult(Variant(BuildValidFileName(Txt(vm, 0), true))); });
    Fn(lib, "UniqueFileName", 5, [](VM& vm) {
        int mode = vm.ArgValue(4).AsInteger();
        if (mode != mdetAllParts && mode != mdetLastPart) RaiseScriptError("UniqueFileName: unknown extension mode");
        vm.SetResult(Variant(UniqueFileName(Txt(vm, 0), Int(vm, 1), Txt(vm, 2), Txt(vm, 3),
                                            static_cast<TMultiDottedExtensionType>(mode))));
    });
    TextOfText(lib, "LoadFileAsString", LoadFileAsString);
    Proc(lib, "BackupFile", 2, [](VM& vm) { BackupFile(Txt(vm, 0), Txt(vm, 1)); });
    TextOfText(lib, "FileMimeType", FileMimeType);
    Fn(lib, "SizeOfFile", 1, [](VM& vm) { vm.SetResult(SizeOfFile(Txt(vm, 0))); });
    Fn(lib, "SizeOfFolder", 1, [](VM& vm) { vm.SetResult(SizeOfFolder(Txt(vm, 0))); });
    Fn(lib, "DiskFreeSpace", 1, [](VM& vm) { vm.SetResult(DiskFreeSpace(Int(vm, 0))); });
    Fn(lib, "IsSwappableDrive", 1, [](VM& vm) { vm.SetResult(IsSwappableDrive(Txt(vm, 0))); });
    Fn(lib, "GetFileTimes", 3, [](VM& vm) {
        vm.SetResult(Date(GetFileTimes(Txt(vm, 0), vm.ArgValue(1).AsInteger(), Flag(vm, 2))));
    });
    Fn(lib, "FileStamp", 1, [](VM& vm) { vm.SetResult(Date(FileStamp(Txt(vm, 0)))); });
    TimeOfFile(lib, "FileModified", FileModified);
    TimeOfFile(lib, "FileCreated", FileCreated);
    TimeOfFile(lib, "FileLastAccessed", FileLastAccessed);
    Fn(lib, "FileStampGMT", 2, [](VM& vm) { vm.SetResult(Date(FileStampGMT(Txt(vm, 0), vm.ArgValue(1).AsInteger()))); });
    Fn(lib, "FolderStamp", 1, [](VM& vm) { vm.SetResult(Date(FolderStamp(Txt(vm, 0)))); });
    Fn(lib, "SetFileTimes", 3, [](VM& vm) { vm.SetResult(SetFileTimes(Txt(vm, 0), vm.ArgValue(2).AsInteger(), Dt(vm, 1))); });
    SetTimeOfFile(lib, "SetFileDate", SetFileDate);
    SetTimeOfFile(lib, "SetFileDateCreated", SetFileDateCreated);
    SetTimeOfFile(lib, "SetFileDateModified", SetFileDateModified);
}

} // namespace zf::om_public
