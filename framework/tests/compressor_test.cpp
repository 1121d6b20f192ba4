/*
 * Tests compression of streams with zlib, then the copying rules of the stream classes and the
 * small float record makers. Compressed output is inflated by zlib's own one-shot call as well as
 * by the code under test, so a matching mistake in both directions cannot hide. CompressStream and
 * DecompressStream work on whole streams and also in place, while TCompressor::Decompress starts
 * at the current position and takes an output limit. For that limit ZerosCompressed builds very
 * large zero data without compressing all of it, and TCountingStream takes the result without
 * storing it.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "component_stream_fixtures.h"
#include "framework/compressor.h"
#include "framework/float_records.h"
#include "framework/stream_classes.h"
#include "rtl/string_stream.h"

namespace zf {

namespace {

// Inflates with zlib's one-shot call, independently of TCompressor.
std::string Uncompress(const std::string& data, size_t size) {
    // size must be at least the inflated length, or zlib reports a full buffer and the check
    // fails. outSize goes in as the capacity and comes back as the length produced, to which the
    // string is then cut.
    std::string out(size, '\0');
    uLongf outSize = static_cast<uLongf>(size);
    int err = uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize,
                         reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()));
    EXPECT_EQ(err, Z_OK);
    out.resize(outSize);
    return out;
}

std::string ComponentBytes() {
    auto root = MakeOwned<TStreamTestRoot>();
    for (int i = 0; i < 500; ++i)
        root->AddItem("item " + std::to_string(i), i);
    return SaveBinary(root.get());
}

} // namespace

TEST(Compressor, CompressStreamInPlaceAndBack) {
    std::string original = ComponentBytes();
    Owned<TMemoryStream> s = StreamOf(original);
    // A position in the middle shows that the helper compresses from the start of the stream,
    // whatever the position is.
    s->SetPosition(17);
    CompressStream(s.get(), s.get(), 9);
    EXPECT_EQ(s->Position(), 0);
    std::string zipped = StreamBytes(s.get());
    // Two header bytes and four checksum bytes are the least a zlib stream can have, and the
    // checks below index the first two.
    ASSERT_GE(zipped.size(), 6u);
    EXPECT_LT(zipped.size(), original.size());
    EXPECT_EQ(static_cast<uint8_t>(zipped[0]), 0x78); // zlib header, deflate with a 32 KiB window
    // Read as one big-endian number the two header bytes must be divisible by 31, for example
    // 0x78DA = 30938 = 31 * 998.
    EXPECT_EQ(((static_cast<uint8_t>(zipped[0]) << 8) | static_cast<uint8_t>(zipped[1])) % 31, 0);
    std::string inflated = Uncompress(zipped, original.size());
    EXPECT_EQ(inflated.substr(0, 4), "TPF0");
    EXPECT_EQ(inflated, original);

    s->SetPosition(5);
    DecompressStream(s.get(), s.get());
    EXPECT_EQ(s->Position(), 0);
    EXPECT_EQ(StreamBytes(s.get()), original);
}

TEST(Compressor, SeparateStreamsAndDataAfterTheZlibStream) {
    std::string original(100000, 'x');
    for (size_t i = 0; i < original.size(); i += 7)
        original[i] = static_cast<char>(i);
    Owned<TMemoryStream> source = StreamOf(original);
    // The old content has to be replaced; left in front of the new data it would make the
    // inflating below fail.
    Owned<TMemoryStream> dest = StreamOf("old content that goes");
    CompressStream(source.get(), dest.get());
    EXPECT_EQ(dest->Position(), 0);
    std::string zipped = StreamBytes(dest.get());
    EXPECT_EQ(Uncompress(zipped, original.size()), original);

    // Decompress takes one zlib stream and leaves the source just after it.
    Owned<TMemoryStream> both = StreamOf("ab" + zipped + "tail");
    // Skips "ab": unlike DecompressStream, Decompress begins where the source stands.
    both->SetPosition(2);
    Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
    EXPECT_TRUE(TCompressor().Decompress(both.get(), out.get()));
    EXPECT_EQ(StreamBytes(out.get()), original);
    // Input that was read ahead has to be given back, so that a caller can go on reading at
    // "tail".
    EXPECT_EQ(both->Position(), static_cast<int64_t>(2 + zipped.size()));

    // Empty data compresses to a valid zlib stream of nothing.
    Owned<TMemoryStream> empty = MakeOwned<TMemoryStream>();
    CompressStream(empty.get(), empty.get());
    EXPECT_GT(empty->Size(), 0);
    DecompressStream(empty.get(), empty.get());
    EXPECT_EQ(empty->Size(), 0);
}

TEST(Compressor, InvalidDataIsADecompressionError) {
    std::string zipped;
    {
        Owned<TMemoryStream> s = StreamOf(ComponentBytes());
        CompressStream(s.get(), s.get());
        zipped = StreamBytes(s.get());
    }
    std::string corrupt = zipped;
    // Flipping bits of two bytes in the middle leaves header and length intact, so the damage can
    // only be found while inflating or by the checksum.
    corrupt[zipped.size() / 2] ^= 0x55;
    corrupt[zipped.size() / 2 + 1] ^= 0x55;
    struct Case {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"no zlib header", ComponentBytes()},
        {"empty", ""},
        {"truncated", zipped.substr(0, zipped.size() / 2)},
        {"header only", zipped.substr(0, 2)},
        {"corrupt", corrupt},
        {"wrong checksum", zipped.substr(0, zipped.size() - 1) + static_cast<char>(zipped.back() ^ 1)},
    };
    for (const Case& c : cases) {
        Owned<TMemoryStream> s = StreamOf(c.Bytes);
        try {
            DecompressStream(s.get(), s.get());
            ADD_FAILURE() << c.What;
        } catch (const EDecompressionError& e) {
            EXPECT_FALSE(e.Message().empty()) << c.What;
        }
    }
    Owned<TMemoryStream> s = StreamOf("TPF0 not compressed");
    try {
        DecompressStream(s.get(), s.get());
        FAIL();
    } catch (const EDecompressionError& e) {
        EXPECT_EQ(e.Message(), "incorrect header check");
    }
}

// Counts what is written and keeps nothing.
class TCountingStream : public TStream {
public:
    int64_t Write(const void*, int64_t count) override {
        FSize += count;
        return count;
    }
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Seek(int64_t, TSeekOrigin) override { return FSize; }
    int64_t Size() override { return FSize; }

private:
    int64_t FSize = 0;
};

// zlib data of count zero bytes (a multiple of 1 MiB). After a full flush deflate forgets what came before,
// so every further MiB compresses to the same bytes: they are repeated instead of compressed again.
std::string ZerosCompressed(int64_t mebibytes) {
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    std::string zeros(1 << 20, '\0'), chunk(1 << 16, '\0');
    auto run = [&](int flush, size_t size) {
        std::string out;
        z.next_in = reinterpret_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(size);
        do {
            z.next_out = reinterpret_cast<Bytef*>(chunk.data());
            z.avail_out = static_cast<uInt>(chunk.size());
            deflate(&z, flush);
            out.append(chunk.data(), chunk.size() - z.avail_out);
        } while (z.avail_out == 0);
        return out;
    };
    std::string data = run(Z_FULL_FLUSH, zeros.size());
    const std::string next = run(Z_FULL_FLUSH, zeros.size());
    for (int64_t i = 1; i < mebibytes; ++i) data += next;
    std::string end = run(Z_FINISH, 0);
    deflateEnd(&z);
    // The check value is of all the bytes: Adler-32 of n zeros is (n mod 65521) << 16 | 1.
    const uint32_t adler = static_cast<uint32_t>(((mebibytes << 20) % 65521) << 16 | 1);
    end.resize(end.size() - 4);
    for (int shift : {24, 16, 8, 0}) end += static_cast<char>(adler >> shift);
    return data + end;
}

TEST(Compressor, OutputIsBoundedAbsolutelyNotByRatio) {
    // What the program compresses itself loads back, however well it compressed: 1 MiB of one byte.
    const std::string run(1 << 20, 'a');
    Owned<TMemoryStream> s = StreamOf(run);
    CompressStream(s.get(), s.get());
    ASSERT_LT(s->Size(), 5000);
    DecompressStream(s.get(), s.get());
    EXPECT_EQ(StreamBytes(s.get()), run);

    // A caller that knows the size to expect bounds the output by it.
    const std::string bomb = ZerosCompressed(8);
    ASSERT_LT(bomb.size(), 100000u);
    Owned<TMemoryStream> source = StreamOf(bomb);
    Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
    try {
        TCompressor().Decompress(source.get(), out.get(), 1 << 20);
        FAIL();
    } catch (const EDecompressionError& e) {
        EXPECT_EQ(e.Message(), "Decompressed data exceeds the limit of 1048576 bytes");
    }
    source->SetPosition(0);
    out->SetSize(0);
    EXPECT_TRUE(TCompressor().Decompress(source.get(), out.get(), 8 << 20));
    EXPECT_EQ(out->Size(), 8 << 20);

    // Without one (or with one beyond it), nothing inflates beyond the absolute bound.
    const std::string over = ZerosCompressed((TCompressor::MaxOutput >> 20) + 1);
    Owned<TMemoryStream> overSource = StreamOf(over);
    TCountingStream counted;
    try {
        TCompressor().Decompress(overSource.get(), &counted, int64_t(1) << 40);
        FAIL();
    } catch (const EDecompressionError& e) {
        EXPECT_EQ(e.Message(), "Decompressed data exceeds the limit of " + std::to_string(TCompressor::MaxOutput) +
                                   " bytes");
    }
    EXPECT_LE(counted.Size(), TCompressor::MaxOutput);
}

TEST(StreamClasses, CopyFromZeroCopiesTheWholeSource) {
    Owned<TStringStream> source = MakeOwned<TStringStream>("0123456789");
    source->SetPosition(4);
    auto dest = MakeOwned<TDataMemoryStream>();
    dest->WriteBuffer("ab", 2);
    EXPECT_EQ(dest->CopyFrom(source.get(), 0), 10);
    EXPECT_EQ(StreamBytes(dest.get()), "ab0123456789");
    EXPECT_EQ(source->Position(), 10);

    source->SetPosition(6);
    EXPECT_EQ(dest->CopyFrom(source.get(), 3), 3);
    EXPECT_EQ(StreamBytes(dest.get()), "ab0123456789678");

    source->SetPosition(8);
    EXPECT_THROW(dest->CopyFrom(source.get(), 5), EReadError);

    // Larger than the buffer: several rounds through the one buffer.
    std::string big(TDataMemoryStream::MaxBufferSize + 12345, '\0');
    for (size_t i = 0; i < big.size(); i += 4096)
        big[i] = static_cast<char>(i / 4096);
    Owned<TMemoryStream> bigSource = StreamOf(big);
    auto bigDest = MakeOwned<TDataMemoryStream>();
    EXPECT_EQ(bigDest->CopyFrom(bigSource.get(), 0), static_cast<int64_t>(big.size()));
    EXPECT_TRUE(StreamBytes(bigDest.get()) == big);

    auto model = MakeOwned<TModelStream>();
    auto audio = MakeOwned<TAudioStream>();
    EXPECT_TRUE(model->InheritsFrom(TMemoryStream::StaticClass()));
    EXPECT_TRUE(audio->InheritsFrom(TMemoryStream::StaticClass()));
}

TEST(FloatRecords, Makers) {
    TRectSingle r = RectSingleRect(TRect{1, -2, 3, 4});
    EXPECT_EQ(r.Left, 1.0f);
    EXPECT_EQ(r.Top, -2.0f);
    EXPECT_EQ(r.Right, 3.0f);
    EXPECT_EQ(r.Bottom, 4.0f);
    TRectSingle s = RectSingle(0.5f, 1.5f, 2.5f, 3.5f);
    EXPECT_EQ(s.Bottom, 3.5f);
    EXPECT_EQ(PointDouble(0.1, 0.2).Y, 0.2);
    EXPECT_EQ(PointSingle(0.1f, 0.2f).X, 0.1f);
}

} // namespace zf
