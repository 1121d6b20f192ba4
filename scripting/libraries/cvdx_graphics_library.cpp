// cvdxGraphics: the picture bitmap and its formats, the image adjustments, the sampling layer and the
// unit's routines for scripts, bound by group (cvdx_graphics_parts.h).

#include "platform/script/library.h"
#include "scripting/libraries/cvdx_graphics_parts.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

namespace cvdx_graphics {

namespace {

void InitCvdxGraphics(TatLibrary& lib) {
    BindBitmaps(lib);
    BindTransforms(lib);
    BindSampling(lib);
    BindUnit(lib);
}

} // namespace
} // namespace cvdx_graphics

void RegisterCvdxGraphicsLibrary() {
    RegisterBindingLibrary("cvdxGraphics", &cvdx_graphics::InitCvdxGraphics);
}

} // namespace zf
