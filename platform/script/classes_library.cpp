// Classes: string lists, lists of objects, collections and memory streams, reached through their published
// properties and these members; the script owns what it creates. The wide-text libraries are the same
// classes under their wide names: every text here is already Unicode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/script/event_dispatch.h"
#include "platform/script/lexer.h"
#include "platform/script/library.h"
#include "platform/script/runtime_library_kit.h"
#include "platform/script/script_errors.h"
#include "rtl/class_cast.h"
#include "rtl/collection.h"
#include "rtl/component.h"
#include "rtl/exceptions.h"
#include "rtl/list_item_check.h"
#include "rtl/lists.h"
#include "rtl/memory_stream.h"
#include "rtl/object.h"
#include "rtl/string_list.h"

namespace zf {

using namespace rtlib;

namespace {

TStrings& ListOf(TObject* o) {
    return *static_cast<TStrings*>(o);
}
TStringList& SortedListOf(TObject* o) {
    return *static_cast<TStringList*>(o);
}
TStrings& ListOf(VM& vm) {
    return ListOf(vm.MachineInstance());
}
int Index(const Variant& v) {
    return static_cast<int>(v.AsInt64());
}
int IndexArg(VM& vm, int i) {
    return Index(vm.ArgValue(i));
}
// A Char property (Delimiter, QuoteChar, NameValueSeparator) as a one-character text.
Variant CharValue(char c) {
    return Text(std::string(1, c));
}
char CharOf(const Variant& v) {
    std::string s = VarToStr(v);
    return s.empty() ? '\0' : s[0];
}
TObject* ObjectArg(const Variant& v) {
    return ValueAsObject(v, static_cast<TClass>(nullptr), true);
}
// An object a list holds, as a script value; one the script has freed since is an error, not a crash.
Variant ObjectValue(TObject* obj) {
    if (ScriptFreedObject(obj)) RaiseScriptError("Object reference is not valid (the object was freed)");
    return VarFromObject(obj);
}
TStrings* ListArg(VM& vm, int i) {
    return static_cast<TStrings*>(ValueAsObject(vm.ArgValue(i), TStrings::StaticClass()));
}

// Writes all of `bytes` to `fd`; 0 or the error.
int WriteAll(int fd, const std::string& bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// Writes the list as SaveToFile writes it, into a file beside the target that then replaces it: a save
// that fails leaves the old file as it was. A link is followed, so the file it points to is replaced; a
// device or a pipe is written where it is.
void SaveListToFile(const TStrings& list, const std::string& fileName) {
    auto fail = [&](int error) {
        throw EFCreateError("Unable to create file \"" + fileName + "\": " + std::strerror(error));
    };
    // fpc saves in its default encoding, which has no byte order mark: WriteBOM changes nothing.
    std::string bytes = list.Text();
    struct stat old;
    bool exists = ::stat(fileName.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode)) {
        int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) fail(errno);
        int error = WriteAll(fd, bytes);
        if (::close(fd) < 0 && !error) error = errno;
        if (error) fail(error);
        return;
    }
    std::error_code ec;
    std::filesystem::path target(fileName);
    if (std::filesystem::is_symlink(target, ec)) {
        std::filesystem::path resolved = std::filesystem::canonical(target, ec);
        if (!ec) target = resolved;
    }
    static std::atomic<unsigned> counter{0};
    std::string temp = target.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // Created as a new file would be (0666 less the umask); an existing file keeps its permissions.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) fail(errno);
    if (exists && S_ISREG(old.st_mode)) (void)::fchmod(fd, old.st_mode & 07777);
    int error = WriteAll(fd, bytes);
    if (!error && ::fsync(fd) < 0) error = errno;
    if (::close(fd) < 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), target.c_str()) < 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        fail(error);
    }
}

// Values[name] := v as scripts know it: an empty value is stored, not taken as deleting the item (the C++
// callers of SetValues rely on that deletion).
void SetValue(TStrings& list, const std::string& name, const std::string& value) {
    int index = list.IndexOfName(name);
    std::string item = name + list.NameValueSeparator() + value;
    if (index < 0)
        list.Add(item);
    else
        list.SetStrings(index, item);
}

