// Styled controls: where a control's style is looked up (its Resource, the scene's style, the built-in style
// and the ancestors' names there only), how the applied copy sits among the children, re-application when
// the scene's style changes, the hot part's fade, data binding and the help properties; and the built-in
// style as the build compiles it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/filer.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "vector/core/brush.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/background.h"
#include "vector/scene/control.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/shapes.h"
#include "vector/scene/style_resources.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

// Controls of their own class names: "Panelstyle" exists in the built-in style, "OddPanelstyle" nowhere. Local
// to this file: the kit's own TvxPanel links into the same test program.
class TvxPanel : public TvxControl {
    // The class name drives the style lookup: without its Tvx prefix and with "style" added,
    // TvxPanel asks for "Panelstyle".
    ZF_CLASS(TvxPanel, TvxControl)
public:
    using TvxControl::TvxControl;
    // Stands for the control's data. Assigning it directly notifies no bound control; that takes
    // UpdateBinding().
    Variant Value;
    Variant GetData() override { return Value; }
    void SetData(const Variant& V) override { Value = V; }
};
ZF_IMPLEMENT_CLASS(TvxPanel)

class TvxOddPanel : public TvxPanel {
    // Its own name leads to no style, so the lookup has to go on to the parent class, TvxPanel.
    ZF_CLASS(TvxOddPanel, TvxPanel)
public:
    using TvxPanel::TvxPanel;
};
ZF_IMPLEMENT_CLASS(TvxOddPanel)

using testing::TTestScene;

// Here panelstyle is an ellipse while the built-in one is a rectangle, so the class of an applied
// copy tells which source it came from. The nested background inside hotstyle is the part that the
// fade test expects HotPart() to find.
const char* const SceneStyleText = R"(object TvxLayout
  object TvxEllipse
    ResourceName = 'panelstyle'
  end
  object TvxBrushObject
    ResourceName = 'brushonly'
  end
  object TvxLayout
    ResourceName = 'hotstyle'
    object TvxRectangle
      ResourceName = 'background'
    end
  end
end
)";

// Begins with no scene style, so controls get the built-in one until UseSceneStyle() links the
// style object to the scene. The link runs both ways, through the scene's Style pointer and the
// style's list of scenes, and TearDown has to undo both.
class StyledControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }

    TTestScene scene;
    Owned<TvxResources> style = MakeOwned<TvxResources>();

    void UseSceneStyle(const char* text = SceneStyleText) {
        scene.Style = style.get();
        // Registered before the text is set, so that the new tree also reaches controls already in
        // the scene.
        style->AddSceneToList(&scene);
        style->Resource()->SetText(text);
    }
    // An empty resource leaves the choice to the class name. The scene keeps only a plain pointer,
    // and the caller owns the control.
    template <class C> Owned<C> NewControl(const std::string& resource = "") {
        auto c = MakeOwned<C>();
        scene.AddObject(c.get());
        c->SetResource(resource);
        return c;
    }
    // Also called by hand after each row of the lookup test, so it must be harmless when run twice
    // or when no scene style was set.
    void TearDown() override {
        style->RemoveSceneFromList(&scene);
        scene.Style = nullptr;
    }
};

