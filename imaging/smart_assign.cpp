/*
 * Walks the published properties of Source's class and carries the chosen kinds over to Dest,
 * objects by Assign and the rest by value.
 */
#include "imaging/smart_assign.h"

#include "rtl/prop_value.h"

namespace zf {

void SmartAssign(TObject* Source, TObject* Dest, TTypeKinds Kinds) {
    if (!Source || !Dest) return;
    for (PPropInfo prop : GetPropList(Source->ClassType())) {
        if (!Kinds.Contains(prop->Kind)) continue;
        if (prop->Kind == tkClass) {
            auto* from = dynamic_cast<TPersistent*>(GetObjectProp(Source, prop));
            // Looked up by name, as Dest may be of another class.
            auto* to = dynamic_cast<TPersistent*>(GetObjectProp(Dest, prop->Name));
            if (from && to) to->Assign(from);
            continue;
        }
        SetPropValue(Dest, prop->Name, GetPropValue(Source, prop, true));
    }
}

} // namespace zf
