// The model unit's routines: sync-state codes, remembered passwords, non-picture formats and the supported
// extensions, the rename-rule history, volume readings through the media cache, and the blank thumbnail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/wide_file.h"
#include "imaging/bitmap_formats.h"
#include "model/html_resources.h"
#include "model/image_item.h"
#include "model/model_base.h"
#include "model/tests/fake_volumes.h"
#include "model/tests/model_fixture.h"
#include "model/unit_routines.h"
#include "model/volumes.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/font.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

// Each state is one bit and the stored number is their sum: cvcsDBXmp is 1, the other two make up
// 2 and 4. Bits outside these three are dropped on reading, so 255 is written back as 7 and 8 as
// 0.
TEST(SyncState, StoredForm) {
    const struct {
        int32_t Stored;
        TSyncState State;
        int32_t Written;
    } codes[] = {{0, {}, 0},
                 {1, {cvcsDBXmp}, 1},
                 {6, {cvcsCatLabels, cvcsVersions}, 6},
                 {255, {cvcsDBXmp, cvcsCatLabels, cvcsVersions}, 7},
                 {8, {}, 0}};
    for (const auto& c : codes) {
        EXPECT_TRUE(IntegerToSyncState(c.Stored) == c.State) << c.Stored;
        EXPECT_EQ(SyncStateToInteger(IntegerToSyncState(c.Stored)), c.Written) << c.Stored;
    }
}

// Gives the tests that lean on the model's shared lists and on FDir their own suite name over
// TModelTest.
class Routines : public TModelTest {};

TEST(ThumbGUID, HexTextOfTheFileAndMedium) {
    std::string guid;
    BuildThumbGUID("/pictures/a.jpg", 2, "Card", guid, 77);
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_EQ(guid.find_first_not_of("0123456789ABCDEF"), std::string::npos) << guid;
    // Thumbnails already stored are found again only while the text stays the same.
    EXPECT_EQ(guid, "1FCC6019A4527D30DFA345724A8FBB2E");
    const struct {
        const char* Name;
        int Type;
        const char* Medium;
        int Serial;
    } others[] = {{"/pictures/b.jpg", 2, "Card", 77}, {"/pictures/a.jpg", 1, "Card", 77},
                  {"/pictures/a.jpg", 2, "Disk", 77}, {"/pictures/a.jpg", 2, "Card", 78}};
    // Each row differs from the first call in exactly one input: name, type, medium name or
    // serial. A routine that ignored one of them would fail on that row alone, and two media could
    // then share a thumbnail.
    for (const auto& o : others) {
        std::string other;
        BuildThumbGUID(o.Name, o.Type, o.Medium, other, o.Serial);
        EXPECT_NE(other, guid) << o.Name << o.Type << o.Medium << o.Serial;
    }
    // The item has to reach the same text from its own properties as the direct call does.
    // BuildThumbGUID takes the type as a plain number, hence the cast of 2.
    auto item = MakeOwned<TImageItem>();
    item->SetFileName("/pictures/a.jpg");
    item->SetMediumName("Card");
    item->SetMediumSerial(77);
    item->SetMediumType(static_cast<TMediumType>(2));
    EXPECT_EQ(item->ThumbGUID(), guid);
}

TEST_F(Routines, RememberedPasswords) {
    PasswordList->SetValues("portfolio", "Secret");
    // Letter case does not count: "Secret" is stored and "sECRET" is accepted.
    EXPECT_TRUE(RequestPassword("portfolio", "sECRET", "", ""));
    // Nothing is stored under this name, yet an empty second argument is enough for a yes.
    EXPECT_TRUE(RequestPassword("unknown", "", "", ""));
}

