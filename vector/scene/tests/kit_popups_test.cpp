// The open-popups and call-outs lists and the kit's small text routines.
#include <gtest/gtest.h>

#include "vector/scene/kit_popups.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_text_routines.h"
#include "vector/scene/object.h"

namespace zf {
namespace {

// A popup window as the closing routines see it; closing takes it out of the list.
class TFakePopup : public TvxVisualObject, public IvxPopupWindow {
public:
    bool IsOpen = true;
    bool StaysOpen = false;
    bool ClosedByRequest = false;
    bool GetIsOpen() override { return IsOpen; }
    bool GetStaysOpen() override { return StaysOpen; }
    void SetClosingByRequest(bool Value) override { ClosedByRequest = Value; }
    // Closing takes the entry out of the shared list from inside the call, so CloseOpenPopups has
    // to cope with the list shrinking while it works through it.
    void ClosePopup() override {
        IsOpen = false;
        std::erase(*OpenPopups(), this);
    }
};

// Unlike a popup, a call-out has no close method, so the tests judge the outcome by Visible().
class TFakeCallout : public TvxVisualObject, public IvxCallout {
public:
    bool StaysOpen = false;
    bool GetStaysOpen() override { return StaysOpen; }
};

class KitPopupsTest : public ::testing::Test {
protected:
    // The lists are shared by the whole process and hold plain pointers, so each test starts from
    // newly built empty ones.
    void SetUp() override {
        FreePopupLists();
        InitPopupLists();
    }
    void TearDown() override {
        FreePopupLists();
        // Built again after freeing because one test leaves the lists missing, and entries of a
        // finished test would point at objects that its body has already destroyed.
        InitPopupLists();
    }
};

TEST_F(KitPopupsTest, ClosingLeavesPopupsThatStayOpen) {
    EXPECT_FALSE(HasOpenPopups());
    auto staying = MakeOwned<TFakePopup>();
    staying->StaysOpen = true;
    auto closing = MakeOwned<TFakePopup>();
    auto plain = MakeOwned<TvxVisualObject>();
    OpenPopups()->push_back(staying.get());
    OpenPopups()->push_back(plain.get());
    OpenPopups()->push_back(closing.get());
    EXPECT_TRUE(HasOpenPopups());

    CloseOpenPopups();
    EXPECT_FALSE(closing->IsOpen);
    EXPECT_TRUE(closing->ClosedByRequest);
    EXPECT_TRUE(staying->IsOpen);
    EXPECT_FALSE(staying->ClosedByRequest);
    // An entry that is no IvxPopupWindow cannot be asked to close, so it is hidden instead.
    EXPECT_FALSE(plain->Visible());
    EXPECT_TRUE(HasOpenPopups()); // the one that stays open

    // Nothing has taken this popup out of the list. The answer turns false because its GetIsOpen()
    // does, so a non-empty list alone does not count as open popups.
    staying->IsOpen = false;
    EXPECT_FALSE(HasOpenPopups());
}

TEST_F(KitPopupsTest, MissingOrEmptyListsDoNothing) {
    FreePopupLists();
    // From here both lists are null rather than empty, and the three calls below must accept that.
    EXPECT_EQ(OpenPopups(), nullptr);
    EXPECT_FALSE(HasOpenPopups());
    CloseOpenPopups();
    CloseOpenCallouts();
}

TEST_F(KitPopupsTest, CalloutsThatDoNotStayOpenAreHidden) {
    auto staying = MakeOwned<TFakeCallout>();
    staying->StaysOpen = true;
    auto hiding = MakeOwned<TFakeCallout>();
    auto plain = MakeOwned<TvxVisualObject>();
    *OpenCallouts() = {staying.get(), hiding.get(), plain.get()};
    CloseOpenCallouts();
    EXPECT_TRUE(staying->Visible());
    EXPECT_FALSE(hiding->Visible());
    // This differs from popups: a plain object in the call-outs list is left visible, while
    // CloseOpenPopups hides one.
    EXPECT_TRUE(plain->Visible());
}

TEST(KitTextRoutinesTest, WideStringReplace) {
    struct Case {
        const char* Text;
        const char* Pattern;
        const char* Replacement;
        int Flags;
        const char* Expected;
    };
    // Flags are two bits: 1 replaces every match, 2 ignores case. On "aAa", 3 gives "bbb", 1 skips
    // the capital and gives "bAb", and 0 stops after the first match. With 2 alone, "AaA" becomes
    // "baA". An empty pattern matches nothing.
    for (const Case& c : {Case{"aAa", "a", "b", 3, "bbb"}, Case{"aAa", "a", "b", 1, "bAb"},
                          Case{"aAa", "a", "b", 0, "bAa"}, Case{"AaA", "a", "b", 2, "baA"},
                          Case{"aaa", "a", "aa", 1, "aaaaaa"},           // replacements are not searched again
                          Case{"\xC3\xA4X\xC3\x84", "\xC3\xA4", "e", 3, "eXe"}, // case of non-ASCII letters
                          Case{"abc", "", "x", 1, "abc"}, Case{"", "a", "b", 1, ""},
                          Case{"abcabc", "bc", "", 1, "aa"}}) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(WideStringReplace(c.Text, c.Pattern, c.Replacement, c.Flags), c.Expected);
    }
}

TEST(KitTextRoutinesTest, PointerKeysAndNumbers) {
    EXPECT_EQ(vxPointerToHex(0), "$0");
    EXPECT_EQ(vxPointerToHex(0x1A2B), "$1A2B");
    EXPECT_EQ(vxPointerToHexW(0xFFFFFFFFFFFFFFFFull), "$FFFFFFFFFFFFFFFF");
    // The "$" prefix that vxPointerToHex writes is read back as hexadecimal: 1 * 16 + 15 = 31.
    EXPECT_EQ(vxStrToInt("$1F"), 31);
    EXPECT_EQ(vxStrToInt("-12"), -12);
    EXPECT_THROW(vxStrToInt("12a"), EConvertError);

    // Passing does not mean the text converts to a number: "1-2" and "1.2.3" are accepted, while
    // "1e5" and anything with blanks is refused.
    for (const char* numeric : {"12.5", "-3", "1-2", "1.2.3", "0"}) EXPECT_TRUE(vxIsNumeric(numeric)) << numeric;
    for (const char* other : {" 12", "1e5", ".5", "5.", "", "-", "  ", "12 "}) EXPECT_FALSE(vxIsNumeric(other)) << other;
}

} // namespace
} // namespace zf
