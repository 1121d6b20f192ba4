// The vector kit's canvas driven from a script beside the same calls from C++, on a 1920x1080 kit bitmap:
//   V1  10 k filled rectangles and 10 k one-line texts, each in a cell of a 100 x 100 grid
// The drawing is native either way: the row shows what the script adds per call (its loop, the record
// wrapper of each rectangle, the conversions). The script's compile is outside the timing.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/peer_ratio.h"
#include "platform/script/library.h"
#include "platform/script/scripter.h"
#include "rtl/object.h"
#include "scripting/libraries/program_libraries.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace {

using namespace zf;

constexpr int kCells = 10000;

Owned<TvxBitmap> FreshBitmap() {
    VxKitInit();
    VxKitInitGdiPlus();
    auto bitmap = MakeOwned<TvxBitmap>(1920, 1080);
    bitmap->Canvas()->Fill()->SetStyle(vxBrushSolid);
    bitmap->Canvas()->Fill()->SetSolidColor(0xFF204080);
    return bitmap;
}

void V1_Script(benchmark::State& state) {
    auto bitmap = FreshBitmap();
    RegisterProgramLibraries();
    TatPascalScripter s;
    s.AddObject("B", bitmap.get(), const_cast<TatClass*>(LoadScripterLibrary("dx_vxcore")->FindClass("tvxbitmap")));
    s.SetSourceCode(R"(uses dx_vxcore;
var i: Integer; C: TvxCanvas; R: Variant;
begin
  C := B.Canvas;
  R := B.BoundsRect;
  C.BeginScene;
  for i := 0 to 9999 do begin
    R.Left := (i mod 100) * 19; R.Top := (i div 100) * 10;
    R.Right := R.Left + 18; R.Bottom := R.Top + 9;
    C.FillRect(R, 0, 0, 0, 1, 0);
    C.FillText(R, R, 'Line', False, 1, 1, 1);
  end;
  C.EndScene;
end.)");
    s.Compile();
    for (auto _ : state) s.Execute();
}

void V1_Cpp(benchmark::State& state) {
    auto bitmap = FreshBitmap();
    TvxCanvas* c = bitmap->Canvas();
    for (auto _ : state) {
        c->BeginScene();
        for (int i = 0; i < kCells; ++i) {
            float left = static_cast<float>((i % 100) * 19), top = static_cast<float>((i / 100) * 10);
            TvxRect r{left, top, left + 18, top + 9};
            c->FillRect(r, 0, 0, {}, 1, vxCornerRound);
            c->FillText(r, r, "Line", false, 1, vxTextAlignNear, vxTextAlignNear);
        }
        c->EndScene();
    }
}

BENCHMARK(V1_Script)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(V1_Cpp)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"V1_Script", "V1_Cpp", "10 k rectangles and 10 k texts on 1920x1080 from a script vs C++"}});
}
