// The row's inline editors: which editor each style makes and frees, the caption the memo and combo take
// over, the values read and written through the row, the events the editors raise as the row's, the
// settings passed on, the fading of the row's other parts with the editor's frame, and the editor layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/clear_text_box.h"
#include "controls/inline_editors.h"
#include "controls/mac_list_box.h"
#include "controls/mac_path.h"
#include "controls/unit_services.h"
#include "rtl/enum_info.h"
#include "rtl/memory_stream.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bounds.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

// Takes list rows through their item styles and checks the inline editor that each style creates.
// A row makes its editor when the style is set, passes values and settings down to it and raises
// the editor's events as its own. The tests therefore change one side and read the other, through
// the row's properties or through typed accessors such as SpinEditor. Order matters in several
// tests, because a caption, key handler or hiding option set before the style is picked up when
// the editor is made.
class ListBoxEditorsTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    // The caption is set before the style because memo and combo rows move it into the editor as
    // that is made. Realign then lays the editor out.
    TvxMacListBoxItem* MakeItem(TvxMacListBoxItemStyle Style, const std::string& Caption = "Size") {
        auto* item = Add<TvxMacListBoxItem>(10, 10, 240, 19);
        item->SetText(Caption);
        item->SetItemStyle(Style);
        item->Realign();
        return item;
    }
};

TEST_F(ListBoxEditorsTest, EachStyleMakesItsOwnEditorAndFreesTheOldOne) {
    struct Case {
        TvxMacListBoxItemStyle Style;
        std::string Class;
    };
    // An empty class name means that the style has no editor. The two such styles come last, so
    // the spin editor before them must also disappear.
    const std::vector<Case> cases = {{lisInput, "TvxMacRoundTextClear"},  {lisSimpleInput, "TvxTextBox"},
                                     {lisMemo, "TvxMacMemo"},             {lisCombo, "TvxMacComboTextBox"},
                                     {lisNumberBox, "TvxMacNumberBox"},   {lisSpin, "TvxMacSpinBox"},
                                     {lisText, ""},                        {lisDivider, ""}};
    // One row goes through all the styles, so an editor left over from the previous style would be
    // counted with the new one.
    auto* item = MakeItem(lisText);
    for (const Case& c : cases) {
        SCOPED_TRACE(GetEnumName(c.Style));
        item->SetItemStyle(c.Style);
        TvxVisualObject* editor = item->GetEditor();
        int editors = 0;
        // The style object may be a control itself and is left out, so that only editors are
        // counted.
        for (int i = 0; i < item->ChildrenCount(); ++i)
            if (dynamic_cast<TvxControl*>(item->Children(i)) && item->Children(i) != item->StyleObject()) ++editors;
        if (c.Class.empty()) {
            EXPECT_EQ(editor, nullptr);
            EXPECT_EQ(editors, 0);
            continue;
        }
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->ClassName(), c.Class);
        EXPECT_EQ(editor->Parent(), item);
        EXPECT_EQ(editor->Owner(), item);
        // The editor is not saved as a child of the row; its values are saved through the row's
        // own properties.
        EXPECT_FALSE(editor->Stored());
        EXPECT_EQ(editors, 1) << "the previous style's editor is freed";
    }
}

TEST_F(ListBoxEditorsTest, ComboTakesOverTheCaptionAndInputTextReadsIt) {
    auto* item = MakeItem(lisCombo, "Landscape");
    ASSERT_NE(item->ComboEditor(), nullptr);
    EXPECT_EQ(item->ComboEditor()->Text(), "Landscape");
    // The caption has moved, not been copied: the row's own text is now empty and InputText reads
    // the editor.
    EXPECT_EQ(item->Text(), "");
    EXPECT_EQ(item->InputText(), "Landscape");
    EXPECT_TRUE(item->ComboEditor()->ReadOnly());
    item->SetItemStyle(lisText);
    EXPECT_EQ(item->Text(), "") << "freeing the editor does not give the caption back";

    auto* memo = MakeItem(lisMemo, "first");
    EXPECT_EQ(memo->InputText(), "first");
    memo->SetInputText("a\nb");
    // The memo stores its line breaks as CR LF, whatever the text came with, and splits this one
    // into two items.
    EXPECT_EQ(memo->MemoEditor()->Text(), "a\r\nb");
    ASSERT_NE(memo->Items(), nullptr);
    EXPECT_EQ(memo->Items()->Count(), 2);
}

