#pragma once
// The error record of a failed web-service call: what the transfer service reports for a job and what the
// web clients fill in.

#include <string>

namespace zf {

struct TAPIError {
    std::string Response;  // the whole answer of the failed call, where a client keeps it
    std::string Code;      // decimal
    std::string Message;
};

void ClearAPIError(TAPIError& error);

} // namespace zf
