/*
 * Reads DOP text into TcvElement trees and checks names, values, limits and errors. Describe turns
 * a tree into indented lines, so a table case compares a whole tree with one string. The other
 * tests look at the element directly: at what remains after an error, at the depth and size limits
 * and at text that comes from a stream.
 */
#include <gtest/gtest.h>

#include "framework/element_tree.h"
#include "rtl/exceptions.h"
#include "rtl/string_stream.h"

namespace zf {
namespace {

Owned<TcvElement> ReadDOP(const std::string& text) {
    auto root = MakeOwned<TcvElement>();
    root->LoadFromDOP(text);
    return root;
}

// The tree as "name=value" lines, children indented by two blanks; "name" alone for an unassigned value.
void Describe(TcvElement* e, std::string& out, int depth = 0) {
    out += std::string(depth * 2, ' ') + e->Name();
    const Variant& v = e->Value();
    if (!VarIsEmpty(v)) {
        out += "=";
        // The marks keep types apart: the number 2 prints as #2 and the text 2 as '2', so a value
        // read as the wrong type fails the comparison.
        if (VarType(v) == varBoolean)
            out += v.AsBoolean() ? "T" : "F";
        else if (VarType(v) == varDouble)
            out += "#" + VarToStr(v);
        else
            out += "'" + VarToStr(v) + "'";
    }
    out += "\n";
    for (int i = 0; i < e->Count(); ++i)
        Describe(e->Elements()->Items(i), out, depth + 1);
}

std::string Tree(const std::string& text) {
    std::string out;
    Describe(ReadDOP(text).get(), out);
    return out;
}

TEST(ElementDOP, ReadsNamesBlocksListsAndValues) {
    // Unnamed values are called val plus their position, named neighbours included: { 1, K = 2, 3
    // } gives val0, K and val2. Unnamed blocks take the parent's name plus the position, as in L0
    // and L1. A closing brace at the top level ends the reading, so } x = 1 yields no child.
    const struct {
        const char* Text;
        const char* Tree;
    } cases[] = {
        {"Sidecar = { Version = 2, Name = \"x\" }", "DOPRoot\n  Sidecar\n    Version=#2\n    Name='x'\n"},
        {"CropRect = { 0.1, 0.2, 0.9, 0.8 }",
         "DOPRoot\n  CropRect\n    val0=#0.1\n    val1=#0.2\n    val2=#0.9\n    val3=#0.8\n"},
        {"CropRect = { 0.1, 0.2, 0.9, 0.8, }",
         "DOPRoot\n  CropRect\n    val0=#0.1\n    val1=#0.2\n    val2=#0.9\n    val3=#0.8\n"},
        {"Active = TRUE", "DOPRoot\n  Active=T\n"},
        {"Active = false\nOther = True", "DOPRoot\n  Active=F\n  Other=T\n"},
        {"A = {}", "DOPRoot\n  A\n"},
        {"{ X = 1 }", "DOPRoot\n  DOPRoot0\n    X=#1\n"},
        {"", "DOPRoot\n"},
        {"Q = \"a, b } c\"", "DOPRoot\n  Q='a, b } c'\n"},
        {"Q = \"open", "DOPRoot\n  Q\n"},
        {"L = { {a = 1}, {b = 2} }", "DOPRoot\n  L\n    L0\n      a=#1\n    L1\n      b=#2\n"},
        // a block ends where its brace is, also after a quoted value
        {"A = { S = \"s\" } B = -1.5e2", "DOPRoot\n  A\n    S='s'\n  B=#-150\n"},
        {"M = { 1, K = 2, 3 }", "DOPRoot\n  M\n    val0=#1\n    K=#2\n    val2=#3\n"},
        {"W = { \"a b\", \"c d\" }", "DOPRoot\n  W\n    val0='ab'\n    val1='cd'\n"}, // blanks are dropped
        {"E = ", "DOPRoot\n  E\n"},
        {"N = { a = 1 ", "DOPRoot\n  N\n    a=#1\n"}, // unbalanced: the text just ends
        {"} x = 1", "DOPRoot\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tree(c.Text), c.Tree) << c.Text;
}

TEST(ElementDOP, ReadingResetsTheElementFirst) {
    auto root = MakeOwned<TcvElement>();
    root->SetName("Old");
    root->AddProp("Stale", Variant(1));
    root->LoadFromDOP("Fresh = 1");
    EXPECT_EQ(root->Name(), "DOPRoot");
    EXPECT_EQ(root->Count(), 1);
    EXPECT_EQ(root->FindProp("Stale"), nullptr);
}

TEST(ElementDOP, AWordThatIsNoValueEndsTheReadingKeepingWhatCameBefore) {
    auto root = MakeOwned<TcvElement>();
    // Auto is neither quoted, nor a number, nor a boolean. A has already been added when the error
    // is raised, and B is not reached.
    EXPECT_THROW(root->LoadFromDOP("A = 1\nMode = Auto\nB = 2"), EConvertError);
    ASSERT_NE(root->FindProp("A"), nullptr);
    EXPECT_EQ(root->FindProp("A")->Value().AsDouble(), 1.0);
    EXPECT_EQ(root->FindProp("B"), nullptr);
    root->LoadFromDOP("T = 1,000.5");
    EXPECT_EQ(root->FindProp("T")->Value().AsDouble(), 1.0) << "a comma ends a value";
}

TEST(ElementDOP, NestingAndSizeAreBounded) {
    std::string deep;
    for (int i = 0; i < MaxElementDepth + 10; ++i)
        deep += "a = { ";
    auto root = MakeOwned<TcvElement>();
    EXPECT_THROW(root->LoadFromDOP(deep), EDOPReadError);
    std::string shallow;
    // These 50 blocks are unclosed too and still load, so the error above comes from the depth and
    // not from the open braces.
    for (int i = 0; i < 50; ++i)
        shallow += "a = { ";
    EXPECT_NO_THROW(root->LoadFromDOP(shallow));

    TStringStream big(std::string(MaxDOPTextSize + 1, ' '));
    EXPECT_THROW(root->LoadFromDOPStream(&big), EDOPReadError);
}

TEST(ElementDOP, StreamsAreReadAsText) {
    // The leading EF BB BF is a UTF-8 byte order mark; left in the text, it would become part of
    // the first name and the lookup of Name would fail.
    TStringStream utf8("\xEF\xBB\xBFName = \"caf\xC3\xA9\"\r\nCount = 3\r\n");
    auto root = MakeOwned<TcvElement>();
    root->LoadFromDOPStream(&utf8);
    EXPECT_EQ(VarToStr(root->FindProp("Name")->Value()), "caf\xC3\xA9");
    EXPECT_EQ(root->FindProp("Count")->Value().AsDouble(), 3.0);
    // UTF-16 little endian: the two-byte mark and four characters of two bytes make 10. The length
    // is passed because the text holds zero bytes, and the literal is split before the 7 because
    // \07 would be a single octal escape.
    TStringStream utf16(std::string("\xFF\xFE"
                                    "X\0=\0 \0"
                                    "7\0",
                                    10));
    root->LoadFromDOPStream(&utf16);
    EXPECT_EQ(root->FindProp("X")->Value().AsDouble(), 7.0);
}

} // namespace
} // namespace zf
