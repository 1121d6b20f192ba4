// The vector kit's controls made by a script beside the same work in C++:
//   K1  1 000 buttons and a list box of 1 000 items put into a scene, laid out, then freed
// Both sides make real kit controls with their styles; the script's compile is outside the timing. The list
// classes are made by name through the control's own factory, as a designer does.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/peer_ratio.h"
#include "platform/script/library.h"
#include "platform/script/scripter.h"
#include "rtl/object.h"
#include "scripting/libraries/program_libraries.h"
#include "vector/controls/buttons.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/layouts.h"
#include "vector/controls/list_box.h"
#include "vector/core/kit_start.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/scene_host.h"

namespace {

using namespace zf;

constexpr int kControls = 1000;

void StartKit() {
    VxKitInit();
    VxSceneKitInit();
    VxControlsKitInit();
}

void K1_Script(benchmark::State& state) {
    StartKit();
    RegisterProgramLibraries();
    TatPascalScripter s;
    s.SetSourceCode(R"(uses dx_vxcore;
var S: TvxScene; Root: TvxLayout; B: TvxButton; L: TvxControl; It: TvxTextControl; F: Boolean; i: Integer;
begin
  S := TvxScene.Create(nil); S.SetBounds(0, 0, 1000, 800);
  Root := TvxLayout.Create(nil); Root.SetBounds(0, 0, 1000, 800); S.AddObject(Root);
  for i := 0 to 999 do begin
    B := TvxButton.Create(Root); B.SetBounds((i mod 20) * 50, (i div 20) * 8, 48, 8); B.Text := 'Button';
    Root.AddObject(B);
  end;
  F := False;
  L := Root.ItemClassCreate('TvxListBox', Root, F); L.SetBounds(0, 400, 300, 400); Root.AddObject(L);
  for i := 0 to 999 do begin
    It := L.ItemClassCreate('TvxListBoxItem', L, F); It.Text := 'Item'; L.AddObject(It);
  end;
  Root.Realign; L.Realign;
  S.RemoveObject(Root); Root.Free; S.Free;
end.)");
    s.Compile();
    for (auto _ : state) s.Execute();
}

void K1_Cpp(benchmark::State& state) {
    StartKit();
    for (auto _ : state) {
        auto* scene = Create<TvxScene>(nullptr);
        scene->SetBounds(0, 0, 1000, 800);
        auto* root = Create<TvxLayout>(nullptr);
        root->SetBounds(0, 0, 1000, 800);
        scene->AddObject(root);
        for (int i = 0; i < kControls; ++i) {
            auto* b = Create<TvxButton>(root);
            b->SetBounds(float((i % 20) * 50), float((i / 20) * 8), 48, 8);
            b->SetText("Button");
            root->AddObject(b);
        }
        auto* list = Create<TvxListBox>(root);
        list->SetBounds(0, 400, 300, 400);
        root->AddObject(list);
        for (int i = 0; i < kControls; ++i) {
            auto* item = Create<TvxListBoxItem>(list);
            item->SetText("Item");
            list->AddObject(item);
        }
        root->Realign();
        list->Realign();
        scene->RemoveObject(root);
        root->Free();
        scene->Free();
    }
}

BENCHMARK(K1_Script)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(K1_Cpp)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv, {{"K1_Script", "K1_Cpp", "1 000 buttons and 1 000 list items made, laid out and freed by script vs C++"}});
}
