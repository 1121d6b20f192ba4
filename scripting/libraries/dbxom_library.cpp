// The "DBXOM" library: lists whose objects come from SQL query rows, the datasets that feed them, the record
// of deleted rows, and the program's SQL query dataset. A script's SQL is outside input: each statement is
// vetted before it runs (script_sql.h), and one that writes needs the signed-in user's catalog write right.
#include "catalog/catalog.h"
#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_class.h"
#include "data/sqlite/dbxom_connection.h"
#include "data/sqlite/dbxom_dataset.h"
#include "data/sqlite/dbxom_delete_ranges.h"
#include "data/sqlite/dbxom_object.h"
#include "data/sqlite/dbxom_query.h"
#include "data/sqlite/script_sql.h"
#include "rtl/streams.h"
#include "platform/script/event_dispatch.h"
#include "platform/script/interpreter.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/libraries/signed_in_rights.h"

namespace zf {
namespace dbxom_library {

using namespace bindlib;
using script_bind::Method;

namespace {

// Turns a script argument into a blob stream mode. The integer is checked before the cast because
// the cast itself checks nothing: a number below bmRead or above bmReadWrite becomes a script
// error that quotes it, so both callers go on with a mode from that range.
TBlobStreamMode BlobMode(VM& vm, int i) {
    int mode = Int(vm, i);
    if (mode < bmRead || mode > bmReadWrite) RaiseScriptError("Blob stream mode out of range: " + std::to_string(mode));
    return static_cast<TBlobStreamMode>(mode);
}

void BindBlobs(TatLibrary& lib) {
    lib.BindClass("TDBXOMHashStringList", ClassOfLibrary("XOM", "TXOMHashStringList"), TDBXOMHashStringList::StaticClass());
    TatClass* blob = lib.BindClass("TDBXOMBufBlobStream", ClassOfLibrary("Classes", "TStream"), TDBXOMBufBlobStream::StaticClass());
    blob->DefineConstructor("Create", 2, [](VM& vm) {
        // This constructor builds one fixed class, so a call made through another class is
        // refused. Otherwise the script would name one class and receive an object of a different
        // one.
        if (RtlClassOf(vm.MachineClass()) != TDBXOMBufBlobStream::StaticClass())
            RaiseScriptError("Blob streams are made as TDBXOMBufBlobStream");
        vm.SetResult(Obj(Create<TDBXOMBufBlobStream>(Need<TField>(vm, 0), BlobMode(vm, 1))));
    });
    TatClass* buf = lib.BindClass("TDBXOMBufDataSet", nullptr, TDBXOMBufDataSet::StaticClass());
    BindSetUpTearDown(buf);
    Fn(buf, "CreateBlobStream", 2, [](VM& vm) {
        TBlobStreamMode mode = BlobMode(vm, 1);
        // A request for bmReadWrite reaches the dataset as bmWrite, while bmRead and bmWrite pass
        // unchanged. The constructor above does no such mapping and hands the mode on as given.
        TStream* made = Self<TDBXOMBufDataSet>(vm)->CreateBlobStream(Need<TField>(vm, 0), mode == bmReadWrite ? bmWrite : mode);
        // The stream was made for this call, so it is returned through ScriptOwned.
        // FindBlobDataStream below only looks a stream up and returns a plain object reference.
        vm.SetResult(ScriptOwned(made));
    });
    Fn(buf, "FindBlobDataStream", 1, [](VM& vm) {
        vm.SetResult(Obj(Self<TDBXOMBufDataSet>(vm)->FindBlobDataStream(Need<TField>(vm, 0))));
    });
}

// The two parent classes are looked up once by InitDBXOM and passed in: single entries (datasets,
// delete ranges) derive from xomObject, their collections from xomClass.
void BindDataSets(TatLibrary& lib, TatClass* xomObject, TatClass* xomClass) {
    TatClass* ds = lib.BindClass("TDBXOMDataSet", xomObject, TDBXOMDataSet::StaticClass());
    BindSetUpTearDown(ds);
    Method<&TDBXOMDataSet::FieldExists>(ds, "FieldExists");
    Method<&TDBXOMDataSet::CustomSort>(ds, "CustomSort");
    Proc(ds, "ReadBlobFieldToStream", 2, [](VM& vm) {
        Self<TDBXOMDataSet>(vm)->ReadBlobFieldToStream(Need<TField>(vm, 0), Need<TStream>(vm, 1));
    });
    ds->BindProperty("DataSet", [](TObject* o) { return Obj(Self<TDBXOMDataSet>(o)->DataSet()); }, nullptr);
    ds->BindProperty("RecordCount", [](TObject* o) { return Variant(Self<TDBXOMDataSet>(o)->RecordCount()); }, nullptr);
    ds->BindProperty("Sql", [](TObject* o) { return Text(Self<TDBXOMDataSet>(o)->Sql()); }, nullptr);
    ds->BindProperty("CustomDataSort", [](TObject* o) { return Text(Self<TDBXOMDataSet>(o)->CustomDataSort()); }, nullptr);
    // The index is the field's name, converted to text on both read and write. The value itself
    // crosses as a Variant with no conversion here.
    ds->BindIndexedProperty(
        "FieldValues", 1, [](TObject* o, const Variant* ix) { return Self<TDBXOMDataSet>(o)->FieldValues(VarToStr(ix[0])); },
        [](TObject* o, const Variant* ix, const Variant& v) { Self<TDBXOMDataSet>(o)->SetFieldValues(VarToStr(ix[0]), v); });

    TatClass* sets = lib.BindClass("TDBXOMDataSets", xomClass, TDBXOMDataSets::StaticClass());
    Fn(sets, "AddDBXOMDataset", 1, [](VM& vm) {
        vm.SetResult(Obj(Self<TDBXOMDataSets>(vm)->AddDBXOMDataset(Arg<TDBXOMDataSet>(vm, 0))));
    });
    Proc(sets, "AddDBXOMDatasets", 1, [](VM& vm) {
        // The argument can come back null, and a null source makes the call do nothing instead of
        // reaching the collection.
        if (auto* source = Arg<TDBXOMDataSets>(vm, 0)) Self<TDBXOMDataSets>(vm)->AddDBXOMDatasets(source);
    });
    Fn(sets, "FindDataSet", 1, [](VM& vm) {
        // The key is accepted as an object with no class named, whereas AddDBXOMDataset above asks
        // for a TDBXOMDataSet.
        vm.SetResult(Obj(Self<TDBXOMDataSets>(vm)->FindDataSet(ValueAsObject(vm.ArgValue(0), static_cast<TClass>(nullptr), true))));
    });
    sets->BindIndexedProperty(
        "Items", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TDBXOMDataSets>(o)->Items(ValueAsInteger(ix[0]))); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            Self<TDBXOMDataSets>(o)->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
        },
        true);

