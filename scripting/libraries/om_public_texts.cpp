// OMPublic's text, value and GUID routines.
#include "helpers/files/token_strings.h"
#include "helpers/bit_routines.h"
#include "helpers/guids.h"
#include "helpers/html_coding.h"
#include "helpers/number_ranges.h"
#include "helpers/number_texts.h"
#include "helpers/string_routines.h"
#include "helpers/ui/window_helpers.h"
#include "rtl/string_list.h"
#include "scripting/libraries/om_public_library.h"

namespace zf::om_public {

void InitTextRoutines(TatLibrary& lib) {
    Fn(lib, "TokenStringDecode", 1, [](VM& vm) { vm.SetResult(Variant(TokenStringDecode(Txt(vm, 0)))); });
    Fn(lib, "TokenStringEncode", 1, [](VM& vm) { vm.SetResult(Variant(TokenStringEncode(Txt(vm, 0)))); });
    Fn(lib, "StringRepeat", 2, [](VM& vm) { vm.SetResult(Variant(StringRepeat(Txt(vm, 0), Int(vm, 1)))); });
    Fn(lib, "ExtractWord", 3, [](VM& vm) { vm.SetResult(Variant(ExtractWord(Txt(vm, 0), Int(vm, 1), Txt(vm, 2)))); });
    Fn(lib, "StrToHex", 1, [](VM& vm) { vm.SetResult(Variant(StrToHex(Txt(vm, 0)))); });
    Fn(lib, "HexToStr", 1, [](VM& vm) { vm.SetResult(Variant(HexToStr(Txt(vm, 0)))); });
    Fn(lib, "HexToInt", 1, [](VM& vm) { vm.SetResult(HexToInt(Txt(vm, 0))); });
    Fn(lib, "Tokenize", 3, [](VM& vm) { vm.SetResult(Tokenize(Txt(vm, 0), Txt(vm, 1), Obj<TStrings>(vm, 2))); });
    Fn(lib, "FormatToProperCSV", 3, [](VM& vm) {
        vm.SetResult(Variant(FormatToProperCSV(Txt(vm, 0), CharArg(vm, 1, "FormatToProperCSV"),
                                               CharArg(vm, 2, "FormatToProperCSV"))));
    });
    Fn(lib, "EscapeString", 1, [](VM& vm) { vm.SetResult(Variant(EscapeString(Txt(vm, 0)))); });
    Fn(lib, "Escape", 1, [](VM& vm) { vm.SetResult(Variant(Escape(Txt(vm, 0)))); });
    Fn(lib, "UnEscape", 1, [](VM& vm) { vm.SetResult(Variant(UnEscape(Txt(vm, 0)))); });
    Fn(lib, "iif", 3, [](VM& vm) { vm.SetResult(iif(Flag(vm, 0), vm.ArgValue(1), vm.ArgValue(2))); });
    Fn(lib, "Nvl", 2, [](VM& vm) { vm.SetResult(Nvl(vm.ArgValue(0), vm.ArgValue(1))); });
    Fn(lib, "Val", 1, [](VM& vm) { vm.SetResult(Val(vm.ArgValue(0))); });
    Fn(lib, "VarIsNull", 1, [](VM& vm) { vm.SetResult(VarIsNull(vm.ArgValue(0))); });
    Fn(lib, "VarIsEmpty", 1, [](VM& vm) { vm.SetResult(VarIsEmpty(vm.ArgValue(0))); });
    Fn(lib, "AddLeadingChars", 4, [](VM& vm) {
        vm.SetResult(Variant(AddLeadingChars(Txt(vm, 0), Txt(vm, 1), Int(vm, 2), Flag(vm, 3))));
    });
    Fn(lib, "RemoveLeadingChars", 2, [](VM& vm) { vm.SetResult(Variant(RemoveLeadingChars(Txt(vm, 0), Txt(vm, 1)))); });
    Fn(lib, "InitCaps", 1, [](VM& vm) { vm.SetResult(Variant(InitCaps(Txt(vm, 0)))); });
    // No decimal separator given: the routine takes the system's.
    Fn(lib, "IsValidNumberString", 2, [](VM& vm) { vm.SetResult(IsValidNumberString(Txt(vm, 0), Flag(vm, 1))); });
    Fn(lib, "IsValidEmailAddress", 1, [](VM& vm) { vm.SetResult(IsValidEmailAddress(Txt(vm, 0))); });
    Fn(lib, "ShortStringStyle", 4, [](VM& vm) {
        vm.SetResult(Variant(ShortStringStyle(Txt(vm, 0), Int(vm, 1), Flag(vm, 2), Txt(vm, 3))));
    });
    Fn(lib, "IndexInStrings", 4, [](VM& vm) {
        vm.SetResult(IndexInStrings(Txt(vm, 0), Obj<TStrings>(vm, 1), Flag(vm, 2), Flag(vm, 3)));
    });
    Fn(lib, "ParseVars", 3, [](VM& vm) {
        vm.SetResult(Variant(ParseVars(Txt(vm, 0), Obj<TStrings>(vm, 1), Obj<TStrings>(vm, 2))));
    });
    Fn(lib, "HTMLStrip", 1, [](VM& vm) { vm.SetResult(Variant(HTMLStrip(Txt(vm, 0)))); });
    Fn(lib, "CompareInt", 2, [](VM& vm) { vm.SetResult(CompareInt(Int(vm, 0), Int(vm, 1))); });
    Fn(lib, "RangedInteger", 3, [](VM& vm) { vm.SetResult(RangedInteger(Int(vm, 0), Int(vm, 1), Int(vm, 2))); });
    // Always the compact form: 32 lower-case digits.
    Fn(lib, "NewGUID", 0, [](VM& vm) { vm.SetResult(Variant(NewGUID(true))); });
}

} // namespace zf::om_public
