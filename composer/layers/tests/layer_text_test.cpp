// Component text of layers: what AsString writes reads back through FromString, unknown lines are passed
// over, and text from outside makes only layers and binds no handler.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "composer/layers/balloon_layer.h"
#include "composer/layers/bitmap_layer.h"
#include "composer/layers/group_layer.h"
#include "composer/layers/effects_layer_fx.h"
#include "composer/layers/layer_lists.h"
#include "composer/layers/layer_text.h"
#include "composer/layers/text_layer.h"
#include "composer/layers/tests/layers_fixture.h"

namespace zf {
namespace {

class LayerText : public testkit::LayersTest {};

// The text without its GUID line, for comparing two layers' published values.
std::string WithoutGuid(const std::string& text) {
    return std::regex_replace(text, std::regex("  GUID = '[0-9a-f]*'\r?\n"), "");
}

void Decorate(TvxLayer* layer) {
    layer->BeginUpdate();
    layer->SetBounds(12, 34, 120, 60);
    layer->SetOpacity(0.5f);
    layer->SetRotateAngle(30);
    layer->SetBlendMode(vxBlendMultiply);
    layer->SetTag(7);
    layer->SetTagString("ünïcode");
    layer->LayerFX()->SetShowShadow(true);
    layer->LayerFX()->ShadowSettings()->SetDistance(9);
    layer->LayerFX()->StrokeSettings()->SetSolidColor(0xFF00FF00);
    layer->EndUpdate();
}

template <class T> void ExpectRoundTrip(T* layer) {
    const std::string text = layer->AsString();
    Owned<T> copy = MakeOwned<T>();
    copy->FromString(text);
    EXPECT_EQ(WithoutGuid(copy->AsString()), WithoutGuid(text));
    EXPECT_EQ(copy->GUID(), layer->GUID());
}

TEST_F(LayerText, EachKindReadsBackItsPublishedValues) {
    {
        Owned<TvxLayer> layer = MakeOwned<TvxLayer>();
        Decorate(layer.get());
        ExpectRoundTrip(layer.get());
    }
    {
        Owned<TvxTextLayer> layer = MakeOwned<TvxTextLayer>();
        Decorate(layer.get());
        layer->SetText("Grüße");
        layer->SetFontStyle({mfsBold, mfsUnderline});
        layer->Fill()->SetSolidColor(0xFFFF8000);
        layer->SetShowShadow(true);
        layer->SetPaintMode(vxPaintModeFit);
        ExpectRoundTrip(layer.get());
    }
    {
        Owned<TvxBalloonLayer> layer = MakeOwned<TvxBalloonLayer>();
        Decorate(layer.get());
        layer->Path()->SetData("M 0,0 L 10,0 L 10,10 Z");
        layer->SetText("Hello there");
        layer->FontFill()->SetSolidColor(0xFFFFFFFF);
        layer->TextPadding()->SetRect({0, 0, 0.02f, 0.18f});
        layer->SetStrokeThickness(4);
        ExpectRoundTrip(layer.get());
    }
    {
        Owned<TvxBitmapLayer> layer = MakeOwned<TvxBitmapLayer>();
        layer->SourceBitmap()->SetSize(6, 4);
        layer->SourceBitmap()->Clear(0xFF336699);
        Decorate(layer.get());
        ExpectRoundTrip(layer.get());
    }
}

TEST_F(LayerText, UnknownPropertyLinesAreSkipped) {
    Owned<TvxLayer> layer = MakeOwned<TvxLayer>();
    Decorate(layer.get());
    std::string text = layer->AsString();
    const size_t at = text.find("  Opacity");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "  NoSuchProperty = 12\r\n  LayerFX.NoSuchEither = True\r\n");
    Owned<TvxLayer> copy = MakeOwned<TvxLayer>();
    copy->FromString(text);
    EXPECT_EQ(copy->Opacity(), 0.5f);
    EXPECT_EQ(copy->Tag(), 7);
    EXPECT_EQ(copy->Width(), 120);
}

TEST_F(LayerText, BaseStringNamesThePlainLayerAndKeepsTheIdentity) {
    Owned<TvxTextLayer> layer = MakeOwned<TvxTextLayer>();
    layer->SetText("Only in the text layer");
    const std::string text = layer->AsBaseString();
    EXPECT_NE(text.find("object TvxLayer\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Only in the text layer"), std::string::npos);
    EXPECT_NE(text.find(layer->GUID()), std::string::npos);
}

TEST_F(LayerText, ReadFromStringRestoresLayerBlocksInOrder) {
    TvxLayers source;
    TvxTextLayer* text = source.AddTextLayer("first");
    auto* balloon = Create<TvxBalloonLayer>(nullptr);
    balloon->SetText("second");
    source.Add(balloon);
    TvxLayer* plain = source.AddLayer();
    plain->SetOpacity(0.25f);
    TvxPathLayer* path = source.AddPathLayer("M 0,0 L 5,5 Z");
    TvxGroupLayer* group = source.AddGroupLayer("g");
    std::string all;
    for (TvxLayer* layer : {static_cast<TvxLayer*>(text), static_cast<TvxLayer*>(balloon), plain,
                            static_cast<TvxLayer*>(path), static_cast<TvxLayer*>(group)})
        all += layer->AsString();

    TvxLayers target;
    target.ReadFromString(all, false);
    ASSERT_EQ(target.Count(), 3); // the path and group blocks are skipped
    auto* t = dynamic_cast<TvxTextLayer*>(target.Items(0));
    auto* b = dynamic_cast<TvxBalloonLayer*>(target.Items(1));
    ASSERT_TRUE(t && b);
    EXPECT_EQ(t->Text(), "first");
    EXPECT_EQ(b->Text(), "second");
    EXPECT_EQ(target.Items(2)->ClassName(), "TvxLayer");
    EXPECT_EQ(target.Items(2)->Opacity(), 0.25f);
    // Without ByGUID the layers are new ones; all of them end up selected.
    EXPECT_NE(t->GUID(), text->GUID());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(target.Items(i)->IsSelected());

    // By GUID an existing layer takes the values in place.
    text->SetText("changed");
    source.ReadFromString(all, true);
    EXPECT_EQ(source.Count(), 5);
    EXPECT_EQ(text->Text(), "first");
}

// Named objects ("object Name: TClass") are blocks as unnamed ones are; only top-level object lines start
// a block, so an object nested in a layer (or a text that reads like an object line) stays inside it.
TEST_F(LayerText, ReadFromStringTakesNamedAndUnnamedBlocks) {
    TvxLayers source;
    TvxTextLayer* text = source.AddTextLayer("object TvxBalloonLayer");
    text->SetName("Caption1");
    TvxLayer* plain = source.AddLayer();
    plain->SetOpacity(0.25f);
    auto* balloon = Create<TvxBalloonLayer>(nullptr);
    balloon->SetText("said");
    balloon->SetName("Balloon_2");
    source.Add(balloon);
    TvxPathLayer* path = source.AddPathLayer("M 0,0 L 5,5 Z");
    path->SetName("Path1");
    const std::string named = text->AsString();
    ASSERT_EQ(named.rfind("object Caption1: TvxTextLayer\r\n", 0), 0u) << named;
    const std::string guid = "00112233445566778899aabbccddeeff";
    const std::string foreign = "object Btn: TvxButton\r\n  GUID = '" + guid + "'\r\nend\r\n";
    const std::string nested = "object Outer: TvxLayer\r\n  GUID = '" + guid + "'\r\n  Opacity = 0.5\r\n"
                               "  OnChange = EvilHandler\r\n"
                               "  object Inner: TvxTextLayer\r\n    GUID = '" + guid + "'\r\n  end\r\nend\r\n";

    TvxLayers target;
    target.ReadFromString(named + plain->AsString() + foreign + balloon->AsString() + path->AsString() + nested,
                          false);
    ASSERT_EQ(target.Count(), 4); // the foreign and the path block are skipped, the nested object is no block
    auto* t = dynamic_cast<TvxTextLayer*>(target.Items(0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Text(), "object TvxBalloonLayer");
    EXPECT_EQ(target.Items(1)->ClassName(), "TvxLayer");
    EXPECT_EQ(target.Items(1)->Opacity(), 0.25f);
    auto* b = dynamic_cast<TvxBalloonLayer*>(target.Items(2));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Text(), "said");
    TvxLayer* outer = target.Items(3);
    EXPECT_EQ(outer->ClassName(), "TvxLayer");
    EXPECT_EQ(outer->Opacity(), 0.5f);
    EXPECT_EQ(outer->ComponentCount(), 0);
    EXPECT_FALSE(outer->OnChange() == nullptr) << "the list's own wiring stays";
    for (int i = 0; i < target.Count(); ++i) EXPECT_TRUE(target.Items(i)->IsSelected());

    // By GUID a named block updates its layer in place.
    text->SetText("changed");
    source.ReadFromString(named, true);
    EXPECT_EQ(source.Count(), 4);
    EXPECT_EQ(text->Text(), "object TvxBalloonLayer");
}

// Object lines in either form, and lines that are not object lines.
TEST_F(LayerText, ObjectLinesNameTheirClass) {
    const struct {
        const char* Line;
        const char* Class;
    } cases[] = {{"object TvxLayer\r\n", "TvxLayer"},
                 {"object Layer1: TvxTextLayer\n", "TvxTextLayer"},
                 {"object Layer_1 : TvxBitmapLayer [2]\r\n", "TvxBitmapLayer"},
                 {"object TvxLayer", "TvxLayer"},
                 {"object TvxLayer extra\n", ""},
                 {"object 1x: TvxLayer\n", ""},
                 {"object Name: \n", ""},
                 {"objectTvxLayer\n", ""},
                 {"  object TvxLayer\n", ""},
                 {"inherited TvxLayer\n", ""}};
    for (const auto& c : cases) EXPECT_EQ(ObjectLineClass(c.Line, 0), c.Class) << c.Line;
    const std::string text = "junk\n  object Inner: TvxLayer\nend\nobject Top: TvxLayer\nend\n";
    EXPECT_EQ(NextObjectLine(text, 0), text.find("object Top"));
    EXPECT_EQ(NextObjectLine(text, text.find("object Top") + 1), std::string::npos);
}

TEST_F(LayerText, ForeignClassesAndHandlersAreNeverMadeOrBound) {
    TvxLayers layers;
    // A block of a class outside the layer kinds, one nesting an object of another class, and event lines.
    const std::string guid = "0123456789abcdef0123456789abcdef";
    const std::string text = "object TvxButton\r\n  GUID = '" + guid + "'\r\nend\r\n"
                             "object TvxLayer\r\n  GUID = '" + guid + "'\r\n  Opacity = 0.5\r\n"
                             "  OnChange = EvilHandler\r\n  OnClick = nil\r\n"
                             "  object Inner: TvxButton\r\n    Opacity = 0.1\r\n  end\r\nend\r\n";
    layers.ReadFromString(text, false);
    ASSERT_EQ(layers.Count(), 1);
    TvxLayer* layer = layers.Items(0);
    EXPECT_EQ(layer->Opacity(), 0.5f);
    EXPECT_EQ(layer->ComponentCount(), 0); // the nested object was not made
    // The list's own wiring is still in place: a change reaches the list.
    int changes = 0;
    layers.SetOnLayerChange([&](TObject*, TvxLayer*) { ++changes; });
    layer->SetOpacity(0.75f);
    EXPECT_EQ(changes, 1);

    // A root of a foreign class is refused as a whole.
    Owned<TvxLayer> target = MakeOwned<TvxLayer>();
    EXPECT_ANY_THROW(target->FromString("object TvxButtonLayerX\r\n  Opacity = 0.5\r\nend\r\n"));
    EXPECT_EQ(target->Opacity(), 1);
    EXPECT_FALSE(target->IsUpdating());
}

TEST_F(LayerText, BitmapLayerReadBackKeepsItsPicture) {
    Owned<TvxBitmapLayer> layer = MakeOwned<TvxBitmapLayer>();
    layer->SourceBitmap()->SetSize(8, 8);
    layer->SourceBitmap()->Clear(0xFFCC2211);
    layer->SetBounds(0, 0, 8, 8);
    ASSERT_EQ(layer->Bitmap()->Width(), 8);

    Owned<TvxBitmapLayer> copy = MakeOwned<TvxBitmapLayer>();
    copy->FromString(layer->AsString());
    // A later render (a new size) starts from the picture read back, not from an empty source.
    copy->SetBounds(0, 0, 16, 16);
    ASSERT_EQ(copy->Bitmap()->Width(), 16);
    EXPECT_EQ(copy->Bitmap()->Pixels(8, 8), 0xFFCC2211u);
}

} // namespace
} // namespace zf
