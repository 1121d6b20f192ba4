// The options, the version-matching rules and the small settings classes: their values after creation, the
// rules they keep, and a copy through the component stream; the list of portfolios by reference.
#include <gtest/gtest.h>

#include <cctype>

#include "framework/translation.h"
#include "imaging/formats/icc_settings.h"
#include "model/options.h"
#include "model/portfolio.h"
#include "model/portfolio_list.h"
#include "model/small_settings.h"
#include "model/tests/model_fixture.h"
#include "model/version_match.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

// Builds small settings objects one at a time, reads back their starting values and, where a rule
// decides the value, feeds it a table of inputs whose failing row is named in the message. The
// objects are owned by the test; what an adding call hands back is kept as a raw pointer and used
// while its list lives. Copies are made by writing one object as text and reading it into another
// that started with different values. The language is shared by the whole program, so the test
// that switches it puts the old one back.
TEST(VersionMatching, OneRulePerPlaceHolder) {
    auto settings = MakeOwned<TVersionMatchSettings>();
    EXPECT_EQ(settings->ScopeMask(), "%FileName*.*");
    EXPECT_EQ(settings->MainVersionMatching()->Mask(), "*.*");
    EXPECT_FALSE(settings->PlaceHolderMatchings()->HasDetectablePlaceHolders());

    // An empty mask does not stay empty: the rule answers "*.*" instead.
    TVersionPlaceHolderMatching* rule = settings->AddMatching("{A}", aphmFirstRAW, "");
    EXPECT_EQ(rule->Mask(), "*.*");
    EXPECT_TRUE(rule->Enabled());
    // Adding for a placeholder that already has a rule rewrites that rule. The same pointer comes
    // back, the count stays 1, and both the type and the mask are replaced.
    EXPECT_EQ(settings->AddMatching("{A}", aphmCustomMask, "*.tif"), rule);
    EXPECT_EQ(settings->PlaceHolderMatchings()->Count(), 1);
    EXPECT_EQ(rule->MatchingType(), aphmCustomMask);
    EXPECT_EQ(rule->Mask(), "*.tif");
    // Placeholders are compared with their case, so "{a}" misses the rule stored for "{A}".
    EXPECT_EQ(settings->MatchingForPlaceHolder("{a}"), nullptr);
    EXPECT_EQ(settings->MatchingForPlaceHolder("{A}"), rule);

    // A rule counts as detectable when it is enabled and its type is not aphmNone. Here {A} has a
    // type but is switched off and {B} starts with aphmNone, so the answer stays false until {B}
    // is rewritten to aphmFirstJPG.
    rule->SetEnabled(false);
    settings->AddMatching("{B}", aphmNone, "");
    EXPECT_FALSE(settings->PlaceHolderMatchings()->HasDetectablePlaceHolders());
    settings->AddMatching("{B}", aphmFirstJPG, "");
    EXPECT_TRUE(settings->PlaceHolderMatchings()->HasDetectablePlaceHolders());

    // Two rules are compared because a GUID that is merely filled in could still be one constant
    // shared by both.
    auto a = MakeOwned<TVersionPlaceHolderMatching>();
    auto b = MakeOwned<TVersionPlaceHolderMatching>();
    EXPECT_FALSE(a->PlaceHolderGUID().empty());
    EXPECT_NE(a->PlaceHolderGUID(), b->PlaceHolderGUID());
}

TEST(ThumbSizes, ValuesAreClampedAndNamed) {
    // The limits are 35 and 300: 20 is raised to 35, 1000 is lowered to 300, and the limits
    // themselves pass unchanged. The name follows the stored value, so 20 is called "35%".
    const struct {
        int32_t Value, Stored;
        const char* Name;
    } values[] = {{20, 35, "35%"}, {35, 35, "35%"}, {120, 120, "120%"}, {300, 300, "300%"}, {1000, 300, "300%"}};
    auto settings = MakeOwned<TThumbSizeSettings>();
    for (const auto& v : values) {
        TThumbSizeSetting* setting = settings->AddValue(v.Value);
        EXPECT_EQ(setting->ThumbValue(), v.Stored) << v.Value;
        EXPECT_EQ(setting->Name(), v.Name) << v.Value;
    }
    auto model = MakeOwned<TThumbSizeSettingModel>();
    // The count is asserted because Items(9) below needs ten entries; a shorter list ends the test
    // here.
    ASSERT_EQ(model->Settings()->Count(), 10);
    EXPECT_EQ(model->Settings()->Items(0)->ThumbValue(), 35);
    EXPECT_EQ(model->Settings()->Items(9)->Name(), "300%");
    EXPECT_FALSE(model->ScriptPanelScripts()->CaseSensitive());
    EXPECT_EQ(model->VersionThumbSize(), 80);
}

