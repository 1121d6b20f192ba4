// Value occurrences: the numeric readings and captions of camera values, the grouping of equal captions with
// their picture counts, single values formatted for display, and occurrences filled from query rows.

#include <gtest/gtest.h>

#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_connection.h"
#include "data/sqlite/dbxom_query.h"
#include "testkit/temp_dir.h"
#include "xmp/editor/meta_occurrences.h"
#include "xmp/editor/meta_schema.h"
#include "xmp/schema/value_formatting.h"

using namespace zf;

namespace {

Owned<TMetaSchemaItemOccurences> NewList() {
    return MakeOwned<TMetaSchemaItemOccurences>();
}

} // namespace

// Each row goes through AddOccurence and only its caption is compared. Ratios are divided first,
// so 28/10 gives 2.8 and "F2.8". ISO numbers go to the nearest listed step: 57 is the midpoint of
// 50 and 64 and still gives "50", while 58 gives "64". An exposure of 1/20000 is shorter than
// 1/12000 and gets the capped caption.
TEST(MetaOccurrences, CaptionsOfValues) {
    // The caption globals must be filled before the next line copies them, and before the table
    // below builds its expected texts from them.
    InitializeValueCaptions();
    const std::string sec = ValueCaptionSec, unknown = ValueCaptionUnknown;
    struct Case {
        const char* property;
        const char* value;
        std::string caption;
    } cases[] = {
        {"exif:FNumber", "28/10", "F2.8"},
        {"exif:FNumber", "3/4", "F0.8"}, // 0.75 is the next step's
        {"exif:FNumber", "0", unknown},
        {"exif:FNumber", "600/1", "600/1"},
        {"exif:FNumber", "2.8", unknown}, // not a rational text
        {"EXIF:FNUMBER", "56/10", "F5.6"},
        {"exif:ExposureTime", "1/250", "1/250 " + sec},
        {"exif:ExposureTime", "60/1", ValueCaptionBulb},
        {"exif:ExposureTime", "1/20000", "1/12000 <= " + sec},
        {"exif:ExposureTime", "0", unknown},
        {"exif:ISOSpeedRatings", "auto", "100"},
        {"exif:ISOSpeedRatings", "57", "50"},
        {"exif:ISOSpeedRatings", "58", "64"},
        {"exif:ISOSpeedRatings", "400", "400"},
        {"exif:ISOSpeedRatings", "", unknown},
        {"exif:FocalLength", "500/10", "  50.0 mm"},
        {"tiff:XResolution", "720000/10000", "  72.0"},
        {"tiff:Orientation", "6", "Counter Clockwise 90\xC2\xB0"},
        {"tiff:Orientation", "Counter Clockwise 90\xC2\xB0", "Counter Clockwise 90\xC2\xB0"},
        {"tiff:Orientation", "10", "Normal"},
        {"tiff:Orientation", "x", unknown},
        {"exif:ColorSpace", "65535", "AdobeRGB"},
        {"exif:ColorSpace", "-32786", "Uncalibrated"},
        {"exif:ColorSpace", "2", unknown},
        {"exif:Flash", "[true,0,0,false,false]", ValueCaptionFired},
        {"exif:Flash", "[YES]", ValueCaptionFired},
        {"exif:Flash", "[False,0]", ValueCaptionNotFired},
        {"exif:Flash", "", unknown},
        {"dc:title", "abc", "abc"},
    };
    auto list = NewList();
    for (const Case& c : cases) {
        // The count of -1 means the number of pictures is unknown; captions do not depend on it.
        TMetaSchemaItemOccurence* o = list->AddOccurence(c.property, c.value, -1);
        EXPECT_EQ(o->Caption(), c.caption) << c.property << " " << c.value;
    }
    // The readings are quotients in floating point, so they are compared with a tolerance: 28/10
    // is 2.8 and 1/250 is 0.004.
    EXPECT_NEAR(list->AddOccurence("exif:FNumber", "28/10", -1)->NumberValue(), 2.8, 1e-9);
    EXPECT_NEAR(list->AddOccurence("exif:ExposureTime", "1/250", -1)->NumberValue(), 0.004, 1e-9);
    // The word "auto" has no digits to read, yet it counts as 100, in line with its caption above.
    EXPECT_EQ(list->AddOccurence("exif:ISOSpeedRatings", "auto", -1)->NumberValue(), 100);

    // Long texts end in an ellipsis after 60 characters.
    const std::string caption = list->AddOccurence("dc:description", std::string(100, 'd'), -1)->Caption();
    EXPECT_EQ(caption, std::string(60, 'd') + "...");
}

// Four values share two captions: 40/10 and 4/1 are both F4.0, 28/10 and 280/100 both F2.8. The
// larger aperture number is added first, so finding F2.8 at index 0 shows that the list was sorted
// as well as grouped.
TEST(MetaOccurrences, GroupedByCaption) {
    auto list = NewList();
    list->AddOccurence("exif:FNumber", "40/10", 2);
    list->AddOccurence("exif:FNumber", "28/10", 3);
    list->AddOccurence("exif:FNumber", "4/1", -1);
    list->AddOccurence("exif:FNumber", "280/100", 4);
    list->SortAndGroupByCaption();
    ASSERT_EQ(list->Count(), 2);
    TMetaSchemaItemOccurence* f28 = list->Items(0);
    TMetaSchemaItemOccurence* f40 = list->Items(1);
    EXPECT_EQ(f28->Caption(), "F2.8");
    // The counts of the group are added up: 3 + 4 = 7.
    EXPECT_EQ(f28->PhotoCount(), 7);
    // The value added first stays in the list as the head of its group; the later equal one moves
    // into the head's sub-occurrences and is not lost.
    ASSERT_EQ(f28->SubOccurrences()->Count(), 1);
    EXPECT_EQ(f28->SubOccurrences()->Items(0)->XMP_Value(), "280/100");
    // An unknown count neither adds nor receives.
    EXPECT_EQ(f40->Caption(), "F4.0");
    // Adding the -1 of 4/1 as a plain number would give 1 here.
    EXPECT_EQ(f40->PhotoCount(), 2);
    EXPECT_EQ(f40->SubOccurrences()->Count(), 1);

    // The other way round: the head has the unknown count and the value joining it has 5. A plain
    // sum would be 4; the head has to stay at -1.
    auto unknownFirst = NewList();
    unknownFirst->AddOccurence("exif:FNumber", "28/10", -1);
    unknownFirst->AddOccurence("exif:FNumber", "280/100", 5);
    unknownFirst->SortAndGroupByCaption();
    ASSERT_EQ(unknownFirst->Count(), 1);
    EXPECT_EQ(unknownFirst->Items(0)->PhotoCount(), -1);
}