TEST_F(ListBoxEditorsTest, NumberValuesAnswerOnlyForNumberAndSpinRows) {
    auto* spin = MakeItem(lisSpin);
    // The limits are set before the value, so 12 already lies within 5 to 50 when it arrives.
    spin->SetMaxVal(50);
    spin->SetMinVal(5);
    spin->SetValue(12);
    EXPECT_FLOAT_EQ(spin->SpinEditor()->Value(), 12);
    EXPECT_FLOAT_EQ(spin->Value(), 12);
    EXPECT_FLOAT_EQ(spin->MinVal(), 5);
    EXPECT_FLOAT_EQ(spin->MaxVal(), 50);

    auto* number = MakeItem(lisNumberBox);
    number->SetMaxVal(100);
    number->SetValue(42);
    EXPECT_FLOAT_EQ(number->NumberEditor()->Value(), 42);
    EXPECT_FLOAT_EQ(number->Value(), 42);

    for (TvxMacListBoxItemStyle style : {lisText, lisInput, lisCombo}) {
        SCOPED_TRACE(GetEnumName(style));
        auto* other = MakeItem(style);
        // Without a number editor the three setters have no effect, and the getters answer -1
        // instead of 7, 1 and 9.
        other->SetValue(7);
        other->SetMinVal(1);
        other->SetMaxVal(9);
        EXPECT_FLOAT_EQ(other->Value(), -1);
        EXPECT_FLOAT_EQ(other->MinVal(), -1);
        EXPECT_FLOAT_EQ(other->MaxVal(), -1);
        EXPECT_EQ(other->ItemIndex(), -1);
        // Of these three styles only the combo has a list, so the others must answer null.
        EXPECT_EQ(other->Items() != nullptr, style == lisCombo);
    }

    auto* combo = MakeItem(lisCombo);
    TvxWideStringList choices;
    choices.Add("Small");
    choices.Add("Large");
    combo->SetItems(&choices);
    // Set after the items, since index 1 needs the two choices to be there.
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->ComboEditor()->Items()->Count(), 2);
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(ListBoxEditorsTest, EditorValuesSurviveASaveAndOnlyChoiceAndMemoRowsWriteItems) {
    auto* list = Add<TvxMacListBox>(10, 10, 240, 200);
    TvxMacListBoxItem* combo = list->AddItem("");
    combo->SetItemStyle(lisCombo);
    TvxWideStringList choices;
    choices.Add("Small");
    choices.Add("Large");
    combo->SetItems(&choices);
    combo->SetItemIndex(1);
    TvxMacListBoxItem* spin = list->AddItem("Count");
    spin->SetItemStyle(lisSpin);
    spin->SetMaxVal(50);
    spin->SetValue(30);
    list->AddItem("Plain");

    auto saved = MakeOwned<TMemoryStream>();
    list->SaveToStream(saved.get());
    const std::string text(static_cast<const char*>(saved->Memory()), static_cast<size_t>(saved->Size()));
    size_t items = 0;
    // The search is case-sensitive, so names such as ItemStyle or ItemIndex do not match "Items".
    // Of the three rows only the combo may add a hit.
    for (size_t at = text.find("Items"); at != std::string::npos; at = text.find("Items", at + 1)) ++items;
    EXPECT_EQ(items, 1u) << text;

    auto* copy = Add<TvxMacListBox>(10, 10, 240, 200);
    // Saving leaves the position at the end of the stream, so it has to go back to the start
    // before loading.
    saved->SetPosition(0);
    copy->LoadFromStream(saved.get());
    ASSERT_EQ(copy->Count(), 3);
    ASSERT_NE(copy->RowByIndex(0)->Items(), nullptr);
    EXPECT_EQ(copy->RowByIndex(0)->Items()->Count(), 2);
    EXPECT_EQ(copy->RowByIndex(0)->ItemIndex(), 1);
    EXPECT_FLOAT_EQ(copy->RowByIndex(1)->MaxVal(), 50);
    EXPECT_FLOAT_EQ(copy->RowByIndex(1)->Value(), 30);
    // The plain row must come back without a number editor, which shows as -1.
    EXPECT_FLOAT_EQ(copy->RowByIndex(2)->Value(), -1);
}

