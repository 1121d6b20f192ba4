// A script that makes 100 000 data objects in a framework list, sets three published properties of each
// and sorts the list by two of them, beside the same work written in C++ on the same classes. The ratio
// is the cost of the binding (a call through the engine per property) over the framework's own work.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/peer_ratio.h"
#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "platform/script/library.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

class TBenchPhoto : public TXOMObject {
    ZF_CLASS(TBenchPhoto, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    int32_t Rating() const { return FRating; }
    void SetRating(int32_t value) { FRating = value; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t value) { FWidth = value; }

private:
    int32_t FRating = 0;
    std::string FTitle;
    int32_t FWidth = 0;
};

ZF_PUBLISHED(TBenchPhoto) {
    c.Property("Rating", &TBenchPhoto::Rating, &TBenchPhoto::SetRating);
    c.Property("Title", &TBenchPhoto::Title, &TBenchPhoto::SetTitle);
    c.Property("Width", &TBenchPhoto::Width, &TBenchPhoto::SetWidth);
}

namespace {

constexpr int kObjects = 100000;

const char* const kScript = R"(
uses XOM, BenchPhotos;
var L: TXOMClass; P: TBenchPhoto; i: Integer;
begin
  L := TXOMClass.Create(TBenchPhoto, 'Photos');
  for i := 0 to 99999 do begin
    P := L.Add;
    P.Rating := i mod 7;
    P.Title := 'T' + IntToStr(i mod 1000);
    P.Width := i;
  end;
  L.Sort('Rating,Title');
  Result := L.Count;
  L.Free;
end.)";

void BM_ScriptMakesAndSorts(benchmark::State& state) {
    RegisterOMLibrary();
    RegisterXOMLibrary();
    RegisterClass(TBenchPhoto::StaticClass());
    RegisterBindingLibrary("BenchPhotos", [](TatLibrary& lib) {
        lib.BindClass("TBenchPhoto", bindlib::ClassOfLibrary("XOM", "TXOMObject"), TBenchPhoto::StaticClass());
    });
    TatPascalScripter s;
    s.SetSourceCode(std::string("uses SysUtils;\n") + kScript);
    s.Compile();
    for (auto _ : state) {
        Variant count = s.Execute();
        if (count.AsInteger() != kObjects) state.SkipWithError("wrong count");
    }
}

void BM_CppMakesAndSorts(benchmark::State& state) {
    for (auto _ : state) {
        Owned<TXOMClass> list(Create<TXOMClass>(TBenchPhoto::StaticClass(), nullptr, "Photos"));
        for (int i = 0; i < kObjects; ++i) {
            auto* p = static_cast<TBenchPhoto*>(list->Add());
            p->SetRating(i % 7);
            p->SetTitle(std::to_string(i % 1000).insert(0, 1, 'T'));
            p->SetWidth(i);
        }
        list->Sort({"Rating", "Title"});
        benchmark::DoNotOptimize(list->Count());
    }
}

BENCHMARK(BM_ScriptMakesAndSorts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CppMakesAndSorts)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zf

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv, {{"BM_ScriptMakesAndSorts", "BM_CppMakesAndSorts", "100 000 objects, 3 properties, sorted by 2"}});
}
