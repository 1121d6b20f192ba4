/*
 * Checks the routines that make, clean, test, match and expand file names, mostly through tables
 * of input and expected output. The tests for unique and long names need real files, so they share
 * a fixture that lays them out in a temporary folder; the others work on text alone. UNC names are
 * resolved against a mount table parsed from a literal, which keeps those cases independent of
 * what the machine has mounted. One test changes the current folder of the whole process and has
 * to put it back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/wide_file.h"
#include "helpers/files/drives.h"
#include "helpers/files/file_names.h"
#include "rtl/exceptions.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// A folder in which the cases lay out the files they need.
class FileNamesFolder : public ::testing::Test {
protected:
    std::string Name(const std::string& name) const { return FTemp.File(name); }
    void Touch(const std::string& name) const { testkit::WriteFileBytes(Name(name), "x"); }
    // Empties the folder but keeps the folder itself, so one test can run many cases under the
    // same path.
    void Clear() const {
        for (const fs::directory_entry& entry : fs::directory_iterator(FTemp.Path()))
            fs::remove_all(entry.path());
    }

    testkit::TempDir FTemp;
};

using UniqueFileNames = FileNamesFolder;

TEST_F(UniqueFileNames, NumbersOnFromTheFirstFreeCounter) {
    // Existing names the files laid out before the call. The extension type decides where the
    // counter goes: with mdetAllParts the extension starts at the first dot, giving
    // archive(001).tar.gz, with mdetLastPart at the last one, giving archive.tar(001).gz. For
    // .profile the whole name is extension, so the counter comes first. A counter already at the
    // end of the stem is read and raised: photo(7).jpg with length 3 gives 7 + 1 = 8, padded to
    // 008. Text between the marks that is not plain digits stays, and a new counter follows it.
    struct Case {
        std::vector<std::string> Existing;
        std::string Asked;
        int NumberLength;
        std::string Pre;
        std::string Post;
        TMultiDottedExtensionType ExtType;
        std::string Expected;
    } cases[] = {
        {{}, "photo.jpg", 3, "(", ")", mdetAllParts, "photo.jpg"}, // a free name is its own answer
        {{"photo.jpg"}, "photo.jpg", 3, "(", ")", mdetAllParts, "photo(001).jpg"},
        {{"photo.jpg", "photo(001).jpg"}, "photo.jpg", 3, "(", ")", mdetAllParts, "photo(002).jpg"},
        {{"photo(001).jpg"}, "photo(001).jpg", 3, "(", ")", mdetAllParts, "photo(002).jpg"}, // counts on
        {{"photo(041).jpg"}, "photo(041).jpg", 3, "(", ")", mdetAllParts, "photo(042).jpg"},
        {{"photo(7).jpg"}, "photo(7).jpg", 3, "(", ")", mdetAllParts, "photo(008).jpg"},
        {{"photo(999).jpg"}, "photo(999).jpg", 3, "(", ")", mdetAllParts, "photo(1000).jpg"}, // one digit
                                                                                              // more
        {{"archive.tar.gz"}, "archive.tar.gz", 3, "(", ")", mdetAllParts, "archive(001).tar.gz"},
        {{"archive.tar.gz"}, "archive.tar.gz", 3, "(", ")", mdetLastPart, "archive.tar(001).gz"},
        {{"archive(001).tar.gz"}, "archive(001).tar.gz", 3, "(", ")", mdetAllParts, "archive(002).tar.gz"},
        {{"README"}, "README", 3, "(", ")", mdetAllParts, "README(001)"},
        {{".profile"}, ".profile", 3, "(", ")", mdetAllParts, "(001).profile"},
        {{"photo.jpg", "photo(1).jpg"}, "photo.jpg", 0, "(", ")", mdetAllParts, "photo(2).jpg"},
        {{"photo.jpg"}, "photo.jpg", 1, "(", ")", mdetAllParts, "photo(1).jpg"}, // 1 pads nothing
        {{"photo.jpg"}, "photo.jpg", 2, "_", "", mdetAllParts, "photo_01.jpg"},
        {{"photo[03].jpg"}, "photo[03].jpg", 2, "[", "]", mdetAllParts, "photo[04].jpg"},
        {{"photo-<03>.jpg"}, "photo-<03>.jpg", 2, "-<", ">", mdetAllParts, "photo-<04>.jpg"}, // longer marks
        {{"photo(abc).jpg"}, "photo(abc).jpg", 3, "(", ")", mdetAllParts, "photo(abc)(001).jpg"},
        {{"photo().jpg"}, "photo().jpg", 3, "(", ")", mdetAllParts, "photo()(001).jpg"},
        {{"photo(-5).jpg"}, "photo(-5).jpg", 3, "(", ")", mdetAllParts, "photo(-5)(001).jpg"}, // no sign
        {{"photo(1.5).jpg"}, "photo(1.5).jpg", 3, "(", ")", mdetLastPart, "photo(1.5)(001).jpg"},
        {{"IMG_2024.05.01.jpg"}, "IMG_2024.05.01.jpg", 3, "(", ")", mdetAllParts, "IMG_2024(001).05.01.jpg"},
        {{"a(1)b(002).jpg"}, "a(1)b(002).jpg", 3, "(", ")", mdetAllParts, "a(1)b(003).jpg"}, // the last mark
        {{"Photo.jpg"}, "photo.jpg", 3, "(", ")", mdetAllParts, "photo.jpg"}, // Linux tells names by case
    };
    for (const Case& c : cases) {
        // Leftovers would change later answers: in the last case a photo.jpg from an earlier one
        // would turn the expected photo.jpg into a numbered name.
        Clear();
        for (const std::string& name : c.Existing)
            Touch(name);
        EXPECT_EQ(UniqueFileName(Name(c.Asked), c.NumberLength, c.Pre, c.Post, c.ExtType), Name(c.Expected))
            << c.Asked << " with " << c.Existing.size() << " existing";
    }
}

TEST_F(UniqueFileNames, DefaultsAreThreeDigitsInBrackets) {
    Touch("photo.jpg");
    EXPECT_EQ(UniqueFileName(Name("photo.jpg")), Name("photo(001).jpg"));
}

TEST_F(UniqueFileNames, AFolderTakesTheNameAsWell) {
    // A file cannot be created under a name that a folder holds, so the name counts as taken
    // whatever kind of entry has it.
    fs::create_directory(Name("photo.jpg"));
    EXPECT_EQ(UniqueFileName(Name("photo.jpg")), Name("photo(001).jpg"));
}

TEST_F(UniqueFileNames, KeepsTheFolderAsWritten) {
    Touch("photo.jpg");
    // The backslash must be understood as a delimiter when looking for the file, or photo.jpg
    // would seem free, yet the answer has to keep it as the caller wrote it.
    const std::string asked = FTemp.Path().string() + "\\photo.jpg";
    EXPECT_EQ(UniqueFileName(asked), FTemp.Path().string() + "\\photo(001).jpg");
}

TEST_F(UniqueFileNames, WidensTheCounterOnceWhenEveryNumberIsTaken) {
    Touch("photo.jpg");
    // Takes 001 to 999, every number that fits three digits, so the next candidate needs a fourth.
    for (int i = 1; i <= 999; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo(%03d).jpg", i);
        Touch(name);
    }
    EXPECT_EQ(UniqueFileName(Name("photo.jpg")), Name("photo(1000).jpg"));
}

TEST_F(UniqueFileNames, FailsRatherThanHandingBackATakenName) {
    // Handing back photo(1000).jpg here would let the caller overwrite it.
    Touch("photo.jpg");
    // One more than in the test above: %03d is a minimum width, so the last name is
    // photo(1000).jpg. The call must then throw although photo(1001).jpg is free, because the
    // counter widens a single time.
    for (int i = 1; i <= 1000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo(%03d).jpg", i);
        Touch(name);
    }
    EXPECT_THROW(UniqueFileName(Name("photo.jpg")), EFCreateError);
    // EXPECT_THROW does not hand over the exception, so a second call catches it to read the
    // message. It has to name the file that was asked for, not the last numbered candidate.
    try {
        UniqueFileName(Name("photo.jpg"));
    } catch (const EFCreateError& e) {
        EXPECT_NE(e.Message().find("Unable to create file \"" + Name("photo.jpg") + "\""), std::string::npos)
            << e.Message();
    }

    // The same when an old counter is already at its widest.
    Clear();
    // With two digits, 99 is followed by the wider 100. That is taken too, so the search ends
    // there instead of going on to 101.
    Touch("scan(99).png");
    Touch("scan(100).png");
    EXPECT_THROW(UniqueFileName(Name("scan(99).png"), 2), EFCreateError);
    // The file whose name was in the way must keep the byte that Touch wrote.
    EXPECT_EQ(testkit::ReadFileBytes(Name("scan(100).png")), "x");
}

TEST(BuildValidFileName, TransliteratesAndReplaces) {
    const std::string hundred(100, 'n');
    // ß takes two bytes in UTF-8, so 70 of them are 140 bytes. A limit counted in bytes would keep
    // 32 characters instead of 64, and an odd one would split a character.
    const std::string seventyEszett = [] {
        std::string s;
        for (int i = 0; i < 70; ++i)
            s += "ß";
        return s;
    }();
    std::string sixtyFourEszett;
    for (int i = 0; i < 64; ++i)
        sixtyFourEszett += "ß";
    // Both modes turn accented letters into plain ones and replace characters such as ? and *. The
    // strict mode also replaces blanks and signs like & and #, and cuts the stem to 64 characters;
    // the extension is not counted, so 100 letters plus .jpg come out 68 long. Blanks at either
    // end of the stem are trimmed in the loose mode. The literal with \x01 is split in two because
    // the f after it would otherwise be read as a further hex digit.
    struct Case {
        std::string Name;
        bool Strict;
        std::string Expected;
    } cases[] = {
        {"Ça va?.jpg", true, "ca_va_.jpg"},
        {"Ça va?.jpg", false, "ca va_.jpg"},
        {"Æsop & Ñandú.png", true, "AEsop___Nandu.png"},
        {"naïve café façade.txt", true, "naive_cafe_facade.txt"},
        {"Ärger über Öl, Übel.doc", false, "Arger uber Ol, Ubel.doc"},
        {"£5 ¥3 ¢7 ÿes.txt", true, "L5_Y3_c7_yes.txt"},
        {"\xC2\x83oo.txt", true, "foo.txt"},
        {"a'b\"c^d&e#f!g$h,i;j|k+l`m:n>o<p%q@r{s}t[u]v¿w(x)y/z\\.txt", true,
         "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q_r_s_t_u_v_w_x_y_z_.txt"},
        {"a<b>c|d*e\x01"
         "f:g.txt",
         false, "a_b_c_d_e_f_g.txt"},
        {"a&b#c(d).txt", false, "a&b#c(d).txt"}, // allowed outside the strict set
        {"  spaced out  .jpg", false, "spaced out.jpg"},
        {"a b.J?G", true, "a_b.J?G"}, // the extension stays as it is
        {"no extension", true, "no_extension"},
        {hundred + ".jpg", true, hundred.substr(0, 64) + ".jpg"},
        {hundred + ".jpg", false, hundred + ".jpg"},
        {seventyEszett + ".txt", true, sixtyFourEszett + ".txt"}, // cut by characters, not bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildValidFileName(c.Name, c.Strict), c.Expected) << c.Name << (c.Strict ? " strict" : "");
}

TEST(CleanFileNameText, CleansDelimitersAndBlanks) {
    // Line breaks vanish without a replacement, backslashes become slashes, blanks beside a
    // delimiter go, and so does a trailing delimiter, which leaves nothing of a lone slash.
    // Doubled delimiters are merged in one pass from the left: in /home//user///x the pair becomes
    // one slash, while of the three the first two become one and the third stays, leaving two. A
    // pair at the very start is kept.
    struct Case {
        std::string Text;
        std::string Expected;
    } cases[] = {
        {"two\r\nlines.jpg", "twolines.jpg"},
        {"C:/a /b/", "C:/a/b"},
        {"C:\\a \\b\\", "C:/a/b"},
        {"  padded name \t", "padded name"},
        {"/a / b /c", "/a/b/c"},
        {"\\\\server\\share\\\\dir\\\\x.jpg", "//server/share/dir/x.jpg"}, // the UNC pair stays
        {"//server/share//x", "//server/share/x"},
        {"/home//user///x", "/home/user//x"}, // one pass
        {"100%/day", "100%/day"},
        {"folder/%/", "folder/%/"}, // "%/" is no trailing delimiter
        {"a%/ b", "a%/ b"},         // nor one next to a blank
        {"a~@b", "a~@b"},           // a text that looks like a placeholder stays as it is
        {"", ""},
        {"/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanFileNameText(c.Text), c.Expected) << c.Text;
}

TEST(MatchesMultiMask, TriesEachMask) {
    // Commas and line breaks separate masks, and a slash before a comma makes it part of the mask:
    // a/,b.txt is the single mask a,b.txt, whereas a,b.txt is the two masks a and b.txt, neither
    // of which fits the whole name. Empty masks are skipped, so a blank list matches nothing
    // rather than everything. Letter case is ignored, and the folder is cut off first, which is
    // why 2024* fails on a file inside a folder 2024.
    struct Case {
        std::string Name;
        std::string Masks;
        bool Expected;
    } cases[] = {
        {"photo.JPG", "*.jpg, *.png", true},
        {"photo.png", "*.jpg, *.png", true},
        {"photo.gif", "*.jpg, *.png", false},
        {"a,b.txt", "a/,b.txt", true},
        {"a,b.txt", "a,b.txt", false}, // an unescaped comma separates masks
        {",x.txt", "/,x.txt", true},
        {"photo.jpg", "", false},
        {"photo.jpg", "  \t ", false},
        {"photo.jpg", " , ,", false},
        {"photo.png", "*.jpg\r\n*.png", true},
        {"folder\\IMG_0001.CR2", "img_*.cr2", true}, // the name part only
        {"/photos/2024/IMG_0001.CR2", "2024*", false},
        {"IMG_1234.jpg", "IMG_####.jpg", true},
        {"photo.jpg", "photo.jp", false},
        {"photo.jpg", ",,photo.*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMultiMask(c.Name, c.Masks), c.Expected) << c.Name << " / " << c.Masks;
}

TEST(IsValidFileName, TestsTheNameWithoutItsExtension) {
    // A true result says nothing about the extension: ab.j?g passes with a question mark in it.
    // The stem must not be empty, so .jpg fails while x. passes. Without a dot the whole name is
    // the stem, as in a:b.
    struct Case {
        std::string Name;
        bool Expected;
    } cases[] = {
        {"a?b.jpg", false},
        {"ab.j?g", true},
        {".jpg", false},
        {"", false},
        {"ok name.txt", true},
        {"a\x01"
         "b.txt",
         false},
        {"a\x7f.txt", false},
        {"Grüße.txt", true},
        {"a:b", false},
        {"a|b.c", false},
        {"a\"b.txt", false},
        {"a*b", false},
        {"a<b", false},
        {"a>b", false},
        {"dir\\file.txt", true},
        {"x.", true},
        {"#1 (copy) [2] {3} ~+=;@!.txt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidFileName(c.Name), c.Expected) << c.Name;
}

TEST(ShortFileName, LinuxHasNoShortNames) {
    // The length limit of 8 has no effect: the long names come back whole, with or without a
    // folder.
    EXPECT_EQ(ShortFileName("/photos/a very long file name.jpeg", 8), "/photos/a very long file name.jpeg");
    EXPECT_EQ(ShortFileName("photos/a very long file name.jpeg", 8), "photos/a very long file name.jpeg");
    EXPECT_EQ(ShortFileName("short.jpg", 8), "short.jpg");
    EXPECT_EQ(ShortFileName("", 8), "");
}

using LongFileNames = FileNamesFolder;

TEST_F(LongFileNames, SpellsEachPartAsTheFileSystemDoes) {
    // The folder must exist for the case that goes through Sub/Deeper/.. and for the two that ask
    // for the folder itself.
    fs::create_directories(Name("Sub/Deeper"));
    Touch("Sub/File.txt");
    const std::string root = FTemp.Path().string();
    // Dot parts are resolved and backslashes become slashes, while a trailing slash survives. A
    // part that does not exist is kept as written, so a missing file gives a usable name and no
    // error.
    struct Case {
        std::string Asked;
        std::string Expected;
    } cases[] = {
        {root + "/Sub/File.txt", root + "/Sub/File.txt"},
        {root + "/Sub/Deeper/../File.txt", root + "/Sub/File.txt"},
        {root + "/./Sub/File.txt", root + "/Sub/File.txt"},
        {root + "\\Sub\\File.txt", root + "/Sub/File.txt"},
        {root + "/Sub/Deeper", root + "/Sub/Deeper"}, // a folder too
        {root + "/Sub/Deeper/", root + "/Sub/Deeper/"},
        {root + "/Sub/missing.txt", root + "/Sub/missing.txt"},
        {root + "/Sub//File.txt", root + "/Sub//File.txt"}, // doubled delimiters stay as they are
        {"/", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLongFilename(c.Asked), c.Expected) << c.Asked;
}

TEST_F(LongFileNames, WildcardsInANameFindThatName) {
    // The pattern x?.txt finds x1.txt first; the answer is still the file that was asked for.
    Touch("x1.txt");
    // A question mark is an ordinary character in a Linux file name, so both files can exist side
    // by side.
    Touch("x?.txt");
    EXPECT_EQ(GetLongFilename(Name("x?.txt")), Name("x?.txt"));
    EXPECT_EQ(GetLongFilename(Name("x1.txt")), Name("x1.txt"));
}

TEST_F(LongFileNames, LongFileNameExpandsRelativeNamesWithATilde) {
    fs::create_directory(Name("A~1"));
    Touch("A~1/pic.jpg");
    // The current folder belongs to the whole process. The three results are therefore stored
    // first and the folder is put back before they are checked, so later tests do not run in the
    // temporary folder.
    const std::string previous = WideGetCurrentDir();
    ASSERT_TRUE(WideSetCurrentDir(FTemp.Path().string()));
    const std::string withTilde = LongFileName("A~1/../A~1/pic.jpg");
    // Without a tilde the name is returned untouched: it is not made absolute and its .. is not
    // resolved.
    const std::string without = LongFileName("plain/../pic.jpg");
    // A tilde alone is not enough: as B~1 does not exist, the relative name comes back as given.
    const std::string missing = LongFileName("B~1/pic.jpg");
    WideSetCurrentDir(previous);
    // Linux reports the current folder with symbolic links resolved, so the expected path needs
    // canonical() in case the temporary folder is reached through a link.
    EXPECT_EQ(withTilde,
              (fs::canonical(FTemp.Path()) / "A~1/pic.jpg").string()); // from the real current folder
    EXPECT_EQ(without, "plain/../pic.jpg");
    EXPECT_EQ(missing, "B~1/pic.jpg");
    EXPECT_EQ(LongFileName("/abs~olute/x.jpg"), "/abs~olute/x.jpg");
}

TEST(UNCToLocalFileName, FindsTheMountOfTheShare) {
    // Lines in the format of /proc/self/mountinfo: the fifth field is the mount point, and the
    // type and the source follow the lone hyphen. The kernel writes a blank in a path as \040,
    // which has to be decoded to give /mnt/nas box.
    const std::vector<TMountEntry> mounts =
        ParseMountInfo("28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                       "40 28 0:51 / /mnt/photos rw,relatime shared:7 - cifs //Server/Photos rw,vers=3.0\n"
                       "41 28 0:52 / /mnt/nas\\040box rw,relatime - nfs4 nas:/export/pics rw\n"
                       "42 28 0:53 / /mnt/other rw - cifs //server/Photos2 rw\n");
    // The share is replaced by its mount point and the rest is appended:
    // \\server\photos\2024\a.jpg matches //Server/Photos, leaving /2024/a.jpg to go after
    // /mnt/photos. An NFS source such as nas:/export/pics is matched as //nas/export/pics. A share
    // must match up to a delimiter, or photos2 would be taken for photos. Names on no listed share
    // come back unchanged.
    struct Case {
        std::string Asked;
        std::string Expected;
    } cases[] = {
        {"\\\\server\\photos\\2024\\a.jpg", "/mnt/photos/2024/a.jpg"}, // shares compare ignoring case
        {"//SERVER/PHOTOS/a.jpg", "/mnt/photos/a.jpg"},
        {"//server/photos", "/mnt/photos"},
        {"//server/photos2/b.jpg", "/mnt/other/b.jpg"}, // not the mount of //server/photos
        {"//nas/export/pics/x.jpg", "/mnt/nas box/x.jpg"},
        {"//elsewhere/share/x.jpg", "//elsewhere/share/x.jpg"},
        {"/mnt/photos/a.jpg", "/mnt/photos/a.jpg"},
        {"relative/a.jpg", "relative/a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UNCToLocalFileName(c.Asked, mounts), c.Expected) << c.Asked;
    // The call without a table must leave a local name alone on any machine.
    EXPECT_EQ(UNCToLocalFileName("/local/x.jpg"), "/local/x.jpg");
}

} // namespace
} // namespace zf