TEST_F(Routines, NonPictureFormatsComeAndGo) {
    // Counted before anything is registered, so the later checks hold whatever number of picture
    // formats the kit brings.
    const int pictures = SupportedExtensions->Count();
    NonImageExtensions->Add(".MTS");
    NonImageExtensions->Add(".PDF");
    // A movie with its own plug-in keeps it: it shows the thumbnail its camera stored.
    NonImageExtensions->Add(".MOV");
    RegisterNonImageFormats();
    // The second call is deliberate: registering again must not list an extension twice.
    RegisterNonImageFormats();
    // Three extensions were added but the count grows by two, since .MOV was already among the
    // supported ones.
    EXPECT_EQ(SupportedExtensions->Count(), pictures + 2);
    // The lookup ignores case: the list holds ".MTS", the file name ends in ".mts".
    TvxBitmapFormat* format = vxBitmapFormats->FormatForFileName("clip.mts");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->ID(), NonImageFormatID);
    EXPECT_EQ(format->Title(), "Supported Non Image Format (*.MTS)");
    EXPECT_TRUE(IsSupportedNonImageFile("/v/clip.mts"));
    ASSERT_NE(vxBitmapFormats->FormatForFileName("clip.mov"), nullptr);
    EXPECT_EQ(vxBitmapFormats->FormatForFileName("clip.mov")->BitmapClass()->ClassName, "TvxMOVBitmap");
    // Having its own bitmap class does not take a movie out of the non-picture files; the answer
    // follows the extension list.
    EXPECT_TRUE(IsSupportedNonImageFile("/v/clip.mov"));

    // Only what the registration added goes away. The .MOV format belongs to its plug-in and has
    // to survive, as the last lookup checks.
    UnRegisterNonImageFormats();
    EXPECT_EQ(SupportedExtensions->Count(), pictures);
    EXPECT_EQ(vxBitmapFormats->FormatForFileName("clip.mts"), nullptr);
    EXPECT_NE(vxBitmapFormats->FormatForFileName("clip.mov"), nullptr);

    // A format may be registered and still be kept out of the supported extensions: after the
    // rebuild .THM is missing although the kit knows it.
    vxBitmapFormats->RegisterFormat("Thumbnail", ".thm", TvxBitmap32::StaticClass(), nullptr, 0);
    RebuildSupportedExtensions();
    EXPECT_EQ(SupportedExtensions->IndexOf(".THM"), -1);
}

TEST_F(Routines, RenameRuleHistory) {
    // The history is written to disk by LogRenameRule, so its folder has to exist first.
    std::filesystem::create_directories(std::filesystem::path(RenameRulesFile).parent_path());
    auto list = MakeOwned<TStringList>();
    // Filled newest first: %rule19 lands at index 0 and %rule1 at index 18.
    for (int i = 19; i >= 1; --i) list->Add("%rule" + std::to_string(i));
    // The list is full at 19 entries. The new rule goes in front and the oldest, %rule1, falls off
    // the end, which leaves %rule2 at index 18.
    LogRenameRule(list.get(), "%new");
    ASSERT_EQ(list->Count(), 19);
    EXPECT_EQ(list->Strings(0), "%new");
    EXPECT_EQ(list->Strings(18), "%rule2");
    // Index 2 now holds %rule18, after %new and %rule19. Using a known rule again moves it to the
    // front instead of adding a copy, so the count stays at 19.
    LogRenameRule(list.get(), list->Strings(2));
    EXPECT_EQ(list->Count(), 19);
    EXPECT_EQ(list->Strings(0), "%rule18");
    EXPECT_EQ(list->Strings(1), "%new");
    auto saved = MakeOwned<TStringList>();
    // The file is stored under the rules file's name with its extension changed to .TXT, and it
    // must hold the list exactly as it stands in memory.
    saved->LoadFromFile(WideChangeFileExt(RenameRulesFile, ".TXT"));
    EXPECT_EQ(saved->Text(), list->Text());

    // A rule without a percent sign is not recorded, so the front entry stays as it was.
    LogRenameRule(list.get(), "no placeholder");
    EXPECT_EQ(list->Strings(0), "%rule18");
    // A missing list must be tolerated; the check is simply that the call returns.
    LogRenameRule(nullptr, "%x");
}

