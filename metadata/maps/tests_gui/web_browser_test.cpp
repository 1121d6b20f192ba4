/*
 * Runs the browser controls against real WebKit views and small HTML pages written to a temporary
 * directory. The first two tests check the text helpers alone and need no window; the others show
 * a form, navigate and pump the main loop until a counter moves, then look at what the control
 * recorded or read an answer back from the page. Loading and page events arrive through that loop,
 * so a check made before pumping would see nothing of them.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "framework/element_tree.h"
#include "metadata/maps/web_browser.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"
#include "rtl/format_settings.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// A page with the queue contract: three events queued once loaded, then the host told through the event
// message; every answer goes into the first form's "ReturnValue".
const char* const cQueuePage = R"(<!DOCTYPE html><html><body><form><input name="ReturnValue"></form>
<script>
var EventQueue = { items: [], get: function () {
  document.forms[0].ReturnValue.value = this.items.length ? JSON.stringify(this.items.shift()) : ""; } };
function answer(v) { document.forms[0].ReturnValue.value = v; }
window.addEventListener("load", function () {
  EventQueue.items.push({name: "one"}, {name: "two"}, {name: "three"});
  window.webkit.messageHandlers.zfEvents.postMessage("queued");
});
</script></body></html>)";

class TCountingBrowser : public TxomEventWebBrowser {
public:
    using TxomEventWebBrowser::TxomEventWebBrowser;
    std::vector<std::string> Handled;
    std::vector<std::string> Log;
    int Completions = 0;
    // The base logs first; the name is copied here because the next poll loads its event into the
    // same CurrentEvent element.
    void HandleEvent() override {
        TxomEventWebBrowser::HandleEvent();
        Handled.push_back(VarToStr(CurrentEvent()->GetProp("name")));
    }
    void LogEvent(const std::string& text) override { Log.push_back(text); }
    void DocumentComplete(const std::string& url) override {
        ++Completions;
        TxomEventWebBrowser::DocumentComplete(url);
    }
};

class WebBrowserGui : public testing_lcl::LclGui {
protected:
    testkit::TempDir Dir;

    TForm* NewForm() {
        auto* form = Create<TForm>(nullptr);
        FForms.push_back(form);
        form->SetBounds(40, 40, 400, 300);
        return form;
    }

    // Each call overwrites the same page.html, so the address stays the same and only the content
    // changes.
    std::string PageURL(const std::string& html) {
        testkit::WriteFileBytes(Dir.File("page.html"), html);
        return "file://" + Dir.File("page.html");
    }
};

TEST(WebBrowserTexts, ScriptTextEscapesThenPercentEscapes) {
    // a \ b " c: seven characters once the backslash and the quote are escaped; percent-escaping leaves them.
    EXPECT_EQ("a\\\\b\\\"c", TxomWebBrowser::ScriptText("a\\b\"c"));
    EXPECT_EQ(7u, TxomWebBrowser::ScriptText("a\\b\"c").size());
    EXPECT_EQ("x%0Ay%25", TxomWebBrowser::ScriptText("x\ny%"));
    EXPECT_EQ("%E2%80%A8", TxomWebBrowser::ScriptText("\xE2\x80\xA8"));
    EXPECT_EQ("true", TxomWebBrowser::BoolText(true));
    EXPECT_EQ("false", TxomWebBrowser::BoolText(false));
}

TEST(WebBrowserTexts, FloatTextIgnoresTheLocale) {
    // Copied into a string because the text setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string oldLocale = setlocale(LC_ALL, nullptr);
    const TFormatSettings oldSettings = DefaultFormatSettings();
    setlocale(LC_ALL, "de_DE.UTF-8");
    DefaultFormatSettings().DecimalSeparator = ',';
    DefaultFormatSettings().ThousandSeparator = '.';
    EXPECT_EQ("0.5", TxomWebBrowser::FloatText(0.5));
    EXPECT_EQ("-74.044465", TxomWebBrowser::FloatText(-74.044465));
    EXPECT_EQ("1234567.125", TxomWebBrowser::FloatText(1234567.125));
    EXPECT_EQ("0.333333333333333", TxomWebBrowser::FloatText(1.0 / 3));
    DefaultFormatSettings() = oldSettings;
    setlocale(LC_ALL, oldLocale.c_str());
}

TEST_F(WebBrowserGui, QueueOfThreeEventsGivesThreeHandleEventCalls) {
    TForm* form = NewForm();
    auto* browser = Create<TCountingBrowser>(form);
    browser->SetParent(form);
    browser->SetAlign(alClient);
    form->Show();
    ASSERT_TRUE(browser->HasEngine());
    browser->Navigate(PageURL(cQueuePage));
    // The finished load and the page's own message can both bring a completion; the first to find
    // events queued reads them.
    ASSERT_TRUE(PumpUntil([&] { return browser->Handled.size() >= 3; }));
    Pump(300); // a late completion finds the queue empty
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), browser->Handled);
    EXPECT_EQ("Map event: one", browser->Log.at(0));

    // Answers come from the first form's field; commands put them there.
    browser->ExecScript("answer(\"caf\\u00e9 \" + (6 * 7))");
    EXPECT_EQ("caf\xC3\xA9 42", browser->GetVariable("ReturnValue"));
    // The text mixes both kinds of quote, a backslash and U+2028. If one of them ended the
    // literal, answer would not run and the field would keep its former value.
    browser->ExecScript("answer(decodeURIComponent(\"" + TxomWebBrowser::ScriptText("x' + \"q\\ \xE2\x80\xA8") + "\"))");
    EXPECT_EQ("x' + \"q\\ \xE2\x80\xA8", browser->GetVariable("ReturnValue"));
    EXPECT_EQ("", browser->GetVariable("NoSuchField"));
}

TEST_F(WebBrowserGui, CompletionReachesEveryBrowserControl) {
    TForm* form = NewForm();
    auto* first = Create<TCountingBrowser>(form);
    auto* second = Create<TCountingBrowser>(form);
    first->SetParent(form);
    second->SetParent(form);
    form->Show();
    first->Navigate(PageURL("<html><body>x</body></html>"));
    // The second control never navigates; its count rises because the first engine's completion is
    // broadcast to both.
    ASSERT_TRUE(PumpUntil([&] { return second->Completions > 0; }));
    EXPECT_GT(first->Completions, 0);
}

TEST_F(WebBrowserGui, FreedEngineMakesLaterCallsNoOps) {
    TForm* form = NewForm();
    auto* browser = Create<TCountingBrowser>(form);
    browser->SetParent(form);
    form->Show();
    browser->Navigate(PageURL(cQueuePage));
    ASSERT_TRUE(PumpUntil([&] { return browser->Handled.size() >= 3; }));

    // The engine is freed without going through the control: the free notification clears the
    // control's pointer, and the calls below then return early.
    browser->Engine()->Free();
    EXPECT_EQ(nullptr, browser->Engine());
    EXPECT_FALSE(browser->HasEngine());
    browser->ExecScript("answer(1)");
    EXPECT_EQ("", browser->GetVariable("ReturnValue"));
    browser->Navigate(PageURL(cQueuePage));
    EXPECT_FALSE(browser->PollEvent());
    Pump(200);
    EXPECT_EQ(3u, browser->Handled.size());

    // A new engine works again; freeing the container leaves the engine working.
    browser->CreateBrowser();
    // The container takes the view out of its own widget before it goes, so the engine's view
    // survives.
    browser->Container()->Free();
    EXPECT_EQ(nullptr, browser->Container());
    browser->ExecScript("1");
    EXPECT_TRUE(browser->HasEngine());
}

TEST_F(WebBrowserGui, PageCannotNavigateAway) {
    TForm* form = NewForm();
    auto* browser = Create<TCountingBrowser>(form);
    browser->SetParent(form);
    form->Show();
    // The file exists, so a refused move cannot be mistaken for a load that failed.
    testkit::WriteFileBytes(Dir.File("other.html"), "<html><body>other</body></html>");
    const std::string url = PageURL("<html><body><form><input name=\"ReturnValue\"></form>"
                                    "<script>function answer(v){document.forms[0].ReturnValue.value=v;}</script>"
                                    "</body></html>");
    browser->Navigate(url);
    ASSERT_TRUE(PumpUntil([&] { return browser->Completions > 0; }));
    browser->ExecScript("location.href = \"other.html\"; window.open(\"other.html\");");
    // Both requests are decided asynchronously; the wait gives a wrongly allowed move time to
    // happen.
    Pump(500);
    browser->ExecScript("answer(document.body.textContent.length > 0 ? location.pathname : \"\")");
    // Had the page moved, other.html has neither the answer function nor the field, and the result
    // would be empty.
    EXPECT_EQ(Dir.File("page.html"), browser->GetVariable("ReturnValue"));
}

} // namespace
} // namespace zf
