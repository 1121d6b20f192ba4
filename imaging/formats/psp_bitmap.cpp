/*
 * Decodes one raster layer of a block-structured image into 32-bit pixels. ReadAttributes checks
 * the file header and fills in size, depth and compression; LoadFromStream then walks the blocks
 * after it, collecting palette entries and the channel planes of the first usable layer, and only
 * then builds the picture. Every block's End is the point to continue from, so unread or unknown
 * contents are stepped over by seeking there. Reading the properties puts the stream position
 * back, which lets LoadFromStream parse the same bytes a second time. TvxPSPBitmap runs this
 * decoder in a separate object and takes over the result, or turns to LoadWithoutDecoder when it
 * raises.
 */
#include "imaging/formats/psp_bitmap.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <zlib.h>

#include "framework/wide_file_stream.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/non_image_bitmap.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxInternalPSPBitmap)
ZF_IMPLEMENT_CLASS(TvxPSPBitmap)
ZF_IMPLEMENT_CLASS(TvxPSPBitmapGr)

namespace {

const char* const kPspFormat = "PSP";
constexpr size_t kFileHeader = 36;
constexpr char kSignature[] = "Paint Shop Pro Image File";
// The block ids the walk acts on; a block with another id is passed over by its length.
enum : uint16_t { kImageBlock = 0, kPaletteBlock = 2, kLayerBank = 3, kLayerBlock = 4, kChannelBlock = 5 };

// Start and End are positions in the byte reader. ReadBlock has checked that End lies within the
// data, so seeking to it is how callers leave a block, however much of it they read.
struct TBlock {
    uint16_t Id = 0;
    size_t Start = 0, End = 0; // the contents
};

// A block header at the position; false when its magic does not begin with a tilde (the end of the walk).
bool ReadBlock(TGraphicExBytes& b, uint32_t version, TBlock& block) {
    // A failed test for the tilde has already consumed that byte. Callers treat false as the end
    // of the walk or as an error and don't go on reading from there.
    if (b.Remaining() < 4 || b.U8() != 126) return false;
    b.Skip(3);
    block.Id = b.LE16();
    // Version 3 headers carry one more 4-byte field before the length, making them 14 bytes long
    // instead of 10.
    if (version == 3) b.Skip(4);
    const uint32_t length = b.LE32();
    block.Start = b.Position();
    // Checked before End is computed, so a length larger than the rest of the file can't send a
    // later Seek past the data.
    if (length > b.Remaining()) b.Damaged();
    block.End = block.Start + length;
    return true;
}

// The raw header values; ReadImageProperties translates them into TImageProperties.
struct TAttributes {
    uint32_t Width = 0, Height = 0;
    double Resolution = 0;
    uint8_t Metric = 0, Greyscale = 0;
    uint16_t Compression = 0, BitDepth = 0;
};

// The file header and the general image attributes; false for another format or a version below 3.
bool ReadAttributes(TGraphicExBytes& b, uint32_t& version, TAttributes& a) {
    if (b.Remaining() < kFileHeader) return false;
    const uint8_t* head = b.Take(kFileHeader);
    if (std::memcmp(head, kSignature, 25) != 0) return false;
    // The version is little-endian at offset 32: bytes 5, 0 give 5. It decides the header length
    // in ReadBlock and whether chunks open with a size.
    version = uint32_t(head[32] | head[33] << 8);
    if (version < 3) return false;
    TBlock block;
    if (!ReadBlock(b, version, block) || block.Id != kImageBlock) return false;
    if (version >= 4) b.Skip(4); // the chunk size: the attributes follow in their fixed order
    a.Width = b.LE32();
    a.Height = b.LE32();
    // The resolution is an 8-byte double. Its two little-endian halves are joined in an integer
    // and the bits copied over, so neither alignment nor the machine's byte order matters.
    uint64_t bits = b.LE32();
    bits |= uint64_t(b.LE32()) << 32;
    std::memcpy(&a.Resolution, &bits, sizeof bits);
    a.Metric = b.U8();
    a.Compression = b.LE16();
    a.BitDepth = b.LE16();
    b.Skip(2 + 4); // plane count, colour count
    a.Greyscale = b.U8();
    // Leaves the reader at the first block after the attributes, which is where LoadFromStream
    // starts its walk.
    b.Seek(block.End);
    return true;
}

// From version 4 on a block's parts open with their size (the size field included).
void SkipChunk(TGraphicExBytes& b) {
    const size_t start = b.Position();
    const uint32_t size = b.LE32();
    // A size below 4 can't even cover the size field and would leave the reader inside it.
    if (size < 4) b.Damaged();
    // Going back to the start is needed because the size counts its own four bytes: a size of 12
    // at position 100 leads to 112, not 116.
    b.Seek(start);
    b.Skip(size);
}

// A zlib stream of Packed bytes inflated into the whole plane and no further.
void InflatePlane(TGraphicExBytes& b, uint32_t Packed, std::vector<uint8_t>& Plane) {
    const uint8_t* in = b.Take(Packed);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) b.Damaged();
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = uInt(Packed);
    z.next_out = Plane.data();
    z.avail_out = uInt(Plane.size());
    // The output space is exactly the plane, so zlib can't write beyond it. A stream that holds
    // more than the plane stops with Z_BUF_ERROR, which is accepted below as long as the plane was
    // filled.
    const int result = inflate(&z, Z_FINISH);
    const bool full = z.total_out == Plane.size();
    // The zlib state has to be released before the check, since Damaged raises and nothing after
    // it would run.
    inflateEnd(&z);
    if (!full || (result != Z_STREAM_END && result != Z_OK && result != Z_BUF_ERROR)) b.Damaged();
}

} // namespace

