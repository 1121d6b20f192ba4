#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "helpers/stream_search.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

constexpr char Soi[] = "\xFF\xD8\xFF";

std::unique_ptr<TMemoryStream> StreamOf(const std::string& bytes) {
    auto stream = std::make_unique<TMemoryStream>();
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream->SetPosition(0);
    return stream;
}

// Bytes 0..254 only, so no JPEG marker and no end bytes occur by chance.
std::string Filler(size_t size, unsigned seed = 1) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() % 255);
    return bytes;
}

// Counts the bytes read and can fail reading.
class TProbeStream : public TMemoryStream {
public:
    int64_t BytesRead = 0;
    bool Fail = false;
    int64_t Read(void* buffer, int64_t count) override {
        if (Fail) throw EReadError("Stream read error");
        const int64_t got = TMemoryStream::Read(buffer, count);
        BytesRead += got;
        return got;
    }
};

// --- JPEG pictures ---

std::string Word(int value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

// A JPEG of that size: made by ImageMagick when it is installed, else the markers of one around filler (which
// is enough for finding it: only the header is ever read here).
std::string MakeJpeg(int width, int height, size_t fillerSize, unsigned seed) {
    testkit::TempDir dir;
    const bool real = testkit::RunTool("convert -version 2>/dev/null").starts_with("Version: ImageMagick");
    if (real) {
        const std::string name = dir.File("made.jpg");
        const std::string command = "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " xc:gray -seed " + std::to_string(seed) + " +noise Random -strip '" +
                                    name + "'";
        if (std::system(command.c_str()) == 0) {
            std::string bytes = testkit::ReadFileBytes(name);
            if (bytes.size() > 1024) return bytes;
        }
    }
    std::string jpeg = "\xFF\xD8";
    jpeg += "\xFF\xE0" + Word(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    jpeg += "\xFF\xC0" + Word(17) + "\x08" + Word(height) + Word(width) + "\x03" +
            std::string("\x01\x22\x00\x02\x11\x01\x03\x11\x01", 9);
    jpeg += "\xFF\xDA" + Word(12) + std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10);
    jpeg += Filler(fillerSize, seed);
    return jpeg + "\xFF\xD9";
}

// Reads the size from the frame header, as a picture class would; raises on anything else.
class TJpegHeaderReader : public TJpegGraphic {
public:
    TStream* LoadedFrom = nullptr;
    bool Broken = false;
    int Width = 0, Height = 0;

    void LoadJpegFromStream(TStream* stream, int64_t size) override {
        LoadedFrom = stream;
        if (Broken) throw EReadError("not a picture");
        std::string bytes(static_cast<size_t>(size), '\0');
        stream->ReadBuffer(bytes.data(), size);
        auto at = [&](size_t i) { return static_cast<unsigned char>(bytes.at(i)); };
        for (size_t i = 2; i + 9 < bytes.size(); i += 2 + (at(i + 2) << 8 | at(i + 3))) {
            if (at(i) != 0xFF) break;
            if (at(i + 1) >= 0xC0 && at(i + 1) <= 0xC2) {
                Height = at(i + 5) << 8 | at(i + 6);
                Width = at(i + 7) << 8 | at(i + 8);
                return;
            }
        }
        throw EReadError("no frame header");
    }
    int JpegWidth() const override { return Width; }
    int JpegHeight() const override { return Height; }
};

struct TFound {
    bool Found;
    int64_t Start, End;
};

TFound FindJpeg(TStream* stream, int64_t start, bool backwards = false, TJpegGraphic* graphic = nullptr,
                int minPixels = 0, int maxPixels = 0, int maxSize = -1, int minSize = -1,
                int64_t maxPosition = 0) {
    int64_t end = 0;
    const bool found = FindJpegInStream(stream, start, end, Soi, maxPosition, maxSize, minSize, backwards,
                                        maxPixels, minPixels, graphic);
    return {found, start, end};
}

TEST(StreamSearch, FindsAJpegEmbeddedInOtherBytes) {
    const std::string jpeg = MakeJpeg(96, 64, 3000, 1);
    ASSERT_GT(jpeg.size(), 1024u);
    const std::string file = Filler(5000) + jpeg + Filler(7000, 2);
    auto stream = StreamOf(file);

    for (bool backwards : {false, true}) {
        TFound found = FindJpeg(stream.get(), -1, backwards);
        ASSERT_TRUE(found.Found) << backwards;
        EXPECT_EQ(found.Start, 5000) << backwards;
        EXPECT_EQ(found.End, 5000 + static_cast<int64_t>(jpeg.size())) << backwards;
        EXPECT_EQ(stream->Position(), 5000) << "left at the picture";
    }
    EXPECT_EQ(file.substr(5000, jpeg.size()), jpeg);

    auto without = StreamOf(Filler(20000));
    EXPECT_FALSE(FindJpeg(without.get(), -1).Found);
    EXPECT_FALSE(FindJpeg(without.get(), -1, true).Found) << "backwards ends at the start";
}

TEST(StreamSearch, FindsTheNextJpegInEitherDirection) {
    const std::string first = MakeJpeg(40, 30, 2000, 3), second = MakeJpeg(50, 20, 2500, 4);
    const int64_t secondAt = 300 + static_cast<int64_t>(first.size()) + 20000;
    auto stream = StreamOf(Filler(300) + first + Filler(20000) + second + Filler(50));

    TFound found = FindJpeg(stream.get(), -1);
    EXPECT_EQ(found.Start, 300);
    found = FindJpeg(stream.get(), found.End);
    EXPECT_EQ(found.Start, secondAt) << "searching on from the first picture's end";
    EXPECT_EQ(found.End, secondAt + static_cast<int64_t>(second.size()));
    found = FindJpeg(stream.get(), -1, true);
    EXPECT_EQ(found.Start, secondAt) << "backwards the last picture comes first";
    found = FindJpeg(stream.get(), found.Start, true);
    EXPECT_EQ(found.Start, 300);
}

TEST(StreamSearch, AThumbnailInsideAJpegIsFoundFirst) {
    const std::string thumbnail = MakeJpeg(32, 24, 1500, 5);
    const std::string picture = MakeJpeg(160, 120, 8000, 6);
    // The thumbnail travels in an APP1 segment right after the picture's start of image.
    const std::string app1 = "\xFF\xE1" + Word(static_cast<int>(2 + 6 + thumbnail.size())) +
                             std::string("Exif\0\0", 6) + thumbnail;
    const std::string withThumbnail = picture.substr(0, 2) + app1 + picture.substr(2);
    auto stream = StreamOf(Filler(100) + withThumbnail);

    TFound found = FindJpeg(stream.get(), -1);
    ASSERT_TRUE(found.Found);
    EXPECT_EQ(found.Start, 100 + 2 + 4 + 6);
    EXPECT_EQ(found.End, found.Start + static_cast<int64_t>(thumbnail.size()));
}

TEST(StreamSearch, JpegCandidatesMustFitTheLimits) {
    const std::string jpeg = MakeJpeg(96, 64, 3000, 7);
    const int size = static_cast<int>(jpeg.size());
    const std::string tiny = MakeJpeg(8, 8, 100, 8);
    ASSERT_LE(tiny.size(), 1024u);
    auto stream = StreamOf(Filler(50) + tiny + Filler(20000) + jpeg);
    const int64_t jpegAt = 50 + static_cast<int64_t>(tiny.size()) + 20000;

    EXPECT_EQ(FindJpeg(stream.get(), -1).Start, jpegAt) << "pictures of 1024 bytes or less are passed over";
    EXPECT_FALSE(FindJpeg(stream.get(), -1, false, nullptr, 0, 0, size - 1).Found) << "max size";
    EXPECT_TRUE(FindJpeg(stream.get(), -1, false, nullptr, 0, 0, size, size).Found) << "exact size";
    EXPECT_FALSE(FindJpeg(stream.get(), -1, false, nullptr, 0, 0, -1, size + 1).Found) << "min size";
    EXPECT_FALSE(FindJpeg(stream.get(), -1, false, nullptr, 0, 0, -1, -1, 100).Found)
        << "no further candidate once a failed one ended past the maximum position";
    EXPECT_TRUE(FindJpeg(stream.get(), -1, false, nullptr, 0, 0, -1, -1, 1000).Found)
        << "the maximum limits where candidates start to be searched, not where they are found";
}

TEST(StreamSearch, JpegCandidatesAreLoadedIntoTheGraphic) {
    const std::string jpeg = MakeJpeg(96, 64, 3000, 9);
    auto stream = StreamOf(Filler(700) + jpeg);
    TJpegHeaderReader reader;

    TFound found = FindJpeg(stream.get(), -1, false, &reader, 96 * 64, 96 * 64);
    ASSERT_TRUE(found.Found);
    EXPECT_EQ(reader.Width, 96);
    EXPECT_EQ(reader.Height, 64);
    EXPECT_NE(reader.LoadedFrom, stream.get()) << "a small picture is loaded from a copy";
    EXPECT_EQ(stream->Position(), 700);
    EXPECT_FALSE(FindJpeg(stream.get(), -1, false, &reader, 96 * 64 + 1).Found) << "too few pixels";
    EXPECT_FALSE(FindJpeg(stream.get(), -1, false, &reader, 0, 96 * 64 - 1).Found) << "too many pixels";
    reader.Broken = true;
    EXPECT_FALSE(FindJpeg(stream.get(), -1, false, &reader).Found) << "a picture that does not load";

    // A wide picture passes any maximum; a large one is read straight from the stream.
    const std::string wide = MakeJpeg(3000, 10, 400000, 10);
    auto large = StreamOf(Filler(10) + wide);
    TJpegHeaderReader wideReader;
    found = FindJpeg(large.get(), -1, false, &wideReader, 0, 100);
    EXPECT_TRUE(found.Found);
    EXPECT_EQ(wideReader.Width, 3000);
    if (wide.size() >= 364544) {
        EXPECT_EQ(wideReader.LoadedFrom, large.get());
    }
}

TEST(StreamSearch, FindJpegScale) {
    struct Case {
        int Wanted, Width, Height, Expected;
    } cases[] = {{200, 1600, 1200, 3}, {-1, 1600, 1200, 0},  {201, 1600, 1200, 2}, {400, 1200, 1600, 2},
                 {401, 1600, 1200, 1}, {800, 1600, 1200, 1}, {801, 1600, 1200, 0}, {0, 0, 0, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(FindJpegScale(c.Wanted, c.Width, c.Height), c.Expected) << c.Wanted << " " << c.Width;
}

// --- byte strings and texts ---

TEST(StreamSearch, FindStringAcrossBlockBorders) {
    struct Case {
        int64_t At;
        bool Backwards;
    } cases[] = {{10240 - 3, false}, {10240 - 3, true}, {19757, true}, {29994, false}, {0, true}};
    for (const Case& c : cases) {
        std::string content = Filler(30000);
        content.replace(static_cast<size_t>(c.At), 6, "NEEDLE");
        auto stream = StreamOf(content);
        int64_t position = -7;
        EXPECT_TRUE(
            FindStringInStream(stream.get(), "NEEDLE", position, c.Backwards ? 30000 : 0, c.Backwards, 1, 0))
            << c.At << (c.Backwards ? " backwards" : "");
        EXPECT_EQ(position, c.At);
    }
}

TEST(StreamSearch, FindStringOccurrencesAndLimits) {
    std::string content = Filler(30000);
    content.replace(100, 3, "XYZ");
    content.replace(20000, 3, "XYZ");
    auto stream = StreamOf(content);
    int64_t position = 0;

    EXPECT_TRUE(FindStringInStream(stream.get(), "XYZ", position, 0, false, 2, 0));
    EXPECT_EQ(position, 20000);
    EXPECT_TRUE(FindStringInStream(stream.get(), "XYZ", position, 30000, true, 1, 0));
    EXPECT_EQ(position, 20000);
    EXPECT_TRUE(FindStringInStream(stream.get(), "XYZ", position, 30000, true, 2, 0));
    EXPECT_EQ(position, 100);
    EXPECT_FALSE(FindStringInStream(stream.get(), "XYZ", position, 0, false, 3, 0));
    EXPECT_TRUE(FindStringInStream(stream.get(), "XYZ", position, 101, false, 1, 0));
    EXPECT_EQ(position, 20000);
    EXPECT_FALSE(FindStringInStream(stream.get(), "XYZ", position, 101, false, 1, 15000))
        << "past maxPosition";
    EXPECT_EQ(position, 101) << "not found leaves the start";
    EXPECT_FALSE(FindStringInStream(stream.get(), "", position, 0, false, 1, 0));

    TProbeStream failing;
    failing.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
    failing.Fail = true;
    EXPECT_FALSE(FindStringInStream(&failing, "XYZ", position, 0, false, 1, 0)) << "errors mean not found";
}

TEST(StreamSearch, FindTextIgnoresCaseAndCrossesBlocks) {
    std::string content = std::string(40000, 'x');
    content.replace(100, 8, "boundary");
    auto stream = StreamOf(content);
    EXPECT_EQ(FindTextInStream(stream.get(), "BOUNDARY", false, 0), 100);
    EXPECT_EQ(FindTextInStream(stream.get(), "BOUNDARY", true, 0), -1);
    EXPECT_EQ(FindTextInStream(stream.get(), "boundary", true, -5), 100);
    EXPECT_EQ(FindTextInStream(stream.get(), "boundary", true, 101), -1);
    EXPECT_EQ(FindTextInStream(stream.get(), "", true, 0), -1);
    EXPECT_EQ(FindTextInStream(stream.get(), "xx", true, 39999), -1) << "fewer bytes left than the text";

    // Texts split by the 32767-byte block border, including ones whose start repeats.
    struct Case {
        const char* Text;
        int64_t At;
    } cases[] = {{"--Split-Text--", 32767 - 5}, {"aab", 32765}, {"aab", 32766}, {"aaaab", 32764}};
    for (const Case& c : cases) {
        std::string bytes(70000, 'x');
        bytes.replace(static_cast<size_t>(c.At), std::strlen(c.Text), c.Text);
        auto split = StreamOf(bytes);
        EXPECT_EQ(FindTextInStream(split.get(), c.Text, true, 0), c.At) << c.Text << " at " << c.At;
        EXPECT_EQ(FindTextInStream(split.get(), UpperCase(c.Text), false, 0), c.At)
            << c.Text << " in capitals";
    }

    std::string longText = Filler(40000, 3);
    auto longStream = StreamOf(std::string(50000, 'x') + longText + "tail");
    EXPECT_EQ(FindTextInStream(longStream.get(), longText, true, 0), 50000) << "a text longer than a block";
}

// --- lines ---

TEST(StreamSearch, ReadLine) {
    struct Case {
        std::string Content;
        std::vector<std::string> Lines;
    } cases[] = {
        {"", {"EML: EOF"}},
        {"abc", {"abc", "EML: EOF"}},
        {"a\r\nb\r\n", {"a", "b", "EML: EOF"}},
        {"a\rskipped\nb", {"a", "b", "EML: EOF"}},
        {"\r\n\r\nc", {"", "", "c", "EML: EOF"}},
        {"a\nb\r\n", {"a\nb", "EML: EOF"}},
    };
    for (const Case& c : cases) {
        auto stream = StreamOf(c.Content);
        std::string line;
        for (const std::string& expected : c.Lines) {
            ReadLine(stream.get(), line);
            EXPECT_EQ(line, expected) << testing::PrintToString(c.Content);
        }
    }
}

TEST(StreamSearch, SeekInFileLeavesTheStreamBehindTheLine) {
    auto stream = StreamOf("From: a\r\nSubject: hello\r\nBody\r\n");
    stream->SetPosition(20);
    EXPECT_TRUE(SeekInFile(stream.get(), "ject: "));
    EXPECT_EQ(stream->Position(), 25);
    EXPECT_FALSE(SeekInFile(stream.get(), "subject")) << "case-sensitive";
    EXPECT_EQ(stream->Position(), stream->Size());
}

TEST(StreamSearch, WriteLineWritesUtf16AndCrLf) {
    TMemoryStream stream;
    WriteLine(&stream, "A\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"); // A, ü, €, an emoji (a surrogate pair)
    const std::string expected("A\0\xFC\0\xAC\x20\x3D\xD8\x00\xDE\r\0\n\0", 14);
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())),
              expected);
}

