// Component text of layers: what AsString writes reads back through FromString, unknown lines are passed
// over, and text from outside makes only layers and binds no handler.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "layers/balloon_layer.h"
#include "layers/bitmap_layer.h"
#include "layers/effects_layer_fx.h"
#include "layers/group_layer.h"
#include "layers/layer_lists.h"
#include "layers/layer_text.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"
#include "layers/vector_layer.h"
#include "rtl/collection.h"
#include "rtl/typinfo.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"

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
    ASSERT_EQ(target.Count(), 4); // the path block is skipped; the group is pasted with its sub-layers
    auto* t = dynamic_cast<TvxTextLayer*>(target.Items(0));
    auto* b = dynamic_cast<TvxBalloonLayer*>(target.Items(1));
    ASSERT_TRUE(t && b);
    EXPECT_EQ(t->Text(), "first");
    EXPECT_EQ(b->Text(), "second");
    EXPECT_EQ(target.Items(2)->ClassName(), "TvxLayer");
    EXPECT_EQ(target.Items(2)->Opacity(), 0.25f);
    // Without ByGUID the layers are new ones; all of them end up selected.
    EXPECT_NE(t->GUID(), text->GUID());
    EXPECT_EQ(target.Items(3)->ClassName(), "TvxGroupLayer");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(target.Items(i)->IsSelected());

    // By GUID an existing layer takes the values in place.
    text->SetText("changed");
    source.ReadFromString(all, true);
    EXPECT_EQ(source.Count(), 5);
    EXPECT_EQ(text->Text(), "first");
}

TEST_F(LayerText, ACopiedGroupIsPastedWithItsSubLayers) {
    TvxLayers source;
    TvxGroupLayer* group = source.AddGroupLayer("g");
    TvxTextLayer* sub = group->SubLayers()->AddTextLayer("inside");
    sub->SetOpacity(0.5f);
    TvxGroupLayer* inner = group->SubLayers()->AddGroupLayer("h");
    inner->SubLayers()->AddTextLayer("deeper");
    // The block of the text layer after the group is a block of its own, not part of the group.
    const std::string all = group->AsString() + source.AddTextLayer("after")->AsString();

    TvxLayers target;
    target.ReadFromString(all, false);
    ASSERT_EQ(target.Count(), 2);
    auto* pasted = dynamic_cast<TvxGroupLayer*>(target.Items(0));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GroupName(), "g");
    EXPECT_EQ(dynamic_cast<TvxTextLayer*>(target.Items(1))->Text(), "after");
    ASSERT_EQ(pasted->SubLayers()->Count(), 2);
    auto* pastedSub = dynamic_cast<TvxTextLayer*>(pasted->SubLayers()->Items(0));
    auto* pastedInner = dynamic_cast<TvxGroupLayer*>(pasted->SubLayers()->Items(1));
    ASSERT_TRUE(pastedSub && pastedInner);
    EXPECT_EQ(pastedSub->Text(), "inside");
    EXPECT_EQ(pastedSub->Opacity(), 0.5f);
    ASSERT_EQ(pastedInner->SubLayers()->Count(), 1);
    EXPECT_EQ(dynamic_cast<TvxTextLayer*>(pastedInner->SubLayers()->Items(0))->Text(), "deeper");
    // A paste beside the original: no layer shares its GUID with the one it was copied from.
    EXPECT_NE(pasted->GUID(), group->GUID());
    EXPECT_NE(pastedSub->GUID(), sub->GUID());
    EXPECT_NE(pastedInner->GUID(), inner->GUID());
    EXPECT_NE(pastedInner->SubLayers()->Items(0)->GUID(), inner->SubLayers()->Items(0)->GUID());
}

