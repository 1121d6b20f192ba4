#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "component_stream_fixtures.h"
#include "framework/component_stream_reader.h"
#include "framework/component_text.h"
#include "framework/filer.h"
#include "framework/global_components.h"
#include "framework/integer_consts.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

using ::testing::HasSubstr;

std::string Written(const std::function<void(TWriter&)>& write) {
    Owned<TMemoryStream> s = MakeOwned<TMemoryStream>();
    {
        TWriter writer(s.get());
        write(writer);
    }
    return StreamBytes(s.get());
}

std::string Str(const std::string& s) {
    return std::string(1, static_cast<char>(s.size())) + s;
}

// A fully set test root with two items.
void Fill(TStreamTestRoot& r) {
    r.SetName("Root");
    r.Count = 42;
    r.Big = -5000000000LL;
    r.Ratio = 0.1;
    r.Scale = 2.5f;
    r.Precise = 1.0L / 3.0L;
    r.Color = 77;
    r.Align = saCenter;
    r.Style = {ssBold, ssUnderline};
    r.Enabled = false;
    r.Letter = 'z';
    r.Caption = "ab'c";
    r.Title = "Grüße \xE2\x82\xAC \xF0\x9F\x98\x80"; // beyond Latin-1, and beyond the BMP
    r.Data = int64_t(1) << 40;
    r.Sub()->Width = 300;
    r.Sub()->Ratio = -2.25;
    r.AddItem("one", 1);
    r.AddItem("two", -40000);
}

void ExpectSame(TStreamTestRoot& a, TStreamTestRoot& b) {
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Count, b.Count);
    EXPECT_EQ(a.Big, b.Big);
    EXPECT_EQ(a.Ratio, b.Ratio);
    EXPECT_EQ(a.Scale, b.Scale);
    EXPECT_EQ(0, std::memcmp(&a.Precise, &b.Precise, 10));
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(a.Align, b.Align);
    EXPECT_TRUE(a.Style == b.Style);
    EXPECT_EQ(a.Enabled, b.Enabled);
    EXPECT_EQ(a.Letter, b.Letter);
    EXPECT_EQ(a.Caption, b.Caption);
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_TRUE(VarSameValue(a.Data, b.Data)) << a.Data.AsString() << " / " << b.Data.AsString();
    EXPECT_EQ(a.Sub()->Width, b.Sub()->Width);
    EXPECT_EQ(a.Sub()->Ratio, b.Sub()->Ratio);
    ASSERT_EQ(a.Items()->Count(), b.Items()->Count());
    for (int i = 0; i < a.Items()->Count(); ++i) {
        auto* x = static_cast<TStreamTestItem*>(a.Items()->Items(i));
        auto* y = static_cast<TStreamTestItem*>(b.Items()->Items(i));
        EXPECT_EQ(x->Caption, y->Caption);
        EXPECT_EQ(x->Value, y->Value);
    }
}

// Reads text form into a fresh binary stream.
Owned<TMemoryStream> BinaryOfText(const std::string& text) {
    Owned<TMemoryStream> in = StreamOf(text);
    Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
    ComponentTextToBinary(in.get(), out.get());
    out->SetPosition(0);
    return out;
}

} // namespace

TEST(ComponentStreamValues, IntegersTakeTheSmallestTag) {
    struct Case {
        int64_t Value;
        std::string Bytes;
    } cases[] = {
        {0, "0200"},
        {127, "027F"},
        {-128, "0280"},
        {128, "038000"},
        {-129, "037FFF"},
        {32767, "03FF7F"},
        {32768, "0400800000"},
        {-32769, "04FF7FFFFF"},
        {2147483647, "04FFFFFF7F"},
        {-2147483648LL, "0400000080"},
        {2147483648LL, "130000008000000000"},
        {-2147483649LL, "13FFFFFF7FFFFFFFFF"},
    };
    for (const Case& c : cases) {
        std::string bytes = Written([&](TWriter& w) { w.WriteInteger(c.Value); });
        EXPECT_EQ(Hex(bytes), c.Bytes) << c.Value;
        Owned<TMemoryStream> s = StreamOf(bytes);
        TReader reader(s.get());
        EXPECT_EQ(reader.ReadInt64(), c.Value);
    }
    EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteUInt64(0x80000000u); })), "160000008000000000");
    EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteUInt64(0x7FFFFFFFu); })), "04FFFFFF7F");
}

