// The compound rows: the value read-out of the track and angle bars, Value through the part, OnChange with
// the part as the sender, and the caption and part settings surviving a stream.
#include <gtest/gtest.h>

#include "vector/controls/compound.h"
#include "vector/controls/dials.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/controls/wide_strings.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Compound rows are added through the fixture, given values, and read back through the row, its
// label and its inner part. Values go in through the row's SetValue and must arrive at the part; a
// change made on the part must come out through the row's OnChange. The last test clones a row to
// see that the parts' own settings travel with it.
class CompoundTest : public ControlsTest {};

TEST_F(CompoundTest, TrackBarReadOut) {
    auto* row = Add<TvxCompoundTrackBar>(0, 0, 200, 20);
    EXPECT_EQ(row->TextLabel()->Text(), "Caption");
    EXPECT_FLOAT_EQ(row->Height(), 20);
    // Digits is an upper limit, so 42 with two digits shows "42". A Frequency of 0 leaves 42.25
    // unsnapped, while a Frequency of 5 snaps 42 to 40 before the suffix makes it "40%".
    const struct {
        float Frequency;
        int Digits;
        const char* Suffix;
        float Value;
        const char* Shown;
    } cases[] = {{1, 2, "", 42, "42"}, {0.5f, 1, " px", 42.5f, "42.5 px"}, {0, 2, "", 42.25f, "42.25"},
                 {5, 2, "%", 42, "40%"}};
    for (const auto& k : cases) {
        row->TrackBar()->SetFrequency(k.Frequency);
        row->SetDecimalDigits(k.Digits);
        row->SetSuffix(k.Suffix);
        row->SetValue(k.Value);
        EXPECT_EQ(row->ValueLabel()->Text(), k.Shown) << k.Shown;
    }
    TObject* sender = nullptr;
    row->SetOnChange([&](TObject* S) { sender = S; });
    // Set on the bar itself, not the row, so this covers the way back. The last case's frequency
    // and suffix still apply: 10 is a multiple of 5 and shows as "10%".
    row->TrackBar()->SetValue(10);
    EXPECT_EQ(sender, row->TrackBar()) << "the part is the sender";
    EXPECT_EQ(row->ValueLabel()->Text(), "10%");
}

TEST_F(CompoundTest, AngleBarShowsWholeDegrees) {
    auto* row = Add<TvxCompoundAngleBar>(0, 0, 200, 20);
    EXPECT_EQ(row->AngleButton()->Name(), "AngleBar");
    // The fraction is cut towards zero; rounding would show -46.
    row->SetValue(-45.9f);
    EXPECT_EQ(row->ValueLabel()->Text(), "-45\u00B0");
}

TEST_F(CompoundTest, ValuesGoThroughTheParts) {
    auto* text = Add<TvxCompoundTextBox>(0, 0, 200, 21);
    TObject* sender = nullptr;
    text->SetOnChange([&](TObject* S) { sender = S; });
    text->SetValue("hello");
    EXPECT_EQ(text->TextBox()->Text(), "hello");
    // Called by hand, so the sender check holds whether or not SetValue raises the event.
    text->TextBox()->Change();
    EXPECT_EQ(sender, text->TextBox());

    auto* popup = Add<TvxCompoundPopupBox>(0, 30, 200, 21);
    popup->PopupBox()->Items()->Add("one");
    popup->PopupBox()->Items()->Add("two");
    popup->SetValue(1);
    EXPECT_EQ(popup->PopupBox()->Text(), "two");
    int changes = 0;
    popup->SetOnChange([&](TObject*) { ++changes; });
    // Only indexes 0 and 1 exist, so 3 becomes -1 with empty text, and that still counts as one
    // change.
    popup->SetValue(3);
    EXPECT_EQ(popup->Value(), -1);
    EXPECT_EQ(popup->PopupBox()->Text(), "");
    EXPECT_EQ(changes, 1);

    auto* colour = Add<TvxCompoundColorButton>(0, 60, 200, 21);
    colour->SetValue("#FF112233");
    EXPECT_EQ(colour->ColorButton()->Color(), "#FF112233");
    auto* number = Add<TvxCompoundNumberBox>(0, 90, 200, 21);
    number->SetValue(7);
    EXPECT_FLOAT_EQ(number->Value(), 7);
    auto* memo = Add<TvxCompoundMemo>(0, 120, 200, 60);
    memo->SetValue("a");
    EXPECT_EQ(memo->Value(), "a");
    EXPECT_NE(Add<TvxCompoundImage>(0, 190, 200, 60)->Image(), nullptr);
}

TEST_F(CompoundTest, PartsAreNotStreamedAsChildren) {
    auto* row = Add<TvxCompoundTextBox>(0, 0, 200, 21);
    row->TextLabel()->SetText("Name");
    row->TextBox()->SetText("kept");
    // Counted with the parts in place. Parts written out as children would be read on top of those
    // the clone makes itself, and its count would be higher.
    const int children = row->ChildrenCount();
    Owned<TvxObject> copy(row->Clone(nullptr));
    auto* cloned = dynamic_cast<TvxCompoundTextBox*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->ChildrenCount(), children) << "the parts are made, not read as extra children";
    ASSERT_NE(cloned->TextBox(), nullptr);
    EXPECT_EQ(cloned->TextLabel()->Text(), "Name") << "the caption streams as a sub-component property";
    EXPECT_EQ(cloned->TextBox()->Text(), "kept");
}

} // namespace
} // namespace zf