TEST_F(LayerText, AGroupReadsOnlyLayerChildrenWithinTheNestingLimit) {
    // Children of another class inside a group are passed over; groups nested past the reader's limit
    // end the read with an error instead of recursing on.
    Owned<TvxGroupLayer> group = MakeOwned<TvxGroupLayer>();
    group->FromString("object TvxGroupLayer\r\n  GroupName = 'g'\r\n"
                      "  object TvxButtonX\r\n    Text = 'x'\r\n  end\r\n"
                      "  object TvxTextLayer\r\n    Text = 'kept'\r\n  end\r\nend\r\n");
    ASSERT_EQ(group->SubLayers()->Count(), 1);
    EXPECT_EQ(dynamic_cast<TvxTextLayer*>(group->SubLayers()->Items(0))->Text(), "kept");

    std::string many = "object TvxGroupLayer\r\n";
    for (int i = 0; i < kMaxSubLayers + 5; ++i) many += "  object TvxLayer\r\n  end\r\n";
    many += "end\r\n";
    Owned<TvxGroupLayer> crowded = MakeOwned<TvxGroupLayer>();
    crowded->FromString(many);
    EXPECT_EQ(crowded->SubLayers()->Count(), kMaxSubLayers);

    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "object TvxGroupLayer\r\n";
    for (int i = 0; i < 300; ++i) deep += "end\r\n";
    Owned<TvxGroupLayer> target = MakeOwned<TvxGroupLayer>();
    EXPECT_ANY_THROW(target->FromString(deep));
    EXPECT_FALSE(target->IsUpdating());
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
                 {"inherited TvxLayer\n", "TvxLayer"},
                 {"inherited Base1: TvxTextLayer\r\n", "TvxTextLayer"},
                 {"inline Frame1: TvxBitmapLayer [0]\n", "TvxBitmapLayer"},
                 {"inheritedTvxLayer\n", ""},
                 {"inlined TvxLayer\n", ""}};
    for (const auto& c : cases) EXPECT_EQ(ObjectLineClass(c.Line, 0), c.Class) << c.Line;
    const std::string text = "junk\n  object Inner: TvxLayer\nend\nobject Top: TvxLayer\nend\n";
    EXPECT_EQ(NextObjectLine(text, 0), text.find("object Top"));
    EXPECT_EQ(NextObjectLine(text, text.find("object Top") + 1), std::string::npos);
}

