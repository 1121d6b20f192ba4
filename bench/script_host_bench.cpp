// The copy session's pattern: for each of 10 000 files a fresh scripter is made, a 20-line handler script
// is compiled and run with the file's name bound, and the scripter is freed. Beside it python3 runs the same
// handler 10 000 times in one interpreter with exec of a compiled code object (its own timing, start-up not
// counted). Rows: the program's plain scripter (TxomScripter) and its full one (TcvScripter).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/peer_ratio.h"
#include "framework/element_tree.h"
#include "scripting/cv_scripter.h"

namespace {

constexpr int kFiles = 10000;

const char* const kHandler = R"(var Name, Ext, Folder: string;
  Count, i: Integer;
function Classify(const Ext: string): string;
begin
  if (Ext = '.jpg') or (Ext = '.jpeg') then Result := 'Photos'
  else if Ext = '.mov' then Result := 'Movies'
  else Result := 'Other';
end;
begin
  Name := FileName;
  Ext := LowerCase(ExtractFileExt(Name));
  Folder := Classify(Ext);
  Count := 0;
  for i := 1 to Length(Name) do
    if Name[i] = '_' then Count := Count + 1;
  if Count > 2 then Folder := Folder + '/Series';
  Target := Folder + '/' + ChangeFileExt(ExtractFileName(Name), '') + '-' + IntToStr(Count);
  Result := Target <> '';
end.
)";

const char* const kPython = R"(import os, time
src = '''
def classify(ext):
    if ext == '.jpg' or ext == '.jpeg':
        return 'Photos'
    elif ext == '.mov':
        return 'Movies'
    return 'Other'
name = FileName
ext = os.path.splitext(name)[1].lower()
folder = classify(ext)
count = 0
for c in name:
    if c == '_':
        count = count + 1
if count > 2:
    folder = folder + '/Series'
Target = folder + '/' + os.path.splitext(os.path.basename(name))[0] + '-' + str(count)
result = Target != ''
'''
code = compile(src, 'handler', 'exec')
t0 = time.perf_counter()
for n in range(10000):
    g = {'os': os, 'FileName': '/media/card/DCIM/IMG_2024_06_%d.JPG' % n, 'Target': ''}
    exec(code, g)
    assert g['result']
print(time.perf_counter() - t0)
)";

template <class TScripter>
void Handlers(benchmark::State& state) {
    for (auto _ : state) {
        for (int n = 0; n < kFiles; ++n) {
            zf::Owned<zf::TcvElement> vars = zf::MakeOwned<zf::TcvElement>();
            vars->AddProp("FileName", "/media/card/DCIM/IMG_2024_06_" + std::to_string(n) + ".JPG");
            vars->AddProp("Target", "");
            zf::Owned<TScripter> s = zf::MakeOwned<TScripter>();
            s->SetScriptVariables(vars.get());
            s->SetSourceCode(kHandler);
            if (!s->Execute().AsBoolean()) state.SkipWithError("the handler failed");
        }
    }
}

void Host_TxomScripter(benchmark::State& state) { Handlers<zf::TxomScripter>(state); }

// The share of making and freeing the scripter alone, for the same 10 000 files.
void Host_CreateOnly(benchmark::State& state) {
    for (auto _ : state)
        for (int n = 0; n < kFiles; ++n) benchmark::DoNotOptimize(zf::MakeOwned<zf::TxomScripter>());
}
void Host_TcvScripter(benchmark::State& state) { Handlers<zf::TcvScripter>(state); }

void Python_Exec(benchmark::State& state) { zf::bench::RunSelfTimedPython(state, kPython); }

BENCHMARK(Host_TxomScripter)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Host_TcvScripter)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Host_CreateOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Python_Exec)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv,
        {{"Host_TxomScripter", "Python_Exec", "10 000 fresh scripters: create, compile, run a handler"},
         {"Host_TcvScripter", "Python_Exec", "the same with the full scripter of the copy session"}});
}
