/*
 * Checks reading, listing and deleting on a portable device, the list of known devices and the
 * gathering of bytes into chunks. The fixture fills a temporary folder like a camera card and
 * reaches it through gphoto2, so results can be compared with the files on disk. A test opens the
 * device, with 0 for read-only or 1 for read-write, and calls Refresh before it looks up items by
 * name. The remaining tests need no card: one names an unknown camera model, one works on the
 * device list alone, and one feeds TChunkGatherer directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/device_chunks.h"
#include "platform/desktop/portable_device.h"
#include "rtl/memory_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// A stream that remembers the size of every write.
class TRecordingStream : public TMemoryStream {
    ZF_CLASS(TRecordingStream, TMemoryStream)
public:
    // Notes the size before passing the bytes on, so the list shows how the data was cut up, which
    // the finished content cannot tell.
    int64_t Write(const void* buffer, int64_t count) override {
        Writes.push_back(count);
        return TMemoryStream::Write(buffer, count);
    }
    std::vector<int64_t> Writes;
};
ZF_IMPLEMENT_CLASS(TRecordingStream)

std::string Bytes(size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    // The pattern is repeatable and has a period of 251 bytes, which does not divide the chunk
    // size of 10240. A chunk that is repeated, lost or swapped therefore changes the content. Seed
    // 1 starts with 1, 132, 12.
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 131 + seed) % 251);
    return bytes;
}

std::string StreamText(TMemoryStream* stream) {
    // Takes the whole buffer, wherever the stream's position is.
    return std::string(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

// A folder laid out as a camera's card, read through gphoto2's directory-browse camera.
class CameraCard : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(FCard.Path() / "DCIM" / "100CANON");
        // The sizes are chosen for the chunk tests: 25000 is two chunks of 10240 and a rest of
        // 4520, while IMG_0002.JPG is exactly one chunk.
        testkit::WriteFileBytes(Card("DCIM/100CANON/IMG_0001.JPG"), Bytes(25000, 1));
        testkit::WriteFileBytes(Card("DCIM/100CANON/IMG_0001.CR2"), Bytes(40000, 2));
        testkit::WriteFileBytes(Card("DCIM/100CANON/IMG_0002.JPG"), Bytes(10240, 3));
        // The device is created but not opened, so each test chooses its own access mode.
        FDevice = MakeOwned<TWPDDevice>("Camera:Card", CreateCameraBackend("Directory Browse", "disk:" + FCard.Path().string()));
    }
    std::string Card(const std::string& name) const { return FCard.File(name); }
    TWPDMediumItem* ItemNamed(const std::string& name) {
        for (int i = 0; i < FDevice->Items()->Count(); ++i)
            if (FDevice->Items()->Item(i)->FileName() == name) return FDevice->Items()->Item(i);
        // A name that is not listed gives null, which the listing test checks before using the
        // item.
        return nullptr;
    }

    testkit::TempDir FCard;
    Owned<TWPDDevice> FDevice;
};

TEST_F(CameraCard, ListsTheFilesOfTheCard) {
    FDevice->Open(0);
    ASSERT_TRUE(FDevice->Connected());
    ASSERT_TRUE(FDevice->Refresh());
    ASSERT_EQ(FDevice->Items()->Count(), 3);
    const struct {
        const char* Name;
        int64_t Size;
        TWPDMediumType Type;
    } files[] = {{"IMG_0001.JPG", 25000, wmtImage}, {"IMG_0001.CR2", 40000, wmtImage}, {"IMG_0002.JPG", 10240, wmtImage}};
    // Items are looked up by name, so the order in which the camera lists them does not matter.
    for (const auto& f : files) {
        TWPDMediumItem* item = ItemNamed(f.Name);
        ASSERT_NE(item, nullptr) << f.Name;
        EXPECT_EQ(item->MediumSize(), f.Size) << f.Name;
        EXPECT_EQ(item->MediumType(), f.Type) << f.Name;
        EXPECT_EQ(item->DeviceID(), "Camera:Card");
        EXPECT_EQ(item->MediumName(), std::string("/DCIM/100CANON/") + f.Name);
        EXPECT_FALSE(item->ObjectID().empty());
        EXPECT_EQ(FDevice->Items()->ItemOfGUID(item->GUID()), item);
    }
    // A copy carries the device's name of the object along with the published values.
    auto copy = MakeOwned<TWPDMediumItem>();
    copy->Assign(ItemNamed("IMG_0001.CR2"));
    EXPECT_EQ(copy->ObjectID(), ItemNamed("IMG_0001.CR2")->ObjectID());
    EXPECT_EQ(copy->MediumSize(), 40000);
    EXPECT_EQ(copy->FileName(), "IMG_0001.CR2");
    // Listed again, an item keeps its GUID: pictures refer to it by that.
    const std::string guid = ItemNamed("IMG_0001.JPG")->GUID();
    ASSERT_TRUE(FDevice->Refresh());
    EXPECT_EQ(FDevice->Items()->Count(), 3);
    // The GUID was kept as a string, and the item is looked up again, so the test does not rely on
    // the item object surviving the refresh.
    EXPECT_EQ(ItemNamed("IMG_0001.JPG")->GUID(), guid);
    // Closing forgets the connection's object names.
    FDevice->Close();
    EXPECT_FALSE(FDevice->Connected());
    // The same names were checked to be non-empty while the device was connected.
    for (int i = 0; i < FDevice->Items()->Count(); ++i) EXPECT_EQ(FDevice->Items()->Item(i)->ObjectID(), "");
}

TEST_F(CameraCard, AnObjectArrivesInChunksAtTheEndOfTheStream) {
    FDevice->Open(1);
    ASSERT_TRUE(FDevice->Refresh());
    auto target = MakeOwned<TRecordingStream>();
    target->WriteBuffer("head", 4);
    // The position goes back to the start on purpose. If ReadObject wrote at the current position,
    // "head" would be overwritten; the result shows that it moves to the end itself.
    target->Seek(0, soBeginning);
    // Forgets the write of "head", so only the writes of ReadObject are counted.
    target->Writes.clear();
    ASSERT_TRUE(FDevice->ReadObject(ItemNamed("IMG_0001.JPG"), target.get(), true));
    EXPECT_EQ(target->Writes, (std::vector<int64_t>{10240, 10240, 4520}));
    EXPECT_EQ(StreamText(target.get()), "head" + Bytes(25000, 1));
    // An object of exactly one chunk.
    auto exact = MakeOwned<TRecordingStream>();
    ASSERT_TRUE(FDevice->ReadObject(ItemNamed("IMG_0002.JPG"), exact.get(), true));
    // One write and no empty one after it, although the object ends exactly on a chunk boundary.
    EXPECT_EQ(exact->Writes, (std::vector<int64_t>{10240}));
}

TEST_F(CameraCard, AReadCutShortAnswersFalseAndKeepsTheOriginal) {
    FDevice->Open(1);
    ASSERT_TRUE(FDevice->Refresh());
    TWPDMediumItem* jpeg = ItemNamed("IMG_0001.JPG");
    TWPDMediumItem* raw = ItemNamed("IMG_0001.CR2");
    // Both items are fetched while the card is still whole; afterwards they describe files that no
    // longer match.
    ASSERT_TRUE(jpeg && raw);
    // The card changes under the listing: one file loses its end, the other goes.
    std::filesystem::resize_file(Card("DCIM/100CANON/IMG_0001.JPG"), 15000);
    std::filesystem::remove(Card("DCIM/100CANON/IMG_0001.CR2"));
    auto target = MakeOwned<TMemoryStream>();
    EXPECT_FALSE(FDevice->ReadObject(raw, target.get(), true));
    // The listing says 25000 bytes and the file now holds 15000, so the read ends early and must
    // not pass for a complete one.
    EXPECT_FALSE(FDevice->ReadObject(jpeg, target.get(), true));
    EXPECT_TRUE(std::filesystem::exists(Card("DCIM/100CANON/IMG_0001.JPG")));
}

TEST_F(CameraCard, ThumbnailsOfTheCard) {
    // A picture carrying a thumbnail in its EXIF block, as cameras write them.
    const std::string picture = Card("DCIM/100CANON/IMG_0003.JPG"), thumb = FCard.File("thumb.jpg");
    // The thumbnail has another colour than the picture, so a scaled-down picture could not be
    // mistaken for it.
    testkit::MustRunTool("convert -size 640x480 xc:'#336699' '" + picture + "' && convert -size 160x120 xc:'#993366' '" +
                         thumb + "' && exiftool -q -overwrite_original '-ThumbnailImage<=" + thumb + "' '" + picture + "'");
    // The expected bytes are read back from the picture itself, so the comparison is with what the
    // EXIF block really holds.
    const std::string expected = testkit::MustRunTool("exiftool -b -ThumbnailImage '" + picture + "'");
    ASSERT_FALSE(expected.empty());
    FDevice->Open(0);
    ASSERT_TRUE(FDevice->Refresh());
    auto target = MakeOwned<TMemoryStream>();
    // The last argument selects what is read: true for the object itself, false for its thumbnail.
    ASSERT_TRUE(FDevice->ReadObject(ItemNamed("IMG_0003.JPG"), target.get(), false));
    EXPECT_EQ(StreamText(target.get()), expected);
    // A file without one has none to give.
    auto none = MakeOwned<TMemoryStream>();
    // This file holds only generated bytes, with no EXIF block to take a thumbnail from.
    EXPECT_FALSE(FDevice->ReadObject(ItemNamed("IMG_0001.CR2"), none.get(), false));
}

TEST_F(CameraCard, DeletingNeedsAReadWriteConnection) {
    auto target = MakeOwned<TMemoryStream>();
    FDevice->Open(0);
    ASSERT_TRUE(FDevice->Refresh());
    EXPECT_EQ(FDevice->AccessMode(), 0);
    EXPECT_FALSE(FDevice->DeleteObject(ItemNamed("IMG_0002.JPG")));
    EXPECT_TRUE(std::filesystem::exists(Card("DCIM/100CANON/IMG_0002.JPG")));
    // Opened again without a Close in between; the new mode must replace the old one, and the
    // items are listed afresh before use.
    FDevice->Open(1);
    ASSERT_TRUE(FDevice->Refresh());
    EXPECT_EQ(FDevice->AccessMode(), 1);
    EXPECT_TRUE(FDevice->DeleteObject(ItemNamed("IMG_0002.JPG")));
    EXPECT_FALSE(std::filesystem::exists(Card("DCIM/100CANON/IMG_0002.JPG")));
    // Without a connection nothing is read or deleted.
    FDevice->Close();
    EXPECT_FALSE(FDevice->ReadObject(ItemNamed("IMG_0001.JPG"), target.get(), true));
    EXPECT_FALSE(FDevice->DeleteObject(ItemNamed("IMG_0001.JPG")));
    // The refused read has written nothing to the stream.
    EXPECT_EQ(target->Size(), 0);
}

TEST(PortableDevices, AMissingCameraStaysDisconnected) {
    auto wrongModel = MakeOwned<TWPDDevice>("x", CreateCameraBackend("No Such Camera 9000", "disk:/tmp"));
    // Open reports no result here, so failure shows only in Connected and in the refused Refresh.
    wrongModel->Open(1);
    EXPECT_FALSE(wrongModel->Connected());
    EXPECT_FALSE(wrongModel->Refresh());
}

TEST(PortableDevices, FoundByIdentifierIgnoringCase) {
    // The device list is shared by the whole process, so it is emptied first and again at the end
    // to keep tests from seeing each other's entries.
    ClearPortableDevices();
    // No backend is needed, as these devices are never opened.
    AddPortableDevice(MakeOwned<TWPDDevice>("mtp:ABC123", nullptr));
    TWPDDevice* second = AddPortableDevice(MakeOwned<TWPDDevice>("ptp:Camera@usb:001,004", nullptr));
    EXPECT_EQ(FindPortableDevice("PTP:camera@USB:001,004"), second);
    // The start of an identifier is not enough; the whole of it has to match.
    EXPECT_EQ(FindPortableDevice("mtp:abc"), nullptr);
    // The same identifier replaces its entry.
    AddPortableDevice(MakeOwned<TWPDDevice>("MTP:abc123", nullptr));
    // Still two entries, not three: "MTP:abc123" took the place of "mtp:ABC123".
    EXPECT_EQ(PortableDevices().size(), 2u);
    RemovePortableDevice("mtp:ABC123");
    EXPECT_EQ(FindPortableDevice("mtp:abc123"), nullptr);
    ClearPortableDevices();
    EXPECT_TRUE(PortableDevices().empty());
}

TEST(DeviceChunks, GatheredIntoBoundedChunks) {
    // Chunks are cut by the running total, not by arrival. In the second row 100 bytes and the
    // first 10140 of the next arrival fill one chunk, and the 100 left over plus 5000 make 5100.
    // With no arrivals there is no chunk at all.
    const struct {
        std::vector<size_t> Arrivals;
        std::vector<size_t> Chunks;
    } cases[] = {{{25000}, {10240, 10240, 4520}},
                 {{100, 10240, 5000}, {10240, 5100}},
                 {{10240}, {10240}},
                 {{}, {}},
                 {{3, 3, 3}, {9}}};
    for (const auto& c : cases) {
        std::vector<size_t> chunks;
        std::string out, in;
        TChunkGatherer gatherer(10240, [&](const uint8_t* bytes, size_t count) {
            chunks.push_back(count);
            out.append(reinterpret_cast<const char*>(bytes), count);
            return true;
        });
        unsigned seed = 0;
        for (size_t n : c.Arrivals) {
            // Every arrival gets its own seed, so parts joined in the wrong order would show in
            // the comparison.
            const std::string part = Bytes(n, ++seed);
            in += part;
            ASSERT_TRUE(gatherer.Add(reinterpret_cast<const uint8_t*>(part.data()), part.size()));
        }
        // Finish hands over what has not filled a chunk; the three arrivals of 3 bytes reach the
        // callback only here, as one chunk of 9.
        ASSERT_TRUE(gatherer.Finish());
        EXPECT_EQ(chunks, c.Chunks);
        EXPECT_EQ(out, in);
        EXPECT_EQ(gatherer.Total(), in.size());
    }
    // A refused chunk stops the hand-over.
    TChunkGatherer refusing(4, [](const uint8_t*, size_t) { return false; });
    const uint8_t bytes[8] = {};
    // Eight bytes at a limit of 4 make two full chunks; the refusal of a chunk has to come back as
    // the result of Add.
    EXPECT_FALSE(refusing.Add(bytes, 8));
}

} // namespace
} // namespace zf