TEST(Volumes, ReadingsGoThroughTheMediaCache) {
    TFakeVolumes volumes;
    volumes.Mount({"/", "ext4", "/dev/sda1", 8, 1}, Volume("SYSTEM", 0x11112222, "ext4", mtFixed, 100, 50));
    TVolumeInfo info;
    // The switch is global and outlives this test, so it is turned off again below, before the
    // lookups that must not be answered from the cache.
    SetUseMediaCache(true);
    EXPECT_TRUE(VolumeInformation("/a/b.jpg", info, false));
    EXPECT_TRUE(VolumeInformation("/c/d.jpg", info, false));
    // Both files lie on the "/" mount, so the second question is answered from the cache and the
    // count stays at one.
    EXPECT_EQ(volumes.Readings, 1);
    EXPECT_EQ(info.Path, "/");
    // Sizes that were not read are read once more.
    EXPECT_TRUE(VolumeInformation("/a/b.jpg", info, true));
    EXPECT_EQ(info.FreeSpace, 50);
    EXPECT_EQ(volumes.Readings, 2);

    // A failed reading (no serial number) is stored but never answered from: the medium is asked again.
    volumes.Mount({"/media/card", "vfat", "/dev/sdb1", 8, 17}, Volume("CARD", 1, "vfat", mtSwapable));
    volumes.Unreadable = true;
    // The card's path also lies below "/", which is cached by now. The failure shows that the
    // deeper mount is the one asked.
    EXPECT_FALSE(VolumeInformation("/media/card/x.jpg", info, false));
    volumes.Unreadable = false;
    EXPECT_TRUE(VolumeInformation("/media/card/x.jpg", info, false));
    EXPECT_EQ(GetMediumName("/media/card/x.jpg"), "CARD");
    EXPECT_EQ(GetMediumSerial("/media/card/x.jpg"), 1);
    SetUseMediaCache(false);
    // A path that belongs to no mount gives an empty name and serial 0 rather than an error.
    EXPECT_EQ(GetMediumName(""), "");
    EXPECT_EQ(GetMediumSerial("//server/share/x.jpg"), 0);
}

TEST(Volumes, UNCNames) {
    TFakeVolumes volumes;
    // For a network mount the device is the share's name, and that is what a UNC name is matched
    // against.
    volumes.Mount({"/mnt/nas", "cifs", "//nas/share", 0, 0});
    const struct {
        const char* Name;
        const char* Local;
    } names[] = {{"/home/a.jpg", "/home/a.jpg"},
                 {"//nas/share/x/a.jpg", "/mnt/nas/x/a.jpg"},
                 {"\\\\NAS\\share\\a.jpg", "/mnt/nas/a.jpg"},
                 {"//other/share/a.jpg", "//other/share/a.jpg"},
                 {"//nas/share/folder/", "//nas/share/folder/"},
                 {"a.jpg", "a.jpg"}};
    // The share part is replaced by the mount folder: "//nas/share/x/a.jpg" becomes "/mnt/nas"
    // plus "/x/a.jpg". Backslashes and upper case match as well. A share that is not mounted, a
    // name ending in a slash and a plain local name come back unchanged.
    for (const auto& n : names) EXPECT_EQ(UNCFileName(n.Name), n.Local) << n.Name;
    EXPECT_EQ(VolumeDrive("//nas/share/a.jpg"), "/mnt/nas");
    // Without a mount to stand for it, the share itself is the drive.
    EXPECT_EQ(VolumeDrive("//other/share/a.jpg"), "//other/share");
}

