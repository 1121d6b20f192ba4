// Wide string lists: splitting texts into lines, the byte-order marks of streams (checked with iconv),
// names and values, sorting and duplicates, growth and change events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/wide_strings.h"

namespace zf {
namespace {

// String lists are filled from texts, streams and files, and their lines, bytes and events are
// compared with fixed expectations. Lines copies a list into a vector, so that a whole list is
// compared in one check. Strings go in and come out as UTF-8, while saved streams hold UTF-16
// after a mark. Files pass through iconv in both directions, so an error made alike in loading and
// saving cannot hide.
std::vector<std::string> Lines(const TvxWideStrings& l) {
    std::vector<std::string> r;
    for (int i = 0; i < l.Count(); ++i) r.push_back(l.Strings(i));
    return r;
}

// The size is given explicitly because the data can hold zero bytes, which would end a C string
// early.
std::string Bytes(TMemoryStream& s) { return {static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())}; }

TEST(WideStrings, TextSplitting) {
    struct Case {
        std::string Text;
        std::vector<std::string> Expected;
    } cases[] = {
        {std::string("a\0b", 3), {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\u2028b", {"a", "b"}},
        {"a\u2029b\vc\fd", {"a", "b", "c", "d"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TvxWideStringList l;
        // A zero character ends the text, and CR LF is one break, but LF CR is two, which gives an
        // empty line between a and b. A break at the very end adds no further line.
        l.SetText(c.Text);
        EXPECT_EQ(Lines(l), c.Expected) << c.Text;
    }
    TvxWideStringList l;
    l.SetText("a\nb");
    // On the way out CR LF follows every line, the last one too, whatever break the source used.
    EXPECT_EQ(l.Text(), "a\r\nb\r\n");
}

TEST(WideStrings, StreamsWithAndWithoutByteOrderMarks) {
    struct Case {
        std::string Bytes;
        std::vector<std::string> Expected;
    } cases[] = {{std::string("\xFF\xFE\x61\x00", 4), {"a"}},
                 {std::string("\xFE\xFF\x00\x61", 4), {"a"}},
                 {"a\r\nb", {"a", "b"}},
                 {std::string("\xFF\xFE\x61\x00\x0A\x00\xE9\x00\x62", 9), {"a", "\u00e9"}}};
    for (const Case& c : cases) {
        TMemoryStream s;
        s.WriteBuffer(c.Bytes.data(), static_cast<int64_t>(c.Bytes.size()));
        // Writing leaves the position at the end, where a load would find nothing to read.
        s.SetPosition(0);
        TvxWideStringList l;
        // In the last case the mark is followed by three whole units, a, LF and é, and then one
        // odd byte, which is dropped.
        l.LoadFromStream(&s);
        EXPECT_EQ(Lines(l), c.Expected);
    }
    TvxWideStringList empty;
    TMemoryStream out;
    empty.SaveToStream(&out);
    // An empty list still writes its mark.
    EXPECT_EQ(Bytes(out), std::string("\xFF\xFE", 2));
}

// What iconv, a converter no one here wrote, reads back from our files.
std::string Iconv(const std::string& from, const std::filesystem::path& file) {
    return testkit::MustRunTool("iconv -f " + from + " -t UTF-8 '" + file.string() + "'");
}

TEST(WideStrings, FilesThatIconvReadsBack) {
    testkit::TempDir dir;
    TvxWideStringList l;
    l.Add("Grüße");
    // The last character lies above U+FFFF and needs two 16-bit units, D83D DE00, so the pair has
    // to survive the saving.
    l.Add("\u65e5\u672c \U0001F600");
    const auto le = dir.Path() / "le.txt";
    l.SaveToFile(le.string());
    // Plain "UTF-16" makes iconv take the byte order from the mark and leave the mark out of its
    // output.
    EXPECT_EQ(Iconv("UTF-16", le), "Grüße\r\n\u65e5\u672c \U0001F600\r\n") << "FF FE and little-endian units";

    // A big-endian file written by iconv loads the same lines.
    const auto be = dir.Path() / "be.txt";
    {
        // Binary mode keeps CR LF as written, and the inner block closes the file before iconv
        // reads it.
        std::ofstream f(dir.Path() / "plain.txt", std::ios::binary);
        f << "Grüße\r\nx";
    }
    // The octal codes 376 377 are the bytes FE FF. They are written first because iconv adds no
    // mark for UTF-16BE.
    const std::string cmd = "printf '\\376\\377' > '" + be.string() + "' && iconv -f UTF-8 -t UTF-16BE '" +
                            (dir.Path() / "plain.txt").string() + "' >> '" + be.string() + "'";
    testkit::MustRunTool(cmd);
    TvxWideStringList r;
    r.LoadFromFile(be.string());
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"Grüße", "x"}));
    EXPECT_THROW(r.LoadFromFile((dir.Path() / "missing.txt").string()), EFOpenError);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"Grüße", "x"})) << "a failed load keeps the list";
}

