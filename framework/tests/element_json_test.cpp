/*
 * Writes TcvElement trees as JSON and reads JSON back into them, checking both directions. Writing
 * wraps the tree in an object named after the top element, while reading replaces the element's
 * content and names it JSONcontainer, so a round trip puts the old top one level down. How
 * repeated keys and array items are stored depends on SetAllowDuplicates, which has to be set
 * before loading. Malformed, deeply nested and randomly damaged texts follow, with EJSONReadError
 * as the accepted failure.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "framework/tests/element_test_helpers.h"
#include "helpers/time_zones.h"
#include "rtl/currency.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using elementtest::ChildNames;
using elementtest::NewElement;

std::string Json(TcvElement* e) {
    std::string text;
    e->SaveAsJSONString(text);
    return text;
}

Owned<TcvElement> SettingsTree() {
    auto top = NewElement("Settings");
    top->SetValue(7);
    top->AddProp("Width", 640);
    top->AddProp("Title", Variant::FromText("Hi", varOleStr));
    return top;
}

} // namespace

TEST(ElementJSON, WritesTheKnownTexts) {
    auto top = SettingsTree();
    // An element's own value goes first in its object, under the element's own name, because a
    // JSON object has no place for a value beside its members.
    EXPECT_EQ(Json(top.get()), R"({"Settings":{"Settings":7,"Width":640,"Title":"Hi"}})");
    top->SetAttr("version", 2);
    EXPECT_EQ(Json(top.get()),
              R"({"Settings":{"Settings":7,"attributes":{"version":2},"Width":640,"Title":"Hi"}})");

    auto box = NewElement("top");
    TcvElement* b = box->AddProp("Box", 1);
    // A child with a value and no children is written as the bare value. Once it gets a child, it
    // becomes an object and its value moves to a member of the same name.
    EXPECT_EQ(Json(box.get()), R"({"top":{"Box":1}})");
    b->AddProp("W", 5);
    EXPECT_EQ(Json(box.get()), R"({"top":{"Box":{"Box":1,"W":5}}})");
    // Unassigned and null children are left out of the text, so the expected string does not
    // change.
    box->AddProp("nothing", Unassigned());
    box->AddProp("null", Null());
    EXPECT_EQ(Json(box.get()), R"({"top":{"Box":{"Box":1,"W":5}}})");

    auto stream = MakeOwned<TStringStream>("");
    top->SaveAsJSON(stream.get());
    EXPECT_EQ(stream->DataString(), Json(top.get()));
}

TEST(ElementJSON, ValueForms) {
    struct Case {
        Variant value;
        std::string json;
    };
    // -9007199254740993 lies past 2^53, so a detour through double would change its last digit,
    // and the largest uint64_t does not fit a signed 64-bit integer. A date is written as Unix
    // seconds: 25569 days is 1970-01-01, and the half day adds 0.5 * 86400 = 43200. The text case
    // expects an escaped slash, upper-case hex digits in the control escapes and é left as raw
    // UTF-8.
    const Case cases[] = {
        {true, "true"},
        {false, "false"},
        {int16_t(-3), "-3"},
        {uint8_t(255), "255"},
        {uint32_t(4000000000u), "4000000000"},
        {int64_t(-9007199254740993), "-9007199254740993"},
        {uint64_t(18446744073709551615ull), "18446744073709551615"},
        {2.0, "2"},
        {0.1, "0.1"},
        {-1.5f, "-1.5"},
        {1e300, "1e+300"},
        {Variant(3.25).AsCurrency(), "3.25"},
        {VarFromDateTime(25569.5), "43200"}, // 1970-01-01 12:00
        {"q\"/\\\b\f\n\r\t\x01\x1f\xc3\xa9", R"("q\"\/\\\b\f\n\r\t\u0001\u001F)" "\xc3\xa9\""},
        {Variant::FromText("wide", varOleStr), "\"wide\""},
    };
    for (const Case& c : cases) {
        auto e = NewElement("e");
        e->AddProp("v", c.value);
        EXPECT_EQ(Json(e.get()), R"({"e":{"v":)" + c.json + "}}") << VarToStr(c.value);
    }
    auto bin = NewElement("b");
    bin->SetIsBinary(true);
    bin->BinaryValue()->WriteBuffer("abc", 3);
    EXPECT_EQ(Json(bin.get()), R"({"b":{"b":"YWJj"}})");
    auto unnamed = NewElement();
    EXPECT_EQ(Json(unnamed.get()), R"({"unnamed":{}})");
    // Writing changes the tree here: the element without a name keeps the one the writer gave it.
    EXPECT_EQ(unnamed->Name(), "unnamed");
}

TEST(ElementJSON, ReadsObjectsArraysAndRepeatedKeys) {
    auto e = NewElement("old");
    e->AddProp("stale", 1);
    e->LoadFromJSON(R"({"a":1,"b":{"c":"x"},"l":[10,20]})");
    EXPECT_EQ(e->Name(), "JSONcontainer");
    EXPECT_EQ(ChildNames(e.get()), (std::vector<std::string>{"a", "b", "l"}));
    EXPECT_EQ(VarType(e->GetProp("a")), varDouble);
    EXPECT_EQ(e->GetProp("a"), Variant(1.0));
    EXPECT_EQ(VarType(e->GetProp("b.c")), varOleStr);
    EXPECT_EQ(e->GetProp("b.c"), Variant("x"));
    // Array items have no keys, so they are named element1, element2 and so on, counted from 1.
    EXPECT_EQ(ChildNames(e->Elem("l")), (std::vector<std::string>{"element1", "element2"}));
    EXPECT_EQ(e->GetProp("l.element2"), Variant(20.0));

    auto d = NewElement();
    // With duplicates allowed, the items repeat the array's name instead and carry their position,
    // again from 1, in the index attribute.
    d->SetAllowDuplicates(true);
    d->LoadFromJSON(R"({"a":1,"b":{"c":"x"},"l":[10,20]})");
    TcvElement* l = d->Elem("l");
    ASSERT_EQ(ChildNames(l), (std::vector<std::string>{"l", "l"}));
    EXPECT_EQ(l->Elements()->Items(1)->GetAttr("index"), Variant(2));
    EXPECT_EQ(VarType(l->Elements()->Items(1)->GetAttr("index")), varInteger);
    EXPECT_EQ(l->Elements()->Items(1)->Value(), Variant(20.0));

    auto twice = NewElement();
    // Without duplicates the second a overwrites the value of the first; with them, as below, both
    // stay in text order.
    twice->LoadFromJSON(R"({"a":1,"a":2})");
    EXPECT_EQ(twice->Count(), 1);
    EXPECT_EQ(twice->GetProp("a"), Variant(2.0));
    auto both = NewElement();
    both->SetAllowDuplicates(true);
    both->LoadFromJSON(R"({"a":1,"z":true,"a":2})");
    EXPECT_EQ(ChildNames(both.get()), (std::vector<std::string>{"a", "z", "a"}));
    EXPECT_EQ(both->Elements()->Items(2)->Value(), Variant(2.0));

    // Objects of one key accumulate; values of every kind; arrays in arrays; an array after other children
    // looks its items up.
    auto mixed = NewElement();
    // Both o objects fill one child, which ends up with p and q. The first item of n is itself an
    // array, so n.element1.element2 is the 2 of [1,2].
    mixed->LoadFromJSON(
        R"({"o":{"p":1},"o":{"q":null},"n":[[1,2],{"k":false}],"s":"t","s2":[true],"m":[],"x":{}})");
    EXPECT_EQ(ChildNames(mixed->Elem("o")), (std::vector<std::string>{"p", "q"}));
    EXPECT_TRUE(VarIsNull(mixed->GetProp("o.q")));
    EXPECT_EQ(mixed->GetProp("n.element1.element2"), Variant(2.0));
    EXPECT_EQ(mixed->GetProp("n.element2.k"), Variant(false));
    EXPECT_EQ(mixed->GetProp("s2.element1"), Variant(true));
    EXPECT_EQ(mixed->Elem("m")->Count(), 0);
    // Keys are one name ignoring case, also across two objects of one name and for names beyond ASCII.
    auto cased = NewElement();
    // The first spelling gives the name and the last value wins: Key, KEY and kEy leave one child
    // Key with 3.
    cased->LoadFromJSON("{\"Key\":1,\"KEY\":2,\"o\":{\"A\":1,\"\u00c9t\u00e9\":1},"
                        "\"O\":{\"a\":2,\"\u00e9T\u00c9\":2},\"kEy\":3}");
    EXPECT_EQ(ChildNames(cased.get()), (std::vector<std::string>{"Key", "o"}));
    EXPECT_EQ(cased->GetProp("key"), Variant(3.0));
    EXPECT_EQ(ChildNames(cased->Elem("o")), (std::vector<std::string>{"A", "\xc3\x89t\xc3\xa9"}));
    EXPECT_EQ(cased->GetProp("o.a"), Variant(2.0));
    EXPECT_EQ(cased->Elem("o")->Elements()->Items(1)->Value(), Variant(2.0));
    // A wide object: every key its own child.
    std::string wide = "{";
    for (int i = 0; i < 20000; ++i)
        wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    auto many = NewElement();
    many->LoadFromJSON(wide + "}");
    EXPECT_EQ(many->Count(), 20000);
    EXPECT_EQ(many->GetProp("K19999"), Variant(19999.0));

    auto again = NewElement();
    // The second array reuses the children of the first by position: element1 goes from 1 to 3,
    // and element2 stays although [3] has no second item.
    again->LoadFromJSON(R"({"l":[1,2],"l":[3]})");
    EXPECT_EQ(ChildNames(again->Elem("l")), (std::vector<std::string>{"element1", "element2"}));
    EXPECT_EQ(again->GetProp("l.element1"), Variant(3.0));
}

// A reader starts by freeing the tree it held: reading over one gives what reading into a new element does.
TEST(ElementJSON, ReadingOverATreeEqualsReadingIntoANewElement) {
    const std::string text =
        R"({"Catalog":{"Item":{"attributes":{"id":1},"Name":"Item number 1","Size":37,"Tags":{"Tag":"red",)"
        R"("Tag":"green"}},"Item":{"attributes":{"id":2},"Name":"Item number 2","Size":74,"Deep":)"
        R"({"a":{"b":{"c":[1,[2,{"d":null}]]}}}}},"list":["a text long enough to leave the string's own room",)"
        R"(false]})";
    for (bool duplicates : {false, true}) {
        SCOPED_TRACE(duplicates);
        auto fresh = NewElement();
        fresh->SetAllowDuplicates(duplicates);
        fresh->LoadFromJSON(text);
        auto reused = NewElement();
        reused->SetAllowDuplicates(duplicates);
        reused->LoadFromJSON(text);
        int told = 0;
        TcvElements* items = reused->Elem("Catalog")->Elements();
        // The last item is watched because there is one in both modes: duplicates give two Item
        // children, otherwise they merge into one. A count of 1 shows that the next load destroys
        // the old element, and does so once.
        items->Items(items->Count() - 1)->SetOnDestroyed([&](TcvElement*) { ++told; });
        reused->LoadFromJSON(text);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(Json(reused.get()), Json(fresh.get()));
        EXPECT_EQ(reused->Elem("Catalog")->Count(), duplicates ? 2 : 1);
    }
}

TEST(ElementJSON, WrittenTextReadsBackWithItsValues) {
    auto top = SettingsTree();
    top->SetAttr("version", 2);
    auto back = NewElement();
    back->LoadFromJSON(Json(top.get()));
    // The writer wraps the tree in an object of its name; the reader maps that object onto the top.
    TcvElement* settings = back->Elem("Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetProp("Settings"), Variant(7.0));
    // The attributes object is read back through a child path here, not with GetAttr.
    EXPECT_EQ(settings->GetProp("attributes.version"), Variant(2.0));
    EXPECT_EQ(settings->GetProp("Width"), Variant(640.0));
    EXPECT_EQ(settings->GetProp("Title"), Variant("Hi"));
}

TEST(ElementJSON, Utf8DecodingOfStrings) {
    const std::string accented = "\xc3\xa9";           // é
    const std::string asBytes = "\xc3\x83\xc2\xa9";    // the two byte characters of é's UTF-8 form
    struct Case {
        std::string text;
        bool decode;
        std::string value;
    };
    // Decoding takes each character as a byte and reads the bytes as UTF-8: U+00C3 and U+00A9 give
    // C3 A9, which is é. If a character exceeds a byte or the bytes are not valid UTF-8, the
    // string is kept as it was.
    const Case cases[] = {
        {asBytes, true, accented},
        {asBytes, false, asBytes},
        {accented, true, accented},               // a lone byte E9 is no UTF-8: the string stays
        {"\\u00c3\\u00a9", true, accented},
        {"\xe2\x82\xac", true, "\xe2\x82\xac"}, // beyond a byte: stays
        {"plain", true, "plain"},
    };
    for (const Case& c : cases) {
        auto e = NewElement();
        e->DoLoadFromJSON("{\"k" + c.text + "\":\"" + c.text + "\"}", c.decode);
        ASSERT_EQ(e->Count(), 1);
        EXPECT_EQ(e->Elements()->Items(0)->Name(), "k" + c.value) << c.text;
        EXPECT_EQ(e->Elements()->Items(0)->Value(), Variant(c.value)) << c.text;
    }
    // A stream's bytes arrive as UTF-8 text.
    auto stream = MakeOwned<TStringStream>("{\"a\":\"" + accented + "\"}");
    // Loading still has to see the whole text, so it must not start from the current position.
    stream->SetPosition(3);
    auto e = NewElement();
    e->LoadFromJSONStream(stream.get());
    EXPECT_EQ(e->GetProp("a"), Variant(accented));
}

TEST(ElementJSON, MalformedTextRaisesAndLeavesAnEmptyContainer) {
    // The nesting has to end in EJSONReadError rather than exhaust the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepObject = [] {
        std::string t;
        for (int i = 0; i < 1000; ++i) t += "{\"a\":";
        t += "1";
        for (int i = 0; i < 1000; ++i) t += "}";
        return t;
    }();
    // The explicit length of 11 keeps the zero byte inside the text, where a plain literal would
    // end at it.
    const std::string cases[] = {
        "[1,2]", "5", "\"x\"", "null", "true", "{", "}", "{\"a\":}", "{\"a\":1,}", "{'a':1}", "{\"a\":1} x",
        "{\"a\":\"\\uZZZZ\"}", "{\"a\":[1,2}", "{\"a\" 1}", "{\"a\":\"\xff\"}", "{\"a\":01}", "{\"a\":1e}",
        std::string("{\"a\":\"x\0y\"}", 11), "{\"a\":\"\n\"}", deep, "{\"a\":" + deep + "}", deepObject,
        " ",
    };
    for (const std::string& text : cases) {
        auto e = NewElement("before");
        e->AddProp("stale", 1);
        EXPECT_THROW(e->LoadFromJSON(text), EJSONReadError) << text.substr(0, 30);
        // The old name and children are gone even though the load failed, so a caller cannot fall
        // back on the previous tree.
        EXPECT_EQ(e->Name(), "JSONcontainer") << text.substr(0, 30);
        EXPECT_EQ(e->Count(), 0) << text.substr(0, 30);
    }
    auto empty = NewElement("before");
    empty->LoadFromJSON("");
    EXPECT_EQ(empty->Name(), "");
}

TEST(ElementJSON, RandomDamageNeverCrashes) {
    // A fixed seed gives the same 3000 damaged texts on each run, so a failure can be repeated.
    std::mt19937 random(1213);
    const std::string original = R"({"a":1,"b":{"c":"x","d":[1,2,{"e":null}]},"f":true,"g":"\u00e9\n"})";
    for (int round = 0; round < 3000; ++round) {
        // The inserts include the literal's closing NUL.
        std::string text = elementtest::Damaged(original, random, 6, std::string_view("{}[]\",:\\0e-", 12));
        auto e = NewElement();
        // A damaged text may still be valid JSON, so not raising is fine; another exception type
        // escapes and fails the test.
        try {
            e->LoadFromJSON(text);
        } catch (const EJSONReadError&) {
        }
    }
}

TEST(ElementJSON, FileReadsAsBytes) {
    testkit::TempDir dir;
    const std::string path = (dir.Path() / "in.json").string();
    testkit::WriteFileBytes(path, "{\r\n  \"name\": \"Caf\xc3\xa9\",\r\n  \"n\": [1.5]\r\n}\r\n");
    auto e = NewElement();
    e->LoadFromJSONFile(path);
    EXPECT_EQ(e->GetProp("name"), Variant("Caf\xc3\xa9"));
    EXPECT_EQ(e->GetProp("n.element1"), Variant(1.5));
    // A file that cannot be opened raises the file error, not EJSONReadError.
    EXPECT_THROW(e->LoadFromJSONFile((dir.Path() / "missing.json").string()), EFOpenError);
}

} // namespace zf
