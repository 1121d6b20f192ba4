#pragma once
// SmartAssign: copies published properties between two objects by name, through their class information.
// The kernels, resamplers, samplers and rasterizers copy their settings with it in their AssignTo.

#include "rtl/persistent.h"
#include "rtl/set.h"
#include "rtl/typinfo.h"

namespace zf {

using TTypeKinds = Set<TTypeKind>;

// For each published property of Source whose kind is in Kinds: a class-typed one makes Dest's object of
// that name Assign Source's, when both objects exist (and are persistents); any other is read from Source
// as a variant (texts preferred) and written to Dest's property of the same name. Errors of the property
// layer (a name Dest does not publish, a read-only property) pass to the caller.
void SmartAssign(TObject* Source, TObject* Dest, TTypeKinds Kinds);

} // namespace zf
