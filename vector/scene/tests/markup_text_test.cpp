// Markup text: runs, styles and entities as drawn, line breaks, sizes, links and their hotspots, inline path
// pictures, untrusted pictures that are never fetched, and boxes narrower than one character.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/hotspots.h"
#include "rtl/memory_stream.h"
#include "vector/core/bitmap.h"
#include "vector/scene/markup_pictures.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

using testing::TRecordingSceneCanvas;

// Records every text drawn with the font and colour in force.
class TTextRecorder : public TRecordingSceneCanvas {
public:
    TTextRecorder() : TRecordingSceneCanvas(400, 400) {}
    struct Run {
        std::string Text;
        TvxRect Rect;
        TvxFontStyle Style;
        float Size;
        TvxColor Color;
    };
    std::vector<Run> Runs;
    std::vector<TvxRect> Pictures;
    // The painter changes one font and one fill as it goes from run to run, so their values are
    // copied at the moment of the call; reading them afterwards would give only the last state.
    void FillText(const TvxRect& r, const TvxRect&, const std::string& t, bool, float, TvxTextAlign,
                  TvxTextAlign) override {
        Runs.push_back({t, r, Font()->Style(), Font()->Size(), Fill()->SolidColor()});
    }
    void DrawBitmap(TvxBitmap*, const TvxRect&, const TvxRect& dst, float, bool, uint32_t) override {
        Pictures.push_back(dst);
    }
    std::string Joined() const {
        std::string s;
        for (const Run& r : Runs) s += r.Text;
        return s;
    }
    // Runs without text are left out, so tests can count and index the pieces that a reader would
    // see.
    std::vector<Run> NonEmpty() const {
        std::vector<Run> out;
        for (const Run& r : Runs)
            if (!r.Text.empty()) out.push_back(r);
        return out;
    }
};

class MarkupTextTest : public ::testing::Test {
protected:
    // Must run before the fixture's canvas is made, since the kit supplies what drawing and
    // measuring rely on.
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    // The cached layouts hold drawing-library images that must go before the library's tables do.
    static void TearDownTestSuite() { FreeMarkupCaches(); }
    Owned<TTextRecorder> canvas = MakeOwned<TTextRecorder>();

    // Sizes and line breaks in the tests are worked out from this family at size 12, in opaque
    // black.
    void SetUp() override {
        canvas->Font()->SetSize(12);
        canvas->Font()->SetFamily("DejaVu Sans");
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(0xFF000000);
    }
    // Paints onto the recording canvas and returns the box that the painter reports. Runs and
    // Pictures hold the last call only. No trust argument is passed, so the markup counts as
    // untrusted. Hotspots added to the list become the caller's to free.
    TvxRect Draw(const std::string& text, TvxRect rect = {0, 0, 400, 400}, float scale = 1,
                 std::vector<TvxHotspot*>* hotspots = nullptr) {
        canvas->Runs.clear();
        // This recording canvas keeps only its matrix across SaveCanvas; a real one restores the font too.
        canvas->Font()->SetStyle(vxFontRegular);
        canvas->Font()->SetSize(12);
        canvas->Pictures.clear();
        TvxRect box;
        PaintHTMLText(canvas.get(), text, rect, box, scale, 1, false, hotspots);
        return box;
    }
};

TEST_F(MarkupTextTest, RunsStylesAndEntities) {
    struct Case {
        std::string markup;
        std::vector<std::pair<std::string, TvxFontStyle>> runs;
    };
    // Italic inside bold combines, but underline inside bold replaces it, so "y" is underlined
    // only. A lone "<" is kept as text and starts a new run, and unknown or unmatched tags vanish.
    // "&amp;lt;" ends up as "<" because the result of the first replacement is decoded again.
    const Case cases[] = {
        {"a<b>b</b>c", {{"a", vxFontRegular}, {"b", vxFontBold}, {"c", vxFontRegular}}},
        {"<b><i>x</i></b>", {{"x", vxFontBoldItalic}}},
        {"<b>x<u>y</u></b>", {{"x", vxFontBold}, {"y", vxFontUnderline}}},
        {"1 < 2", {{"1 ", vxFontRegular}, {"< 2", vxFontRegular}}},
        {"&amp;lt;", {{"<", vxFontRegular}}},
        {"&AMP;", {{"&", vxFontRegular}}},
        {"</b>x<zz>y", {{"x", vxFontRegular}, {"y", vxFontRegular}}},
    };
    for (const Case& c : cases) {
        Draw(c.markup);
        const auto runs = canvas->NonEmpty();
        ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].Text, c.runs[i].first) << c.markup;
            EXPECT_EQ(runs[i].Style, c.runs[i].second) << c.markup << " run " << i;
        }
    }
    EXPECT_EQ(canvas->Font()->Style(), vxFontRegular) << "the canvas state is restored";
}

