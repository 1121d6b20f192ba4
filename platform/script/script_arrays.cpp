#include "platform/script/script_arrays.h"

#include <algorithm>

namespace zf::script {

Variant ArrayCopy(const Variant& a, int64_t index, int64_t count) {
    if (!VarIsArray(a)) return Variant();
    int low = VarArrayLowBound(a, 1);
    int64_t length = int64_t(VarArrayHighBound(a, 1)) - low + 1;
    if (index < 0) {
        // a start before the array shortens the copy by as much, as compiled Pascal's Copy does
        count = count < INT64_MIN - index ? 0 : count + index;
        index = 0;
    }
    index = std::min(index, length);
    count = std::clamp<int64_t>(count, 0, length - index);
    if (count == 0) return Variant();
    Variant r = VarArrayCreate({0, static_cast<int>(count - 1)}, varVariant);
    for (int64_t i = 0; i < count; ++i)
        r.SetElement({static_cast<int>(i)}, a.GetElement({static_cast<int>(low + index + i)}));
    return r;
}

} // namespace zf::script