// Display text differs from the caption of the same value: a null ISO gives dashes, an aperture of
// 0 gives an empty text instead of the unknown caption, and 500/10 loses its decimal, "  50mm"
// against "  50.0 mm".
TEST(MetaOccurrences, FormatValue) {
    InitializeValueCaptions();
    // A single occurrence outside any list is enough, because property and value are passed with
    // each call.
    auto probe = MakeOwned<TMetaSchemaItemOccurence>();
    struct Case {
        const char* property;
        Variant value;
        std::string text;
    } cases[] = {
        {"exif:ISOSpeedRatings", Null(), "---"},
        {"exif:ISOSpeedRatings", Variant(std::string("200")), "200"},
        {"dc:title", Variant(std::string("abc")), "abc"},
        {"dc:title", Null(), ""},
        {"exif:FocalLength", Variant(std::string("500/10")), "  50mm"},
        {"exif:FNumber", Variant(std::string("0")), ""},
        {"exif:ExposureTime", Variant(std::string("")), ""},
        {"exif:Flash", Variant(std::string("[True]")), ValueCaptionFired},
    };
    for (const Case& c : cases) EXPECT_EQ(probe->FormatValue(c.property, c.value), c.text) << c.property;
    // The translated word for "sec" stays; with English captions the fixed " sec" goes.
    const std::string exposure = probe->FormatValue("exif:ExposureTime", Variant(std::string("1/250")));
    EXPECT_EQ(exposure, ValueCaptionSec == "sec" ? std::string("1/250") : "1/250 " + ValueCaptionSec);
}

TEST(MetaOccurrences, FilledFromQueryRows) {
    InitDBXOMDataLayer();
    testkit::TempDir dir;
    TcvSqlite3Connection connection;
    connection.SetDatabaseName(dir.File("catalog.sqlite"));
    connection.Open();
    connection.ExecSQL("create table content (ContentGroup text, ContentValue text, cvPhotoCount integer)");
    connection.ExecSQL("insert into content values ('exif:FNumber', '28/10', 3), ('exif:FNumber', '280/100', 4), "
                       "('exif:FNumber', null, 1), ('exif:FNumber', '8/1', 2)");
    auto query = MakeOwned<TDBXOMClientDataSet>(nullptr);
    query->SetDatabase(&connection);
    // "is not" keeps the row with the null value, which "<>" would drop, as comparing with null is
    // never true in SQL. SQLite sorts null first, and "28/10" comes before "280/100" because the
    // slash sorts before the digit 0. The index checks below rely on this order.
    query->SetCommandText("select * from content where ContentValue is not '8/1' order by ContentValue");
    query->OpenSet();
    auto noCounts = MakeOwned<TDBXOMClientDataSet>(nullptr);
    noCounts->SetDatabase(&connection);
    // Leaves out cvPhotoCount on purpose, to see what count a row gets without that column.
    noCounts->SetCommandText("select ContentGroup, ContentValue from content where ContentValue = '8/1'");
    noCounts->OpenSet();

    // The list is taken from a schema item here, so its occurrences can name that item; one made
    // on its own has none.
    auto item = MakeOwned<TMetaSchemaItem>();
    TMetaSchemaItemOccurences* list = item->Occurrences();
    list->AddDataSet(query.get());
    list->AddDataSet(noCounts.get());
    // Three rows from the first query and one from the second: adding a data set appends and does
    // not group yet.
    ASSERT_EQ(list->Count(), 4);
    TMetaSchemaItemOccurence* empty = list->Items(0);
    // The null value is stored as an empty text, and the row keeps its count.
    EXPECT_EQ(empty->XMP_Value(), "");
    EXPECT_EQ(empty->PhotoCount(), 1);
    // The identifier is the property and the value joined without a separator.
    EXPECT_EQ(list->Items(1)->GUID(), "exif:FNumber28/10");
    EXPECT_NEAR(list->Items(1)->NumberValue(), 2.8, 1e-9);
    EXPECT_EQ(list->Items(3)->PhotoCount(), -1) << "no count column";
    EXPECT_EQ(list->Items(1)->SchemaItem(), item.get());
    EXPECT_EQ(MakeOwned<TMetaSchemaItemOccurence>()->SchemaItem(), nullptr);

    list->SortAndGroupByCaption();
    // The two F2.8 rows merge, so four entries become three.
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Items(0)->Caption(), "F2.8");
    EXPECT_EQ(list->Items(0)->PhotoCount(), 7);
    EXPECT_EQ(list->Items(1)->Caption(), "F8.0");
    // The row without a value led the list in query order and comes last once sorted.
    EXPECT_EQ(list->Items(2)->Caption(), ValueCaptionUnknown);
}