TEST_F(MarkupTextTest, FontSizeAndColourAttributes) {
    Draw(R"(<font size="7" color="#123">x</font>)");
    ASSERT_EQ(canvas->NonEmpty().size(), 1u);
    // The attribute is not the drawn size: 7 comes out as 14, and at scale 2 below as 28.
    EXPECT_FLOAT_EQ(canvas->NonEmpty()[0].Size, 14);
    EXPECT_EQ(canvas->NonEmpty()[0].Color, 0xFF123000u) << "'#123' reads as '#FF123000'";
    Draw(R"(<font size="7" color="Red">x</font>)", {0, 0, 400, 400}, 2);
    EXPECT_FLOAT_EQ(canvas->NonEmpty()[0].Size, 28);
    EXPECT_EQ(canvas->NonEmpty()[0].Color, 0xFFFF0000u);
    Draw(R"(<font size=7>x</font>)");
    EXPECT_FLOAT_EQ(canvas->NonEmpty()[0].Size, 12) << "unquoted values are not taken";
}

TEST_F(MarkupTextTest, FontSizesOutOfRangeAreClamped) {
    const struct {
        // Infinite and huge sizes stop at 1024, negative ones at 0, and a value that is not a
        // number leaves the canvas's 12 in force.
        const char* Size;
        float Expected;
    } cases[] = {{"1e30", 1024}, {"inf", 1024}, {"3e38", 1024}, {"-inf", 0}, {"-5", 0}, {"nan", 12}, {"7", 14}};
    for (const auto& c : cases) {
        // The box is 4000 wide and high so that even text of size 1024 has room. The headings
        // follow the closed font tag, which shows that its size does not leak into them.
        Draw(std::string("<font size=\"") + c.Size + "\">x</font><h1><h1><h1>y</h1></h1></h1>", {0, 0, 4000, 4000});
        const auto runs = canvas->NonEmpty();
        ASSERT_FALSE(runs.empty()) << c.Size;
        if (c.Expected > 0) {
            ASSERT_EQ(runs.size(), 2u) << c.Size;
            EXPECT_FLOAT_EQ(runs[0].Size, c.Expected) << c.Size;
        } else {
            EXPECT_EQ(runs.size(), 1u) << c.Size << ": text of size 0 takes no room and is not drawn";
        }
        EXPECT_FLOAT_EQ(runs.back().Size, 48) << "headings after it start from the canvas's size again";
    }
    // If 510 is doubled as 7 is, the text starts at 1020, just under the limit, so growing it for
    // the headings has to run into the clamp.
    Draw(R"(<font size="510"><h1><h1>x</h1></h1></font>)");
    EXPECT_FLOAT_EQ(canvas->NonEmpty()[0].Size, 1024) << "headings grow up to the limit only";

    // Laid out, measured and drawn by the real canvas.
    auto font = MakeOwned<TvxFont>();
    font->SetFamily("DejaVu Sans");
    font->SetSize(12);
    // The recording canvas only notes sizes, so this part sends oversized text through real font
    // measuring and drawing, where an unclamped size could yield an infinite width.
    for (const char* size : {"1e30", "inf", "1e9"}) {
        const std::string markup = std::string("a<font size=\"") + size + "\">Wide text</font>b";
        const float width = vxTextWidth(markup, font.get(), vxHTML);
        EXPECT_TRUE(std::isfinite(width)) << size;
        EXPECT_GT(width, 1000) << size;
        // Far smaller than the text, so layout also has to deal with characters larger than the
        // whole box.
        auto bitmap = MakeOwned<TvxBitmap>(200, 60);
        TvxCanvas* real = bitmap->Canvas();
        ASSERT_NE(real, nullptr);
        real->Fill()->SetStyle(vxBrushSolid);
        real->Fill()->SetSolidColor(0xFF000000);
        TvxRect rect{0, 0, 200, 60}, box;
        real->BeginScene();
        PaintHTMLText(real, markup, rect, box, 1, 1, false, nullptr);
        real->EndScene();
        EXPECT_TRUE(std::isfinite(vxRectHeight(box))) << size;
    }
}

TEST_F(MarkupTextTest, LineFeedsAreLineBreaks) {
    Draw("a\nb");
    const auto lf = canvas->NonEmpty();
    Draw("a<br/>b");
    const auto br = canvas->NonEmpty();
    ASSERT_EQ(lf.size(), 2u);
    ASSERT_EQ(br.size(), 2u);
    // Only positions are compared: the line feed must put "b" at the same height as the tag does.
    EXPECT_FLOAT_EQ(lf[1].Rect.Top, br[1].Rect.Top);
    EXPECT_GT(br[1].Rect.Top, br[0].Rect.Top);
    EXPECT_FLOAT_EQ(br[1].Rect.Left, br[0].Rect.Left);
}

TEST_F(MarkupTextTest, OneHotspotPerCompleteLink) {
    std::vector<TvxHotspot*> hotspots;
    // The second link has no closing tag, so of the two only the first may produce a hotspot.
    Draw(R"(go <a href="http://x/" alt="tip">there</a> now <a href="y">)", {0, 0, 400, 400}, 1, &hotspots);
    ASSERT_EQ(hotspots.size(), 1u) << "an unclosed link makes none and leaves nothing behind";
    EXPECT_EQ(hotspots[0]->Href(), "http://x/");
    EXPECT_EQ(hotspots[0]->GetHint(), "tip");
    const auto runs = canvas->NonEmpty();
    ASSERT_GE(runs.size(), 2u);
    EXPECT_FLOAT_EQ(hotspots[0]->Position()->X(), runs[1].Rect.Left) << "placed where the link was drawn";
    EXPECT_NEAR(hotspots[0]->Width(), vxRectWidth(runs[1].Rect), 0.01);
    EXPECT_EQ(runs[1].Style, vxFontUnderline);
    // The markup names neither colour nor underline; both come from the link itself.
    EXPECT_EQ(runs[1].Color, 0xFF4080C0u);
    // The painter hands these over through the list and does not keep them, so the test frees
    // them.
    for (TvxHotspot* h : hotspots) h->Free();
}

TEST_F(MarkupTextTest, InlinePathPictureTakesItsSize) {
    Draw(R"(<img path="M0,0 L10,0 L10,20 Z" size="40"/>)");
    ASSERT_EQ(canvas->Pictures.size(), 1u);
    // The path measures 10 by 20. The size attribute sets the height to 40, and the width follows
    // in proportion: 10 / 20 * 40 = 20. At scale 2 below, both double.
    EXPECT_FLOAT_EQ(vxRectWidth(canvas->Pictures[0]), 20);
    EXPECT_FLOAT_EQ(vxRectHeight(canvas->Pictures[0]), 40);
    Draw(R"(<img path="M0,0 L10,0 L10,20 Z" size="40"/>)", {0, 0, 400, 400}, 2);
    EXPECT_FLOAT_EQ(vxRectWidth(canvas->Pictures[0]), 40);
    EXPECT_FLOAT_EQ(vxRectHeight(canvas->Pictures[0]), 80);
    // The same path without its closing "Z".
    Draw(R"(<img path="M0,0 L10,0 L10,20" size="40"/>)");
    EXPECT_TRUE(canvas->Pictures.empty()) << "a path that is not closed is ignored";
}

TEST_F(MarkupTextTest, UntrustedPicturesAreNeverFetchedOrRead) {
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the system picks a free one; getsockname below reads back which
    // one, and the URL is built from it.
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(server, 4), 0);
    socklen_t len = sizeof addr;
    getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x.png";
    Draw("<img src=\"" + url + "\"/>x");
    // Painted twice, so a fetch that starts only after a first miss would be noticed as well.
    Draw("<img src=\"" + url + "\"/>x");
    // Without this, accept would wait forever when no one connects, which is the expected outcome.
    // A connection made during painting would already be waiting in the listen queue and be
    // returned at once.
    fcntl(server, F_SETFL, O_NONBLOCK);
    const int client = accept(server, nullptr, nullptr);
    EXPECT_LT(client, 0) << "no request reached the loopback server";
    if (client >= 0) close(client);
    close(server);
    EXPECT_TRUE(canvas->Pictures.empty()) << "a picture not in the cache takes no room";

    Draw("<img src=\"" + std::string(ZF_TEST_DATA) + "/image_fit.png\"/>");
    EXPECT_TRUE(canvas->Pictures.empty()) << "untrusted markup names no local files";
    TvxRect rect{0, 0, 400, 400}, box;
    // Calls the painter directly because Draw has no way to pass the trust level. The list is
    // still empty from the Draw above, so the one picture counted is from this call.
    PaintHTMLText(canvas.get(), "<img src=\"" + std::string(ZF_TEST_DATA) + "/image_fit.png\"/>", rect, box, 1, 1,
                  false, nullptr, vxMarkupTrusted);
    EXPECT_EQ(canvas->Pictures.size(), 1u) << "the program's own markup may";
}

TEST_F(MarkupTextTest, OnlyTrustedMarkupAsksForAWebPictureAndACachedOneShows) {
    std::vector<std::string> asked;
    // The hook is global and this lambda refers to a local list, so it is cleared at the end of
    // the test, before that list goes away.
    HTMLImageRequest = [&](const std::string& AUrl) { asked.push_back(AUrl); };
    const std::string url = "http://127.0.0.1:9/asked.png";
    TvxRect rect{0, 0, 400, 400}, box;
    struct TCase {
        TvxMarkupTrust Trust;
        size_t Asked;
    };
    for (const TCase& c : {TCase{vxMarkupUntrusted, 0}, TCase{vxMarkupTrusted, 1}}) {
        asked.clear();
        canvas->Pictures.clear();
        PaintHTMLText(canvas.get(), "<img src=\"" + url + "\"/>", rect, box, 1, 1, false, nullptr, c.Trust);
        // The painter meets the picture once when laying out and once when drawing, so trusted
        // markup asks 1 * 2 = 2 times and untrusted markup 0 times.
        EXPECT_EQ(asked.size(), c.Asked * 2) << "asked in both passes, never fetched while painting";
        if (!asked.empty()) EXPECT_EQ(asked.front(), url);
        EXPECT_TRUE(canvas->Pictures.empty());
    }
    // Once the fetcher has put it in, both show it and nobody asks again.
    TMemoryStream png;
    Owned<TvxBitmap> picture = MakeOwned<TvxBitmap>(6, 4);
    picture->Clear(0xFF00FF00);
    // The data is a BMP although the address ends in .png, so the picture is recognised by its
    // content and not by its name.
    picture->SaveBmpToStream(&png);
    // Writing leaves the position at the end of the stream; without going back there would be
    // nothing to read.
    png.SetPosition(0);
    PutHTMLImage(url, &png);
    // Trust governs asking for a picture, not showing one: once it is cached, untrusted markup
    // gets it too.
    for (TvxMarkupTrust trust : {vxMarkupUntrusted, vxMarkupTrusted}) {
        asked.clear();
        canvas->Pictures.clear();
        PaintHTMLText(canvas.get(), "<img src=\"" + url + "\"/>", rect, box, 1, 1, false, nullptr, trust);
        EXPECT_TRUE(asked.empty());
        ASSERT_EQ(canvas->Pictures.size(), 1u);
        // Without a size attribute the picture keeps its own width.
        EXPECT_FLOAT_EQ(vxRectWidth(canvas->Pictures[0]), 6);
    }
    HTMLImageRequest = nullptr;
}

TEST_F(MarkupTextTest, BoxNarrowerThanOneCharacterStillEnds) {
    // At a width of 1 not even one letter fits. Each line must still take at least one character,
    // or the layout would never move on and never finish.
    const TvxRect box = Draw("hello", {0, 0, 1, 1000});
    const auto runs = canvas->NonEmpty();
    ASSERT_EQ(runs.size(), 5u) << "one character per line";
    EXPECT_EQ(runs[0].Text, "h");
    EXPECT_GT(runs[4].Rect.Top, runs[0].Rect.Top);
    EXPECT_GT(vxRectHeight(box), 0);
}

TEST_F(MarkupTextTest, WideRunsBreakByCharactersOrMoveWhole) {
    Draw("abcdefghijklmnopqrstuvwxyz", {0, 0, 60, 1000});
    const auto cut = canvas->NonEmpty();
    ASSERT_GT(cut.size(), 1u);
    // The first two pieces together must form a prefix of the alphabet, so nothing is lost or
    // repeated at the cut. The text has no blanks, so the break has to fall between letters.
    EXPECT_EQ(cut[0].Text + cut[1].Text, std::string("abcdefghijklmnopqrstuvwxyz").substr(0, cut[0].Text.size() + cut[1].Text.size()));
    EXPECT_FLOAT_EQ(cut[1].Rect.Left, 0) << "continues at the left edge";
}

TEST_F(MarkupTextTest, LongRunsBreakWhereTheMeasuredAdvancesReachTheEdge) {
    std::string words;
    while (words.size() < 10000) words += "The quick brown fox jumps over the lazy dog. ";
    auto font = MakeOwned<TvxFont>();
    font->SetFamily("DejaVu Sans");
    font->SetSize(12);
    // vxTextWidth gives more than the bare text advance; this share of an "x" is taken off so the
    // results can be compared with the box edge.
    const float inset = 0.45f * vxTextWidth("x", font.get(), vxNormal);
    auto width = [&](const std::string& s) { return vxTextWidth(s, font.get(), vxNormal) - inset; };
    // A short run and one long enough to be measured in pieces.
    for (const std::string& text : {words.substr(0, 300), words}) {
        Draw(text, {0, 0, 400, 1e6f});
        const auto lines = canvas->NonEmpty();
        ASSERT_GT(lines.size(), text.size() / 100) << text.size();
        EXPECT_EQ(canvas->Joined(), text) << "every character once, in order";
        // The last line is left out because it may end anywhere. Every other line must fit the
        // width of 400, and with the next character added it must come to within 2 units of the
        // edge or beyond, so no line breaks early.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_LE(width(lines[i].Text), 400.5f) << "line " << i << " fits";
            const std::string more = lines[i].Text + lines[i + 1].Text.substr(0, 1);
            EXPECT_GT(width(more), 398.0f) << "line " << i << " is full";
            EXPECT_FLOAT_EQ(lines[i + 1].Rect.Top - lines[i].Rect.Top, lines[1].Rect.Top - lines[0].Rect.Top);
        }
    }
}

