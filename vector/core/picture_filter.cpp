/*
 * Gives picture codecs their default answers: no file types, size zero.
 */
#include "vector/core/picture_filter.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxFilter)

std::string TvxFilter::GetFileTypes() {
    return {};
}

TvxPoint TvxFilter::GetImageSize(const std::string&) {
    return {0, 0};
}

} // namespace zf