// The drive is the mount that holds the path's real location: links anywhere in it are followed, a part that is
// not there yet is taken as written.
TEST(Volumes, DriveOfAPathThroughLinks) {
    namespace fs = std::filesystem;
    testkit::TempDir tmp;
    // The temporary folder may itself be reached through a link. The answers are real locations,
    // so the expected paths have to be resolved too.
    const fs::path root = fs::canonical(tmp.Path());
    const fs::path card = root / "card";
    fs::create_directories(card / "DCIM");
    std::ofstream(card / "DCIM" / "a.jpg") << "x";
    fs::create_directory_symlink(card / "DCIM", root / "shortcut");
    fs::create_symlink(card / "DCIM" / "a.jpg", root / "picture.jpg");
    // The target does not exist and would lie outside the card, so this link counts for "/".
    fs::create_symlink(root / "nowhere", root / "dangling.jpg");
    fs::create_symlink(root / "card", root / "back");
    TFakeVolumes volumes;
    volumes.Mount({"/", "ext4", "/dev/sda1", 0, 0});
    // The card is mounted inside "/", so both mounts contain its files and the deeper one has to
    // win.
    volumes.Mount({card.string(), "vfat", "/dev/sdb1", 0, 0});
    const std::string r = root.string(), c = card.string();
    const struct {
        std::string Path, Drive;
    } cases[] = {
        {c + "/DCIM/a.jpg", c},
        {c + "/DCIM/test.jpg", c},
        {r + "/shortcut/test.jpg", c},
        {r + "/shortcut", c},
        {r + "/shortcut/", c},
        {r + "/picture.jpg", c},
        {r + "/dangling.jpg", "/"},
        {r + "/back/DCIM/a.jpg", c},
        {r + "/back/missing/deeper/x.jpg", c},
        {c + "/DCIM/../DCIM/test.jpg", c},
        {r + "/shortcut/..", c},
        {r + "/shortcut/.", c},
        {r + "/cardboard/x.jpg", "/"},
        {r + "/test.jpg", "/"},
        {c + "/DCIM//a.jpg", c},
        {r + "//shortcut//test.jpg", c},
        {"/test.jpg", "/"},
    };
    // The telling cases are those where the text alone misleads. "shortcut/.." is the parent of
    // the link's target, so it is the card and not the root folder. "cardboard" begins with the
    // letters of "card" but is another folder, so it belongs to "/". In
    // "back/missing/deeper/x.jpg" the link is followed first and the missing rest is appended to
    // the card.
    for (const auto& k : cases) EXPECT_EQ(VolumeDrive(k.Path), k.Drive) << k.Path;
}

TEST(Volumes, TheSystemsOwnVolume) {
    TVolumeInfo info;
    // No fake volumes here: the real system is asked, so the checks compare readings with each
    // other and not with fixed values.
    ASSERT_TRUE(GetVolumeInfo(testing::TempDir(), info, true));
    EXPECT_FALSE(info.Path.empty());
    EXPECT_FALSE(info.FileSystem.empty());
    EXPECT_GE(info.TotalSize, info.FreeSpace);
    EXPECT_GE(info.FreeSpace, 0);
    // The quick readings without sizes that follow give the same volume and never sizes kept from before;
    // sizes asked for again are read again.
    for (int i = 0; i < 2; ++i) {
        // A fresh record on each pass, so that sizes left in an earlier one cannot pass for an
        // answer. A size of -1 means it was not read.
        TVolumeInfo quick;
        ASSERT_TRUE(GetVolumeInfo(testing::TempDir(), quick, false));
        EXPECT_EQ(quick.Path, info.Path);
        EXPECT_EQ(quick.FileSystem, info.FileSystem);
        EXPECT_EQ(quick.VolumeName, info.VolumeName);
        EXPECT_EQ(quick.Serial, info.Serial);
        EXPECT_EQ(quick.ReadOnly, info.ReadOnly);
        EXPECT_EQ(quick.TotalSize, -1);
        EXPECT_EQ(quick.FreeSpace, -1);
    }
    TVolumeInfo sized;
    ASSERT_TRUE(GetVolumeInfo(testing::TempDir(), sized, true));
    // The total must repeat exactly, while free space may change between two readings and is only
    // checked for its sign.
    EXPECT_EQ(sized.TotalSize, info.TotalSize);
    EXPECT_GE(sized.FreeSpace, 0);
}

TEST_F(Routines, BlankThumbnail) {
    std::string size;
    // Without a folder nothing is stored: the name is empty and the size text reads "0x0".
    EXPECT_EQ(StoreBlankThumb("", size, 16, 0xFF336699), "");
    EXPECT_EQ(size, "0x0");
    const std::string name = StoreBlankThumb(FDir.File(""), size, 16, 0xFF336699);
    EXPECT_EQ(name, FDir.File("tmbBlank.png"));
    EXPECT_EQ(size, "16x16");
    // An outside tool reads the file, so the check does not rest on the kit's own PNG code.
    const std::string check = testkit::MustRunTool("pngcheck -v '" + name + "'");
    EXPECT_NE(check.find("16 x 16"), std::string::npos) << check;
}

