// Component stream speed: a root holding a collection of 100 000 small items, written and read in the
// binary and the text form, plain and zlib-compressed.
#include <benchmark/benchmark.h>

#include "framework/component_text.h"
#include "framework/compressor.h"
#include "framework/filer.h"
#include "rtl/collection.h"
#include "rtl/memory_stream.h"

namespace zf {

// Measures how fast a component tree passes through the streaming code: a root with a collection
// of items is written to a memory stream, read back, turned into text and back, and compressed.
// The published property lists of the item and the root name the members to be streamed. MakeRoot
// builds the sample and Binary writes it; every benchmark starts from these two, and what it
// prepares ahead of its loop stays untimed. Rates count uncompressed binary bytes, except in the
// two text conversions, which count text bytes, so those figures are not directly comparable with
// the others.
class TBenchItem : public TCollectionItem {
    ZF_CLASS(TBenchItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    std::string Caption;
    int Value = 0;
    double Ratio = 0;
};

// Owns one collection from constructor to destructor. SetItems passes the given collection to
// Assign and keeps FItems itself, so the caller's collection is not adopted and the destructor
// frees the one made here.
class TBenchRoot : public TComponent {
    ZF_CLASS(TBenchRoot, TComponent)
public:
    explicit TBenchRoot(TComponent* owner = nullptr)
        : TComponent(owner), FItems(Create<TCollection>(TBenchItem::StaticClass())) {}
    ~TBenchRoot() override { FItems->Free(); }
    TCollection* Items() const { return FItems; }
    void SetItems(TCollection* v) { FItems->Assign(v); }

private:
    TCollection* FItems;
};

ZF_PUBLISHED(TBenchItem) {
    c.Property("Caption", &TBenchItem::Caption, &TBenchItem::Caption);
    c.Property("Value", &TBenchItem::Value, &TBenchItem::Value).Default(0);
    c.Property("Ratio", &TBenchItem::Ratio, &TBenchItem::Ratio).Default(0.0);
}

ZF_PUBLISHED(TBenchRoot) {
    c.Property("Items", &TBenchRoot::Items, &TBenchRoot::SetItems);
}

namespace {

constexpr int ItemCount = 100000;

// Item 7, for example, gets "item 7", 259 and 1.0. The largest Value is 99999 * 37 = 3699963, well
// within an int; item 0 is the one whose numbers equal the published defaults.
Owned<TBenchRoot> MakeRoot() {
    Owned<TBenchRoot> root = MakeOwned<TBenchRoot>();
    root->SetName("Bench");
    for (int i = 0; i < ItemCount; ++i) {
        auto* item = static_cast<TBenchItem*>(root->Items()->Add());
        item->Caption = "item " + std::to_string(i);
        item->Value = i * 37;
        item->Ratio = i / 7.0;
    }
    return root;
}

// The stream comes back positioned where writing ended, so a reader has to rewind it first.
Owned<TMemoryStream> Binary(TBenchRoot* root) {
    Owned<TMemoryStream> s = MakeOwned<TMemoryStream>();
    WriteComponent(s.get(), root);
    return s;
}

void BM_WriteBinary(benchmark::State& state) {
    Owned<TBenchRoot> root = MakeRoot();
    int64_t bytes = 0;
    for (auto _ : state) {
        Owned<TMemoryStream> s = Binary(root.get());
        bytes += s->Size();
    }
    state.SetBytesProcessed(bytes);
}

void BM_ReadBinary(benchmark::State& state) {
    Owned<TMemoryStream> s = Binary(MakeRoot().get());
    int64_t bytes = 0;
    for (auto _ : state) {
        // A new root for each read, so no items are left from the round before; making and freeing
        // it is part of the measured time.
        Owned<TBenchRoot> target = MakeOwned<TBenchRoot>();
        s->SetPosition(0);
        ReadComponent(s.get(), target.get());
        bytes += s->Size();
    }
    state.SetBytesProcessed(bytes);
}

void BM_BinaryToText(benchmark::State& state) {
    Owned<TMemoryStream> s = Binary(MakeRoot().get());
    int64_t bytes = 0;
    for (auto _ : state) {
        Owned<TMemoryStream> text = MakeOwned<TMemoryStream>();
        s->SetPosition(0);
        ComponentBinaryToText(s.get(), text.get());
        bytes += text->Size();
    }
    state.SetBytesProcessed(bytes);
}

void BM_TextToBinaryAndRead(benchmark::State& state) {
    Owned<TMemoryStream> s = Binary(MakeRoot().get());
    Owned<TMemoryStream> text = MakeOwned<TMemoryStream>();
    s->SetPosition(0);
    ComponentBinaryToText(s.get(), text.get());
    int64_t bytes = 0;
    // Times the parse to binary and the read together; only the text itself is made beforehand.
    for (auto _ : state) {
        Owned<TMemoryStream> binary = MakeOwned<TMemoryStream>();
        text->SetPosition(0);
        ComponentTextToBinary(text.get(), binary.get());
        binary->SetPosition(0);
        Owned<TBenchRoot> target = MakeOwned<TBenchRoot>();
        ReadComponent(binary.get(), target.get());
        bytes += text->Size();
    }
    state.SetBytesProcessed(bytes);
}

void BM_WriteCompressed(benchmark::State& state) {
    Owned<TBenchRoot> root = MakeRoot();
    int64_t bytes = 0;
    for (auto _ : state) {
        Owned<TMemoryStream> s = Binary(root.get());
        // Taken before the stream is compressed in place, so the rate refers to the uncompressed
        // size.
        bytes += s->Size();
        CompressStream(s.get(), s.get());
    }
    state.SetBytesProcessed(bytes);
}

void BM_ReadCompressed(benchmark::State& state) {
    Owned<TMemoryStream> zipped = Binary(MakeRoot().get());
    CompressStream(zipped.get(), zipped.get());
    int64_t bytes = 0;
    for (auto _ : state) {
        Owned<TMemoryStream> s = MakeOwned<TMemoryStream>();
        zipped->SetPosition(0);
        DecompressStream(zipped.get(), s.get());
        Owned<TBenchRoot> target = MakeOwned<TBenchRoot>();
        ReadComponent(s.get(), target.get());
        bytes += s->Size();
    }
    state.SetBytesProcessed(bytes);
}

} // namespace

BENCHMARK(BM_WriteBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryToText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToBinaryAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCompressed)->Unit(benchmark::kMillisecond);

} // namespace zf