// Decodes until Count bytes are written. The packed limit is tested before each count byte, so a
// zero count, which writes nothing, still moves towards the end and can't loop forever. For
// example, the bytes 131, 7, 2, 5, 9 give 7, 7, 7, 5, 9.
void DecodePSPRLE(TGraphicExBytes& Source, size_t PackedSize, uint8_t* Target, size_t Count) {
    const size_t end = Source.Position() + std::min(PackedSize, Source.Remaining());
    size_t done = 0;
    while (done < Count) {
        if (Source.Position() >= end) Source.Damaged();
        const uint8_t n = Source.U8();
        if (n > 128) {
            const uint8_t v = Source.U8();
            // A run is cut at the end of the target: with 10 bytes left, a count of 200 writes 10
            // bytes instead of 72.
            const size_t run = std::min<size_t>(n - 128, Count - done);
            FillBytes(Target + done, v, run);
            done += run;
        } else {
            const size_t run = std::min<size_t>(n, Count - done);
            CopyBytes(Target + done, Source.Take(run), run);
            // The literal bytes that no longer fit are passed over, so the source stands after the
            // whole packet.
            Source.Skip(n - run);
            done += run;
        }
    }
}

bool TvxInternalPSPBitmap::CanLoadStream(TStream* Stream) {
    const int64_t position = Stream->Position();
    uint8_t head[kFileHeader];
    // Asks for more than the bare header, since at least one block has to follow it. The version
    // test matches the one in ReadAttributes.
    const bool ok = Stream->Size() - position > int64_t(kFileHeader) && Stream->Read(head, sizeof head) == sizeof head &&
                    std::memcmp(head, kSignature, 25) == 0 && (head[32] | head[33] << 8) >= 3;
    Stream->SetPosition(position);
    return ok;
}

bool TvxInternalPSPBitmap::ReadImageProperties(TStream* Stream, int ImageIndex) {
    TvxGraphicExGraphic::ReadImageProperties(Stream, ImageIndex);
    const int64_t position = Stream->Position();
    TGraphicExBytes bytes(Stream, kPspFormat);
    // Puts the stream back to where the picture starts, so that LoadFromStream can build its own
    // reader from the same position.
    Stream->SetPosition(position);
    uint32_t version = 0;
    TAttributes a;
    if (!ReadAttributes(bytes, version, a)) return false;
    TImageProperties& p = FImageProperties;
    p.Version = version;
    p.Width = a.Width;
    p.Height = a.Height;
    // Depth 24 means three separate planes of 8 bits, not packed pixels. Every other depth is
    // taken as one plane, grey or indexed by the file's flag; LoadFromStream refuses the depths it
    // can't unpack.
    if (a.BitDepth == 24) {
        p.BitsPerSample = 8;
        p.SamplesPerPixel = 3;
        p.ColorScheme = csRGB;
    } else {
        p.BitsPerSample = uint8_t(a.BitDepth);
        p.SamplesPerPixel = 1;
        p.ColorScheme = a.Greyscale ? csG : csIndexed;
    }
    p.BitsPerPixel = uint8_t(p.BitsPerSample * p.SamplesPerPixel);
    const TCompressionType kinds[] = {ctNone, ctRLE, ctLZ77, ctJPEG};
    // The file's compression number is the index into this table; 4 and above become ctUnknown,
    // which LoadFromStream rejects.
    p.Compression = a.Compression < 4 ? kinds[a.Compression] : ctUnknown;
    // Metric 2 is a value per centimetre, so 100 becomes 254 dots per inch.
    p.XResolution = float(a.Metric == 2 ? a.Resolution * 2.54 : a.Resolution);
    p.YResolution = p.XResolution;
    return true;
}