TEST(CrossImage, LinesOfTheText) {
    const struct {
        const char* Text;
        double PerLine;
        std::vector<std::string> Lines;
    } cases[] = {{"abcdefg", 0, {"abcdefg"}},
                 {"abcdefg", 3.7, {"abc", "def", "g"}},
                 {"abc", 0.4, {"a", "b", "c"}},
                 {"\xC3\xA9t\xC3\xA9!", 2, {"\xC3\xA9t", "\xC3\xA9!"}},
                 {"", 5, {}}};
    // The width counts characters, not bytes, and is cut to a whole number: 3.7 gives lines of
    // three. 0 means no breaking, while 0.4 still yields one character a line. The accented
    // letters take two bytes each and must not be split, so two characters make three bytes here.
    // An empty text gives no lines at all, not one empty line.
    for (const auto& c : cases) EXPECT_EQ(CrossImageLines(c.Text, c.PerLine), c.Lines) << c.Text << c.PerLine;
}

TEST(CrossImage, RedCrossAndTextOnWhite) {
    VxKitInit();
    VxKitInitGdiPlus();
    {
        // The bitmap lives in an inner block so that it is gone before the kit's GDI+ part is shut
        // down.
        auto bitmap = MakeOwned<TvxBitmap32>();
        CrossImage(bitmap.get(), 160, 160, "The picture could not be read (42)");
        ASSERT_EQ(bitmap->Width(), 160);
        ASSERT_EQ(bitmap->Height(), 160);
        auto pixel = [&](int x, int y) { return bitmap->Bits()[y * 160 + x]; };
        // Red ink on white: red stays full, green and blue drop.
        auto reddish = [](uint32_t c) { return ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0xE0; };
        // The three points lie on the cross: (80, 80) and (120, 120) on the falling diagonal, (40,
        // 119) on the rising one, where x + y is about 160. The two white points after them are
        // far from both.
        EXPECT_TRUE(reddish(pixel(80, 80)));
        EXPECT_TRUE(reddish(pixel(40, 119)));
        EXPECT_TRUE(reddish(pixel(120, 120)));
        EXPECT_EQ(pixel(150, 80), 0xFFFFFFFFu);
        EXPECT_EQ(pixel(10, 100), 0xFFFFFFFFu);
        // The text stands in the top rows, away from the diagonals.
        int ink = 0;
        // Columns 40 to 119 of the top 30 rows stay at least 11 pixels away from both diagonals,
        // so ink counted here comes from the text.
        for (int y = 0; y < 30; ++y)
            for (int x = 40; x < 120; ++x)
                if (std::abs(x - y) > 3 && std::abs(160 - x - y) > 3 && pixel(x, y) != 0xFFFFFFFFu) ++ink;
        EXPECT_GT(ink, 20);
    }
    VxKitDoneGdiPlus();
}

// Text routines the scripts call, drawn on the kit's canvas.
class TextRoutines : public ::testing::Test {
protected:
    // The kit is started once for the whole suite. The tests keep their bitmaps and fonts as
    // locals, so these are released before the shutdown that follows the last test.
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
    static void TearDownTestSuite() { VxKitDoneGdiPlus(); }

    // The smallest rectangle around every pixel that is not background; empty when there is none.
    static TRect Ink(TvxBitmap* bitmap, TvxColor background) {
        // Starts inside out, so the first pixel found sets all four sides. Right and Bottom are
        // exclusive. With no ink the box stays as it is here, with Left equal to the bitmap's
        // width and Right at -1, and callers test for that.
        TRect box{bitmap->Width(), bitmap->Height(), -1, -1};
        for (int y = 0; y < bitmap->Height(); ++y)
            for (int x = 0; x < bitmap->Width(); ++x)
                if (bitmap->Bits()[y * bitmap->Width() + x] != background) {
                    box.Left = std::min(box.Left, x);
                    box.Top = std::min(box.Top, y);
                    box.Right = std::max(box.Right, x + 1);
                    box.Bottom = std::max(box.Bottom, y + 1);
                }
        return box;
    }
    // An opaque white bitmap whose canvas fills in solid black, so text drawn on it shows up as
    // Ink against 0xFFFFFFFF. The caller owns it.
    static Owned<TvxBitmap> White(int width, int height) {
        auto bitmap = MakeOwned<TvxBitmap>();
        bitmap->SetSize(width, height);
        bitmap->Clear(0xFFFFFFFF);
        bitmap->Canvas()->Fill()->SetStyle(vxBrushSolid);
        bitmap->Canvas()->Fill()->SetSolidColor(0xFF000000);
        return bitmap;
    }
};

