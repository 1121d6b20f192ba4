// The path point kinds by their letters in the path text, for tables of expected points.
#pragma once

#include "vector/core/path_data.h"

namespace zf {
namespace {

constexpr TvxPathPointKind M = vxPathPointMoveTo;
constexpr TvxPathPointKind L = vxPathPointLineTo;
constexpr TvxPathPointKind C = vxPathPointCurveTo;
constexpr TvxPathPointKind Z = vxPathPointClose;

} // namespace
} // namespace zf
