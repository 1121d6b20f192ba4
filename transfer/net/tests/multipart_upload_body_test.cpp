/*
 * Checks that the upload body, which still reads its files while it is being read itself, gives
 * the same bytes as the form body built in memory. Both get the same boundary and the same parts,
 * so the body in memory serves as the reference for any chunk size and starting position. The
 * second test changes a file after the body's size is settled and expects an error, since the
 * bytes would no longer match that size.
 */
#include "transfer/net/multipart_upload_body.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Bytes that are no one byte repeated, so a misplaced block shows.
std::string Pattern(size_t size, unsigned seed) {
    // The bytes depend only on index and seed, so a longer pattern begins with the shorter one of
    // the same seed. Pattern(300001, 4) is Pattern(300000, 4) and one more byte, which leaves the
    // length as the only change.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(((i + seed) * 2654435761u) >> 13);
    return bytes;
}

// Goes on until Read returns 0 or less, so a read shorter than the chunk does not count as the
// end.
std::string ReadAll(TStream& stream, int64_t chunk) {
    std::string out;
    std::vector<char> block(static_cast<size_t>(chunk));
    for (int64_t got; (got = stream.Read(block.data(), chunk)) > 0;) out.append(block.data(), size_t(got));
    return out;
}

// A plain field uses only Name and Value; for a file, Value is the content written to disk.
struct TPart {
    bool File;
    std::string Name, FileName, ContentType, Value;
};

TEST(MultipartUploadBody, ReadsTheSameBytesAsTheBodyBuiltInMemory) {
    testkit::TempDir dir;
    // The cases take in a body without parts, an empty value, an empty file, and files between
    // fields. The file of 204803 bytes is three blocks of 65536 and 8195 more, so it cannot pass
    // in one or two such reads.
    const std::vector<std::vector<TPart>> bodies = {
        {},
        {{false, "a", "", "", "1"}, {false, "b\"q", "", "", ""}},
        {{true, "photo", "x.jpg", "image/jpeg", Pattern(200 * 1024 + 3, 1)}},
        {{true, "", "", "", ""}},
        {{false, "api_sig", "", "", "0123"}, {true, "", "a\r\nb.jpg", "", Pattern(1, 2)},
         {false, "after", "", "", "x"}, {true, "second", "s.png", "image/png", Pattern(65536, 3)}},
    };
    // One byte at a time stops at every seam between header, file and delimiter; the largest
    // chunk, 4194304, is bigger than any of the bodies and spans all seams in one request.
    const std::vector<int64_t> chunks = {1, 7, 4096, 65536, 1 << 22};
    int n = 0;
    for (const auto& parts : bodies) {
        std::vector<std::unique_ptr<TFileStream>> files;
        TMultipartUploadBody upload;
        TMsMultiPartFormDataStream memory;
        // Each body makes its own boundary, so the reference has to take over the upload's before
        // any part is added.
        memory.SetBoundary(upload.Boundary());
        for (const TPart& part : parts) {
            if (!part.File) {
                upload.AddFormField(part.Name, part.Value);
                memory.AddFormField(part.Name, part.Value);
                continue;
            }
            const std::string path = dir.File("f" + std::to_string(n++));
            testkit::WriteFileBytes(path, part.Value);
            files.push_back(std::make_unique<TFileStream>(path, fmOpenRead | fmShareDenyNone));
            // The upload body gets a bare pointer and reads the file later. The files vector keeps
            // the streams open until then, and being declared before the body, it is destroyed
            // after it.
            upload.AddFilePart(part.Name, part.FileName, part.ContentType, files.back().get());
            memory.AddFilePart(part.Name, part.FileName, part.ContentType, files.back().get());
        }
        upload.PrepareStreamForDispatch();
        memory.PrepareStreamForDispatch();
        const std::string expected(static_cast<const char*>(memory.Memory()), size_t(memory.Size()));
        // The pointer difference is the index of the case. A wrong size ends the test here, as the
        // positions further down are worked out from it.
        ASSERT_EQ(upload.Size(), memory.Size()) << "body " << &parts - bodies.data();
        EXPECT_EQ(upload.RequestContentType(), memory.RequestContentType());
        for (int64_t chunk : chunks) {
            upload.SetPosition(0);
            // Compared inside EXPECT_TRUE, so a failure does not print hundreds of kilobytes of
            // binary data.
            EXPECT_TRUE(ReadAll(upload, chunk) == expected) << "body " << &parts - bodies.data() << ", chunk " << chunk;
        }
        // From any position, as a transport rewinding or resuming reads it.
        for (int64_t at : {int64_t(0), upload.Size() / 3, upload.Size() / 2, upload.Size() - 1, upload.Size()}) {
            // Size() - 1 would be -1 for an empty body.
            if (at < 0) continue;
            upload.SetPosition(at);
            EXPECT_TRUE(ReadAll(upload, 5000) == expected.substr(size_t(at))) << "from " << at;
        }
    }
}

TEST(MultipartUploadBody, AFileThatChangesSizeFailsTheBody) {
    testkit::TempDir dir;
    const std::string path = dir.File("photo.jpg");
    enum { Grows, Shrinks, ShrinksWhileSent, GrowsWhileSent };
    for (int change : {Grows, Shrinks, ShrinksWhileSent, GrowsWhileSent}) {
        // Every round starts again from a file of 300000 bytes, whatever the round before did to
        // it.
        testkit::WriteFileBytes(path, Pattern(300000, 4));
        TFileStream file(path, fmOpenRead | fmShareDenyNone);
        TMultipartUploadBody body;
        body.AddFormField("a", "1");
        body.AddFilePart("photo", "photo.jpg", "image/jpeg", &file);
        body.PrepareStreamForDispatch();
        const int64_t size = body.Size();
        std::vector<char> block(65536);
        if (change == Grows) testkit::WriteFileBytes(path, Pattern(300001, 4));
        if (change == Shrinks) ASSERT_EQ(truncate(path.c_str(), 1000), 0);
        if (change == ShrinksWhileSent || change == GrowsWhileSent) {
            // The first block must still go through. It holds less than 65536 bytes of the file,
            // so the cut to 100000 below lies ahead of what was read and can only show in a later
            // read.
            ASSERT_EQ(body.Read(block.data(), 65536), 65536);
            if (change == ShrinksWhileSent) ASSERT_EQ(truncate(path.c_str(), 100000), 0);
            else testkit::WriteFileBytes(path, Pattern(400000, 4));
        }
        int64_t read = 0;
        try {
            for (int64_t got; (got = body.Read(block.data(), 65536)) > 0;) read += got;
            // Reached only when the loop ended without an exception, which means the changed file
            // went unnoticed.
            ADD_FAILURE() << "change " << change << ": the body read to its end (" << read << " of " << size << ")";
        } catch (const EStreamError& e) {
            EXPECT_STREQ(e.what(), "The file changed size while it was sent");
        }
    }
}

} // namespace
} // namespace zf