TEST(ComponentStreamValues, ExtendedFloatsAreExact) {
    // 1.5 as the runtime writes it: significand C000..., exponent 3FFF.
    EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteFloat(1.5L); })), "0500000000000000C0FF3F");
    long double values[] = {1.0L / 3.0L,
                            -0.0L,
                            LDBL_MAX,
                            LDBL_MIN,
                            LDBL_TRUE_MIN,
                            LDBL_EPSILON,
                            3.14159265358979323846264338327950288L,
                            -1e4000L,
                            0.1L,
                            std::numeric_limits<long double>::infinity()};
    for (long double v : values) {
        Owned<TMemoryStream> s = StreamOf(Written([&](TWriter& w) { w.WriteFloat(v); }));
        TReader reader(s.get());
        long double back = reader.ReadFloat();
        EXPECT_EQ(0, std::memcmp(&v, &back, 10)) << static_cast<double>(v);
    }
}

TEST(ComponentStreamValues, TextsAndSets) {
    EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteString("ab"); })), "06026162");
    EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteString(std::string(256, 'x')); })).substr(0, 10),
              "0C00010000");
    // Wide texts are UTF-16LE: "é€" and one character beyond the BMP as a surrogate pair.
    EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteWideString("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"); })),
              "1204000000E900AC203DD800DE");
    EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteSet(0b101, EnumInfo<TStreamStyle>()); })),
              Hex("\x0B" + Str("ssBold") + Str("ssUnderline") + std::string(1, '\0')));
    EXPECT_EQ(Hex(Written([](TWriter& w) { w.WriteIdent("nil"); })), "0D");
}

namespace {

// Property names longer than any value tag: their length byte must not be taken for a tag.
class TLongNamesRoot : public TComponent {
    ZF_CLASS(TLongNamesRoot, TComponent)
public:
    using TComponent::TComponent;
    int AVeryLongPropertyNameBeyondAnyValueTag = 0;
    std::string AnotherRatherLongPropertyName;
};

} // namespace

ZF_PUBLISHED(TLongNamesRoot) {
    c.Property("AVeryLongPropertyNameBeyondAnyValueTag", &TLongNamesRoot::AVeryLongPropertyNameBeyondAnyValueTag,
               &TLongNamesRoot::AVeryLongPropertyNameBeyondAnyValueTag);
    c.Property("AnotherRatherLongPropertyName", &TLongNamesRoot::AnotherRatherLongPropertyName,
               &TLongNamesRoot::AnotherRatherLongPropertyName);
}

TEST(ComponentStream, LongPropertyNamesReadBack) {
    auto written = MakeOwned<TLongNamesRoot>();
    written->AVeryLongPropertyNameBeyondAnyValueTag = 7;
    written->AnotherRatherLongPropertyName = "kept";
    auto stream = MakeOwned<TMemoryStream>();
    WriteComponent(stream.get(), written.get());
    stream->SetPosition(0);
    auto read = MakeOwned<TLongNamesRoot>();
    ReadComponent(stream.get(), read.get());
    EXPECT_EQ(read->AVeryLongPropertyNameBeyondAnyValueTag, 7);
    EXPECT_EQ(read->AnotherRatherLongPropertyName, "kept");
}

TEST(ComponentStream, DefaultValuesAreNotWritten) {
    auto root = MakeOwned<TStreamTestRoot>();
    std::string expected = std::string("TPF0") + Str("TStreamTestRoot") + Str("") + Str("Ratio") + "\x05" +
                           std::string(10, '\0') + Str("Items") + "\x0E" + std::string(3, '\0');
    EXPECT_EQ(Hex(SaveBinary(root.get())), Hex(expected));
}

