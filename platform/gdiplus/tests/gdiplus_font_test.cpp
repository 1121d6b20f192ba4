// Font families (resolution by name against fontconfig, the generic family, styles), fonts, private font
// collections of memory fonts, and string formats.

#include <gtest/gtest.h>

#include "platform/gdiplus/gdiplus_objects.h"
#include "platform/gdiplus/tests/gdiplus_test_canvas.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace zf {
namespace {

using gdiplus_test::TestCanvas;

// Each byte becomes one UTF-16 unit with no decoding, which is right for ASCII only. A UTF-8 name
// with accents would come out as several wrong characters.
std::u16string Wide(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// What fontconfig's own matcher picks for a name.
std::string FcMatchFamily(const std::string& name) {
    // The single quotes keep a name with spaces, such as Times New Roman, one argument of the
    // shell command, so a name must not contain a quote itself. The format asks for the first
    // family name alone, since a font may list several, and adds no line end, so the output can be
    // compared directly.
    return testkit::RunTool("fc-match -f '%{family[0]}' '" + name + "'");
}

// Holds a family for one scope together with the status of its creation, so that tests can check
// failures as well as successes. Used as a temporary, as in Family("X").FStatus, it is created,
// asked and deleted within one statement.
struct Family {
    explicit Family(const std::string& name, GpFontCollection* collection = nullptr) {
        // The converted name is a temporary that lives until the call returns, so the pointer
        // passed is valid for the length of the call only.
        FStatus = GdipCreateFontFamilyFromName(Wide(name).c_str(), collection, &FFamily);
    }
    ~Family() {
        if (FFamily) GdipDeleteFontFamily(FFamily);
    }
    GpStatus FStatus;
    // The initializer runs before the constructor body, so the pointer is null if a failed
    // creation leaves it untouched, and the destructor then has nothing to delete.
    GpFontFamily* FFamily = nullptr;
};

// Ink (any alpha) of a 40-pixel em "Hg" drawn in the family.
int InkPixels(GpFontFamily* family, INT style = FontStyleRegular) {
    // The canvas starts fully transparent, so any alpha found later was put there by the text.
    TestCanvas canvas(200, 80);
    GpFont* font = nullptr;
    // Checked with EXPECT and not ASSERT, because the fatal checks of GoogleTest return without a
    // value and this function has to return a count.
    EXPECT_EQ(Ok, GdipCreateFont(family, 40, style, UnitPixel, &font));
    GpSolidFill* black = nullptr;
    GdipCreateSolidFill(0xff000000, &black);
    const GpRectF rect{0, 0, 200, 80};
    // The length -1 means that the text ends at its terminating zero. The layout rectangle covers
    // the whole canvas, and the null format asks for the default layout.
    EXPECT_EQ(Ok, GdipDrawString(canvas.Graphics(), u"Hg", -1, font, &rect, nullptr, AsBrush(black)));
    GdipDeleteBrush(AsBrush(black));
    GdipDeleteFont(font);
    int ink = 0;
    // Alpha is the top byte, and the comparison adds 0 or 1 for each pixel. A faint edge pixel
    // such as 0x01000000 counts as much as a solid one, so the result measures the extent of the
    // glyphs, not their darkness.
    for (uint32_t p : canvas.Pixels())
        ink += (p >> 24) != 0;
    return ink;
}

TEST(GdiplusFontFamily, WindowsNamesResolveLikeFontconfig) {
    // Metric-compatible aliases come from fontconfig's configuration: compare with its own matcher.
    for (const char* name : {"Arial", "Times New Roman", "Courier New"}) {
        Family family(name);
        ASSERT_EQ(Ok, family.FStatus) << name;
        // The expected name is asked of fontconfig while the test runs, so the test holds on
        // machines with different fonts, as long as both sides read the same configuration.
        EXPECT_EQ(FcMatchFamily(name), family.FFamily->FName) << name;
        // A null collection marks a family that comes from the installed fonts.
        EXPECT_EQ(nullptr, family.FFamily->FCollection);
    }
    // Interface families without a free twin stand for the generic sans-serif family.
    for (const char* name : {"Tahoma", "Segoe UI", "MS Sans Serif", "Verdana", "tahoma"}) {
        Family family(name);
        ASSERT_EQ(Ok, family.FStatus) << name;
        EXPECT_EQ(FcMatchFamily("sans-serif"), family.FFamily->FName) << name;
    }
    // Installed names are found ignoring case, under their own spelling.
    Family mono("dejavu sans MONO");
    ASSERT_EQ(Ok, mono.FStatus);
    EXPECT_EQ("DejaVu Sans Mono", mono.FFamily->FName);
}

TEST(GdiplusFontFamily, MissingFamilyIsNotFoundAndTheGenericFamilyDraws) {
    // Fontconfig's matcher would answer any of these with some font. The lookup by name must not
    // pass such a substitute off as the family asked for, and that includes the generic alias
    // "sans-serif", which is no family of its own.
    for (const char* name : {"No Such Family Zz", "sans-serif", ""}) {
        Family missing(name);
        EXPECT_EQ(FontFamilyNotFound, missing.FStatus) << name;
        // A failed creation hands out no object, which is what lets the destructor of Family tell
        // whether there is something to delete.
        EXPECT_EQ(nullptr, missing.FFamily);
    }
    GpFontFamily* generic = nullptr;
    ASSERT_EQ(Ok, GdipGetGenericFontFamilySansSerif(&generic));
    GpFontFamily* again = nullptr;
    ASSERT_EQ(Ok, GdipGetGenericFontFamilySansSerif(&again));
    EXPECT_EQ(generic, again); // one object for the process
    EXPECT_EQ(FcMatchFamily("sans-serif"), generic->FName);

    // A clone is a separate object even when its source is the shared generic one, so it has its
    // own deletion.
    GpFontFamily* clone = nullptr;
    ASSERT_EQ(Ok, GdipCloneFontFamily(generic, &clone));
    EXPECT_NE(generic, clone);
    // The limit of 100 pixels only tells drawn glyphs from an empty canvas. It says nothing about
    // which face was used.
    EXPECT_GT(InkPixels(clone), 100);
    EXPECT_EQ(Ok, GdipDeleteFontFamily(clone));
    EXPECT_EQ(Ok, GdipDeleteFontFamily(generic)); // deleting the generic family leaves it usable
    // Both variables hold the same pointer, so drawing through this one after the deletion above
    // shows that the shared object is still alive.
    EXPECT_GT(InkPixels(again), 100);

    EXPECT_EQ(InvalidParameter, GdipCreateFontFamilyFromName(nullptr, nullptr, &clone));
    EXPECT_EQ(InvalidParameter, GdipGetGenericFontFamilySansSerif(nullptr));
}

TEST(GdiplusFont, CreationChecksSizeUnitAndStyle) {
    Family sans("DejaVu Sans");
    ASSERT_EQ(Ok, sans.FStatus);
    // The casts give the list a single element type, since combining two flags with | yields an
    // integer and not the enumeration. The last entry asks for decorations alone: underline and
    // strikeout need no face of their own.
    for (INT style : {INT(FontStyleRegular), INT(FontStyleBold), INT(FontStyleItalic),
                      INT(FontStyleBoldItalic), FontStyleUnderline | FontStyleStrikeout}) {
        BOOL available = 0;
        ASSERT_EQ(Ok, GdipIsStyleAvailable(sans.FFamily, style, &available));
        EXPECT_TRUE(available) << style;
    }
    GpFont* font = nullptr;
    // Each of these four calls has one bad argument and is otherwise valid: a size of zero, the
    // display unit, a unit number beyond the last one defined, and no family.
    EXPECT_EQ(InvalidParameter, GdipCreateFont(sans.FFamily, 0, FontStyleRegular, UnitPixel, &font));
    EXPECT_EQ(InvalidParameter, GdipCreateFont(sans.FFamily, 10, FontStyleRegular, UnitDisplay, &font));
    EXPECT_EQ(InvalidParameter, GdipCreateFont(sans.FFamily, 10, FontStyleRegular, 7, &font));
    EXPECT_EQ(InvalidParameter, GdipCreateFont(nullptr, 10, FontStyleRegular, UnitPixel, &font));
    ASSERT_EQ(Ok, GdipCreateFont(sans.FFamily, 9, FontStyleBold, UnitPoint, &font));
    // 9 points on a 96 dpi graphics are 12 pixels; pixel and world sizes are taken as they are.
    EXPECT_FLOAT_EQ(12, FontEmSizeInWorld(*font, 96));
    // A point is 1/72 inch, so the same 9 points give 9 * 192 / 72 = 24 pixels here: the size
    // follows the resolution passed in, not one stored in the font.
    EXPECT_FLOAT_EQ(24, FontEmSizeInWorld(*font, 192));
    EXPECT_EQ(Ok, GdipDeleteFont(font));
    ASSERT_EQ(Ok, GdipCreateFont(sans.FFamily, 9, FontStyleRegular, UnitWorld, &font));
    // The resolution of 192 has no effect on a size in world units. Scaled like points, the 9
    // would have become 24.
    EXPECT_FLOAT_EQ(9, FontEmSizeInWorld(*font, 192));
    GdipDeleteFont(font);
}

// --- private collections -----------------------------------------------------------------------------------

std::vector<char> ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector
    // and no error, which is why tests assert a plausible size before they rely on the font.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The font with every "Liberation" of its names (Macintosh ASCII and Windows UTF-16BE records) renamed to
// "Zuffalotst", so that its family is installed nowhere.
std::vector<char> RenamedLiberationFont(const std::string& file) {
    // The Liberation fonts have to be installed in exactly this directory for the tests that use
    // this function.
    std::vector<char> bytes = ReadFile("/usr/share/fonts/truetype/liberation/" + file);
    // Both words have ten letters. The replacement is written over the original in place, so no
    // offset or length in the font file changes; a word of another length would break the tables.
    const std::string from = "Liberation", to = "Zuffalotst";
    // The first pass looks for plain one-byte letters, the second for the same letters in
    // UTF-16BE, where each is preceded by a zero byte: "L" is 4C in the first and 00 4C in the
    // second, and the pattern grows from 10 to 20 bytes.
    for (int wide = 0; wide <= 1; ++wide) {
        std::string pattern, replacement;
        for (size_t i = 0; i < from.size(); ++i) {
            if (wide) pattern += '\0', replacement += '\0';
            pattern += from[i];
            replacement += to[i];
        }
        // std::copy returns the position just after what it wrote, and the next search starts
        // there, so each occurrence is replaced once and the loop moves forward until the search
        // reaches the end.
        for (auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
             it != bytes.end(); it = std::search(it, bytes.end(), pattern.begin(), pattern.end()))
            it = std::copy(replacement.begin(), replacement.end(), it);
    }
    return bytes;
}

struct Collection {
    Collection() { EXPECT_EQ(Ok, GdipNewPrivateFontCollection(&FCollection)); }
    ~Collection() {
        // The deletion takes the address of the handle, unlike the one for families, and refuses a
        // handle that is null, hence the check.
        if (FCollection) GdipDeletePrivateFontCollection(&FCollection);
    }
    GpFontCollection* FCollection = nullptr;
};

TEST(GdiplusPrivateFonts, MemoryFontIsFoundOnlyThroughItsCollection) {
    const std::vector<char> font = RenamedLiberationFont("LiberationMono-Regular.ttf");
    ASSERT_GT(font.size(), 10000u);
    // Establishes that the name is unknown beforehand, so that finding it later can only be due to
    // the collection.
    EXPECT_EQ(FontFamilyNotFound, Family("Zuffalotst Mono").FStatus);

    // Declared outside the block so that the path is still known once the collection has been
    // destroyed.
    std::string file;
    {
        Collection collection;
        ASSERT_EQ(Ok, GdipPrivateAddMemoryFont(collection.FCollection, font.data(), INT(font.size())));
        // The collection writes the memory font to a file of its own and records the path, one for
        // each font added.
        ASSERT_EQ(1u, collection.FCollection->FFiles.size());
        file = collection.FCollection->FFiles[0];
        EXPECT_TRUE(std::filesystem::exists(file));
        // Read and write for the owner and nothing for anyone else: equality, not a mask, so one
        // extra permission bit fails the test.
        EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                  std::filesystem::status(file).permissions());

        // Declared after the collection and therefore destroyed before it, so the family does not
        // outlive the collection it was found in. The lower-case name shows that lookup in a
        // collection ignores case too.
        Family family("zuffalotst mono", collection.FCollection);
        ASSERT_EQ(Ok, family.FStatus);
        EXPECT_EQ("Zuffalotst Mono", family.FFamily->FName);
        EXPECT_GT(InkPixels(family.FFamily), 100);

        // Not among the installed fonts, nor in another collection; installed families not in this one.
        EXPECT_EQ(FontFamilyNotFound, Family("Zuffalotst Mono").FStatus);
        Collection other;
        EXPECT_EQ(FontFamilyNotFound, Family("Zuffalotst Mono", other.FCollection).FStatus);
        EXPECT_EQ(FontFamilyNotFound, Family("DejaVu Sans", collection.FCollection).FStatus);

        // Drawn in its own face: the same ink as the installed original it was made from.
        Family original("Liberation Mono");
        // Only names were changed in the renamed copy, so the outlines are identical and the
        // counts must match exactly. A substitute face would most likely differ.
        EXPECT_EQ(InkPixels(original.FFamily), InkPixels(family.FFamily));
    }
    EXPECT_FALSE(std::filesystem::exists(file)); // the private copy goes with the collection
}

// Names resolve once for each configuration of fontconfig: fonts installed meanwhile, in the configuration
// fontconfig makes when it rescans, are found by the name that was missing before.
TEST(GdiplusFontFamily, AFamilyInstalledLaterIsFoundOnceFontconfigHasIt) {
    // This first miss matters: it gives the lookup a chance to remember the name as missing, and
    // the later lookup then shows that such an answer does not outlast the configuration it was
    // made for.
    EXPECT_EQ(FontFamilyNotFound, Family("Zuffalotst Mono").FStatus);
    testkit::TempDir dir;
    const std::string file = dir.File("mono.ttf");
    const std::vector<char> font = RenamedLiberationFont("LiberationMono-Regular.ttf");
    // The stream is a temporary, closed at the end of the statement, so the whole font is on disk
    // before fontconfig reads it.
    std::ofstream(file, std::ios::binary).write(font.data(), std::streamsize(font.size()));

    // Takes a reference to the current configuration. Making another one current drops
    // fontconfig's own reference, and without this one the old configuration could be gone when it
    // is to be put back.
    FcConfig* before = FcConfigReference(nullptr);
    // Loads a new configuration without making it current, so the font can be added before any
    // lookup sees it.
    FcConfig* rescanned = FcInitLoadConfigAndFonts();
    ASSERT_NE(rescanned, nullptr);
    ASSERT_TRUE(FcConfigAppFontAddFile(rescanned, reinterpret_cast<const FcChar8*>(file.c_str())));
    ASSERT_TRUE(FcConfigSetCurrent(rescanned));
    FcConfigDestroy(rescanned); // the current configuration holds it now
    Family installed("Zuffalotst Mono");
    // The old configuration is put back before the result is checked, because a failing ASSERT
    // leaves the test at once and would otherwise leave the later tests with the wrong fonts.
    FcConfigSetCurrent(before);
    FcConfigDestroy(before);
    ASSERT_EQ(Ok, installed.FStatus);
    EXPECT_EQ("Zuffalotst Mono", installed.FFamily->FName);
    // With the old configuration current again the name is missing again, so the answer found
    // under the other one was not kept for this one.
    EXPECT_EQ(FontFamilyNotFound, Family("Zuffalotst Mono").FStatus);
}

// The styles of an installed family are listed once for each configuration of fontconfig: a face installed
// meanwhile counts once fontconfig has it in a rescanned configuration.
TEST(GdiplusFontFamily, StylesOfAnInstalledFamilyFollowTheConfiguration) {
    testkit::TempDir dir;
    const std::string boldFile = dir.File("mono-bold.ttf"), regularFile = dir.File("mono.ttf");
    for (const auto& [file, face] : {std::pair{boldFile, "LiberationMono-Bold.ttf"},
                                     std::pair{regularFile, "LiberationMono-Regular.ttf"}}) {
        const std::vector<char> font = RenamedLiberationFont(face);
        ASSERT_GT(font.size(), 10000u);
        std::ofstream(file, std::ios::binary).write(font.data(), std::streamsize(font.size()));
    }
    // Each call builds a fresh configuration with exactly the given files added to the installed
    // fonts. Faces from an earlier call do not carry over, so the second call below has to name
    // the bold file again.
    auto withFaces = [](std::initializer_list<std::string> files) {
        FcConfig* config = FcInitLoadConfigAndFonts();
        for (const std::string& file : files)
            EXPECT_TRUE(FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str())));
        EXPECT_TRUE(FcConfigSetCurrent(config));
        FcConfigDestroy(config); // the current configuration holds it now
    };
    auto available = [](GpFontFamily* family, INT style) {
        BOOL answer = 0;
        EXPECT_EQ(Ok, GdipIsStyleAvailable(family, style, &answer));
        return bool(answer);
    };

    FcConfig* before = FcConfigReference(nullptr);
    withFaces({boldFile});
    Family family("Zuffalotst Mono");
    ASSERT_EQ(Ok, family.FStatus);
    // Asked twice, so that an answer taken from the remembered list of styles is checked as well
    // as the first one, which has to build it.
    for (int ask = 0; ask < 2; ++ask) {
        // A heavy face cannot be made lighter, so regular and italic are missing while only the
        // bold file is known. Bold italic is available because the bold face can be slanted.
        EXPECT_FALSE(available(family.FFamily, FontStyleRegular));
        EXPECT_FALSE(available(family.FFamily, FontStyleItalic));
        EXPECT_TRUE(available(family.FFamily, FontStyleBold));
        EXPECT_TRUE(available(family.FFamily, FontStyleBoldItalic));
    }
    GpFont* font = nullptr;
    // Creating a font applies the same rule as the query: a style without a suitable face is
    // refused, not replaced by a nearby one.
    EXPECT_EQ(FontStyleNotFound, GdipCreateFont(family.FFamily, 10, FontStyleRegular, UnitPixel, &font));

    withFaces({boldFile, regularFile});
    // The family object is the one made before the change. It must look its styles up anew and not
    // keep those it had at creation.
    EXPECT_TRUE(available(family.FFamily, FontStyleRegular));
    // Italic comes from slanting the regular face that is now there, and underline needs no face
    // at all.
    EXPECT_TRUE(available(family.FFamily, FontStyleItalic | FontStyleUnderline));
    ASSERT_EQ(Ok, GdipCreateFont(family.FFamily, 10, FontStyleRegular, UnitPixel, &font));
    GdipDeleteFont(font);

    FcConfigSetCurrent(before);
    FcConfigDestroy(before);
    EXPECT_FALSE(available(family.FFamily, FontStyleBold)); // the family is not installed here
}

