// A GPX track log read from its bytes, then matched at its start, middle and end.
#include "fuzz/fuzz_support.h"
#include "metadata/gps/gpx.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        auto gpx = MakeOwned<TGPX>();
        gpx->LoadGPXText(fuzz::Bytes(data, size));
        double lat = 0, lon = 0, alt = 0;
        for (TDateTime time : {gpx->StartTime(), (gpx->StartTime() + gpx->FinishTime()) / 2, gpx->FinishTime()})
            gpx->FindCoordinatesForZuluTimeStamp(time, lat, lon, alt);
    });
    return 0;
}