    TatClass* range = lib.BindClass("TDBXOMDeleteRange", xomObject, TDBXOMDeleteRange::StaticClass());
    BindSetUp(range);
    Method<&TDBXOMDeleteRange::CanContain>(range, "CanContain");
    Method<&TDBXOMDeleteRange::Contains>(range, "Contains");
    TatClass* ranges = lib.BindClass("TDBXOMDeleteRanges", xomClass, TDBXOMDeleteRanges::StaticClass());
    Method<&TDBXOMDeleteRanges::FindIndex>(ranges, "FindIndex");
    Method<&TDBXOMDeleteRanges::AddIndex>(ranges, "AddIndex");
    Method<&TDBXOMDeleteRanges::OffsetFor>(ranges, "OffsetFor");
    ranges->BindIndexedProperty(
        "Items", 1,
        [](TObject* o, const Variant* ix) {
            return Obj(static_cast<TDBXOMDeleteRange*>(Self<TDBXOMDeleteRanges>(o)->Items(ValueAsInteger(ix[0]))));
        },
        [](TObject* o, const Variant* ix, const Variant& v) {
            Self<TDBXOMDeleteRanges>(o)->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
        },
        true);
}

TDBXOMObject* RowSelf(VM& vm) {
    return Self<TDBXOMObject>(vm);
}

// Binds the members of a single row. Its methods take themselves through RowSelf, the property
// accessors through Self on the object they are handed.
void BindRowObject(TatClass* c) {
    BindSetUpTearDown(c);
    Fn(c, "OMClass", 0, [](VM& vm) { vm.SetResult(Obj(RowSelf(vm)->DBXOMClass())); });
    Proc(c, "StoreDataValue", 2, [](VM& vm) { RowSelf(vm)->StoreDataValue(Str(vm, 0), vm.ArgValue(1)); });
    Fn(c, "EnumDataValue", 1, [](VM& vm) {
        // The row fills a by-reference variable, which scripts get as a function result instead.
        // If the row leaves it untouched, the script receives a default Variant.
        Variant value;
        RowSelf(vm)->EnumDataValue(Str(vm, 0), value);
        vm.SetResult(value);
    });
    Method<&TDBXOMObject::Mark>(c, "Mark");
    Method<&TDBXOMObject::UnMark>(c, "UnMark");
    Proc(c, "StoreToDataSet", 1, [](VM& vm) { RowSelf(vm)->StoreToDataSet(Arg<TDBXOMDataSet>(vm, 0)); });
    // Rows fill the signed-in user only through the check of its rights.
    Proc(c, "FillFromDataSet", 1, [](VM& vm) {
        // The argument is converted before the guarded write begins, so a wrong one fails with the
        // row unchanged.
        auto* dataSet = Arg<TDBXOMDataSet>(vm, 0);
        // The cast down inside the callback relies on WriteGuardingRights passing back the row it
        // was given. Any new binding that fills a row from data needs the same wrapper, or it
        // would go round the rights check.
        WriteGuardingRights(RowSelf(vm), [dataSet](TObject* o) { static_cast<TDBXOMObject*>(o)->FillFromDataSet(dataSet); });
    });
    Proc(c, "FillFromDataQuick", 1, [](VM& vm) {
        // This variant takes any TComponent as its source, not just a TDBXOMDataSet, but goes
        // through the same rights guard.
        auto* data = Arg<TComponent>(vm, 0);
        WriteGuardingRights(RowSelf(vm), [data](TObject* o) { static_cast<TDBXOMObject*>(o)->FillFromDataQuick(data); });
    });
    c->BindProperty("Enumerated", [](TObject* o) { return Variant(Self<TDBXOMObject>(o)->Enumerated()); }, nullptr);
    // Reads the same flag as Enumerated, but can also be written, so a script may set the flag
    // without the row's data being read by this binding.
    c->BindProperty("__Enumerated", [](TObject* o) { return Variant(Self<TDBXOMObject>(o)->Enumerated()); },
                    [](TObject* o, const Variant& v) { Self<TDBXOMObject>(o)->SetEnumerated(v.AsBoolean()); });
    c->BindProperty("AbsoluteIndex", [](TObject* o) { return Variant(Self<TDBXOMObject>(o)->AbsoluteIndex()); },
                    [](TObject* o, const Variant& v) { Self<TDBXOMObject>(o)->SetAbsoluteIndex(ValueAsInteger(v)); });
    c->BindProperty("Index", [](TObject* o) { return Variant(Self<TDBXOMObject>(o)->Index()); },
                    [](TObject* o, const Variant& v) { Self<TDBXOMObject>(o)->SetIndex(ValueAsInteger(v)); });
    // Reading gives the same object as the OMClass function above; writing goes through
    // SetCollection and takes a TDBXOMClass.
    c->BindProperty("Collection", [](TObject* o) { return Obj(Self<TDBXOMObject>(o)->DBXOMClass()); },
                    [](TObject* o, const Variant& v) { Self<TDBXOMObject>(o)->SetCollection(ArgOf<TDBXOMClass>(v)); });
    c->BindProperty("Enumerating", [](TObject* o) { return Variant(Self<TDBXOMObject>(o)->Enumerating()); }, nullptr);
}

// The hold of an open result set a script opened, taken with the run's locks so that the run's end closes
// the set and so leaves the global lock the open set holds.
const void* OpenSetHold(TDBXOMClientDataSet* query) {
    // The key is only compared as an address and never read through here. One byte past the start
    // it still lies inside the query, so two live queries cannot share it, and it differs from the
    // query's own address, which stays free as a key for another hold. Taking and dropping the
    // hold must both use this function, or the hold would not be found again.
    return reinterpret_cast<const char*>(query) + 1;
}

void OpenedByScript(TDBXOMClientDataSet* query) {
    // The release action tests Active first, because the set may have been closed by then in a way
    // that did not drop the hold. Call this only once the set is open.
    ScriptTakes(OpenSetHold(query), query, [query] { if (query->Active()) query->CloseSet(); }, "TDBXOMClientDataSet.OpenSet");
}

// A set the script opened and that is closed now needs no closing at the run's end.
void ForgetIfClosed(TDBXOMClientDataSet* query) {
    // Callers also get here with a query that has no hold, for example CloseSet on a set that
    // OpenSet never opened, so the variant that accepts a missing hold is used. While the set is
    // still active the hold stays, and the run's end will close it.
    if (!query->Active()) ScriptLeavesIfHeld(OpenSetHold(query));
}

TDBXOMClass* RowsSelf(VM& vm) {
    return Self<TDBXOMClass>(vm);
}

// Binds the members of the row list. Searches, marks and sorting go straight to the list; the
// bindings written out by hand are those that convert arguments, fix one, or have to look after an
// open query.
void BindRowList(TatClass* c) {
    BindSetUpTearDown(c);
    // The second argument is fixed at true; a script passes only the target list and cannot choose
    // it.
    Proc(c, "CopyTo", 1, [](VM& vm) { RowsSelf(vm)->CopyTo(Need<TOMClass>(vm, 0), true); });
    Proc(c, "BeginUIDIndex", 1, [](VM& vm) { RowsSelf(vm)->BeginUIDIndex(Bool(vm, 0)); });
    Method<&TDBXOMClass::EndUIDIndex>(c, "EndUIDIndex");
    Method<&TDBXOMClass::CountMarked>(c, "CountMarked");
    Method<&TDBXOMClass::CountUnMarked>(c, "CountUnMarked");
    Method<&TDBXOMClass::MarkAll>(c, "MarkAll");
    Method<&TDBXOMClass::UnMarkAll>(c, "UnMarkAll");
    Method<&TDBXOMClass::QuotedGuidList>(c, "QuotedGuidList");
    Method<&TDBXOMClass::HasMarked>(c, "HasMarked");
    Method<&TDBXOMClass::HasUnMarked>(c, "HasUnMarked");
    Method<&TDBXOMClass::Clear>(c, "Clear");
    Method<&TDBXOMClass::FindItem>(c, "FindItem");
    Method<&TDBXOMClass::FindCleanItem>(c, "FindCleanItem");
    Method<&TDBXOMClass::FindAllCleanItem>(c, "FindAllCleanItem");
    Fn(c, "FindOriginal", 1, [](VM& vm) {
        vm.SetResult(Obj(RowsSelf(vm)->FindOriginal(ValueAsObject(vm.ArgValue(0), static_cast<TClass>(nullptr), true))));
    });
    Method<&TDBXOMClass::DataSort>(c, "DataSort");
    Proc(c, "StoreDataValue", 3, [](VM& vm) { RowsSelf(vm)->StoreDataValue(Need<TDBXOMObject>(vm, 0), Str(vm, 1), vm.ArgValue(2)); });
    Fn(c, "EnumDataValue", 2, [](VM& vm) {
        Variant value;
        RowsSelf(vm)->EnumDataValue(Need<TDBXOMObject>(vm, 0), Str(vm, 1), value);
        vm.SetResult(value);
    });
    Method<&TDBXOMClass::DeEnumerateAll>(c, "DeEnumerateAll");
    Method<&TDBXOMClass::EnumerateAll>(c, "EnumerateAll");
    Method<&TDBXOMClass::Disconnect>(c, "Disconnect");
    Method<&TDBXOMClass::Add>(c, "Add");
    Proc(c, "MoveTo", 1, [](VM& vm) { RowsSelf(vm)->MoveTo(Arg<TOMClass>(vm, 0)); });
    Fn(c, "AddDataSet", 1, [](VM& vm) {
        // The data layer keeps the query open; a script's rows are copied and the query closed, so that its
        // set and the global lock it holds are not left open.
        TBufDataSet* source = Arg<TBufDataSet>(vm, 0);
        // The argument is a TBufDataSet, so the source need not be a query of this library; what
        // holds only for TDBXOMClientDataSet is dealt with below.
        TDBXOMDataSet* entry = RowsSelf(vm)->AddDataSet(source, false);
        // Only a source that produced an entry is closed. With a null entry it is left as the call
        // left it, and if it is still open its hold is kept too.
        if (entry) source->Close();
        // This must follow the close, since ForgetIfClosed looks at Active. The dynamic_cast gives
        // null for a null source and for other dataset classes, which have no hold to drop.
        if (auto* query = dynamic_cast<TDBXOMClientDataSet*>(source)) ForgetIfClosed(query);
        vm.SetResult(Obj(entry));
    });
    Fn(c, "AddDBXOMDataSet", 1, [](VM& vm) {
        // Adds an entry that already exists straight to the list's dataset collection. No source
        // query is involved, so there is nothing to close as in AddDataSet.
        vm.SetResult(Obj(RowsSelf(vm)->DataSets()->AddDBXOMDataset(Arg<TDBXOMDataSet>(vm, 0))));
    });
    Proc(c, "RemoveDataSet", 1, [](VM& vm) {
        RowsSelf(vm)->RemoveDataSet(ValueAsObject(vm.ArgValue(0), static_cast<TClass>(nullptr), true));
    });
    Method<&TDBXOMClass::ReQuery>(c, "ReQuery");
    Proc(c, "Filter", 1, [](VM& vm) { RowsSelf(vm)->Filter(Need<TDBXOMObject>(vm, 0)); });

    c->BindProperty("DataSets", [](TObject* o) { return Obj(Self<TDBXOMClass>(o)->DataSets()); },
                    [](TObject* o, const Variant& v) { Self<TDBXOMClass>(o)->SetDataSets(ArgOf<TDBXOMDataSets>(v)); });
    c->BindProperty("Filtered", [](TObject* o) { return Variant(Self<TDBXOMClass>(o)->Filtered()); },
                    [](TObject* o, const Variant& v) { Self<TDBXOMClass>(o)->SetFiltered(v.AsBoolean()); });
    // One setter serves both CleanItems and Items, so a write through either name ends in SetItems
    // with the index as given. UnfilteredItems and AllCleanItems are bound without a setter and
    // are read-only.
    auto write = [](TObject* o, const Variant* ix, const Variant& v) {
        Self<TDBXOMClass>(o)->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
    };
    c->BindIndexedProperty("CleanItems", 1,
                           [](TObject* o, const Variant* ix) { return Obj(Self<TDBXOMClass>(o)->CleanItems(ValueAsInteger(ix[0]))); },
                           write);
    c->BindIndexedProperty("Items", 1,
                           [](TObject* o, const Variant* ix) { return Obj(Self<TDBXOMClass>(o)->Items(ValueAsInteger(ix[0]))); },
                           write, true);
    c->BindIndexedProperty(
        "UnfilteredItems", 1,
        [](TObject* o, const Variant* ix) { return Obj(Self<TDBXOMClass>(o)->UnfilteredItems(ValueAsInteger(ix[0]))); }, nullptr);
    c->BindIndexedProperty(
        "AllCleanItems", 1,
        [](TObject* o, const Variant* ix) { return Obj(Self<TDBXOMClass>(o)->AllCleanItems(ValueAsInteger(ix[0]))); }, nullptr);
    c->BindProperty("Count", [](TObject* o) { return Variant(Self<TDBXOMClass>(o)->Count()); }, nullptr);
    c->BindProperty("CountAll", [](TObject* o) { return Variant(Self<TDBXOMClass>(o)->CountAll()); }, nullptr);
}

// A query's parameters: found by name in the query at each read and write, so SQL text built by a script
// never needs its values pasted in.
void BindParams(TatLibrary& lib) {
    // Only the value of a parameter can be changed from a script; the name has no setter.
    TatClass* param = lib.BindClass("TParam", nullptr, TQueryParam::StaticClass());
    param->BindProperty("Name", [](TObject* o) { return Text(Self<TQueryParam>(o)->Name()); }, nullptr);
    param->BindProperty("Value", [](TObject* o) { return Self<TQueryParam>(o)->Value(); },
                        [](TObject* o, const Variant& v) { Self<TQueryParam>(o)->SetValue(v); });
    TatClass* params = lib.BindClass("TParams", nullptr, TQueryParams::StaticClass());
    // Neither the count nor the items can be written, so a script changes the values of the
    // parameters a query has, but cannot add or replace one here.
    params->BindProperty("Count", [](TObject* o) { return Variant(Self<TQueryParams>(o)->Count()); }, nullptr);
    params->BindIndexedProperty(
        "Items", 1, [](TObject* o, const Variant* i) { return Obj(Self<TQueryParams>(o)->Items(ValueAsInteger(i[0]))); },
        nullptr, true);
    Fn(params, "ParamByName", 1, [](VM& vm) { vm.SetResult(Obj(Self<TQueryParams>(vm)->ParamByName(Str(vm, 0)))); });
    Fn(params, "FindParam", 1, [](VM& vm) { vm.SetResult(Obj(Self<TQueryParams>(vm)->FindParam(Str(vm, 0)))); });
}

TDBXOMClientDataSet* QuerySelf(VM& vm) {
    return Self<TDBXOMClientDataSet>(vm);
}

// Runs `step`, which runs SQL on the query's connection, as the script's statement: under the script's
// authorizer, with `vet` (the command text) vetted first, and needing the write right when the statement
// writes or `writes` says the step does. Without a connection the step raises its own error.
void RunScriptSql(TDBXOMClientDataSet* query, bool vet, bool writes, const std::function<void()>& step) {
    // An open set, a run statement and a batch update all pass through here. For a Run that only
    // reads, Vet returns true, writes stays false and the step runs without asking for the right.
    // For a Run that deletes rows, Vet returns false, writes becomes true and the right is
    // demanded first.
    TSQLite3Connection* connection = query->DataSetConnection();
    if (!connection) return step();
    script::TInterpreter* run = script::TInterpreter::Running();
    // The guard lives until the function returns or throws, so it must be declared before the step
    // and in this scope. The callback lets it ask whether the script has been told to stop; with
    // no interpreter running the answer is false.
    TScriptSqlGuard guard(*connection, [run] { return run && run->StopRequested(); });
    // Vetting can only raise writes, never clear it, so a caller that passes true keeps the need
    // for the right. With vet false the command text is not looked at.
    if (vet && !guard.Vet(query->CommandText())) writes = true;
    // The right is demanded before the step, so a refusal leaves the database untouched.
    if (writes) NeedCatalogWriteRight();
    step();
}

// Returns the connection kept by the store of the calling thread's catalog. The caller gets a
// reference and does not own it.
TSQLite3Connection& ProgramConnection() {
    TCatalog* catalog = ThreadCatalog();
    if (!catalog) RaiseScriptError("No catalog is open to run SQL on");
    return catalog->Store().Connection();
}

void BindQuery(TatClass* c) {
    // The component base's constructor makes the query; it then runs on the program's connection.
    const TScriptMethodInfo* made = c->Parent()->FindMethod("create");
    // The lookup happens while the library is being set up, so a missing base constructor fails
    // there and not at a script's first Create.
    if (!made) throw EInvalidOperation("TDBXOMClientDataSet binds no component constructor");
    c->DefineConstructor("Create", 1, [made](VM& vm) {
        // Fetched first on purpose: with no catalog open this raises before a query exists, so
        // there is nothing to free.
        TSQLite3Connection& connection = ProgramConnection();
        // The inherited constructor reads the script's argument itself and leaves the new object
        // in the machine's result, which is where the next line picks it up.
        made->Method(vm);
        auto* query = ValueAsObject(vm.Result(), TDBXOMClientDataSet::StaticClass(), false);
        try {
            static_cast<TDBXOMClientDataSet*>(query)->SetDatabase(&connection);
        } catch (...) {
            // The script has not received the query yet, so nobody else would free it when
            // attaching the connection fails. The error then goes on to the script.
            query->Free();
            throw;
        }
    });
    BindSetUpTearDown(c);
    BindScriptLock<TDBXOMClientDataSet, &TDBXOMClientDataSet::Lock, &TDBXOMClientDataSet::UnLock>(c, "Lock", "UnLock");
    Fn(c, "SaveAsXML", 0, [](VM& vm) {
        std::string text;
        QuerySelf(vm)->SaveAsXML(text);
        vm.SetResult(Text(std::move(text)));
    });
    Method<&TDBXOMClientDataSet::LoadFromXML>(c, "LoadFromXML");
    // The third argument (which rows) is not used: every changed row is written.
    Proc(c, "UpdateBatch", 3, [](VM& vm) {
        TDBXOMClientDataSet* query = QuerySelf(vm);
        const std::string table = Str(vm, 0), keys = Str(vm, 1);
        // The command text is not vetted here, and the write right is needed whatever that text
        // says. The guard still stands around the step. The step runs before RunScriptSql returns,
        // so capturing the local strings by reference is sound.
        RunScriptSql(query, false, true, [&] { query->UpdateBatch(table, keys); });
    });
    Method<&TDBXOMClientDataSet::FieldValue>(c, "FieldValue");
    // Scripts have no Edit of their own (no dataset library binds one): a browsed row enters editing here.
    Proc(c, "UpdateFieldValue", 2, [](VM& vm) {
        TDBXOMClientDataSet* query = QuerySelf(vm);
        // Only a browsing dataset is switched. A row already being edited or inserted stays in its
        // state, so several fields can be set one after another in the same edit.
        if (query->State() == dsBrowse) query->Edit();
        query->UpdateFieldValue(Str(vm, 0), vm.ArgValue(1));
    });
    Method<&TDBXOMClientDataSet::FieldByName>(c, "FieldByName");
    Fn(c, "Run", 0, [](VM& vm) {
        TDBXOMClientDataSet* query = QuerySelf(vm);
        // Set from inside the step. If vetting, the rights check or the statement raises, the
        // result line is not reached and the script sees the error instead of false.
        bool affected = false;
        RunScriptSql(query, true, false, [&] { affected = query->Run(); });
        vm.SetResult(affected);
    });
    Proc(c, "OpenSet", 0, [](VM& vm) {
        TDBXOMClientDataSet* query = QuerySelf(vm);
        // A set that is already open is left alone: no second vetting and no second hold. A set
        // opened by other means therefore does not become the script's to close at the run's end.
        if (query->Active()) return;
        RunScriptSql(query, true, false, [query] { query->OpenSet(); });
        // The hold is taken only after a successful opening; if the step raises, this line is not
        // reached.
        if (query->Active()) OpenedByScript(query);
    });
    Proc(c, "CloseSet", 0, [](VM& vm) {
        TDBXOMClientDataSet* query = QuerySelf(vm);
        // The close must come before ForgetIfClosed, which would otherwise find the set active and
        // keep the hold.
        query->CloseSet();
        ForgetIfClosed(query);
    });
    Method<&TDBXOMClientDataSet::EndOfSet>(c, "EndOfSet");
    Method<&TDBXOMClientDataSet::NextInSet>(c, "NextInSet");
    Method<&TDBXOMClientDataSet::PriorInSet>(c, "PriorInSet");
    Method<&TDBXOMClientDataSet::FirstInSet>(c, "FirstInSet");
    Method<&TDBXOMClientDataSet::LastInSet>(c, "LastInSet");
    Fn(c, "RecordsInSet", 0, [](VM& vm) { vm.SetResult(static_cast<int64_t>(QuerySelf(vm)->RecordsInSet())); });
    Method<&TDBXOMClientDataSet::CustomSort>(c, "CustomSort");
    // What scripts call Provider is the query's own transaction object. It is read-only, as are
    // DataSetConnection and Parameters below.
    c->BindProperty("Provider", [](TObject* o) { return Obj(Self<TDBXOMClientDataSet>(o)->OwnTransaction()); }, nullptr);
    c->BindProperty("DataSetConnection", [](TObject* o) { return Obj(Self<TDBXOMClientDataSet>(o)->ConnectionObject()); },
                    nullptr);
    c->BindProperty("Parameters", [](TObject* o) { return Obj(Self<TDBXOMClientDataSet>(o)->ParameterObjects()); }, nullptr);
    c->BindProperty("CommandText", [](TObject* o) { return Text(Self<TDBXOMClientDataSet>(o)->CommandText()); },
                    [](TObject* o, const Variant& v) {
                        // A new text closes the set.
                        auto* query = Self<TDBXOMClientDataSet>(o);
                        // If the new text is refused with an error, the hold is still in place, so
                        // a set left open is closed at the run's end.
                        query->SetCommandText(VarToStr(v));
                        ForgetIfClosed(query);
                    });
    c->BindProperty("LockType", [](TObject* o) { return Variant(static_cast<int32_t>(Self<TDBXOMClientDataSet>(o)->LockType())); },
                    [](TObject* o, const Variant& v) {
                        int type = ValueAsInteger(v);
                        // Scripts pass the lock type as a number, and the constants bound in
                        // InitDBXOM run from 0 to 4. So 3 is cast and stored, while -1 or 5 raises
                        // a range error before the cast.
                        if (type < ltUnspecified || type > ltBatchOptimistic) throw ERangeError("Range check error");
                        Self<TDBXOMClientDataSet>(o)->SetLockType(static_cast<TCursorLockType>(type));
                    });
    // Reads whether the query has parameters; the engine's writes change nothing.
    c->BindProperty("ParamCheck", [](TObject* o) { return Variant(Self<TDBXOMClientDataSet>(o)->ParamCheck()); },
                    [](TObject*, const Variant&) {});
    // Assignments are accepted and dropped, so a script that sets a timeout runs on and reads back
    // the query's own value.
    c->BindProperty("CommandTimeout", [](TObject* o) { return Variant(Self<TDBXOMClientDataSet>(o)->CommandTimeout()); },
                    [](TObject*, const Variant&) {});
}

// Adds nothing but a name to the common dispatcher. The three event types bound in InitDBXOM share
// it.
struct TatDBXOMDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatDBXOMDispatcher";
};