TEST(SmallSettings, ValuesFiltersAndSyncSettings) {
    TVariants values;
    EXPECT_TRUE(VarIsNull(MakeOwned<TVariant>()->Data()));
    EXPECT_EQ(values.AddVar(Variant(7))->Data().AsInteger(), 7);
    EXPECT_EQ(values.Count(), 1);

    auto filter = MakeOwned<TCollectionFilterObjectModel>();
    EXPECT_TRUE(filter->FilterObject()->LastFilter() == TCollectionFilters{cfNone});

    auto read = MakeOwned<TXMPSyncReadSettings>();
    EXPECT_EQ(read->GEOLevel(), glCity);
    EXPECT_EQ(read->ReplaceLabels(), ksMerge);
    EXPECT_EQ(read->Separator(), '.');
    auto write = MakeOwned<TXMPSyncWriteSettings>();
    // On its own this object starts with ksMerge, while the one inside a new TOptions is expected
    // to hold ksReplace (see ValuesAfterCreation). Changing one default does not cover the other.
    EXPECT_EQ(write->ReplaceKeywords(), ksMerge);
    EXPECT_TRUE(write->OnlyOutOfSync());
}

TEST(PortfolioList, EntriesCarryTheirPortfolioAsTextAndAreFoundByItsGUID) {
    auto list = MakeOwned<TImageModelItems>();
    // The cast is unchecked, so it relies on the list creating TImageModelItem entries.
    auto* first = static_cast<TImageModelItem*>(list->Add());
    // A new entry's portfolio has no gallery at all.
    ASSERT_NE(first->Model(), nullptr);
    EXPECT_EQ(first->Model()->Galleries()->Count(), 0);
    EXPECT_EQ(first->CreatedAt(), first->Model()->CreatedAt());
    // The name set on the entry is read from its portfolio, so the two cannot drift apart.
    first->SetModelName("Family");
    EXPECT_EQ(first->Model()->ModelName(), "Family");
    auto* trips = static_cast<TImageGallery*>(first->Model()->Galleries()->Add());
    trips->SetName("Trips");

    // Another entry reading the first one's text holds an equal portfolio.
    auto* copy = static_cast<TImageModelItem*>(list->Add());
    const std::string guid = first->Model()->GUID();
    // The second entry must start with a GUID of its own; otherwise the equality after
    // SetModelData would prove nothing.
    ASSERT_NE(copy->Model()->GUID(), guid);
    // Reading the text replaces the portfolio's GUID, name and galleries together, and writing it
    // out again gives the same text.
    copy->SetModelData(first->ModelData());
    EXPECT_EQ(copy->Model()->GUID(), guid);
    EXPECT_EQ(copy->ModelName(), "Family");
    ASSERT_EQ(copy->Model()->Galleries()->Count(), 1);
    EXPECT_EQ(copy->Model()->Galleries()->Items(0)->Name(), "Trips");
    EXPECT_EQ(copy->ModelData(), first->ModelData());

    // The entry streams its portfolio along: a copy of the whole entry through its published values.
    first->SetHierarchical(true);
    auto* third = static_cast<TImageModelItem*>(list->Add());
    third->Assign(first);
    EXPECT_TRUE(third->Hierarchical());
    EXPECT_EQ(third->Model()->GUID(), guid);

    // The last entry of a GUID several share; none for a GUID no portfolio has (the case counts).
    EXPECT_EQ(list->FindModelGUID(guid), third);
    EXPECT_EQ(list->FindModelWithGUID(guid), third->Model());
    std::string lower = guid;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A GUID made of digits alone has no lower-case form that differs, and the lookup would then
    // rightly find it.
    if (lower != guid) {
        EXPECT_EQ(list->FindModelGUID(lower), nullptr);
    }
    EXPECT_EQ(list->FindModelWithGUID("{00000000-0000-0000-0000-000000000000}"), nullptr);
}

