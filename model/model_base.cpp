#include "model/model_base.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCVAObject)
ZF_IMPLEMENT_CLASS(TCVAClass)

int32_t SyncStateToInteger(TSyncState state) {
    int32_t result = 0;
    for (int i = cvcsDBXmp; i <= cvcsVersions; ++i)
        if (state.Contains(static_cast<TSyncStateItem>(i))) result |= 1 << i;
    return result;
}

TSyncState IntegerToSyncState(int32_t value) {
    TSyncState result;
    for (int i = cvcsDBXmp; i <= cvcsVersions; ++i)
        if (value & (1 << i)) result.Include(static_cast<TSyncStateItem>(i));
    return result;
}

} // namespace zf
