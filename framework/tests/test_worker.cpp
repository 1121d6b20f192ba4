/*
 * Expands ZF_IMPLEMENT_CLASS for TTestWorker once, outside the header that tests include.
 */
#include "framework/tests/test_worker.h"

namespace zf::xomtest {

ZF_IMPLEMENT_CLASS(TTestWorker)

} // namespace zf::xomtest
