#pragma once
// The ucvTif library binds the metadata container in groups, each in its own source, called by the
// library's Init in the order scripts see the classes registered.

#include "scripting/libraries/model_binding_kit.h"

namespace zf {

class TatLibrary;
class TStream;

namespace ucv_tif {

// TJpgMarker(s), TIPTCResource(s), TTifTag(s), TTifIFD(s).
void BindTagClasses(TatLibrary& lib);
// TTif, TTifs, TTifModel.
void BindContainerClasses(TatLibrary& lib);

// A stream argument: the members write through it, so nil fails the script.
TStream* StreamArg(TStream* stream);
// Writing a held data block copies the script's stream into the block the object owns; nil empties it.
void CopyInto(TStream* own, TStream* source);

} // namespace ucv_tif
} // namespace zf