TEST_F(StyledControlTest, LookupOrderOfTheStyle) {
    struct Case {
        const char* what;
        bool sceneStyle;
        bool odd;             // TvxOddPanel, else TvxPanel
        std::string resource; // Resource of the control
        std::string ownName;  // its ResourceName
        const char* cls;      // class of the applied copy; nullptr: none
        // Kept when the style was found by class name, cleared when it was found through Resource.
        std::string copyName; // ResourceName of the copy
    };
    // The odd panel under a scene style gets a rectangle although that style has a panelstyle of
    // its own, an ellipse: the scene style is asked for the class's own name only, and ancestor
    // names go straight to the built-in style. A Resource equal to the control's own ResourceName
    // yields no copy, which stops a style from applying itself without end. That comparison is
    // case-sensitive, so PanelStyle on a control named panelstyle still finds the rectangle.
    const Case cases[] = {
        {"built-in by class name", false, false, "", "", "TvxRectangle", "panelstyle"},
        {"scene style first", true, false, "", "", "TvxEllipse", "panelstyle"},
        {"ancestor name only in the built-in style", true, true, "", "", "TvxRectangle", "panelstyle"},
        {"ancestor name without scene style", false, true, "", "", "TvxRectangle", "panelstyle"},
        {"by Resource: the name is cleared", false, false, "calloutpanelstyle", "", "TvxCalloutRectangle", ""},
        {"by Resource in the scene style", true, false, "hotstyle", "", "TvxLayout", ""},
        {"a style never styles itself", false, false, "panelstyle", "panelstyle", nullptr, ""},
        {"unknown Resource falls back to the class name", false, false, "nosuchstyle", "", "TvxRectangle",
         "panelstyle"},
        {"Resource differs only in case from the name", false, false, "PanelStyle", "panelstyle", "TvxRectangle",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sceneStyle) UseSceneStyle();
        // Both branches of the conditional need one type, so the derived owner gives up its
        // pointer to an owner of the base class.
        Owned<TvxPanel> control = c.odd ? Owned<TvxPanel>(MakeOwned<TvxOddPanel>().release()) : MakeOwned<TvxPanel>();
        scene.AddObject(control.get());
        control->SetResourceName(c.ownName);
        control->SetResource(c.resource);
        // No paint has run in this loop; the copy must be there as soon as it is asked for.
        TvxObject* copy = control->StyleObject();
        if (!c.cls) {
            EXPECT_EQ(copy, nullptr);
            // A refused lookup must not leave a half-applied child behind.
            EXPECT_EQ(control->ChildrenCount(), 0);
        } else {
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->ClassName(), c.cls);
            EXPECT_EQ(copy->ResourceName(), c.copyName);
        }
        scene.RemoveObject(control.get());
        // Unlinks the scene style and empties it, so that the next row starts with the built-in
        // style alone unless it asks for more.
        TearDown();
        style->Resource()->Clear();
    }
}

