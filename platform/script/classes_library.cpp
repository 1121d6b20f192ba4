#include "platform/script/runtime_library_kit.h"
#include "rtl/memory_stream.h"
#include "rtl/object.h"
#include "rtl/string_list.h"

namespace zf {

using namespace rtlib;

namespace {

// Classes: string lists and memory streams, reached through their published properties and these
// members; the script owns what it creates.
} // namespace

void InitClassesLibrary(TatLibrary& lib) {
    auto list = [](VM& vm) { return static_cast<TStrings*>(vm.MachineInstance()); };
    TatClass* strings = lib.BindClass("TStrings", nullptr, TStrings::StaticClass());
    TatClass* sl = lib.BindClass("TStringList", strings, TStringList::StaticClass());
    sl->DefineConstructor("Create", 0, [](VM& vm) { vm.SetResult(VarFromObject(CreateInstance(vm.MachineClass()->RtlClass()))); });
    strings->BindMethod("Add", 1, true, [list](VM& vm) { vm.SetResult(list(vm)->Add(Str(vm, 0))); });
    strings->BindMethod("Insert", 2, false, [list](VM& vm) { list(vm)->Insert(static_cast<int>(I64(vm, 0)), Str(vm, 1)); });
    strings->BindMethod("Delete", 1, false, [list](VM& vm) { list(vm)->Delete(static_cast<int>(I64(vm, 0))); });
    strings->BindMethod("Clear", 0, false, [list](VM& vm) { list(vm)->Clear(); });
    strings->BindMethod("IndexOf", 1, true, [list](VM& vm) { vm.SetResult(list(vm)->IndexOf(Str(vm, 0))); });
    strings->BindMethod("Exchange", 2, false, [list](VM& vm) { list(vm)->Exchange(static_cast<int>(I64(vm, 0)), static_cast<int>(I64(vm, 1))); });
    strings->BindMethod("Get", 1, true, [list](VM& vm) { vm.SetResult(Text(list(vm)->Strings(static_cast<int>(I64(vm, 0))))); });
    strings->BindMethod("Put", 2, false, [list](VM& vm) { list(vm)->SetStrings(static_cast<int>(I64(vm, 0)), Str(vm, 1)); });
    strings->BindMethod("SaveToStream", 1, false, [list](VM& vm) {
        list(vm)->SaveToStream(static_cast<TStream*>(ValueAsObject(vm.ArgValue(0), TStream::StaticClass())));
    });
    strings->BindMethod("LoadFromStream", 1, false, [list](VM& vm) {
        list(vm)->LoadFromStream(static_cast<TStream*>(ValueAsObject(vm.ArgValue(0), TStream::StaticClass())));
    });
    strings->BindProperty("Count", [](TObject* o) { return Variant(static_cast<TStrings*>(o)->Count()); }, nullptr);
    strings->BindProperty("Text", [](TObject* o) { return Text(static_cast<TStrings*>(o)->Text()); },
                           [](TObject* o, const Variant& v) { static_cast<TStrings*>(o)->SetText(VarToStr(v)); });
    strings->BindProperty("CommaText", [](TObject* o) { return Text(static_cast<TStrings*>(o)->CommaText()); },
                           [](TObject* o, const Variant& v) { static_cast<TStrings*>(o)->SetCommaText(VarToStr(v)); });
    sl->BindMethod("Sort", 0, false, [](VM& vm) { static_cast<TStringList*>(vm.MachineInstance())->Sort(); });
    sl->BindProperty("Sorted", [](TObject* o) { return Variant(static_cast<TStringList*>(o)->Sorted()); },
                       [](TObject* o, const Variant& v) { static_cast<TStringList*>(o)->SetSorted(v.AsBoolean()); });

    auto stream = [](VM& vm) { return static_cast<TStream*>(vm.MachineInstance()); };
    TatClass* st = lib.BindClass("TStream", nullptr, TStream::StaticClass());
    TatClass* ms = lib.BindClass("TMemoryStream", st, TMemoryStream::StaticClass());
    ms->DefineConstructor("Create", 0, [](VM& vm) { vm.SetResult(VarFromObject(CreateInstance(vm.MachineClass()->RtlClass()))); });
    st->BindProperty("Position", [](TObject* o) { return Variant(static_cast<TStream*>(o)->Position()); },
                       [](TObject* o, const Variant& v) { static_cast<TStream*>(o)->SetPosition(v.AsInt64()); });
    st->BindProperty("Size", [](TObject* o) { return Variant(static_cast<TStream*>(o)->Size()); },
                       [](TObject* o, const Variant& v) { static_cast<TStream*>(o)->SetSize(v.AsInt64()); });
    st->BindMethod("WriteByte", 1, false, [stream](VM& vm) { stream(vm)->WriteByte(static_cast<uint8_t>(I64(vm, 0))); });
    st->BindMethod("ReadByte", 0, true, [stream](VM& vm) { vm.SetResult(static_cast<int32_t>(stream(vm)->ReadByte())); });
    st->BindMethod("WriteDWord", 1, false, [stream](VM& vm) { stream(vm)->WriteDWord(static_cast<uint32_t>(I64(vm, 0))); });
    st->BindMethod("ReadDWord", 0, true, [stream](VM& vm) { vm.SetResult(static_cast<int64_t>(stream(vm)->ReadDWord())); });
    st->BindMethod("WriteAnsiString", 1, false, [stream](VM& vm) { stream(vm)->WriteAnsiString(Str(vm, 0)); });
    st->BindMethod("ReadAnsiString", 0, true, [stream](VM& vm) { vm.SetResult(Text(stream(vm)->ReadAnsiString())); });
    st->BindMethod("Seek", 2, true, [stream](VM& vm) {
        vm.SetResult(stream(vm)->Seek(I64(vm, 0), static_cast<TSeekOrigin>(I64(vm, 1))));
    });
    lib.BindConstant("soBeginning", 0);
    lib.BindConstant("soCurrent", 1);
    lib.BindConstant("soEnd", 2);
    ms->BindMethod("Clear", 0, false, [](VM& vm) { static_cast<TMemoryStream*>(vm.MachineInstance())->Clear(); });
}

} // namespace zf
