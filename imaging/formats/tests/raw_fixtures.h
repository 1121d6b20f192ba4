#pragma once
// Small camera RAW files built byte by byte: a little-endian TIFF writer that places picture data first and
// directories after it (sub-directories before the directory that points at them), and JPEG pictures made
// by ImageMagick.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf::rawtest {

using Bytes = std::vector<uint8_t>;

struct Entry {
    uint16_t Tag;
    uint16_t Type;
    uint32_t Count;
    Bytes Value;
};

inline Bytes LE(uint64_t value, int width) {
    Bytes bytes;
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

inline Entry Shorts(uint16_t tag, std::vector<uint32_t> values) {
    Bytes b;
    for (uint32_t v : values) {
        Bytes x = LE(v, 2);
        b.insert(b.end(), x.begin(), x.end());
    }
    return {tag, 3, static_cast<uint32_t>(values.size()), b};
}
inline Entry Longs(uint16_t tag, std::vector<uint32_t> values) {
    Bytes b;
    for (uint32_t v : values) {
        Bytes x = LE(v, 4);
        b.insert(b.end(), x.begin(), x.end());
    }
    return {tag, 4, static_cast<uint32_t>(values.size()), b};
}
inline Entry Ascii(uint16_t tag, const std::string& text) {
    Bytes b(text.begin(), text.end());
    b.push_back(0);
    return {tag, 2, static_cast<uint32_t>(b.size()), b};
}
inline Entry ByteValues(uint16_t tag, Bytes values) {
    return {tag, 1, static_cast<uint32_t>(values.size()), values};
}
inline Entry SRationals(uint16_t tag, std::vector<std::pair<int32_t, int32_t>> values) {
    Bytes b;
    for (auto [n, d] : values) {
        Bytes x = LE(static_cast<uint32_t>(n), 4), y = LE(static_cast<uint32_t>(d), 4);
        b.insert(b.end(), x.begin(), x.end());
        b.insert(b.end(), y.begin(), y.end());
    }
    return {tag, 10, static_cast<uint32_t>(values.size()), b};
}

class TiffWriter {
public:
    TiffWriter() { FOut = {'I', 'I', 42, 0, 0, 0, 0, 0}; }
    // Picture data; returns its offset.
    uint32_t Blob(const Bytes& data) {
        Pad();
        const uint32_t at = static_cast<uint32_t>(FOut.size());
        FOut.insert(FOut.end(), data.begin(), data.end());
        return at;
    }
    // A directory (entries sorted by the caller) with its long values behind it; returns its offset.
    uint32_t Dir(const std::vector<Entry>& entries, uint32_t next = 0) {
        Pad();
        const uint32_t at = static_cast<uint32_t>(FOut.size());
        uint32_t data = at + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
        Bytes table = LE(entries.size(), 2), values;
        for (const Entry& e : entries) {
            Bytes head = LE(e.Tag, 2), type = LE(e.Type, 2), count = LE(e.Count, 4);
            table.insert(table.end(), head.begin(), head.end());
            table.insert(table.end(), type.begin(), type.end());
            table.insert(table.end(), count.begin(), count.end());
            if (e.Value.size() <= 4) {
                Bytes field = e.Value;
                field.resize(4, 0);
                table.insert(table.end(), field.begin(), field.end());
            } else {
                Bytes offset = LE(data + values.size(), 4);
                table.insert(table.end(), offset.begin(), offset.end());
                values.insert(values.end(), e.Value.begin(), e.Value.end());
                if (values.size() % 2) values.push_back(0);
            }
        }
        Bytes link = LE(next, 4);
        table.insert(table.end(), link.begin(), link.end());
        FOut.insert(FOut.end(), table.begin(), table.end());
        FOut.insert(FOut.end(), values.begin(), values.end());
        return at;
    }
    Bytes Finish(uint32_t firstDir) {
        Bytes out = FOut;
        Bytes offset = LE(firstDir, 4);
        std::copy(offset.begin(), offset.end(), out.begin() + 4);
        return out;
    }

private:
    void Pad() {
        if (FOut.size() % 2) FOut.push_back(0);
    }
    Bytes FOut;
};

inline Bytes FileBytes(const std::string& path) {
    const std::string text = testkit::ReadFileBytes(path);
    return Bytes(text.begin(), text.end());
}

// A JPEG picture of the size, made by ImageMagick (a plasma, so that it is not tiny).
inline Bytes MakeJpeg(const testkit::TempDir& dir, int width, int height, const char* fill = "plasma:fractal") {
    const std::string path = dir.File("made_" + std::to_string(width) + "x" + std::to_string(height) + ".jpg");
    testkit::MustRunTool("convert -size " + std::to_string(width) + "x" + std::to_string(height) + " " + fill +
                         " -quality 80 jpg:'" + path + "'");
    return FileBytes(path);
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    testkit::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

// A JPEG preview sub-directory (YCbCr, 8 bits a sample, one strip).
inline std::vector<Entry> PreviewDir(uint32_t offset, uint32_t size, uint32_t width, uint32_t height) {
    return {Longs(254, {1}),          Longs(256, {width}),     Longs(257, {height}),   Shorts(258, {8, 8, 8}),
            Shorts(259, {7}),         Shorts(262, {6}),        Longs(273, {offset}),   Shorts(277, {3}),
            Longs(278, {height}),     Longs(279, {size})};
}

// A DNG: IFD0 a 16 x 12 uncompressed RGB thumbnail with make and model, its sub-directories the previews (in
// the order given) after a CFA RAW directory.
inline Bytes MakeDng(const std::string& make, const std::vector<std::pair<Bytes, std::pair<int, int>>>& previews) {
    TiffWriter w;
    const uint32_t thumb = w.Blob(Bytes(16 * 12 * 3, 0x80));
    const uint32_t rawData = w.Blob(Bytes(64 * 48 * 2, 0x10));
    std::vector<uint32_t> subs;
    subs.push_back(w.Dir({Longs(254, {0}), Longs(256, {64}), Longs(257, {48}), Shorts(258, {16}), Shorts(259, {1}),
                          Shorts(262, {32803}), Longs(273, {rawData}), Shorts(277, {1}), Longs(278, {48}),
                          Longs(279, {64 * 48 * 2}), Shorts(33421, {2, 2}), ByteValues(33422, {0, 1, 1, 2})}));
    for (const auto& [jpeg, size] : previews) {
        const uint32_t at = w.Blob(jpeg);
        subs.push_back(w.Dir(PreviewDir(at, static_cast<uint32_t>(jpeg.size()), size.first, size.second)));
    }
    const uint32_t first = w.Dir({Longs(254, {1}), Longs(256, {16}), Longs(257, {12}), Shorts(258, {8, 8, 8}),
                                  Shorts(259, {1}), Shorts(262, {2}), Ascii(271, make), Ascii(272, make + " DNG 1"),
                                  Longs(273, {thumb}), Shorts(277, {3}), Longs(278, {12}), Longs(279, {16 * 12 * 3}),
                                  Longs(330, subs), ByteValues(50706, {1, 4, 0, 0}),
                                  Ascii(50708, make + " DNG 1")});
    return w.Finish(first);
}

// A Bayer (CFA) DNG of 16-bit samples; converted only beyond 1 MB (from about 725 x 725 on). Without a
// thumbnail size the RAW data stands in the first directory and there is no preview; with one, as cameras
// write it, the first directory is an uncompressed RGB thumbnail of that size and the RAW data a
// sub-directory.
inline Bytes MakeCfaDng(int width, int height, int thumbWidth = 0, int thumbHeight = 0) {
    Bytes pixels(size_t(width) * height * 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Red sites (even row, even column) rise from left to right.
            const uint32_t v = (y % 2 == 0 && x % 2 == 0) ? uint32_t(x * 60000 / width) : 20000;
            pixels[(size_t(y) * width + x) * 2] = uint8_t(v);
            pixels[(size_t(y) * width + x) * 2 + 1] = uint8_t(v >> 8);
        }
    TiffWriter w;
    const uint32_t at = w.Blob(pixels);
    const std::vector<Entry> rawData = {
        Longs(254, {0}),        Longs(256, {uint32_t(width)}), Longs(257, {uint32_t(height)}),
        Shorts(258, {16}),      Shorts(259, {1}),              Shorts(262, {32803}),
        Longs(273, {at}),       Shorts(277, {1}),              Longs(278, {uint32_t(height)}),
        Longs(279, {uint32_t(pixels.size())})};
    const std::vector<Entry> camera = {Ascii(271, "Zuffalo"), Ascii(272, "Bayer")};
    const std::vector<Entry> cfa = {Shorts(33421, {2, 2}), ByteValues(33422, {0, 1, 1, 2})};
    const std::vector<Entry> dng = {
        ByteValues(50706, {1, 4, 0, 0}), Ascii(50708, "Zuffalo Bayer"), Longs(50717, {65535}),
        SRationals(50721, {{1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}}),
        Shorts(50778, {21})};
    auto joined = [](std::initializer_list<std::vector<Entry>> parts) {
        std::vector<Entry> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.Tag < b.Tag; });
        return all;
    };
    if (thumbWidth <= 0) return w.Finish(w.Dir(joined({rawData, camera, cfa, dng})));
    const uint32_t sub = w.Dir(joined({rawData, cfa}));
    const uint32_t thumbBytes = uint32_t(thumbWidth) * uint32_t(thumbHeight) * 3;
    const uint32_t thumb = w.Blob(Bytes(thumbBytes, 0x80));
    const std::vector<Entry> thumbnail = {
        Longs(254, {1}),          Longs(256, {uint32_t(thumbWidth)}), Longs(257, {uint32_t(thumbHeight)}),
        Shorts(258, {8, 8, 8}),   Shorts(259, {1}),                    Shorts(262, {2}),
        Longs(273, {thumb}),      Shorts(277, {3}),                    Longs(278, {uint32_t(thumbHeight)}),
        Longs(279, {thumbBytes}), Longs(330, {sub})};
    return w.Finish(w.Dir(joined({thumbnail, camera, dng})));
}

} // namespace zf::rawtest
