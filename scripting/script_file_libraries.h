#pragma once
// Script files that scripts name in `uses` as libraries. Before a scripter compiles, each name of its uses
// clause that no registered library has is looked for in the scripter's library folders; a file found there
// is compiled in a scripter of its own, and its routines are bound on the using scripter by name, calls and
// var parameters passing through. A library file may use others, up to a fixed depth.

#include <map>
#include <string>
#include <vector>

#include "rtl/object.h"

namespace zf {

class TxomScripter;

// The largest library file read, and how deep library files may use one another.
inline constexpr size_t kMaxScriptLibraryFileSize = 4 * 1024 * 1024;
inline constexpr int kMaxScriptLibraryDepth = 8;

// The file of library name in folders: name.pas, then name.psc, in each folder in turn (a name that has an
// extension: as written, then with the extension in lower case). Letter case of the path is kept. Empty
// when none exists or the name is not a plain file name.
std::string FindScriptLibraryFile(const std::vector<std::string>& folders, const std::string& name);

class TScriptFileLibraries {
public:
    // Binds on host the routines of each library file its source uses that is not bound yet. Errors in a
    // library file raise EScriptCompileError naming the file.
    void Load(TxomScripter& host, const std::string& source);
    // True when name (letter case ignored) was loaded from a file.
    bool Has(const std::string& name) const;

private:
    std::map<std::string, Owned<TxomScripter>> FLoaded; // by lower-case name
};

} // namespace zf
