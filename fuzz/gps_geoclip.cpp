// A position tree as another program may put it on the clipboard under "GPS/GeoClip".
#include "framework/element_tree.h"
#include "fuzz/fuzz_support.h"
#include "metadata/gps/gps_read_write.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        auto element = MakeOwned<TcvElement>();
        ReadGeoClipElement(fuzz::Bytes(data, size), element.get());
        VarToStr(element->GetProp("Latitude"));
    });
    return 0;
}