// Builds the whole library. The parents are fetched from the XOM and Classes libraries, so those
// must be available first, and within this function a parent is bound before the classes derived
// from it.
void InitDBXOM(TatLibrary& lib) {
    TatClass* xomObject = ClassOfLibrary("XOM", "TXOMObject");
    TatClass* xomClass = ClassOfLibrary("XOM", "TXOMClass");
    BindBlobs(lib);
    BindDataSets(lib, xomObject, xomClass);
    BindRowObject(lib.BindClass("TDBXOMObject", xomObject, TDBXOMObject::StaticClass()));
    BindRowList(lib.BindClass("TDBXOMClass", xomClass, TDBXOMClass::StaticClass()));
    lib.BindClass("TDBXOMModel", ClassOfLibrary("XOM", "TXOMModel"), TDBXOMModel::StaticClass());
    BindParams(lib);
    // This has to be bound before TDBXOMClientDataSet, which takes it as parent; BindQuery then
    // looks up the inherited constructor through that parent.
    TatClass* custom = lib.BindClass("TcvCustomSQLQuery", ClassOfLibrary("Classes", "TComponent"), TcvCustomSQLQuery::StaticClass());
    // Scripts see a connection through two read-only properties, so they can tell whether it is
    // connected and to which database, but cannot change either.
    TatClass* connection = lib.BindClass("TCustomConnection", nullptr, TQueryConnection::StaticClass());
    connection->BindProperty("Connected", [](TObject* o) { return Variant(Self<TQueryConnection>(o)->Connected()); }, nullptr);
    connection->BindProperty("DatabaseName", [](TObject* o) { return Text(Self<TQueryConnection>(o)->DatabaseName()); }, nullptr);
    BindQuery(lib.BindClass("TDBXOMClientDataSet", custom, TDBXOMClientDataSet::StaticClass()));
    BindEventType<TDBXOMBeforeFilterEvent, TatDBXOMDispatcher>(lib, "TDBXOMBeforeFilterEvent");
    BindEventType<TDBXOMFilterCondition, TatDBXOMDispatcher>(lib, "TDBXOMFilterCondition");
    BindEventType<TRequeryHandler, TatDBXOMDispatcher>(lib, "TRequeryHandler");

    Fn(lib, "UseClientDataSets", 0, [](VM& vm) { vm.SetResult(UseClientDataSets()); });
    // Only the address matters, as the key of the hold. Being static, it outlives this function,
    // and the callbacks can use it without capturing it.
    static const char globalLock = 0;
    Proc(lib, "LockDBXOM", 0, [](VM&) {
        // The lock is obtained before the hold is recorded, so a failed attempt leaves no hold
        // behind. If the script ends without unlocking, the recorded action gives the lock back.
        LockDBXOM(nullptr);
        ScriptTakes(&globalLock, nullptr, [] { UnLockDBXOM(nullptr); }, "LockDBXOM");
    });
    Proc(lib, "UnLockDBXOM", 0, [](VM&) {
        // The hold is dropped before the unlock, so the run's end does not release the lock a
        // second time.
        ScriptLeaves(&globalLock);
        UnLockDBXOM(nullptr);
    });
    // The lt names are the numbers the LockType property accepts. The first entry spells out
    // std::pair to fix the element type; the braced entries after it are converted to that same
    // type.
    for (auto [name, value] : {std::pair{"ltUnspecified", 0}, {"ltReadOnly", 1}, {"ltPessimistic", 2}, {"ltOptimistic", 3},
                               {"ltBatchOptimistic", 4}, {"arCurrent", 0}, {"arFiltered", 1}, {"arAll", 2},
                               {"arAllChapters", 3}, {"cPacketRecord", cPacketRecord}, {"cMaxIndexesCount", 10}})
        lib.BindConstant(name, value);
}

} // namespace

} // namespace dbxom_library

void RegisterDBXOMLibrary() {
    using namespace dbxom_library;
    RegisterBindingLibrary("DBXOM", &InitDBXOM);
}

} // namespace zf
