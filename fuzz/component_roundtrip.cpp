// Component streams written, then read by our own readers: a component read from the input's binary stream
// is written again, and that stream, and its text form turned back into binary, must read back; a second
// write gives the same bytes as the first. The input's bytes are also the component's texts and value.
#include <string>

#include "framework/component_stream_reader.h"
#include "framework/component_text.h"
#include "framework/filer.h"
#include "framework/tests/component_stream_fixtures.h"
#include "fuzz/fuzz_support.h"

using namespace zf;

namespace {

void RoundTrip(TStreamTestRoot* root) {
    const std::string written = SaveBinary(root);
    auto back = MakeOwned<TStreamTestRoot>();
    fuzz::MustRead("written stream", [&] {
        Owned<TMemoryStream> s = StreamOf(written);
        ReadComponent(s.get(), back.get());
    });
    if (SaveBinary(back.get()) != written) fuzz::Fail("a component read back writes other bytes");
    fuzz::MustRead("text of a written stream", [&] {
        Owned<TMemoryStream> s = StreamOf(written);
        Owned<TMemoryStream> text = MakeOwned<TMemoryStream>();
        ComponentBinaryToText(s.get(), text.get());
        text->SetPosition(0);
        Owned<TMemoryStream> binary = MakeOwned<TMemoryStream>();
        ComponentTextToBinary(text.get(), binary.get());
        binary->SetPosition(0);
        auto fromText = MakeOwned<TStreamTestRoot>();
        ReadComponent(binary.get(), fromText.get());
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto root = MakeOwned<TStreamTestRoot>();
    bool read = false;
    fuzz::Refusable([&] {
        Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
        ReadComponent(s.get(), root.get());
        read = true;
    });
    if (read) RoundTrip(root.get());

    const std::string bytes = fuzz::Bytes(data, size);
    if (bytes.size() > 4096) return 0;
    auto made = MakeOwned<TStreamTestRoot>();
    made->Caption = bytes;
    made->Data = Variant(bytes);
    made->AddItem(bytes, int(size));
    RoundTrip(made.get());
    return 0;
}