TEST_F(ListBoxEditorsTest, EveryEditorChangeRaisesTheRowsOnChangeOnce) {
    struct Case {
        TvxMacListBoxItemStyle Style;
    };
    const std::vector<Case> cases = {{lisInput}, {lisSimpleInput}, {lisCombo}, {lisMemo}, {lisNumberBox}, {lisSpin}};
    for (const Case& c : cases) {
        SCOPED_TRACE(GetEnumName(c.Style));
        auto* item = MakeItem(c.Style);
        int changes = 0;
        item->SetOnChange([&](TObject* Sender) {
            EXPECT_EQ(Sender, item);
            ++changes;
        });
        // Counts the editor's own events in front of the row's handler.
        int editorChanges = 0;
        // Puts a counter in front of the handler that the row installed on the editor. Both
        // handlers are still called, so the two counts can be compared.
        auto count = [&](auto* editor) {
            TNotifyEvent row = editor->OnChange();
            // Copied before it is replaced, and captured by value below, because the new handler
            // needs it after this lambda has returned. A failed ASSERT leaves only the lambda; the
            // count check after it then fails as well.
            ASSERT_TRUE(row);
            editor->SetOnChange([&, row](TObject* Sender) {
                ++editorChanges;
                row(Sender);
            });
            // "3" is valid as text and as a number, so one input serves all six styles.
            editor->SetText("3");
            editor->Change();
        };
        // The memo is not a TvxCustomTextBox, so it is reached through its own accessor.
        if (auto* box = dynamic_cast<TvxCustomTextBox*>(item->GetEditor())) count(box);
        else count(item->MemoEditor());
        EXPECT_GE(editorChanges, 1);
        // An editor may raise its event for SetText, for Change or for both, so the counts are
        // compared with each other and not with 1.
        EXPECT_EQ(changes, editorChanges);
    }
}

TEST_F(ListBoxEditorsTest, FocusKeysAndDropDownOfTheEditorAreTheRows) {
    auto* item = MakeItem(lisCombo);
    auto* other = MakeItem(lisSimpleInput);
    std::vector<std::string> events;
    auto record = [&](const char* name) {
        // The name and the row are captured by value because the handler outlives this call;
        // events is shared by reference, so the order across all handlers is kept.
        return [&events, item, name](TObject* Sender) {
            EXPECT_EQ(Sender, item) << name;
            events.push_back(name);
        };
    };
    item->SetOnEnterFocus(record("enter"));
    item->SetOnKillFocus(record("leave"));
    item->SetOnSubMenuOpen(record("drop-down"));
    // Key handlers are taken as they are when the editor is made.
    int keys = 0;
    item->SetOnKeyDown([&](TObject*, uint16_t&, char32_t&, TShiftState) { ++keys; });
    // Going through the text style frees the first combo and makes a new one, which takes the key
    // handler set just above.
    item->SetItemStyle(lisText);
    item->SetItemStyle(lisCombo);
    // Hooked again on the rebuilt row, so the checks do not rest on the earlier handlers surviving
    // the change of style.
    item->SetOnEnterFocus(record("enter"));
    item->SetOnKillFocus(record("leave"));
    item->SetOnSubMenuOpen(record("drop-down"));

    TvxMacComboTextBox* combo = item->ComboEditor();
    combo->SetFocus();
    scene.KeyDown('x', U'x');
    // Moving the focus to another row's editor is what raises "leave" on the first row.
    other->SimpleInputEditor()->SetFocus();
    // The combo no longer has the focus here, and opening its list adds only "drop-down" to the
    // record.
    combo->DropDown();
    combo->ComboPopup()->ClosePopup();
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave", "drop-down"}));
    EXPECT_EQ(keys, 1);

    TvxFont font;
    font.SetFamily("DejaVu Serif");
    // A font set while the editor exists is passed on at once, without a change of style.
    item->SetFont(&font);
    EXPECT_EQ(combo->Font()->Family(), "DejaVu Serif");
}

