/*
 * Exercises class information, casts, published properties, the class registry and object handles
 * on two small classes, one derived from the other. Properties are published once per class and
 * then found, read and set by name through that information. The cast tests take dynamic_cast as
 * the measure. The handle tests, the last one with several threads, check that a number reaches
 * its object while that object lives and fails once it is freed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "rtl/class_cast.h"
#include "rtl/object.h"

namespace zf {

enum TShade { shLight, shMedium, shDark };
// The names stand in the order of the enumerators, since a value is turned into its name and back
// by position.
ZF_ENUM_NAMES(TShade, "shLight", "shMedium", "shDark")

class TPlainThing : public TObject {
    ZF_CLASS(TPlainThing, TObject)
public:
    int Count() const { return FCount; }
    void SetCount(int v) { FCount = v; }
    TShade Shade() const { return FShade; }
    void SetShade(TShade v) { FShade = v; }
    Set<TShade> Shades() const { return FShades; }
    void SetShades(Set<TShade> v) { FShades = v; }
    std::string Caption;
    double Ratio = 0.5;
    bool Visible = true;
    int64_t Big = 0;
    TObject* Link = nullptr;

private:
    int FCount = 0;
    TShade FShade = shLight;
    Set<TShade> FShades;
};

class TDerivedThing : public TPlainThing {
    ZF_CLASS(TDerivedThing, TPlainThing)
public:
    std::string Extra;
};

// GetPropList answers in the order of these lines. Count, Shade and Shades go through a getter and
// a setter, the others straight to a data member, so both ways of publishing are covered.
ZF_PUBLISHED(TPlainThing) {
    c.Property("Count", &TPlainThing::Count, &TPlainThing::SetCount).Default(0);
    c.Property("Shade", &TPlainThing::Shade, &TPlainThing::SetShade).Default(shLight);
    c.Property("Shades", &TPlainThing::Shades, &TPlainThing::SetShades);
    c.Property("Caption", &TPlainThing::Caption, &TPlainThing::Caption);
    c.Property("Ratio", &TPlainThing::Ratio, &TPlainThing::Ratio).Default(0.5);
    c.Property("Visible", &TPlainThing::Visible, &TPlainThing::Visible).Default(true);
    c.Property("Big", &TPlainThing::Big, &TPlainThing::Big);
    c.Property("Link", &TPlainThing::Link, &TPlainThing::Link);
}

ZF_PUBLISHED(TDerivedThing) {
    // Without Kind a std::string is published as tkAString, as Caption is.
    c.Property("Extra", &TDerivedThing::Extra, &TDerivedThing::Extra).Kind(tkWString);
    // Publishes the inherited accessors again with another default. The entry replaces the one
    // from TPlainThing at its old position instead of adding a second Count.
    c.Property("Count", &TPlainThing::Count, &TPlainThing::SetCount).Default(7);
}

TEST(ObjectModel, ClassInformationFollowsTheHierarchy) {
    auto t = MakeOwned<TDerivedThing>();
    EXPECT_EQ(t->ClassName(), "TDerivedThing");
    EXPECT_EQ(t->ClassType()->ClassParent, TPlainThing::StaticClass());
    EXPECT_TRUE(t->InheritsFrom(TObject::StaticClass()));
    EXPECT_FALSE(TPlainThing::StaticClass()->InheritsFrom(TDerivedThing::StaticClass()));
}

// A descendant that does not declare itself reports its declared ancestor's class.
class TUndeclaredThing : public TDerivedThing {};

TEST(ObjectModel, ClassCastAgreesWithDynamicCast) {
    TPlainThing plain;
    TDerivedThing derived;
    TUndeclaredThing undeclared;
    TObject bare;
    // The null pointer belongs here, as both casts answer null for it.
    for (TObject* obj : std::initializer_list<TObject*>{&plain, &derived, &undeclared, &bare, nullptr}) {
        EXPECT_EQ(ClassCast<TPlainThing>(obj), dynamic_cast<TPlainThing*>(obj));
        EXPECT_EQ(ClassCast<TDerivedThing>(obj), dynamic_cast<TDerivedThing*>(obj));
    }
    // Starts one class above the target instead of at TObject. The object reports TDerivedThing as
    // its class, so the cast has to succeed.
    TPlainThing* asPlain = &undeclared;
    EXPECT_EQ(ClassCast<TDerivedThing>(asPlain), static_cast<TDerivedThing*>(&undeclared));
}

// As and Is decide by the class information for declared classes: the same answers as the C++ casts.
TEST(ObjectModel, AsAndIsAgreeWithDynamicCast) {
    TPlainThing plain;
    TDerivedThing derived;
    TUndeclaredThing undeclared;
    TObject bare;
    // Null is left out because the trace below calls ClassName on each object; it is checked after
    // the loop.
    for (TObject* obj : std::initializer_list<TObject*>{&plain, &derived, &undeclared, &bare}) {
        SCOPED_TRACE(obj->ClassName());
        auto* toDerived = dynamic_cast<TDerivedThing*>(obj);
        EXPECT_EQ(Is<TDerivedThing>(obj), toDerived != nullptr);
        EXPECT_EQ(Is<TPlainThing>(obj), dynamic_cast<TPlainThing*>(obj) != nullptr);
        EXPECT_TRUE(Is<TObject>(obj));
        // As throws on a wrong class where ClassCast answers null. Only a null pointer passes
        // through As unchanged.
        if (toDerived)
            EXPECT_EQ(As<TDerivedThing>(obj), toDerived);
        else
            EXPECT_THROW(As<TDerivedThing>(obj), EInvalidCast);
        // An undeclared class has no class information of its own: the C++ cast decides.
        EXPECT_EQ(Is<TUndeclaredThing>(obj), obj == &undeclared);
    }
    EXPECT_EQ(As<TPlainThing>(nullptr), nullptr);
    EXPECT_FALSE(Is<TPlainThing>(nullptr));
}

TEST(ObjectModel, PublishedPropertiesInheritedFirstWithRedeclarationInPlace) {
    const TPropList& props = GetPropList(TDerivedThing::StaticClass());
    std::vector<std::string> names;
    for (PPropInfo p : props) names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Count", "Shade", "Shades", "Caption", "Ratio", "Visible", "Big",
                                               "Link", "Extra"}));
    // TPlainThing gave 0 as the default. Both the 7 and the declaring class show that the later
    // declaration won, though the place in the list is the inherited one.
    EXPECT_EQ(props[0]->Default, 7);
    EXPECT_EQ(props[0]->DeclaringClass, TDerivedThing::StaticClass());
}

TEST(ObjectModel, KindsFollowValueTypes) {
    struct Case { const char* name; TTypeKind kind; const char* typeName; };
    // Caption and Extra are both std::string and differ only by the Kind given when Extra was
    // published.
    const Case cases[] = {
        {"Count", tkInteger, "LongInt"}, {"Shade", tkEnumeration, "TShade"}, {"Shades", tkSet, "set of TShade"},
        {"Caption", tkAString, "AnsiString"}, {"Ratio", tkFloat, "Double"}, {"Visible", tkBool, "Boolean"},
        {"Big", tkInt64, "Int64"}, {"Link", tkClass, "TObject"}, {"Extra", tkWString, "WideString"},
    };
    for (const Case& c : cases) {
        // The derived class is asked, so the look-up has to reach its own properties and the
        // inherited ones alike.
        PPropInfo p = GetPropInfo(TDerivedThing::StaticClass(), c.name);
        // Fatal, because the lines below follow the pointer.
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->Kind, c.kind) << c.name;
        EXPECT_EQ(p->TypeName, c.typeName) << c.name;
    }
}

TEST(ObjectModel, FloatDefaultsKeepTheirSinglePrecisionValue) {
    PPropInfo ratio = GetPropInfo(TPlainThing::StaticClass(), "Ratio");
    ASSERT_TRUE(FloatDefault(ratio).has_value());
    EXPECT_EQ(*FloatDefault(ratio), 0.5f);
    // Sign 0, exponent 126 and fraction 0 give 2 to the power of 126 - 127, which is 0.5. The
    // default is kept as an integer, so FloatDefault has to turn these bits back into a single.
    EXPECT_EQ(*ratio->Default, 0x3F000000); // the single's bit pattern
    // Count has a default too, but it is no float, so the answer is empty instead of 0.
    EXPECT_FALSE(FloatDefault(GetPropInfo(TPlainThing::StaticClass(), "Count")).has_value());
}

TEST(ObjectModel, GetAndSetByName) {
    auto t = MakeOwned<TPlainThing>();
    // Property names are matched without regard to case, and so are enumerator names below;
    // reading back gives the declared spelling.
    SetOrdProp(t.get(), "count", 42);
    EXPECT_EQ(t->Count(), 42);
    SetEnumProp(t.get(), "Shade", "SHDARK");
    EXPECT_EQ(t->Shade(), shDark);
    EXPECT_EQ(GetEnumProp(t.get(), "Shade"), "shDark");
    // The blank after the comma is accepted on the way in and not written on the way out.
    SetSetProp(t.get(), "Shades", "[shLight, shDark]");
    EXPECT_EQ(t->Shades(), (Set<TShade>{shLight, shDark}));
    EXPECT_EQ(GetSetProp(t.get(), "Shades"), "[shLight,shDark]");
    SetStrProp(t.get(), "Caption", "Grüße");
    EXPECT_EQ(GetStrProp(t.get(), "Caption"), "Grüße");
    // 1.25 has an exact binary form, so narrowing it to the double field loses nothing.
    SetFloatProp(t.get(), "Ratio", 1.25L);
    EXPECT_DOUBLE_EQ(t->Ratio, 1.25);
    auto other = MakeOwned<TObject>();
    SetObjectProp(t.get(), "Link", other.get());
    EXPECT_EQ(GetObjectProp(t.get(), "Link"), other.get());
}

TEST(ObjectModel, ByNameErrors) {
    auto t = MakeOwned<TPlainThing>();
    EXPECT_THROW(GetOrdProp(t.get(), "Missing"), EPropertyError);
    // The expectation above already proves that the call throws. This block would pass silently if
    // it did not, and serves only to read the message.
    try {
        GetOrdProp(t.get(), "Missing");
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Unknown property: \"Missing\"");
    }
    // Caption exists but is a string, so it is the kind that is refused here and not the name.
    EXPECT_THROW(GetOrdProp(t.get(), "Caption"), EPropertyError);
    EXPECT_THROW(SetEnumProp(t.get(), "Shade", "shPurple"), EPropertyError);
    // One unknown name is enough to refuse the whole set, even after a known one.
    EXPECT_THROW(SetSetProp(t.get(), "Shades", "[shLight,nope]"), EPropertyError);
}

TEST(ObjectModel, RegistryAndFactories) {
    RegisterClasses({TPlainThing::StaticClass(), TDerivedThing::StaticClass()});
    EXPECT_EQ(GetClass("tderivedthing"), TDerivedThing::StaticClass());
    // GetClass answers null for an unknown name, FindClass throws.
    EXPECT_EQ(GetClass("TNobody"), nullptr);
    EXPECT_THROW(FindClass("TNobody"), EClassNotFound);
    Owned<TObject> made(CreateInstance(FindClass("TDerivedThing")));
    EXPECT_EQ(made->ClassName(), "TDerivedThing");
    // The 7 published as default only describes the property. Nothing assigns it on creation, so
    // the field keeps its own initial 0.
    EXPECT_EQ(GetOrdProp(made.get(), "Count"), 0);
    // Registering the same class again after it was taken out must bring it back.
    UnRegisterClass(TDerivedThing::StaticClass());
    EXPECT_EQ(GetClass("TDerivedThing"), nullptr);
    RegisterClass(TDerivedThing::StaticClass());
    EXPECT_EQ(GetClass("TDerivedThing"), TDerivedThing::StaticClass());
}

TEST(ObjectModel, HandlesNeverOutliveTheirObject) {
    TObject* obj = Create<TObject>();
    int64_t h = ObjectHandle(obj);
    // Asking again gives the same number, so a handle can stand for the object's identity.
    EXPECT_EQ(ObjectHandle(obj), h);
    EXPECT_EQ(ObjectFromHandle(h), obj);
    obj->Free();
    EXPECT_THROW(ObjectFromHandle(h), EInvalidCast);
    EXPECT_THROW(ObjectFromHandle(h + 1000), EInvalidCast);
    // Zero stands for no object and answers null instead of failing.
    EXPECT_EQ(ObjectFromHandle(0), nullptr);
}

// Many live handles, freed out of order while others are made: every live one still reaches its object,
// every freed one fails, and no number is given twice.
TEST(ObjectModel, HandlesStayRightThroughManyMadeAndFreed) {
    std::vector<std::pair<TObject*, int64_t>> live;
    std::vector<int64_t> freed;
    std::set<int64_t> given;
    uint32_t seed = 12345;
    // A fixed seed makes each run the same, and the unsigned product wraps at 2 to the power of 32
    // by definition.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 20000; ++round) {
        // About two rounds in three make an object, so the live ones grow in number while frees
        // stay mixed in.
        if (live.empty() || next() % 3 != 0) {
            TObject* obj = Create<TObject>();
            int64_t h = ObjectHandle(obj);
            EXPECT_TRUE(given.insert(h).second) << "handle given twice: " << h;
            live.emplace_back(obj, h);
        } else {
            // The low bits of such a generator repeat after short periods, so they are shifted
            // away before the index is taken.
            size_t i = (next() >> 8) % live.size();
            freed.push_back(live[i].second);
            live[i].first->Free();
            live[i] = live.back();
            live.pop_back();
        }
    }
    for (auto [obj, h] : live) ASSERT_EQ(ObjectFromHandle(h), obj);
    for (int64_t h : freed) ASSERT_THROW(ObjectFromHandle(h), EInvalidCast);
    for (auto [obj, h] : live) obj->Free();
    // The pointers in live dangle by now; only the numbers are used.
    for (auto [obj, h] : live) ASSERT_THROW(ObjectFromHandle(h), EInvalidCast);
}

TEST(ObjectModel, ForgedHandlesFail) {
    TObject* obj = Create<TObject>();
    const int64_t h = ObjectHandle(obj);
    // The last value is the real handle with bit 40 flipped, so its low part still matches a live
    // object.
    for (int64_t forged : {int64_t{-1}, -h, INT64_MIN, INT64_MAX, h ^ (int64_t{1} << 40)})
        EXPECT_THROW(ObjectFromHandle(forged), EInvalidCast) << forged;
    // The failed look-ups must not have disturbed the real handle.
    EXPECT_EQ(ObjectFromHandle(h), obj);
    obj->Free();
}

// Threads take, look up and drop handles at once, freeing objects another thread made and asking one
// object's number together: no number is given twice, each reaches its own object, a dropped one fails.
TEST(ObjectModel, HandlesStayRightAcrossThreads) {
    constexpr int Threads = 4, Rounds = 4000;
    TObject* shared = Create<TObject>();
    // Each thread writes only to its own element, and the outer vectors are sized beforehand and
    // never grow, so they need no lock.
    std::vector<std::vector<int64_t>> given(Threads), sharedSeen(Threads);
    std::vector<std::vector<TObject*>> handedOver(Threads);
    // The counter ready holds the threads back until all have started; otherwise an early one
    // could finish before the last begins and nothing would overlap.
    std::atomic<int> failures = 0, ready = 0;
    auto work = [&](int t) {
        ready.fetch_add(1);
        while (ready.load() < Threads) std::this_thread::yield();
        // Taken right after the gate, so that the threads compete to give the shared object its
        // first number.
        sharedSeen[t].push_back(ObjectHandle(shared));
        std::vector<std::pair<TObject*, int64_t>> live;
        for (int i = 0; i < Rounds; ++i) {
            TObject* obj = Create<TObject>();
            const int64_t h = ObjectHandle(obj);
            given[t].push_back(h);
            live.emplace_back(obj, h);
            // Drops the middle object in every third round. At least three are live then, so it is
            // never the one just made, which is looked up again below. Of 4000 objects 1333 go
            // this way and 2667 are handed over.
            if (i % 3 == 2) {
                auto [old, oldHandle] = live[live.size() / 2];
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(live.size() / 2));
                old->Free();
                try {
                    ObjectFromHandle(oldHandle);
                    // Reached only when a freed object's handle was answered instead of refused.
                    failures.fetch_add(1);
                } catch (const EInvalidCast&) {
                }
            }
            if (ObjectFromHandle(h) != obj) failures.fetch_add(1);
        }
        for (auto [obj, h] : live)
            if (ObjectFromHandle(h) != obj) failures.fetch_add(1);
        // The next thread frees these.
        for (auto [obj, h] : live) handedOver[t].push_back(obj);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) threads.emplace_back(work, t);
    // After the join the vectors can be read here without a lock.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    threads.clear();
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            // Thread t frees what thread t + 1 made, and the last one takes from thread 0, so each
            // list is freed once and never by its maker.
            for (TObject* obj : handedOver[(t + 1) % Threads]) obj->Free();
        });
    for (std::thread& th : threads) th.join();

    // Gathers 4 * 4000 numbers. The shared object's is not among them, which is why it must still
    // be found after all of these fail.
    std::set<int64_t> all;
    for (const auto& list : given)
        for (int64_t h : list) EXPECT_TRUE(all.insert(h).second) << "handle given twice: " << h;
    for (int64_t h : all) ASSERT_THROW(ObjectFromHandle(h), EInvalidCast);
    for (const auto& seen : sharedSeen) EXPECT_EQ(seen, sharedSeen[0]) << "one object, one number";
    EXPECT_EQ(ObjectFromHandle(sharedSeen[0][0]), shared);
    shared->Free();
}

} // namespace zf
