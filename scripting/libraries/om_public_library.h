#pragma once
// Internal to the OMPublic library's sources: argument readers by kind and one Init a family of routines.
// Every routine forwards to the public helper of the same name; the readers say how a script value becomes
// what the helper takes.

#include <string>
#include <string_view>

#include "platform/script/runtime_library_kit.h"
#include "platform/script/script_errors.h"
#include "rtl/date_time.h"
#include "rtl/variant_access.h"

namespace zf::om_public {

using VM = TatVirtualMachine;
using rtlib::Fn;
using rtlib::Proc;

inline std::string Txt(VM& vm, int i) {
    return VarToStr(vm.ArgValue(i));
}
// Argument i as text for a routine that reads it once: a text value is read where it lies, anything else
// converted. Made as a temporary in the call it feeds, so the text outlives the routine.
class TxtView {
public:
    TxtView(VM& vm, int i) {
        const Variant& v = vm.ArgValue(i);
        const TVarType type = v.VType();
        if (type == varString || type == varOleStr || type == varUString)
            FView = VarTextBytes(v);
        else
            FView = FOwned = VarToStr(v);
    }
    TxtView(const TxtView&) = delete;
    TxtView& operator=(const TxtView&) = delete;
    operator std::string_view() const { return FView; }

private:
    std::string FOwned;
    std::string_view FView;
};
// A null value gives the empty text (VarToStr does too; named for the routines that rely on it).
inline std::string TxtOrEmpty(VM& vm, int i) {
    return VarIsNull(vm.ArgValue(i)) ? std::string() : Txt(vm, i);
}
inline int32_t Int(VM& vm, int i) {
    return ValueAsInteger(vm.ArgValue(i));
}
// The lenient integer widened to 64 bits: a whole number beyond 32 bits keeps its value.
int64_t Int64Arg(VM& vm, int i);
inline double Flt(VM& vm, int i) {
    return vm.ArgValue(i).AsDouble();
}
inline TDateTime Dt(VM& vm, int i) {
    return vm.ArgValue(i).AsDateTime();
}
inline bool Flag(VM& vm, int i) {
    return vm.ArgValue(i).AsBoolean();
}
// The first byte of the text; an empty text fails the script.
char CharArg(VM& vm, int i, const char* routine);
// The object the value carries, checked against T (nil allowed where `allowNil`).
template <class T>
T* Obj(VM& vm, int i, bool allowNil = false) {
    return static_cast<T*>(ValueAsObject(vm.ArgValue(i), T::StaticClass(), allowNil));
}
inline Variant Date(TDateTime value) {
    return VarFromDateTime(value);
}

void InitTextRoutines(TatLibrary& lib);
void InitNumberRoutines(TatLibrary& lib);
void InitDateRoutines(TatLibrary& lib);
void InitFileRoutines(TatLibrary& lib);
void InitProcessRoutines(TatLibrary& lib);
void InitSettingsRoutines(TatLibrary& lib);
void InitWindowRoutines(TatLibrary& lib);

} // namespace zf::om_public
