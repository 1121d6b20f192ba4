// zf-script FILE: runs a script file; WriteLn goes to standard output, errors to standard error.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/script/scripter.h"
#include "platform/script/script_errors.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zf-script FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zf-script: cannot read %s\n", argv[1]);
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    zf::TatPascalScripter scripter;
    try {
        scripter.SetSourceCode(text.str());
        scripter.Execute();
    } catch (const zf::Exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s: %s\n", argv[1], e.ClassName(), e.Message().c_str());
        return 1;
    }
    return 0;
}
