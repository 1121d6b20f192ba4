// Image details: templates of XMP properties kept as stored trees, written in the binary and the XML
// form, found by name, and turned into packets.
#include "model/image_details.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "model/tests/model_fixture.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_param.h"

namespace zf {
namespace {

// Both namespaces go into one template on purpose: the dc properties should reach a packet, the
// ccs one should not.
constexpr const char* DcNamespace = "http://purl.org/dc/elements/1.1/";
constexpr const char* CcsNamespace = "http://ns.corvanta.com/xmp/ccs/1.0/";

class ImageDetailTest : public TMetadataModelTest {
protected:
    // A detail whose template holds a title with a macro, a description and a group that never leaves.
    Owned<TImageDetail> Template(const std::string& name) {
        // Three properties in two groups are enough for the tests: a plain text, a text that looks
        // like a macro, and the ccs entry whose absence is checked later. The TXMP dies on return,
        // so the detail has to hold its own stored copy of the tree.
        auto xmp = MakeOwned<TXMP>();
        xmp->QuickSetProperty(DcNamespace, "dc:description", Variant(std::string("Holiday")));
        xmp->QuickSetProperty(DcNamespace, "dc:source", Variant(std::string("%FileName")));
        xmp->QuickSetProperty(CcsNamespace, "ccs:Recipe", Variant(std::string("private")));
        auto detail = MakeOwned<TImageDetail>();
        detail->SetDetailName(name);
        detail->LoadFromXMP(xmp.get(), true);
        return detail;
    }
    // An absent property gives the text <missing> instead of a null dereference, so a failed
    // comparison shows whether the property was lost or merely holds another value.
    static std::string Content(TXMP* xmp, const char* name) {
        TMacroParam* param = xmp->FindDesignProperty(DcNamespace, name);
        return param ? param->StrContent() : "<missing>";
    }
};

TEST_F(ImageDetailTest, ATemplateBecomesAPacketWithoutItsPrivateGroup) {
    auto detail = Template("Camera");
    // An empty stream would make the packet checks below meaningless, hence an assertion that
    // stops the test.
    ASSERT_GT(detail->XMPStream()->Size(), 0);
    auto xmp = MakeOwned<TXMP>();
    // This property is in the target but not in the template. It would survive if SaveToXMP merged
    // the two instead of replacing the content.
    xmp->QuickSetProperty(DcNamespace, "dc:rights", Variant(std::string("old")));
    detail->SaveToXMP(xmp.get(), nullptr);
    EXPECT_EQ(Content(xmp.get(), "dc:description"), "Holiday");
    EXPECT_EQ(Content(xmp.get(), "dc:source"), "%FileName"); // no picture: the macro stays
    EXPECT_EQ(Content(xmp.get(), "dc:rights"), "<missing>"); // the packet was emptied first
    // Looks for the group node itself, so an empty ccs group left behind would fail too.
    EXPECT_EQ(xmp->XMPDesign()->FindID("ccs", false), nullptr);

    detail->Reset();
    EXPECT_EQ(detail->XMPStream()->Size(), 0);
}

TEST_F(ImageDetailTest, BothFormsKeepTheTemplate) {
    auto list = MakeOwned<TImageDetails>();
    auto* first = static_cast<TImageDetail*>(list->Add());
    auto* second = static_cast<TImageDetail*>(list->Add());
    // The temporary template is destroyed at the end of this statement, so everything read from
    // second afterwards rests on what Assign copied.
    second->Assign(Template("Camera").get());
    second->SetOnlyFilled(false);
    second->SetHintText("hint");
    // The name differs from Camera and sits at index 0, so FindByName has to pass over a detail
    // that does not match.
    first->SetDetailName("Other");

    const std::string binary = FDir.File("camera.detail");
    second->SaveToFile(binary);
    EXPECT_EQ(list->Items(1), second) << "the detail stays where it was";
    EXPECT_EQ(list->Count(), 2);
    auto read = MakeOwned<TImageDetail>();
    read->LoadFromFile(binary);
    EXPECT_EQ(read->DetailName(), "Camera");
    EXPECT_FALSE(read->OnlyFilled());
    auto xmp = MakeOwned<TXMP>();
    read->SaveToXMP(xmp.get(), nullptr);
    EXPECT_EQ(Content(xmp.get(), "dc:description"), "Holiday");

    // The XML form, whatever the case of its declaration.
    TMemoryStream text;
    second->SaveToStreamXML(&text);
    std::string xml(static_cast<size_t>(text.Size()), '\0');
    // Writing left the position at the end of the stream; without going back to 0 the read would
    // get nothing.
    text.SetPosition(0);
    text.Read(xml.data(), text.Size());
    // The replacement below overwrites exactly five characters, so it must be certain that they
    // are the declaration.
    ASSERT_EQ(xml.substr(0, 5), "<?xml");
    xml.replace(0, 5, "<?XML");
    const std::string xmlFile = FDir.File("camera.xml");
    // The unnamed stream is closed at the end of the statement, which puts the bytes on disk
    // before LoadFromFile opens the file.
    std::ofstream(xmlFile, std::ios::binary) << xml;
    auto fromXml = MakeOwned<TImageDetail>();
    fromXml->LoadFromFile(xmlFile);
    EXPECT_EQ(fromXml->DetailName(), "Camera");
    EXPECT_FALSE(fromXml->OnlyFilled());

    EXPECT_EQ(list->FindByName("Camera"), second);
    // The lookup respects case and answers null when no name matches.
    EXPECT_EQ(list->FindByName("camera"), nullptr);
    auto missing = MakeOwned<TImageDetail>();
    // Loading from a file that does not exist raises nothing here and leaves the detail with its
    // empty name.
    missing->LoadFromFile(FDir.File("none.detail"));
    EXPECT_EQ(missing->DetailName(), "");
}

TEST_F(ImageDetailTest, CopiesCarryTheTreeAndTheHint) {
    auto source = Template("Camera");
    source->SetHintText("shown while writing");
    auto copy = MakeOwned<TImageDetail>();
    copy->Assign(source.get());
    EXPECT_EQ(copy->HintText(), "shown while writing");
    ASSERT_EQ(copy->XMPStream()->Size(), source->XMPStream()->Size());
    auto xmp = MakeOwned<TXMP>();
    // Equal stream sizes do not prove equal content, so the copy is also turned into a packet and
    // a value read back.
    copy->SaveToXMP(xmp.get(), nullptr);
    EXPECT_EQ(Content(xmp.get(), "dc:description"), "Holiday");
}

} // namespace
} // namespace zf
