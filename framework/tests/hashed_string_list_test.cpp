#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "framework/hashed_string_list.h"

namespace zf {

namespace {

Owned<TMyHashedStringList> ListOf(std::initializer_list<const char*> texts, int size = 64, uint8_t flags = 3) {
    auto list = MakeOwned<TMyHashedStringList>(size, flags, true);
    for (const char* t : texts) list->Add(t);
    return list;
}

// The hashed list against a plain string list that went through the same operations: the same entries in
// the same order, and the same answers from IndexOf, IndexOfName and Values for every entry and for texts
// that are gone, and FindObject the object at IndexOf. Keys are unique, where both lists agree on which entry
// a text names.
void ExpectSameAs(const TMyHashedStringList& hashed, const TStringList& plain, const std::vector<std::string>& gone) {
    ASSERT_EQ(hashed.Count(), plain.Count());
    for (int i = 0; i < plain.Count(); ++i) {
        const std::string s = plain.Strings(i);
        ASSERT_EQ(hashed.Strings(i), s) << "entry " << i;
        ASSERT_EQ(hashed.Objects(i), plain.Objects(i)) << "entry " << i;
        ASSERT_EQ(hashed.IndexOf(s), plain.IndexOf(s)) << s;
        TObject* found = nullptr;
        ASSERT_TRUE(hashed.FindObject(s, found)) << s;
        ASSERT_EQ(found, plain.Objects(plain.IndexOf(s))) << s;
        const std::string name = plain.Names(i);
        ASSERT_EQ(hashed.IndexOfName(name), plain.IndexOfName(name)) << name;
        ASSERT_EQ(hashed.Values(name), plain.Values(name)) << name;
    }
    for (const std::string& s : gone) {
        EXPECT_EQ(hashed.IndexOf(s), plain.IndexOf(s)) << s;
        TObject* found = nullptr;
        EXPECT_EQ(hashed.FindObject(s, found), plain.IndexOf(s) >= 0) << s;
        EXPECT_EQ(hashed.IndexOfName(s), plain.IndexOfName(s)) << s;
    }
}

// As ExpectSameAs for a list whose texts and names are all different, where each entry is the one its text
// and its name name: linear in the list's length.
void ExpectSameUniqueTexts(const TMyHashedStringList& hashed, const TStringList& plain,
                           const std::vector<std::string>& gone) {
    ASSERT_EQ(hashed.Count(), plain.Count());
    for (int i = 0; i < plain.Count(); ++i) {
        const std::string s = plain.Strings(i);
        ASSERT_EQ(hashed.Strings(i), s) << "entry " << i;
        ASSERT_EQ(hashed.Objects(i), plain.Objects(i)) << "entry " << i;
        ASSERT_EQ(hashed.IndexOf(s), i) << s;
        ASSERT_EQ(hashed.IndexOfName(plain.Names(i)), i) << s;
        TObject* found = nullptr;
        ASSERT_TRUE(hashed.FindObject(s, found)) << s;
        ASSERT_EQ(found, plain.Objects(i)) << s;
    }
    for (const std::string& s : gone) {
        ASSERT_EQ(hashed.IndexOf(s), -1) << s;
        ASSERT_EQ(hashed.IndexOfName(s.substr(0, s.find('='))), -1) << s;
    }
}

} // namespace

// Deletes from the middle with both indexes open, shrinking a list of name=value entries to nothing, and
// re-keys entries (new texts, new names, back to an old text), each step checked against a plain list.
TEST(HashedStringList, FollowsPlainListThroughMiddleDeletesAndReKeys) {
    auto hashed = MakeOwned<TMyHashedStringList>(32, hfTextIndex | hfNameIndex, false);
    TStringList plain;
    TObject marker;
    for (int i = 0; i < 120; ++i) {
        const std::string s = "Name" + std::to_string(i) + "=value" + std::to_string(i);
        hashed->AddObject(s, i % 3 == 0 ? &marker : nullptr);
        plain.AddObject(s, i % 3 == 0 ? &marker : nullptr);
    }
    std::mt19937 random(95);
    std::vector<std::string> oldTexts;
    for (int step = 0; plain.Count() > 0; ++step) {
        const int index = std::clamp(plain.Count() / 2 + static_cast<int>(random() % 3) - 1, 0, plain.Count() - 1);
        const std::string old = plain.Strings(index);
        if (step % 3 == 2) {
            // A new name and value; every fifth time a text the list held before.
            std::string s = "re" + std::to_string(step) + "=v" + std::to_string(step);
            if (step % 5 == 0 && !oldTexts.empty() && plain.IndexOfName(plain.ExtractName(oldTexts.back())) < 0) {
                s = oldTexts.back();
                oldTexts.pop_back();
            }
            hashed->SetStrings(index, s);
            plain.SetStrings(index, s);
        } else {
            hashed->Delete(index);
            plain.Delete(index);
        }
        oldTexts.push_back(old);
        ExpectSameAs(*hashed, plain, {old, plain.ExtractName(old)});
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(hashed->IndexOf("Name0=value0"), -1);
}

// Long enough that the string lists keep their entries in many blocks: middle deletes and re-keys with both
// indexes open, checked against a std::vector (the plain list is itself made of blocks) for order, IndexOf,
// IndexOfName and Values.
TEST(HashedStringList, ALongListFollowsAVectorThroughMiddleDeletesAndReKeys) {
    auto hashed = MakeOwned<TMyHashedStringList>(32, hfTextIndex | hfNameIndex, false);
    std::vector<std::string> peer;
    for (int i = 0; i < 3000; ++i) {
        peer.push_back("Name" + std::to_string(i) + "=value" + std::to_string(i));
        hashed->Add(peer.back());
    }
    auto check = [&](const char* step) {
        ASSERT_EQ(hashed->Count(), static_cast<int>(peer.size())) << step;
        for (size_t i = 0; i < peer.size(); ++i) {
            const int at = static_cast<int>(i);
            ASSERT_EQ(hashed->Strings(at), peer[i]) << step << " at " << i;
            ASSERT_EQ(hashed->IndexOf(peer[i]), at) << step << " " << peer[i];
            const std::string name = peer[i].substr(0, peer[i].find('='));
            ASSERT_EQ(hashed->IndexOfName(name), at) << step << " " << name;
            ASSERT_EQ(hashed->Values(name), peer[i].substr(peer[i].find('=') + 1)) << step << " " << name;
        }
    };
    std::vector<std::string> gone;
    for (int step = 0; peer.size() > 100; ++step) {
        const size_t at = peer.size() / 2 + static_cast<size_t>(step % 5);
        if (step % 4 == 3) {
            const std::string s = "re" + std::to_string(step) + "=v" + std::to_string(step);
            gone.push_back(peer[at]);
            hashed->SetStrings(static_cast<int>(at), s);
            peer[at] = s;
        } else {
            gone.push_back(peer[at]);
            hashed->Delete(static_cast<int>(at));
            peer.erase(peer.begin() + static_cast<std::ptrdiff_t>(at));
        }
        if (step % 700 == 0) check("changing");
    }
    check("changed");
    for (const std::string& s : gone) {
        ASSERT_EQ(hashed->IndexOf(s), -1) << s;
        ASSERT_EQ(hashed->IndexOfName(s.substr(0, s.find('='))), -1) << s;
    }
}

// A long list changed at random places (its front emptied as a queue's, inserts that split blocks, deletes
// that merge them, re-keys, exchanges, objects set) and at the end sorted, against a plain list: each entry
// is found at its place, with its object, and the texts that went are gone.
TEST(HashedStringList, ALongListFollowsPlainListThroughChangesAnywhere) {
    auto hashed = MakeOwned<TMyHashedStringList>(32, hfTextIndex | hfNameIndex, false);
    TStringList plain;
    TObject objects[7];
    int made = 0;
    auto fresh = [&] {
        const int n = made++;
        return "n" + std::to_string(n) + "=" + std::to_string(n % 13);
    };
    for (int i = 0; i < 1200; ++i) {
        const std::string s = fresh();
        hashed->AddObject(s, &objects[i % 7]);
        plain.AddObject(s, &objects[i % 7]);
    }
    std::mt19937 random(1995);
    std::vector<std::string> gone;
    for (int step = 1; step <= 3000; ++step) {
        const int count = plain.Count();
        const int at = static_cast<int>(random() % static_cast<unsigned>(count));
        switch (random() % 8) {
        case 0:
        case 1: { // the front, as a queue takes it
            gone.push_back(plain.Strings(0));
            hashed->Delete(0);
            plain.Delete(0);
            break;
        }
        case 2: {
            gone.push_back(plain.Strings(at));
            hashed->Delete(at);
            plain.Delete(at);
            break;
        }
        case 3:
        case 4: {
            const std::string s = fresh();
            hashed->InsertObject(at, s, &objects[step % 7]);
            plain.InsertObject(at, s, &objects[step % 7]);
            break;
        }
        case 5: {
            gone.push_back(plain.Strings(at));
            const std::string s = fresh();
            hashed->SetStrings(at, s);
            plain.SetStrings(at, s);
            break;
        }
        case 6: {
            const int other = static_cast<int>(random() % static_cast<unsigned>(count));
            hashed->Exchange(at, other);
            plain.Exchange(at, other);
            break;
        }
        default:
            hashed->SetObjects(at, &objects[step % 7]);
            plain.SetObjects(at, &objects[step % 7]);
        }
        if (step % 500 == 0) {
            ExpectSameUniqueTexts(*hashed, plain, gone);
            if (HasFatalFailure()) return;
        }
    }
    hashed->Sort();
    plain.Sort();
    ExpectSameUniqueTexts(*hashed, plain, gone);
}

// A text held by hundreds of entries spread over many blocks: after each delete the text names the last
// entry holding it, as a scan from the end finds it.
TEST(HashedStringList, ADuplicateSpreadOverALongListPassesToTheLastStanding) {
    auto hashed = MakeOwned<TMyHashedStringList>(32, hfTextIndex, false);
    TStringList plain;
    for (int i = 0; i < 1500; ++i) {
        const std::string s = i % 5 == 0 ? "dup" : "t" + std::to_string(i);
        hashed->Add(s);
        plain.Add(s);
    }
    auto lastDup = [&] {
        for (int i = plain.Count() - 1; i >= 0; --i)
            if (plain.Strings(i) == "dup") return i;
        return -1;
    };
    std::mt19937 random(7);
    for (int step = 0; lastDup() >= 0; ++step) {
        const int named = hashed->IndexOf("dup");
        ASSERT_EQ(named, lastDup()) << "step " << step;
        // The named entry, or another one anywhere (a duplicate or not).
        const int at = step % 3 == 0 ? named : static_cast<int>(random() % static_cast<unsigned>(plain.Count()));
        hashed->Delete(at);
        plain.Delete(at);
        ASSERT_EQ(hashed->Count(), plain.Count());
    }
    EXPECT_EQ(hashed->IndexOf("dup"), -1);
}

// The same through the other ways of changing a list: inserts in the middle, moves, exchanges, objects and
// values set, sorting, and a sorted list that puts what it is given in its place. Entries carry objects, which
// must travel with their texts.
TEST(HashedStringList, FollowsPlainListThroughInsertsMovesAndSortedAdds) {
    auto hashed = MakeOwned<TMyHashedStringList>(32, hfTextIndex | hfNameIndex, true);
    TStringList plain;
    TObject objects[50];
    for (int i = 0; i < 40; ++i) {
        const std::string s = "k" + std::to_string(i * 7 % 40) + "=" + std::to_string(i);
        hashed->AddObject(s, &objects[i]);
        plain.AddObject(s, &objects[i]);
    }
    auto both = [&](auto change) {
        change(static_cast<TStrings&>(*hashed));
        change(static_cast<TStrings&>(plain));
        ExpectSameAs(*hashed, plain, {"k3=3", "k3", "gone"});
    };
    for (int i = 0; i < 10; ++i) {
        both([i](TStrings& l) { l.Insert(i * 3 + 1, "ins" + std::to_string(i) + "=x"); });
        both([i](TStrings& l) { l.Move(i * 2, l.Count() - 1 - i); });
        both([i](TStrings& l) { l.Exchange(i, l.Count() / 2 + i); });
        both([i](TStrings& l) { l.SetValues("k" + std::to_string(i * 4), i % 2 ? "" : "set"); });
        both([i](TStrings& l) { l.SetValues("new" + std::to_string(i), "n"); });
        both([&, i](TStrings& l) { l.SetObjects(i * 5 % l.Count(), &objects[40 + i]); });
    }
    hashed->Sort();
    plain.Sort();
    ExpectSameAs(*hashed, plain, {});
    hashed->SetSorted(true);
    plain.SetSorted(true);
    for (const char* s : {"a=0", "zz=1", "k15x=mid", "ins4b=y", "B=other", "a=0"}) {
        EXPECT_EQ(hashed->Add(s), plain.Add(s)) << s;
        ExpectSameAs(*hashed, plain, {});
    }
    hashed->Delete(3);
    plain.Delete(3);
    ExpectSameAs(*hashed, plain, {"a=0"});
}

// A text held twice names the entry entered last; deleting that one passes the text to the other.
TEST(HashedStringList, DuplicatesPassTheirKeyOn) {
    auto list = ListOf({"a", "dup", "b", "DUP", "c"});
    EXPECT_EQ(list->IndexOf("dup"), 3);
    list->Delete(3);
    EXPECT_EQ(list->IndexOf("dup"), 1);
    list->Add("Dup");
    list->Delete(0);
    EXPECT_EQ(list->IndexOf("dup"), 3);
    list->SetStrings(3, "e");
    EXPECT_EQ(list->IndexOf("dup"), 0);
    list->SetStrings(0, "f");
    EXPECT_EQ(list->IndexOf("dup"), -1);
    EXPECT_EQ(list->IndexOf("e"), 3);
}

// A smaller capacity cuts the list, and a new case rule changes the keys, behind the indexes' back; they
// follow at the next look-up.
TEST(HashedStringList, IndexesFollowACutListAndANewCaseRule) {
    auto list = ListOf({"a", "b", "c", "d"});
    list->SetCapacity(2);
    EXPECT_EQ(list->IndexOf("c"), -1);
    list->Add("c");
    EXPECT_EQ(list->IndexOf("c"), 2);
    EXPECT_EQ(list->IndexOf("b"), 1);

    auto cased = ListOf({"Dup", "dup", "x"});
    EXPECT_EQ(cased->IndexOf("DUP"), 1);
    cased->SetCaseSensitive(true);
    EXPECT_EQ(cased->IndexOf("Dup"), 0);
    EXPECT_EQ(cased->IndexOf("dup"), 1);
    EXPECT_EQ(cased->IndexOf("DUP"), -1);
}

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

// A re-key or delete by the position a look-up just gave meets the entry now at that position, after entries
// came and went in front of it or were exchanged with it.
TEST(HashedStringList, AChangeByAFoundPositionMeetsTheEntryNowThere) {
    auto list = ListOf({"a", "b", "c", "d", "e"});
    ASSERT_EQ(list->IndexOf("c"), 2);
    list->Insert(0, "z");
    list->SetStrings(2, "x"); // b stands there now
    EXPECT_EQ(list->IndexOf("b"), -1);
    EXPECT_EQ(list->IndexOf("c"), 3);
    ASSERT_EQ(list->IndexOf("x"), 2);
    list->Delete(0);
    list->Delete(2); // c stands there now
    EXPECT_EQ(list->IndexOf("c"), -1);
    EXPECT_EQ(list->IndexOf("x"), 1);
    EXPECT_EQ(list->IndexOf("d"), 2);
    ASSERT_EQ(list->IndexOf("a"), 0);
    list->Exchange(0, 3); // e to the front
    list->SetStrings(0, "y");
    EXPECT_EQ(list->IndexOf("e"), -1);
    EXPECT_EQ(list->IndexOf("a"), 3);
    EXPECT_EQ(list->QuotedText(), "\"y\",\"x\",\"d\",\"a\"");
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
