// Fuzz target for the parser and resolver: any text either compiles or raises EScriptCompileError; nothing
// else may happen (no crash, no hang, no other exception).
//
// Built with clang's libFuzzer when ZF_FUZZ is on:
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DZF_FUZZ=ON -DZF_TESTS=OFF -DZF_BENCH=OFF
//   cmake --build build/fuzz -t zf_script_fuzz
//   build/fuzz/platform/script/zf_script_fuzz -max_total_time=300 -max_len=4096 platform/script/fuzz/corpus
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "rtl/object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zf::TatPascalScripter* scripter = [] {
        auto* s = new zf::TatPascalScripter;
        static zf::TObject item;
        zf::TatClass* cls = s->BindClass("TItem");
        cls->BindMethod("CopyFile", 5, true, [](zf::TatVirtualMachine&) {});
        cls->BindProperty("Width", [](zf::TObject*) { return zf::Variant(1); }, nullptr);
        s->AddObject("ImageItem", &item, cls);
        s->AddConstant("hrHandled", 2);
        s->AddVariable("HandlerResult", [] { return zf::Variant(0); }, [](const zf::Variant&) {});
        s->BindMethod("Show", 1, false, [](zf::TatVirtualMachine&) {});
        s->BindMethod("Twice", 1, false, [](zf::TatVirtualMachine&) {}).ByRef = {true};
        s->OnUseLibrary = [](const std::string& name, bool) { return name == "Classes"; };
        return s;
    }();
    scripter->SetSourceCode(std::string(reinterpret_cast<const char*>(data), size));
    try {
        scripter->Compile();
    } catch (const zf::EScriptCompileError&) {
    }
    return 0;
}
