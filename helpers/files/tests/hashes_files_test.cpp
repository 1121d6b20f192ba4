/*
 * Checks digests, Base64, file hashes and checksums against independent results: the system's
 * command-line tools where these compute the same thing, and otherwise the lower-level hash
 * functions applied to the expected input. Contents come from a seeded generator, so a failure can
 * be repeated. The tests also fix how size, sample hashes and error texts are combined, so
 * changing that order changes the hash strings. Stream position matters throughout: the digests
 * start at it, while Base64 encoding takes the whole stream and puts the position back.
 */
#include <gtest/gtest.h>

#include <random>

#include "framework/wide_file_stream.h"
#include "helpers/base64.h"
#include "helpers/bit_routines.h"
#include "helpers/files/hashes_digests.h"
#include "helpers/files/hashes_files.h"
#include "helpers/files/tests/tool_output.h"
#include "helpers/hashes.h"
#include "rtl/exceptions.h"
#include "rtl/int_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using test_tools::FirstWord;
using testkit::MustRunTool;

std::string RandomBytes(size_t size, unsigned seed) {
    // The standard fixes the sequence of mt19937 for a given seed, so the bytes are the same on
    // any platform. The low eight bits of each number are kept.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Keeps the shell from splitting or expanding the path. A name that itself holds a single quote
// would break out of the quoting and must not be passed.
std::string Quoted(const std::string& name) {
    return "'" + name + "'";
}

TEST(HashesFiles, DigestsAndBase64AgreeWithTheSystemTools) {
    testkit::TempDir dir;
    // The sizes cover the Base64 endings: 1 byte needs two padding signs, 3 bytes need none, and
    // 1048583 leaves a remainder of 2 and needs one. Zero covers the empty file.
    for (size_t size : {size_t{0}, size_t{1}, size_t{3}, size_t{1048576 + 7}}) {
        const std::string name = dir.File("data" + std::to_string(size) + ".bin");
        testkit::WriteFileBytes(name, RandomBytes(size, static_cast<unsigned>(size)));
        TTntFileStream file(name, fmOpenRead | fmShareDenyNone);

        EXPECT_EQ(LowerCase(StrToHex(SHA256HashFromStream(&file))),
                  FirstWord(MustRunTool("sha256sum " + Quoted(name))))
            << size;
        // The digest above has read to the end, so without rewinding this one would hash nothing.
        file.SetPosition(0);
        EXPECT_EQ(LowerCase(StrToHex(MD5HashFromStream(&file))),
                  FirstWord(MustRunTool("md5sum " + Quoted(name))))
            << size;
        // Starting halfway shows that the encoder does not depend on the position: the full output
        // is expected, and the position must be the same afterwards.
        file.SetPosition(size / 2);
        EXPECT_EQ(Base64EncodeStream(&file), FirstWord(MustRunTool("base64 -w0 " + Quoted(name)) + "\n"))
            << size;
        EXPECT_EQ(file.Position(), static_cast<int64_t>(size / 2));
    }
}

TEST(HashesFiles, Sha256OfTextHashesItsUtf16Units) {
    testkit::TempDir dir;
    // Short and long texts of ASCII alone, and of other characters.
    for (const std::string& text : {std::string(), std::string("abc"),
                                   std::string("Gr\xC3\xBC\xC3\x9F"
                                               "e \xE2\x82\xAC \xF0\x9F\x98\x80"),
                                   std::string(256, 'a'), std::string(257, 'b'),
                                   std::string(200, 'c') + "\xC3\xBC"}) {
        const std::string name = dir.File("text.txt");
        testkit::WriteFileBytes(name, text);
        // Naming the byte order as UTF-16LE keeps iconv from writing a byte order mark, which
        // would change the digest. The emoji lies outside the basic plane and so takes two units.
        const std::string expected =
            FirstWord(MustRunTool("iconv -f UTF-8 -t UTF-16LE " + Quoted(name) + " | sha256sum"));
        EXPECT_EQ(SHA256Hash(text).size(), 32u);
        EXPECT_EQ(LowerCase(StrToHex(SHA256Hash(text))), expected) << text;
    }
    // The published digest of empty input, which checks the result without the help of a tool.
    EXPECT_EQ(LowerCase(StrToHex(SHA256Hash(""))),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(HashesFiles, DigestsStartAtTheStreamPosition) {
    TMemoryStream stream;
    stream.WriteBuffer("abc", 3);
    // Leaves bc to be read, so the digest must equal that of a stream holding just those two
    // bytes.
    stream.SetPosition(1);
    TMemoryStream bc;
    bc.WriteBuffer("bc", 2);
    bc.SetPosition(0);
    EXPECT_EQ(SHA256HashFromStream(&stream), SHA256HashFromStream(&bc));
    EXPECT_EQ(StrToHex(MD5HashFromStream(nullptr)), "D41D8CD98F00B204E9800998ECF8427E")
        << "nothing, as empty";
}

class HashesFilesOnDisk : public testing::Test {
protected:
    testkit::TempDir Dir;
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = Dir.File(name);
        testkit::WriteFileBytes(path, bytes);
        return path;
    }
};

TEST_F(HashesFilesOnDisk, HashStringForFileMixesInTheSizeOnlyForAPart) {
    const std::string content = RandomBytes(5000, 1);
    const std::string name = Write("a.bin", content);
    const std::string whole = StrToHex(HashStr(content, 16));
    EXPECT_EQ(HashStringForFile(name, 0), whole);
    EXPECT_EQ(HashStringForFile(name, 5000), whole) << "a limit equal to the size";
    // A limit other than 0 or the exact size counts as a part, even past the end: all 5000 bytes
    // are hashed, then the text 5000 and that hash string are hashed again. With a limit of 100
    // the inner hash covers the first 100 bytes.
    EXPECT_EQ(HashStringForFile(name, 8000), StrToHex(HashString("5000" + whole, 16)))
        << "a limit past the end";
    EXPECT_EQ(HashStringForFile(name, 100),
              StrToHex(HashString("5000" + StrToHex(HashStr(content.substr(0, 100), 16)), 16)));
    EXPECT_THROW(HashStringForFile(Dir.File("missing.bin"), 0), EFOpenError);
}

TEST_F(HashesFilesOnDisk, QuickHashSamplesStartEndAndMiddle) {
    const std::string small = RandomBytes(51200, 2);
    const std::string h = HashStr(small, 256);
    // 51200 bytes is exactly one sample, so start, end and middle are the same bytes and their
    // hash enters three times after the size.
    EXPECT_EQ(QuickHashStringForFile(Write("small.bin", small)),
              StrToHex(HashString("51200" + h + h + h, 16)));

    // Shorter than two samples, 102400 bytes, so start and end overlap between 48800 and 51200.
    // Here the pair of sample hashes enters twice.
    const std::string medium = RandomBytes(100000, 3);
    const std::string start = HashStr(medium.substr(0, 51200), 256),
                      end = HashStr(medium.substr(100000 - 51200), 256);
    EXPECT_EQ(QuickHashStringForFile(Write("medium.bin", medium)),
              StrToHex(HashString("100000" + start + end + start + end, 16)));

    // 200000 bytes: samples [0, 51200), [148800, 200000) and the middle [74400, 125600).
    std::string large = RandomBytes(200000, 4);
    const std::string name = Write("large.bin", large);
    const std::string quick = QuickHashStringForFile(name), full = HashStringForFile(name, 0);
    EXPECT_EQ(quick.size(), 32u);
    // Byte 60000 lies after the first sample and before the middle one, so the quick hash stays
    // while the full hash changes. Equal quick hashes therefore do not prove equal files.
    large[60000] ^= 1; // between the samples
    testkit::WriteFileBytes(name, large);
    EXPECT_EQ(QuickHashStringForFile(name), quick);
    EXPECT_NE(HashStringForFile(name, 0), full);
    // The change at 60000 is still in place, so the difference found below comes from this byte
    // alone, which lies inside [74400, 125600).
    large[100000] ^= 1; // in the middle sample
    testkit::WriteFileBytes(name, large);
    EXPECT_NE(QuickHashStringForFile(name), quick);
}

TEST_F(HashesFilesOnDisk, HashStringForFilesTakesEveryFileInOrder) {
    const std::string a = Write("a.bin", "alpha"), b = Write("b.bin", "beta"),
                      missing = Dir.File("missing.bin");
    std::string message;
    // Fetches the real error text first, as the expected hash below has to contain it.
    try {
        HashStringForFile(missing, 0);
    } catch (const EFOpenError& e) {
        message = e.Message();
    }
    ASSERT_FALSE(message.empty());
    TStringList files;
    files.Add(a);
    files.Add(missing);
    files.Add(b);
    // A file that cannot be opened does not stop the run: its name and the error text take the
    // place of its hash, so the result still depends on it.
    const std::string expected =
        StrToHex(HashStr(HashStringForFile(a, 0) + missing + message + HashStringForFile(b, 0), 16));
    EXPECT_EQ(HashStringForFiles(&files, 0), expected);
    // The same three files in another order must give another hash, so callers have to keep the
    // order stable.
    files.Exchange(0, 2);
    EXPECT_NE(HashStringForFiles(&files, 0), expected);
    EXPECT_EQ(HashStringForFiles(nullptr, 0), "");
}

TEST_F(HashesFilesOnDisk, ChecksumForFileIsTheChecksumOfItsBytes) {
    const std::string content = RandomBytes(30000, 5);
    TMemoryStream stream;
    stream.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
    const std::string checksum = ChecksumForFile(Write("c.bin", content));
    EXPECT_EQ(checksum.size(), 256u);
    // The stream still stands at its end after the writing, and it is not rewound here: the
    // checksum has to cover the whole stream wherever the position is.
    EXPECT_EQ(checksum, ChecksumForStream(&stream));
}

} // namespace
} // namespace zf