TEST_F(MarkupTextTest, ParagraphAlignmentPlacesTheBox) {
    Draw(R"(<p align="center">Title)");
    const auto centred = canvas->NonEmpty();
    ASSERT_EQ(centred.size(), 1u);
    // The centre of a 400 wide box is 200; the tolerance allows for spacing around the text. The
    // paragraph is never closed, yet its alignment applies.
    EXPECT_NEAR((centred[0].Rect.Left + centred[0].Rect.Right) / 2, 200, 2);
    Draw(R"(<p>x)");
    EXPECT_GT(canvas->NonEmpty()[0].Rect.Top, 0) << "a paragraph starts a new line";
}

TEST_F(MarkupTextTest, MeasuringAndBufferedLayoutsAgree) {
    auto font = MakeOwned<TvxFont>();
    font->SetSize(12);
    const float plain = vxTextWidth("Hello", font.get(), vxNormal);
    EXPECT_GT(plain, 0);
    EXPECT_FLOAT_EQ(vxTextWidth("", font.get(), vxNormal), 0);
    // Stretched text has no width of its own, since it is fitted to its box, so measuring it gives
    // 0.
    EXPECT_FLOAT_EQ(vxTextWidth("x", font.get(), vxStretched), 0);
    EXPECT_GT(vxTextHeight("a<br/>b", font.get(), vxHTML), vxTextHeight("a", font.get(), vxHTML));

    auto bitmap = MakeOwned<TvxBitmap>(200, 60);
    TvxCanvas* real = bitmap->Canvas();
    ASSERT_NE(real, nullptr);
    real->Fill()->SetStyle(vxBrushSolid);
    real->Fill()->SetSolidColor(0xFF000000);
    std::vector<TvxHotspot*> first, second;
    TvxRect box1, box2;
    real->BeginScene();
    PaintBufferedHTMLText(real, R"(<a href="u">link</a>)", {10, 10, 190, 50}, box1, 1, 1, false, &first);
    // Same markup, box and settings as the call before, so a stored layout can serve it. The
    // result must match, and this call must still deliver a hotspot of its own, since the two
    // lists are freed separately.
    PaintBufferedHTMLText(real, R"(<a href="u">link</a>)", {10, 10, 190, 50}, box2, 1, 1, false, &second);
    real->EndScene();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FLOAT_EQ(box1.Left, box2.Left);
    // The box starts at 10, so a position counted from the edge of the stored layout would come
    // out as 0.
    EXPECT_FLOAT_EQ(first[0]->Position()->X(), 10) << "hotspots come back in the caller's coordinates";
    for (TvxHotspot* h : first) h->Free();
    for (TvxHotspot* h : second) h->Free();
}