TEST(Options, ScreenSizeChoosesThePreviewWidth) {
    // The expected widths follow the steps 1024, 1280, 1440 and 1680, taking the widest that fits:
    // 1279 still gives 1024 and 1600 gives 1440. An unknown size of 0 gets the smallest step, and
    // 3840 stays at 1680.
    const struct {
        int Largest;
        int32_t Width;
    } screens[] = {{0, 1024}, {1024, 1024}, {1279, 1024}, {1280, 1280}, {1600, 1440}, {1680, 1680}, {3840, 1680}};
    for (const auto& s : screens) EXPECT_EQ(MediumImageWidthFor(s.Largest), s.Width) << s.Largest;
}

class OptionsTest : public TSettingsTest {};

TEST_F(OptionsTest, ValuesAfterCreation) {
    auto options = MakeOwned<TOptions>();
    EXPECT_EQ(options->ThumbSize(), 320);
    EXPECT_EQ(options->JPGSaveQuality(), 98);
    EXPECT_EQ(options->ImageProcessLimit(), 400);
    EXPECT_EQ(options->NonImageFormats()->Count(), 17);
    // Index 16 is the last of the 17 formats, so this pins the end of the list as well as its
    // length.
    EXPECT_EQ(options->NonImageFormats()->Strings(16), ".FLV");
    EXPECT_EQ(options->CustomThumbInfo()->Count(), 2);
    EXPECT_EQ(options->CatalogFolders()->Count(), 1);
    EXPECT_EQ(options->XMPSyncWriteSettings()->ReplaceKeywords(), ksReplace);
    EXPECT_EQ(options->XMPSyncWriteSettings()->StoreCategoryGUID(), "none");
    EXPECT_EQ(options->XMPSyncReadSettings()->StoreCategoryGUID(), "none");
    EXPECT_EQ(options->DefaultCropRule(), brGoldenRule);
    EXPECT_EQ(options->XMPFileMethod(), xfmAuto);
    EXPECT_EQ(options->LabelRedCaption(), "Select");
    EXPECT_EQ(options->StateAquaCaption(), "Prepared");
    EXPECT_NE(options->VersionMatchSettings(), nullptr);

    // A copy through the component text keeps the owned objects and their lists.
    options->SetThumbSize(200);
    options->XMPSyncReadSettings()->SetGEOLevel(glCountry);
    options->VersionMatchSettings()->AddMatching("{P}", aphmFirstJPG, "*.jpg");
    auto copy = MakeOwned<TOptions>();
    copy->FromString(options->AsString());
    EXPECT_EQ(copy->ThumbSize(), 200);
    EXPECT_EQ(copy->XMPSyncReadSettings()->GEOLevel(), glCountry);
    // Asserted, because the next line goes through the pointer.
    ASSERT_NE(copy->VersionMatchSettings()->MatchingForPlaceHolder("{P}"), nullptr);
    EXPECT_EQ(copy->VersionMatchSettings()->MatchingForPlaceHolder("{P}")->Mask(), "*.jpg");
}

TEST_F(OptionsTest, MeasurementSystemFollowsTheLanguage) {
    const struct {
        const char* Language;
        TMeasurementSystem System;
    } languages[] = {{"en", msEnglish}, {"EN", msEnglish}, {"de", msMetrics}, {"fr", msMetrics}};
    // The checks in the loop are EXPECTs, which do not leave the test, so a failing row still
    // reaches the line that restores the language.
    const std::string before = UILanguage();
    for (const auto& l : languages) {
        SetUILanguage(l.Language);
        // A new TOptions is made after each switch, so the language in force at its creation is
        // the one being tested.
        EXPECT_EQ(MakeOwned<TOptions>()->MeasurementSystem(), l.System) << l.Language;
    }
    SetUILanguage(before);
}

} // namespace
} // namespace zf
