// Zuffalo's program body. The main window arrives with the picture composer; until then the program
// brings up its runtime, serves the main-thread queue once and ends cleanly.

#include "rtl/main_queue.h"

int main() {
    zf::SetMainThreadId();
    zf::CheckSynchronize();
    return 0;
}
