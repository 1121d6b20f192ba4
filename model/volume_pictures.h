#pragma once
// The pictures of the volume types, drawn once in the program's flat style and kept for the program's life
// under their resource names: "volDiskImage", "volFireWire", "volHD", "volRemovable", "volUSB", "volOptical"
// and "volUnknown". Callers hold them as references and never free them.

#include <string>

#include "model/volumes.h"

namespace zf {

class TvxBitmap32;

// The picture of that resource name; none for another name.
const TvxBitmap32* VolumePicture(const std::string& resourceName);
// The picture of the volume type: volHardDisk has "volHD", a type without a picture of its own "volUnknown".
const TvxBitmap32* VolumeIconOf(TVolumeType type);

} // namespace zf