// A string list lets go of an object that goes: its texts stay, each with nil in the object's place (an
// object beside a text is optional in every string list).
void DropFromStrings(TObject* place, TObject* obj) {
    auto& list = ListOf(place);
    for (int i = 0; i < list.Count(); ++i)
        if (list.Objects(i) == obj) list.SetObjects(i, nullptr);
}

// A script stores an object beside a text: once `store` put it there, a string list that frees its objects
// takes it from the script, and any other lets go of it when it goes.
template <class F>
void PutBeside(TStrings& list, TObject* obj, F&& store) {
    auto* owning = ClassCast<TStringList>(&list);
    const bool owns = owning && owning->OwnsObjects();
    // A list of the script's that frees its objects would free the program's too.
    if (owns && obj) RefuseIntoScriptMade(*obj, &list);
    store(obj);
    if (owns) {
        // A sorted list that ignores a duplicate text kept its own object, not this one.
        if (obj && list.IndexOfObject(obj) >= 0) GiveScriptObjectToPlace(&list, obj);
    } else {
        WatchScriptObjectIn(&list, obj, DropFromStrings);
    }
}

void BindStrings(TatClass* strings) {
    strings->BindMethod("Add", 1, true, [](VM& vm) { vm.SetResult(ListOf(vm).Add(Str(vm, 0))); });
    strings->BindMethod("AddObject", 2, true, [](VM& vm) {
        TStrings& list = ListOf(vm);
        PutBeside(list, ObjectArg(vm.ArgValue(1)), [&](TObject* obj) { vm.SetResult(list.AddObject(Str(vm, 0), obj)); });
    });
    strings->BindMethod("AddPair", 3, true, [](VM& vm) {
        TStrings& list = ListOf(vm);
        PutBeside(list, Has(vm, 2) ? ObjectArg(vm.ArgValue(2)) : nullptr,
                  [&](TObject* obj) { vm.SetResult(VarFromObject(list.AddPair(Str(vm, 0), Str(vm, 1), obj))); });
    }).MinArgCount = 2;
    strings->BindMethod("AddStrings", 2, false, [](VM& vm) {
        ListOf(vm).AddStrings(ListArg(vm, 0), Has(vm, 1) && vm.ArgValue(1).AsBoolean());
    }).MinArgCount = 1;
    strings->BindMethod("AddText", 1, false, [](VM& vm) { ListOf(vm).AddText(Str(vm, 0)); });
    strings->BindMethod("AddCommaText", 1, false, [](VM& vm) { ListOf(vm).AddCommaText(Str(vm, 0)); });
    strings->BindMethod("AddDelimitedText", 1, false, [](VM& vm) { ListOf(vm).AddDelimitedText(Str(vm, 0)); });
    strings->BindMethod("Append", 1, false, [](VM& vm) { ListOf(vm).Append(Str(vm, 0)); });
    strings->BindMethod("Insert", 2, false, [](VM& vm) { ListOf(vm).Insert(IndexArg(vm, 0), Str(vm, 1)); });
    strings->BindMethod("InsertObject", 3, false, [](VM& vm) {
        TStrings& list = ListOf(vm);
        PutBeside(list, ObjectArg(vm.ArgValue(2)), [&](TObject* obj) { list.InsertObject(IndexArg(vm, 0), Str(vm, 1), obj); });
    });
    // A list that owns its objects frees what these take out.
    strings->BindMethod("Delete", 1, false, [](VM& vm) {
        ListOf(vm).Delete(IndexArg(vm, 0));
        DropGoneScriptObjects();
    });
    strings->BindMethod("Clear", 0, false, [](VM& vm) {
        ListOf(vm).Clear();
        DropGoneScriptObjects();
    });
    strings->BindMethod("Exchange", 2, false, [](VM& vm) { ListOf(vm).Exchange(IndexArg(vm, 0), IndexArg(vm, 1)); });
    strings->BindMethod("Move", 2, false, [](VM& vm) { ListOf(vm).Move(IndexArg(vm, 0), IndexArg(vm, 1)); });
    strings->BindMethod("IndexOf", 1, true, [](VM& vm) { vm.SetResult(ListOf(vm).IndexOf(Str(vm, 0))); });
    strings->BindMethod("IndexOfName", 1, true, [](VM& vm) { vm.SetResult(ListOf(vm).IndexOfName(Str(vm, 0))); });
    strings->BindMethod("IndexOfObject", 1, true, [](VM& vm) {
        vm.SetResult(ListOf(vm).IndexOfObject(ObjectArg(vm.ArgValue(0))));
    });
    strings->BindMethod("Equals", 1, true, [](VM& vm) { vm.SetResult(ListOf(vm).Equals(ListArg(vm, 0))); });
    strings->BindMethod("Assign", 1, false, [](VM& vm) { ListOf(vm).Assign(ListArg(vm, 0)); });
    strings->BindMethod("ExtractName", 1, true, [](VM& vm) { vm.SetResult(Text(ListOf(vm).ExtractName(Str(vm, 0)))); });
    strings->BindMethod("GetNameValue", 3, false, [](VM& vm) {
        std::string name, value;
        ListOf(vm).GetNameValue(IndexArg(vm, 0), name, value);
        vm.WriteBackArg(1, Text(name));
        vm.WriteBackArg(2, Text(value));
    }).SetByRefArgs({1, 2});
    strings->BindMethod("BeginUpdate", 0, false, [](VM& vm) { ListOf(vm).BeginUpdate(); });
    strings->BindMethod("EndUpdate", 0, false, [](VM& vm) { ListOf(vm).EndUpdate(); });
    strings->BindMethod("Get", 1, true, [](VM& vm) { vm.SetResult(Text(ListOf(vm).Strings(IndexArg(vm, 0)))); });
    strings->BindMethod("Put", 2, false, [](VM& vm) { ListOf(vm).SetStrings(IndexArg(vm, 0), Str(vm, 1)); });
    strings->BindMethod("SaveToStream", 1, false, [](VM& vm) {
        std::string text = ListOf(vm).Text(); // no byte order mark, as SaveListToFile
        static_cast<TStream*>(ValueAsObject(vm.ArgValue(0), TStream::StaticClass()))
            ->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    });
    strings->BindMethod("LoadFromStream", 1, false, [](VM& vm) {
        ListOf(vm).LoadFromStream(static_cast<TStream*>(ValueAsObject(vm.ArgValue(0), TStream::StaticClass())));
    });
    strings->BindMethod("SaveToFile", 1, false, [](VM& vm) { SaveListToFile(ListOf(vm), Str(vm, 0)); });
    strings->BindMethod("LoadFromFile", 1, false, [](VM& vm) { ListOf(vm).LoadFromFile(Str(vm, 0)); });

    auto text = [strings](const char* name, std::string (TStrings::*get)() const, void (TStrings::*set)(const std::string&)) {
        strings->BindProperty(name, [get](TObject* o) { return Text((ListOf(o).*get)()); },
                              [set](TObject* o, const Variant& v) { (ListOf(o).*set)(VarToStr(v)); });
    };
    text("Text", &TStrings::Text, &TStrings::SetText);
    text("CommaText", &TStrings::CommaText, &TStrings::SetCommaText);
    text("DelimitedText", &TStrings::DelimitedText, &TStrings::SetDelimitedText);
    strings->BindProperty("LineBreak", [](TObject* o) { return Text(ListOf(o).LineBreak()); },
                          [](TObject* o, const Variant& v) { ListOf(o).SetLineBreak(VarToStr(v)); });
    auto chr = [strings](const char* name, char (TStrings::*get)() const, void (TStrings::*set)(char)) {
        strings->BindProperty(name, [get](TObject* o) { return CharValue((ListOf(o).*get)()); },
                              [set](TObject* o, const Variant& v) { (ListOf(o).*set)(CharOf(v)); });
    };
    chr("Delimiter", &TStrings::Delimiter, &TStrings::SetDelimiter);
    chr("QuoteChar", &TStrings::QuoteChar, &TStrings::SetQuoteChar);
    chr("NameValueSeparator", &TStrings::NameValueSeparator, &TStrings::SetNameValueSeparator);
    auto flag = [strings](const char* name, bool (TStrings::*get)() const, void (TStrings::*set)(bool)) {
        strings->BindProperty(name, [get](TObject* o) { return Variant((ListOf(o).*get)()); },
                              [set](TObject* o, const Variant& v) { (ListOf(o).*set)(v.AsBoolean()); });
    };
    flag("StrictDelimiter", &TStrings::StrictDelimiter, &TStrings::SetStrictDelimiter);
    flag("AlwaysQuote", &TStrings::AlwaysQuote, &TStrings::SetAlwaysQuote);
    flag("TrailingLineBreak", &TStrings::TrailingLineBreak, &TStrings::SetTrailingLineBreak);
    flag("WriteBOM", &TStrings::WriteBOM, &TStrings::SetWriteBOM);
    flag("UseLocale", &TStrings::UseLocale, &TStrings::SetUseLocale);
    strings->BindProperty("SkipLastLineBreak", [](TObject* o) { return Variant(!ListOf(o).TrailingLineBreak()); },
                          [](TObject* o, const Variant& v) { ListOf(o).SetTrailingLineBreak(!v.AsBoolean()); });
    strings->BindProperty("Count", [](TObject* o) { return Variant(ListOf(o).Count()); }, nullptr);
    strings->BindProperty("Capacity", [](TObject* o) { return Variant(ListOf(o).Capacity()); },
                          [](TObject* o, const Variant& v) { ListOf(o).SetCapacity(Index(v)); });

    strings->BindIndexedProperty("Strings", 1, [](TObject* o, const Variant* ix) { return Text(ListOf(o).Strings(Index(ix[0]))); },
                                 [](TObject* o, const Variant* ix, const Variant& v) { ListOf(o).SetStrings(Index(ix[0]), VarToStr(v)); },
                                 true);
    strings->BindIndexedProperty("Objects", 1, [](TObject* o, const Variant* ix) { return ObjectValue(ListOf(o).Objects(Index(ix[0]))); },
                                 [](TObject* o, const Variant* ix, const Variant& v) {
                                     PutBeside(ListOf(o), ObjectArg(v), [&](TObject* obj) { ListOf(o).SetObjects(Index(ix[0]), obj); });
                                     DropGoneScriptObjects();
                                 });
    strings->BindIndexedProperty("Names", 1, [](TObject* o, const Variant* ix) { return Text(ListOf(o).Names(Index(ix[0]))); }, nullptr);
    strings->BindIndexedProperty("Values", 1, [](TObject* o, const Variant* ix) { return Text(ListOf(o).Values(VarToStr(ix[0]))); },
                                 [](TObject* o, const Variant* ix, const Variant& v) { SetValue(ListOf(o), VarToStr(ix[0]), VarToStr(v)); });
    strings->BindIndexedProperty("ValueFromIndex", 1,
                                 [](TObject* o, const Variant* ix) { return Text(ListOf(o).ValueFromIndex(Index(ix[0]))); },
                                 [](TObject* o, const Variant* ix, const Variant& v) { ListOf(o).SetValueFromIndex(Index(ix[0]), VarToStr(v)); });
}

