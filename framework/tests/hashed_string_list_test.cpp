#include <gtest/gtest.h>

#include "framework/hashed_string_list.h"

namespace zf {

namespace {

Owned<TMyHashedStringList> ListOf(std::initializer_list<const char*> texts, int size = 64, uint8_t flags = 3) {
    auto list = MakeOwned<TMyHashedStringList>(size, flags, true);
    for (const char* t : texts) list->Add(t);
    return list;
}

} // namespace

TEST(HashedStringList, HashSizeAndCase) {
    EXPECT_EQ(MakeOwned<TMyHashedStringList>(5, 3, false)->HashSize(), 32);
    auto list = ListOf({"ABC", "Straße", "ÉTÉ"});
    EXPECT_EQ(list->IndexOf("abc"), 0);
    EXPECT_EQ(list->IndexOf("STRASSE"), -1);
    EXPECT_EQ(list->IndexOf("straße"), 1);
    EXPECT_EQ(list->IndexOf("été"), 2);
    list->SetCaseSensitive(true);
    list->SetHashed(true); // keys follow the new case rule
    EXPECT_EQ(list->IndexOf("abc"), -1);
    EXPECT_EQ(list->IndexOf("ABC"), 0);
}

// Texts that an 8-bit code page would fold into one key keep keys of their own.
TEST(HashedStringList, TextsOutsideOneCodePageKeepTheirOwnKeys) {
    auto list = ListOf({"日本", "中国", "Ωmega", "ωmega2"});
    EXPECT_EQ(list->IndexOf("中国"), 1);
    EXPECT_EQ(list->IndexOf("日本"), 0);
    EXPECT_EQ(list->IndexOf("??"), -1);
    EXPECT_EQ(list->IndexOf("ωMEGA"), 2) << "case folding reaches beyond ASCII";
}

TEST(HashedStringList, IndexesFollowDeleteInsertPutExchangeAndSort) {
    auto list = ListOf({"a", "b", "c", "d"});
    list->Delete(2);
    EXPECT_EQ(list->IndexOf("d"), 2);
    EXPECT_EQ(list->IndexOf("c"), -1);

    auto three = ListOf({"a", "b", "c"});
    three->Insert(1, "x");
    EXPECT_EQ(three->Strings(1), "x");
    EXPECT_EQ(three->IndexOf("c"), 3);
    EXPECT_EQ(three->IndexOf("x"), 1);
    three->SetStrings(0, "z");
    EXPECT_EQ(three->IndexOf("a"), -1);
    EXPECT_EQ(three->IndexOf("z"), 0);
    three->Exchange(0, 3);
    EXPECT_EQ(three->IndexOf("z"), 3);
    EXPECT_EQ(three->IndexOf("c"), 0);
    three->Sort();
    for (int i = 0; i < three->Count(); ++i) EXPECT_EQ(three->IndexOf(three->Strings(i)), i);
    three->Clear();
    EXPECT_EQ(three->IndexOf("b"), -1);
}

TEST(HashedStringList, NamesAndValues) {
    auto list = ListOf({"k=v", "=empty", "plain"}, 64, hfTextIndex);
    EXPECT_EQ(list->IndexOfName("K"), 0) << "a linear search without the name index";
    list->SetValues("new", "1");
    EXPECT_EQ(list->IndexOfName("new"), 3);
    EXPECT_EQ(list->IndexOfName(""), 1) << "an entry starting with = has the empty name";
    EXPECT_EQ(list->IndexOfName("plain"), -1);
    list->SetValues("k", "w");
    EXPECT_EQ(list->Strings(0), "k=w");
    list->SetValues("k", "");
    EXPECT_EQ(list->IndexOfName("new"), 2);
    EXPECT_EQ(list->QuotedText(), "\"=empty\",\"plain\",\"new=1\"");
}

} // namespace zf
