#include "helpers/stream_search.h"

#include <algorithm>

#include "rtl/memory_stream.h"
#include "rtl/streams.h"

namespace zf {

namespace {

constexpr int64_t DefaultMaxSize = 8388608;
constexpr int64_t MinimumSize = 1024; // smaller ranges are never pictures worth finding
constexpr int64_t MemoryCopyLimit = 364544;
constexpr int WideEnough = 2800; // passes the maximum pixel count
constexpr char EndOfImage[] = "\xFF\xD9";

struct TJpegSearch {
    TStream* Stream;
    std::string_view Marker;
    int64_t MaxSize, MinSize;
    bool Backwards;
    int MaxPixels, MinPixels;
    TJpegGraphic* Graphic;

    // Loads the candidate into the graphic; false when it fails to load or its pixel count is out of range.
    bool Accepts(int64_t startPos, int64_t size) const {
        try {
            if (size < MemoryCopyLimit) {
                TMemoryStream copy;
                copy.CopyFrom(Stream, size);
                copy.SetPosition(0);
                Graphic->LoadJpegFromStream(&copy, size);
            } else {
                Stream->SetPosition(startPos);
                Graphic->LoadJpegFromStream(Stream, size);
            }
        } catch (...) {
            return false;
        }
        const int64_t pixels = int64_t{Graphic->JpegWidth()} * Graphic->JpegHeight();
        if (MinPixels > 0 && pixels < MinPixels) return false;
        if (MaxPixels > 0 && pixels > MaxPixels && Graphic->JpegWidth() <= WideEnough) return false;
        return true;
    }

    // One candidate from the next marker after startPos in the search direction. A failed candidate leaves
    // startPos where the search goes on: after its end forwards, at its first marker backwards (going on from
    // its end would find the same marker again and again).
    bool TryAt(int64_t& startPos, int64_t& endPos) const {
        int64_t firstStart = startPos;
        try {
            int64_t hit = 0;
            if (!FindStringInStream(Stream, Marker, hit, startPos + 1, Backwards, 1, 0)) {
                // Nothing further in this direction: end the search there.
                startPos = Backwards ? 0 : Stream->Size();
                return false;
            }
            startPos = firstStart = hit;
            endPos =
                FindStringInStream(Stream, EndOfImage, hit, startPos, false, 1, 0) ? hit + 2 : Stream->Size();
            // A second start before that end is a picture embedded in the first, and the end is its own.
            if (FindStringInStream(Stream, Marker, hit, startPos + 2, false, 1, endPos) && hit < endPos)
                startPos = hit;
            const int64_t size = endPos - startPos;
            if (size < MinSize || size > MaxSize || size <= MinimumSize) {
                startPos = Backwards ? firstStart : endPos;
                return false;
            }
            Stream->SetPosition(startPos);
            if (!Graphic || Accepts(startPos, size)) return true;
            if (Backwards) startPos = firstStart;
            return false;
        } catch (...) {
            startPos = Backwards ? firstStart : std::max(endPos - 1, startPos);
            return false;
        }
    }
};

} // namespace

bool FindJpegInStream(TStream* stream, int64_t& startPos, int64_t& endPos, std::string_view marker,
                      int64_t maxPosition, int maxSize, int minSize, bool backwards, int maxPixels,
                      int minPixels, TJpegGraphic* graphic) {
    endPos = 0;
    if (!stream || marker.empty()) return false;
    const TJpegSearch search{stream,
                             marker,
                             maxSize == -1 ? DefaultMaxSize : maxSize,
                             minSize == -1 ? 0 : minSize,
                             backwards,
                             maxPixels,
                             minPixels,
                             graphic};
    try {
        const int64_t size = stream->Size();
        if (startPos < 0) startPos = backwards ? size : 0;
        stream->SetPosition(startPos);
        bool found = search.TryAt(startPos, endPos);
        while (!found) {
            if (backwards ? startPos <= 0 : startPos >= size) break;
            startPos += backwards ? -1 : 1;
            if (maxPosition > 0 && startPos > maxPosition) break;
            found = search.TryAt(startPos, endPos);
        }
        if (found) stream->SetPosition(startPos);
        return found;
    } catch (...) {
        return false;
    }
}

} // namespace zf
