// The spoken note beside a picture: found in either letter case, written whole, exported and removed.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/image_item.h"
#include "model/tests/model_fixture.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

class ItemAudioTest : public TModelTest {
protected:
    std::string Picture(const std::string& name) {
        const std::string file = FDir.File(name);
        testkit::WriteFileBytes(file, "not decoded here");
        return file;
    }
    static Owned<TMemoryStream> StreamOf(const std::string& bytes) {
        auto stream = MakeOwned<TMemoryStream>();
        if (!bytes.empty()) stream->WriteBuffer(bytes.data(), int64_t(bytes.size()));
        return stream;
    }
    static std::string BytesOf(TMemoryStream* stream) {
        return std::string(static_cast<const char*>(stream->Memory()), size_t(stream->Size()));
    }
};

TEST_F(ItemAudioTest, NoteIsFoundInEitherCaseAndExported) {
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(Picture("IMG_1.JPG"));
    testkit::WriteFileBytes(FDir.File("IMG_1.wav"), "RIFF-note");
    EXPECT_TRUE(item->HasWave());
    auto note = StreamOf("");
    EXPECT_TRUE(item->ExtractWav(note.get()));
    EXPECT_EQ(BytesOf(note.get()), "RIFF-note");
    item->StoreWavToFile(FDir.File("export.wav"));
    EXPECT_EQ(testkit::ReadFileBytes(FDir.File("export.wav")), "RIFF-note");
    item->RemoveWav();
    EXPECT_FALSE(std::filesystem::exists(FDir.File("IMG_1.wav")));
    EXPECT_FALSE(item->ExtractWav(note.get()));
    EXPECT_FALSE(item->ExtractWav(nullptr));

    // Without a note the export is an empty file.
    item->StoreWavToFile(FDir.File("empty.wav"));
    EXPECT_EQ(testkit::ReadFileBytes(FDir.File("empty.wav")), "");
}

TEST_F(ItemAudioTest, NoteIsWrittenWholeAndOnlyThenCounts) {
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(Picture("voice.jpg"));
    auto empty = StreamOf("");
    item->AddWavToFile(empty.get());
    EXPECT_FALSE(item->EmbedsWav());
    EXPECT_FALSE(std::filesystem::exists(FDir.File("voice.WAV")));

    const std::string recording(100000, 'w');
    auto full = StreamOf(recording);
    full->SetPosition(500); // the whole stream is written, from its start
    item->AddWavToFile(full.get());
    EXPECT_TRUE(item->EmbedsWav());
    EXPECT_EQ(testkit::ReadFileBytes(FDir.File("voice.WAV")), recording);

    // A replacement that cannot be written leaves the old note and the state as they were.
    auto other = MakeOwned<TImageItem>();
    other->SetFileName(Picture("locked.jpg"));
    std::filesystem::create_directory(FDir.File("locked.WAV"));
    EXPECT_ANY_THROW(other->AddWavToFile(full.get()));
    EXPECT_FALSE(other->EmbedsWav());

    // A picture that does not exist gets no note.
    auto missing = MakeOwned<TImageItem>();
    missing->SetFileName(FDir.File("gone.jpg"));
    missing->AddWavToFile(full.get());
    EXPECT_FALSE(missing->EmbedsWav());
    EXPECT_FALSE(std::filesystem::exists(FDir.File("gone.WAV")));
}

TEST_F(ItemAudioTest, JpegTestByExtension) {
    auto item = MakeOwned<TImageItem>();
    for (const char* name : {"a.THM", "b.jpeg", "c.JPE", "d.jpg"}) {
        item->SetFileName(FDir.File(name));
        EXPECT_TRUE(item->IsJpeg()) << name;
    }
    item->SetFileName(FDir.File("e.png"));
    EXPECT_FALSE(item->IsJpeg());
}

} // namespace
} // namespace zf
