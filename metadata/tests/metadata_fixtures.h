/*
 * Builds the byte sequences that the tests write as files, and moves bytes between vectors and
 * streams. ByteWriter appends to one growing vector; its 16- and 32-bit writes share one routine
 * that applies the byte order fixed at construction, while single bytes and text ignore that
 * order. Its writing calls return the writer, so a whole record can be one chain.
 */
#pragma once
// Byte helpers shared by the metadata tests.

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/memory_stream.h"
#include "rtl/object.h"

namespace zf::metatest {

using Bytes = std::vector<uint8_t>;

// The stream is rewound after the write, so a reader starts at byte 0; an empty vector skips the
// write.
inline Owned<TMemoryStream> StreamOf(const Bytes& bytes) {
    auto stream = MakeOwned<TMemoryStream>();
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream->SetPosition(0);
    return stream;
}

// Reads the whole stream wherever it stands, then puts the position back, so a check does not
// disturb later reads.
inline Bytes BytesOf(TStream* stream) {
    Bytes bytes(static_cast<size_t>(stream->Size()));
    const int64_t keep = stream->Position();
    stream->SetPosition(0);
    if (!bytes.empty()) stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream->SetPosition(keep);
    return bytes;
}

inline Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Appends big- or little-endian numbers.
class ByteWriter {
public:
    explicit ByteWriter(bool bigEndian) : FBig(bigEndian) {}
    ByteWriter& U8(uint32_t v) {
        FBytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    ByteWriter& U16(uint32_t v) { return Put(v, 2); }
    ByteWriter& U32(uint32_t v) { return Put(v, 4); }
    ByteWriter& Text(const std::string& s) {
        FBytes.insert(FBytes.end(), s.begin(), s.end());
        return *this;
    }
    // One 12-byte entry; value is the 4-byte field as a number in the writer's order.
    ByteWriter& Entry(uint32_t tag, uint32_t type, uint32_t count, uint32_t value) {
        return U16(tag).U16(type).U32(count).U32(value);
    }
    // An entry whose field holds the given bytes left-aligned.
    ByteWriter& EntryBytes(uint32_t tag, uint32_t type, uint32_t count, const Bytes& field) {
        U16(tag).U16(type).U32(count);
        for (size_t i = 0; i < 4; ++i) U8(i < field.size() ? field[i] : 0);
        return *this;
    }
    size_t Size() const { return FBytes.size(); }
    // The reference is to the writer's own vector: copy it before the writer goes away.
    const Bytes& Get() const { return FBytes; }

private:
    ByteWriter& Put(uint32_t v, int width) {
        for (int i = 0; i < width; ++i) {
            // U16(0x0102) shifts by 8 then 0 in big-endian order, giving 01 02, and by 0 then 8
            // otherwise, giving 02 01.
            const int shift = FBig ? 8 * (width - 1 - i) : 8 * i;
            FBytes.push_back(static_cast<uint8_t>(v >> shift));
        }
        return *this;
    }
    bool FBig;
    Bytes FBytes;
};

} // namespace zf::metatest
