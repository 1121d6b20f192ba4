// The component stream in its binary form: both readers, and the conversion to text.
#include "framework/component_stream_reader.h"
#include "framework/component_text.h"
#include "framework/filer.h"
#include "framework/tests/component_stream_fixtures.h"
#include "fuzz/fuzz_support.h"

using namespace zf;

// Each block makes its own stream, rewound to the start, and a fresh root. A refusal halfway
// through one reader therefore leaves neither a moved position nor a half-filled root for the
// next, and all three see the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
        auto root = MakeOwned<TStreamTestRoot>();
        ReadComponent(s.get(), root.get());
    });
    fuzz::Refusable([&] {
        Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
        auto root = MakeOwned<TStreamTestRoot>();
        TOMStreamReader().ReadComponent(s.get(), root.get());
    });
    // The converter works from stream to stream, so no root is needed. The text is dropped: what
    // counts is that the conversion ends or refuses.
    fuzz::Refusable([&] {
        Owned<TMemoryStream> s = fuzz::StreamOf(data, size);
        Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
        ComponentBinaryToText(s.get(), out.get());
    });
    return 0;
}
