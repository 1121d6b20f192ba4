// The captioned image and its area overlay: captions placed and removed by clicks, the recipe badge's size,
// colour picking, the "PreviewChanged" after the paint that follows a change, and areas laid out by their
// fractions, edited, moved, deleted through the asynchronous "RemoveArea" and guarded by the user's rights;
// then the image box forwarding presses, selections and removals.
#include <gtest/gtest.h>

#include "controls/mac_label.h"
#include "controls/mac_path.h"
#include "controls/selection_frame.h"
#include "controls/text_edit_box.h"
#include "effects/overlays/image_title.h"
#include "framework/deferred_free.h"
#include "framework/notifier.h"
#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "framework/queued_broadcast.h"
#include "helpers/settings_access.h"
#include "helpers/tests/settings_test_store.h"
#include "imaging/bitmap32.h"
#include "model/model_unit.h"
#include "model/users.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "rtl/main_queue.h"
#include "rtl/tests/bounded_wait.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_box.h"
#include "vector/core/bounds.h"
#include "viewer/captioned_image.h"
#include "viewer/image_areas.h"
#include "viewer/image_box.h"

namespace zf {
namespace {

// PickerCursor is the cursor of pick mode 0 and the tests add the mode to it, so mode 2 is
// expected to show cursor 10102 + 2 = 10104.
constexpr TCursor TextCursor = 10122, PickerCursor = 10102;

// Shows a 600 by 400 picture in a control of the same size, so a control coordinate is also a
// picture pixel until a test changes the bounds. Clicks and paints go through the scene, and
// broadcasts are caught by a receiver of the fixture's own.
class CaptionedImageTest : public testing::ControlsTest {
protected:
    // The order matters: the notifier and its queues stand before the receiver is made, and the
    // settings and the user stand before the image that the tests work on.
    void SetUp() override {
        ControlsTest::SetUp();
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
        // The lambda keeps a plain pointer to the fixture's settings. Each store it makes works on
        // that one object, and the factory has to be emptied before the fixture dies.
        settings_test::TTestSettings* store = &settings;
        SetSettingsStoreFactory([store]() -> TxomSettingsStore* {
            return Create<settings_test::TTestSettingsStore>(*store);
        });
        SetCurrentUser(Create<TcvUser>());
        receiver.reset(Create<TxomNotifyReceiver>());
        // Notes each command in the order it arrives; the handler captures the fixture, so the
        // receiver must go before the vectors do.
        receiver->SetOnNotification([this](TObject* sender, const std::string& command, TcvElement*) {
            heard.push_back(command);
            senders.push_back(sender);
        });
        // Four quadrants, so a pick tells where it looked.
        picture.SetSize(600, 400);
        // The whole picture gets the first colour, then the block from x 300 to 599 and y 0 to 199
        // gets the second. A pick returns the second colour only if both its x and its y were
        // mapped rightly.
        picture.Clear(0xFF102030);
        for (int y = 0; y < 200; ++y)
            for (int x = 300; x < 600; ++x) picture.SetPixels(x, y, 0xFFC08040);
        image = Add<TvxCaptionedImage32>(0, 0, 600, 400);
        // The image is given the address of a fixture member, so it must be freed before the
        // fixture's members are. TearDown sees to that.
        image->SetBitmap32(&picture);
    }
    // Runs SetUp backwards. The receiver goes first so that nothing is recorded while the controls
    // die, and the garbage is emptied after the controls, because removed captions may still wait
    // there.
    void TearDown() override {
        receiver.reset();
        ControlsTest::TearDown(); // the image with its captions and areas
        DonePublicGarbage();
        SetCurrentUser(nullptr);
        ReleaseSettingsStore();
        SetSettingsStoreFactory({});
        DoneAsyncBroadcastQueues();
        DoneXomNotifierGlobals();
    }
    // Changes the level of the user who is current, so a user must be set. In these tests 1000 is
    // a user who may write and 100 is one who may only read.
    void MayWrite(bool Value) { CurrentUser()->Authorization()->Catalog()->SetLevel(Value ? 1000 : 100); }
    // Counts exact, case-sensitive matches since SetUp or since the test last cleared the list, so
    // the expected numbers are running totals.
    int Heard(const std::string& Command) const { return int(std::count(heard.begin(), heard.end(), Command)); }
    // An asynchronous broadcast is delivered only when the main thread works off its queue. Each
    // round of the wait does that through CheckSynchronize until Done holds, and the caller
    // asserts the result.
    bool PumpUntil(const std::function<bool()>& Done) {
        return threadtest::WaitUntil(Done, [] { CheckSynchronize(10); });
    }
    // The area to repaint is set by hand, so a paint happens whether or not a control asked for
    // one. It covers 400 by 300 units, less than the full-size image.
    void Paint() {
        scene.PendingRects = {{0, 0, 400, 300}};
        scene.PaintRoots();
    }
    // Moves before pressing, so the scene has already found the control under the pointer. The
    // coordinates are the scene's, which match the image's own while it sits at the origin.
    void ClickAt(float X, float Y) {
        scene.MouseMoveTo(X, Y);
        scene.MouseDownAt(mbLeft, X, Y);
        scene.MouseUpAt(mbLeft, X, Y);
    }

