// The "xomLogging" library: named logs kept in memory or written to a file, their entries, and the
// program's global log.
#include "framework/log.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {
namespace xom_logging_library {

using namespace bindlib;
using script_bind::Method;

namespace {


// Binds the entry class, the log class, the PublicLog variable and the two log type constants to
// the library passed in. No log is created here: the lambdas capture nothing and work on whichever
// object the script's call hands them.
void InitLogging(TatLibrary& lib) {
    TatClass* item = lib.BindClass("TxomLogItem", ClassOfLibrary("XOM", "TXOMObject"), TxomLogItem::StaticClass());
    BindSetUp(item);
    // Null in the setter's place makes the date read-only for scripts.
    item->BindProperty("LocalLogDate", [](TObject* o) { return VarFromDateTime(Self<TxomLogItem>(o)->LocalLogDate()); }, nullptr);

    TatClass* log = lib.BindClass("TxomLogItems", ClassOfLibrary("XOM", "TXOMClass"), TxomLogItems::StaticClass());
    BindSetUpTearDown(log);
    // The quoted text is the name scripts call, separate from the member pointer, so renaming the
    // C++ method alone doesn't break existing scripts.
    Method<&TxomLogItems::LogText>(log, "LogText");
    Method<&TxomLogItems::DumpToFile>(log, "DumpToFile");
    Method<&TxomLogItems::HasContent>(log, "HasContent");
    log->BindProperty("LogName", [](TObject* o) { return Text(Self<TxomLogItems>(o)->LogName()); },
                      [](TObject* o, const Variant& v) { Self<TxomLogItems>(o)->SetLogName(VarToStr(v)); });
    log->BindProperty("LogType", [](TObject* o) { return Variant(static_cast<int32_t>(Self<TxomLogItems>(o)->LogType())); },
                      [](TObject* o, const Variant& v) {
                          int type = ValueAsInteger(v);
                          // Checked before the cast because a script can assign any integer. A
                          // number that is neither ltMemory nor ltFile raises here, SetLogType is
                          // not reached and the log keeps its type.
                          if (type != ltMemory && type != ltFile) throw ERangeError("Range check error");
                          Self<TxomLogItems>(o)->SetLogType(static_cast<TxomLogType>(type));
                      });
    log->BindProperty("Enabled", [](TObject* o) { return Variant(Self<TxomLogItems>(o)->Enabled()); },
                      [](TObject* o, const Variant& v) { Self<TxomLogItems>(o)->SetEnabled(v.AsBoolean()); });
    // Changes the name only: a file LogText opened stays in use.
    log->BindProperty("FileName", [](TObject* o) { return Text(Self<TxomLogItems>(o)->FileName()); },
                      [](TObject* o, const Variant& v) { Self<TxomLogItems>(o)->SetFileName(VarToStr(v)); });
    // One index is declared, so both accessors read only ix[0] and pass it on without a range
    // check of their own.
    log->BindIndexedProperty(
        "Items", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TxomLogItems>(o)->Items(ValueAsInteger(ix[0]))); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            Self<TxomLogItems>(o)->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
        },
        true);
    // The program's log, to read: replacing it would leave the program freeing an object a script made.
    lib.AddVariable("PublicLog", [] { return Obj(PublicLog()); }, nullptr);
    // Taken from the enumerators themselves, so these constants match the numbers the LogType
    // property returns and accepts.
    lib.BindConstant("ltMemory", static_cast<int32_t>(ltMemory));
    lib.BindConstant("ltFile", static_cast<int32_t>(ltFile));
}

} // namespace

} // namespace xom_logging_library

void RegisterXomLoggingLibrary() {
    using namespace xom_logging_library;
    // InitLogging is handed over by address, not called, so nothing is bound until it is run with
    // a TatLibrary.
    RegisterBindingLibrary("xomLogging", &InitLogging);
}

} // namespace zf