TEST_F(StyledControlTest, AppliedCopyIsTheFirstChildNotStoredAndLocked) {
    auto control = MakeOwned<TvxPanel>();
    auto* own = Create<TvxLayout>();
    // Added before any style is applied, so finding the copy at index 0 proves that it is inserted
    // in front and not appended.
    control->AddObject(own);
    scene.AddObject(control.get());
    // Read before StyleObject() is called, so that the paint below is what applies the style.
    EXPECT_TRUE(control->StylePending());
    control->BeforePaint(); // a pending style is applied before the first paint
    EXPECT_FALSE(control->StylePending());
    TvxObject* copy = control->StyleObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(control->Children(0), copy);
    EXPECT_EQ(control->Children(1), own);
    EXPECT_EQ(copy->Visual()->Align(), vaContents);
    EXPECT_TRUE(copy->Visual()->Locked());
    // The template has DesignHide set, as the built-in style test checks for each visual entry;
    // the copy must not carry it over.
    EXPECT_FALSE(copy->Visual()->DesignHide());
    EXPECT_FALSE(copy->Stored());

    TMemoryStream text;
    control->SaveToStream(&text);
    // The length is passed explicitly, since the stream's memory need not end in a zero.
    const std::string written(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
    // The control's own child is a layout, so a rectangle in the text could only come from the
    // applied copy.
    EXPECT_EQ(written.find("TvxRectangle"), std::string::npos) << written;
    EXPECT_NE(written.find("TvxLayout"), std::string::npos) << "the control's own children are written";
}

TEST_F(StyledControlTest, ChangingTheSceneStyleReappliesAndClearingFallsBackToTheBuiltIn) {
    auto control = NewControl<TvxPanel>();
    EXPECT_EQ(control->StyleObject()->ClassName(), "TvxRectangle");
    // The control already wears the built-in rectangle, so this checks replacement, not first
    // application.
    UseSceneStyle();
    ASSERT_NE(control->StyleObject(), nullptr);
    EXPECT_EQ(control->StyleObject()->ClassName(), "TvxEllipse");
    EXPECT_EQ(control->ChildrenCount(), 1) << "the old copy is freed";
    // The scene still points to the style object, which is now empty; the lookup has to pass over
    // it to the built-in style.
    style->Resource()->Clear();
    EXPECT_EQ(style->Root(), nullptr);
    EXPECT_EQ(control->StyleObject()->ClassName(), "TvxRectangle");
}

TEST_F(StyledControlTest, ResourcesTravelInTheFormStreamAsOneBinaryProperty) {
    auto written = MakeOwned<TvxResources>();
    written->SetName("Style1");
    TMemoryStream empty;
    // Written once without a tree to show that the property is left out altogether, not stored
    // empty.
    WriteComponent(&empty, written.get());
    const std::string emptyBytes(static_cast<const char*>(empty.Memory()), static_cast<size_t>(empty.Size()));
    EXPECT_EQ(emptyBytes.find("ResourcesBin"), std::string::npos) << "no tree, no property";

    written->Resource()->SetText(SceneStyleText);
    TMemoryStream stream;
    WriteComponent(&stream, written.get());
    // Binary data may hold zero bytes, which would cut the string short if it were built without a
    // length.
    const std::string bytes(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    EXPECT_NE(bytes.find("ResourcesBin"), std::string::npos);

    // Links the style to the scene with an empty text, so that the tree found afterwards can only
    // come from the stream.
    UseSceneStyle("");
    // Taken after the linking, which may itself raise the counter; only updates caused by the read
    // should count.
    const int before = scene.ResourceUpdates;
    // Writing left the position at the end, so reading has to start over from 0.
    stream.SetPosition(0);
    ReadComponent(&stream, style.get());
    ASSERT_NE(style->Root(), nullptr);
    EXPECT_EQ(style->Root()->FindResource("panelstyle")->ClassName(), "TvxEllipse");
    EXPECT_GT(scene.ResourceUpdates, before) << "its scenes re-apply their styles";
}

TEST_F(StyledControlTest, HotPartFadesOnHoverAndFocus) {
    uint64_t now = 5'000'000;
    // The clock reads the local variable by reference, so time moves only when the test advances
    // it. It has to be uninstalled before the variable goes out of scope.
    SetTimerClock([&] { return now; });
    UseSceneStyle();
    auto control = MakeOwned<TvxPanel>();
    scene.AddObject(control.get());
    control->SetHotDisplay(true);
    control->SetResource("hotstyle");
    TvxVisualObject* hot = control->HotPart();
    ASSERT_NE(hot, nullptr);
    EXPECT_EQ(hot->ResourceName(), "background");
    // No timer has been processed yet, so this value was set directly and not reached by a fade.
    EXPECT_FLOAT_EQ(hot->Opacity(), 0) << "not hot: hidden at once";

    // Not 1, so that the target of 0.4 shows the fade scales with the control's opacity.
    control->SetOpacity(0.8f);
    control->MouseEnter();
    // The clock counts milliseconds: 100 is halfway through the 0.2 s fade, hence the wide bounds
    // between 0.05 and 0.4. The further 200 below bring it to 300, past the end, where the value
    // must rest on the target.
    now += 100;
    ProcessTimers();
    EXPECT_GT(hot->Opacity(), 0.05f);
    EXPECT_LT(hot->Opacity(), 0.4f);
    now += 200;
    ProcessTimers();
    EXPECT_NEAR(hot->Opacity(), 0.4f, 1e-4) << "half the control's opacity after 0.2 s";
    control->MouseLeave();
    // Again longer than the fade, so the part must be back at 0 and not merely on its way.
    now += 300;
    ProcessTimers();
    EXPECT_NEAR(hot->Opacity(), 0, 1e-4);
    EXPECT_FLOAT_EQ(control->GetPaintOpacity(true), 0.4f);
    // The order matters: the control goes first, then the animation driver, and the clock last,
    // because either may still be using it until then.
    control.reset();
    FreeAniThread();
    SetTimerClock(nullptr);
}

TEST_F(StyledControlTest, BindingPushesDataAtOnceAndForgetsFreedControls) {
    auto source = NewControl<TvxPanel>();
    auto a = NewControl<TvxPanel>();
    auto b = NewControl<TvxPanel>();
    source->Value = Variant(42);
    // Binding alone copies the source's data; no UpdateBinding() call is needed for the first
    // value.
    a->SetBindingSource(source.get());
    EXPECT_EQ(a->Value.AsInteger(), 42);
    b->SetBindingSource(source.get());
    a->SetBindingSource(source.get()); // the same value again does nothing
    // Two entries after three calls: binding to the same source again must not list a control
    // twice, or it would get each update twice.
    EXPECT_EQ(source->BoundControls().size(), 2u);
    source->Value = Variant(7);
    // The assignment above bypasses the control, so b still holds 42 until this call passes on 7.
    source->UpdateBinding();
    EXPECT_EQ(b->Value.AsInteger(), 7);
    b.reset();
    EXPECT_EQ(source->BoundControls().size(), 1u) << "a freed control leaves the list";
    // The link is cut from the other side as well: without it, a would keep a pointer to a freed
    // control.
    source.reset();
    EXPECT_EQ(a->BindingSource(), nullptr) << "a freed source is forgotten";
}

TEST_F(StyledControlTest, HelpSettersChooseTheHelpTypeOutsideLoading) {
    auto control = MakeOwned<TvxPanel>();
    EXPECT_EQ(control->HelpType(), htContext);
    control->SetHelpKeyword("intro");
    EXPECT_EQ(control->HelpType(), htKeyword);
    control->SetHelpContext(12);
    EXPECT_EQ(control->HelpType(), htContext);
    // While loading, a keyword is accepted without changing the help type. Otherwise the order in
    // which a stream sets the properties would decide the type.
    control->SetLoading(true);
    control->SetHelpKeyword("other");
    EXPECT_EQ(control->HelpType(), htContext);
    control->SetLoading(false);
}

TEST_F(StyledControlTest, BackgroundWithAFillHidesItsStyle) {
    auto bitmap = MakeOwned<TvxBitmap>(40, 20);
    TTestScene painted(bitmap.get());
    auto* bg = Create<TvxBackground>();
    bg->SetBounds(0, 0, 40, 20);
    painted.AddObject(bg);
    bg->SetResource("panelstyle");
    testing::PaintScene(painted);
    // Proves that the style is really painted first; without it, the later checks would pass even
    // if no style had been applied.
    const TvxColor styled = bitmap->Pixels(20, 10);
    EXPECT_NE(styled, 0u) << "without a fill the style shows";
    bg->Fill()->SetStyle(vxBrushSolid);
    bg->Fill()->SetSolidColor(0xFF0000FF);
    testing::PaintScene(painted);
    EXPECT_EQ(bitmap->Pixels(20, 10), 0xFF0000FFu);
    // The corner is checked as well as the middle, because a style still drawn over the fill would
    // show at the border.
    EXPECT_EQ(bitmap->Pixels(0, 0), 0xFF0000FFu) << "the fill, not the style's stroke";
    painted.RemoveObject(bg);
    bg->Free();
}

// --- the built-in style --------------------------------------------------------------------------------

const std::vector<std::string> BuiltinNames = {
    "thumbbarstyle", "scrollbarvtrackstyle", "scrollbarhtrackstyle", "scrollbarleftbutton",
    "scrollbarrightbutton", "scrollbartopbutton", "scrollbarbottombutton", "hthumbstyle", "vthumbstyle",
    "trackstyle", "trackbarstyle", "scrollbarstyle", "smallscrollbarhtrackstyle", "smallscrollbarvtrackstyle",
    "smallscrollbarstyle", "scrollboxstyle", "framedscrollboxstyle", "messagepopupstyle", "toolbuttonstyle",
    "toolpathbuttonstyle", "backgroundstyle", "panelstyle", "calloutpanelstyle", "statusbarstyle",
    "toolbarstyle", "expandercheckboxstyle", "expanderstyle", "groupboxstyle", "imagecontrolstyle",
    "buttonstyle", "popupbuttonstyle", "roundbuttonstyle", "circlebuttonstyle", "colorbuttonstyle",
    "cornerbuttonstyle", "bitmapbuttonstyle", "pathbuttonstyle", "speedbuttonstyle", "anglebuttonstyle",
    "splitterstyle", "textboxstyle", "roundtextboxstyle", "transparentbuttonstyle",
    "transparentcirclebuttonstyle", "spinboxstyle", "textboxclearbtnstyle", "popupboxstyle", "memostyle",
    "numberboxstyle", "labelstyle", "valuelabelstyle", "listboxstyle", "transparentlistboxstyle",
    "listboxitemstyle", "imagelistboxitemstyle", "tabitemstyle", "checkboxstyle", "pathcheckboxstyle",
    "radiobuttonstyle", "progressbarstyle", "sizegripstyle", "combolistboxstyle", "comboboxstyle",
    "combotextboxstyle", "combopopupstyle", "CloseButtonStyle", "expanderbuttonstyle", "treeviewstyle",
    "treeviewitemstyle", "treeviewexpanderbuttonstyle", "tabcontrolstyle", "droptargetstyle",
    "hudtrackbarstyle", "hudnumberboxstyle", "hudtextboxstyle", "hudroundtextboxstyle", "hudspinboxstyle",
    "hudmemostyle", "hudscrollbarstyle", "hudwindowstyle", "hudSizeGripStyle", "hudCloseButtonStyle",
    "hudlabelstyle", "hudbuttonstyle", "hudroundbuttonstyle", "hudcirclebuttonstyle", "hudcornerbuttonstyle",
    "hudcheckboxstyle", "hudradiobuttonstyle", "hudgroupboxstyle", "hudpopupboxstyle", "hudanglebuttonstyle",
    "hudthumbbarstyle", "hudscrollbarvtrackstyle", "hudscrollbarhtrackstyle", "hudscrollbarleftbutton",
    "hudscrollbarrightbutton", "hudscrollbartopbutton", "hudscrollbarbottombutton", "grad", "hudhthumbstyle",
    "hudvthumbstyle", "hudcomboboxstyle", "hudcombotextboxstyle", "hudcombolistboxstyle", "hudcombopopupstyle",
    "hudtrackstyle", "hudtabcontrolstyle", "hudtabitemstyle", "hudstatusbarstyle", "hudpanelstyle",
    "hudlistboxstyle", "hudlistboxitemstyle", "droptargetstyle", "iconconfirmation", "iconinformation",
    "iconwarning", "iconerror", "iphonebuttonstyle", "textcellstyle", "checkcellstyle", "progresscellstyle",
    "popupcellstyle", "imagecellstyle", "headeritemstyle", "gridstyle"};

TEST_F(StyledControlTest, BuiltInStyleHoldsEveryNameInOrderWithItsRootClass) {
    TvxObject* root = LoadBuiltinStyle();
    ASSERT_NE(root, nullptr) << "the compiled resource is registered at start";
    // Stops the test on another class, since the static_cast below relies on it.
    ASSERT_EQ(root->ClassName(), "TvxBackground");
    auto* fill = static_cast<TvxBackground*>(root)->Fill();
    EXPECT_EQ(fill->Style(), vxBrushSolid);
    EXPECT_EQ(fill->SolidColor(), 0xFF2B2B2Bu);
    // Both counts are asserted before the loop, which indexes the children and the name table side
    // by side.
    ASSERT_EQ(root->ChildrenCount(), 126);
    ASSERT_EQ(BuiltinNames.size(), 126u);
    // A sample of entries, matched by exact spelling, unlike FindResource, which ignores case.
    const std::vector<std::pair<std::string, std::string>> classOf = {
        {"backgroundstyle", "TvxRectangle"}, {"panelstyle", "TvxRectangle"},
        {"scrollbarleftbutton", "TvxRectangle"}, {"trackstyle", "TvxRectangle"},
        {"calloutpanelstyle", "TvxCalloutRectangle"}, {"statusbarstyle", "TvxSidesRectangle"},
        {"toolbarstyle", "TvxSidesRectangle"}, {"CloseButtonStyle", "TvxEllipse"},
        {"hudCloseButtonStyle", "TvxEllipse"}, {"hudSizeGripStyle", "TvxImage"}, {"iconwarning", "TvxImage"},
        {"grad", "TvxBrushObject"}, {"buttonstyle", "TvxLayout"}, {"gridstyle", "TvxLayout"}};
    for (int i = 0; i < 126; ++i) {
        TvxObject* child = root->Children(i);
        EXPECT_EQ(child->ResourceName(), BuiltinNames[static_cast<size_t>(i)]) << i;
        // Not every entry is visual: grad, for one, is a brush object, and DesignHide is asked of
        // visual entries only.
        if (child->IsVisual()) {
            EXPECT_TRUE(child->Visual()->DesignHide()) << BuiltinNames[static_cast<size_t>(i)];
        }
        for (const auto& [name, cls] : classOf) {
            if (name == child->ResourceName()) {
                EXPECT_EQ(child->ClassName(), cls) << name;
            }
        }
    }
    // The name occurs twice in the table, at 71 and again at 113; both stay among the children,
    // but only the first can be found by name.
    EXPECT_EQ(root->FindResource("droptargetstyle"), root->Children(71)) << "the first one wins";
    EXPECT_EQ(root->FindResource("BUTTONSTYLE"), root->Children(29)) << "names compare ignoring case";
    // The same pointer comes back, so the tree is shared by everything that uses it and a change
    // made here would reach later tests.
    EXPECT_EQ(LoadBuiltinStyle(), root) << "loaded once for the run";
}

TEST_F(StyledControlTest, BackgroundStyleIsADarkGradientWithoutStroke) {
    // The cast gives null both when the name is absent and when the class is another, so the one
    // assertion below covers both.
    auto* bg = dynamic_cast<TvxRectangle*>(LoadBuiltinStyle()->FindResource("backgroundstyle"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->Fill()->Style(), vxBrushGradient);
    EXPECT_EQ(bg->Stroke()->Style(), vxBrushNone);
}

} // namespace
} // namespace zf
