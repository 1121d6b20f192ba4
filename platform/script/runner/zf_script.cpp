// zf-script FILE [ARGS...]: runs a script file with the run-time libraries in scope (and the window
// toolkit's libraries for scripts that name them in uses; the display opens when the first control is
// made). WriteLn goes to
// standard output, ReadLn reads standard input, ParamStr/ParamCount give the arguments after FILE, and
// the process exits with the script's ExitCode, or the code it gave Halt (1 after an error the script did
// not handle).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/script/gui/window_libraries.h"
#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zf-script FILE [ARGS...]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zf-script: cannot read %s\n", argv[1]);
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    zf::RegisterWindowLibraries();
    zf::TatPascalScripter scripter;
    for (const char* lib : {"System", "SysUtils", "StrUtils", "DateUtils", "Math", "Variants", "Classes"})
        scripter.AddLibrary(lib);
    int exitCode = 0;
    scripter.AddVariable("ExitCode", [&] { return zf::Variant(exitCode); },
                         [&](const zf::Variant& v) { exitCode = v.AsInteger(); });
    scripter.BindMethod("ParamCount", 0, true, [argc](zf::TatVirtualMachine& vm) { vm.SetResult(argc - 2); });
    scripter.BindMethod("ParamStr", 1, true, [argc, argv](zf::TatVirtualMachine& vm) {
        int64_t i = vm.ArgValue(0).AsInt64();
        std::string arg;
        if (i == 0) arg = argv[1];
        else if (i > 0 && i < argc - 1) arg = argv[i + 1];
        vm.SetResult(zf::Variant(arg));
    });
    zf::TScriptMethodInfo& readLn = scripter.BindMethod("ReadLn", 1, false, [](zf::TatVirtualMachine& vm) {
        std::string line;
        std::getline(std::cin, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (vm.InputArgCount() > 0) vm.WriteBackArg(0, zf::Variant(line));
    });
    readLn.MinArgCount = 0;
    readLn.SetByRefArgs({0});
    scripter.OnWriteLn = [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    };
    try {
        scripter.SetSourceCode(text.str());
        scripter.Execute();
        if (scripter.HaltCode()) exitCode = *scripter.HaltCode();
    } catch (const zf::Exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s: %s\n", argv[1], e.ClassName(), e.Message().c_str());
        return 1;
    }
    std::fflush(stdout);
    return exitCode;
}
