// Recipes written, then read by our own readers: a recipe read from a file (its model stream) is written to
// a stream and into an XMP packet and must read back from both, with its steps; the input's bytes are also
// the names of a step and a field, which the packet carries as element names and gives back as they were.
#include <string>

#include "effects/recipes/recipe.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/xmp_model_support.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp.h"

using namespace zf;

namespace {

std::string StepNames(TRecipe* recipe) {
    std::string out;
    for (int i = 0; i < recipe->Count(); ++i) out += VarToStr(recipe->Items(i)->GetAttr("Name")) + '\n';
    return out;
}

// Through the model stream and through a packet's text; both readers must take what was written.
void RoundTrip(TRecipe* recipe) {
    Owned<TMemoryStream> stream = MakeOwned<TMemoryStream>();
    recipe->SaveToStream(stream.get());
    stream->SetPosition(0);
    auto fromStream = MakeOwned<TRecipe>();
    fuzz::MustRead("written recipe stream", [&] { fromStream->LoadFromStream(stream.get()); });
    if (fromStream->Count() != recipe->Count()) fuzz::Fail("the stream changed the number of steps");

    auto xmp = MakeOwned<TXMP>();
    recipe->SaveToXMP(xmp.get());
    auto lines = MakeOwned<TStringList>();
    lines->SetText(xmp->DocumentText());
    auto read = MakeOwned<TXMP>();
    fuzz::MustRead("written packet", [&] { read->ParseStrings(lines.get(), ""); });
    auto fromPacket = MakeOwned<TRecipe>();
    fuzz::MustRead("recipe of a written packet", [&] { fromPacket->LoadFromXMP(read.get()); });
    if (StepNames(fromPacket.get()) != StepNames(recipe))
        fuzz::Fail("the packet changed the step names:\n" + StepNames(recipe) + "--- read back:\n" +
                   StepNames(fromPacket.get()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseXMPModel();
    auto recipe = MakeOwned<TRecipe>();
    bool read = false;
    fuzz::Refusable([&] {
        Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
        recipe->LoadFromStream(s.get());
        read = true;
    });
    if (read) RoundTrip(recipe.get());

    const std::string bytes = fuzz::Bytes(data, size);
    if (bytes.size() > 1024) return 0;
    auto named = MakeOwned<TRecipe>();
    TRecipeItem* step = named->Add();
    step->SetAttr("Name", Variant(bytes));
    step->SetAttr("FriendlyName", Variant(bytes));
    step->SetProp(bytes.empty() ? std::string("Empty") : bytes, Variant(std::string("value")));
    named->Add()->SetAttr("Name", Variant(std::string("Crop")));
    RoundTrip(named.get());
    return 0;
}