TEST(GdiplusPrivateFonts, StylesAreThoseOfTheFacesAdded) {
    Collection collection;
    const std::vector<char> bold = RenamedLiberationFont("LiberationMono-Bold.ttf");
    ASSERT_EQ(Ok, GdipPrivateAddMemoryFont(collection.FCollection, bold.data(), INT(bold.size())));
    Family family("Zuffalotst Mono", collection.FCollection);
    ASSERT_EQ(Ok, family.FStatus);
    // A bold face gives bold and (slanted) bold italic, never the lighter styles.
    const struct {
        INT FStyle;
        bool FAvailable;
    } cases[] = {{FontStyleRegular, false},
                 {FontStyleItalic, false},
                 {FontStyleBold, true},
                 {FontStyleBoldItalic, true},
                 {FontStyleBold | FontStyleUnderline, true}};
    for (const auto& c : cases) {
        BOOL available = 0;
        // The query itself succeeds for unavailable styles too; the answer is in the output value,
        // not in the status.
        ASSERT_EQ(Ok, GdipIsStyleAvailable(family.FFamily, c.FStyle, &available));
        EXPECT_EQ(c.FAvailable, bool(available)) << c.FStyle;
    }
    GpFont* font = nullptr;
    EXPECT_EQ(FontStyleNotFound, GdipCreateFont(family.FFamily, 10, FontStyleRegular, UnitPixel, &font));
    // The bold style has to be given here, since the default of InkPixels is regular, which this
    // family refuses.
    EXPECT_GT(InkPixels(family.FFamily, FontStyleBold), 100);
}

