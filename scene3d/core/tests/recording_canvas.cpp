/*
 * Gives the recording canvas its larger bodies: the list of logged names, a predictable picture
 * for bitmap copies, and the polygon call.
 */
#include "recording_canvas.h"

#include <cstring>

namespace zf {

ZF_IMPLEMENT_CLASS(TdxRecordingCanvas)

std::vector<std::string> TdxRecordingCanvas::Names() const {
    std::vector<std::string> names;
    for (const TCall& call : Calls) names.push_back(call.What);
    return names;
}

void TdxRecordingCanvas::CopyToBits(void* ABits) {
    // A recognisable picture: each pixel its own index.
    auto* bits = static_cast<uint32_t*>(ABits);
    // The top byte keeps each pixel opaque, so pixel 5 becomes 0xFF000005.
    for (int i = 0; i < Width() * Height(); ++i) bits[i] = 0xFF000000u | uint32_t(i);
}

void TdxRecordingCanvas::FillPolygon(const TdxVector& ACenter, const TdxVector& ASize, const TvxRect&,
                                     const TvxPolygon& APoints, float, bool, bool, bool) {
    // The log entry carries no centre or size for polygons, so these fields hold them, for the
    // latest call only.
    LastCenter = ACenter;
    LastSize = ASize;
    LastPolygon = APoints;
    Log("FillPolygon");
}

} // namespace zf
