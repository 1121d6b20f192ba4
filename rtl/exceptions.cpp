/*
 * Ends the current operation by throwing EAbort with a fixed message.
 */
#include "rtl/exceptions.h"

namespace zf {

void Abort() { throw EAbort("Operation aborted"); }

} // namespace zf