    settings_test::TTestSettings settings;
    TvxBitmap32 picture;
    TvxCaptionedImage32* image = nullptr;
    Owned<TxomNotifyReceiver> receiver;
    std::vector<std::string> heard;
    std::vector<TObject*> senders;
};

// --- captions ------------------------------------------------------------------------------------------------

TEST_F(CaptionedImageTest, ACaptionModeClickAddsACaptionOnlyWhenNoneIsActive) {
    // A cursor unlike the caption one, so that leaving caption mode can be seen to bring the
    // earlier cursor back.
    image->SetCursor(-2);
    std::vector<TvxImage32Caption*> selected;
    image->SetOnCaptionSelect([&](TvxImage32Caption* Caption) { selected.push_back(Caption); });
    image->SetCaptionMode(true);
    EXPECT_EQ(image->Cursor(), TextCursor);

    ClickAt(100, 300);
    ASSERT_EQ(image->Captions()->Count(), 1);
    TvxImage32Caption* caption = image->Captions()->Items(0);
    TvxMacTextEditBox* box = caption->EditBox();
    EXPECT_EQ(box->Text(), "<new caption>");
    // A quarter of the width and a fifteenth of the height, its bottom-left corner at the click.
    EXPECT_FLOAT_EQ(box->Width(), 150);
    // 400 / 15 is about 26.67, so the box runs from y 273.33 down to the click at 300.
    EXPECT_FLOAT_EQ(box->Height(), 400.0f / 15);
    EXPECT_FLOAT_EQ(box->Position()->X(), 100);
    EXPECT_FLOAT_EQ(box->Position()->Y() + box->Height(), 300);
    // The title keeps the clicked point itself, so its y is 300 where the edit box has its top
    // edge at 273.33.
    EXPECT_FLOAT_EQ(caption->Title()->PositionX(), 100);
    EXPECT_FLOAT_EQ(caption->Title()->PositionY(), 300);
    EXPECT_FLOAT_EQ(caption->Title()->Width(), 150);
    EXPECT_EQ(image->Captions()->ActiveCaption(), caption);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], caption);

    // With a caption active, empty space only deselects.
    ClickAt(500, 100);
    // The click at (500, 100) misses the box, which covers x 100 to 250 and y 273 to 300. It uses
    // up the selection and adds nothing.
    EXPECT_EQ(image->Captions()->Count(), 1);
    EXPECT_EQ(image->Captions()->ActiveCaption(), nullptr);
    EXPECT_FALSE(box->ShowSizeGrip());
    // Nothing active now: the next click adds.
    ClickAt(500, 100);
    EXPECT_EQ(image->Captions()->Count(), 2);

    // Leaving the mode hides the edit boxes but keeps both captions in the collection, which is
    // why the loop below still has something to check.
    image->SetCaptionMode(false);
    EXPECT_EQ(image->Cursor(), -2);
    for (int i = 0; i < image->Captions()->Count(); ++i)
        EXPECT_FALSE(image->Captions()->Items(i)->EditBox()->Visible());
}

