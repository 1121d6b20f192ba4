#include <gtest/gtest.h>

#include "framework/wide_file.h"
#include "framework/wildcard.h"

namespace zf {

TEST(WideMatchesMask, MasksOfTheProgram) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    const Case cases[] = {
        // "*.*" needs a dot; "*" takes every non-empty name; nothing matches an empty name or mask.
        {"readme", "*.*", false},
        {"a.b", "*.*", true},
        {".profile", "*.*", true},
        {"x", "*", true},
        {"", "*", false},
        {"/folder/", "*", false},
        {"x", "", false},
        {"", "", false},
        // Extensions in any case, also beyond ASCII.
        {"PHOTO.JPG", "*.jpg", true},
        {"photo.jpg", "*.JPG", true},
        {"photo.jpeg", "*.jp*", true},
        {"photo.jpg.bak", "*.jpg", false},
        {"\xC3\xA9t\xC3\xA9.jpg", "\xC3\x89T\xC3\x89.*", true},
        // Prefixes, plain names, one character, digits.
        {"IMG_0001.jpg", "img*", true},
        {"DSC_0001.jpg", "img*", false},
        {"Name.TXT", "name.txt", true},
        {"name.txt", "name.tx", false},
        {"a1.jpg", "a?.jpg", true},
        {"a.jpg", "a?.jpg", false},
        {"a12.jpg", "a?.jpg", false},
        {"IMG_0042.JPG", "IMG_####.jpg", true},
        {"IMG_00x2.JPG", "IMG_####.jpg", false},
        {"IMG_004.JPG", "IMG_####.jpg", false},
        // A text after "*" may be found at any of its occurrences; wildcards work wherever they stand.
        {"a.b.c.txt", "*.c*", true},
        {"ab_x_ab_y", "*ab_y", true},
        {"x1y", "?#*", true},
        {"xy", "?#*", false},
        {"abc", "a**c", true},
        {"abc", "*?*?*?*", true},
        {"ab", "*?*?*?*", false},
        // Only the file-name part counts, whichever delimiter ends the folder.
        {"/photos.2020/readme", "*.*", false},
        {"C:\\photos\\img.jpg", "img.jpg", true},
        {"photos/img.jpg", "photos*", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
        EXPECT_EQ(local_file::WideMatchesMask(c.name, c.mask), c.matches);
        EXPECT_EQ(WideMatchesMask(c.name, c.mask), c.matches); // the same through the active file system
    }
}

TEST(WideMatchesMask, LongNamesDoNotTakeLong) {
    // A back-tracking matcher that tries every split would take ages here.
    const std::string name(5000, 'a');
    EXPECT_FALSE(local_file::WideMatchesMask(name, "*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(local_file::WideMatchesMask(name + "b", "*a*a*a*a*a*a*a*a*b"));
}

} // namespace zf
