// The picture item: its state after creation, how property writes reach the catalog row, the names and
// medium tests derived from the file name, identity across a share and its mount, and copying.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/element_tree.h"
#include "framework/wide_file.h"
#include "helpers/files/file_times.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"
#include "model/options.h"
#include "model/tests/fake_volumes.h"
#include "model/tests/model_fixture.h"
#include "model/volumes.h"
#include "platform/lcl/lcl_types.h"
#include "rtl/memory_stream.h"
#include "testkit/run_tool.h"
#include "rtl/variant.h"

namespace zf {
namespace {

// A catalog list that records the column writes its items hand it.
class TRecordingList : public TCVAClass {
    ZF_CLASS(TRecordingList, TCVAClass)
public:
    // The class handed to the base decides what Add creates; the cast in NewBoundItem relies on it
    // being TImageItem.
    TRecordingList() : TCVAClass(TImageItem::StaticClass()) {}
    // Takes the place of the column write and notes it as name=value text, so a test can compare
    // the columns, their values and their order in one step.
    void StoreDataValue(TDBXOMObject* object, const std::string& fieldName, const Variant& value) override {
        (void)object;
        Writes.push_back(fieldName + "=" + value.AsString());
    }
    // Gives an item that belongs to the list and is marked as enumerated before a setter runs. The
    // list keeps the item, so callers hold a plain pointer that is valid while the list lives.
    TImageItem* NewBoundItem() {
        auto* item = static_cast<TImageItem*>(Add());
        item->SetEnumerated(true);
        return item;
    }
    // Grows in the order of the calls. Tests clear it between steps, so that an expectation covers
    // just the setters called since.
    std::vector<std::string> Writes;
};
ZF_IMPLEMENT_CLASS(TRecordingList)

TEST(ImageItem, NewItemHoldsTheNotReadValues) {
    // The starting values lie outside what a picture would normally hold, so unread can be told
    // from a real zero: a rating of 0 is a value of its own, while -1 means none was read.
    auto item = MakeOwned<TImageItem>();
    EXPECT_EQ(item->__Rating(), -1);
    EXPECT_DOUBLE_EQ(item->_Latitude(), 90.0);
    EXPECT_DOUBLE_EQ(item->_Longitude(), 90.0);
    EXPECT_DOUBLE_EQ(item->CleanExifPhotoDate(), -1.0);
    EXPECT_EQ(item->MediumType(), mtFixed);
    EXPECT_TRUE(item->__InSync() == TSyncState());
    item->_FileName("/pictures/holiday/beach.JPG");
    // With no name set, the image name falls back to the file name; a name set explicitly then
    // wins, while path and extension still come from the file name.
    EXPECT_EQ(item->GetImageName(), "beach.JPG");
    item->SetImageName("Beach at dawn");
    EXPECT_EQ(item->GetImageName(), "Beach at dawn");
    EXPECT_EQ(item->FileNamePath(), "/pictures/holiday/");
    // The extension keeps its dot and its case; the variant below drops the dot alone.
    EXPECT_EQ(item->FileNameExtension(), ".JPG");
    EXPECT_EQ(item->FileNameExtensionOnly(), "JPG");
    EXPECT_TRUE(item->GetHintText().empty());
}

TEST(ImageItem, CatalogColumnsAreRecordedOnChangeOnly) {
    auto list = MakeOwned<TRecordingList>();
    TImageItem* item = list->NewBoundItem();

    item->SetFileName("/p/a.jpg");
    // The repeated name adds nothing: the first call already produced three column writes, the
    // full name and its two parts, and an equal value stops before the list is told.
    item->SetFileName("/p/a.jpg");
    EXPECT_EQ(list->Writes, (std::vector<std::string>{"FullFileName=/p/a.jpg", "FileName=a.jpg", "FilePath=/p/"}));

    list->Writes.clear();
    // While the list is being filled, the values come from the catalog, so a setter changes the
    // field and hands nothing back. The flag has to be cleared again or later changes would go
    // unrecorded.
    list->SetFilling(true);
    item->SetFileName("/q/b.jpg");
    list->SetFilling(false);
    EXPECT_TRUE(list->Writes.empty());
    EXPECT_EQ(item->FileName(), "/q/b.jpg");

    // A zero stamp on an item that has had no stamp leaves no entry in the expected list, and the
    // repeated 45000.5 leaves one entry, not two.
    item->SetFileStamp(0.0);
    item->SetFileStamp(45000.5);
    item->SetFileStamp(45000.5);
    item->_Label("Red");
    item->_Label("Red");
    item->Set_Bookmark(true);
    item->Set_Bookmark(true);
    // The set is written as a single number with one bit for each member: the two members here
    // give 1 + 4 = 5.
    item->_InSync(TSyncState{cvcsDBXmp, cvcsVersions});
    item->_InSync(TSyncState{cvcsDBXmp, cvcsVersions});
    item->SetPathGUID("{P}");
    EXPECT_EQ(list->Writes, (std::vector<std::string>{"FileStamp=45000.5", "cvLabel=Red", "cvBookmark=True",
                                                      "cvInSync=5", "PathGUID={P}"}));
}

TEST(ImageItem, RatingWritesAndResets) {
    auto list = MakeOwned<TRecordingList>();
    TImageItem* item = list->NewBoundItem();
    // Unlike the setters above, the rating is written even when it equals the present value, so
    // two calls with 0 give two entries.
    item->_Rating(0);
    item->_Rating(0);
    EXPECT_EQ(list->Writes, (std::vector<std::string>{"Rating=0", "Rating=0"}));

    list->Writes.clear();
    // Puts a value other than the default into the fields that the reset has to clear; otherwise
    // the checks after it would pass without a reset.
    item->_InSync(TSyncState{cvcsCatLabels});
    item->Set_MainVersionGUID("{M}");
    item->Set_VersionCount(3);
    item->Set_PropCount(2);
    item->SetCatalogMarker(7);
    // Drops the entries caused by the preparation, so the empty list below speaks for the call
    // with -1 alone.
    list->Writes.clear();
    // A rating of -1 takes the item back to the not read state: the sync set, the version GUID,
    // both counts and the catalog marker are cleared together, and no column is written.
    item->_Rating(-1);
    EXPECT_TRUE(list->Writes.empty());
    EXPECT_TRUE(item->__InSync() == TSyncState());
    EXPECT_TRUE(item->_MainVersionGUID().empty());
    EXPECT_EQ(item->_VersionCount(), 0);
    EXPECT_EQ(item->__PropCount(), 0);
    EXPECT_EQ(item->CatalogMarker(), 0);
}

TEST(ImageItem, ItemOutsideACatalogOnlyChangesItsFields) {
    // Created without a list, the item has nobody to hand a column write to. The setters must cope
    // with that and still update the fields.
    auto item = MakeOwned<TImageItem>();
    item->SetFileName("/p/a.jpg");
    item->_Rating(4);
    EXPECT_EQ(item->FileName(), "/p/a.jpg");
    EXPECT_EQ(item->__Rating(), 4);
}

TEST(ImageItem, SerialTextsAndShortNames) {
    // Covers the cases of the serial text: above 16 bits two groups of four digits with a dash,
    // below that one group padded with zeros (0x1F gives 001F), and an empty text for 0. The last
    // serial is negative as an int32_t and must still be shown by its unsigned bits.
    const struct {
        int32_t Serial;
        const char* Hex;
    } serials[] = {{0x1A2B3C4D, "1A2B-3C4D"}, {0x1A2B, "1A2B"}, {0x1F, "001F"}, {0, ""},
                   {static_cast<int32_t>(0xFEDCBA98u), "FEDC-BA98"}};
    auto item = MakeOwned<TImageItem>();
    for (const auto& s : serials) {
        item->SetMediumSerial(s.Serial);
        EXPECT_EQ(item->MediumSerialHex(), s.Hex) << s.Serial;
    }

    item->_FileName("/" + std::string(55, 'a') + "/b.jpg"); // 62 characters
    // A limit of 0 stands for a default, here 50: the 62 characters become the first 47 followed
    // by three dots.
    const std::string shown = item->FileNameOnScreen(0, false);
    EXPECT_EQ(shown.size(), 50u);
    EXPECT_EQ(shown.substr(47), "...");
    EXPECT_EQ(item->FileNameOnScreen(0, true), "b.jpg");
    // The dots count towards the limit: with 4 allowed, the five characters of b.jpg shrink to one
    // letter and three dots.
    EXPECT_EQ(item->FileNameOnScreen(4, true), "b...");
    // Characters, not bytes, are counted.
    item->_FileName("/" + std::string(30, 'x') + "/" + std::string(30, 'x') + "\xC3\xA9.jpg");
    // The name has 35 characters but 36 bytes, because the accented letter takes two bytes in
    // UTF-8, and it comes back uncut.
    EXPECT_EQ(item->FileNameOnScreen(0, true), std::string(30, 'x') + "\xC3\xA9.jpg");
}

TEST(ImageItem, UIDIsTheSameForAMountAndItsShare) {
    TFakeVolumes volumes;
    // The mount table ties the folder /mnt/photos to the share //nas/photos, which lets a local
    // path and a network path lead to one identity.
    volumes.Mount({"/mnt/photos", "cifs", "//nas/photos", 0, 0});
    auto local = MakeOwned<TImageItem>();
    auto shared = MakeOwned<TImageItem>();
    local->_FileName("/mnt/photos/2024/a.jpg");
    // The server name is in capitals here, so equal UIDs also require that its case does not
    // count.
    shared->_FileName("//NAS/photos/2024/a.jpg");
    EXPECT_EQ(local->UID(), shared->UID());
    // The comparison accepts backslashes and another case in the file name as well, given the
    // medium values of a plain fixed disk without name or serial.
    EXPECT_TRUE(local->IsSameItemAs("\\\\nas\\photos\\2024\\A.JPG", mtFixed, "", 0));

    // The writers of the UID's inputs forget the kept one.
    const std::string before = local->UID();
    // UID was already asked for, so a value is being kept. If a setter failed to drop it, the old
    // identity would be returned and the item confused with another file.
    local->SetMediumSerial(77);
    EXPECT_NE(local->UID(), before);
    local->SetMediumSerial(0);
    // Setting the serial back to 0 brings back the earlier UID: it is derived from the present
    // values and not from the history of changes.
    EXPECT_EQ(local->UID(), before);
    local->SetMediumName("Card");
    EXPECT_NE(local->UID(), before);
    local->SetMediumName("");
    local->SetFileName("/mnt/photos/2024/b.jpg");
    EXPECT_NE(local->UID(), before);
}

TEST(ImageItem, MediumFollowsTheVolume) {
    TFakeVolumes volumes;
    // Two volumes overlap on purpose: a path below /media/card also lies below the root, and the
    // closer mount point has to win.
    volumes.Mount({"/", "ext4", "/dev/sda1", 8, 1}, Volume("SYSTEM", 0x11112222, "ext4", mtFixed));
    volumes.Mount({"/media/card", "vfat", "/dev/sdb1", 8, 17}, Volume("CARD", 0x1A2B3C4D, "vfat", mtSwapable));
    auto item = MakeOwned<TImageItem>();
    item->_FileName("/media/card/DCIM/a.jpg");
    // Looks up the volume that holds the file name and copies its type, name and serial into the
    // item. MediumLoaded later compares these kept values with what is mounted at that moment.
    item->UpdateFileInfoBase();
    EXPECT_EQ(item->MediumType(), mtSwapable);
    EXPECT_EQ(item->MediumName(), "CARD");
    EXPECT_EQ(item->MediumSerialHex(), "1A2B-3C4D");
    EXPECT_EQ(item->FileNameDrive(), "/media/card");
    EXPECT_TRUE(item->MediumLoaded());

    // Another card in the slot: neither its name nor its serial match.
    volumes.Mount({"/media/card", "vfat", "/dev/sdb1", 8, 17}, Volume("OTHER", 0x55556666, "vfat", mtSwapable));
    EXPECT_FALSE(item->MediumLoaded());
    // The same card renamed is still known by its serial.
    volumes.Mount({"/media/card", "vfat", "/dev/sdb1", 8, 17}, Volume("RENAMED", 0x1A2B3C4D, "vfat", mtSwapable));
    EXPECT_TRUE(item->MediumLoaded());

    // In travel mode the removable medium counts as not loaded although the right card is in the
    // slot. The flag is global, so it must be put back or it would affect the tests that follow.
    TravelMode = true;
    EXPECT_FALSE(item->MediumLoaded());
    TravelMode = false;

    auto fixed = MakeOwned<TImageItem>();
    fixed->_FileName("/home/a.jpg");
    // No mount point lies closer to /home than the root, so the item takes over the data of the
    // SYSTEM volume.
    fixed->UpdateFileInfoBase();
    EXPECT_TRUE(fixed->MediumLoaded());
    // The serial still matches, yet the changed name is enough to make a fixed disk count as
    // missing. The renamed card above was accepted by its serial, so the two medium types follow
    // different rules.
    fixed->SetMediumName("ANOTHER DISK");
    EXPECT_FALSE(fixed->MediumLoaded());
    // An MTP medium counts as neither loaded nor writable.
    fixed->SetMediumType(mtMTP);
    EXPECT_FALSE(fixed->MediumLoaded());
    EXPECT_TRUE(fixed->MediumReadOnly());
}

TEST(ImageItem, AssignCopiesThumbnailExtraDataAndCatalogState) {
    auto source = MakeOwned<TImageItem>();
    source->SetFileName("/p/a.jpg");
    source->_Rating(3);
    source->_Label("Green");
    source->Set_VersionCount(2);
    source->_InSync(TSyncState{cvcsCatLabels});
    // Four bytes are enough: the test looks at the length of the copied thumbnail and does not
    // decode it.
    source->ThumbStream()->Write("JPEG", 4);
    source->DataElement()->SetProp("Note", Variant("kept"));
    auto target = MakeOwned<TImageItem>();
    // Present in the target but not in the source. It must be gone afterwards, because Assign
    // replaces the extra data and does not merge it.
    target->DataElement()->SetProp("Old", Variant(1));
    target->Assign(source.get());
    EXPECT_EQ(target->FileName(), "/p/a.jpg");
    EXPECT_EQ(target->__Rating(), 3);
    EXPECT_EQ(target->__Label(), "Green");
    EXPECT_EQ(target->_VersionCount(), 2);
    EXPECT_TRUE(target->__InSync() == TSyncState{cvcsCatLabels});
    EXPECT_EQ(target->ThumbStream()->Size(), 4);
    EXPECT_EQ(target->DataElement()->GetProp("Note").AsString(), "kept");
    // FindProp answers null for an absent property, which proves that the entry itself is gone and
    // not just emptied.
    EXPECT_EQ(target->DataElement()->FindProp("Old"), nullptr);

    // Copying from a new item must carry over the absence of data too, so the thumbnail is emptied
    // and the rating goes back to -1.
    auto bare = MakeOwned<TImageItem>();
    target->Assign(bare.get());
    EXPECT_EQ(target->ThumbStream()->Size(), 0);
    EXPECT_EQ(target->__Rating(), -1);
}

// Adds nothing of its own; it exists so that the tests below run under the name ImageItemTypes
// with the set-up of the model fixture, such as the folder behind FDir.
class ImageItemTypes : public TModelTest {};

TEST_F(ImageItemTypes, TypeTestsFollowTheNameAndTheSize) {
    // Names in mixed case check that the case of an extension does not count. A .thm file is both
    // raw and JPEG, yet cannot be saved, and .tif can be saved although it has no type column
    // here.
    const struct {
        const char* Name;
        bool Raw, Jpeg, Png, Video, Saveable;
    } names[] = {
        {"a.NEF", true, false, false, false, false},  {"a.dng", false, false, false, false, false},
        {"a.JPG", false, true, false, false, true},   {"a.thm", true, true, false, false, false},
        {"a.png", false, false, true, false, true},   {"a.tif", false, false, false, false, true},
        {"a.mp4", false, false, false, true, false},  {"a.xyz", false, false, false, false, false},
    };
    // As the options list them: a movie is no picture to save, although a plug-in shows its thumbnail.
    NonImageExtensions->Add(".MP4");
    auto item = MakeOwned<TImageItem>();
    for (const auto& n : names) {
        item->_FileName(std::string("/p/") + n.Name);
        // The Raw column means raw but not DNG, which is why the .dng row holds false without
        // saying what IsRaw alone answers.
        EXPECT_EQ(item->IsRaw() && !item->IsDng(), n.Raw) << n.Name;
        EXPECT_EQ(item->IsJpeg(), n.Jpeg) << n.Name;
        EXPECT_EQ(item->IsPng(), n.Png) << n.Name;
        EXPECT_EQ(item->IsVideo(), n.Video) << n.Name;
        EXPECT_EQ(item->IsSaveable(), n.Saveable) << n.Name;
    }
    item->_FileName("/p/a.mp4");
    EXPECT_TRUE(item->IsNonImage());
    // Takes out the entry added above, so the rest of the test works with the list as it was
    // before.
    NonImageExtensions->Delete(NonImageExtensions->IndexOf(".MP4"));
    EXPECT_FALSE(item->IsPlugIn());

    item->_FileName("/p/a.jpg");
    // The limit is 400 MiB, or 419430400 bytes. One byte less still passes as a picture; from
    // exactly that size on, the item counts as no image, whatever its extension.
    item->SetFileSize(400LL * 1048576 - 1);
    EXPECT_FALSE(item->IsNonImage());
    item->SetFileSize(400LL * 1048576);
    EXPECT_TRUE(item->IsNonImage());
}

TEST_F(ImageItemTypes, FileInformationAndReadOnlyFiles) {
    const std::string name = FDir.File("photo.jpg");
    // The content is no real JPEG; size, stamp and access rights can be read without decoding it.
    std::ofstream(name) << std::string(1234, 'x');
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(name);
    // From here on the size and the stamp held by the item come from the file on disk.
    item->UpdateFileInfo(true);
    EXPECT_EQ(item->FileSize(), 1234);
    EXPECT_GT(item->FileStamp(), 40000.0);
    EXPECT_TRUE(item->MediumLoaded());
    EXPECT_FALSE(item->IsReadOnly());
    std::filesystem::permissions(name, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    // The item was not updated after the change of mode, so IsReadOnly has to look at the file
    // again instead of using a kept answer.
    EXPECT_TRUE(item->IsReadOnly());

    auto missing = MakeOwned<TImageItem>();
    missing->SetFileName(FDir.File("gone.jpg"));
    // A file that is not there cannot be written either, so it answers as read-only, and checking
    // it marks the item as expired.
    EXPECT_TRUE(missing->IsReadOnly());
    missing->CheckExpired();
    EXPECT_TRUE(missing->Expired());
}

TEST_F(ImageItemTypes, StampOfTheSidecarOrThePicture) {
    using namespace std::chrono_literals;
    const std::string raw = FDir.File("r.CR2"), sidecar = FDir.File("r.xmp"), jpeg = FDir.File("j.jpg");
    // The files are written before their times are set, because writing would move the times to
    // the present again.
    for (const std::string& name : {raw, sidecar, jpeg}) std::ofstream(name) << "x";
    const auto now = std::filesystem::file_time_type::clock::now();
    // The ages are spread so that a mix-up shows: the raw file is 48 hours old, its sidecar 2 and
    // the JPEG 24.
    std::filesystem::last_write_time(raw, now - 48h);
    std::filesystem::last_write_time(sidecar, now - 2h);
    std::filesystem::last_write_time(jpeg, now - 24h);

    auto item = MakeOwned<TImageItem>();
    item->SetFileName(raw);
    item->UpdateFileInfo(true);
    // The XMP of a RAW picture lives in its sidecar, whose stamp tells when the metadata changed.
    EXPECT_DOUBLE_EQ(item->FileStamp(), FileStampGMT(sidecar, ftModified));
    item->ThumbStream()->Write("x", 1);
    // The sidecar still has the time that was read, so the item with its thumbnail stays valid.
    // Moving that time forward by an hour is enough to expire it, although the raw file itself was
    // not touched.
    item->CheckExpired();
    EXPECT_FALSE(item->Expired());
    std::filesystem::last_write_time(sidecar, now - 1h);
    item->CheckExpired();
    EXPECT_TRUE(item->Expired());

    auto picture = MakeOwned<TImageItem>();
    picture->SetFileName(jpeg);
    picture->UpdateFileInfo(true);
    EXPECT_DOUBLE_EQ(picture->FileStamp(), FileStampGMT(jpeg, ftModified));
    // Holds because the sidecar is younger than the JPEG. With the raw file's own time, 48 hours
    // back, the order would be reversed.
    EXPECT_LT(picture->FileStamp(), item->FileStamp());
}

TEST_F(ImageItemTypes, JpegSizeFromTheFrameHeader) {
    const std::string name = FDir.File("frame.jpg");
    testkit::MustRunTool("convert -size 40x30 xc:red '" + name + "'");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(name);
    // A wrong size is set beforehand, so the expected 40x30 can only come from reading the file.
    item->SetImageSize("1x1");
    item->UpdateFileInfo(true);
    EXPECT_EQ(item->ImageSize(), "40x30");
    double ratio = 0;
    EXPECT_TRUE(item->IsLandscape(ratio));

    // A file that only looks like a JPEG by its name leaves the size unknown.
    const std::string fake = FDir.File("fake.jpg");
    std::ofstream(fake) << "not a picture";
    // The same item is used again while it holds 40x30. The size has to be cleared and not left
    // over from the previous file.
    item->SetFileName(fake);
    item->UpdateFileInfo(true);
    EXPECT_EQ(item->ImageSize(), "");
}

TEST_F(ImageItemTypes, LoadingAndUnloading) {
    const std::string png = FDir.File("wide.png");
    testkit::MustRunTool("convert -size 20x10 xc:blue '" + png + "'");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(png);
    std::string error;
    // Failures are reported through the last argument, not thrown; an empty text means success.
    item->_Load(false, false, true, -1, false, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(item->Graphic()->Width(), 20);
    EXPECT_EQ(item->Graphic()->Height(), 10);
    // Loading also fills in the size text, which had not been set before.
    EXPECT_EQ(item->ImageSize(), "20x10");
    item->Unload();
    EXPECT_TRUE(item->Graphic()->IsEmpty());

    // A preview kept beside the picture is decoded in its place.
    const std::string raw = FDir.File("shot.png");
    testkit::MustRunTool("convert -size 8x8 xc:red '" + raw + "'");
    // The prefix jpg: chooses the format, since the ending .preview names none. The sizes differ,
    // 8x8 against 30x12, so the width tells which file was decoded.
    testkit::MustRunTool("convert -size 30x12 xc:red 'jpg:" + raw + ".preview'");
    item->SetFileName(raw);
    item->Load(false, false, false);
    EXPECT_EQ(item->Graphic()->Width(), 30);
    item->Unload();

    // A broken file leaves a crossed 100 x 100 picture that tells why; it counts as no picture loaded, and
    // unloading forgets it. A missing file leaves the picture empty.
    const std::string broken = FDir.File("broken.png");
    std::ofstream(broken) << "not a picture";
    item->SetFileName(broken);
    item->_Load(false, false, true, -1, false, error);
    EXPECT_NE(error, "");
    // The text drawn for the user and the reported error are one and the same, so the reason is
    // still available after the call returns.
    EXPECT_EQ(item->PlaceholderText(), error);
    EXPECT_EQ(item->Graphic()->Width(), 100);
    // The width alone would suggest a picture. Code that needs real pixels has to ask
    // PictureLoaded, which tells the placeholder apart.
    EXPECT_FALSE(item->PictureLoaded());
    item->Unload();
    EXPECT_EQ(item->PlaceholderText(), "");
    // No such file is written. The variable error still holds the previous message, so the check
    // below also shows that it is replaced.
    item->SetFileName(FDir.File("a.unknownext"));
    item->_Load(false, false, true, -1, false, error);
    EXPECT_EQ(error, "File Missing or no File Read Access");
    EXPECT_TRUE(item->Graphic()->IsEmpty());
    EXPECT_EQ(item->PlaceholderText(), "");
}

TEST_F(ImageItemTypes, SavingInTheFormatOfTheName) {
    const std::string png = FDir.File("in.png");
    testkit::MustRunTool("convert -size 24x16 xc:green '" + png + "'");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(png);
    item->Load(false, false, false);
    const std::string jpeg = FDir.File("out/copy.jpg");
    // Changing the name keeps the loaded pixels. Save then picks the encoder by the new extension,
    // which is how a PNG turns into a JPEG. The name lies in a subfolder that the test does not
    // create itself.
    item->SetFileName(jpeg);
    ASSERT_TRUE(item->Save(0, 0, "", false, false, false, 7));
    // An independent decoder reads what was written.
    EXPECT_NE(testkit::MustRunTool("identify '" + jpeg + "'").find("JPEG 24x16"), std::string::npos);
    // Saving also refreshes what the item knows about its file, so no separate UpdateFileInfo is
    // needed here.
    EXPECT_EQ(item->ImageSize(), "24x16");
    EXPECT_GT(item->FileSize(), 0);

    // An empty picture is read from the file first and let go afterwards.
    auto fresh = MakeOwned<TImageItem>();
    fresh->SetFileName(png);
    // Source and target are the same file, so the pixels must be read completely before the
    // writing starts.
    EXPECT_TRUE(fresh->Save(90, 0, "", false, false, false, 7));
    EXPECT_TRUE(fresh->Graphic()->IsEmpty());

    // A read-only target: the answer to the question (silenced here, so the remembered one) decides.
    std::filesystem::permissions(jpeg, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const std::string before = testkit::ReadFileBytes(jpeg);
    // The first value marks the question as not to be shown again, the second holds the answer
    // used in its place. Without them the save would have to ask, and a test has nobody to answer.
    WriteToRegistry("AskOnce", "IDsaveReadOnly", true);
    WriteToRegistry("AskOnce", "ID_Res_saveReadOnly", mrNo);
    EXPECT_FALSE(item->Save(50, 0, "", false, false, false, 7));
    EXPECT_EQ(testkit::ReadFileBytes(jpeg), before);
    // A refusal must leave both the bytes and the write protection as they were.
    EXPECT_TRUE(WideFileIsReadOnly(jpeg));
    WriteToRegistry("AskOnce", "ID_Res_saveReadOnly", mrYes);
    EXPECT_TRUE(item->Save(50, 0, "", false, false, false, 7));
    EXPECT_NE(testkit::ReadFileBytes(jpeg), before);
    // With yes as the answer the protection is lifted, and it is not put back after the save.
    EXPECT_FALSE(WideFileIsReadOnly(jpeg));
}

TEST_F(ImageItemTypes, SavingHonoursTheFileSizeLimitAndTheTiffCompression) {
    const std::string source = FDir.File("noisy.png");
    // Noise compresses badly, which leaves the encoder a large file to cut down, and the fixed
    // seed repeats the same picture in every run.
    testkit::MustRunTool("convert -seed 3 -size 400x300 xc:gray +noise Random '" + source + "'");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(source);
    item->Load(false, false, false);
    const std::string jpeg = FDir.File("limited.jpg");
    item->SetFileName(jpeg);
    ASSERT_TRUE(item->Save(95, 0, "", false, false, false, 7));
    const auto unlimited = std::filesystem::file_size(jpeg);
    // The second argument is the largest size in bytes. A third of the free size forces the
    // encoder to give up quality, because the check below still demands the full 400x300 pixels.
    ASSERT_TRUE(item->Save(95, int(unlimited / 3), "", false, false, false, 7));
    EXPECT_LE(std::filesystem::file_size(jpeg), unlimited / 3);
    EXPECT_NE(testkit::MustRunTool("identify '" + jpeg + "'").find("JPEG 400x300"), std::string::npos);

    const std::string tiff = FDir.File("packed.tif");
    item->SetFileName(tiff);
    // The last argument chooses the TIFF compression; the other saves here pass 7.
    ASSERT_TRUE(item->Save(0, 0, "", false, false, false, 5)); // Deflate, not the default LZW
    // Error output is joined to the normal output, so warnings from the tool end up in the text
    // searched.
    EXPECT_NE(testkit::MustRunTool("tiffinfo '" + tiff + "' 2>&1").find("Deflate"), std::string::npos);
}

TEST_F(ImageItemTypes, SavingCarriesTheMetadataThroughANewFileAndLinks) {
    InitTifUnit();
    // The destructor closes the TIF unit on each way out of the test, including the early return
    // of a failed assertion.
    struct TTifUnitEnd {
        ~TTifUnitEnd() { DoneTifUnit(); }
    } tifUnitEnd;
    // Quotes a path for the shell. This works for paths without a single quote in them.
    auto q = [](const std::string& path) { return "'" + path + "'"; };
    const std::string folder = FDir.File("pictures");
    std::filesystem::create_directories(folder);
    const std::string picture = folder + "/holiday.jpg";
    testkit::MustRunTool("convert -seed 7 -size 320x240 xc:gray +noise Random -quality 95 " + q(picture));
    // The values are spread over EXIF, XMP and IPTC, so losing one of these blocks would show. The
    // option -overwrite_original keeps the tool from leaving a backup beside the picture, which
    // would upset the file counts below.
    testkit::MustRunTool("exiftool -q -overwrite_original -Make=Maker -Model=M1 -Artist='Ann Lee' "
                         "-DateTimeOriginal='2020:01:02 03:04:05' -XMP-dc:Title='Sea ride' -IPTC:Keywords=sun " +
                         q(picture));
    std::filesystem::permissions(picture, std::filesystem::perms(0640));
    // The link lies outside the pictures folder, so it does not add to the number of files counted
    // there.
    const std::string link = FDir.File("link.jpg");
    std::filesystem::create_symlink(picture, link);

    // Saved through the link: the link stays, the picture behind it takes the new pixels and keeps its
    // metadata and its mode; no temporary file is left.
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(link);
    item->Load(false, false, false);
    ASSERT_EQ(item->Graphic()->Width(), 320);
    const std::string before = testkit::ReadFileBytes(picture);
    // The two true flags ask for the metadata to be carried over, and quality 60 makes sure that
    // the bytes differ from those loaded.
    ASSERT_TRUE(item->Save(60, 0, "", true, true, false, 7));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(testkit::ReadFileBytes(picture), before);
    EXPECT_EQ(std::filesystem::status(picture).permissions() & std::filesystem::perms::all, std::filesystem::perms(0640));
    // Three times -s prints the bare values, one to a line in the order asked for, so the result
    // can be compared as a single text.
    const std::string theirs = testkit::MustRunTool("exiftool -s -s -s -Make -Artist -DateTimeOriginal -XMP-dc:Title "
                                                    "-IPTC:Keywords -ImageWidth " + q(picture));
    EXPECT_EQ(theirs, "Maker\nAnn Lee\n2020:01:02 03:04:05\nSea ride\nsun\n320\n");
    // Counts the folder entries: a result of 1 means that the picture is there alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    // Without the flags nothing is carried.
    ASSERT_TRUE(item->Save(60, 0, "", false, false, false, 7));
    // Tags that are missing print nothing, so an empty text proves that they are gone. The picture
    // has now lost its metadata, which is why it is tagged again before the TIFF is written.
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Artist -XMP-dc:Title " + q(picture)), "");

    // Into a TIFF, which keeps its own main directory: the metadata of another file arrives, the pixels
    // stay those written.
    const std::string tiff = folder + "/copy.tif";
    auto other = MakeOwned<TImageItem>();
    other->SetFileName(tiff);
    // The pixels come from the other item in memory. The TIFF does not exist yet, so there would
    // be nothing to load under its name.
    other->Graphic()->Assign(item->Graphic());
    testkit::MustRunTool("exiftool -q -overwrite_original -Make=Maker -Artist='Ann Lee' -XMP-dc:Title='Sea ride' "
                         "-DateTimeOriginal='2020:01:02 03:04:05' " + q(picture));
    // The first argument names the file that supplies the metadata, separate from the file being
    // written.
    ASSERT_TRUE(other->SaveBase(picture, "", 90, 0, true, true, false, 7, true, true));
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Make -Artist -DateTimeOriginal -XMP-dc:Title " + q(tiff)),
              "Maker\nAnn Lee\n2020:01:02 03:04:05\nSea ride\n");
    const std::string plain = folder + "/plain.tif";
    other->SetFileName(plain);
    ASSERT_TRUE(other->SaveBase(picture, "", 90, 0, false, false, false, 7, true, true));
    // Both files are decoded to raw RGBA before the checksum, so differing tags do not count and
    // just the pixels are compared.
    EXPECT_EQ(testkit::MustRunTool("convert " + q(tiff) + " rgba:- | md5sum"),
              testkit::MustRunTool("convert " + q(plain) + " rgba:- | md5sum"));
    // Both TIFFs go, so that the last count of the folder can again expect a single file.
    std::filesystem::remove(tiff);
    std::filesystem::remove(plain);

    // A save that fails part way (the file size limit stops the write) answers false and leaves the
    // original whole.
    testkit::MustRunTool("exiftool -q -overwrite_original -Artist='Ann Lee' " + q(picture));
    const std::string original = testkit::ReadFileBytes(picture);
    // The size limit set in the child must lie below the size of the picture, or the write might
    // fit and no failure would occur.
    ASSERT_GT(original.size(), 16384u);
    item->SetFileName(picture);
    // The limit applies to a whole process and cannot be raised again without privileges, so the
    // save runs in a child. The child starts with a copy of the memory and finds the item with its
    // pixels already loaded.
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Going over the limit sends SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with an error instead, and that is the path to be tested.
        signal(SIGXFSZ, SIG_IGN);
        // The exit code is turned round: 0 means that Save answered false, as it should. With
        // _exit the child leaves at once, without running destructors or the remaining tests a
        // second time.
        _exit(item->Save(100, 0, "", true, true, false, 7) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to judge, so a crash during the save is caught
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save answered true";
    EXPECT_EQ(testkit::ReadFileBytes(picture), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST(ImageItem, LandscapeFromTheSizeText) {
    // The ratio is width divided by height: 3000x4000 gives 0.75. A square is not landscape, and a
    // text without a usable size answers false with the neutral ratio 1.0.
    const struct {
        const char* Size;
        bool Landscape;
        double Ratio;
    } sizes[] = {{"4000x3000", true, 4000.0 / 3000}, {"3000x4000", false, 0.75}, {"100x100", false, 1.0},
                 {"", false, 1.0}, {"wide", false, 1.0}};
    auto item = MakeOwned<TImageItem>();
    for (const auto& s : sizes) {
        item->SetImageSize(s.Size);
        // No row expects 0, so a call that left its output argument untouched would fail the
        // comparison.
        double ratio = 0;
        EXPECT_EQ(item->IsLandscape(ratio), s.Landscape) << s.Size;
        EXPECT_DOUBLE_EQ(ratio, s.Ratio) << s.Size;
    }
}

} // namespace
} // namespace zf