TEST(ComponentStream, SavedAndLoadedBackCompareEqual) {
    auto root = MakeOwned<TStreamTestRoot>();
    Fill(*root);
    std::string bytes = SaveBinary(root.get());

    auto back = MakeOwned<TStreamTestRoot>();
    back->AddItem("stale", 9); // replaced by the stream's items
    Owned<TMemoryStream> s = StreamOf(bytes);
    EXPECT_EQ(ReadComponent(s.get(), back.get()), back.get());
    ExpectSame(*root, *back);
    EXPECT_EQ(s->Position(), s->Size());
    EXPECT_EQ(back->LoadedCalls, 1);
    EXPECT_TRUE(back->WasLoadingInLoaded);
    EXPECT_FALSE(back->ComponentState().Contains(csLoading));
    EXPECT_EQ(SaveBinary(back.get()), bytes);

    // The wide text travels as tag 18 with UTF-16 code units.
    std::string title = "\x05Title\x12";
    EXPECT_NE(bytes.find(title), std::string::npos);
    // The sub-object's properties are written in place under its property's name.
    EXPECT_NE(bytes.find(Str("Sub.Width")), std::string::npos);
}

TEST(ComponentStream, ReadingWithoutAnInstanceCreatesTheStreamedClass) {
    RegisterClass(TStreamTestRoot::StaticClass());
    auto root = MakeOwned<TStreamTestRoot>();
    Fill(*root);
    Owned<TMemoryStream> s = StreamOf(SaveBinary(root.get()));
    Owned<TComponent> created(ReadComponent(s.get(), nullptr));
    ASSERT_TRUE(Is<TStreamTestRoot>(created.get()));
    ExpectSame(*root, *static_cast<TStreamTestRoot*>(created.get()));
}

TEST(ComponentStream, ChildComponentsAreCreatedAndLoaded) {
    RegisterClass(TStreamTestRoot::StaticClass());
    auto s = BinaryOfText("object Root: TStreamTestRoot\n  Count = 1\n"
                          "  object Child: TStreamTestRoot\n    Count = 2\n  end\nend\n");
    auto root = MakeOwned<TStreamTestRoot>();
    ReadComponent(s.get(), root.get());
    ASSERT_EQ(root->ComponentCount(), 1);
    auto* child = static_cast<TStreamTestRoot*>(root->Components(0));
    EXPECT_EQ(child->Name(), "Child");
    EXPECT_EQ(child->Count, 2);
    EXPECT_EQ(child->LoadedCalls, 1);
    EXPECT_EQ(root->LoadedCalls, 1);
    EXPECT_FALSE(child->ComponentState().Contains(csLoading));
}

TEST(ComponentStream, ComponentReferencesTravelByName) {
    auto root = MakeOwned<TStreamTestRoot>();
    root->SetName("Root");
    auto* other = Create<TStreamTestRoot>(root.get());
    other->SetName("Other");
    auto* inner = Create<TStreamTestRoot>(other);
    inner->SetName("Inner");
    root->Link = inner;
    std::string bytes = SaveBinary(root.get());
    EXPECT_NE(bytes.find(Str("Link") + "\x07" + Str("Other.Inner")), std::string::npos);

    auto target = MakeOwned<TStreamTestRoot>();
    auto* targetOther = Create<TStreamTestRoot>(target.get());
    targetOther->SetName("Other");
    auto* targetInner = Create<TStreamTestRoot>(targetOther);
    targetInner->SetName("Inner");
    Owned<TMemoryStream> s = StreamOf(bytes);
    ReadComponent(s.get(), target.get());
    EXPECT_EQ(target->Link, targetInner);

    // A name that leads nowhere is a value the property cannot take.
    auto lost = MakeOwned<TStreamTestRoot>();
    Owned<TMemoryStream> s2 = StreamOf(bytes);
    try {
        ReadComponent(s2.get(), lost.get());
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading Root.Link: Invalid value for property");
    }
    auto nil = BinaryOfText("object Root: TStreamTestRoot\n  Link = nil\nend\n");
    ReadComponent(nil.get(), target.get());
    EXPECT_EQ(target->Link, nullptr);
}

