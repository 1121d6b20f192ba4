// Zuffalo's program body. The main window arrives with the picture composer; until then the program
// brings up its runtime and ends cleanly.

#include "rtl/object.h"

int main() {
    zf::RegisterClass(zf::TObject::StaticClass());
    return 0;
}