void BindStringList(TatClass* sl) {
    sl->DefineConstructor("Create", 0, [](VM& vm) { vm.SetResult(VarFromObject(CreateInstance(vm.MachineClass()->RtlClass()))); });
    sl->BindMethod("Sort", 0, false, [](VM& vm) { SortedListOf(vm.MachineInstance()).Sort(); });
    sl->BindMethod("Find", 2, true, [](VM& vm) {
        int index = 0;
        bool found = SortedListOf(vm.MachineInstance()).Find(Str(vm, 0), index);
        vm.WriteBackArg(1, Variant(index));
        vm.SetResult(found);
    }).SetByRefArgs({1});
    // CustomSort(@Compare), Compare(List, Index1, Index2) a routine of the script.
    sl->BindMethod("CustomSort", 1, false, [](VM& vm) {
        TScriptRoutineRef compare = ScriptRoutineOf(vm.ArgValue(0));
        if (!compare.Armed()) RaiseScriptError("Routine expected");
        SortedListOf(vm.MachineInstance()).CustomSort([&compare](TStringList* list, int a, int b) {
            std::vector<Variant> args{VarFromObject(list), Variant(a), Variant(b)};
            Variant result;
            compare.RunRoutineWithArgs(args, &result);
            return ValueAsInteger(result);
        });
    });
    sl->BindProperty("Sorted", [](TObject* o) { return Variant(SortedListOf(o).Sorted()); },
                     [](TObject* o, const Variant& v) { SortedListOf(o).SetSorted(v.AsBoolean()); });
    sl->BindProperty("CaseSensitive", [](TObject* o) { return Variant(SortedListOf(o).CaseSensitive()); },
                     [](TObject* o, const Variant& v) { SortedListOf(o).SetCaseSensitive(v.AsBoolean()); });
    sl->BindProperty("Duplicates", [](TObject* o) { return Variant(static_cast<int32_t>(SortedListOf(o).Duplicates())); },
                     [](TObject* o, const Variant& v) {
                         int d = ValueAsInteger(v);
                         if (d < dupIgnore || d > dupError) throw ERangeError("Range check error");
                         SortedListOf(o).SetDuplicates(static_cast<TDuplicates>(d));
                     });
}