TEST_F(CaptionedImageTest, AnEmptiedCaptionGoesWhenItLosesTheFocusAndIsAnnouncedOnce) {
    image->SetCaptionMode(true);
    ClickAt(100, 300);
    ASSERT_EQ(image->Captions()->Count(), 1);
    TvxImage32Caption* caption = image->Captions()->Items(0);
    // Blanks and tabs count as empty, so this caption is removed just as one with no text would
    // be.
    caption->EditBox()->SetText(" \t ");
    caption->EditBox()->SetFocus();
    // Taking the focus away is what sets off the check for an empty text; the SetFocus before it
    // makes sure there is a focus to lose.
    scene.SetFocused(nullptr);
    EXPECT_EQ(Heard("CaptionRemove"), 1);
    EXPECT_EQ(image->Captions()->Count(), 0);
    // The caption is out of the collection, yet its pointer may still be used: a removed caption
    // is freed later, by the public garbage.
    EXPECT_FALSE(caption->EditBox()->Visible());
    // Delete on the box as well: still one announcement.
    caption->EditBox()->DoRemove();
    EXPECT_EQ(Heard("CaptionRemove"), 1);
    // A caption with text stays.
    ClickAt(300, 300);
    ASSERT_EQ(image->Captions()->Count(), 1);
    // The new caption still holds its placeholder text, so losing the focus leaves it in place.
    image->Captions()->Items(0)->EditBox()->SetFocus();
    scene.SetFocused(nullptr);
    EXPECT_EQ(image->Captions()->Count(), 1);
}

TEST_F(CaptionedImageTest, LeavingCaptionModeWithAnEmptyCaptionFocusedRemovesItCleanly) {
    image->SetCaptionMode(true);
    ClickAt(100, 300);
    ClickAt(500, 100); // deselects
    ClickAt(500, 100); // a second caption, focused
    ASSERT_EQ(image->Captions()->Count(), 2);
    // The first of two captions is emptied, so its removal shifts the other one to index 0.
    TvxImage32Caption* first = image->Captions()->Items(0);
    first->EditBox()->SetText("");
    first->EditBox()->SetFocus();
    // The removal happens while the mode switch is still running, so the collection shrinks in the
    // middle of it. The caption that stays must be hidden all the same, which the last check looks
    // at.
    image->SetCaptionMode(false); // hiding the focused box takes its focus
    EXPECT_EQ(image->Captions()->Count(), 1);
    EXPECT_EQ(Heard("CaptionRemove"), 1);
    EXPECT_FALSE(image->Captions()->Items(0)->EditBox()->Visible());
}

TEST_F(CaptionedImageTest, ARemovedCaptionWaitingToBeFreedOutlivesItsImage) {
    image->SetCaptionMode(true);
    ClickAt(100, 300);
    image->Captions()->Items(0)->Remove();
    // Remove hands the caption to the public garbage and does not free it, so one object is
    // waiting when the image goes.
    ASSERT_EQ(PublicGarbage()->PendingCount(), 1);
    // The image is taken out of the root before it is freed, so the fixture's teardown does not
    // come across it again.
    root->RemoveObject(image);
    image->Free(); // the garbage frees the caption afterwards (ASan watches)
    image = nullptr;
    DonePublicGarbage();
}

// --- recipe badge, picking, preview --------------------------------------------------------------------------

TEST_F(CaptionedImageTest, TheRecipeBadgeGrowsWithTheControl) {
    // S is the expected side of the badge: 30 at 600 by 400, double that when both sides double,
    // and 400 * 50 / 1200 = 16.67 for a narrow control.
    struct Case {
        float W, H, S;
    } cases[] = {{600, 400, 30}, {50, 400, 400.0f * 50 / 1200}, {1200, 800, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        image->SetBounds(0, 0, c.W, c.H);
        image->LayoutRecipeBadge();
        TvxRectangle* badge = image->RecipeBadge();
        EXPECT_NEAR(badge->Width(), c.S, 1e-4);
        // The margin, corner and stroke keep their proportion to the side. At S = 30 they are 12,
        // 5 and 1, and at S = 60 they are 24, 10 and 2.
        EXPECT_NEAR(badge->Position()->X(), 12 * c.S / 30, 1e-4);
        EXPECT_NEAR(badge->Position()->Y(), 12 * c.S / 30, 1e-4);
        EXPECT_NEAR(badge->xRadius(), c.S / 6, 1e-4);
        EXPECT_NEAR(badge->StrokeThickness(), c.S / 30, 1e-4);
    }
    image->SetShowRecipeBadge(true);
    EXPECT_TRUE(image->RecipeBadge()->Visible());
    EXPECT_FLOAT_EQ(image->RecipeBadge()->Opacity(), 0.9f);
    image->SetShowRecipeBadge(false);
    EXPECT_FALSE(image->RecipeBadge()->Visible());
}

TEST_F(CaptionedImageTest, PickingSamplesThePixelUnderThePointer) {
    SetScreenCursor(-2);
    // A bitmap without a size gives nothing to pick from, so picking stays off and the cursor is
    // untouched. The image refers to this local only until the real picture is set below.
    TvxBitmap32 empty;
    image->SetBitmap32(&empty);
    image->SetPicking(true);
    EXPECT_FALSE(image->Picking());
    EXPECT_EQ(ScreenCursor(), -2);

    image->SetBitmap32(&picture);
    image->SetPickMode(2);
    image->SetPicking(true);
    EXPECT_TRUE(image->Picking());
    EXPECT_EQ(ScreenCursor(), PickerCursor + 2);
    // The sample exists while picking is on and has the picture's own width, not the control's;
    // switching picking off drops it again.
    ASSERT_NE(image->PickSample(), nullptr);
    EXPECT_EQ(image->PickSample()->Width(), 600);

    std::vector<uint32_t> picked;
    image->SetOnColorPick([&](TObject* Sender, uint32_t Color) {
        EXPECT_EQ(Sender, image);
        picked.push_back(Color);
    });
    // Shown at half size: (200, 50) is picture pixel (400, 100), the upper right quadrant.
    image->SetBounds(0, 0, 300, 200);
    ClickAt(200, 50);
    // Doubled, this is picture pixel (40, 300) in the lower left, which still has the first
    // colour.
    ClickAt(20, 150);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], 0xFFC08040u);
    EXPECT_EQ(picked[1], 0xFF102030u);

    image->SetPicking(false);
    EXPECT_EQ(image->PickSample(), nullptr);
}

