// Text controls and labels: what reaches the style's "text" part, the placeholder text, data, the text
// events handed over after styling, and labels that size themselves.
#include <gtest/gtest.h>

#include "rtl/date_time.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

using testing::ControlsTest;

// The tests set properties on a label and then read its TextComponent, the part supplied by its
// style, to see what arrived there. Two objects are therefore in play: the label keeps the
// properties, and the part keeps what is shown. Some setters write to the part at once, while the
// suffix gets there only when the style is applied, so the order of calls matters. The defaults
// are read from separately created labels, because those placed with Add have been given a
// position and size.
class TextControlTest : public ControlsTest {};

TEST_F(TextControlTest, TheStyleTextPartShowsTextAlignmentFontAndFill) {
    auto* label = Add<TvxLabel>(10, 10, 120, 15);
    label->SetText("Hello");
    label->SetTextAlign(vxTextAlignFar);
    label->Font()->SetSize(17);
    label->FontFill()->SetSolidColor(0xFF102030);
    TvxText* t = label->TextComponent();
    ASSERT_NE(t, nullptr) << "labelstyle holds a text part";
    EXPECT_EQ(t->Text(), "Hello");
    EXPECT_EQ(t->HorzTextAlign(), vxTextAlignFar);
    EXPECT_EQ(t->Font()->Size(), 17);
    EXPECT_EQ(t->Fill()->SolidColor(), 0xFF102030u);
    // Setting the same text again changes nothing.
    t->SetText("changed behind its back");
    // The part now holds a string the label never set, so a push from the label would overwrite
    // it. Its survival shows that SetText compares with the label's own text and stops there.
    label->SetText("Hello");
    EXPECT_EQ(t->Text(), "changed behind its back");
}

TEST_F(TextControlTest, PlaceholderShowsInItalicGreyWhileTheTextIsEmpty) {
    auto* label = Add<TvxLabel>(10, 10, 120, 15);
    label->SetHotDisplay(true);
    label->SetHotEmptyText("type here");
    TvxText* t = label->TextComponent();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Text(), "type here");
    EXPECT_EQ(t->Font()->Style(), vxFontItalic);
    EXPECT_EQ(t->Fill()->Color(), "#99999999");
    label->SetHotEmptyText("other");
    EXPECT_EQ(t->Text(), "other") << "a new placeholder shows at once";
    label->SetText("real");
    EXPECT_EQ(t->Text(), "real");
    // Compared with the label's own font and fill instead of fixed values, so the check holds for
    // whatever the defaults are: the placeholder's italic and grey must be gone.
    EXPECT_EQ(t->Font()->Style(), label->Font()->Style());
    EXPECT_EQ(t->Fill()->SolidColor(), label->FontFill()->SolidColor());
}

TEST_F(TextControlTest, SetDataTakesNullDatesAndNumbers) {
    auto* label = Add<TvxLabel>(10, 10, 120, 15);
    label->SetData(Variant(42));
    EXPECT_EQ(label->Text(), "42");
    label->SetData(Null());
    EXPECT_EQ(label->Text(), "");
    // The whole part of the sum is the day and the fraction is the time: 13:05 is 785 of 1440
    // minutes, about 0.545.
    label->SetData(VarFromDateTime(EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0, 0)));
    // Looking only for the day and the time leaves the order and separators of the date open.
    EXPECT_NE(label->Text().find("29"), std::string::npos) << label->Text();
    EXPECT_NE(label->Text().find("13:05"), std::string::npos) << label->Text();
    EXPECT_EQ(label->GetData().AsString(), label->Text());
}

TEST_F(TextControlTest, SuffixShowsAfterStylingButNotAfterSetText) {
    auto* label = Add<TvxLabel>(10, 10, 120, 15);
    label->SetText("12");
    label->SetTextSuffix(" px");
    label->ApplyStyle();
    EXPECT_EQ(label->TextComponent()->Text(), "12 px");
    // SetText hands the part the bare text, so the " px" that ApplyStyle added is gone again.
    label->SetText("13");
    EXPECT_EQ(label->TextComponent()->Text(), "13");
}

TEST_F(TextControlTest, TextEventsReachTheTextPartEvenWhenSetAfterStyling) {
    auto* label = Add<TvxLabel>(10, 10, 120, 15);
    int downs = 0;
    TObject* sender = nullptr;
    label->SetOnTextMouseDown([&](TObject* S, TMouseButton, TShiftState, float, float) {
        ++downs;
        sender = S;
    });
    TvxText* t = label->TextComponent();
    ASSERT_TRUE(t->OnMouseDown());
    // Called directly with the part as the sender argument, so the check below shows that the
    // label's handler receives that argument unchanged and not the label.
    t->OnMouseDown()(t, mbLeft, {}, 1, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(sender, t) << "the text part is the sender";
}

TEST_F(TextControlTest, PaintTypeAndShadowReapplyTheStyle) {
    auto* label = Add<TvxLabel>(10, 10, 120, 15);
    label->SetShowShadow(true);
    EXPECT_TRUE(label->TextComponent()->ShowShadow());
    // The part is asked for again after each setter, so the check does not depend on a pointer
    // taken before the style was applied again.
    label->SetPaintType(vxHTML);
    EXPECT_EQ(label->TextComponent()->PaintType(), vxHTML);
}

TEST_F(TextControlTest, LabelDefaultsByClass) {
    struct Case {
        TvxLabel* label;
        bool translate, wrap;
        const char* style;
    } cases[] = {{Add<TvxLabel>(0, 0, 1, 1), true, true, "Labelstyle"},
                 {Add<TvxValueLabel>(0, 0, 1, 1), false, false, "ValueLabelstyle"},
                 {Add<TvxHudLabel>(0, 0, 1, 1), true, true, "HudLabelstyle"}};
    for (const Case& c : cases) {
        auto fresh = Owned<TvxLabel>(static_cast<TvxLabel*>(CreateInstance(c.label->ClassType(), nullptr)));
        EXPECT_EQ(fresh->Width(), 120);
        EXPECT_EQ(fresh->Height(), 15);
        EXPECT_FALSE(fresh->CanFocused());
        EXPECT_FALSE(fresh->HitTest());
        EXPECT_EQ(fresh->AutoTranslate(), c.translate) << c.style;
        EXPECT_EQ(fresh->LabelWordWrap(), c.wrap) << c.style;
        // In these three cases the style name is the class name without Tvx, followed by "style".
        EXPECT_EQ(TvxControl::DefaultStyleName(fresh->ClassType()), c.style);
        EXPECT_NE(c.label->TextComponent(), nullptr) << c.style << " has a text part in the built-in style";
    }
}

TEST_F(TextControlTest, AutoSizeLabelTakesTheSizeOfItsText) {
    auto* label = Add<TvxLabel>(10, 10, 300, 40);
    label->SetLabelWordWrap(false);
    label->SetText("Some words");
    label->SetAutoSize(true);
    // The exact width depends on the font, so it is only bounded here and then compared with the
    // width of a longer text.
    const float w1 = label->Width();
    EXPECT_LT(w1, 300) << "shrunk to its text";
    EXPECT_GT(w1, 10);
    EXPECT_EQ(label->TextComponent()->HorzTextAlign(), vxTextAlignNear);
    label->SetText("Some more words than before");
    EXPECT_GT(label->Width(), w1) << "grows with its text";
}

} // namespace
} // namespace zf
