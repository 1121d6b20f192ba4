/*
 * Assign leaves the copying to the source's AssignTo, whose default calls back into the
 * destination's AssignError, so a pair that neither class handles ends in an exception naming
 * both.
 */
#include "rtl/persistent.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TPersistent)

void TPersistent::Assign(TPersistent* source) {
    if (source)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
    std::string sourceName = source ? source->ClassName() : std::string("Nil");
    throw EConvertError("Cannot assign a " + sourceName + " to a " + ClassName() + ".");
}

std::string TPersistent::GetNamePath() const { return ClassName(); }

} // namespace zf
