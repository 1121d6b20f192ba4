// Model persistence speed: a framework model with one list of 100 000 small data objects, written and read
// as a stream and as a file (binary, plain and zlib-compressed) and in the text form. Bytes processed are
// the uncompressed component stream's, so the rates of the variants compare.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "framework/xom_model.h"
#include "rtl/memory_stream.h"

namespace zf {

// Times how fast a model and its list of objects are written and read back. MakeModel fills the
// list with predictable values, and the published properties name what each class exposes to the
// framework. The writing benchmarks reuse one filled model, while the reading ones prepare their
// input first and then load it repeatedly into a second model. Setup and the PlainSize call that
// scales the byte rate stay outside the timed loops.
class TBenchObject : public TXOMObject {
    ZF_CLASS(TBenchObject, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    std::string Caption;
    int32_t Value = 0;
};

class TBenchModel : public TXOMModel {
    ZF_CLASS(TBenchModel, TXOMModel)
public:
    explicit TBenchModel(TComponent* owner = nullptr)
        : TXOMModel(owner), FObjects(Create<TXOMClass>(TBenchObject::StaticClass(), this, "Objects")) {}
    // The model frees the list that its constructor created, so other code must not free what
    // Objects() returns.
    ~TBenchModel() override { FObjects->Free(); }
    TXOMClass* Objects() const { return FObjects; }
    // Copies through Assign instead of storing the pointer, so FObjects stays the list made in the
    // constructor and the caller keeps its own.
    void SetObjects(TXOMClass* value) { FObjects->Assign(value); }

private:
    TXOMClass* FObjects;
};

ZF_PUBLISHED(TBenchObject) {
    c.Property("Caption", &TBenchObject::Caption, &TBenchObject::Caption);
    c.Property("Value", &TBenchObject::Value, &TBenchObject::Value).Default(0);
}
ZF_PUBLISHED(TBenchModel) {
    c.Property("Objects", &TBenchModel::Objects, &TBenchModel::SetObjects);
}

namespace {

constexpr int ObjectCount = 100000;

Owned<TBenchModel> MakeModel() {
    auto model = MakeOwned<TBenchModel>();
    for (int i = 0; i < ObjectCount; ++i) {
        // The cast holds because the constructor gave the list TBenchObject's class.
        auto* obj = static_cast<TBenchObject*>(model->Objects()->Add());
        obj->SetName("object " + std::to_string(i));
        obj->Caption = "caption " + std::to_string(i * 7);
        // The largest value is 99999 * 37 = 3699963, well within int32_t; only object 0 gets the
        // published default of 0.
        obj->Value = i * 37;
    }
    return model;
}

int64_t PlainSize(TBenchModel* model) {
    auto s = MakeOwned<TMemoryStream>();
    model->ToStream(s.get(), false);
    return s->Size();
}

std::string BenchFile() {
    // The process id keeps benchmark processes running at the same time from sharing a file.
    return (std::filesystem::temp_directory_path() /
            ("zf-model-bench-" + std::to_string(::getpid()) + ".dat"))
        .string();
}

void BM_ModelToStream(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    auto model = MakeModel();
    for (auto _ : state) {
        // A new stream for each iteration makes every write start empty, so growing the buffer is
        // part of the time.
        auto s = MakeOwned<TMemoryStream>();
        model->ToStream(s.get(), compressed);
        benchmark::DoNotOptimize(s->Size());
    }
    state.SetBytesProcessed(state.iterations() * PlainSize(model.get()));
}

void BM_ModelFromStream(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    auto source = MakeModel();
    auto s = MakeOwned<TMemoryStream>();
    source->ToStream(s.get(), compressed);
    auto model = MakeOwned<TBenchModel>();
    for (auto _ : state) {
        // From the second iteration on, the model is already filled, so dealing with the old
        // contents is timed too.
        model->FromStream(s.get(), compressed);
        benchmark::DoNotOptimize(model->Objects()->Count());
    }
    state.SetBytesProcessed(state.iterations() * PlainSize(source.get()));
}

void BM_ModelSave(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    auto model = MakeModel();
    const std::string file = BenchFile();
    for (auto _ : state)
        model->Save(file, compressed);
    // Removed only after the loop, so later iterations save over an existing file.
    std::filesystem::remove(file);
    state.SetBytesProcessed(state.iterations() * PlainSize(model.get()));
}

void BM_ModelLoad(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    auto source = MakeModel();
    const std::string file = BenchFile();
    source->Save(file, compressed);
    auto model = MakeOwned<TBenchModel>();
    for (auto _ : state) {
        model->Load(file, compressed);
        benchmark::DoNotOptimize(model->Objects()->Count());
    }
    std::filesystem::remove(file);
    state.SetBytesProcessed(state.iterations() * PlainSize(source.get()));
}

void BM_ModelAsString(benchmark::State& state) {
    auto model = MakeModel();
    int64_t bytes = 0;
    // Sums the text's own length, so this rate is per byte of text and not per byte of PlainSize.
    for (auto _ : state)
        bytes += static_cast<int64_t>(model->AsString().size());
    state.SetBytesProcessed(bytes);
}

void BM_ModelFromString(benchmark::State& state) {
    // The temporary model is gone after this statement; text keeps its own copy.
    const std::string text = MakeModel()->AsString();
    auto model = MakeOwned<TBenchModel>();
    for (auto _ : state) {
        model->FromString(text);
        benchmark::DoNotOptimize(model->Objects()->Count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

} // namespace

// Registers two rows, compressed:0 for plain and compressed:1 for zlib, which the function reads
// through state.range(0).
BENCHMARK(BM_ModelToStream)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelFromStream)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelSave)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelLoad)->ArgName("compressed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelAsString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelFromString)->Unit(benchmark::kMillisecond);

} // namespace zf