TEST(ComponentStream, MissingValuesLeaveTheObjectAsItWas) {
    auto empty = MakeOwned<TStreamTestRoot>();
    std::string bytes = SaveBinary(empty.get()); // no Title, no items
    auto target = MakeOwned<TStreamTestRoot>();
    target->Title = "kept";
    target->AddItem("kept", 1);
    Owned<TMemoryStream> s = StreamOf(bytes);
    ReadComponent(s.get(), target.get());
    EXPECT_EQ(target->Title, "kept");
    ASSERT_EQ(target->Items()->Count(), 1); // an empty collection value keeps the items
    EXPECT_EQ(static_cast<TStreamTestItem*>(target->Items()->Items(0))->Caption, "kept");
}

TEST(ComponentStream, RootNameIsMadeUniqueAmongGlobalComponents) {
    auto other = MakeOwned<TStreamTestRoot>();
    other->SetName("Root");
    auto other1 = MakeOwned<TStreamTestRoot>();
    other1->SetName("Root_1");
    int id = RegisterFindGlobalComponentProc([&](const std::string& name) -> TComponent* {
        if (SameText(name, "Root")) return other.get();
        if (SameText(name, "Root_1")) return other1.get();
        return nullptr;
    });
    auto root = MakeOwned<TStreamTestRoot>();
    root->SetName("Root");
    Owned<TMemoryStream> s = StreamOf(SaveBinary(root.get()));
    auto target = MakeOwned<TStreamTestRoot>();
    ReadComponent(s.get(), target.get());
    UnregisterFindGlobalComponentProc(id);
    EXPECT_EQ(target->Name(), "Root_2");
}

TEST(ComponentStream, IntegerIdentifiersFollowTheRegisteredMapping) {
    std::vector<TIdentMapEntry> colors = {{255, "clRed"}, {0, "clBlack"}};
    RegisterIntegerConsts(
        "TStreamColor", [&](const std::string& ident, int64_t& v) { return IdentToInt(ident, v, colors); },
        [&](int64_t v, std::string& ident) { return IntToIdent(v, ident, colors); });
    auto root = MakeOwned<TStreamTestRoot>();
    root->Color = 255;
    std::string withName = SaveBinary(root.get());
    root->Color = 254;
    std::string withNumber = SaveBinary(root.get());

    auto back = MakeOwned<TStreamTestRoot>();
    Owned<TMemoryStream> s = StreamOf(withName);
    ReadComponent(s.get(), back.get());
    UnregisterIntegerConsts("TStreamColor");

    EXPECT_NE(withName.find(Str("Color") + "\x07" + Str("clRed")), std::string::npos);
    EXPECT_NE(withNumber.find(Str("Color") + std::string("\x03\xFE\x00", 3)), std::string::npos);
    EXPECT_EQ(back->Color, 255);
    // Without the mapping the identifier is a value the property cannot take.
    auto again = MakeOwned<TStreamTestRoot>();
    Owned<TMemoryStream> s2 = StreamOf(withName);
    EXPECT_THROW(ReadComponent(s2.get(), again.get()), EReadError);
}

TEST(ComponentStream, IntegerOutsideThePropertysRangeIsRefused) {
    auto s = BinaryOfText("object R: TStreamTestItemHolder\n  Count = 3000000000\nend\n");
    auto root = MakeOwned<TStreamTestRoot>();
    try {
        ReadComponent(s.get(), root.get());
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading R.Count: Invalid value for property");
    }
}

TEST(ComponentStream, VariantPropertyWithoutBinaryFormIsAWriteError) {
    auto root = MakeOwned<TStreamTestRoot>();
    root->Data = uint32_t(5);
    try {
        SaveBinary(root.get());
        FAIL();
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), "Unsupported property variant type 19");
    }
}

