#pragma once
// Small TIFF structures and JPEG files built byte by byte for the reading tests: directories with entries
// whose values are laid out behind each directory, pointer entries resolved to other directories, and a
// chain of main directories; and the fixture that writes them into files and loads them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "metadata/tests/metadata_fixtures.h"
#include "metadata/tif.h"
#include "metadata/tif_unit.h"
#include "testkit/temp_dir.h"

namespace zf::metatest {

struct TiffEntry {
    uint16_t Tag = 0;
    uint16_t Type = 0;
    uint32_t Count = 0;
    Bytes Data;          // the value bytes in the file's byte order
    int PointsTo = -1;   // a directory index: the value becomes that directory's offset
};

class TiffBuilder {
public:
    explicit TiffBuilder(bool bigEndian, uint16_t headerWord = 42) : FBig(bigEndian), FWord(headerWord) {}

    // Adds a directory; chained ones form the main chain in the order added.
    int Dir(std::vector<TiffEntry> entries, bool chained) {
        FDirs.push_back({std::move(entries), chained, -1});
        return static_cast<int>(FDirs.size()) - 1;
    }
    // Makes the directory's next link point at another one (or anywhere, with a raw offset).
    void Link(int dir, int target) { FDirs[dir].Next = target; }
    void RawNext(int dir, uint32_t offset) { FDirs[dir].RawNext = offset; }

    Bytes Build() const {
        std::vector<uint32_t> offsets;
        uint32_t at = 8;
        for (const auto& d : FDirs) {
            offsets.push_back(at);
            at += 2 + 12 * static_cast<uint32_t>(d.Entries.size()) + 4;
            for (const auto& e : d.Entries)
                if (e.Data.size() > 4) at += static_cast<uint32_t>((e.Data.size() + 1) & ~size_t(1));
        }
        ByteWriter w(FBig);
        w.Text(FBig ? "MM" : "II").U16(FWord).U32(FDirs.empty() ? 0 : offsets[0]);
        for (size_t i = 0; i < FDirs.size(); ++i) {
            const auto& d = FDirs[i];
            uint32_t data = offsets[i] + 2 + 12 * static_cast<uint32_t>(d.Entries.size()) + 4;
            w.U16(static_cast<uint32_t>(d.Entries.size()));
            for (const auto& e : d.Entries) {
                if (e.PointsTo >= 0) {
                    w.Entry(e.Tag, e.Type, e.Count, offsets[e.PointsTo]);
                } else if (e.Data.size() > 4) {
                    w.Entry(e.Tag, e.Type, e.Count, data);
                    data += static_cast<uint32_t>((e.Data.size() + 1) & ~size_t(1));
                } else {
                    w.EntryBytes(e.Tag, e.Type, e.Count, e.Data);
                }
            }
            uint32_t next = 0;
            if (d.RawNext) {
                next = d.RawNext;
            } else if (d.Next >= 0) {
                next = offsets[d.Next];
            } else if (d.Chained) {
                for (size_t j = i + 1; j < FDirs.size(); ++j)
                    if (FDirs[j].Chained) {
                        next = offsets[j];
                        break;
                    }
            }
            w.U32(next);
            for (const auto& e : d.Entries)
                if (e.PointsTo < 0 && e.Data.size() > 4) {
                    for (uint8_t b : e.Data) w.U8(b);
                    if (e.Data.size() % 2) w.U8(0);
                }
        }
        return w.Get();
    }

    // Entry helpers in this builder's byte order.
    TiffEntry Ascii(uint16_t tag, const std::string& text) const {
        Bytes b(text.begin(), text.end());
        b.push_back(0);
        return {tag, 2, static_cast<uint32_t>(b.size()), b};
    }
    TiffEntry Short(uint16_t tag, uint32_t value) const {
        ByteWriter w(FBig);
        w.U16(value);
        return {tag, 3, 1, w.Get()};
    }
    TiffEntry Long(uint16_t tag, uint32_t value) const {
        ByteWriter w(FBig);
        w.U32(value);
        return {tag, 4, 1, w.Get()};
    }
    TiffEntry Rationals(uint16_t tag, std::vector<std::pair<uint32_t, uint32_t>> values) const {
        ByteWriter w(FBig);
        for (auto [n, d] : values) w.U32(n).U32(d);
        return {tag, 5, static_cast<uint32_t>(values.size()), w.Get()};
    }
    TiffEntry Undefined(uint16_t tag, const Bytes& bytes) const {
        return {tag, 7, static_cast<uint32_t>(bytes.size()), bytes};
    }
    TiffEntry Pointer(uint16_t tag, int dir) const { return {tag, 4, 1, {}, dir}; }

private:
    struct TDir {
        std::vector<TiffEntry> Entries;
        bool Chained;
        int Next;
        uint32_t RawNext = 0;
    };
    bool FBig;
    uint16_t FWord;
    std::vector<TDir> FDirs;
};

// A baseline JPEG header without picture data: SOI, the given segments (code and data), a frame header of
// width × height, EOI.
inline Bytes JpegWith(const std::vector<std::pair<uint16_t, Bytes>>& segments, uint16_t width, uint16_t height,
                      uint16_t frameCode = 0xFFC0) {
    ByteWriter w(true);
    w.U16(0xFFD8);
    for (const auto& [code, data] : segments) {
        w.U16(code).U16(static_cast<uint32_t>(data.size() + 2));
        for (uint8_t b : data) w.U8(b);
    }
    w.U16(frameCode).U16(17).U8(8).U16(height).U16(width).U8(3);
    for (int c = 1; c <= 3; ++c) w.U8(c).U8(c == 1 ? 0x22 : 0x11).U8(c == 1 ? 0 : 1);
    w.U16(0xFFD9);
    return w.Get();
}

// Built files in a folder of the test's own, loaded through TTif with the unit started.
class TifFileTest : public ::testing::Test {
protected:
    void SetUp() override { InitTifUnit(); }
    void TearDown() override { DoneTifUnit(); }

    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = FDir.File(name);
        testkit::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    static Owned<TTif> Load(const std::string& path, bool ignoreErrors = false, bool quickLoad = false) {
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(path);
        tif->Load(ignoreErrors, quickLoad);
        return tif;
    }

    testkit::TempDir FDir;
};

inline Bytes ExifSegment(const Bytes& tiff) {
    Bytes b{'E', 'x', 'i', 'f', 0, 0};
    b.insert(b.end(), tiff.begin(), tiff.end());
    return b;
}

} // namespace zf::metatest