TEST_F(CaptionedImageTest, PickValuesAreDrawnOnlyWithThePointerOverTheControl) {
    image->SetBounds(0, 0, 300, 200);
    image->SetPicking(true);
    // Clears the recording, paints once and counts the text calls, so each count belongs to a
    // single paint.
    auto texts = [&] {
        scene.Recording()->Calls.clear();
        Paint();
        int n = 0;
        for (const auto& call : scene.Recording()->Calls) n += call.Name == "FillText";
        return n;
    };
    // The point lies outside the 300 by 200 control but inside the 400 by 300 units that Paint
    // covers. The missing text is therefore due to the pointer's place and not to clipping.
    scene.MouseMoveTo(350, 250); // beside the control
    EXPECT_EQ(texts(), 0);
    scene.MouseMoveTo(200, 50);
    EXPECT_EQ(texts(), 2); // the values and their lighter copy
    EXPECT_EQ(image->PickedColor(), 0xFFC08040u);
    // The pointer has not moved, so switching the info off is the sole reason that the text goes.
    image->SetShowPickInfo(false);
    EXPECT_EQ(texts(), 0);
}

TEST_F(CaptionedImageTest, PreviewChangedFollowsThePaintAfterAChangeOnce) {
    // Uses up the announcement still owed for attaching the picture in SetUp, so the counts below
    // start from nothing.
    Paint();
    heard.clear();
    // A change is only noted here. The broadcast waits for the next paint, and a further paint
    // without a new change sends none.
    picture.Changed();
    EXPECT_EQ(Heard("PreviewChanged"), 0);
    Paint();
    EXPECT_EQ(Heard("PreviewChanged"), 1);
    Paint();
    EXPECT_EQ(Heard("PreviewChanged"), 1);
    picture.Changed();
    Paint();
    EXPECT_EQ(Heard("PreviewChanged"), 2);
}

// --- areas ---------------------------------------------------------------------------------------------------

class ImageAreasTest : public CaptionedImageTest {
protected:
    // Switching the areas on creates the collection that the pointer below borrows. It holds only
    // until the areas are switched off, so a test that does so must ask the image again.
    void SetUp() override {
        CaptionedImageTest::SetUp();
        image->SetShowAreas(true);
        areas = image->Areas();
        image->SetOnRemoveArea([this](TObject* Sender) { removed.push_back(Sender); });
    }
    // R holds fractions of the control's size, not units. The layout at the end turns them into a
    // frame, so a test can aim at the area at once; the area comes back selected.
    TvxImage32Area* NewArea(const TvxRect& R, const std::string& Caption = "Anna") {
        TvxImage32Area* area = areas->Add();
        area->SetRect(R);
        area->SetCaption(Caption);
        areas->LayoutAll();
        return area;
    }
    // The delete button answered as the user would, the answer remembered beforehand.
    void Delete(TvxImage32Area* Area, int Answer) {
        // The question finds its answer already stored, so no dialog has to be answered. Both
        // values must be written before the click, because that is when the question is asked.
        WriteToRegistry("AskOnce", "IDdelArea", true);
        WriteToRegistry("AskOnce", "ID_Res_delArea", Answer);
        Area->DeleteButton()->Click();
    }

