/*
 * Checks a brush that holds a solid colour, gradient, bitmap, resource link and visual link side
 * by side, with its style choosing which of them is painted, streamed and assigned. Streaming
 * tests compare the text of a host object and read it back into a fresh brush, and change tests
 * count the reports that reach the brush from its parts. Links to scene objects go through a set
 * of global hooks, which a fixture points at fake objects that keep a list of their watchers.
 * Those tests free the fakes by hand to see that links are dropped in both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rtl/exceptions.h"
#include "value_stream_fixture.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/brush_bitmap.h"
#include "vector/core/brush_links.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"

namespace zf {

namespace {

// Stands in for the scene's brush-resource and visual objects: tells its clients when it goes.
class TFakeSceneObject : public TComponent {
public:
    // The fake owns its brush. Its colour differs from the colours the tests give their own
    // brushes, so a resolved colour is recognisable.
    explicit TFakeSceneObject(std::string resourceName = "")
        : FResourceName(std::move(resourceName)), FBrush(Create<TvxBrush>(vxBrushSolid, 0xFF123456)) {}
    ~TFakeSceneObject() override {
        // Loops over a copy, because a client told of the end may unregister itself through the
        // RemoveFreeNotify hook and change Clients during the loop. The brush is freed last, so it
        // still exists while the clients are being told.
        for (IvxFreeNotify* client : std::vector<IvxFreeNotify*>(Clients))
            client->FreeNotify(this);
        FBrush->Free();
    }
    std::string FResourceName;
    TvxBrush* FBrush;
    // Not owned. A client that registers twice appears twice, so the size also shows double
    // watching.
    std::vector<IvxFreeNotify*> Clients;
};

// An unchecked cast: while the fixture's hooks are installed, components linked to a brush must be
// fakes.
TFakeSceneObject* Fake(TComponent* c) {
    return static_cast<TFakeSceneObject*>(c);
}

// Installs the scene hooks over fake objects; a name look-up finds the objects in Registry.
class VxBrushLinks : public ::testing::Test {
protected:
    void SetUp() override {
        TvxBrushLinkHooks hooks;
        hooks.AddFreeNotify = [](TComponent* o, IvxFreeNotify* client) {
            Fake(o)->Clients.push_back(client);
        };
        hooks.RemoveFreeNotify = [](TComponent* o, IvxFreeNotify* client) {
            auto& clients = Fake(o)->Clients;
            // Removes each entry of this client, and does nothing when it is not listed.
            clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
        };
        hooks.ResourceName = [](TComponent* o) { return Fake(o)->FResourceName; };
        hooks.Brush = [](TComponent* o) { return Fake(o)->FBrush; };
        // Registry is searched at the time of the call, so a test can add objects after SetUp. The
        // first match wins, and an unknown name gives nullptr.
        hooks.FindBrushResource = [this](const std::string& name) -> TComponent* {
            for (TFakeSceneObject* o : Registry)
                if (o->FResourceName == name) return o;
            return nullptr;
        };
        SetBrushLinkHooks(std::move(hooks));
    }
    // The hooks are global and one of them holds this fixture, so they must not outlive it. Other
    // tests also link plain TComponent objects, which Fake would cast wrongly.
    void TearDown() override { SetBrushLinkHooks({}); }

    // Empty unless a test fills it. The entries are not owned; the test frees them itself.
    std::vector<TFakeSceneObject*> Registry;
};

// A solid brush at its default colour: the style is written even when it equals its default.
const char* const SolidText = "object Host: TvxValueHost\r\n"
                              "  Value.Style = vxBrushSolid\r\n"
                              "end\r\n";

} // namespace

TEST(VxBrush, SolidBrushStreamsColourOnlyOffItsDefault) {
    // The colour passed here is also the default, which is why SolidText has no colour line.
    auto brush = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    EXPECT_EQ(ValueText(brush.get()), SolidText);
    brush->SetSolidColor(0xFF00FF80);
    EXPECT_EQ(ValueText(brush.get()), "object Host: TvxValueHost\r\n"
                                      "  Value.Color = '#FF00FF80'\r\n"
                                      "  Value.Style = vxBrushSolid\r\n"
                                      "end\r\n");
    auto copy = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    CopyThroughText(brush.get(), copy.get());
    EXPECT_EQ(copy->SolidColor(), 0xFF00FF80u);

    // A colour off the default is still not written for another style; Style always is.
    brush->SetStyle(vxBrushNone);
    EXPECT_EQ(ValueText(brush.get()), "object Host: TvxValueHost\r\n"
                                      "  Value.Style = vxBrushNone\r\n"
                                      "end\r\n");
}

// New defaults leave the brush as it is and only change what streams as off the default.
TEST(VxBrush, NewDefaultsKeepTheBrush) {
    auto brush = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    int changes = 0;
    brush->SetOnChanged([&](TObject*) { ++changes; });
    brush->SetDefaultStyle(vxBrushNone);
    brush->SetDefaultColor(0xFF000000);
    EXPECT_EQ(brush->Style(), vxBrushSolid);
    EXPECT_EQ(brush->SolidColor(), 0xFFFFFFFFu);
    EXPECT_EQ(brush->DefaultStyle(), vxBrushNone);
    EXPECT_EQ(changes, 0);
    // White was the default and went unwritten; with black as the new default the same white is
    // written.
    EXPECT_EQ(ValueText(brush.get()), "object Host: TvxValueHost\r\n"
                                      "  Value.Color = '#FFFFFFFF'\r\n"
                                      "  Value.Style = vxBrushSolid\r\n"
                                      "end\r\n");
}

TEST(VxBrush, StreamsOnlyThePartOfItsStyle) {
    auto brush = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    // The parts are put off their defaults while the style is still solid, so a part that streams
    // under the wrong style would show in the texts below.
    brush->Bitmap()->SetWrapMode(vxWrapTileStretch);
    brush->Resource()->SetResourceName("grad");
    brush->Gradient()->SetStyle(vxRadialGradient);

    brush->SetStyle(vxBrushGradient);
    std::string text = ValueText(brush.get());
    EXPECT_NE(text.find("  Value.Style = vxBrushGradient\r\n  Value.Gradient.Points = <"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  Value.Gradient.Style = vxRadialGradient\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Bitmap"), std::string::npos);
    EXPECT_EQ(text.find("Resource."), std::string::npos);

    brush->SetStyle(vxBrushBitmap);
    // The order of lines is fixed by the brush: the bitmap part comes before Style, the gradient
    // and resource parts after it.
    EXPECT_EQ(ValueText(brush.get()), "object Host: TvxValueHost\r\n"
                                      "  Value.Bitmap.WrapMode = vxWrapTileStretch\r\n"
                                      "  Value.Style = vxBrushBitmap\r\n"
                                      "end\r\n");
    brush->SetStyle(vxBrushResource);
    EXPECT_EQ(ValueText(brush.get()), "object Host: TvxValueHost\r\n"
                                      "  Value.Style = vxBrushResource\r\n"
                                      "  Value.Resource.ResourceName = 'grad'\r\n"
                                      "end\r\n");

    // Each style's part reads back into a fresh brush.
    for (TvxBrushStyle style : {vxBrushGradient, vxBrushBitmap, vxBrushResource}) {
        brush->SetStyle(style);
        // The copy starts solid with untouched parts, so the checks below also show that parts of
        // other styles were neither written nor read.
        auto copy = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
        CopyThroughText(brush.get(), copy.get());
        EXPECT_EQ(copy->Style(), style);
        EXPECT_EQ(copy->Gradient()->Style(), style == vxBrushGradient ? vxRadialGradient : vxLinearGradient);
        EXPECT_EQ(copy->Bitmap()->WrapMode(), style == vxBrushBitmap ? vxWrapTileStretch : vxWrapTile);
        EXPECT_EQ(copy->Resource()->ResourceName(), style == vxBrushResource ? "grad" : "");
    }
}

TEST(VxBrush, AsStringIsTheTextOfABrushComponent) {
    auto brush = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    brush->SetColor("#FF102030");
    // The component's brush has the defaults of this brush after Assign, so the colour counts as changed.
    EXPECT_EQ(brush->AsString(), "object TvxBrushComponent\r\n"
                                 "  Brush.Color = '#FF102030'\r\n"
                                 "  Brush.Style = vxBrushSolid\r\n"
                                 "end\r\n");
    // Here the colour is the brush's own default, so only the style is left to write.
    auto same = MakeOwned<TvxBrush>(vxBrushSolid, 0xFF102030);
    EXPECT_EQ(same->AsString(), "object TvxBrushComponent\r\n"
                                "  Brush.Style = vxBrushSolid\r\n"
                                "end\r\n");
}

TEST(VxBrush, ReportsChangesOfItselfAndItsParts) {
    auto brush = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    TChangeCount changes;
    brush->SetOnChanged(changes.Handler());
    // Each of these four sets what is already there, so none may report.
    brush->SetSolidColor(0xFFFFFFFF);
    brush->SetStyle(vxBrushSolid);
    brush->Bitmap()->SetWrapMode(vxWrapTile);
    brush->Gradient()->SetStyle(vxLinearGradient);
    // Not reported by design: point edits, the resource name, a linear radius, pattern pixels.
    brush->Gradient()->SetColor("#FFFF0000");
    brush->Gradient()->AddPoint("#FF00FF00", 0.5f);
    brush->Resource()->SetResourceName("x");
    brush->Gradient()->SetRadius(0.2f);
    brush->Bitmap()->Bitmap()->SetSize(2, 2);
    EXPECT_EQ(changes.Count, 0);

    // Six reports: colour, style, gradient style, start position, wrap mode and visual object. The
    // second SetVisualObject passes the same object and adds none. The wrap mode reports although
    // the style is gradient by then, so parts are heard whatever the style.
    brush->SetSolidColor(0xFF000000);
    brush->SetStyle(vxBrushGradient);
    brush->Gradient()->SetStyle(vxRadialGradient);
    brush->Gradient()->StartPosition()->SetY(1);
    brush->Bitmap()->SetWrapMode(vxWrapTileOriginal);
    auto shape = MakeOwned<TComponent>();
    brush->Visual()->SetVisualObject(shape.get());
    brush->Visual()->SetVisualObject(shape.get());
    EXPECT_EQ(changes.Count, 6);
    // The shape is declared after the brush and so is destroyed before it; the link has to go
    // first.
    brush->Visual()->SetVisualObject(nullptr);
}

TEST(VxBrush, ColourTextOfAGradientBrushColoursTheFirstPoint) {
    auto brush = MakeOwned<TvxBrush>(vxBrushGradient, 0xFFFFFFFF);
    // One call sets both the brush's own colour and the first gradient point, because the style is
    // gradient.
    brush->SetColor("#FFFF0000");
    EXPECT_EQ(brush->SolidColor(), 0xFFFF0000u);
    EXPECT_EQ(brush->Gradient()->Points()->Points(0)->IntColor(), 0xFFFF0000u);
    EXPECT_EQ(brush->Color(), "#FFFF0000");

    auto solid = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    solid->SetColor("#FF00FF00");
    // With a solid style the gradient is left alone, so its first point is still black.
    EXPECT_EQ(solid->Gradient()->Points()->Points(0)->IntColor(), 0xFF000000u);
}

TEST(VxBrush, SwitchingStyleKeepsEveryPart) {
    auto brush = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    brush->SetStyle(vxBrushGradient);
    brush->Gradient()->SetAngle(45);
    brush->SetStyle(vxBrushBitmap);
    brush->Bitmap()->SetWrapMode(vxWrapTileStretch);
    // Going back to gradient finds the angle set before the bitmap style came in between.
    brush->SetStyle(vxBrushGradient);
    EXPECT_NEAR(brush->Gradient()->Angle(), 45, 1e-3);
    EXPECT_EQ(brush->Bitmap()->WrapMode(), vxWrapTileStretch);
}

TEST(VxBrush, AssignCopiesOnlyThePartOfTheSourceStyle) {
    auto target = MakeOwned<TvxBrush>(vxBrushNone, 0);
    // Every part starts off its default, so being overwritten by an untouched source part is
    // visible.
    target->Gradient()->SetStyle(vxRadialGradient);
    target->Bitmap()->SetWrapMode(vxWrapTileOriginal);
    target->Resource()->SetResourceName("mine");
    TChangeCount changes;
    target->SetOnChanged(changes.Handler());

    // The rows build on each other, since one target receives all four sources: each row holds the
    // state expected after its step. Solid changes no part, gradient brings the linear style,
    // bitmap brings the plain tile mode and resource brings the name. Reordering the rows would
    // break the expectations.
    struct Case {
        TvxBrushStyle Style;
        TvxGradientStyle Gradient;
        TvxWrapMode Wrap;
        const char* ResourceName;
    } cases[] = {
        {vxBrushSolid, vxRadialGradient, vxWrapTileOriginal, "mine"},
        {vxBrushGradient, vxLinearGradient, vxWrapTileOriginal, "mine"},
        {vxBrushBitmap, vxLinearGradient, vxWrapTile, "mine"},
        {vxBrushResource, vxLinearGradient, vxWrapTile, "theirs"},
    };
    int expectedChanges = 0;
    for (const Case& c : cases) {
        auto source = MakeOwned<TvxBrush>(c.Style, 0xFF00FF00);
        // Each source carries a resource name and a 3 x 2 pattern whatever its style, so a part
        // copied out of turn would be noticed.
        source->Resource()->SetResourceName("theirs");
        source->Bitmap()->Bitmap()->SetSize(3, 2);
        target->Assign(source.get());
        EXPECT_EQ(changes.Count, ++expectedChanges); // held back, then once
        EXPECT_EQ(target->Style(), c.Style);
        // Unlike the bounds and positions, a brush takes over the source's defaults together with
        // its values.
        EXPECT_EQ(target->DefaultStyle(), c.Style);
        EXPECT_EQ(target->DefaultColor(), 0xFF00FF00u);
        EXPECT_EQ(target->SolidColor(), 0xFF00FF00u);
        EXPECT_EQ(target->Gradient()->Style(), c.Gradient);
        EXPECT_EQ(target->Bitmap()->WrapMode(), c.Wrap);
        // The pattern arrives in the bitmap step and stays through the resource step. The
        // comparison relies on vxBrushBitmap and vxBrushResource coming after solid and gradient
        // in the enumeration.
        EXPECT_EQ(target->Bitmap()->Bitmap()->Width(), c.Style >= vxBrushBitmap ? 3 : 0);
        EXPECT_EQ(target->Resource()->ResourceName(), c.ResourceName);
    }

    // An object of a class the brush cannot take from raises an error and is not ignored.
    auto font = MakeOwned<TvxGradient>();
    EXPECT_THROW(target->Assign(font.get()), EConvertError);
}

// The part setters copy into the brush's own parts, which stay connected to its change event; the caller
// keeps what it passed, and nil resets a part.
TEST(VxBrush, PartSettersCopyAndKeepTheChangeConnected) {
    auto brush = MakeOwned<TvxBrush>(vxBrushBitmap, 0);
    // Kept to show that SetBitmap fills this object and does not replace it.
    TvxBrushBitmap* own = brush->Bitmap();
    int changes = 0;
    brush->SetOnChanged([&](TObject*) { ++changes; });

    auto pattern = MakeOwned<TvxBrushBitmap>();
    pattern->SetWrapMode(vxWrapTileStretch);
    brush->SetBitmap(pattern.get());
    EXPECT_EQ(brush->Bitmap(), own);
    EXPECT_EQ(brush->Bitmap()->WrapMode(), vxWrapTileStretch);
    // Copying a bitmap part may report more than once, so only the presence of a report is
    // checked.
    EXPECT_GT(changes, 0);
    changes = 0;
    pattern->SetWrapMode(vxWrapTile); // the caller's object is not the brush's
    EXPECT_EQ(brush->Bitmap()->WrapMode(), vxWrapTileStretch);
    EXPECT_EQ(changes, 0);
    // The part still reports to the brush after being assigned to.
    brush->Bitmap()->SetWrapMode(vxWrapTile);
    EXPECT_EQ(changes, 1);

    auto resource = MakeOwned<TvxBrushResource>();
    resource->SetResourceName("shared");
    brush->SetResource(resource.get());
    EXPECT_EQ(brush->Resource()->ResourceName(), "shared");

    auto painted = MakeOwned<TComponent>();
    auto visual = MakeOwned<TvxVisual>();
    visual->SetVisualObject(painted.get());
    changes = 0;
    brush->SetVisual(visual.get());
    EXPECT_EQ(brush->Visual()->VisualObject(), painted.get());
    // Copying the visual link reports exactly once.
    EXPECT_EQ(changes, 1);
    changes = 0;
    // Nil puts each part back to its default. Clearing the visual also matters for lifetime: the
    // painted object was declared after the brush and is destroyed before it.
    brush->SetBitmap(nullptr);
    brush->SetResource(nullptr);
    brush->SetVisual(nullptr);
    EXPECT_EQ(brush->Bitmap()->WrapMode(), vxWrapTile);
    EXPECT_EQ(brush->Resource()->ResourceName(), "");
    EXPECT_EQ(brush->Visual()->VisualObject(), nullptr);
    EXPECT_GT(changes, 0);
}

TEST(VxBrushComponent, StreamsItsBrush) {
    auto component = MakeOwned<TvxBrushComponent>(nullptr);
    // A new component's brush has no style and the colour 0.
    EXPECT_EQ(component->Brush()->Style(), vxBrushNone);
    EXPECT_EQ(component->Brush()->DefaultColor(), 0u);
    auto source = MakeOwned<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    // The brush is copied into the component's own; the source still belongs to the test.
    component->SetBrush(source.get());
    EXPECT_EQ(component->Brush()->Style(), vxBrushSolid);
}

TEST_F(VxBrushLinks, ResourceBrushWithoutAnObjectIsNil) {
    auto resource = MakeOwned<TvxBrushResource>();
    EXPECT_EQ(resource->Brush(), nullptr);
    // The registry is empty in this test, so the search by name runs and finds nothing.
    resource->SetResourceName("nothing by this name");
    EXPECT_EQ(resource->Brush(), nullptr);
    EXPECT_EQ(resource->Resource(), nullptr);

    // Without hooks a name cannot be looked up, and the answer is still nil.
    SetBrushLinkHooks({}); // no scene at all
    EXPECT_EQ(resource->Brush(), nullptr);
}

TEST_F(VxBrushLinks, ResourceFollowsItsObjectUntilTheObjectGoes) {
    auto* object = Create<TFakeSceneObject>("grad");
    auto resource = MakeOwned<TvxBrushResource>();
    TChangeCount changes;
    resource->SetOnChanged(changes.Handler());
    // Linking an object takes over its name and registers with it once, without a change report.
    resource->SetResource(object);
    EXPECT_EQ(resource->ResourceName(), "grad");
    EXPECT_EQ(resource->Brush(), object->FBrush);
    EXPECT_EQ(object->Clients.size(), 1u);
    EXPECT_EQ(changes.Count, 0);
    // The fake's destructor tells the resource, which drops its pointer.
    object->Free();
    EXPECT_EQ(resource->Resource(), nullptr);
    EXPECT_EQ(resource->ResourceName(), "grad"); // the name stays for a later look-up

    // By name: the object found becomes the link, and is watched.
    auto* named = Create<TFakeSceneObject>("grad");
    Registry.push_back(named);
    // Brush() has to come before the check of Resource(): asking for the brush is what searches by
    // the kept name and stores the object found.
    EXPECT_EQ(resource->Brush(), named->FBrush);
    EXPECT_EQ(resource->Resource(), named);
    EXPECT_EQ(named->Clients.size(), 1u);
    // Must come before named->Free(), which would otherwise notify a resource that no longer
    // exists.
    resource.reset(); // unwatches
    EXPECT_TRUE(named->Clients.empty());
    named->Free();
}

TEST_F(VxBrushLinks, ResourceBrushColourResolvesThroughTheResource) {
    auto* object = Create<TFakeSceneObject>("grad");
    auto brush = MakeOwned<TvxBrush>(vxBrushResource, 0xFFFFFFFF);
    brush->Resource()->SetResource(object);
    // The colour comes from the linked object's brush through the Brush hook, not from the white
    // given above.
    EXPECT_EQ(brush->SolidColor(), 0xFF123456u);
    EXPECT_EQ(brush->Color(), "#FFFFFFFF"); // the text is the brush's own colour

    auto copy = MakeOwned<TvxBrush>(vxBrushNone, 0);
    // Assign copies the link and also stores the colour the source resolves to, so the copy keeps
    // that colour after it turns solid.
    copy->Assign(brush.get());
    EXPECT_EQ(copy->Resource()->Resource(), object);
    copy->SetStyle(vxBrushSolid);
    EXPECT_EQ(copy->SolidColor(), 0xFF123456u); // copied as resolved
    // One entry for the brush and one for its copy, which stays linked although its style is
    // solid.
    EXPECT_EQ(object->Clients.size(), 2u);

    // Resolving never wrote into the brush, so its own white is back with the solid style.
    brush->SetStyle(vxBrushSolid);
    EXPECT_EQ(brush->SolidColor(), 0xFFFFFFFFu);
    object->Free();
    brush->SetStyle(vxBrushResource);
    EXPECT_EQ(brush->SolidColor(), 0xFFFFFFFFu); // the resource is gone: its own colour
}

TEST_F(VxBrushLinks, VisualPartReportsBetweenReleaseAndWatch) {
    auto* first = Create<TFakeSceneObject>();
    auto* second = Create<TFakeSceneObject>();
    auto visual = MakeOwned<TvxVisual>();
    // Both reports must see no watchers at all. On the second change the old object has already
    // been released and the new one is not yet watched; watching first would record {0, 1},
    // releasing last {1, 0}.
    std::vector<std::pair<size_t, size_t>> seen; // clients of first and second when the change is reported
    visual->SetOnChanged([&](TObject*) { seen.emplace_back(first->Clients.size(), second->Clients.size()); });
    visual->SetVisualObject(first);
    visual->SetVisualObject(second);
    EXPECT_EQ(seen, (std::vector<std::pair<size_t, size_t>>{{0, 0}, {0, 0}}));
    EXPECT_EQ(second->Clients.size(), 1u);

    // The copy registers with the object for itself, so freeing the object clears both links.
    auto copy = MakeOwned<TvxVisual>();
    copy->Assign(visual.get());
    EXPECT_EQ(copy->VisualObject(), second);
    second->Free();
    EXPECT_EQ(visual->VisualObject(), nullptr);
    EXPECT_EQ(copy->VisualObject(), nullptr);
    // Nothing watches the first object any more, so it can go without telling anyone.
    first->Free();
}

TEST(VxBrushVisual, StreamsTheVisualObjectAsAReference) {
    auto host = MakeOwned<TvxValueHost>();
    host->SetName("Host");
    // The host owns the shape, and the shape's name is what the stream can refer to.
    auto* shape = Create<TComponent>(host.get());
    shape->SetName("Shape1");
    auto brush = MakeOwned<TvxBrush>(vxBrushVisual, 0);
    brush->Visual()->SetVisualObject(shape);
    host->FValue = brush.get();
    const std::string text = HostText(host.get());
    EXPECT_EQ(text, "object Host: TvxValueHost\r\n"
                    "  Value.Style = vxBrushVisual\r\n"
                    "  Value.Visual.VisualObject = Shape1\r\n"
                    "end\r\n");

    // Read into another tree that has its own Shape1.
    auto other = MakeOwned<TvxValueHost>();
    // A different object under the same name. The reference is resolved in the tree being read, so
    // the copy must end up with this shape and not the one it was written from.
    auto* otherShape = Create<TComponent>(other.get());
    otherShape->SetName("Shape1");
    auto copy = MakeOwned<TvxBrush>(vxBrushNone, 0);
    other->FValue = copy.get();
    ReadHostText(text, other.get());
    EXPECT_EQ(copy->Style(), vxBrushVisual);
    EXPECT_EQ(copy->Visual()->VisualObject(), otherShape);
}

} // namespace zf