// A script stores an object in a list: a list that checks its items (it keeps only what it can watch) may
// refuse it; a list the script made that frees its items refuses an object the program holds; once `store`
// put it there (a bad index stores nothing), a list that frees its items (an owning TObjectList) takes it
// from the script, and any other list lets go of it when it goes.
template <class F>
void PutInto(TList* list, TObject* item, F&& store) {
    auto* check = dynamic_cast<const IListItemCheck*>(list);
    if (check && item) check->CheckNewItem(item);
    auto* owning = ClassCast<TObjectList>(list);
    const bool owns = owning && owning->OwnsObjects();
    // A list of the script's that frees its items would free the program's too.
    if (owns && item) RefuseIntoScriptMade(*item, list);
    store(item);
    if (owns)
        GiveScriptObjectToPlace(list, item);
    else if (!check)
        WatchScriptObjectInList(list, item);
}

// A list of objects: scripts put objects in and read objects back (nil allowed), by checked handles.
void BindList(TatClass* list) {
    auto self = [](TObject* o) { return static_cast<TList*>(o); };
    auto objectArg = [](VM& vm, int i) { return ValueAsObject(vm.ArgValue(i), TObject::StaticClass(), true); };
    // A list the script makes watches its items, whoever adds them: the program may free what it put there.
    list->DefineConstructor("Create", 0, [](VM& vm) {
        TObject* made = CreateInstance(vm.MachineClass()->RtlClass());
        if (auto* madeList = ClassCast<TList>(made)) madeList->WatchItems();
        vm.SetResult(VarFromObject(made));
    });
    list->BindProperty("Count", [self](TObject* o) { return Variant(self(o)->Count()); }, nullptr);
    list->BindMethod("Add", 1, true, [self, objectArg](VM& vm) {
        TList* to = self(vm.MachineInstance());
        PutInto(to, objectArg(vm, 0), [&](TObject* item) { vm.SetResult(to->Add(item)); });
    });
    list->BindMethod("Insert", 2, false, [self, objectArg](VM& vm) {
        TList* to = self(vm.MachineInstance());
        const int at = IndexArg(vm, 0);
        PutInto(to, objectArg(vm, 1), [&](TObject* item) { to->Insert(at, item); });
    });
    // An owning list frees what Delete, Remove, Clear and a replaced item take out.
    list->BindMethod("Delete", 1, false, [self](VM& vm) {
        self(vm.MachineInstance())->Delete(IndexArg(vm, 0));
        DropGoneScriptObjects();
    });
    list->BindMethod("Remove", 1, true, [self, objectArg](VM& vm) {
        vm.SetResult(self(vm.MachineInstance())->Remove(objectArg(vm, 0)));
        DropGoneScriptObjects();
    });
    list->BindMethod("IndexOf", 1, true, [self, objectArg](VM& vm) {
        vm.SetResult(self(vm.MachineInstance())->IndexOf(objectArg(vm, 0)));
    });
    list->BindMethod("Exchange", 2, false, [self](VM& vm) {
        self(vm.MachineInstance())->Exchange(IndexArg(vm, 0), IndexArg(vm, 1));
    });
    list->BindMethod("Clear", 0, false, [self](VM& vm) {
        self(vm.MachineInstance())->Clear();
        DropGoneScriptObjects();
    });
    list->BindIndexedProperty(
        "Items", 1,
        [self](TObject* o, const Variant* ix) {
            const int at = Index(ix[0]);
            auto* item = static_cast<TObject*>(self(o)->Items(at));
            // What the script freed itself reads as its own freed reference (ObjectValue); what the program
            // freed names the list.
            if (self(o)->ItemFreed(at) && !ScriptFreedObject(item))
                RaiseScriptError("The " + o->ClassName() + "'s item " + std::to_string(at) + " was freed");
            return ObjectValue(item);
        },
        [self](TObject* o, const Variant* ix, const Variant& v) {
            const int at = Index(ix[0]);
            PutInto(self(o), ValueAsObject(v, TObject::StaticClass(), true), [&](TObject* item) { self(o)->SetItems(at, item); });
            DropGoneScriptObjects();
        },
        true);
}

} // namespace