    TvxImage32Areas* areas = nullptr;
    std::vector<TObject*> removed;
};

TEST_F(ImageAreasTest, AnAreaLiesAtItsFractionsWithItsLabelCentredBelow) {
    TvxImage32Area* area = areas->Add();
    EXPECT_EQ(area->Caption(), "(New Area)");
    EXPECT_TRUE(area->Editable());
    EXPECT_TRUE(area->Selected());
    areas->LayoutAll();
    // A new area spans 0.45 to 0.55 of each side: 270 to 330 of 600 across and 180 to 220 of 400
    // down.
    const TvxRect frame = area->Selection()->ParentedRect();
    EXPECT_FLOAT_EQ(frame.Left, 270);
    EXPECT_FLOAT_EQ(frame.Top, 180);
    EXPECT_FLOAT_EQ(frame.Right, 330);
    EXPECT_FLOAT_EQ(frame.Bottom, 220);
    TvxAreaCalloutRectangle* callout = area->Callout();
    EXPECT_TRUE(callout->Visible());
    // The label's centre is the frame's, (270 + 330) / 2 = 300, and its top touches the frame's
    // lower edge at 220.
    EXPECT_NEAR(callout->Position()->X() + callout->Width() / 2, 300, 0.01);
    EXPECT_NEAR(callout->Position()->Y(), 220, 0.01);
    // The pointer's room sits above the text.
    EXPECT_FLOAT_EQ(area->Label()->Padding()->Top(), 14);
    EXPECT_FLOAT_EQ(callout->Height(), vxTextHeight("(New Area)", area->Label()->Font(), vxNormal) + 8 + 10);

    // Zooming: the frame follows the control's size.
    image->SetBounds(0, 0, 1200, 800);
    areas->LayoutAll();
    // The fractions have not changed, so 0.45 * 1200 = 540 and 0.55 * 800 = 440.
    EXPECT_FLOAT_EQ(area->Selection()->ParentedRect().Left, 540);
    EXPECT_FLOAT_EQ(area->Selection()->ParentedRect().Bottom, 440);

    // An empty caption is measured as three spaces.
    area->SetCaption("");
    EXPECT_GT(area->NaturalWidth(), 12);
    // The width is that of the text plus 12. Measuring spaces in place of an empty text keeps the
    // label wider than its bare margin.
    EXPECT_FLOAT_EQ(area->NaturalWidth(), vxTextWidth("   ", area->Label()->Font(), vxNormal) + 12);
}

TEST_F(ImageAreasTest, MovingAnAreaStoresItsFractionsAndReportsOnceAtTheEnd) {
    TvxImage32Area* area = NewArea({0.1f, 0.1f, 0.2f, 0.2f});
    int changes = 0;
    area->SetOnChange([&](TObject* Sender) {
        EXPECT_EQ(Sender, area);
        ++changes;
    });
    area->Callout()->SetVisible(false); // the frame alone under the pointer
    // The frame covers x 60 to 120 and y 40 to 80, so the press lands in its centre and moves the
    // area, away from the edges.
    scene.MouseMoveTo(90, 60);
    scene.MouseDownAt(mbLeft, 90, 60);
    scene.MouseMoveTo(120, 80, {ssLeft});
    scene.MouseMoveTo(150, 100, {ssLeft});
    // The moves in between shift the frame without reporting; OnChange comes with the release.
    EXPECT_EQ(changes, 0);
    scene.MouseUpAt(mbLeft, 150, 100);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(areas->Modified());
    // The pointer went 60 right and 40 down, so the frame is now 120 to 180 by 80 to 120, which is
    // stored as 0.2, 0.2, 0.3 and 0.3.
    EXPECT_NEAR(area->Rect().Left, 120.0f / 600, 1e-4);
    EXPECT_NEAR(area->Rect().Top, 80.0f / 400, 1e-4);
    EXPECT_NEAR(area->Rect().Right, 180.0f / 600, 1e-4);
    EXPECT_NEAR(area->Rect().Bottom, 120.0f / 400, 1e-4);
}

