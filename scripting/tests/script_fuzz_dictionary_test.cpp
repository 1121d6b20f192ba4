// The dictionary the program's script fuzz target mixes into its inputs lists every library, class and
// member name the full scripter binds, so that fuzzing reaches the bindings and not only the language. When
// the libraries change, ZF_WRITE_FUZZ_DICT=1 writes the list anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "platform/script/library.h"
#include "scripting/cv_scripter.h"
#include "scripting/scripting_unit.h"
#include "testkit/source_path.h"

namespace zf {
namespace {

std::set<std::string> BoundNames() {
    std::set<std::string> names;
    for (const std::string& name : CvScripterLibraryNames()) {
        const TatLibrary* lib = LoadScripterLibrary(name);
        if (!lib) continue;
        names.insert(name);
        lib->ForEachBinding([&](const script::TBinding& b) { names.insert(b.Name); });
        for (const auto& cls : lib->Classes()) {
            names.insert(cls->Name());
            cls->ForEachOwnMethod([&](const TScriptMethodInfo& m) { names.insert(m.Name); });
            cls->ForEachOwnProperty([&](const TScriptPropertyInfo& p) { names.insert(p.Name); });
        }
    }
    // Only names a dictionary line can carry as they are.
    std::erase_if(names, [](const std::string& n) {
        return n.empty() || n.find_first_of("\"\\\n") != std::string::npos;
    });
    return names;
}

TEST(ScriptFuzzDictionary, ListsEveryNameTheFullScripterBinds) {
    InitScriptingUnit();
    const std::set<std::string> bound = BoundNames();
    DoneScriptingUnit();
    const std::string file = testkit::SourcePath("fuzz/dictionaries/script_program.dict");
    if (std::getenv("ZF_WRITE_FUZZ_DICT")) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "# Library, class and member names of the program's full scripter (ZF_WRITE_FUZZ_DICT=1 and the\n"
               "# ScriptFuzzDictionary test write it).\n";
        for (const std::string& n : bound) out << '"' << n << "\"\n";
    }
    std::set<std::string> listed;
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    for (std::string line; std::getline(in, line);)
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"') listed.insert(line.substr(1, line.size() - 2));
    std::set<std::string> missing, stale;
    for (const std::string& n : bound)
        if (!listed.count(n)) missing.insert(n);
    for (const std::string& n : listed)
        if (!bound.count(n)) stale.insert(n);
    EXPECT_TRUE(missing.empty() && stale.empty())
        << missing.size() << " names missing (first: " << (missing.empty() ? "" : *missing.begin()) << "), "
        << stale.size() << " no longer bound (first: " << (stale.empty() ? "" : *stale.begin())
        << "): run the test with ZF_WRITE_FUZZ_DICT=1";
    EXPECT_GT(bound.size(), 2000u);
}

} // namespace
} // namespace zf
