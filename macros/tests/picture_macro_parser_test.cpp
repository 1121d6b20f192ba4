/*
 * Checks how the macro parser expands a mask for one picture, partly through single steps such as
 * ParseAskValues and ParseExifToolValues, partly through ExpandMask, which runs the steps
 * together. Prompts are answered from the Answers queue of TScriptedParser and recorded in Asked,
 * so a test can count them. The rule behind many cases is that an answer typed at a prompt is mask
 * text which later steps expand, while values from files, ExifTool or a request handler are data
 * and go in as they are. Small shell scripts put in ExifToolPath take the place of ExifTool where
 * a test must see whether and how it was started.
 */
#include <gtest/gtest.h>

#include "macros/picture_macro_parser.h"

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>

#include "framework/element_tree.h"
#include "framework/notifier_receiver.h"
#include "macros/tests/macro_fixture.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {
namespace {

using PictureMacroParser = TMacroTest;

TEST_F(PictureMacroParser, FindPrefixedMacro) {
    struct Case {
        const char* text;
        const char* extra;
        const char* name;
        const char* parameters;
    } cases[] = {
        {"x %ASK:Title{left=2} %ask:b", "", "Title", "left=2"},
        {"%ask: %ask:Title", "", "", ""},
        {"%exiftool:XMP-dc:Title rest", "-:", "XMP-dc:Title", ""},
        {"%exiftool:XMP-dc:Title rest", "", "XMP", ""},
        {"%ask:Name{open", "", "Name", ""},
        {"%ask:Stra\xC3\x9F" "e", "", "Stra", ""},
        {"no macro", "", "", ""},
    };
    // The prefix is matched in any letter case, but only its first occurrence counts: "%ask:
    // %ask:Title" gives no name at all. The extra characters widen what a name may hold, so with
    // "-:" the name is "XMP-dc:Title" and without them it stops at "XMP". Bytes outside ASCII end
    // a name too, and a brace that is not closed gives no parameters.
    for (const Case& c : cases) {
        std::string name, parameters;
        const std::string prefix = std::string(c.text).find("exiftool") != std::string::npos ? "%exiftool:" : "%ask:";
        TcvMacroParser::FindPrefixedMacro(prefix, c.text, parameters, c.extra, name);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(parameters, c.parameters) << c.text;
    }
}

TEST_F(PictureMacroParser, TextToHTML) {
    auto parser = MakeOwned<TcvMacroParser>();
    // A run of line breaks becomes a single <br>, and breaks at the end are dropped.
    EXPECT_EQ(parser->TextToHTML("a\r\n\r\nb\r\n"), "a<br>b");
    EXPECT_EQ(parser->TextToHTML("it's <b>new</b>"), "it&rsquo;s <b>new</b>");
    // A "<" that opens no tag is escaped, as quotes are, but an ampersand stays as it is.
    EXPECT_EQ(parser->TextToHTML("1 < 2 & \"q\""), "1 &lt; 2 & &quot;q&quot;");
    EXPECT_EQ(parser->TextToHTML(""), "");
    // A tag holding a pair of brackets is one tag, as the word parser finds it: nothing of it is escaped.
    EXPECT_EQ(parser->TextToHTML("x <a title=\"<b>\">y</a> 'z'"), "x <a title=\"<b>\">y</a> &rsquo;z&rsquo;");
    EXPECT_EQ(parser->TextToHTML("<i <b>> and >"), "<i <b>> and &gt;");
    EXPECT_EQ(parser->TextToHTML("<b>1</b> < 2"), "<b>1</b> &lt; 2");
}

TEST_F(PictureMacroParser, AskAndUserPrompts) {
    auto parser = MakeOwned<TScriptedParser>();
    parser->Answers = {"it's"};
    // Both spellings are filled from one prompt, since the name is compared without regard to
    // case. The apostrophe comes back doubled, which the %user: step below does not do.
    EXPECT_EQ(parser->ParseAskValues("%ask:Title / %ASK:title", "IMG_1.jpg", "", false), "it''s / it''s");
    EXPECT_EQ(parser->Asked, std::vector<std::string>{"IMG_1.jpg"});

    // One prompt for three pictures; the answer is remembered as "Name:answer".
    auto cache = MakeOwned<TStringList>();
    // Drops the prompt recorded above, which would otherwise count in the size check.
    parser->Asked.clear();
    parser->Answers = {"it's"};
    for (int n = 0; n < 3; ++n) EXPECT_EQ(parser->ParseUserValues("%user:Place!", cache.get(), "", false), "it's!");
    EXPECT_EQ(parser->Asked.size(), 1u);
    ASSERT_EQ(cache->Count(), 1);
    EXPECT_EQ(cache->Strings(0), "Place:it's");

    // Only the first occurrence of a prefix is looked at.
    parser->Asked.clear();
    EXPECT_EQ(parser->ParseAskValues("%ask: %ask:Title", "", "", false), "%ask: %ask:Title");
    EXPECT_TRUE(parser->Asked.empty());

    // A cancelled "%user:" prompt gives the empty-data text, and that is remembered.
    EmptyDataValueText = "n/a";
    // With no answers left InputQuery returns false, which is how a cancelled prompt looks to the
    // parser.
    parser->Answers.clear();
    // Without this the first entry would still be the one for Place.
    cache->Clear();
    EXPECT_EQ(parser->ParseUserValues("%user:Who", cache.get(), "", false), "n/a");
    EXPECT_EQ(cache->Strings(0), "Who:n/a");
}

TEST_F(PictureMacroParser, LineBreaksAndHTMLOfLookedUpValues) {
    auto parser = MakeOwned<TScriptedParser>();
    parser->Answers = {"a\r\nb\nc"};
    // CR LF and a lone LF each become one separator.
    EXPECT_EQ(parser->ParseAskValues("%ask:X", "", " | ", false), "a | b | c");
    parser->Answers = {"<i>x</i> & 'y'"};
    // Apostrophes are doubled before the HTML step, so each one ends up as two &rsquo; entities.
    EXPECT_EQ(parser->ParseAskValues("%ask:X", "", "", true), "<i>x</i> & &rsquo;&rsquo;y&rsquo;&rsquo;");
}

TEST_F(PictureMacroParser, ExifTagByNumber) {
    EmptyDataValueText = "n/a";
    const std::string picture = CameraPicture("tags.jpg");
    auto parser = MakeOwned<TScriptedParser>();
    // The name is read as a hexadecimal tag number. XYZ is no such number and gives an empty text,
    // while FFFF is one that the picture has no value for and gives the empty-data text.
    EXPECT_EQ(parser->ParseExifTagValues("%exiftag:829A|[%exiftag:XYZ]|%exiftag:FFFF", picture, "", false),
              "1/250|[]|n/a");
    // Without a file name the step leaves its macros in place; with a name whose file is missing
    // it answers with the empty-data text.
    EXPECT_EQ(parser->ParseExifTagValues("%exiftag:829A", "", "", false), "%exiftag:829A");
    EXPECT_EQ(parser->ParseExifTagValues("%exiftag:110", FFiles.File("missing.jpg"), "", false), "n/a");
    EXPECT_EQ(parser->ParseExifMakerNoteValues("[%exifmakernote:NoSuchTag]", picture, "", false), "[n/a]");
}

TEST_F(PictureMacroParser, XMPPrefixFamily) {
    EmptyDataValueText = "-";
    const std::string picture = CameraPicture("family.jpg", "-XMP-dc:Title=Quay -XMP-dc:Creator=Ann");
    auto item = Item(picture);
    auto parser = MakeOwned<TScriptedParser>();
    // This step also answers %ImageArtist, not just the macros with the %xmp: prefix. The
    // parameter in braces changes the value's case and is not part of the output.
    EXPECT_EQ(parser->ParseXMPValues("%xmp:dc:title{uppercase=yes}|%ImageArtist|%xmp:dc:nothing", item.get(), nullptr, "",
                                     false),
              "QUAY|Ann|-");
    // Without a picture the macro is left as written, not replaced by the empty-data text.
    EXPECT_EQ(parser->ParseXMPValues("%xmp:dc:title", nullptr, nullptr, "", false), "%xmp:dc:title");
}

TEST_F(PictureMacroParser, AnAnswerIsExpandedByTheLaterSteps) {
    const std::string picture = CameraPicture("answer.jpg");
    auto item = Item(picture);
    auto parser = MakeOwned<TScriptedParser>();
    parser->Answers = {"%yyyy-%FileName"};
    // The answer becomes part of the mask: %yyyy then gives the year the picture was taken, 2013,
    // and %FileName gives "answer".
    EXPECT_EQ(parser->ExpandMask(item.get(), "%ask:Title", nullptr, nullptr, "1"), "2013-answer");
}

TEST_F(PictureMacroParser, CaseRuleAndTrailingLineBreaks) {
    auto item = Item("/photos/Holiday Beach.jpg");
    auto parser = MakeOwned<TScriptedParser>();
    // The last argument is the case rule, 1 for upper and 2 for lower case. Line breaks at the end
    // of the mask are cut off.
    EXPECT_EQ(parser->ExpandMask(item.get(), "%FileName\r\n\r\n", nullptr, nullptr, "1", 1), "HOLIDAY BEACH");
    EXPECT_EQ(parser->ExpandMask(item.get(), "%FileName", nullptr, nullptr, "1", 2), "holiday beach");
    // The case rule does nothing to a mask in which there is nothing to expand.
    EXPECT_EQ(parser->ExpandMask(item.get(), "no macros", nullptr, nullptr, "1", 1), "no macros");
    // Unknown names and bare percent signs survive here, whereas the macro builder drops the sign
    // when it rebuilds such a text.
    EXPECT_EQ(parser->ExpandMask(item.get(), "100% %unknown", nullptr, nullptr, "1"), "100% %unknown");
}

TEST_F(PictureMacroParser, RequestsAnsweredThroughTheNotifier) {
    auto item = Item("/photos/a.jpg");
    auto parser = MakeOwned<TScriptedParser>();
    // A request that nobody answers gives an empty text, not the macro and not the empty-data
    // text.
    EXPECT_EQ(parser->ParseRequestValues("[%request:Nobody]", item.get(), "", false), "[]");
    auto receiver = MakeOwned<TxomNotifyReceiver>();
    TObject* asked = nullptr;
    receiver->SetOnRequest([&asked](TObject*, const std::string& command, TcvElement* data, bool& handled) {
        // The command holds the macro without its parameters, so this comparison also matches
        // "%request:Place{uppercase=yes}". Returning early leaves handled alone, and the macro
        // then expands to nothing, as the last check shows.
        if (command != "%request:Place") return;
        // The picture being expanded travels in the request's Data.
        asked = static_cast<TObject*>(data->Data());
        // The parser picks the answer up from the property named "Result".
        data->AddProp("Result", Variant(std::string("Quay %FileName")));
        handled = true;
    });
    // The answer is data: its macro text stays.
    EXPECT_EQ(parser->ExpandMask(item.get(), "%FileName at %request:Place{uppercase=yes}", nullptr, nullptr, "1"),
              "a at QUAY %FILENAME");
    EXPECT_EQ(asked, item.get());
    EXPECT_EQ(parser->ParseRequestValues("[%request:Other]", item.get(), "", false), "[]");
}

// --- values are data -----------------------------------------------------------------------------------

TEST_F(PictureMacroParser, ValuesFromFilesAreNeverExpandedAgain) {
    const std::string log = FFiles.File("exiftool.log");
    // The script leaves a line in the log whenever it is started, so a missing log proves that it
    // was not. CameraPicture is not affected, as it calls exiftool by name and not through this
    // path.
    ExifToolPath = Script("logging-exiftool", "echo run >> '" + log + "'");
    const std::string picture =
        CameraPicture("hostile.jpg", "'-XMP-dc:Title=%exiftool:Model %ask:X #system:yyyy %FileName'");
    auto item = Item(picture);
    auto parser = MakeOwned<TScriptedParser>();
    EXPECT_EQ(parser->ExpandMask(item.get(), "%xmp:dc:title", nullptr, nullptr, "1"),
              "%exiftool:Model %ask:X #system:yyyy %FileName");
    // The mask's own %FileName still expands to "hostile" while the same text inside the title
    // does not, so the two are told apart even within one result.
    EXPECT_EQ(parser->ExpandMask(item.get(), "<%xmp:dc:title>%FileName", nullptr, nullptr, "1"),
              "<%exiftool:Model %ask:X #system:yyyy %FileName>hostile");
    EXPECT_TRUE(parser->Asked.empty());
    EXPECT_FALSE(std::filesystem::exists(log));

    // What ExifTool prints is data too.
    ExifToolPath = Script("echoing-exiftool", "echo 'Model: %FileName #system:yyyy %ask:Y'");
    // The value is what follows "Model: " on the printed line.
    EXPECT_EQ(parser->ExpandMask(item.get(), "%exiftool:Model/%FileName", nullptr, nullptr, "1"),
              "%FileName #system:yyyy %ask:Y/hostile");
    EXPECT_TRUE(parser->Asked.empty());

    // A folder named like a macro.
    const std::string inFolder = CameraPicture("%FileName/IMG_7.jpg");
    // The folder's name comes out twice, alone and at the end of the path, and both times the
    // macro text in it is kept.
    EXPECT_EQ(parser->ExpandMask(Item(inFolder).get(), "%FileFolderName-%FileName-%FilePath", nullptr, nullptr, "1"),
              "%FileName-IMG_7-" + FFiles.File("%FileName"));
    // Block markers inside data remove nothing.
    const std::string marked = CameraPicture("marked.jpg", "'-XMP-dc:Title=<_delete>x</_delete>'");
    EXPECT_EQ(parser->ExpandMask(Item(marked).get(), "a%xmp:dc:title%FileName", nullptr, nullptr, "1"),
              "a<_delete>x</_delete>marked");
}

TEST_F(PictureMacroParser, AnAnswerThatRepeatsItsMacroEnds) {
    auto item = Item("/photos/a.jpg");
    auto parser = MakeOwned<TScriptedParser>();
    // The second answer is there to be left over: if the parser asked again for the macro its own
    // answer brought in, Asked would hold two prompts.
    parser->Answers = {"%ask:Title", "%ask:Title"};
    EXPECT_EQ(parser->ExpandMask(item.get(), "%ask:Title", nullptr, nullptr, "1"), "%ask:Title");
    EXPECT_EQ(parser->Asked.size(), 1u);
    auto cache = MakeOwned<TStringList>();
    // Remembered answers have the form "Name:answer", so no prompt is needed. The answer contains
    // its own macro and comes out whole, with even its %FileName left as written.
    cache->Add("Place:%user:Place %FileName");
    EXPECT_EQ(parser->ExpandMask(item.get(), "%user:Place", nullptr, cache.get(), "1"), "%user:Place %FileName");
}

TEST_F(PictureMacroParser, StandInCharactersInTheMaskStayAsTheyAre) {
    auto item = Item("/photos/a.jpg");
    auto parser = MakeOwned<TScriptedParser>();
    // The literal is split after \x01 because a hex escape takes in as many hex digits as follow,
    // and the 0 would become part of it.
    EXPECT_EQ(parser->ExpandMask(item.get(), "\x01" "0\x02 %FileName \x01", nullptr, nullptr, "1"),
              "\x01" "0\x02 a \x01");
}

// --- ExifTool -----------------------------------------------------------------------------------------------

TEST_F(PictureMacroParser, ExifToolTagNames) {
    struct Case {
        const char* name;
        bool allowed;
    } cases[] = {{"Model", true},        {"XMP-dc:Title", true}, {"Composite:ImageSize", true}, {"LensID", true},
                 {"@", false},           {"execute", false},     {"EXECUTE", false},             {"tagsFromFile", false},
                 {"o", false},           {"w", false},           {"if", false},                  {"api", false},
                 {"v3", false},          {"G1", false},          {"-Model", false},              {"a b", false},
                 {"Model;rm", false},    {"", false},            {"XMP-dc:", false}};
    // The refused rows cover option names in any letter case, options with a number attached,
    // characters that cannot be in a tag name, and a group with no tag after its colon.
    for (const Case& c : cases) EXPECT_EQ(IsExifToolTagName(c.name), c.allowed) << c.name;
}

// Every option the installed ExifTool documents, by its short and its long name, and the forms with numbers
// and colon parts its option reader takes, is refused; group-qualified tags and tags that only start like an
// option go through.
TEST_F(PictureMacroParser, ExifToolOptionsAreNeverTagNames) {
    // Reads the option list out of the installed exiftool script's own documentation, so the names
    // checked are those of the version actually in use.
    const std::string overview = testkit::MustRunTool(
        "sed -n '/^=head2 Option Overview/,/^=head2 Option Details/p' \"$(command -v exiftool)\"");
    // An option's dash starts the line or follows a blank, a comma or a parenthesis ("2-line" is no option).
    static const std::regex option("(?:^|[ ,(])-{1,2}([A-Za-z_][A-Za-z0-9_]*)(?![A-Za-z0-9_(])");
    std::vector<std::string> names;
    std::istringstream lines(overview);
    for (std::string line; std::getline(lines, line);) {
        // Lines that list options start with two blanks and a dash; the rest are headings or
        // prose.
        if (line.rfind("  -", 0) != 0) continue;
        // One line can give several spellings of an option, and each is collected. TAG is left out
        // because it stands for a tag name in that text.
        for (std::sregex_iterator m(line.begin(), line.end(), option), end; m != end; ++m)
            if ((*m)[1] != "TAG") names.push_back((*m)[1]);
    }
    // Guards against a list that came out empty or short, with which the loop below would pass
    // without checking much.
    ASSERT_GT(names.size(), 80u) << overview;
    for (const char* n : {"textOut", "tagOut", "tagOutExt", "printFormat", "addTagsFromFile", "allTagsFromFile",
                          "v3", "s3", "short2", "ee3", "echo2", "execute7", "fast2", "htmlDump12", "F-3", "fixBase+4",
                          "g1:2", "G:1", "groupNames0:1", "progress:Title", "list_dir", "listg1", "escapeXML", "Q",
                          "nop", "require", "veryShort", "ignoreMinorErrors", "overwrite_original_in_place"})
        names.push_back(n);
    for (const std::string& name : names) {
        EXPECT_FALSE(IsExifToolTagName(name)) << name;
        EXPECT_FALSE(IsExifToolTagName(UpperCase(name))) << name;
    }
    for (const char* tag : {"EXIF:Model", "1IPTC:City", "XMP-exif:GPSLatitude", "File:FileSize", "Version",
                            "Lens", "Sharpness", "Orientation", "Software", "TextLayerText", "ListTest"})
        EXPECT_TRUE(IsExifToolTagName(tag)) << tag;

    // With the real program: asked as tags, the options that write files write nothing.
    EmptyDataValueText = "n/a";
    // The picture gets a folder of its own, so anything written beside it shows up in the listing
    // below.
    const std::string picture = CameraPicture("alone/w.jpg");
    auto parser = MakeOwned<TScriptedParser>();
    // A refused name costs only its own macro: the two options give the empty-data text and Model
    // is still looked up in the same call.
    EXPECT_EQ(parser->ParseExifToolValues("%exiftool:textOut %exiftool:tagOut %exiftool:Model", picture, "", false),
              "n/a n/a Canon EOS 5D");
    std::vector<std::string> beside;
    for (const auto& e : std::filesystem::directory_iterator(FFiles.File("alone")))
        beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"w.jpg"});
}