TEST_F(ImageAreasTest, EnterTakesTheEditedCaptionAndTheNameOnlyWhenItMatched) {
    // The name follows the new caption only if it equalled the old one. "Anna" becomes "Bea" with
    // it, while "A. Smith" was set apart from the caption and stays.
    struct Case {
        std::string Name, NameAfter;
    } cases[] = {{"Anna", "Bea"}, {"A. Smith", "A. Smith"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TvxImage32Area* area = NewArea({0.1f, 0.1f, 0.3f, 0.3f}, "Anna");
        area->SetName(c.Name);
        area->Callout()->DblClick();
        ASSERT_TRUE(area->EditorVisible());
        EXPECT_FALSE(area->Label()->Visible());
        EXPECT_FLOAT_EQ(area->Callout()->Width(), 150);
        area->Editor()->SetText("Bea");
        // KeyUp takes the key by reference and sets it to 0 once it is used, hence the variables.
        uint16_t key = VK_RETURN;
        char32_t ch = 0;
        area->Editor()->KeyUp(key, ch, {});
        EXPECT_EQ(key, 0);
        EXPECT_EQ(area->Caption(), "Bea");
        EXPECT_EQ(area->Name(), c.NameAfter);
        EXPECT_FALSE(area->EditorVisible());
        EXPECT_TRUE(area->Label()->Visible());
        EXPECT_EQ(area->Label()->Text(), "Bea");
        EXPECT_TRUE(areas->Modified());
        // Cleared so that the second round has to set the mark by its own edit.
        areas->SetModified(false);
    }
    // A label is not edited when the areas are not editable.
    areas->SetEditable(false);
    areas->Items(0)->Callout()->DblClick();
    EXPECT_FALSE(areas->Items(0)->EditorVisible());
}

TEST_F(ImageAreasTest, EscapeEndsEditingThroughTheFocusLoss) {
    TvxImage32Area* area = NewArea({0.1f, 0.1f, 0.3f, 0.3f}, "Anna");
    int changes = 0;
    area->SetOnChange([&](TObject*) { ++changes; });
    area->Callout()->DblClick();
    ASSERT_TRUE(area->EditorVisible());
    EXPECT_EQ(scene.Focused, area->Editor());
    uint16_t key = VK_ESCAPE;
    char32_t ch = 0;
    // The text is left as it was, so the focus loss that ends the editing finds nothing to store
    // and reports nothing.
    area->Editor()->KeyUp(key, ch, {});
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(area->EditorVisible());
    EXPECT_EQ(area->Caption(), "Anna");
    EXPECT_EQ(changes, 0); // the text was not changed
    EXPECT_FALSE(areas->Modified());
}

TEST_F(ImageAreasTest, TheHoverFrameIsDrawnOnTheTopmostUnselectedAreaUnderThePointer) {
    TvxImage32Area* low = NewArea({0.1f, 0.1f, 0.4f, 0.4f});
    TvxImage32Area* high = NewArea({0.2f, 0.2f, 0.5f, 0.5f});
    high->SetKind(3);
    low->Callout()->SetVisible(false);
    high->Callout()->SetVisible(false);
    areas->DeselectAll();
    // Paints once and returns the strokes, with the fills in Fills. Only calls at opacity 0.7
    // count, which tells the hover frame from everything else that is drawn.
    auto frames = [&](int& Fills) {
        scene.Recording()->Calls.clear();
        Paint();
        int strokes = 0;
        Fills = 0;
        for (const auto& call : scene.Recording()->Calls) {
            if (std::abs(call.Opacity - 0.7f) > 1e-4) continue;
            strokes += call.Name == "DrawRect";
            Fills += call.Name == "FillRect";
        }
        return strokes;
    };
    int fills = 0;
    scene.MouseMoveTo(20, 20); // over neither
    // The lower area covers 60 to 240 by 40 to 160 and the upper one 120 to 300 by 80 to 200, so
    // (20, 20) is outside both.
    EXPECT_EQ(frames(fills), 0);
    scene.MouseMoveTo(150, 100); // over both: only the upper one, filled for kind 3
    // One hover frame takes two DrawRect calls, so 2 means a single framed area; frames on both
    // areas would give 4.
    EXPECT_EQ(frames(fills), 2);
    EXPECT_EQ(fills, 1);
    scene.MouseMoveTo(80, 50); // over the lower alone
    EXPECT_EQ(frames(fills), 2);
    EXPECT_EQ(fills, 0);
    low->Callout()->Click(); // selected: its grips show instead
    EXPECT_EQ(frames(fills), 0);
}

TEST_F(ImageAreasTest, DeletingAsksAndRemovesThroughTheAsynchronousBroadcast) {
    TvxImage32Area* keep = NewArea({0.1f, 0.1f, 0.2f, 0.2f}, "Keep");
    TvxImage32Area* gone = NewArea({0.5f, 0.5f, 0.6f, 0.6f}, "Gone");
    Delete(keep, mrNo);
    Delete(gone, mrYes);
    // The clicked button belongs to the area, so freeing the area here would destroy the button
    // while its Click is still running.
    EXPECT_EQ(areas->Count(), 2); // nothing freed inside the click
    ASSERT_TRUE(PumpUntil([&] { return areas->Count() == 1; }));
    EXPECT_EQ(areas->Items(0), keep);
    ASSERT_EQ(removed.size(), 1u);
    // The pointer is compared as an address and not followed, because the area may be gone by now.
    EXPECT_EQ(removed[0], gone);
    // Keeps working off the queue for a while, so that a late or doubled removal would show in the
    // count.
    for (int i = 0; i < 20; ++i) CheckSynchronize(5);
    EXPECT_EQ(areas->Count(), 1);
}

TEST_F(ImageAreasTest, ARemovalMeantForAnotherCollectionIsIgnored) {
    TvxImage32Area* mine = NewArea({0.1f, 0.1f, 0.2f, 0.2f});
    Owned<TvxImage32Areas> other(Create<TvxImage32Areas>());
    TvxImage32Area* foreign = other->Add();
    // A broadcast reaches every listening collection. Each has to look whether the sender is one
    // of its own areas before it removes anything.
    PublicBroadcast(foreign, "RemoveArea", nullptr);
    EXPECT_EQ(areas->Count(), 1);
    EXPECT_EQ(other->Count(), 0); // the other collection removed its own
    EXPECT_TRUE(removed.empty());
    // The command is matched without regard to case, and this direct broadcast has done its work
    // when the call returns.
    PublicBroadcast(mine, "removearea", nullptr);
    EXPECT_EQ(areas->Count(), 0);
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(ImageAreasTest, ALabelClickSelectsOneAreaAtATime) {
    TvxImage32Area* a = NewArea({0.1f, 0.1f, 0.2f, 0.2f});
    TvxImage32Area* b = NewArea({0.5f, 0.5f, 0.6f, 0.6f});
    areas->DeselectAll();
    EXPECT_TRUE(a->Selection()->HideSelection());
    a->Callout()->Click();
    EXPECT_TRUE(a->Selected());
    EXPECT_FALSE(a->Selection()->HideSelection());
    b->Callout()->Click();
    EXPECT_TRUE(b->Selected());
    // Selecting the second area hides the first one's frame, which leaves the label as the way to
    // get it back.
    EXPECT_TRUE(a->Selection()->HideSelection());
    // The first one comes back with a click on its label.
    a->Callout()->Click();
    EXPECT_TRUE(a->Selected());
    EXPECT_FALSE(a->Selection()->HideSelection());
    EXPECT_TRUE(b->Selection()->HideSelection());
}

TEST_F(ImageAreasTest, AReaderCanNeitherSelectNorDelete) {
    TvxImage32Area* area = NewArea({0.1f, 0.1f, 0.2f, 0.2f});
    areas->DeselectAll();
    // The right is taken away after the area was made, so the click and the hover must ask for it
    // at that moment.
    MayWrite(false);
    area->Callout()->Click();
    EXPECT_FALSE(area->Selected());
    area->HoverEnter();
    EXPECT_FALSE(area->DeleteButton()->Visible());
    EXPECT_FLOAT_EQ(area->Callout()->Width(), area->NaturalWidth());
    MayWrite(true);
    area->HoverEnter();
    EXPECT_TRUE(area->DeleteButton()->Visible());
    // The delete button adds 18 to the width, and the callout's offset is half of that, 9.
    EXPECT_FLOAT_EQ(area->Callout()->Width(), area->NaturalWidth() + 18);
    EXPECT_FLOAT_EQ(area->Callout()->CalloutOffset(), -9);
    // A reader cannot rename either.
    MayWrite(false);
    area->Callout()->DblClick();
    EXPECT_FALSE(area->EditorVisible());
    // Areas made for a reader have no delete action at all.
    TvxImage32Area* read = NewArea({0.5f, 0.5f, 0.6f, 0.6f});
    Delete(read, mrYes);
    // Gives a removal that was wrongly queued the time to arrive before the areas are counted.
    for (int i = 0; i < 30; ++i) CheckSynchronize(5);
    EXPECT_EQ(areas->Count(), 2);
}

TEST_F(ImageAreasTest, SwitchingAreasOffReportsModifiedAreasFirst) {
    int modified = 0;
    image->SetOnAreasModified([&](TObject*) { ++modified; });
    // Adding and filling an area in code does not mark the collection as modified, so the first
    // switch-off reports nothing.
    NewArea({0.1f, 0.1f, 0.2f, 0.2f});
    image->SetShowAreas(false);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(image->Areas(), nullptr);
    image->SetShowAreas(true);
    image->Areas()->SetModified(true);
    image->SetShowAreas(false);
    EXPECT_EQ(modified, 1);
}

// --- the image box -------------------------------------------------------------------------------------------

class CaptionBoxTest : public CaptionedImageTest {
protected:
    void SetUp() override {
        CaptionedImageTest::SetUp();
        // The plain image gives way to the one inside the box. It leaves the root before being
        // freed, and the new pointer is borrowed from the box.
        root->RemoveObject(image);
        image->Free();
        image = nullptr;
        big.SetSize(1200, 800);
        big.Clear(0xFF808080);
        box = Add<TvxImage32Box>(0, 0, 400, 300);
        // Without animation a new scale is in force when the setter returns, so it can be checked
        // straight away.
        box->SetAnimated(false);
        box->SetBitmap(&big);
        box->FitImage();
        image = box->CaptionedImage();
    }
    TvxBitmap32 big;
    TvxImage32Box* box = nullptr;
};

TEST_F(CaptionBoxTest, InCaptionModeAPressPlacesACaptionInsteadOfZooming) {
    // 1200 units of picture in a box 400 wide allow a scale of a third at the most, which leaves
    // room for a zoom to show.
    const float scale = box->BitmapScale();
    ASSERT_LT(scale, 1);
    std::vector<TObject*> selected;
    box->SetOnCaptionSelect([&](TObject* Sender) { selected.push_back(Sender); });
    box->SetCaptionMode(true);
    EXPECT_EQ(box->Cursor(), TextCursor);
    // The image has its own place inside the box, so its point must be turned into scene
    // coordinates before clicking.
    const TvxPoint at = image->LocalToAbsolute({100, 150});
    ClickAt(at.X, at.Y);
    EXPECT_FLOAT_EQ(box->BitmapScale(), scale);
    ASSERT_EQ(image->Captions()->Count(), 1);
    TvxMacTextEditBox* edit = image->Captions()->Items(0)->EditBox();
    EXPECT_NEAR(edit->Position()->X(), 100, 0.01);
    EXPECT_NEAR(edit->Position()->Y() + edit->Height(), 150, 0.01);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], image->Captions()->Items(0));

    box->FreeOverlays();
    EXPECT_FALSE(image->CaptionMode());
    // Out of caption mode the press zooms again.
    scene.MouseDownAt(mbLeft, at.X, at.Y);
    // The zoom comes with the press, before the button is let go.
    EXPECT_FLOAT_EQ(box->BitmapScale(), 1);
    scene.MouseUpAt(mbLeft, at.X, at.Y);
}

