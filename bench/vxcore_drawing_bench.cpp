// The vector kit driven from a script beside the same work in C++:
//   V1  10 k filled rectangles and 10 k one-line texts on a 1920x1080 kit bitmap, each in a cell of a
//       100 x 100 grid
//   V2  100 k mouse moves over a scene object handled by a script routine that reads the point
//   V3  the same, the routine also asking the object for its position (a record per move)
// The drawing is native either way: V1 shows what the script adds per call (its loop, the record wrapper
// of each rectangle, the conversions). V2 and V3 count the resident memory the moves added
// (rss_growth_kb). The script's compile is outside the timing.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <unistd.h>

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
#include "vector/scene/kit_registry.h"
#include "vector/scene/object.h"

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

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

constexpr int kMoves = 100000;

// Moves the mouse over the object kMoves times; the resident growth of the last round as a counter.
void Moves(benchmark::State& state, TvxVisualObject* target) {
    long growth = 0;
    for (auto _ : state) {
        long before = ResidentKb();
        for (int i = 0; i < kMoves; ++i) target->MouseMove({}, static_cast<float>(i % 10), 1, 0, 0);
        growth = ResidentKb() - before;
    }
    state.counters["rss_growth_kb"] = static_cast<double>(growth);
}

void ScriptMoves(benchmark::State& state, const std::string& body) {
    VxKitInit();
    VxSceneKitInit();
    auto target = MakeOwned<TvxVisualObject>();
    RegisterProgramLibraries();
    TatPascalScripter s;
    s.AddObject("Target", target.get(),
                const_cast<TatClass*>(LoadScripterLibrary("dx_vxcore")->FindClass("tvxvisualobject")));
    s.SetSourceCode("uses dx_vxcore; var Sum: Double; P: Variant;\n"
                    "procedure Moved(Sender: TObject; Shift: Integer; X, Y, Dx, Dy: Double);\nbegin " + body +
                    " end;\nbegin Target.OnMouseMove := 'Moved'; end.");
    s.Execute();
    Moves(state, target.get());
}

void V2_Script(benchmark::State& state) {
    ScriptMoves(state, "Sum := Sum + X + Y;");
}
void V2_Cpp(benchmark::State& state) {
    auto target = MakeOwned<TvxVisualObject>();
    double sum = 0;
    target->SetOnMouseMove([&](TObject*, TShiftState, float X, float Y, float, float) { sum += X + Y; });
    Moves(state, target.get());
    benchmark::DoNotOptimize(sum);
}
void V3_Script(benchmark::State& state) {
    ScriptMoves(state, "P := Target.AbsolutePosition; Sum := Sum + X + Y + P.X;");
}
void V3_Cpp(benchmark::State& state) {
    auto target = MakeOwned<TvxVisualObject>();
    double sum = 0;
    target->SetOnMouseMove(
        [&](TObject* o, TShiftState, float X, float Y, float, float) { sum += X + Y + static_cast<TvxVisualObject*>(o)->AbsolutePosition().X; });
    Moves(state, target.get());
    benchmark::DoNotOptimize(sum);
}

BENCHMARK(V1_Script)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(V1_Cpp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(V2_Script)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(V2_Cpp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(V3_Script)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(V3_Cpp)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"V1_Script", "V1_Cpp", "10 k rectangles and 10 k texts on 1920x1080 from a script vs C++"},
                                    {"V2_Script", "V2_Cpp", "100 k mouse moves handled by a script routine vs C++"},
                                    {"V3_Script", "V3_Cpp", "the same, reading a record per move"}});
}