TEST(ComponentStream, IntegersOfEveryWidthAndSubComponents) {
    auto root = MakeOwned<TNumbersRoot>();
    root->Q = 0x8000000000000001ULL;
    root->L = 4000000000u;
    root->S8 = -5;
    root->W = u'\u20AC';
    root->Inner()->Count = 9;
    std::string bytes = SaveBinary(root.get());
    EXPECT_NE(bytes.find(Str("Q") + "\x16\x01" + std::string(6, '\0') + "\x80"), std::string::npos);
    EXPECT_NE(bytes.find(Str("L") + std::string("\x13\x00\x28\x6B\xEE", 5) + std::string(4, '\0')),
              std::string::npos);
    EXPECT_NE(bytes.find(Str("W") + "\x12\x01" + std::string(3, '\0') + "\xAC\x20"), std::string::npos);
    // A sub-component without a setter is written in place, like a persistent sub-object.
    EXPECT_NE(bytes.find(Str("Inner.Count") + "\x02\x09"), std::string::npos);

    auto back = MakeOwned<TNumbersRoot>();
    Owned<TMemoryStream> s = StreamOf(bytes);
    ReadComponent(s.get(), back.get());
    EXPECT_EQ(back->Q, root->Q);
    EXPECT_EQ(back->L, root->L);
    EXPECT_EQ(back->S8, -5);
    EXPECT_EQ(back->W, u'\u20AC');
    EXPECT_EQ(back->Inner()->Count, 9);

    // Values beyond a narrow property's range are refused rather than cut.
    for (const char* text : {"S8 = 128", "L = -1", "W = 'ab'"}) {
        auto s2 = BinaryOfText(std::string("object R: TNumbersRoot\n  ") + text + "\nend\n");
        EXPECT_THROW(ReadComponent(s2.get(), back.get()), EReadError) << text;
    }
}

// --- forgiving and plain readers ---------------------------------------------------------------------

TEST(ComponentStreamErrors, NewerClassPropertyIsSkippedByTheForgivingReaderOnly) {
    auto newer = MakeOwned<TStreamTestRootV2>();
    Fill(*newer);
    newer->Extra = 5;
    std::string bytes = SaveBinary(newer.get());

    auto older = MakeOwned<TStreamTestRoot>();
    Owned<TMemoryStream> s = StreamOf(bytes);
    TOMStreamReader reader;
    EXPECT_EQ(reader.ReadComponent(s.get(), older.get()), older.get());
    ExpectSame(*newer, *older);
    EXPECT_EQ(older->LoadedCalls, 1);

    auto plain = MakeOwned<TStreamTestRoot>();
    Owned<TMemoryStream> s2 = StreamOf(bytes);
    try {
        ReadComponent(s2.get(), plain.get());
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading Root.Extra: Unknown property: \"Extra\"");
    }
    EXPECT_FALSE(plain->ComponentState().Contains(csLoading));
}

TEST(ComponentStreamErrors, ForgivingReaderGoesOnAfterEachForgivenRecord) {
    auto s = BinaryOfText("object Root: TStreamTestRoot\n"
                          "  Count = 3\n"
                          "  Extra = (1 (2 'x') [a, b] {0102})\n"
                          "  Align = saWrong\n"
                          "  Caption = 'after'\n"
                          "  Style = [ssBold, ssNothing, ssItalic]\n"
                          "  Enabled = 12\n"
                          "  Sub.Nothing = 1\n"
                          "  Nothing.Width = 1\n"
                          "  Count.Width = 1\n"
                          "  Ratio = 'text'\n"
                          "  Items = <\n"
                          "    item\n"
                          "      Caption = 'a'\n"
                          "      Unknown = <item end>\n"
                          "      Value = 7\n"
                          "    end>\n"
                          "  Big = 12\n"
                          "end\n");
    auto root = MakeOwned<TStreamTestRoot>();
    root->Align = saRight;
    TOMStreamReader().ReadComponent(s.get(), root.get());
    EXPECT_EQ(root->Count, 3);
    EXPECT_EQ(root->Align, saRight);
    EXPECT_EQ(root->Caption, "after");
    EXPECT_TRUE(root->Style == TStreamStyles{});
    EXPECT_TRUE(root->Enabled);
    ASSERT_EQ(root->Items()->Count(), 1);
    EXPECT_EQ(static_cast<TStreamTestItem*>(root->Items()->Items(0))->Caption, "a");
    EXPECT_EQ(static_cast<TStreamTestItem*>(root->Items()->Items(0))->Value, 7);
    EXPECT_EQ(root->Big, 12);
    EXPECT_EQ(s->Position(), s->Size());
}

