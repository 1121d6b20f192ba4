#pragma once
// The XMP schema catalogue: the one description of the XMP namespaces and properties the program knows,
// held as a typed parameter tree (XMPModel). InitializeXMPModel reads it from the user's catalogue file or
// builds it from the fixed definitions (catalogue_rows*.cpp).

#include "xmp/params/macro_param_model.h"

namespace zf {

inline constexpr const char* XMPModelName = "XMP - eXtensible Metadata Platform";

// Fills model: from the file MetaSchemaModelFile when allowFile and it exists and reads; otherwise built from
// the definitions, and then, when the file could not be read, written to it.
void InitializeXMPModel(TMacroParamModel* model, bool allowFile);

} // namespace zf