TEST_F(PictureMacroParser, ExifToolRunsOnceForAllItsMacros) {
    const std::string log = FFiles.File("args.log");
    // Must be read before ExifToolPath is replaced, because the wrapper hands over to the real
    // program.
    const std::string real = ExifToolPath;
    ASSERT_FALSE(real.empty());
    // Each start writes its arguments with a bar after each and then one line break, so the number
    // of lines is the number of runs.
    ExifToolPath = Script("wrapped-exiftool", "printf '%s|' \"$@\" >> '" + log + "'; echo >> '" + log + "'; exec '" +
                                                  real + "' \"$@\"");
    const std::string picture = CameraPicture("once.jpg");
    auto parser = MakeOwned<TScriptedParser>();
    EXPECT_EQ(parser->ParseExifToolValues("%exiftool:Model and %exiftool:Model, %exiftool:EXIF:Make", picture, "", false),
              "Canon EOS 5D and Canon EOS 5D, Canon");
    const std::string args = testkit::ReadFileBytes(log);
    // One line means one run for three macros. A tag asked for twice is passed twice, the group
    // prefix is kept, and "--" comes between the tags and the path.
    EXPECT_EQ(args, "-S|-charset|UTF8|-Model|-Model|-EXIF:Make|--|" + picture + "|\n");
}

