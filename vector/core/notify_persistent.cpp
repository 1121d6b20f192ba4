/*
 * Passes a change on when a handler is set.
 */
#include "vector/core/notify_persistent.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxNotifyPersistent)

void TvxNotifyPersistent::Change() {
    if (!IsUpdating() && FOnChanged) FOnChanged(this);
}

} // namespace zf