TEST(WideStrings, NamesAndValues) {
    TvxWideStringList l;
    l.SetText("k=\n=lead\nname=value=more");
    EXPECT_EQ(l.Values("k"), "");
    EXPECT_EQ(l.Names(1), "");
    EXPECT_EQ(l.IndexOfName(""), 1);
    // The line is split at its first equals sign, so the second one belongs to the value.
    EXPECT_EQ(l.Values("NAME"), "value=more") << "names compare without case";
    EXPECT_EQ(l.IndexOfValue("lead"), 1);
    l.SetValues("x", "1");
    // The name x is not in the list yet, so its line is appended as the fourth.
    EXPECT_EQ(l.Strings(3), "x=1");
    l.SetValues("k", "");
    EXPECT_EQ(l.Count(), 3) << "an empty value deletes the line";
    const std::string longValue(40000, 'v');
    l.SetValues("long", longValue);
    EXPECT_EQ(l.Values("long"), longValue) << "a value longer than 32,767 characters comes back whole";
}

TEST(WideStrings, SortedListsAndDuplicates) {
    TvxWideStringList ignore;
    ignore.SetSorted(true);
    ignore.Add("b");
    ignore.Add("a");
    // Without a set rule a duplicate is ignored, and Add returns the index of the line already
    // there, 1 after a.
    EXPECT_EQ(ignore.Add("b"), 1);
    EXPECT_EQ(Lines(ignore), (std::vector<std::string>{"a", "b"}));

    TvxWideStringList accept;
    accept.SetDuplicates(dupAccept);
    accept.SetSorted(true);
    for (const char* s : {"b", "a", "b"}) accept.Add(s);
    EXPECT_EQ(Lines(accept), (std::vector<std::string>{"a", "b", "b"}));

    TvxWideStringList error;
    error.SetDuplicates(dupError);
    error.SetSorted(true);
    error.Add("b");
    EXPECT_THROW(error.Add("B"), EStringListError) << "the default comparison ignores case";
    EXPECT_EQ(Lines(error), (std::vector<std::string>{"b"})) << "the duplicate is refused";

    TvxWideStringList later;
    for (const char* s : {"c", "a", "b"}) later.Add(s);
    int changing = 0, changed = 0;
    later.SetOnChanging([&](TObject*) { ++changing; });
    later.SetOnChange([&](TObject*) { ++changed; });
    // The handlers were attached after the lines were added, so they count the sorting alone: one
    // pair of events for the whole of it.
    later.SetSorted(true);
    EXPECT_EQ(Lines(later), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(later.IndexOf("C"), 2);
}

TEST(WideStrings, GrowthIndexErrorsAndUpdateEvents) {
    TvxWideStringList l;
    const int expected[] = {4, 8, 36, 100};
    for (int cap : {0, 4, 20, 80}) {
        l.Clear();
        l.SetCapacity(cap);
        for (int i = 0; i < cap; ++i) l.Add("x");
        // The list is filled exactly to its capacity, so this one line forces it to grow: 0 and 4
        // grow by 4, 20 by 16, and 80 by 20.
        l.Add("y");
        EXPECT_EQ(l.Capacity(), expected[cap == 0 ? 0 : cap == 4 ? 1 : cap == 20 ? 2 : 3]) << cap;
    }
    int changing = 0, changed = 0;
    l.SetOnChanging([&](TObject*) { ++changing; });
    l.SetOnChange([&](TObject*) { ++changed; });
    EXPECT_EQ(l.Get(-1), "");
    l.Delete(1000);
    l.Insert(1000, "z");
    // The list holds 81 lines from the last pass, so 1000 is out of range. None of the three calls
    // throws or raises an event.
    EXPECT_EQ(changing + changed, 0) << "bad indices change nothing";
    l.BeginUpdate();
    // An update block raises one event of each kind even when nothing changed inside it.
    l.EndUpdate();
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
    TvxWideStringList copy;
    copy.Assign(&l);
    EXPECT_TRUE(copy.Equals(&l));
}

} // namespace
} // namespace zf