// --- comparison ---

struct TProgressLog {
    std::vector<int> Positions;
    std::vector<std::string> Ids;
    TObject* Sender = nullptr;
    int CancelAt = -2; // cancels at the call with this position
    TSimpleProgressEvent Event() {
        return [this](TObject* sender, const std::string& id, int position, bool& cancel) {
            Sender = sender;
            Ids.push_back(id);
            Positions.push_back(position);
            if (position == CancelAt || (CancelAt == -1 && position > 0 && position < 100)) cancel = true;
        };
    }
};

TEST(StreamSearch, CompareStreams) {
    const std::string content = Filler(50000);
    std::string changed = content;
    changed[25000] ^= 1;

    auto a = StreamOf(content), b = StreamOf(content), c = StreamOf(changed),
         shorter = StreamOf(content.substr(1));
    a->SetPosition(7);
    b->SetPosition(9);
    TProgressLog log;
    EXPECT_TRUE(CompareStreams(a.get(), b.get(), log.Event(), "job", 0));
    EXPECT_EQ(a->Position(), 7);
    EXPECT_EQ(b->Position(), 9);
    EXPECT_EQ(log.Sender, a.get());
    EXPECT_EQ(log.Ids.front(), "job");
    EXPECT_EQ(log.Positions.front(), 0);
    EXPECT_EQ(log.Positions.back(), 100);
    EXPECT_TRUE(std::is_sorted(log.Positions.begin(), log.Positions.end()));
    EXPECT_GT(log.Positions.size(), 4u);

    EXPECT_FALSE(CompareStreams(a.get(), c.get(), nullptr, "", 0));
    EXPECT_TRUE(CompareStreams(a.get(), c.get(), nullptr, "", 30000))
        << "the difference lies before the start";

    TProgressLog lengths;
    EXPECT_FALSE(CompareStreams(a.get(), shorter.get(), lengths.Event(), "", 0));
    EXPECT_EQ(lengths.Positions, (std::vector<int>{0, 100}));
    EXPECT_FALSE(CompareStreams(a.get(), nullptr, nullptr, "", 0));

    auto empty1 = StreamOf(""), empty2 = StreamOf("");
    EXPECT_TRUE(CompareStreams(empty1.get(), empty2.get(), nullptr, "", 0));
    EXPECT_TRUE(CompareStreams(a.get(), a.get(), nullptr, "", 0));

    TProgressLog cancelAtOnce, cancelLater;
    cancelAtOnce.CancelAt = 0;
    EXPECT_FALSE(CompareStreams(a.get(), b.get(), cancelAtOnce.Event(), "", 0));
    EXPECT_EQ(cancelAtOnce.Positions, std::vector<int>{0});
    cancelLater.CancelAt = -1;
    EXPECT_FALSE(CompareStreams(a.get(), b.get(), cancelLater.Event(), "", 0));
    EXPECT_EQ(a->Position(), 7) << "positions are restored after a cancel too";
}

TEST(StreamSearch, CompareStreamsLooksAtTheEndFirst) {
    const std::string content = Filler(200000);
    std::string lastByte = content;
    lastByte.back() ^= 1;
    TProbeStream a, b;
    a.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
    b.WriteBuffer(lastByte.data(), static_cast<int64_t>(lastByte.size()));
    EXPECT_FALSE(CompareStreams(&a, &b, nullptr, "", 0));
    EXPECT_EQ(a.BytesRead, 1024);
    EXPECT_EQ(b.BytesRead, 1024);
}

} // namespace
} // namespace zf
