#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "helpers/files/md5_digest.h"
#include "helpers/files/tests/tool_output.h"
#include "helpers/hashes.h"
#include "rtl/exceptions.h"
#include "rtl/string_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using test_tools::FirstWord;
using testkit::MustRunTool;

// Puts the process-wide alphabet back however a test leaves it.
class MD5Digest : public ::testing::Test {
protected:
    void TearDown() override { StoreMD5Digest("0123456789abcdef"); }
};

TEST_F(MD5Digest, Md5AgreesWithMd5sum) {
    testkit::TempDir dir;
    std::mt19937 random(7);
    std::vector<std::string> texts = {"",
                                      "a",
                                      "abc",
                                      "message digest",
                                      std::string(63, 'x'),
                                      std::string(64, 'y'),
                                      std::string(65, 'z'),
                                      "line one\nline two\r\n",
                                      std::string("\0\xff\x80", 3)};
    std::string big(200000, '\0');
    for (char& c : big)
        c = static_cast<char>(random());
    texts.push_back(big);
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string file = dir.File("t" + std::to_string(i));
        testkit::WriteFileBytes(file, texts[i]);
        EXPECT_EQ(Md5(texts[i]), FirstWord(MustRunTool("md5sum '" + file + "'"))) << i;
    }
}

TEST_F(MD5Digest, ContextsDigestInPieces) {
    const std::string text = "The quick brown fox jumps over the lazy dog, twice: " + std::string(300, '#');
    MD5Context context;
    MD5Init(context);
    for (size_t at = 0; at < text.size(); at += 37)
        MD5Update(context, text.data() + at, std::min<size_t>(37, text.size() - at));
    TMD5Digest pieces, whole;
    MD5Final(context, pieces);
    MD5String(text, whole);
    EXPECT_EQ(pieces, whole);
    // a finished context must be started again
    EXPECT_THROW(MD5Update(context, "x", 1), Exception);
    EXPECT_THROW(MD5Final(context, pieces), Exception);
    MD5Init(context);
    MD5Final(context, pieces);
    std::string text2;
    MD5DigestToText(pieces, "", text2);
    EXPECT_EQ(text2, "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(MD5Digest, AlphabetsWriteTheSameDigitsInOtherCharacters) {
    const std::string plain = Md5("abc");
    ASSERT_EQ(plain, "900150983cd24fb0d6963f7d28e17f72");
    const std::string key = "secret key";
    const std::string alphabet = HashString(key, 16);
    const std::string keyed = Md5("abc", key);
    ASSERT_EQ(keyed.size(), 32u);
    for (size_t i = 0; i < 32; ++i) {
        const int digit = plain[i] <= '9' ? plain[i] - '0' : plain[i] - 'a' + 10;
        EXPECT_EQ(keyed[i], alphabet[digit]) << i;
    }
    TMD5Digest digest;
    MD5String("abc", digest);
    std::string upper;
    MD5DigestToText(digest, "0123456789ABCDEF", upper);
    EXPECT_EQ(upper, "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(ReadMD5Digest(), "0123456789abcdef"); // a passed alphabet changes nothing for later
}

TEST_F(MD5Digest, StoredAlphabetMustHaveSixteenCharacters) {
    for (const char* wrong : {"0123456789abcde", "0123456789abcdefg", ""}) {
        try {
            StoreMD5Digest(wrong);
            ADD_FAILURE() << wrong;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "The size of the MD5Digest string must be 16");
        }
    }
    EXPECT_EQ(ReadMD5Digest(), "0123456789abcdef");
    StoreMD5Digest("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Md5(""), "NEBNIMNJIPAALCAEOJIAAJJIOMPIECHO");
    TMD5Digest digest{};
    std::string text;
    EXPECT_THROW(MD5DigestToText(digest, "short", text), Exception);
    EXPECT_EQ(ReadMD5Digest(), "ABCDEFGHIJKLMNOP");
}

TEST_F(MD5Digest, SignaturesOfStreamsAndFiles) {
    testkit::TempDir dir;
    const std::string name = dir.File("picture.dat");
    const std::string content(5000, 'p');
    testkit::WriteFileBytes(name, content);
    TStringStream stream(content);
    stream.SetPosition(1234);
    const std::string streamSignature = StreamSignature(&stream);
    EXPECT_EQ(streamSignature, Md5(HashStringForStream(&stream, 128, false, 0, 0)));
    EXPECT_EQ(stream.Position(), 1234);
    EXPECT_EQ(FileSignature(name, false), streamSignature);
    EXPECT_EQ(FileSignature(dir.File("missing.dat"), false), "");
    EXPECT_EQ(FileSignature(dir.File("missing.dat"), true), "");

    const std::string stamped = FileSignature(name, true);
    EXPECT_NE(stamped, streamSignature);
    EXPECT_EQ(FileSignature(name, true), stamped);
    // the same content touched later signs differently
    std::filesystem::last_write_time(name, std::filesystem::last_write_time(name) + std::chrono::seconds(5));
    EXPECT_NE(FileSignature(name, true), stamped);
    EXPECT_EQ(FileSignature(name, false), streamSignature);
    testkit::WriteFileBytes(name, content + "!");
    EXPECT_NE(FileSignature(name, false), streamSignature);
}

// A worker thread may still be hashing while the process exits: the crypto library must not have been torn
// down by then. The death test runs in a new process, so the exit handler below is registered before the
// library's first start, as a thread's last use would be ordered against an exit-time clean-up.
TEST_F(MD5Digest, DigestsStillWorkWhileTheProcessExits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] {
                try {
                    std::_Exit(Md5("abc") == "900150983cd24fb0d6963f7d28e17f72" ? 0 : 3);
                } catch (...) {
                    std::_Exit(4);
                }
            });
            EXPECT_EQ(Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace zf