TEST(GdiplusPrivateFonts, RefusesWhatIsNoFont) {
    Collection collection;
    const char junk[] = "this is no font file at all, just text";
    // Bytes that are no font are reported as a file not found, unlike bad arguments, which give
    // InvalidParameter below. The size includes the terminating zero of the text.
    EXPECT_EQ(FileNotFound, GdipPrivateAddMemoryFont(collection.FCollection, junk, INT(sizeof junk)));
    // A refused font leaves no path behind in the collection.
    EXPECT_TRUE(collection.FCollection->FFiles.empty());
    EXPECT_EQ(InvalidParameter, GdipPrivateAddMemoryFont(collection.FCollection, junk, 0));
    EXPECT_EQ(InvalidParameter, GdipPrivateAddMemoryFont(nullptr, junk, INT(sizeof junk)));
    GpFontCollection* none = nullptr;
    // The address of the handle is valid and the handle in it is null, which is refused as well.
    EXPECT_EQ(InvalidParameter, GdipDeletePrivateFontCollection(&none));
}

// --- string formats ----------------------------------------------------------------------------------------

TEST(GdiplusStringFormat, KeepsSettingsAndRefusesBadValues) {
    GpStringFormat* format = nullptr;
    ASSERT_EQ(Ok, GdipCreateStringFormat(StringFormatFlagsNoWrap | StringFormatFlagsNoClip, 0, &format));
    INT flags = 0;
    ASSERT_EQ(Ok, GdipGetStringFormatFlags(format, &flags));
    EXPECT_EQ(StringFormatFlagsNoWrap | StringFormatFlagsNoClip, flags);
    EXPECT_EQ(StringTrimmingCharacter, format->FTrimming); // GDI+'s default
    // Setting flags replaces the whole set and does not add to it: afterwards NoWrap and NoClip
    // are gone and LineLimit stands alone.
    ASSERT_EQ(Ok, GdipSetStringFormatFlags(format, StringFormatFlagsLineLimit));
    GdipGetStringFormatFlags(format, &flags);
    EXPECT_EQ(StringFormatFlagsLineLimit, flags);

    EXPECT_EQ(Ok, GdipSetStringFormatAlign(format, StringAlignmentFar));
    // The valid alignments are 0 to 2, so 3 is the first value above them and -1 the first below.
    EXPECT_EQ(InvalidParameter, GdipSetStringFormatAlign(format, StringAlignment(3)));
    EXPECT_EQ(InvalidParameter, GdipSetStringFormatLineAlign(format, StringAlignment(-1)));
    EXPECT_EQ(Ok, GdipSetStringFormatTrimming(format, StringTrimmingEllipsisPath));
    // EllipsisPath, accepted just before, is the last trimming value at 5, so 6 is the first one
    // out of range.
    EXPECT_EQ(InvalidParameter, GdipSetStringFormatTrimming(format, StringTrimming(6)));

    // One range more than the limit of 32. All are equal, which shows that duplicates are accepted
    // and that only the number counts.
    std::vector<CharacterRange> ranges(33, CharacterRange{0, 1});
    // Starts at a value that no count can have, so a call that reports success without writing the
    // result is noticed.
    INT count = -1;
    EXPECT_EQ(ValueOverflow, GdipSetStringFormatMeasurableCharacterRanges(format, 33, ranges.data()));
    ASSERT_EQ(Ok, GdipSetStringFormatMeasurableCharacterRanges(format, 32, ranges.data()));
    ASSERT_EQ(Ok, GdipGetStringFormatMeasurableCharacterRangeCount(format, &count));
    EXPECT_EQ(32, count);
    // A count of zero clears the ranges and needs no array, whereas the null array with a count of
    // 2 below is refused.
    ASSERT_EQ(Ok, GdipSetStringFormatMeasurableCharacterRanges(format, 0, nullptr));
    GdipGetStringFormatMeasurableCharacterRangeCount(format, &count);
    EXPECT_EQ(0, count);
    EXPECT_EQ(InvalidParameter, GdipSetStringFormatMeasurableCharacterRanges(format, 2, nullptr));
    EXPECT_EQ(Ok, GdipDeleteStringFormat(format));
    EXPECT_EQ(InvalidParameter, GdipCreateStringFormat(0, 0, nullptr));
}