TEST_F(TextRoutines, CharactersOfAverageWidth) {
    auto font = MakeOwned<TvxFont>();
    font->SetSize(12);
    // The same font object is used at 12 and then 24 points; only the order of the results is
    // checked, because the exact numbers depend on the font.
    const int narrow = CalculateTextLength(300, font.get());
    font->SetSize(24);
    const int wide = CalculateTextLength(300, font.get());
    EXPECT_GT(narrow, 0);
    EXPECT_LT(wide, narrow); // a larger font fits fewer
    EXPECT_EQ(CalculateTextLength(0, font.get()), 0);
    EXPECT_GT(CalculateTextLength(300, nullptr), 0); // the kit's default font
}

TEST_F(TextRoutines, ATextIsCentredAcrossTheRectangle) {
    auto bitmap = White(200, 60);
    const TRect rect{20, 10, 180, 60};
    // The rectangle runs from 20 to 180, so the ink should centre on 100. The top of 5 counts from
    // the rectangle as well, which puts the text at row 15 or lower.
    const int x = CenterText(bitmap->Canvas(), "Centre", 5, rect);
    const TRect ink = Ink(bitmap.get(), 0xFFFFFFFF);
    ASSERT_LT(ink.Left, ink.Right) << "nothing drawn";
    // The answer is the text's offset from the rectangle's left edge, and the ink sits there.
    EXPECT_NEAR(ink.Left, rect.Left + x, 3);
    EXPECT_NEAR((ink.Left + ink.Right) / 2.0, (rect.Left + rect.Right) / 2.0, 4);
    EXPECT_GE(ink.Top, rect.Top + 5);
}

TEST_F(TextRoutines, LinesOneBelowTheOther) {
    auto lines = MakeOwned<TStringList>();
    lines->Add("one");
    lines->Add("two two");
    lines->Add("three");
    const TRect rect{0, 0, 200, 200};
    {
        // A negative top centres the block vertically.
        auto bitmap = White(200, 200);
        // The answer is the position below the last line. A line is taller than its letters, so it
        // may lie well past the ink but has to stay inside the rectangle.
        const int below = CenterTextOnCanvas(bitmap->Canvas(), lines.get(), -1, rect);
        const TRect ink = Ink(bitmap.get(), 0xFFFFFFFF);
        ASSERT_LT(ink.Top, ink.Bottom);
        EXPECT_NEAR(ink.Top, 200 - ink.Bottom, 8);
        EXPECT_GT(below, ink.Bottom - 4);
        EXPECT_LT(below, 200);
    }
    {
        // Starting at the bottom draws nothing.
        auto bitmap = White(200, 200);
        EXPECT_EQ(CenterTextOnCanvas(bitmap->Canvas(), lines.get(), 200, rect), 200);
        // Ink leaves Left at the bitmap's width, 200, when it finds nothing.
        EXPECT_GT(Ink(bitmap.get(), 0xFFFFFFFF).Left, 199);
    }
    {
        // Lines that run past the bottom are cut there.
        auto bitmap = White(200, 200);
        // The rectangle is 20 high on a bitmap of 200, so a line that was not cut would leave ink
        // below row 20.
        CenterTextOnCanvas(bitmap->Canvas(), lines.get(), 0, TRect{0, 0, 200, 20});
        EXPECT_LE(Ink(bitmap.get(), 0xFFFFFFFF).Bottom, 20);
    }
    auto none = MakeOwned<TStringList>();
    auto bitmap = White(10, 10);
    // With no lines or no canvas the given top comes back unchanged, so a caller can go on from
    // the answer.
    EXPECT_EQ(CenterTextOnCanvas(bitmap->Canvas(), none.get(), 3, rect), 3);
    EXPECT_EQ(CenterTextOnCanvas(nullptr, lines.get(), 3, rect), 3);
}