TEST_F(MarkupTextTest, TokensAreCutOffTheFront) {
    std::string s = " Fill . Color ";
    // The separator is used up with the token, and blanks around both the token and the rest are
    // trimmed.
    EXPECT_EQ(vxGetToken(s, "."), "Fill");
    EXPECT_EQ(s, "Color");
    std::string t = "a=b;c";
    // A stop character ends the token too but stays in the text, so the caller can see which one
    // it was.
    EXPECT_EQ(vxGetToken(t, "", "="), "a");
    EXPECT_EQ(t, "=b;c");
}

TEST_F(MarkupTextTest, WideTokensAreReadFromAPosition) {
    struct Call {
        std::string token;
        int pos;
    };
    struct Case {
        const char* text;
        const char* separators;
        const char* stop;
        int start;
        // Positions start at 1 and count characters, not bytes: "größe" takes 1 to 5, the comma
        // and blank 6 and 7, so the next call starts at 8. The position never passes the last
        // character, which is why a third call on "ab cd" returns "d" again, so callers cannot use
        // it to detect the end. A stop character is not stepped over either: on "a=b" the second
        // call returns nothing and stays at 2.
        std::vector<Call> calls; // successive calls from start
    } cases[] = {
        {"ab cd", " ", "", 1, {{"ab", 4}, {"cd", 5}, {"d", 5}}},
        {"   ", " ", "", 1, {{"", 3}}},
        {"a=b", "", "=", 1, {{"a", 2}, {"", 2}}},
        {"größe, 世界", ", ", "", 1, {{"größe", 8}, {"世界", 9}}},
        {"ab", " ", "", 3, {{"", 3}}}, // past the end: nothing moves
        {"", " ", "", 1, {{"", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int pos = c.start;
        for (const Call& call : c.calls) {
            EXPECT_EQ(vxWideGetToken(pos, c.text, c.separators, c.stop), call.token);
            EXPECT_EQ(pos, call.pos);
        }
    }
}

TEST_F(MarkupTextTest, TextObjectSeparatorStrippingAndLinks) {
    testing::TTestScene scene;
    auto* text = Create<TvxText>();
    scene.AddObject(text);
    // A text of just "-" stands for a separator, so the object turns itself off and refuses the
    // focus.
    text->SetText("-");
    EXPECT_FALSE(text->Enabled());
    EXPECT_FALSE(text->CanFocused());
    text->SetText("a <b>bold</b> word > x");
    // Only real tags are removed; the single ">" stays.
    EXPECT_EQ(text->StrippedText(), "a bold word > x");
    text->SetAutoSize(true);
    text->SetPaintType(vxStretched);
    // Stretching fits the text to the box while auto size fits the box to the text, so choosing
    // the one switches the other off.
    EXPECT_FALSE(text->AutoSize());
    text->SetPaintType(vxHTML);
    text->SetBounds(0, 0, 300, 40);
    text->SetText(R"(see <a href="h">this</a>)");
    // Painting is what creates the hotspots, as children of the text object, so there is nothing
    // to count before it.
    text->Paint();
    int links = 0;
    for (int i = 0; i < text->ChildrenCount(); ++i)
        if (dynamic_cast<TvxHotspot*>(text->Children(i))) ++links;
    EXPECT_EQ(links, 1);
    TObject* clicked = nullptr;
    text->SetOnHotspotClick([&](TObject* s) { clicked = s; });
    // Hotspots are appended after the other children, so the last child is the link just painted.
    auto* hotspot = dynamic_cast<TvxHotspot*>(text->Children(text->ChildrenCount() - 1));
    ASSERT_NE(hotspot, nullptr);
    // Releasing the button is enough to count as a click, and the handler gets the hotspot as
    // sender, not the text object.
    hotspot->MouseUp(mbLeft, TShiftState{}, 1, 1);
    EXPECT_EQ(clicked, hotspot);
    // This paint replaces the hotspot, so the pointers held in hotspot and clicked must not be
    // used after it.
    text->Paint();
    links = 0;
    for (int i = 0; i < text->ChildrenCount(); ++i)
        if (dynamic_cast<TvxHotspot*>(text->Children(i))) ++links;
    EXPECT_EQ(links, 1) << "each paint replaces the links";
    // The text was made with Create and has no owning handle here, so it is taken out of the scene
    // and then freed by hand.
    scene.RemoveObject(text);
    text->Free();
}

} // namespace
} // namespace zf
