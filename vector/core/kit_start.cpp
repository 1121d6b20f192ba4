#include "vector/core/kit_start.h"

#include "vector/core/color_tables.h"

namespace zf {

void VxKitInit() {
    // The colour-name lists (empty until first use) and the multiplication, division and gamma tables.
    InitColorTables();
}

} // namespace zf
