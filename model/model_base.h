#pragma once
// The image model's base data object and base list, and the small value types its classes share: the kind
// of medium that holds a file and the catalog's synchronisation state of a picture.

#include <cstdint>
#include <string>

#include "data/sqlite/dbxom_class.h"
#include "data/sqlite/dbxom_object.h"
#include "rtl/set.h"

namespace zf {

class TFiler;
class TMemoryStream;

// Every data class of the image model derives from these; they add nothing of their own.
class TCVAObject : public TDBXOMObject {
    ZF_CLASS(TCVAObject, TDBXOMObject)
public:
    using TDBXOMObject::TDBXOMObject;
};

class TCVAClass : public TDBXOMClass {
    ZF_CLASS(TCVAClass, TDBXOMClass)
public:
    using TDBXOMClass::TDBXOMClass;
};

// Fixed disk, a volume that may go away (removable, optical, network), or a portable device.
enum TMediumType { mtFixed, mtSwapable, mtMTP };
ZF_ENUM_NAMES(TMediumType, "mtFixed", "mtSwapable", "mtMTP")

enum TSyncStateItem { cvcsDBXmp, cvcsCatLabels, cvcsVersions };
ZF_ENUM_NAMES(TSyncStateItem, "cvcsDBXmp", "cvcsCatLabels", "cvcsVersions")
using TSyncState = Set<TSyncStateItem>;

// The stored form: bit i for member i; bits above 2 are ignored when reading.
int32_t SyncStateToInteger(TSyncState state);
TSyncState IntegerToSyncState(int32_t value);

// Defines a stored binary property whose data is the whole content of stream (always written; reading
// replaces the content).
void DefineMemoryStreamProperty(TFiler* filer, const std::string& name, TMemoryStream* stream);

} // namespace zf
