#pragma once
// Routines over seekable byte streams: text lines, finding texts, byte strings and whole JPEG pictures,
// and comparing two streams with progress and cancel. Texts here are byte texts, compared byte by byte.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zf {

class TObject;
class TStream;

// The helper library's progress event: APosition is a percentage (0..100); setting ACancel stops the work.
using TSimpleProgressEvent =
    std::function<void(TObject* Sender, const std::string& AId, int APosition, bool& ACancel)>;

// --- lines ---
// Reads bytes up to a CR (not kept), then skips everything up to and including the next LF. A line that ends
// without CR is returned as it is. An empty line at the end of the stream (nothing read, or a CR with no LF
// after it) reads as "EML: EOF".
void ReadLine(TStream* stream, std::string& line);
// From the start, reads lines until one holds text (case-sensitive); the stream is left behind that line.
// False when the end came first.
bool SeekInFile(TStream* stream, std::string_view text);
// Writes text as UTF-16 little-endian code units followed by CR LF as 16-bit units.
void WriteLine(TStream* stream, std::string_view text);

// --- search ---
// The absolute offset of the first occurrence of text at or after startPos (a negative one counts as 0), or
// -1; an empty text gives -1. Without caseSensitive, ASCII letters are compared without regard to case.
// Stream errors pass to the caller.
int64_t FindTextInStream(TStream* stream, std::string_view text, bool caseSensitive, int64_t startPos);
// Searches text in blocks of 10240 bytes that overlap, forwards from startPos or backwards from the block
// that ends at startPos (the first 10240 bytes when startPos lies before their end); within a block the
// first occurrence counts, also backwards. occurrence 2 or more searches on from each hit (one byte after
// it, or before it backwards). Stops with false when a block read past maxPosition (> 0). position is
// startPos, or the hit when found. Stream errors give false.
bool FindStringInStream(TStream* stream, std::string_view text, int64_t& position, int64_t startPos,
                        bool backwards, int occurrence, int64_t maxPosition);

// What FindJpegInStream needs of a picture object, implemented by the imaging layer's pictures:
// LoadJpegFromStream reads the JPEG of `size` bytes at the stream's position (raising when it cannot);
// JpegWidth and JpegHeight then give its size in pixels. A picture class that cannot read JPEG itself loads a
// temporary JPEG picture and takes it over.
class TJpegGraphic {
public:
    virtual ~TJpegGraphic() = default;
    virtual void LoadJpegFromStream(TStream* stream, int64_t size) = 0;
    virtual int JpegWidth() const = 0;
    virtual int JpegHeight() const = 0;
};

// Finds a complete JPEG picture: the range [startPos, endPos) from a start marker (as a rule the
// start-of-image bytes FF D8 FF) to the end-of-image bytes FF D9 inclusive. The search begins one byte
// after startPos (negative: the start, or backwards the end of the stream); when a second marker lies
// before the end found, the picture embedded there is taken. A candidate must be over 1024 bytes and
// within minSize..maxSize (-1: 0 and 8 MiB); with a graphic it must also load and hold at least minPixels
// and at most maxPixels pixels (0: no limit; a width above 2800 passes maxPixels). When found, the stream is
// left at startPos. No further candidate is searched once a failed one left startPos past maxPosition (> 0).
// Stream errors make a candidate fail.
bool FindJpegInStream(TStream* stream, int64_t& startPos, int64_t& endPos, std::string_view marker,
                      int64_t maxPosition, int maxSize, int minSize, bool backwards, int maxPixels,
                      int minPixels, TJpegGraphic* graphic);
// The JPEG decoder's scale index for a wanted size in pixels: 3 (one eighth) when the longer side divided by
// 8 still reaches wanted, 2 (a quarter), 1 (a half), else 0 (full size); wanted -1 gives 0.
int FindJpegScale(int wanted, int width, int height);

// --- comparison ---
// True when both streams hold the same bytes from startPosition on (the sizes must be equal). The last
// 1024 bytes are compared first. onProgress gets a, id and 0, then the progress while comparing, then 100;
// it may cancel, which gives false. Both positions are restored; stream errors pass to the caller.
bool CompareStreams(TStream* a, TStream* b, const TSimpleProgressEvent& onProgress, const std::string& id,
                    int64_t startPosition);

} // namespace zf
