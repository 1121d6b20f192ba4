// Steps that hold a title, a frame design and a recipe: made with fixed identities, streamed, copied and reset
// with what they hold, written into recipe items and read back, and stored recipes run as one step.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/batch/batch_processor.h"
#include "effects/batch/effect_steps_unit.h"
#include "effects/effect_object.h"
#include "effects/overlays/frame_design.h"
#include "effects/overlays/image_title.h"
#include "effects/overlays/step_overlays.h"
#include "effects/overlays/watermark.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/effect_catalog.h"
#include "effects/processor/tests/processor_fixture.h"
#include "effects/recipes/recipe.h"
#include "effects/recipes/recipe_steps.h"
#include "effects/recipes/step_recipe.h"
#include "helpers/base64.h"
#include "layout/collage/image_caption.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "rtl/variant.h"
#include "xmp/packet/xmp.h"

namespace zf {
namespace {

// Checks that effect steps keep the objects they hold, and that recipe steps act on pictures as a
// single step. The fixture's list owns the steps; one helper fills a step and another verifies it
// after each round trip through a stream, a copy or a batch. The later tests apply steps to
// generated pictures, with a small catalog and processor standing in where a stored packet
// matters. This constant is the identity a new step's design shares with its framers and captions,
// and which loading and copying must preserve.
constexpr char DesignGUID[] = "{BA41E34B-FCE8-4F9A-A8DA-D1A8149F2266}";

// The steps' classes and the recipe runner come from the program's test environment (steps_environment.cpp).
class EffectStepsTest : public TProcessorTest {
protected:
    // AddEffect hands out raw pointers into this list. A test may free a step early, and the list
    // then no longer counts it.
    Owned<TEffectObjects> Steps = MakeOwned<TEffectObjects>();

