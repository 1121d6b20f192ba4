#pragma once
// Compiled scripts shared between scripters. A script compiles against stand-ins for the names its host
// bound (their kind, argument counts, class and constant value, in the order of their names); a running
// scripter reaches its own binding of each through the stand-in's place in that order. So the same text,
// with the same libraries in scope and names of the same shape, compiles once a process, and no scripter's
// objects, variables or globals reach another's run.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/script/ast.h"
#include "platform/script/bindings.h"

namespace zf {
class TatLibrary;
}

namespace zf::script {

// A host's own names, sorted by their lower-case spelling: the order of the stand-ins.
using THostNames = std::vector<std::pair<const std::string*, TBinding*>>;

struct TCompiledScript {
    std::string Source;
    size_t Key = 0;
    std::vector<const TatLibrary*> HostLibraries; // in scope for every script of the scripter, in order
    std::vector<std::string> LowerNames;           // of the stand-ins
    std::vector<TBinding> Names;                   // the stand-ins; never grows once made
    std::vector<const TatLibrary*> UsesLibraries;  // per item of the uses clause: the library it loaded, or null
    std::unique_ptr<TProgram> Program;

    // The stand-in of a lower-case name; nullptr for none.
    TBinding* FindName(const std::string& lower) const;
    // True when this program was compiled for exactly this text, scope and shape of host names.
    bool Fits(size_t key, const std::string& source, const std::vector<const TatLibrary*>& libraries,
              const THostNames& names) const;
    // The same without the key: every part compared.
    bool Fits(const std::string& source, const std::vector<const TatLibrary*>& libraries, const THostNames& names) const;
};

// The host's names with a stand-in each, for a compile.
std::unique_ptr<TCompiledScript> PrepareCompiledScript(const std::string& source,
                                                      const std::vector<const TatLibrary*>& libraries,
                                                      const THostNames& names);
size_t CompiledScriptKey(const std::string& source, const std::vector<const TatLibrary*>& libraries,
                         const THostNames& names);

// The process's compiled scripts, the most recently used kept: at most kMaxCompiledScripts of them and
// kMaxCompiledSourceBytes of source text in all. Safe from any thread.
constexpr size_t kMaxCompiledScripts = 256;
constexpr size_t kMaxCompiledSourceBytes = 8u << 20;
std::shared_ptr<const TCompiledScript> FindCompiledScript(size_t key, const std::string& source,
                                                          const std::vector<const TatLibrary*>& libraries,
                                                          const THostNames& names);
// The script found or kept last, when it fits: a scripter per file compiles the same text as the one before
// it, and this finds it without hashing the text (nullptr otherwise; then look it up by key).
std::shared_ptr<const TCompiledScript> FindLastCompiledScript(const std::string& source,
                                                              const std::vector<const TatLibrary*>& libraries,
                                                              const THostNames& names);
// Keeps a script just compiled; gives the one kept for the same text and scope (another thread may have
// compiled it meanwhile).
std::shared_ptr<const TCompiledScript> KeepCompiledScript(const std::shared_ptr<const TCompiledScript>& script);
size_t CompiledScriptCount();
void ForgetCompiledScripts();

} // namespace zf::script
