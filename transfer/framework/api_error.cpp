/*
 * Empties all three strings of an error record in place.
 */
#include "transfer/framework/api_error.h"

namespace zf {

void ClearAPIError(TAPIError& error) {
    error.Response.clear();
    error.Code.clear();
    error.Message.clear();
}

} // namespace zf