TEST(ComponentStreamErrors, ForgivingReaderSkipsCollectionsWithLongItemPropertyNames) {
    // Item property names of 23 bytes and more have a length byte beyond every value tag.
    const std::string items = "<\n"
                              "    item\n"
                              "      TheLongestPropertyNameOfANewerItem = 1\n"
                              "      NameOfTwentyThreeBytesX = 'x'\n"
                              "      Caption = 'c'\n"
                              "    end\n"
                              "    item\n"
                              "    end>\n";
    struct Case {
        const char* what;
        std::string record;
    } cases[] = {
        {"a list the class lacks", "  NewerList = " + items},
        {"a list given to a number", "  Count = " + items},
        {"a list given to a sub-object", "  Sub = " + items},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = BinaryOfText("object Root: TStreamTestRoot\n"
                              "  Caption = 'before'\n" +
                              c.record +
                              "  Items = <\n"
                              "    item\n"
                              "      Value = 7\n"
                              "    end>\n"
                              "  Big = 12\n"
                              "end\n");
        auto root = MakeOwned<TStreamTestRoot>();
        TOMStreamReader().ReadComponent(s.get(), root.get());
        EXPECT_EQ(root->Caption, "before");
        ASSERT_EQ(root->Items()->Count(), 1);
        EXPECT_EQ(static_cast<TStreamTestItem*>(root->Items()->Items(0))->Value, 7);
        EXPECT_EQ(root->Big, 12);
        EXPECT_EQ(s->Position(), s->Size());
    }
}