// --- binding -----------------------------------------------------------------------------------------------

TEST(GdiplusTextEntries, AreBoundByName) {
    // Each row gets its text and its address from the same macro argument, so the two cannot drift
    // apart through a typing error.
    const struct {
        const char* FName;
        void* FAddress;
    } entries[] = {
#define ZF_TEXT_ENTRY(name) {#name, reinterpret_cast<void*>(&name)}
        ZF_TEXT_ENTRY(GdipAddPathString),
        ZF_TEXT_ENTRY(GdipCloneFontFamily),
        ZF_TEXT_ENTRY(GdipCreateFont),
        ZF_TEXT_ENTRY(GdipCreateFontFamilyFromName),
        ZF_TEXT_ENTRY(GdipCreateStringFormat),
        ZF_TEXT_ENTRY(GdipDeleteFont),
        ZF_TEXT_ENTRY(GdipDeleteFontFamily),
        ZF_TEXT_ENTRY(GdipDeletePrivateFontCollection),
        ZF_TEXT_ENTRY(GdipDeleteStringFormat),
        ZF_TEXT_ENTRY(GdipDrawString),
        ZF_TEXT_ENTRY(GdipGetGenericFontFamilySansSerif),
        ZF_TEXT_ENTRY(GdipGetStringFormatFlags),
        ZF_TEXT_ENTRY(GdipGetStringFormatMeasurableCharacterRangeCount),
        ZF_TEXT_ENTRY(GdipIsStyleAvailable),
        ZF_TEXT_ENTRY(GdipMeasureCharacterRanges),
        ZF_TEXT_ENTRY(GdipNewPrivateFontCollection),
        ZF_TEXT_ENTRY(GdipPrivateAddMemoryFont),
        ZF_TEXT_ENTRY(GdipSetStringFormatAlign),
        ZF_TEXT_ENTRY(GdipSetStringFormatFlags),
        ZF_TEXT_ENTRY(GdipSetStringFormatLineAlign),
        ZF_TEXT_ENTRY(GdipSetStringFormatMeasurableCharacterRanges),
        ZF_TEXT_ENTRY(GdipSetStringFormatTrimming),
#undef ZF_TEXT_ENTRY
    };
    for (const auto& entry : entries) {
        // Checked separately because a null address would equal the null that an unbound name
        // gives, and the comparison below would then pass for the wrong reason.
        EXPECT_NE(nullptr, entry.FAddress) << entry.FName;
        EXPECT_EQ(entry.FAddress, GdipEntry(entry.FName)) << entry.FName;
    }
}

} // namespace
} // namespace zf
