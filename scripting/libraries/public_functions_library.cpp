// PublicFunctions: byte texts of integers, the program's scrambling of short secrets, byte shifts, MD5
// texts and signatures, stream compression and the date test of values.
#include "helpers/files/public_functions.h"
#include "platform/script/runtime_library_kit.h"
#include "rtl/streams.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

namespace public_functions_library {

using namespace rtlib;

TStream* StreamArg(VM& vm, int i) {
    return static_cast<TStream*>(ValueAsObject(vm.ArgValue(i), TStream::StaticClass()));
}

void Init(TatLibrary& lib) {
    Fn(lib, "IntToByteStr", 1, [](VM& vm) { vm.SetResult(Variant(IntToByteStr(ValueAsInteger(vm.ArgValue(0))))); });
    Fn(lib, "ByteStrToInt", 1, [](VM& vm) { vm.SetResult(ByteStrToInt(Str(vm, 0))); });
    Fn(lib, "Encode", 1, [](VM& vm) { vm.SetResult(Variant(Encode(Str(vm, 0)))); });
    Fn(lib, "Decode", 1, [](VM& vm) { vm.SetResult(Variant(Decode(Str(vm, 0)))); });
    Proc(lib, "EncodeToStream", 2, [](VM& vm) { EncodeToStream(Str(vm, 0), StreamArg(vm, 1)); });
    Fn(lib, "DecodeFromStream", 1, [](VM& vm) { vm.SetResult(Variant(DecodeFromStream(StreamArg(vm, 0)))); });
    Fn(lib, "ShiftString", 2, [](VM& vm) { vm.SetResult(Variant(ShiftString(Str(vm, 0), ValueAsInteger(vm.ArgValue(1))))); });
    Fn(lib, "Md5", 2, [](VM& vm) { vm.SetResult(Variant(Md5(Str(vm, 0), Str(vm, 1)))); });
    Fn(lib, "StreamSignature", 1, [](VM& vm) { vm.SetResult(Variant(StreamSignature(StreamArg(vm, 0)))); });
    Fn(lib, "FileSignature", 2, [](VM& vm) { vm.SetResult(Variant(FileSignature(Str(vm, 0), vm.ArgValue(1).AsBoolean()))); });
    Proc(lib, "CompressStream", 3, [](VM& vm) {
        CompressStream(StreamArg(vm, 0), StreamArg(vm, 1), ValueAsInteger(vm.ArgValue(2)));
    });
    Proc(lib, "DecompressStream", 2, [](VM& vm) { DecompressStream(StreamArg(vm, 0), StreamArg(vm, 1)); });
    Fn(lib, "VarIsDate", 1, [](VM& vm) { vm.SetResult(VarIsDate(vm.ArgValue(0))); });
}

} // namespace public_functions_library

void RegisterPublicFunctionsLibrary() {
    RegisterBindingLibrary("PublicFunctions", public_functions_library::Init);
}

} // namespace zf