TEST_F(ListBoxEditorsTest, LeavingAnEditorStyleFreesItAndForgetsOnChange) {
    auto* item = MakeItem(lisInput);
    item->SetOnChange([](TObject*) {});
    ASSERT_NE(item->InputEditor(), nullptr);
    item->SetItemStyle(lisText);
    EXPECT_EQ(item->InputEditor(), nullptr);
    // The row's own handler is dropped with the editor, so a caller must set OnChange again after
    // returning to an editor style.
    EXPECT_FALSE(item->OnChange());
}

TEST_F(ListBoxEditorsTest, SettingsReachTheEditorsThatTakeThem) {
    auto* input = MakeItem(lisInput);
    auto* combo = MakeItem(lisCombo);
    auto* spin = MakeItem(lisSpin);
    auto* simple = MakeItem(lisSimpleInput);
    // All four rows get the same three settings, whether or not their editor has a use for each;
    // the checks below name those that arrive.
    for (TvxMacListBoxItem* item : {input, combo, spin, simple}) {
        item->SetCanEdit(false);
        item->SetHideEditOnExit(true);
        item->SetTextEmpty("none");
    }
    EXPECT_FALSE(input->InputEditor()->CanEdit());
    EXPECT_TRUE(input->InputEditor()->HideWhenExit());
    EXPECT_EQ(input->InputEditor()->HotEmptyText(), "none");
    EXPECT_FLOAT_EQ(input->InputEditor()->HotOpacity(), 0.5f);
    EXPECT_FALSE(combo->ComboEditor()->CanEdit());
    EXPECT_TRUE(combo->ComboEditor()->HideWhenExit());
    EXPECT_EQ(combo->ComboEditor()->TextEmpty(), "none");
    EXPECT_FALSE(spin->SpinEditor()->CanEdit());
    // For a spin row, turning editing off also stops the editor from taking the focus.
    EXPECT_FALSE(spin->SpinEditor()->CanFocused());
    EXPECT_TRUE(spin->SpinEditor()->HideWhenExit());
    EXPECT_FALSE(simple->SimpleInputEditor()->CanEdit());
    EXPECT_EQ(simple->SimpleInputEditor()->HotEmptyText(), "none");

    input->SetReadOnly(true);
    EXPECT_TRUE(input->ReadOnly());
    // A read-only input has nothing to clear, so its button goes too.
    EXPECT_FALSE(input->InputEditor()->ClearButton()->Visible());
    EXPECT_FALSE(spin->ReadOnly()) << "number editors do not answer";
}

