/*
 * Turns the names in a script's uses clause into callable routines. Load parses the source just
 * for its uses list, then finds, reads, checks and compiles each file, and binds one forwarding
 * closure per routine that has a body. The closures hold raw pointers to the library scripters
 * kept in FLoaded, so this object must outlive any host run that calls them.
 */
#include "scripting/script_file_libraries.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/script/ast.h"
#include "platform/script/lexer.h"
#include "platform/script/library.h"
#include "platform/script/parser.h"
#include "platform/script/script_errors.h"
#include "rtl/file_name_parts.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "scripting/script_trust.h"
#include "scripting/xom_scripter.h"

namespace zf {

namespace {

// Nested library files are loaded through other TScriptFileLibraries objects, so the depth is
// counted per thread and not in a member.
thread_local int gDepth = 0;

// Takes the count back on every way out of the loop body, exceptions included, so a failed library
// does not use up depth.
class TDepthGuard {
public:
    TDepthGuard() { ++gDepth; }
    ~TDepthGuard() { --gDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
};

bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Whether the text names anything in a uses clause at all, so most scripts are not parsed twice.
bool MentionsUses(const std::string& source) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    const char* begin = source.data();
    const char* end = begin + source.size();
    // The search stops three characters before the end so that p[3] stays readable: with 10
    // characters left it covers 7, and p[3] is at most the tenth. A chance hit such as "causes"
    // costs only an extra parse.
    for (char u : {'u', 'U'})
        for (const char* p = begin;
             end - p >= 4 && (p = static_cast<const char*>(std::memchr(p, u, static_cast<size_t>(end - p - 3)))); ++p)
            if (lower(p[1]) == 's' && lower(p[2]) == 'e' && lower(p[3]) == 's') return true;
    return false;
}

std::string ReadLibraryText(const std::string& path) {
    std::error_code ec;
    // The size is checked before anything is loaded, and the error_code form turns a missing file
    // into the same compile error. Exactly 4 MiB still passes.
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxScriptLibraryFileSize)
        throw EScriptCompileError("Library file '" + path + "' is too large or cannot be read", 0, 0);
    Owned<TStringList> list = MakeOwned<TStringList>();
    list->LoadFromFile(path);
    return list->Text();
}

} // namespace

std::string FindScriptLibraryFile(const std::vector<std::string>& folders, const std::string& name) {
    if (!PlainFileName(name)) return "";
    std::vector<std::string> candidates;
    size_t dot = name.rfind('.');
    // A leading dot does not count as an extension, so ".abc" gets .pas and .psc added, while
    // "Tools.PAS" is tried as written and then as "Tools.pas".
    if (dot != std::string::npos && dot > 0) {
        candidates.push_back(name);
        candidates.push_back(name.substr(0, dot) + LowerCase(name.substr(dot)));
    } else {
        candidates.push_back(name + ".pas");
        candidates.push_back(name + ".psc");
    }
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::string base = folder.back() == '/' ? folder : folder + "/";
        for (const std::string& c : candidates)
            if (FileExists(base + c)) return base + c;
    }
    return "";
}

bool TScriptFileLibraries::Has(const std::string& name) const { return FLoaded.count(script::LowerName(name)) != 0; }

void TScriptFileLibraries::Load(TxomScripter& host, const std::string& source) {
    if (!MentionsUses(source)) return;
    std::unique_ptr<script::TProgram> program;
    try {
        program = script::ParseScript(source);
    } catch (const Exception&) {
        return; // the compile that follows tells the script's own error
    }
    for (const script::TUsesItem& item : program->Uses) {
        const std::string lower = script::LowerName(item.Name);
        // A registered library wins over a file of the same name. A name loaded before is skipped,
        // so its file is not read again by this object.
        if (FLoaded.count(lower) || LoadScripterLibrary(item.Name)) continue;
        std::string path = FindScriptLibraryFile(host.LibraryPaths(), item.Name);
        if (path.empty()) continue; // the compile says "Library '...' not found"
        // The first file sees depth 0 and the eighth sees 7; a ninth sees 8 and is refused. Files
        // that use each other in a circle end here too.
        if (gDepth >= kMaxScriptLibraryDepth)
            throw EScriptCompileError("Library '" + item.Name + "' is used too deep in other libraries", item.Pos.Line,
                                      item.Pos.Col);
        TDepthGuard depth;
        // Read once, so the text the user agrees to is the very text compiled below, even if the
        // file changes meanwhile.
        std::string text = ReadLibraryText(path);
        // A library file runs with the script's rights: the user allows it as a script file run on its own.
        CheckScriptFileTrusted(path, text);
        Owned<TxomScripter> library = MakeOwned<TxomScripter>();
        library->SetLibraryPaths(host.LibraryPaths());
        library->SetSourceCode(text);
        std::unique_ptr<script::TProgram> parsed;
        try {
            parsed = script::ParseScript(text);
            library->Compile();
        } catch (const EScriptCompileError& e) {
            // Line and column count within the library file, so the path must go with them. Other
            // exceptions pass through unchanged.
            throw EScriptCompileError(path + ": " + e.ErrorText(), e.Line(), e.Col());
        }
        // Moving the owner into FLoaded does not move the scripter itself, so this pointer stays
        // good for the closures.
        TxomScripter* callee = library.get();
        for (const auto& routine : parsed->Routines) {
            if (!routine->HasBody) continue;
            const std::string name = routine->Name;
            std::vector<bool> byRef;
            for (const auto& p : routine->Params) byRef.push_back(p.ByRef);
            TScriptMethodInfo& info = host.BindMethod(
                name, static_cast<int>(routine->Params.size()), routine->IsFunction, [callee, name, byRef](TatVirtualMachine& vm) {
                    std::vector<Variant> args;
                    for (int i = 0; i < vm.InputArgCount(); ++i) args.push_back(vm.ArgValue(i));
                    Variant result = callee->ExecuteSubroutine(name, args);
                    // With byRef {false, true} only args[1] goes back to the caller. The second
                    // bound covers a call that passes fewer arguments than declared.
                    for (size_t i = 0; i < byRef.size() && i < args.size(); ++i)
                        if (byRef[i]) vm.WriteBackArg(static_cast<int>(i), args[i]);
                    vm.SetResult(std::move(result));
                });
            info.ByRef = byRef;
        }
        FLoaded.emplace(lower, std::move(library));
    }
}

} // namespace zf
