#pragma once
// The XMP schema catalogue that packet readers and writers look names up in, made once for a fuzz target's
// process and set as the current one.

#include "xmp/params/macro_param_model.h"
#include "xmp/schema/xmp_catalogue.h"

namespace zf::fuzz {

inline void UseXMPModel() {
    static Owned<TMacroParamModel> catalogue = [] {
        auto m = MakeOwned<TMacroParamModel>();
        InitializeXMPModel(m.get(), false);
        return m;
    }();
    XMPModel = catalogue.get();
}

} // namespace zf::fuzz
