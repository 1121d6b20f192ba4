/*
 * Checks two lists: one that makes and deletes its layers and passes their changes on as its own
 * events, and a plain list that only holds pointers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "layers/bitmap_layer.h"
#include "layers/layer_lists.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"

namespace zf {
namespace {

class LayerLists : public testkit::LayersTest {};

TEST_F(LayerLists, MaxLayersKeepsTheLowest) {
    TvxLayers list;
    std::vector<TvxLayer*> made;
    for (int i = 0; i < 5; ++i) made.push_back(list.AddLayer());
    // Cutting five layers to three drops indexes 3 and 4, and the first three keep their order.
    list.SetMaxLayers(3);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Items(i), made[size_t(i)]);
    EXPECT_EQ(list.Items(3), nullptr);
    EXPECT_EQ(list.ItemByGUID(made[1]->GUID()), made[1]);
    EXPECT_EQ(list.ItemByGUID("nope"), nullptr);
}

TEST_F(LayerLists, DeleteSelectionDeletesEverySelectedLayer) {
    TvxLayers list;
    std::vector<TvxLayer*> deleted;
    // The handler runs while the layer can still be read, its action already set; afterwards the
    // collected pointers are only counted, not followed.
    list.SetOnDeleteLayer([&](TObject*, TvxLayer* layer) {
        EXPECT_EQ(layer->Action(), vxLayerDelete);
        deleted.push_back(layer);
    });
    TvxLayer* keep = list.AddLayer();
    // The size grip is what makes a layer count as selected, so the first layer, without one,
    // survives.
    for (int i = 0; i < 3; ++i) list.AddLayer()->SetShowSizeGrip(true);
    list.DeleteSelection();
    EXPECT_EQ(deleted.size(), 3u);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0), keep);
}

TEST_F(LayerLists, AddWiresKindsToTheirEvents) {
    TvxLayers list;
    std::vector<std::string> seen;
    list.SetOnAddLayer([&](TObject*, TvxLayer* l) { seen.push_back("add " + l->ClassName()); });
    list.SetOnFontChange([&](TObject*, TvxLayer*) { seen.push_back("font"); });
    list.SetOnBitmapChange([&](TObject*, TvxLayer*) { seen.push_back("bitmap"); });
    TvxTextLayer* text = list.AddTextLayer("abc");
    // Drops what adding the text layer reported, so the record starts with the text change.
    seen.clear();
    text->SetText("abcd");
    auto picture = MakeOwned<TvxBitmap>(3, 2);
    TvxBitmapLayer* bitmap = list.AddBitmapLayer(picture.get());
    EXPECT_EQ(bitmap->BoundsRect(), (TvxRect{0, 0, 3, 2}));
    bitmap->SetPaintMode(vxPaintModeFit);
    // A new text comes out as a font event; adding the bitmap layer and changing its paint mode
    // give one bitmap event between them.
    EXPECT_EQ(seen, (std::vector<std::string>{"font", "add TvxBitmapLayer", "bitmap"}));
}

TEST_F(LayerLists, ObjectListIsPlainAndOwnsNothing) {
    TvxObjectList list;
    int changes = 0;
    list.SetOnChange([&](TObject*) { ++changes; });
    // Declared after the list, these stack objects are destroyed before it, so it must not free
    // its entries.
    TObject a, b;
    list.Add(&a);
    list.Insert(0, &b);
    EXPECT_EQ(list.IndexOf(&a), 1);
    EXPECT_EQ(list.Items(2), nullptr);
    EXPECT_EQ(list.Remove(&a), 1);
    EXPECT_EQ(list.Remove(&a), -1);
    // Add, Insert and the first Remove count; the Remove that finds nothing reports no change.
    EXPECT_EQ(changes, 3);
    list.FromString("object TvxLayer\r\nend\r\n");
    // The one entry left is gone and the layer text adds none.
    EXPECT_EQ(list.Count(), 0);

    Owned<TvxLayer> layer = MakeOwned<TvxLayer>();
    list.Add(layer.get());
    list.Add(&a); // not a layer: no text
    EXPECT_EQ(list.AsString(), layer->AsString());
}

} // namespace
} // namespace zf
