// The build's style compiler: reads a style in the component text form and writes a C++ source that holds
// its binary component stream as DefaultVxStyleData / DefaultVxStyleSize.
//
//   zf_compile_style <style.txt> <output.cpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "framework/component_text.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zf_compile_style <style.txt> <output.cpp>\n";
        return 2;
    }
    try {
        zf::TMemoryStream text;
        text.LoadFromFile(argv[1]);
        text.SetPosition(0);
        zf::TMemoryStream binary;
        zf::ComponentTextToBinary(&text, &binary);
        const auto* bytes = static_cast<const unsigned char*>(binary.Memory());
        const long size = static_cast<long>(binary.Size());
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << "// Made by zf_compile_style from " << argv[1] << "; do not edit.\n"
            << "namespace zf {\nextern const unsigned char DefaultVxStyleData[];\n"
            << "extern const unsigned long DefaultVxStyleSize;\n"
            << "const unsigned char DefaultVxStyleData[] = {";
        for (long i = 0; i < size; ++i) out << (i % 20 == 0 ? "\n    " : "") << unsigned(bytes[i]) << ",";
        out << "\n};\nconst unsigned long DefaultVxStyleSize = " << size << "UL;\n} // namespace zf\n";
        if (!out) {
            std::cerr << "zf_compile_style: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const zf::Exception& e) {
        std::cerr << argv[1] << ": " << e.Message() << "\n";
        return 1;
    }
    return 0;
}
