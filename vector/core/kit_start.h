#pragma once
// The vector kit's start. VxKitInit runs once at program start on the main thread, before any colour,
// canvas or scene routine is used; calling it again does nothing more.

namespace zf {

void VxKitInit();

} // namespace zf
