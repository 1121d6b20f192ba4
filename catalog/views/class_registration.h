#pragma once
// The catalog browsing controls become known by name to component streams and the designer's palette, with
// the control set's classes.

namespace zf {

void RegisterCatalogViewClasses();

} // namespace zf