TEST_F(ListBoxEditorsTest, RowsOtherPartsFadeWithTheEditorsFrame) {
    // Built by hand, not with MakeItem, so that HideEditOnExit is set before the style makes the
    // spin editor.
    auto* item = Create<TvxMacListBoxItem>(root);
    root->AddObject(item);
    item->SetBounds(10, 10, 240, 19);
    item->SetHideEditOnExit(true);
    item->SetItemStyle(lisSpin);
    // Stands for the row's other parts, whose opacity follows the state of the editor's frame.
    auto* mark = Create<TvxRectangle>(item);
    item->AddObject(mark);
    item->ApplyResource();
    TvxMacSpinBox* spin = item->SpinEditor();
    spin->ApplyResource(); // as its first painting does
    EXPECT_FLOAT_EQ(mark->Opacity(), 0) << "the frame starts hidden";
    const TvxPoint p = Centre(spin);
    // Hovering shows the frame faintly and brings the mark to 0.3; only the focus brings it to 1.
    scene.MouseMoveTo(p.X, p.Y);
    EXPECT_FLOAT_EQ(mark->Opacity(), 0.3f);
    spin->SetFocus();
    EXPECT_FLOAT_EQ(mark->Opacity(), 1);
    EXPECT_FLOAT_EQ(spin->Opacity(), 1) << "the sender itself is left alone";
}

TEST_F(ListBoxEditorsTest, EditorLayoutWithAndWithoutAutoSize) {
    auto* fixed = MakeItem(lisNumberBox);
    fixed->SetAutoSize(false);
    // Without AutoSize the editor fills the row inside its margins: a height of 30 less 2 above
    // and 2 below gives 26.
    fixed->Margins()->SetRect({2, 2, 2, 2});
    fixed->SetBounds(10, 10, 240, 30);
    fixed->Realign();
    TvxMacNumberBox* number = fixed->NumberEditor();
    EXPECT_FLOAT_EQ(number->Position()->X(), 2);
    EXPECT_FLOAT_EQ(number->Position()->Y(), 2);
    EXPECT_FLOAT_EQ(number->Width(), fixed->Width() - 4);
    EXPECT_FLOAT_EQ(number->Height(), 26);

    auto* sized = MakeItem(lisInput, "Title");
    sized->Realign();
    const float caption = sized->Canvas()->TextWidth("Title");
    // The editor gets what the caption and 10 units leave. In a row 240 wide with a caption of 40
    // it is 190 wide and starts at 49, so it ends at 239, one unit short of the edge.
    EXPECT_FLOAT_EQ(sized->InputEditor()->Width(), sized->Width() - caption - 10);
    EXPECT_FLOAT_EQ(sized->InputEditor()->Position()->X(), caption + 10 - 1) << "kept to the right edge";
    // A combo row has given its caption to the editor, which then takes the row but for an empty caption's
    // room (the canvas measures a text with one "x" added).
    auto* combo = MakeItem(lisCombo, "Portrait");
    combo->Realign();
    const float empty = combo->Canvas()->TextWidth("");
    EXPECT_FLOAT_EQ(combo->ComboEditor()->Width(), combo->Width() - empty - 10);
    EXPECT_FLOAT_EQ(combo->ComboEditor()->Position()->X(), empty + 10 - 1);

    auto* memo = MakeItem(lisMemo, "");
    // The height of one text line; the memo row is expected to be as high as its lines plus 4, but
    // not below 19.
    const float x = memo->Canvas()->TextHeight("X");
    memo->SetInputText("one");
    memo->Realign();
    EXPECT_FLOAT_EQ(memo->Height(), std::max(19.0f, x + 4));
    memo->SetInputText("1\n2\n3\n4\n5");
    // Stands for the user's committed edit. Unlike the one-line case above, no Realign is called,
    // so the new height must come from the change itself.
    memo->MemoEditor()->Change();
    // Five lines must need more than the minimum of 19, or the next check could not tell growth
    // from the minimum.
    ASSERT_GT(5 * x + 4, 19);
    EXPECT_FLOAT_EQ(memo->Height(), 5 * x + 4) << "a committed change realigns the memo row";
    EXPECT_FLOAT_EQ(memo->MemoEditor()->Height(), memo->Height());
}

} // namespace
} // namespace zf
