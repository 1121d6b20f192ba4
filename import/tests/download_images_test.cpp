/*
 * Checks the list of images a download works with: the marks an image carries, how copies inherit
 * them from their source, and how files are looked up. Copies point back to their source through
 * its GUID in `MadeFrom`, which is also the key for finding a source's files. The last test covers
 * how a session replaces its selected list.
 */
#include <gtest/gtest.h>

#include "catalog/catalog_props.h"
#include "import/download_images.h"
#include "import/download_session.h"
#include "model/tests/model_fixture.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

class DownloadImagesTest : public TModelTest {};

TEST_F(DownloadImagesTest, MarksCountOnlyOnMarkedImages) {
    Owned<TDownloadImages> images(Create<TDownloadImages>(nullptr, ""));
    auto* image = static_cast<TDownloadImage*>(images->Add());
    EXPECT_TRUE(image->Marked());
    EXPECT_EQ(image->Bookmark(), -1);
    EXPECT_FALSE(image->HasDetails());
    image->SetRating(3);
    EXPECT_TRUE(image->HasDetails());
    // The rating is still set; unmarking alone makes `HasDetails` answer false.
    image->SetMarked(false);
    EXPECT_FALSE(image->HasDetails());
}

TEST_F(DownloadImagesTest, CopiesTakeTheMarksOfTheirSourceAndAreFoundByExactName) {
    Owned<TDownloadImages> images(Create<TDownloadImages>(nullptr, ""));
    Owned<TDownloadImage> source(Create<TDownloadImage>(nullptr));
    source->SetRating(4);
    source->SetColorLabel("Red");
    source->SetFlag(dfGreen);
    TStringList names;
    for (const char* name : {"/t/a.jpg", "/t/b.jpg", "/t/c.jpg"}) names.Add(name);
    // One image is added per name, in list order, so Items(1) below is /t/b.jpg.
    images->AddFiles(source.get(), &names);
    ASSERT_EQ(images->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(images->Items(i)->Rating(), 4);
        EXPECT_EQ(images->Items(i)->ColorLabel(), "Red");
        EXPECT_EQ(images->Items(i)->Flag(), dfGreen);
        EXPECT_EQ(images->Items(i)->MadeFrom(), source->GUID());
    }
    TStringList forSource;
    images->FileNamesForSource(source->GUID(), &forSource);
    EXPECT_EQ(forSource.Count(), 3);
    EXPECT_EQ(images->FindByFileName("/t/b.jpg"), images->Items(1));
    // Letter cases name other files here.
    EXPECT_EQ(images->FindByFileName("/t/B.jpg"), nullptr);
    TStringList pairs;
    images->Items(2)->SetMarked(false);
    // With `true` the unmarked third image is left out, so two of three remain, written as
    // GUID=file name.
    images->ToNameValueList(&pairs, true);
    ASSERT_EQ(pairs.Count(), 2);
    EXPECT_EQ(pairs.Strings(0), images->Items(0)->GUID() + "=/t/a.jpg");
}

TEST_F(DownloadImagesTest, ASessionKeepsItsSelectionWhenGivenNone) {
    Owned<TDownloadSession> session(Create<TDownloadSession>(nullptr));
    TDownloadImages* selected = session->Selected();
    session->SetSelected(nullptr);
    EXPECT_EQ(session->Selected(), selected);
    auto* other = Create<TDownloadImages>(nullptr, "");
    session->SetSelected(other);
    // The session keeps the very list it was given, not a copy of its content.
    EXPECT_EQ(session->Selected(), other);
}

} // namespace
} // namespace zf
