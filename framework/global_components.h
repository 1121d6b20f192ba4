#pragma once
// The global component name space: a reader that loads a root gives it a name no global component has.
// Holders of global components (the application's forms and modules) register a finder.

#include <functional>
#include <string>

namespace zf {

class TComponent;

using TFindGlobalComponent = std::function<TComponent*(const std::string& name)>;

// Returns an id for UnregisterFindGlobalComponentProc.
int RegisterFindGlobalComponentProc(TFindGlobalComponent proc);
void UnregisterFindGlobalComponentProc(int id);
// Asks every finder, the first registered first; nullptr when none knows the name.
TComponent* FindGlobalComponent(const std::string& name);

} // namespace zf