TEST_F(CaptionBoxTest, AreasFollowTheScaleLeaveSelectionOnAPressAndReportTheirRemoval) {
    image->SetShowAreas(true);
    TvxImage32Area* area = image->Areas()->Add();
    area->SetRect({0.25f, 0.25f, 0.5f, 0.5f});
    image->Areas()->LayoutAll();
    std::vector<TObject*> removed;
    box->SetOnRemoveArea([&](TObject* Sender) { removed.push_back(Sender); });

    box->SetBitmapScale(0.5f);
    // At half scale the image is 600 wide, so the area runs from 0.25 * 600 = 150 to 0.5 * 600 =
    // 300.
    EXPECT_FLOAT_EQ(area->Selection()->ParentedRect().Left, 150);
    EXPECT_FLOAT_EQ(area->Selection()->ParentedRect().Right, 300);

    ASSERT_TRUE(area->Selected());
    // The right button is used because a left press would also zoom the picture.
    scene.MouseDownAt(mbRight, 50, 50);
    scene.MouseUpAt(mbRight, 50, 50);
    EXPECT_FALSE(area->Selected());
    EXPECT_TRUE(area->Selection()->HideSelection());

    PublicBroadcast(area, "RemoveArea", nullptr);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], area);
    EXPECT_EQ(image->Areas()->Count(), 0);
}

} // namespace
} // namespace zf