TEST(ComponentStreamErrors, PlainReaderMessages) {
    struct Case {
        std::string Record;
        std::string Message;
    } cases[] = {
        {"Align = saWrong", "Error reading Root.Align: Invalid value for property"},
        {"Sub.Nothing = 1", "Error reading Root.Sub.Nothing: Unknown property: \"Nothing\""},
        {"Nothing.Width = 1", "Error reading Root.Nothing.Width: Unknown property: \"Nothing\""},
        {"Count.Width = 1", "Error reading Root.Count.Width: Invalid property path"},
        {"Ratio = 'x'", "Error reading Root.Ratio: Invalid value for property"},
        {"Letter = 'xy'", "Error reading Root.Letter: Invalid value for property"},
        {"Items = <\n item\n Value = 'x'\n end>",
         "Error reading Root.Items: Error reading TStreamTestItem.Value: Invalid value for property"},
    };
    for (const Case& c : cases) {
        auto s = BinaryOfText("object Root: TStreamTestRoot\n  " + c.Record + "\nend\n");
        auto root = MakeOwned<TStreamTestRoot>();
        try {
            ReadComponent(s.get(), root.get());
            ADD_FAILURE() << c.Record;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

TEST(ComponentStreamErrors, ReadOnlyPropertyIsNotForgiven) {
    auto s = BinaryOfText("object Root: TReadOnlyRoot\n  Version = 8\n  Count = 1\nend\n");
    auto root = MakeOwned<TReadOnlyRoot>();
    try {
        TOMStreamReader().ReadComponent(s.get(), root.get());
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading Root.Version: Property is read-only");
    }
    // And the writer leaves the read-only property out.
    EXPECT_EQ(SaveBinary(root.get()).find("Version"), std::string::npos);
}

TEST(ComponentStreamErrors, StreamErrorsAreNotForgiven) {
    auto root = MakeOwned<TStreamTestRoot>();
    Fill(*root);
    std::string bytes = SaveBinary(root.get());
    bytes.resize(bytes.size() - 6);
    Owned<TMemoryStream> s = StreamOf(bytes);
    auto target = MakeOwned<TStreamTestRoot>();
    EXPECT_THROW(TOMStreamReader().ReadComponent(s.get(), target.get()), EReadError);
    Owned<TMemoryStream> bad = StreamOf("TPF1" + bytes.substr(4));
    try {
        TOMStreamReader().ReadComponent(bad.get(), target.get());
        FAIL();
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.Message(), "Invalid stream format");
    }
}

// --- defined properties -------------------------------------------------------------------------------

TEST(ComponentStreamDefined, PlainAndBinaryDefinedPropertiesRoundTrip) {
    auto root = MakeOwned<TDefinedPropsRoot>();
    root->Count = 2;
    root->Note = "note";
    root->Blob = std::string("\x00\x01\xFF", 3);
    root->Sub()->Extra = "x";
    std::string bytes = SaveBinary(root.get());
    std::string expected = std::string("TPF0") + Str("TDefinedPropsRoot") + Str("") + Str("Count") +
                           "\x02\x02" + Str("Sub.Extra") + "\x06" + Str("x") + Str("Note") + "\x06" +
                           Str("note") + Str("Blob") + "\x0A\x03" + std::string(3, '\0') +
                           std::string("\x00\x01\xFF", 3) + std::string(2, '\0');
    EXPECT_EQ(Hex(bytes), Hex(expected));

    auto back = MakeOwned<TDefinedPropsRoot>();
    Owned<TMemoryStream> s = StreamOf(bytes);
    ReadComponent(s.get(), back.get());
    EXPECT_EQ(back->Count, 2);
    EXPECT_EQ(back->Note, "note");
    EXPECT_EQ(back->Blob, root->Blob);
    EXPECT_EQ(back->Sub()->Extra, "x");
    // Names of defined properties ignore case.
    auto lower = BinaryOfText("object X: TDefinedPropsRoot\n  NOTE = 'n'\n  blob = {41}\nend\n");
    ReadComponent(lower.get(), back.get());
    EXPECT_EQ(back->Note, "n");
    EXPECT_EQ(back->Blob, "A");
}

TEST(ComponentStreamDefined, ErrorsOfAPlainReadRoutineAreNeverForgiven) {
    auto text = "object X: TDefinedPropsRoot\n  Note = 'n'\n  Blob = {41}\n  Count = 4\nend\n";
    auto failNote = MakeOwned<TDefinedPropsRoot>();
    failNote->FailNote = true;
    auto s = BinaryOfText(text);
    try {
        TOMStreamReader().ReadComponent(s.get(), failNote.get());
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading X.Note: Invalid value for property");
    }

    auto failBlob = MakeOwned<TDefinedPropsRoot>();
    failBlob->FailBlob = true;
    auto s2 = BinaryOfText(text);
    TOMStreamReader().ReadComponent(s2.get(), failBlob.get());
    EXPECT_EQ(failBlob->Count, 4);

    // A binary defined property given another value: skipped, then the forgivable error.
    auto s3 = BinaryOfText("object X: TDefinedPropsRoot\n  Blob = 'text'\n  Count = 5\nend\n");
    auto target = MakeOwned<TDefinedPropsRoot>();
    TOMStreamReader().ReadComponent(s3.get(), target.get());
    EXPECT_EQ(target->Count, 5);
    EXPECT_EQ(target->Blob, "");
    auto s4 = BinaryOfText("object X: TDefinedPropsRoot\n  Blob = 'text'\nend\n");
    try {
        ReadComponent(s4.get(), target.get());
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading X.Blob: Invalid value for property");
    }
}

} // namespace zf