// The name of a block's object line goes to the layer it restores, with the list's count appended; lines
// starting "inherited" or "inline" are blocks like "object" lines.
TEST_F(LayerText, RestoredLayersTakeTheirObjectLinesName) {
    TvxLayers source;
    TvxTextLayer* caption = source.AddTextLayer("hello");
    caption->SetName("Caption");
    TvxLayer* plain = source.AddLayer();
    plain->SetOpacity(0.25f);
    std::string inherited = plain->AsString();
    ASSERT_EQ(inherited.rfind("object TvxLayer\r\n", 0), 0u) << inherited;
    inherited.replace(0, 6, "inherited Base:");
    TvxLayer* unnamed = source.AddLayer();
    std::string inlined = unnamed->AsString();
    inlined.replace(0, 6, "inline");

    Owned<TComponent> owner = MakeOwned<TComponent>(nullptr);
    Create<TComponent>(owner.get())->SetName("Base_2"); // the name the second block would take
    TvxLayers target(owner.get());
    target.ReadFromString(caption->AsString() + inherited + inlined, false);
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(target.Items(0)->Name(), "Caption_1");
    EXPECT_EQ(dynamic_cast<TvxTextLayer*>(target.Items(0))->Text(), "hello");
    EXPECT_EQ(target.Items(1)->Name(), "") << "a name taken already is not given";
    EXPECT_EQ(target.Items(1)->Opacity(), 0.25f);
    EXPECT_EQ(target.Items(2)->Name(), "");
    EXPECT_EQ(owner->FindComponent("Caption_1"), target.Items(0));

    // Restored in place by GUID, a layer of the same name keeps it.
    target.ReadFromString(target.Items(0)->AsString(), true);
    EXPECT_EQ(target.Count(), 3);
    EXPECT_EQ(target.Items(0)->Name(), "Caption_1");

    // A layer read on its own takes the name as written; one in a list gets the count appended.
    Owned<TvxLayer> loose = MakeOwned<TvxLayer>();
    loose->FromString(inherited);
    EXPECT_EQ(loose->Name(), "Base");
    EXPECT_EQ(loose->Opacity(), 0.25f);
    target.Items(2)->FromString(inherited);
    EXPECT_EQ(target.Items(2)->Name(), "Base_3");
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

// --- every published value survives a copy onto a fresh layer of the kind ---

Owned<TvxLayer> LayerOfKind(const std::string& kind) {
    return Owned<TvxLayer>(NewLayerOfClass(kind, nullptr));
}

// The object that holds the property a dotted path names ("Font.Family"), and the property.
std::pair<TObject*, PPropInfo> Resolve(TObject* obj, const std::string& path) {
    std::string rest = path;
    for (size_t dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
        PPropInfo part = GetPropInfo(obj, rest.substr(0, dot));
        if (!part || !part->GetObject) return {nullptr, nullptr};
        obj = part->GetObject(obj);
        rest = rest.substr(dot + 1);
    }
    return {obj, obj ? GetPropInfo(obj, rest) : nullptr};
}

std::string ValueText(TObject* obj, PPropInfo prop) {
    if (prop->IsOrdinal()) return std::to_string(prop->GetOrd(obj));
    if (prop->Kind == tkFloat) return std::to_string(double(prop->GetFloat(obj)));
    return prop->GetStr(obj);
}

// Every ordinal, float and string property a layer of the kind writes, with its sub-objects' ("Font.Size").
void CollectPaths(TObject* obj, const std::string& prefix, int depth, std::vector<std::string>& out) {
    for (PPropInfo prop : GetPropList(obj->ClassType())) {
        if (prop->Kind == tkClass && depth < 2 && prop->GetObject && IsStoredProp(obj, prop)) {
            TObject* part = prop->GetObject(obj);
            if (part && !dynamic_cast<TCollection*>(part) && dynamic_cast<TPersistent*>(part) &&
                (!dynamic_cast<TComponent*>(part) ||
                 static_cast<TComponent*>(part)->ComponentStyle().Contains(csSubComponent)))
                CollectPaths(part, prefix + prop->Name + ".", depth + 1, out);
            continue;
        }
        if (prop->Kind == tkMethod || !prop->Writable() || prop->Name == "GUID" || prop->Name == "Index") continue;
        if (prop->Stored && !IsStoredProp(obj, prop) && prop->Name != "Color") continue; // kept elsewhere
        if (prop->IsOrdinal() || prop->Kind == tkFloat || prop->IsText()) out.push_back(prefix + prop->Name);
    }
}

TEST_F(LayerText, EveryPublishedValueComesBackOnAFreshLayer) {
    // Each value is set to its declared default and to another one; the copy must hold what the layer holds.
    for (const std::string kind :
         {"TvxLayer", "TvxTextLayer", "TvxBalloonLayer", "TvxPathLayer", "TvxVectorLayer", "TvxBitmapLayer"}) {
        std::vector<std::string> paths;
        CollectPaths(LayerOfKind(kind).get(), "", 0, paths);
        ASSERT_FALSE(paths.empty());
        for (const std::string& path : paths) {
            for (int variant = 0; variant < 2; ++variant) {
                Owned<TvxLayer> layer = LayerOfKind(kind);
                auto [obj, prop] = Resolve(layer.get(), path);
                ASSERT_TRUE(prop) << path;
                if (prop->IsOrdinal()) {
                    int64_t value = prop->Default ? *prop->Default : prop->GetOrd(obj);
                    if (variant == 1) value = prop->Kind == tkBool ? !value : prop->Kind == tkSet ? 1 : value + 1;
                    if (variant == 1 && prop->Kind == tkEnumeration && GetEnumName(*prop->EnumType, int(value)).empty())
                        value -= 2; // the last name: the one before it

                    prop->SetOrd(obj, value);
                } else if (prop->Kind == tkFloat) {
                    const std::optional<float> def = FloatDefault(prop);
                    long double value = def ? *def : prop->GetFloat(obj);
                    prop->SetFloat(obj, variant == 1 ? value + 0.75L : value);
                } else if (path.ends_with("Font.Family")) {
                    prop->SetStr(obj, variant == 0 ? "Tahoma" : "Serif");
                } else if (path.ends_with("Color")) {
                    auto* brush = dynamic_cast<TvxBrush*>(obj);
                    if (!brush) continue;
                    brush->SetStyle(vxBrushSolid);
                    brush->SetSolidColor(variant == 0 ? brush->DefaultColor() : 0xFF123456);
                } else {
                    prop->SetStr(obj, variant == 0 ? "" : "Zx");
                }
                const std::string want = ValueText(obj, prop);
                Owned<TvxLayer> copy = LayerOfKind(kind);
                const std::string text = layer->AsString();
                try {
                    copy->FromString(text);
                } catch (...) {
                    ADD_FAILURE() << kind << " " << path << " is not read back from\n" << text;
                    continue;
                }
                auto [copyObj, copyProp] = Resolve(copy.get(), path);
                EXPECT_EQ(ValueText(copyObj, copyProp), want) << kind << " " << path << " variant " << variant;
            }
        }
    }
}

TEST_F(LayerText, BalloonSetToTheFontsOwnDefaultFamilyKeepsIt) {
    // The balloon's constructor maps its family elsewhere; the font's declared default must still travel.
    Owned<TvxBalloonLayer> layer = MakeOwned<TvxBalloonLayer>();
    ASSERT_NE(layer->Font()->Family(), "Tahoma");
    layer->Font()->SetFamily("Tahoma");
    Owned<TvxBalloonLayer> copy = MakeOwned<TvxBalloonLayer>();
    copy->FromString(layer->AsString());
    EXPECT_EQ(copy->Font()->Family(), "Tahoma");
    // A fresh balloon's own family needs no line of its own to come back.
    Owned<TvxBalloonLayer> plain = MakeOwned<TvxBalloonLayer>();
    Owned<TvxBalloonLayer> plainCopy = MakeOwned<TvxBalloonLayer>();
    plainCopy->FromString(plain->AsString());
    EXPECT_EQ(plainCopy->Font()->Family(), plain->Font()->Family());
}

} // namespace
} // namespace zf
