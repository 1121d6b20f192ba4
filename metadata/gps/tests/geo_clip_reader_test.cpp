// The restricted reader of position trees: what the object stream writes comes back, and nothing else is read.

#include <gtest/gtest.h>

#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "metadata/gps/gps_read_write.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

// Sends a small property tree through the object stream and back, then feeds damaged variants of
// the same bytes to ReadGeoClipElement. Streamed saves a tree to a memory stream and copies it out
// with its explicit size, so zero bytes inside it survive. The one good buffer serves the round
// trip, the cuts, the padded copy and the renamed copy.
std::string Streamed(TcvElement* tree) {
    auto stream = MakeOwned<TMemoryStream>();
    tree->SaveToStream(stream.get());
    return std::string(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

TEST(GeoClipReader, ReadsWhatTheObjectStreamWritesAndNothingElse) {
    auto tree = MakeOwned<TcvElement>();
    tree->SetAttr("CopyStyle", Variant(std::string("full")));
    tree->SetProp("Latitude", Variant(52.5));
    tree->SetProp("City", Variant(std::string("Z\xC3\xBCrich")));
    TcvElement* deep = tree->AddProp("Additional", Variant());
    // Each pass descends into the node just added, so the five levels hold 0 to 4 and the dotted
    // path below ends at 4.
    for (int i = 0; i < 5; ++i) deep = deep->AddProp("level", Variant(i));
    deep->SetIsBinary(true);
    deep->BinaryValue()->WriteBuffer("\0\1\2", 3);
    const std::string bytes = Streamed(tree.get());

    auto back = MakeOwned<TcvElement>();
    ReadGeoClipElement(bytes, back.get());
    EXPECT_EQ(back->GetAttr("CopyStyle").AsString(), "full");
    EXPECT_EQ(back->GetProp("Latitude").AsDouble(), 52.5);
    EXPECT_EQ(VarToStr(back->GetProp("City")), "Z\xC3\xBCrich");
    EXPECT_EQ(back->GetProp("Additional.level.level.level.level.level").AsDouble(), 4);
    EXPECT_EQ(Streamed(back.get()).size(), bytes.size());

    // Cut anywhere, grown beyond the limit, nested too deep, or naming properties of other classes: refused.
    for (size_t cut : {size_t(0), size_t(4), size_t(20), bytes.size() / 2, bytes.size() - 1}) {
        auto target = MakeOwned<TcvElement>();
        EXPECT_THROW(ReadGeoClipElement(bytes.substr(0, cut), target.get()), Exception) << cut;
    }
    // The padding alone is MaxGeoClipSize bytes, so the sum passes the limit however small the
    // tree is.
    EXPECT_THROW(ReadGeoClipElement(bytes + std::string(MaxGeoClipSize, '\0'), back.get()), Exception);
    auto nested = MakeOwned<TcvElement>();
    TcvElement* at = nested.get();
    for (int i = 0; i < 40; ++i) at = at->AddProp("n", Variant());
    EXPECT_THROW(ReadGeoClipElement(Streamed(nested.get()), back.get()), Exception);
    std::string foreign = bytes;
    const size_t name = foreign.find("TypedXML");
    ASSERT_NE(name, std::string::npos);
    // The new name has eight characters like the old one, so every later byte keeps its place and
    // the name is the one difference.
    foreign.replace(name, 8, "OnClick!");
    EXPECT_THROW(ReadGeoClipElement(foreign, back.get()), Exception);
}

} // namespace
} // namespace zf
