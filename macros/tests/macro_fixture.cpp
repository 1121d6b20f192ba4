#include "macros/tests/macro_fixture.h"

namespace zf {
ZF_IMPLEMENT_CLASS(TScriptedParser)
} // namespace zf
