// A script that adds 200 text and balloon layers to a 1920 x 1080 layered image, moves each once and undoes
// what the history keeps, beside the same calls made on the layered image in C++. The work is the image's
// own (rendering, recording); the ratio is what the binding adds to it.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/peer_ratio.h"
#include "layers/balloon_layer.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/text_layer.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/program_libraries.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/core/path_data.h"

namespace zf {
namespace {

// The script spells its loop bounds out as 0 to 99, so this count and that loop must change
// together, or the two cases stop doing the same work.
constexpr int kPairs = 100; // a text and a balloon each

// Both cases hold a function-local static of this type, so each case starts the kit once however
// often the benchmark library calls it again. The program libraries must be registered before the
// script is compiled, because it names one in its uses clause.
struct TBenchKit {
    TBenchKit() {
        VxKitInit();
        VxKitInitGdiPlus();
        RegisterProgramLibraries();
    }
};

// The caller must end the image with Free. Each iteration takes a new one, so no layers or history
// carry over from the iteration before.
TvxLayeredImage* NewImage() {
    auto* image = Create<TvxLayeredImage>(nullptr);
    image->SetBounds(0, 0, 1920, 1080);
    auto picture = MakeOwned<TvxBitmap>(1920, 1080);
    picture->Clear(0xFF808080);
    image->SetBitmap(picture.get());
    return image;
}

// The text is made once, on the first call, by writing out a balloon layer set up here. That call
// needs the kit running, so both cases declare their kit first.
const std::string& BalloonText() {
    static const std::string text = [] {
        auto b = MakeOwned<TvxBalloonLayer>();
        b->Path()->SetData("M 0,0 L 100,0 L 100,50 L 30,50 L 10,70 L 15,50 L 0,50 Z");
        b->Fill()->SetSolidColor(0xFFFFFFFF);
        b->SetBounds(10, 10, 240, 120);
        b->SetText("Balloon");
        return b->AsString();
    }();
    return text;
}

// The script returns the number of undo steps, which the caller checks. For i = 99 the text goes
// to 515, 337 and the balloon to 555, 497, so even the last pair lies inside the picture.
const char* const kScript = R"(
uses SysUtils, cvDXscene;
var i: Integer; t: TvxTextLayer; b: TvxLayer; n: Integer;
begin
  for i := 0 to 99 do begin
    t := Image.AddText('Text ' + IntToStr(i));
    t.SetBounds(20 + i * 5, 40 + i * 3, 240, 60);
    Image.Layers.ReadFromString(Balloon, False);
    b := Image.Layers.Items[Image.Layers.Count - 1];
    b.SetBounds(60 + i * 5, 200 + i * 3, 240, 120);
  end;
  n := 0;
  while Image.CanUndo do begin Image.Undo; n := n + 1; end;
  Result := n;
end.)";

void BM_ScriptLayers(benchmark::State& state) {
    static TBenchKit kit;
    TvxLayeredImage* image = nullptr;
    TatPascalScripter s;
    // The getter captures the pointer variable by reference, so the script, compiled once before
    // the loop, sees the image of the current iteration.
    s.AddVariable("Image", [&] { return VarFromObject(image); }, nullptr);
    s.AddVariable("Balloon", [] { return Variant(BalloonText()); }, nullptr);
    s.SetSourceCode(kScript);
    s.Compile();
    for (auto _ : state) {
        image = NewImage();
        Variant undone = s.Execute();
        if (undone.AsInteger() == 0) state.SkipWithError("nothing undone");
        image->Free();
    }
}

void BM_CppLayers(benchmark::State& state) {
    static TBenchKit kit;
    for (auto _ : state) {
        TvxLayeredImage* image = NewImage();
        for (int i = 0; i < kPairs; ++i) {
            TvxTextLayer* t = image->AddText("Text " + std::to_string(i));
            t->SetBounds(float(20 + i * 5), float(40 + i * 3), 240, 60);
            image->Layers()->ReadFromString(BalloonText(), false);
            // ReadFromString's result isn't used here; the new balloon is taken as the last item
            // of the list, as in the script.
            TvxLayer* b = image->Layers()->Items(image->Layers()->Count() - 1);
            b->SetBounds(float(60 + i * 5), float(200 + i * 3), 240, 120);
        }
        int undone = 0;
        while (image->CanUndo()) {
            image->Undo();
            ++undone;
        }
        benchmark::DoNotOptimize(undone);
        image->Free();
    }
}

BENCHMARK(BM_ScriptLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CppLayers)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zf

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv, {{"BM_ScriptLayers", "BM_CppLayers", "200 layers on 1920 x 1080, each moved, then undone"}});
}