TEST_F(PictureMacroParser, ExifToolWithHostileFileNames) {
    ASSERT_FALSE(ExifToolPath.empty());
    const std::string cwd = std::filesystem::current_path().string();
    for (const char* name : {"-x.jpg", "a b\"c.jpg", "$(touch p).jpg", "`touch q`.jpg", "x;touch r.jpg"}) {
        // No tags are written here, so the fixture only copies the file and runs no shell command
        // with the name in it.
        const std::string picture = CameraPicture(name);
        auto parser = MakeOwned<TScriptedParser>();
        EXPECT_EQ(parser->ParseExifToolValues("%exiftool:Model", picture, "", false), "Canon EOS 5D") << name;
    }
    // If a shell had interpreted one of the names, its touch would have left a file, either in the
    // test folder or in the current one.
    for (const char* made : {"p", "q", "r"}) {
        EXPECT_FALSE(std::filesystem::exists(FFiles.File(made))) << made;
        EXPECT_FALSE(std::filesystem::exists(cwd + "/" + made)) << made;
    }
}

TEST_F(PictureMacroParser, RefusedTagsNeverReachTheCommandLine) {
    EmptyDataValueText = "n/a";
    const std::string log = FFiles.File("refused.log");
    ExifToolPath = Script("logging-exiftool", "printf '%s|' \"$@\" >> '" + log + "'");
    const std::string picture = CameraPicture("refused.jpg");
    auto parser = MakeOwned<TScriptedParser>();
    // "@" cannot be part of a name, so no macro is recognised there and the text stays, while the
    // two refused names become the empty-data text.
    EXPECT_EQ(parser->ParseExifToolValues("%exiftool:execute %exiftool:tagsFromFile %exiftool:@", picture, "", false),
              "n/a n/a %exiftool:@");
    // With no tag left to ask for, the program is not started at all.
    EXPECT_FALSE(std::filesystem::exists(log));
    // Model is allowed and is asked for, but this script prints nothing, so both macros end as the
    // empty-data text. The log shows that "o" was left out of the arguments.
    EXPECT_EQ(parser->ParseExifToolValues("%exiftool:o %exiftool:Model", picture, "", false), "n/a n/a");
    EXPECT_EQ(testkit::ReadFileBytes(log), "-S|-charset|UTF8|-Model|--|" + picture + "|");
}

