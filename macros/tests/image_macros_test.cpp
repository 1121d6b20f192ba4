/*
 * Expands short texts for single pictures and compares the results: file names, picture shape,
 * sequence numbers, metadata lookups and blocks that stay or go with a condition. Expand builds a
 * new parser for each call, so what carries over between calls sits in the item or in global
 * state, namely the counters in _RenameStack and the metadata cached by the image handler. Tests
 * that check counting clear the stack first, and the cache test resets the file by name after
 * rewriting it. Pictures with metadata come from CameraPicture, whose optional second argument
 * holds ExifTool options; other tests just give Item a path.
 */
#include <gtest/gtest.h>

#include "macros/image_macros.h"

#include <thread>

#include "framework/element_tree.h"
#include "imaging/bitmap_graphic.h"
#include "macros/tests/macro_fixture.h"
#include "xmp/schema/value_formatting.h"

namespace zf {
namespace {

using ImageMacros = TMacroTest;

// Passes no options and no remembered answers. The image number "1" is fixed, so the rising
// numbers in the sequence tests come from the counters and not from this argument.
std::string Expand(TImageItem* item, const std::string& text) {
    auto parser = MakeOwned<TScriptedParser>();
    return parser->ExpandMask(item, text, nullptr, nullptr, "1");
}

TEST_F(ImageMacros, FileNameParts) {
    auto item = Item("/photos/2012/IMG_0042.JPG");
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%FileName", "IMG_0042"},        {"%FileExtension", "JPG"},    {"%FileNumber", "0042"},
        {"%FilePath", "/photos/2012"},    {"%FileFolderName", "2012"},  {"%FileDirectoryName", "/photos/2012"},
        {"%FileName.%FileExtension", "IMG_0042.JPG"},
        {"%filename{lowercase=yes}", "img_0042"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(item.get(), c.text), c.expected) << c.text;
    // The batch run names the file it writes.
    item->DataElement()->SetProp("ParserFileName", Variant(std::string("FileName=/out/new.tif")));
    // Once ParserFileName is set, name, extension and folder all come from /out/new.tif, although
    // the item still belongs to /photos/2012/IMG_0042.JPG.
    EXPECT_EQ(Expand(item.get(), "%FileName|%FileExtension|%FileFolderName"), "new|tif|out");
}

TEST_F(ImageMacros, CatalogMarksAndShape) {
    auto item = Item("/photos/a.jpg");
    EXPECT_EQ(Expand(item.get(), "%ImageRating|%ImageIndex|%FirstOnPage|%ImageHasRecipe"), "0|0|0|N");
    item->SetImageSize("4000x6000");
    // With 4000 below 6000 the portrait block keeps its inner text " P", and the landscape block
    // vanishes together with its markers.
    EXPECT_EQ(Expand(item.get(), "%IsPortrait P%/IsPortrait%IsLandscape L%/IsLandscape"), " P");
    EXPECT_EQ(Expand(item.get(), "%ImageWidth x %ImageHeight = %ImageDimensions / %ImageDimension"),
              "4000 x 6000 = 4000x6000 / 4000x6000");
    // 4000:6000 divided by 2000 is 2:3; Kind=maxmin puts the larger side first and gives 3:2.
    EXPECT_EQ(Expand(item.get(), "%ImageAspectRatio|%ImageAspectRatio{Kind=maxmin}"), "2:3|3:2");
    item->SetImageSize("500x500");
    // A square picture counts as portrait, so exactly one of the two blocks remains for it too.
    EXPECT_EQ(Expand(item.get(), "%IsPortrait P%/IsPortrait%IsLandscape L%/IsLandscape"), " P");
    item->SetImageSize("1920x1080");
    // 1920 and 1080 divided by 120 give 16 and 9.
    EXPECT_EQ(Expand(item.get(), "%ImageAspectRatio{Tolerance=0.05}"), "16:9");
    // Only the markers go when a block is kept. The spaces on both sides of each marker stay,
    // hence the double spaces in the result.
    EXPECT_EQ(Expand(item.get(), "A %CatalogLabelsExist B %/CatalogLabelsExist C"), "A  B  C");

    // A loaded picture tells its own size.
    auto loaded = Item(CameraPicture("sized.jpg"));
    // The size is set wrong on purpose: if the expansion still used it, the result would be 1 and
    // not the size of the loaded graphic.
    loaded->SetImageSize("1x1");
    loaded->Load(false, false, false);
    ASSERT_NE(loaded->Graphic(), nullptr);
    EXPECT_EQ(Expand(loaded.get(), "%ImageWidth|%ImageHeight"),
              std::to_string(loaded->Graphic()->Width()) + "|" + std::to_string(loaded->Graphic()->Height()));
    EXPECT_NE(Expand(loaded.get(), "%ImageWidth"), "1");
}

// Each case expands one text for several new pictures and joins the numbers with commas. In the
// first, 5 falls by 1 until the limit 1 has been given, then starts at 5 again. Length pads but
// does not cut, so 123 stays whole at length 2, and "right" puts the filler behind the number, as
// in "7xx". An offset of 0 still starts at 1, and NUMBER without a limit does not restart.
TEST_F(ImageMacros, SequenceNumbers) {
    struct Case {
        const char* text;
        int pictures;
        const char* expected;
    } cases[] = {
        {"%ImageNumber{Offset=5;Increment=-1;Reset=NUMBER,1}", 7, "5,4,3,2,1,5,4"},
        {"%ImageNumber{Offset=1;Length=3}", 3, "001,002,003"},
        {"%ImageNumber{Offset=7;Length=3;Leader=x;right}", 1, "7xx"},
        {"%ImageNumber{Offset=123;Length=2}", 1, "123"},
        {"%ImageNumber{Offset=0}", 2, "1,2"},
        {"%ImageNumber{Reset=PASSES,2}", 5, "1,2,1,2,1"},
        {"%ImageNumber{Reset=NUMBER}", 3, "1,2,3"},
        // All pictures share one photo date: the count runs on.
        {"%ImageNumber{Reset=DATE}", 3, "1,2,3"},
        // Numbers that are no numbers keep their defaults.
        {"%ImageNumber{Offset=abc;Increment=x;Length=?}", 3, "1,2,3"},
        {"%ImageNumber{Id=a;Offset=10}-%ImageNumber{Id=b;Offset=20}", 2, "10-20,11-21"},
    };
    for (const Case& c : cases) {
        // The counters are global, so without this each case would go on from the one before.
        _RenameStack->Clear();
        std::string got;
        for (int n = 0; n < c.pictures; ++n) {
            auto item = Item("/photos/IMG_" + std::to_string(n) + ".jpg");
            // The parentheses are needed: without them the plus would bind first, and every
            // picture after the first would add just a comma.
            got += (n ? "," : "") + Expand(item.get(), c.text);
        }
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST_F(ImageMacros, PreviewLeavesTheCountersAndResetKeepsTheLastNumber) {
    _RenameStack->Clear();
    auto item = Item("/photos/IMG_1.jpg");
    EXPECT_EQ(Expand(item.get(), "%ImageNumber"), "1");
    EXPECT_EQ(Expand(item.get(), "%ImageNumber"), "2");
    // An item named "preview" is shown the next number but does not use it up. Both calls give 3,
    // and the iteration counter stays at 2 from the two counted calls.
    item->SetName("preview");
    EXPECT_EQ(Expand(item.get(), "%ImageNumber"), "3");
    EXPECT_EQ(Expand(item.get(), "%ImageNumber"), "3");
    EXPECT_EQ(_RenameStack->GetProp("iteration").AsInt64(), 2);
    // Reset clears the pass counter but keeps the last number, 2, which "Continuous" needs to go
    // on from.
    _RenameStack->Reset();
    EXPECT_EQ(_RenameStack->GetProp("iteration").AsInt64(), 0);
    EXPECT_EQ(_RenameStack->GetProp("lastnumber").AsInt64(), 2);
    // Each counted picture saved the counters.
    EXPECT_TRUE(std::filesystem::exists(T_RenameStack::FileName()));
}

TEST_F(ImageMacros, ExifBlocksAndLookups) {
    const std::string camera = CameraPicture("camera.jpg");
    const std::string bare = CameraPicture("bare.jpg", "-all=");
    auto withExif = Item(camera);
    auto withoutExif = Item(bare);
    EXPECT_EQ(Expand(withExif.get(), "A %ExifExists B %/ExifExists C"), "A  B  C");
    // A dropped block takes its text and both markers along; the two spaces left are those outside
    // the markers.
    EXPECT_EQ(Expand(withoutExif.get(), "A %ExifExists B %/ExifExists C"), "A  C");
    EXPECT_EQ(Expand(withExif.get(), "A %NotExifExists B %/NotExifExists C"), "A  C");
    EXPECT_EQ(Expand(withExif.get(), "%ExifExists(%exif:Model)%/ExifExists"), "(Canon EOS 5D)");
    // The lookup inside goes with the block, so not even the parentheses remain.
    EXPECT_EQ(Expand(withoutExif.get(), "%ExifExists(%exif:Model)%/ExifExists"), "");
    EXPECT_EQ(Expand(withExif.get(), "%EXIF:model|%exif:Make"), "Canon EOS 5D|Canon");
    // Outside a block, a tag that is not there gives empty text and the macro name does not stay
    // behind.
    EXPECT_EQ(Expand(withoutExif.get(), "[%exif:Model]"), "[]");
}

TEST_F(ImageMacros, GPSMarkersPairOnOneSource) {
    const std::string located = CameraPicture("located.jpg", "-XMP:GPSLatitude=48.5 -XMP:GPSLongitude=9.25");
    // Position in the EXIF only: whatever the XMP says, both markers of a pair decide alike.
    const std::string exifOnly = CameraPicture("exifonly.jpg", "-EXIF:GPSLatitude=10 -EXIF:GPSLatitudeRef=N "
                                                               "-EXIF:GPSLongitude=20 -EXIF:GPSLongitudeRef=E");
    const std::string plain = CameraPicture("plain.jpg");
    const std::string text = "a%GPSExists[in]%/GPSExists%NotGPSExists[out]%/NotGPSExists b";
    EXPECT_EQ(Expand(Item(located).get(), text), "a[in] b");
    EXPECT_EQ(Expand(Item(plain).get(), text), "a[out] b");
    // Either answer is accepted, but exactly one block must remain. If the two pairs judged by
    // different sources, both blocks or neither could appear.
    const std::string mixed = Expand(Item(exifOnly).get(), text);
    EXPECT_TRUE(mixed == "a[in] b" || mixed == "a[out] b") << mixed;
    // The fraction of 9.25 degrees is turned into minutes: 0.25 times 60 is 15.
    EXPECT_EQ(Expand(Item(located).get(), "%ImageHasGPS %ImageGPSLongitude"), "Yes 9° 15'");
    EXPECT_EQ(Expand(Item(plain).get(), "%ImageHasGPS [%ImageGPSLatitude]"), "No []");
}

TEST_F(ImageMacros, XMPLookupsByName) {
    const std::string picture =
        CameraPicture("xmp.jpg", "-IPTC:all= -XMP-dc:Title=Harbour -XMP-dc:Subject=one -XMP-dc:Subject=two -XMP-dc:Subject=three");
    auto item = Item(picture);
    EXPECT_EQ(Expand(item.get(), "%xmp:dc:title"), "Harbour");
    EXPECT_EQ(Expand(item.get(), "%xmp:dc:title{QUALIFIER=x-default}"), "Harbour");
    // ELEMENT counts from 0. An index past the end, such as 99 with three entries, falls back to
    // the whole list joined by commas.
    EXPECT_EQ(Expand(item.get(), "%xmp:dc:subject{ELEMENT=0}"), "one");
    EXPECT_EQ(Expand(item.get(), "%xmp:dc:subject{ELEMENT=99}"), "one,two,three");
    EXPECT_EQ(Expand(item.get(), "%xmp:dc:title{uppercase=yes}"), "HARBOUR");
    // The legacy names read the XMP.
    EXPECT_EQ(Expand(item.get(), "%ImageDescription|%ImageName"), "|");
}

TEST_F(ImageMacros, XMPCameraValuesReadAsTheCatalogueShowsThem) {
    const std::string picture = CameraPicture(
        "values.jpg", "-XMP-exif:FNumber=2.8 -XMP-exif:ExposureTime=1/250 -XMP-exif:FocalLength=50 "
                      "-XMP-exif:ISO=400 -XMP-tiff:XResolution=72 -XMP-exif:FlashFired=True -XMP-dc:Title=Quay");
    auto item = Item(picture);
    EXPECT_EQ(Expand(item.get(), "%xmp:exif:FNumber"), "F2.8");
    // The leading spaces belong to the formatted value, so code that builds file names from it
    // gets them as well.
    EXPECT_EQ(Expand(item.get(), "%xmp:exif:FocalLength"), "  50mm");
    EXPECT_EQ(Expand(item.get(), "%xmp:exif:ExposureTime"), "1/250");
    EXPECT_EQ(Expand(item.get(), "%xmp:exif:ISOSpeedRatings"), "400");
    EXPECT_EQ(Expand(item.get(), "%xmp:tiff:XResolution"), "  72.0");
    EXPECT_EQ(Expand(item.get(), "%xmp:exif:Flash"), ValueCaptionFired);
    // Names written in another case are the same macros; other properties keep their text.
    EXPECT_EQ(Expand(item.get(), "%XMP:EXIF:FNUMBER|%xmp:dc:title"), "F2.8|Quay");
    // A picture whose packet lacks the value gives the empty text, not "Unknown" or "---".
    auto other = Item(CameraPicture("novalues.jpg", "-EXIF:all= -XMP-exif:all= -XMP-dc:Title=Quay"));
    EXPECT_EQ(Expand(other.get(), "[%xmp:exif:FNumber][%xmp:exif:ISOSpeedRatings]"), "[][]");
}

TEST_F(ImageMacros, XMPExistsSeesSidecarsAndPacketsInTheFile) {
    const std::string text = "%XMPExists[xmp]%/XMPExists%NotXMPExists[none]%/NotXMPExists";
    EXPECT_EQ(Expand(Item(CameraPicture("embedded.jpg", "-XMP-dc:Title=Quay")).get(), text), "[xmp]");
    EXPECT_EQ(Expand(Item(CameraPicture("none.jpg", "-XMP:all=")).get(), text), "[none]");
    const std::string withSidecar = CameraPicture("sidecar.jpg", "-XMP:all=");
    // The picture itself has lost its XMP, so only the .xmp file with the same base name can make
    // the block appear.
    testkit::MustRunTool("exiftool -q -o '" + FFiles.File("sidecar.xmp") + "' -XMP-dc:Title=Quay '" + withSidecar + "' 2>&1");
    EXPECT_EQ(Expand(Item(withSidecar).get(), text), "[xmp]");
}

TEST_F(ImageMacros, RegisteringAgainGivesTheSameTable) {
    ASSERT_TRUE(ImageMacroHandler->Initialised());
    const int count = ImageValues->Count();
    // This must stop the test on failure, because the code below reads the entry at index 87.
    ASSERT_GT(count, 87);
    EXPECT_EQ(ImageValues->Items(0)->MacroName(), "%ImageID");
    // Indexes 0 to 86 hold a fixed run of 87 names, and the %exif: names follow from 87 on. Adding
    // a fixed macro shifts these numbers.
    EXPECT_EQ(ImageValues->Items(86)->MacroName(), "%FirstOnPage");
    EXPECT_EQ(ImageValues->Items(87)->MacroName().rfind("%exif:", 0), 0u);
    EXPECT_EQ(ImageValues->FindMacro("%ImageNumber")->LogicalName(), "Sequence Number");
    // A macro without a caption of its own gives its macro name as the logical name.
    EXPECT_EQ(ImageValues->FindMacro("%ImageUDF3")->LogicalName(), "%ImageUDF3");
    // A second registration must neither append entries nor change their order.
    ImageMacroHandler->Initialize(ImageValues);
    EXPECT_EQ(ImageValues->Count(), count);
    EXPECT_EQ(ImageValues->Items(86)->MacroName(), "%FirstOnPage");
    EXPECT_NE(ImageValues->FindMacro("%xmp:dc:title"), nullptr);
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST_F(ImageMacros, CachedMetadataIsReadAgainAfterAReset) {
    const std::string picture = CameraPicture("reset.jpg");
    auto item = Item(picture);
    EXPECT_EQ(Expand(item.get(), "%exif:Model"), "Canon EOS 5D");
    // ExifTool changes the file outside the program, so nothing tells the image handler that its
    // cached tags are stale.
    testkit::MustRunTool("exiftool -q -overwrite_original '-Model=Other One' '" + picture + "' 2>&1");
    // The tag data of the last picture stays cached until the file is reset.
    EXPECT_EQ(Expand(item.get(), "%exif:Model"), "Canon EOS 5D");
    ResetImageHandlerForFile(picture);
    EXPECT_EQ(Expand(item.get(), "%exif:Model"), "Other One");
    // Another picture moves the cache.
    auto other = Item(CameraPicture("other.jpg"));
    EXPECT_EQ(Expand(other.get(), "%exif:Model"), "Canon EOS 5D");
}

TEST_F(ImageMacros, CountersSurviveInTheirFile) {
    _RenameStack->Clear();
    auto item = Item("/photos/IMG_1.jpg");
    EXPECT_EQ(Expand(item.get(), "%ImageNumber{Id=x;Offset=3}"), "3");
    // A second stack starts without these counters, so the values checked below can only come from
    // the file. The Id is appended to the names, giving "lastnumberx" and "iterationx".
    auto stack = MakeOwned<T_RenameStack>();
    stack->Load();
    EXPECT_EQ(stack->GetProp("lastnumberx").AsInt64(), 3);
    EXPECT_EQ(stack->GetProp("iterationx").AsInt64(), 1);
    // "Continuous" goes on from the last number given.
    EXPECT_EQ(Expand(item.get(), "%ImageNumber{Id=x;Continuous}"), "4");
}

TEST_F(ImageMacros, ExpansionsFromSeveralThreads) {
    std::vector<std::string> pictures;
    for (int n = 0; n < 4; ++n) pictures.push_back(CameraPicture("thread" + std::to_string(n) + ".jpg"));
    // The vector gets its full size before the threads start, and each thread writes just its own
    // slot, so no lock is needed here.
    std::vector<std::string> failures(pictures.size());
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while the threads run.
    for (size_t t = 0; t < pictures.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                auto item = Item(pictures[t]);
                // Model and year are the same for all four pictures; the file name is what shows a
                // mix-up between threads.
                const std::string got = Expand(item.get(), "%FileName-%exif:Model-%yyyy");
                const std::string want = "thread" + std::to_string(t) + "-Canon EOS 5D-2013";
                if (got != want) failures[t] = got;
            }
        });
    // All threads must have ended before the slots are read and the locals they refer to go away.
    for (std::thread& thread : threads) thread.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST_F(ImageMacros, SequenceStartsAgainWhenThePhotoDateChanges) {
    _RenameStack->Clear();
    const std::string a = CameraPicture("a.jpg");
    const std::string b = CameraPicture("b.jpg");
    const std::string c = CameraPicture("c.jpg", "'-DateTimeOriginal=2014:01:01 10:00:00'");
    std::string got;
    // The first two share a date and give 10 and 11. The third has another date and starts at 10,
    // and going back to the first changes the date again, so it also gives 10.
    for (const std::string& picture : {a, b, c, a})
        got += Expand(Item(picture).get(), "%ImageNumber{Reset=DATE;Offset=10}") + ",";
    EXPECT_EQ(got, "10,11,10,10,");
    // The stack keeps the date of the last picture counted, here the first one again, as year,
    // month and day without separators.
    EXPECT_EQ(VarToStr(_RenameStack->GetProp("lastdate")), "20130501");
}

} // namespace
} // namespace zf