// A plain list lets go of an object that goes: it leaves the list, as a catalog item list drops a freed item.
// The program's code that fills such lists reads each item as the class it put there, and none of it expects
// a nil it did not put there itself; a shorter list is what it sees after any Remove.
void WatchScriptObjectInList(TList* list, TObject* obj) {
    WatchScriptObjectIn(list, obj, [](TObject* place, TObject* gone) {
        auto* from = static_cast<TList*>(place);
        while (from->Remove(gone) >= 0) {
        }
    });
}

void InitClassesLibrary(TatLibrary& lib) {
    // The component base's constructor makes the class the script named (a descendant no library gives a
    // constructor of its own), owned by the owner given, or the script's when none is.
    TatClass* component = lib.BindClass("TComponent", nullptr, TComponent::StaticClass());
    component->DefineConstructor("Create", 1, [](VM& vm) {
        TClass cls = vm.MachineClass()->RtlClass();
        if (!cls || !cls->InheritsFrom(TComponent::StaticClass()) || !cls->Factory)
            RaiseScriptError("Cannot create an instance of this class");
        auto* owner = static_cast<TComponent*>(ValueAsObject(vm.ArgValue(0), TComponent::StaticClass(), true));
        vm.SetResult(VarFromObject(CreateInstance(cls, owner)));
    });
    BindList(lib.BindClass("TList", nullptr, TList::StaticClass()));
    TatClass* strings = lib.BindClass("TStrings", nullptr, TStrings::StaticClass());
    TatClass* sl = lib.BindClass("TStringList", strings, TStringList::StaticClass());
    BindStrings(strings);
    BindStringList(sl);
    lib.BindConstant("dupIgnore", static_cast<int32_t>(dupIgnore));
    lib.BindConstant("dupAccept", static_cast<int32_t>(dupAccept));
    lib.BindConstant("dupError", static_cast<int32_t>(dupError));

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

    // The collections scripts are handed (a gradient's points, a track's keys) when their own classes are
    // not bound; scripts read how many items one holds. A property, not a method: a method is found before
    // any property, and the collections bound elsewhere (the object model's lists) count in their own way.
    TatClass* collection = lib.BindClass("TCollection", nullptr, TCollection::StaticClass());
    collection->BindProperty("Count", [](TObject* o) { return Variant(static_cast<TCollection*>(o)->Count()); }, nullptr);

    BindEventType<TNotifyEvent, TatClassesDispatcher>(lib, "TNotifyEvent");
}

namespace {

// A class of the Classes library under another name: its members, its constructor and its runtime class.
// Classes is loaded first, so objects of the runtime class keep finding the entry under the plain name.
void BindAlias(TatLibrary& lib, const char* name, const char* plainName) {
    const TatLibrary* classes = LoadScripterLibrary("Classes");
    auto* plain = const_cast<TatClass*>(classes->FindClass(script::LowerName(plainName)));
    lib.BindClass(name, plain, plain->RtlClass());
}

} // namespace

void InitTntClassesLibrary(TatLibrary& lib) {
    BindAlias(lib, "TTntStrings", "TStrings");
    BindAlias(lib, "TTntStringList", "TStringList");
    BindAlias(lib, "TTntMemoryStream", "TMemoryStream");
}

void InitTntWideStringsLibrary(TatLibrary& lib) {
    BindAlias(lib, "TWideStrings", "TStrings");
    BindAlias(lib, "TWideStringList", "TStringList");
}

} // namespace zf
