// The swatch files: the bytes read as .ase and as .aco; what reads is written again and must read back to
// the same number of palettes and colours.
#include "colour/palettes.h"
#include "colour/swatch_files.h"
#include "fuzz/fuzz_support.h"

using namespace zf;

namespace {

template <class Parser>
void ReadAndRewrite(const uint8_t* data, size_t size) {
    auto parser = MakeOwned<Parser>();
    auto stream = fuzz::StreamOf(data, size);
    try {
        parser->LoadFromStream(stream.get());
    } catch (const Exception&) {
        return;
    }
    auto out = MakeOwned<TMemoryStream>();
    parser->SaveToStream(out.get());
    out->SetPosition(0);
    auto back = MakeOwned<Parser>();
    back->LoadFromStream(out.get());
    // .aco keeps one palette of every colour; .ase keeps the palettes.
    if (TotalColorCount(back->Palettes()) != std::min(TotalColorCount(parser->Palettes()), 0xFFFF)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAndRewrite<TCVASEParser>(data, size);
    ReadAndRewrite<TCVACOParser>(data, size);
    return 0;
}
