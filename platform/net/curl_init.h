#pragma once
// libcurl's process-wide set-up, done once on first use by any transport here.

namespace zf {

void CurlGlobalInit();

} // namespace zf