    // A step of every held kind filled with values that differ from the defaults.
    TEffectObject* Filled() {
        // The kind is efFrame, but the title and recipe are filled as well, so a test can switch
        // the kind afterwards and still have content for it.
        TEffectObject* step = Steps->AddEffect(efFrame);
        EffectTitleOf(step)->SetCaptionText("Harbour at dusk");
        EffectTitleOf(step)->SetPositionY(0.8f);
        TFrameDesign* design = EffectFrameDesignOf(step);
        design->SetFrameName("Gallery");
        design->SetFramingStyle(frAdditive);
        TFramer* layer = design->AddFramer();
        layer->SetFrameSize(7);
        layer->SetFrameColor(0x123456);
        // The placeholder is held as written, not expanded, and Text() gives it back with a line
        // end: "%FileName" is read as "%FileName\n".
        design->Captions()->Add()->CaptionText()->SetText("%FileName");
        design->Watermarks()->Add()->SetWidthPerc(0.25);
        TRecipe* recipe = EffectRecipeOf(step);
        recipe->SetRecipeName("Warm");
        TRecipeItem* item = recipe->Add();
        item->SetAttr("Name", Variant(std::string("Filter")));
        item->SetProp("Negative", Variant(int8_t(1)));
        return step;
    }
    // The ASSERT checks guard the Items(0) calls after them. A failed one returns from this helper
    // only, so the calling test carries on.
    static void ExpectFilled(TEffectObject* step) {
        EXPECT_EQ(EffectTitleOf(step)->CaptionText(), "Harbour at dusk");
        EXPECT_FLOAT_EQ(EffectTitleOf(step)->PositionY(), 0.8f);
        TFrameDesign* design = EffectFrameDesignOf(step);
        EXPECT_EQ(design->FrameName(), "Gallery");
        EXPECT_EQ(design->FramingStyle(), frAdditive);
        ASSERT_EQ(design->Framers()->Count(), 1);
        EXPECT_EQ(design->Framers()->Items(0)->FrameSize(), 7);
        EXPECT_EQ(design->Framers()->Items(0)->FrameColor(), TColor(0x123456));
        ASSERT_EQ(design->Captions()->Count(), 1);
        EXPECT_EQ(design->Captions()->Items(0)->CaptionText()->Text(), "%FileName\n");
        ASSERT_EQ(design->Watermarks()->Count(), 1);
        EXPECT_DOUBLE_EQ(design->Watermarks()->Items(0)->WidthPerc(), 0.25);
        TRecipe* recipe = EffectRecipeOf(step);
        ASSERT_EQ(recipe->Count(), 1);
        EXPECT_EQ(VarToStr(recipe->Items(0)->GetAttr("Name")), "Filter");
        EXPECT_EQ(recipe->Items(0)->GetProp("Negative").AsInteger(), 1);
    }
};

TEST_F(EffectStepsTest, ANewStepHoldsItsOwnTitleDesignAndRecipe) {
    TEffectObject* a = Steps->AddEffect(efTitle);
    TEffectObject* b = Steps->AddEffect(efTitle);
    ASSERT_NE(a->EffectTitle(), nullptr);
    // Separate objects but equal GUIDs: the pointers must differ between two steps, while both
    // designs carry the same fixed identity.
    EXPECT_NE(a->EffectTitle(), b->EffectTitle());
    EXPECT_NE(a->EffectRecipe(), b->EffectRecipe());
    TFrameDesign* design = EffectFrameDesignOf(a);
    EXPECT_EQ(design->GUID(), DesignGUID);
    EXPECT_EQ(design->Framers()->GUID(), DesignGUID);
    EXPECT_EQ(design->Captions()->GUID(), DesignGUID);
    EXPECT_EQ(EffectFrameDesignOf(b)->GUID(), DesignGUID);
    EXPECT_TRUE(EffectRecipeOf(a)->IsEmpty());
    EXPECT_EQ(EffectTitleOf(a)->FontName(), "Arial");
}

TEST_F(EffectStepsTest, StreamingAndCopyingCarryWhatTheStepHolds) {
    TEffectObject* step = Filled();
    // Verifies the filled step first, so a later failure points at streaming or copying and not at
    // the filling.
    ExpectFilled(step);
    auto stream = MakeOwned<TMemoryStream>();
    step->SaveToStream(stream.get());
    // Saving leaves the position at the end of the data; without the rewind the load would start
    // there.
    stream->SetPosition(0);
    // Starts as efNone, so the efFrame expected below can only have come from the stream.
    TEffectObject* read = Steps->AddEffect(efNone);
    read->LoadFromStream(stream.get());
    EXPECT_EQ(read->Effect(), efFrame);
    ExpectFilled(read);
    EXPECT_EQ(EffectFrameDesignOf(read)->GUID(), DesignGUID);

    TEffectObject* copy = Steps->AddEffect(efNone);
    copy->Assign(step);
    ExpectFilled(copy);
    EXPECT_NE(copy->EffectFrameDesign(), step->EffectFrameDesign());
    EXPECT_EQ(EffectFrameDesignOf(copy)->Framers()->GUID(), DesignGUID);
    // The copy's objects are its own: freeing the original leaves them whole (ASan would see otherwise).
    step->Free();
    ExpectFilled(copy);

    // A whole list through a batch's model stream.
    auto batch = MakeOwned<TBatchEffectProcessor>();
    // Three steps were added and the original has been freed, so the batch receives two: the
    // streamed one first, then the copy.
    batch->Effects()->Assign(Steps.get());
    auto modelStream = MakeOwned<TMemoryStream>();
    batch->ToStream(modelStream.get(), false);
    modelStream->SetPosition(0);
    auto again = MakeOwned<TBatchEffectProcessor>();
    again->FromStream(modelStream.get(), false);
    ASSERT_EQ(again->Effects()->Count(), 2);
    ExpectFilled(again->Effects()->Items(0));
}

TEST_F(EffectStepsTest, ResetGivesTheDesignAndItsLayersFixedIdentities) {
    TEffectObject* step = Filled();
    TFrameDesign* design = EffectFrameDesignOf(step);
    // Both pointers are taken before the reset and used after it, so the reset has to work on the
    // existing design and layer in place. Replacing them would leave these pointers dangling.
    TFramer* layer = design->Framers()->Items(0);
    ResetEffect(step);
    EXPECT_EQ(design->GUID(), "{2C36DB5E-E252-4A0C-A0C1-6B009C093073}");
    EXPECT_EQ(design->Framers()->GUID(), "{6756F141-F194-4841-9F31-523CA0338A8D}");
    EXPECT_EQ(design->Captions()->GUID(), "{FC15E19B-D6F1-4A27-8768-28A0DFBC93D5}");
    EXPECT_EQ(design->Watermarks()->GUID(), "{95C7B847-E7EC-4290-ABAD-D516BAEC5430}");
    // The layer's effect and its accent framer have identities of their own, distinct from the
    // design's and from each other.
    EXPECT_EQ(layer->Effect()->GUID(), "{0444CA8A-2680-476A-9D8C-13238056D947}");
    ASSERT_NE(layer->AccentFramer(), nullptr);
    EXPECT_EQ(layer->AccentFramer()->GUID(), "{B855C520-3B27-4483-BAEE-C35507168E5E}");
}

// Each row gives the step kind, the item's expected "Name", the property that carries the held
// object, and a check for the step that comes back. An ASSERT inside a check ends only that
// lambda.
TEST_F(EffectStepsTest, HeldKindsGoIntoRecipeItemsAndComeBack) {
    struct Case {
        TEffect kind;
        const char* name;
        const char* key;
        std::function<void(TEffectObject*)> check;
    };
    const Case cases[] = {
        {efTitle, "Title", "TitleStream",
         [](TEffectObject* s) { EXPECT_EQ(EffectTitleOf(s)->CaptionText(), "Harbour at dusk"); }},
        {efCaption, "Captions", "CaptionsStream",
         [](TEffectObject* s) {
             ASSERT_EQ(EffectFrameDesignOf(s)->Captions()->Count(), 1);
             EXPECT_EQ(EffectFrameDesignOf(s)->Captions()->Items(0)->CaptionText()->Text(), "%FileName\n");
             // The filled design has one framer, so a count of 0 shows that a caption step carries
             // its captions and leaves the rest of the design behind.
             EXPECT_EQ(EffectFrameDesignOf(s)->Framers()->Count(), 0);
         }},
        {efWatermark, "Watermarks", "WatermarksStream",
         [](TEffectObject* s) {
             ASSERT_EQ(EffectFrameDesignOf(s)->Watermarks()->Count(), 1);
             EXPECT_DOUBLE_EQ(EffectFrameDesignOf(s)->Watermarks()->Items(0)->WidthPerc(), 0.25);
         }},
        {efFrame, "Frame", "FrameStream",
         [](TEffectObject* s) {
             TFrameDesign* d = EffectFrameDesignOf(s);
             EXPECT_EQ(d->FrameName(), "Gallery");
             ASSERT_EQ(d->Framers()->Count(), 1);
             EXPECT_EQ(d->Framers()->Items(0)->FrameSize(), 7);
             // In contrast to the caption and watermark rows, a frame step brings the whole
             // design: layers, captions and watermarks.
             EXPECT_EQ(d->Captions()->Count(), 1);
             EXPECT_EQ(d->Watermarks()->Count(), 1);
         }},
        {efRecipe, "Recipe", "RecipeStream",
         [](TEffectObject* s) {
             ASSERT_EQ(EffectRecipeOf(s)->Count(), 1);
             EXPECT_EQ(VarToStr(EffectRecipeOf(s)->Items(0)->GetAttr("Name")), "Filter");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEffectObject* step = Filled();
        step->SetEffect(c.kind);
        // An ordinary step value set beside the held object, to show that 200 survives the trip
        // through the item too.
        step->SetOpacity(200);
        auto recipe = MakeOwned<TRecipe>();
        TRecipeItem* item = recipe->Add();
        StoreToRecipeItem(step, item);
        EXPECT_EQ(VarToStr(item->GetAttr("Name")), c.name);
        EXPECT_FALSE(VarToStr(item->GetProp(c.key)).empty());
        // The lookup must return the very item just written, compared by pointer, so a step can
        // find its own entry in a recipe.
        EXPECT_EQ(FindInRecipe(step, recipe.get()), item);
        // Through a recipe file's stream, as a stored recipe travels.
        auto file = MakeOwned<TMemoryStream>();
        recipe->SaveToStream(file.get());
        file->SetPosition(0);
        auto loaded = MakeOwned<TRecipe>();
        loaded->LoadFromStream(file.get());
        auto batch = MakeOwned<TBatchEffectProcessor>();
        batch->LoadFromRecipe(loaded.get());
        // Stops here unless exactly one step was loaded, since Items(0) is used next.
        ASSERT_EQ(batch->Effects()->Count(), 1);
        TEffectObject* back = batch->Effects()->Items(0);
        EXPECT_EQ(back->Effect(), c.kind);
        EXPECT_EQ(back->Opacity(), 200u);
        c.check(back);
        step->Free();
    }
}

TEST_F(EffectStepsTest, StreamsThatAreNotWhatTheRowNeedsAreRefused) {
    // A component stream of another class in "TitleStream": refused, no step's title changed.
    auto foreign = MakeOwned<TMemoryStream>();
    // A valid component stream, but of a recipe model, which none of the four rows below can hold.
    auto other = MakeOwned<TRecipeModel>();
    other->ToStream(foreign.get(), false);
    foreign->SetPosition(0);
    auto recipe = MakeOwned<TRecipe>();
    for (const char* row : {"Title", "Frame", "Captions", "Watermarks"}) {
        SCOPED_TRACE(row);
        recipe->Clear();
        TRecipeItem* item = recipe->Add();
        item->SetAttr("Name", Variant(std::string(row)));
        // The key is built from the row name, so "Title" gives "TitleStream", the same pairing as
        // in the table of the previous test.
        item->SetProp((std::string(row) + "Stream").c_str(), Variant(Base64EncodeStream(foreign.get())));
        // Encoding has read the stream, so it is put back to the start for the next row.
        foreign->SetPosition(0);
        auto batch = MakeOwned<TBatchEffectProcessor>();
        EXPECT_ANY_THROW(batch->LoadFromRecipe(recipe.get()));
    }
    // A frame stream without a design keeps the step's own empty design.
    auto empty = MakeOwned<TFrameDesignModel>();
    // Leaves a well-formed model with no designs in it. Unlike the foreign streams above, this one
    // must load without an exception.
    empty->FrameDesigns()->Clear();
    auto stream = MakeOwned<TMemoryStream>();
    empty->ToStream(stream.get(), false);
    stream->SetPosition(0);
    recipe->Clear();
    TRecipeItem* item = recipe->Add();
    item->SetAttr("Name", Variant(std::string("Frame")));
    item->SetProp("FrameStream", Variant(Base64EncodeStream(stream.get())));
    auto batch = MakeOwned<TBatchEffectProcessor>();
    batch->LoadFromRecipe(recipe.get());
    ASSERT_EQ(batch->Effects()->Count(), 1);
    EXPECT_EQ(EffectFrameDesignOf(batch->Effects()->Items(0))->Framers()->Count(), 0);
    // The fixed identity shows that the design is still the one the step was created with.
    EXPECT_EQ(EffectFrameDesignOf(batch->Effects()->Items(0))->GUID(), DesignGUID);
}

TEST_F(EffectStepsTest, AStoredRecipeRunsAsOneStep) {
    auto processor = MakeOwned<TEffectProcessor>(nullptr, true);
    int events = 0;
    // The lambda counts by reference into events, which has to stay alive for as long as the
    // processor may call it.
    processor->SetOnAfterEffect([&](TObject*) { ++events; });
    TEffectObject* step = Steps->AddEffect(efRecipe);
    TRecipe* recipe = EffectRecipeOf(step);
    recipe->SetRecipeName("Inverse");
    TRecipeItem* item = recipe->Add();
    item->SetAttr("Name", Variant(std::string("Filter")));
    item->SetProp("Negative", Variant(int8_t(1)));

    auto picture = Picture("p.png", Corners());
    ApplyEffect(step, picture.get(), processor.get());
    EXPECT_EQ(Difference(Rgb(picture.get()), Expected(picture->FileName(), "-negate")), "");
    // The hint is the kind's caption, a space and the recipe's name, so here it ends in "
    // Inverse".
    EXPECT_EQ(processor->UndoHint(), EffectCaptions[efRecipe] + " Inverse");
    // One event for the whole step: had the recipe's inner item raised its own as well, the count
    // would be 2.
    EXPECT_EQ(events, 1);

    // Disabled: the step is recorded, nothing changes, no event.
    recipe->SetEnabled(false);
    auto kept = Picture("q.png", Corners());
    const std::string before = Rgb(kept.get());
    ApplyEffect(step, kept.get(), processor.get());
    EXPECT_EQ(Rgb(kept.get()), before);
    EXPECT_EQ(processor->UndoLevel(), 1);
    // Still 1 from the first picture, as the same counter and processor serve both runs.
    EXPECT_EQ(events, 1);
}

// A catalog whose picture packet holds a recipe, and which records whether the packet written back holds one.
class TRecipeCatalog : public TObject, public TEffectCatalog {
public:
    std::vector<bool> Stored; // per packet written: whether it still held a recipe
    // Claims a record for whatever picture is asked about, so no picture needs registering first.
    bool HasPictureRecord(TImageItem*) override { return true; }
    bool StorePictureThumbs(TImageItem*, TStream*, TStream*) override { return true; }
    bool PictureRenamed(TImageItem*, const std::string&) override { return true; }
    void ForEachVersion(TImageItem*, const std::function<void(TImageItem*)>&) override {}
    bool AttachPicture(TImageItem*) override { return true; }
    void SyncRatingLabel(TImageItem*, TXMP*, bool) override {}
    // Puts a fresh recipe into the packet on every load. A false in Stored therefore means the
    // recipe was gone by the time the packet was handed back.
    void LoadPicturePacket(TImageItem*, TXMP* xmp, bool) override {
        auto recipe = MakeOwned<TRecipe>();
        recipe->Add()->SetAttr("Name", Variant(std::string("Crop")));
        recipe->SaveToXMP(xmp);
    }
    bool StorePicturePacket(TImageItem*, TXMP* packet, bool) override {
        Stored.push_back(packet->HasRecipe());
        return true;
    }
    void StorePictureProperties(TImageItem*, TXMP*, TXMP*, bool, TOptions*) override {}
};

// Lets a test attach a catalog between two runs of the same processor. Attached is not owned: the
// test declares the catalog before the processor, so it is destroyed after it.
class TCataloguedProcessor : public TEffectProcessor {
public:
    using TEffectProcessor::TEffectProcessor;
    TObject* Attached = nullptr;
    TObject* Catalog() const override { return Attached; }
};

TEST_F(EffectStepsTest, ADisabledRecipeRemovesThePicturesStoredRecipeInTheCatalog) {
    auto catalog = MakeOwned<TRecipeCatalog>();
    auto processor = MakeOwned<TCataloguedProcessor>(nullptr, true);
    TEffectObject* step = Steps->AddEffect(efRecipe);
    EffectRecipeOf(step)->Add()->SetAttr("Name", Variant(std::string("Filter")));
    EffectRecipeOf(step)->SetEnabled(false);
    auto picture = Picture("p.png", Corners());
    const std::string before = Rgb(picture.get());
    ApplyEffect(step, picture.get(), processor.get()); // no catalog: nothing to remove
    processor->Attached = catalog.get();
    ApplyEffect(step, picture.get(), processor.get());
    // Exactly one entry for two runs: the run without a catalog wrote no packet, and the second
    // wrote one without a recipe.
    EXPECT_EQ(catalog->Stored, std::vector<bool>{false});
    EXPECT_EQ(Rgb(picture.get()), before);
    EXPECT_EQ(processor->UndoLevel(), 1); // both runs recorded their step
}

TEST_F(EffectStepsTest, ARecipeFileRunsAndOneThatNamesItselfStops) {
    const std::string file = FDir.File("inverse.cvrcp");
    auto recipe = MakeOwned<TRecipe>();
    TRecipeItem* item = recipe->Add();
    item->SetAttr("Name", Variant(std::string("Filter")));
    item->SetProp("Negative", Variant(int8_t(1)));
    recipe->SaveToFile(file);
    TEffectObject* step = Steps->AddEffect(efRecipeFile);
    // For this kind the step's string value is the path of the recipe to run, and it is switched
    // to the looping file further down.
    step->SetEffectWideStrValue(file);
    auto picture = Picture("p.png", Corners());
    ApplyEffect(step, picture.get(), nullptr);
    EXPECT_EQ(Difference(Rgb(picture.get()), Expected(picture->FileName(), "-negate")), "");

    // A recipe file whose step names the file itself: refused with a message, not run until the stack ends.
    const std::string loop = FDir.File("loop.cvrcp");
    auto self = MakeOwned<TRecipe>();
    TRecipeItem* again = self->Add();
    // This is the item form of a recipe file step. Its "FileName" is the path the recipe is saved
    // to two lines below, so running it leads straight back to itself.
    again->SetAttr("Name", Variant(std::string("RecipeFile")));
    again->SetProp("FileName", Variant(loop));
    self->SaveToFile(loop);
    step->SetEffectWideStrValue(loop);
    auto other = Picture("q.png", Corners());
    try {
        ApplyEffect(step, other.get(), nullptr);
        // Reached only when no exception was thrown, which would otherwise let the test pass
        // without checking anything.
        ADD_FAILURE() << "a recipe naming itself ran";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("nested too deeply"), std::string::npos) << e.Message();
    }
}

TEST_F(EffectStepsTest, RecipeStepsWithoutTheRunnerSaySo) {
    // Takes away the recipe runner that the test environment installed, a state shared by all
    // tests in the program.
    DoneEffectSteps();
    TEffectObject* step = Steps->AddEffect(efRecipe);
    EffectRecipeOf(step)->Add()->SetAttr("Name", Variant(std::string("Filter")));
    auto picture = Picture("p.png", Corners());
    // EXPECT and not ASSERT: a failure must not leave the test early, or the runner would stay
    // removed for the tests that follow.
    EXPECT_THROW(ApplyEffect(step, picture.get(), nullptr), ENotImplemented);
    InitEffectSteps();
}

} // namespace
} // namespace zf
