#pragma once
// TQTFTParser walks the atoms (boxes) of QuickTime and MP4 files by a dotted path of four-byte types and
// leaves its stream at the data of the atom found; it also pulls a JPEG picture out of a movie.

#include <cstdint>
#include <string>

#include "rtl/object.h"

namespace zf {

class TJpegGraphic;
class TStream;

class TQTFTParser : public TObject {
    ZF_CLASS(TQTFTParser, TObject)
public:
    TQTFTParser() = default;
    ~TQTFTParser() override;

    TStream* Stream() const { return FStream; }
    bool OwnsStream() const { return FOwnsStream; }
    // Borrows the stream.
    void SetStream(TStream* stream);
    // Opens the file for reading, shared, as an owned stream.
    void LoadFromFile(const std::string& fileName);
    void OpenFile(const std::string& fileName) { LoadFromFile(fileName); }
    void FreeStream();

    // Reads one header; the stream is left at the atom's data. False when the header is broken (a size
    // smaller than the header itself) or cut short.
    bool ReadAtomHeader(std::string& type, int64_t& dataSize);
    bool FindAtomInRange(const std::string& name, int64_t& dataSize);
    // "moov.udta.CNTH.CNDA": each element sought from the data of the one before; short elements padded
    // with blanks, long ones cut to four bytes.
    bool FindAtom(const std::string& path, int64_t& dataSize, bool fromCurrent = false);
    // The camera's thumbnail atom, else the first JPEG of 2 KiB to 10 MiB that checker (when given) can load;
    // dest's position is restored.
    bool ExtractThumbnail(TStream* dest, TJpegGraphic* checker = nullptr);

private:
    TStream* FStream = nullptr;
    bool FOwnsStream = true;
};

} // namespace zf