TEST_F(TextRoutines, AWatermarkIsTextOnADarkBand) {
    auto picture = White(240, 120);
    ApplyWatermark(picture.get(), "Sample");
    ASSERT_EQ(picture->Width(), 240);
    ASSERT_EQ(picture->Height(), 120);
    auto pixel = [&](int x, int y) { return picture->Bits()[y * 240 + x]; };
    // The corners lie outside the band and read opaque black, although the picture started out
    // white.
    EXPECT_EQ(pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(pixel(239, 119), 0xFF000000u);
    EXPECT_EQ(pixel(2, 60), 0xFF1F1F1Fu); // the band across the middle, beside the text
    // The text lies inside the band.
    int ink = 0;
    // Whatever is neither of the two background colours counts as text, and it has to stay within
    // 20 rows of the middle row, 60.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x)
            if (pixel(x, y) != 0xFF000000u && pixel(x, y) != 0xFF1F1F1Fu) {
                ++ink;
                EXPECT_NEAR(y, 60, 20);
            }
    EXPECT_GT(ink, 20);

    // A text wider than the picture shrinks its font, down to 8 points at most.
    auto narrow = White(60, 40);
    ApplyWatermark(narrow.get(), "A long watermark text");
    // The picture keeps its own width; it is not widened to make room for the text.
    EXPECT_EQ(narrow->Width(), 60);
}

TEST_F(TextRoutines, ReleasingABitmapLetsGoOfItsPixels) {
    auto bitmap = White(30, 20);
    // Only the pixels go: the object itself remains with its owner and reports 0 by 0.
    ReleaseBitmap(bitmap.get());
    EXPECT_EQ(bitmap->Width(), 0);
    EXPECT_EQ(bitmap->Height(), 0);
    ReleaseBitmap(nullptr);
}

TEST_F(Routines, JpegsInsideAStream) {
    // Two pictures of a few kilobytes from an independent encoder, behind and between other bytes.
    const std::string first = FDir.File("first.jpg"), second = FDir.File("second.jpg");
    testkit::MustRunTool("convert -size 64x64 plasma:red-blue -quality 95 '" + first + "'");
    testkit::MustRunTool("convert -size 48x80 plasma:green-yellow -quality 95 '" + second + "'");
    const std::string a = testkit::ReadFileBytes(first), b = testkit::ReadFileBytes(second);
    ASSERT_GT(a.size(), 1024u);
    ASSERT_GT(b.size(), 1024u);
    const std::string prefix(300, 'x');
    // 300 filler bytes, the first picture, the 7 bytes of "between", the second picture, then 50
    // zero bytes.
    const std::string data = prefix + a + "between" + b + std::string(50, '\0');
    auto stream = MakeOwned<TMemoryStream>();
    stream->Write(data.data(), static_cast<int64_t>(data.size()));
    // An odd position that the search has to restore. It must not shift the results either, as
    // offsets count from the start of the stream.
    stream->SetPosition(17);

    auto resources = MakeOwned<THTMLResources>();
    ASSERT_TRUE(EnumJpegsInStream(stream.get(), resources.get(), 0));
    EXPECT_EQ(stream->Position(), 17);
    ASSERT_EQ(resources->Count(), 2);
    // Each resource is named after the offset where its picture begins, so the first is "300" and
    // the second 300 plus the first picture's size plus 7.
    EXPECT_EQ(resources->Items(0)->Name(), std::to_string(prefix.size()));
    EXPECT_EQ(resources->Items(1)->Name(), std::to_string(prefix.size() + a.size() + 7));
    // Exact sizes show that each picture ends at its own last byte, without the filler that
    // follows it.
    EXPECT_EQ(resources->Items(0)->Stream()->Size(), static_cast<int64_t>(a.size()));
    EXPECT_EQ(resources->Items(1)->Stream()->Size(), static_cast<int64_t>(b.size()));
    const std::string copy = FDir.File("copy.jpg");
    resources->Items(1)->Stream()->SaveToFile(copy);
    EXPECT_EQ(testkit::ReadFileBytes(copy), b);

    auto none = MakeOwned<THTMLResources>();
    // The search starts 40 bytes before the end, inside the 50 zero bytes, so there is no picture
    // left to find.
    EXPECT_FALSE(EnumJpegsInStream(stream.get(), none.get(), static_cast<int32_t>(data.size() - 40)));
    EXPECT_EQ(none->Count(), 0);
}

} // namespace
} // namespace zf
