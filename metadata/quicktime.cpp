/*
 * Walks the atom headers of a movie stream and copies a picture out of it. A stream is borrowed or
 * opened first, and the parser deletes it only when it owns it. FindAtom takes a dotted path apart
 * and has FindAtomInRange look for each element, which in turn reads header after header. What
 * links these steps is the stream's position: a hit leaves it at the atom's data, where the search
 * for the next element starts.
 */
#include "metadata/quicktime.h"

#include <cmath>

#include "framework/stream_classes.h"
#include "helpers/stream_search.h"
#include "metadata/swapped_io.h"
#include "rtl/file_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TQTFTParser)

TQTFTParser::~TQTFTParser() { FreeStream(); }

void TQTFTParser::SetStream(TStream* stream) {
    // Setting the same stream again must not reach FreeStream, which could delete the very object
    // about to be stored.
    if (stream == FStream) return;
    FreeStream();
    FStream = stream;
    FOwnsStream = false;
}

void TQTFTParser::LoadFromFile(const std::string& fileName) {
    FreeStream();
    FStream = new TFileStream(fileName, fmOpenRead | fmShareDenyNone);
    FOwnsStream = true;
}

void TQTFTParser::FreeStream() {
    if (FOwnsStream) delete FStream;
    FStream = nullptr;
    // Back to the default state: with a null stream and the owning flag set, a second call or the
    // destructor deletes nothing.
    FOwnsStream = true;
}

bool TQTFTParser::ReadAtomHeader(std::string& type, int64_t& dataSize) {
    uint32_t size = 0;
    type.assign(4, '\0');
    if (FStream->Size() - FStream->Position() < 8) return false;
    ReadLongSwapped(FStream, size, true);
    const int64_t afterSize = FStream->Position();
    FStream->ReadBuffer(type.data(), 4);
    // A size of 0 means the atom runs to the end of the stream, so the data is all that follows
    // the four type bytes.
    if (size == 0) {
        dataSize = FStream->Size() - afterSize - 4;
    } else if (size == 1) {
        // A size of 1 announces a 64-bit size after the type, which makes the header 16 bytes:
        // high 1 and low 0 give 4294967296, less 16 is 4294967280 bytes of data.
        uint32_t high = 0, low = 0;
        if (FStream->Size() - FStream->Position() < 8) return false;
        ReadLongSwapped(FStream, high, true);
        ReadLongSwapped(FStream, low, true);
        const uint64_t large = (static_cast<uint64_t>(high) << 32) | low;
        // A size below its own header would read the same header again.
        if (large < 16 || large > static_cast<uint64_t>(INT64_MAX)) return false;
        dataSize = static_cast<int64_t>(large) - 16;
    } else {
        if (size < 8) return false;
        dataSize = static_cast<int64_t>(size) - 8;
    }
    return true;
}

bool TQTFTParser::FindAtomInRange(const std::string& name, int64_t& dataSize) {
    for (;;) {
        std::string type;
        int64_t size = 0;
        if (!ReadAtomHeader(type, size)) return false;
        const int64_t at = FStream->Position();
        if (at + size > FStream->Size()) return false;
        if (type == name) {
            dataSize = size;
            return true;
        }
        // Skips the data to the next sibling; a header takes at least 8 bytes, so each pass moves
        // forward.
        FStream->SetPosition(at + size);
        if (FStream->Position() >= FStream->Size() - 4) return false;
    }
}

bool TQTFTParser::FindAtom(const std::string& path, int64_t& dataSize, bool fromCurrent) {
    if (!FStream) return false;
    if (!fromCurrent) FStream->SetPosition(0);
    size_t start = 0;
    bool any = false;
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        std::string element = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        start = dot == std::string::npos ? path.size() + 1 : dot + 1;
        // Empty elements are skipped, so "moov..udta" reads as "moov.udta"; a path with no element
        // at all returns false through any.
        if (element.empty()) continue;
        element.resize(std::max<size_t>(element.size(), 4), ' ');
        if (!FindAtomInRange(element.substr(0, 4), dataSize)) return false;
        any = true;
    }
    return any;
}

bool TQTFTParser::ExtractThumbnail(TStream* dest, TJpegGraphic* checker) {
    if (!dest || !FStream) return false;
    const int64_t keep = dest->Position();
    bool found = false;
    try {
        int64_t size = 0;
        if (FindAtom("moov.udta.CNTH.CNDA", size, false)) {
            dest->CopyFrom(FStream, size);
            found = true;
        } else {
            // The failed atom search has moved the stream, so the JPEG search starts again from
            // the beginning.
            FStream->SetPosition(0);
            int64_t startPos = 0, endPos = 0;
            if (FindJpegInStream(FStream, startPos, endPos, std::string_view("\xFF\xD8\xFF", 3), 0, 10485760, 2048,
                                 false, 0, 0, checker)) {
                FStream->SetPosition(startPos);
                dest->CopyFrom(FStream, endPos - startPos);
                found = true;
            }
        }
    } catch (...) {
        dest->SetPosition(keep);
        throw;
    }
    dest->SetPosition(keep);
    return found;
}

} // namespace zf
