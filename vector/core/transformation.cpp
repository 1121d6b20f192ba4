/*
 * Stores the source rectangle and calls Change, even for equal values.
 */
#include "vector/core/transformation.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxCustomTransformation)

void TvxCustomTransformation::SetSrcRect(const TvxRect& Value) {
    FSrcRect = Value;
    Change();
}

} // namespace zf
