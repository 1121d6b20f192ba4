#include "test_scene.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TdxTestScene)

} // namespace zf