void TvxInternalPSPBitmap::LoadFromStream(TStream* Stream) {
    FBasePosition = Stream->Position();
    if (!ReadImageProperties(Stream, 0)) GraphicExError(kPspFormat);
    const TImageProperties properties = FImageProperties;
    TGraphicExBytes bytes(Stream, kPspFormat);
    uint32_t version = 0;
    TAttributes a;
    ReadAttributes(bytes, version, a);
    const uint32_t w = properties.Width, h = properties.Height;
    const int bits = properties.BitsPerSample;
    if (bits != 1 && bits != 4 && bits != 8) throw EInvalidGraphic("Invalid color format in PSP file.");
    if (properties.Compression == ctJPEG || properties.Compression == ctUnknown) GraphicExError(kPspFormat);
    CheckPictureSize(w, h);
    // Bytes in one row of one plane; an RGB picture has three planes of w bytes per row. At 1 bit,
    // 9 pixels take 2 bytes. At 4 bits, 5 pixels take 3 bytes and 6 pixels take 4, the last one
    // spare.
    const uint64_t rowBytes = bits == 1 ? (uint64_t(w) + 7) / 8 : bits == 4 ? uint64_t(w) / 2 + 1 : w;
    const uint64_t planeBytes = rowBytes * h;

    // Starts as 256 opaque black entries, so an index beyond the file's own palette still finds a
    // colour.
    std::vector<TvxColor> palette(256, 0xFF000000u);
    // Planes by channel type: composite, red, green, blue.
    std::vector<uint8_t> planes[4];
    bool found = false;
    TBlock block;
    // The walk stops at the first usable layer, so a palette takes effect only when its block
    // comes before the layer bank.
    while (!found && ReadBlock(bytes, version, block)) {
        if (block.Id == kPaletteBlock) {
            // The entry count, from version 4 on inside the block's first chunk.
            const size_t chunkStart = bytes.Position();
            if (version >= 4) bytes.LE32();
            const uint32_t count = bytes.LE32();
            if (version >= 4) {
                bytes.Seek(chunkStart);
                SkipChunk(bytes);
            }
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t* e = bytes.Take(4);
                // Entries are stored blue, green, red and a fourth byte that is ignored: hex 10 20
                // 30 00 becomes FF302010. Entries from 256 on are read to keep the position right,
                // but dropped.
                if (i < 256) palette[i] = 0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
            }
        } else if (block.Id == kLayerBank) {
            if (version >= 4) SkipChunk(bytes);
            TBlock layer;
            while (!found && bytes.Position() < block.End && ReadBlock(bytes, version, layer)) {
                if (layer.Id == kLayerBlock) {
                    uint8_t type;
                    // Version 3 has a fixed layout with the layer type after 256 bytes. Later
                    // versions put a 16-bit length and that many bytes before it, and the chunk
                    // size then leads to the end of the part.
                    if (version == 3) {
                        bytes.Skip(256);
                        type = bytes.U8();
                        bytes.Skip(114);
                    } else {
                        const size_t chunkStart = bytes.Position();
                        bytes.LE32();
                        bytes.Skip(bytes.LE16());
                        type = bytes.U8();
                        bytes.Seek(chunkStart);
                        SkipChunk(bytes);
                    }
                    // Layers of another type are left through the Seek to layer.End, and the
                    // search goes on with the next one.
                    if (type == 0 || (version > 3 && type == 1)) {
                        const size_t countsStart = bytes.Position();
                        if (version >= 4) bytes.LE32();
                        bytes.LE16(); // bitmap count
                        const uint16_t channels = bytes.LE16();
                        if (version >= 4) {
                            bytes.Seek(countsStart);
                            SkipChunk(bytes);
                        }
                        for (uint16_t c = 0; c < channels; ++c) {
                            TBlock channel;
                            if (!ReadBlock(bytes, version, channel) || channel.Id != kChannelBlock) bytes.Damaged();
                            const size_t chunkStart = bytes.Position();
                            if (version >= 4) bytes.LE32();
                            const uint32_t packed = bytes.LE32(), unpacked = bytes.LE32();
                            const uint16_t bitmapType = bytes.LE16(), channelType = bytes.LE16();
                            if (version >= 4) {
                                bytes.Seek(chunkStart);
                                SkipChunk(bytes);
                            }
                            if (packed > channel.End - bytes.Position()) bytes.Damaged();
                            // The picture's own channels only: masks and selections have channel types too.
                            // No plane is made larger than its packed data can fill: run-length pairs give
                            // at most 127 bytes for 2, a zlib stream about 1032 for 1.
                            const uint64_t expansion = properties.Compression == ctNone  ? 1
                                                       : properties.Compression == ctRLE ? 64
                                                                                         : 1040;
                            // For example, a run-length plane of 6400 bytes needs at least 100
                            // packed bytes, as 99 * 64 + 1 is only 6337. The test comes before the
                            // allocation, so a tiny file can't demand a huge buffer.
                            const bool fits = planeBytes <= uint64_t(packed) * expansion + 1;
                            if (bitmapType == 0 && channelType < 4 && unpacked >= planeBytes && !fits) bytes.Damaged();
                            // A channel that declares less than a full plane is ignored here; if
                            // the picture needs it, the check after the walk raises.
                            if (bitmapType == 0 && channelType < 4 && unpacked >= planeBytes) {
                                std::vector<uint8_t>& plane = planes[channelType];
                                plane.assign(planeBytes, 0);
                                if (properties.Compression == ctNone) {
                                    CopyBytes(plane.data(), bytes.Take(planeBytes), planeBytes);
                                } else if (properties.Compression == ctRLE) {
                                    DecodePSPRLE(bytes, packed, plane.data(), planeBytes);
                                } else {
                                    InflatePlane(bytes, packed, plane);
                                }
                            }
                            // The decoders may stop before the end of the packed data, so the next
                            // channel is found from the block's length.
                            bytes.Seek(channel.End);
                        }
                        // Set even if no plane was kept: a later layer is not tried, and the check
                        // below decides whether this one is complete.
                        found = true;
                    }
                }
                bytes.Seek(layer.End);
            }
        }
        bytes.Seek(block.End);
    }
    const bool rgb = properties.ColorScheme == csRGB;
    if (!found || (rgb ? planes[1].empty() || planes[2].empty() || planes[3].empty() : planes[0].empty()))
        bytes.Damaged();

    // Pixels go into a separate picture that is handed over only when complete, so an error up to
    // here leaves the bitmap's own pixels alone.
    TvxDecodedPicture picture;
    picture.AllocateForWriting(w, h);
    for (uint32_t y = 0; y < h; ++y) {
        TvxColor* out = picture.Row(int(y));
        const size_t row = size_t(y) * size_t(rowBytes);
        for (uint32_t x = 0; x < w; ++x) {
            if (rgb) {
                out[x] = 0xFF000000u | uint32_t(planes[1][row + x]) << 16 | uint32_t(planes[2][row + x]) << 8 |
                         planes[3][row + x];
                continue;
            }
            uint32_t v;
            if (bits == 8) v = planes[0][row + x];
            else if (bits == 4) v = (planes[0][row + x / 2] >> (x % 2 ? 0 : 4)) & 15;
            else v = (planes[0][row + x / 8] >> (7 - x % 8)) & 1;
            if (properties.ColorScheme == csIndexed) {
                out[x] = palette[v];
            } else {
                // Stretches the value to 0..255: at 4 bits, 15 becomes 255 and 5 becomes 85. The
                // multiplication below then copies the level into red, green and blue.
                const uint32_t level = bits == 8 ? v : bits == 4 ? v * 17 : v * 255;
                out[x] = 0xFF000000u | level * 0x010101u;
            }
        }
    }
    picture.MoveTo(this);
    FImageProperties = properties;
    // Without a positive resolution in the file the bitmap keeps the one it has.
    if (properties.XResolution > 0) {
        SetXDotsPerInch(properties.XResolution);
        SetYDotsPerInch(properties.YResolution);
    }
}

void TvxPSPBitmap::LoadFromFile(const std::string& FileName) {
    if (!std::filesystem::exists(FileName)) return;
    // The picture is decoded in an object of its own and copied by Assign, so a refused file never
    // leaves a half-read state in this bitmap.
    Owned<TvxInternalPSPBitmap> reader = MakeOwned<TvxInternalPSPBitmap>();
    try {
        reader->LoadFromFile(FileName);
    } catch (const Exception&) {
        LoadWithoutDecoder(this, FileName);
        return;
    }
    Assign(reader.get());
}

void RegisterPSPFormats() {
    RegisterBitmapFormat("PSP - Paintshop Pro Format", ".psp", TvxPSPBitmap::StaticClass(), TvxPSPBitmapGr::StaticClass());
    RegisterBitmapFormat("PSPIMAGE - Paintshop Pro Image Format", ".pspimage", TvxPSPBitmap::StaticClass(),
                         TvxPSPBitmapGr::StaticClass());
}

} // namespace zf