TEST_F(PictureMacroParser, ExifToolTimeoutAndHugeOutput) {
    EmptyDataValueText = "n/a";
    const std::string picture = CameraPicture("slow.jpg");
    ExifToolTimeoutSeconds = 1;
    ExifToolPath = Script("sleeping-exiftool", "echo 'Model: Late'; sleep 30; echo 'Model: Later'");
    auto parser = MakeOwned<TScriptedParser>();
    auto start = std::chrono::steady_clock::now();
    // The line printed before the timeout is thrown away with the rest: a run that does not finish
    // gives no values.
    EXPECT_EQ(parser->ParseExifToolValues("%exiftool:Model", picture, "", false), "n/a");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // One that closes its output and goes on running.
    ExifToolPath = Script("hiding-exiftool", "echo 'Model: Early'; exec >&-; sleep 30");
    // Here the output ends at once while the process lives on, so waiting for the end of the
    // output is not enough; the limit must also cover the wait for the exit.
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(parser->ParseExifToolValues("%exiftool:Model", picture, "", false), "n/a");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // Raised so that the time limit cannot be what ends the next run, which has to finish within
    // five seconds.
    ExifToolTimeoutSeconds = 10;
    ExifToolPath = Script("talking-exiftool", "echo 'Model: Chatty'; head -c 52428800 /dev/zero | tr '\\0' 'a'; "
                                              "echo; echo 'Make: Never'");
    start = std::chrono::steady_clock::now();
    // About 50 MB of output on one line separates the two values. The one before it is kept and
    // the one after it is not reached, so long output is cut short without losing what came first,
    // unlike a timeout.
    EXPECT_EQ(parser->ParseExifToolValues("%exiftool:Model/%exiftool:Make", picture, "", false), "Chatty/n/a");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(PictureMacroParser, NoExifToolLeavesItsMacros) {
    // An empty path means there is no ExifTool, and its macros stay in the text. A path that is
    // set but cannot be started counts as a look-up without a result and gives the empty-data
    // text.
    ExifToolPath.clear();
    const std::string picture = CameraPicture("none.jpg");
    auto parser = MakeOwned<TScriptedParser>();
    EXPECT_EQ(parser->ParseExifToolValues("%exiftool:Model", picture, "", false), "%exiftool:Model");
    ExifToolPath = FFiles.File("no-such-program");
    EmptyDataValueText = "n/a";
    EXPECT_EQ(parser->ParseExifToolValues("%exiftool:Model", picture, "", false), "n/a");
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST_F(PictureMacroParser, EventsSeeEveryValueWithTheParserAsSender) {
    auto item = Item("/photos/2012/IMG_0042.JPG");
    auto parser = MakeOwned<TScriptedParser>();
    parser->Answers = {"x"};
    std::vector<std::string> seen;
    int scans = 0;
    parser->SetOnAfterValue([&](TObject* sender, const std::string& name, std::string& text) {
        EXPECT_EQ(sender, parser.get());
        seen.push_back(name + "=" + text);
        // The text is passed by reference, so a handler can replace the value; seen was filled
        // before the change and holds the plain "0042".
        if (name == "%FileNumber") text = "#" + text;
    });
    parser->SetOnBeforeParse([&](TObject* sender, const std::string&, std::string&) {
        EXPECT_EQ(sender, parser.get());
        ++scans;
    });
    EXPECT_EQ(parser->ExpandMask(item.get(), "%ask:A %FileNumber", nullptr, nullptr, "1"), "x #0042");
    // Names arrive with their prefix, and the prompt's value is reported before the one taken from
    // the file name.
    EXPECT_EQ(seen, (std::vector<std::string>{"%ask:A=x", "%FileNumber=0042"}));
    // Only a lower bound, so the test does not depend on how many passes the parser makes over the
    // mask.
    EXPECT_GE(scans, 1);
}

} // namespace
} // namespace zf
