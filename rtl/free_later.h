#pragma once
// Freeing an object once the code that is using it has returned to the main loop.

namespace zf {

class TObject;

// Frees obj at the next CheckSynchronize, unless something freed it meanwhile: a handler may end the
// object whose event it runs, and the object's code goes on after the handler returns.
void FreeOnMainLoop(TObject* obj);

} // namespace zf
