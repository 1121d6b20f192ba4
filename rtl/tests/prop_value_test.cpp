/*
 * Sets and reads published properties through variants and compares the outcome with a Pascal
 * program doing the same to a class of the same shape. Each side writes one line per step, holding
 * the value or the error, and the two texts must be equal. TPvThing and the Pascal source in
 * PascalThing therefore have to change together. The later tests cover what is expected without a
 * Pascal run: types of ordinals, objects carried as handles, and refused names and kinds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "rtl/currency.h"
#include "rtl/float_text.h"
#include "rtl/object.h"
#include "rtl/prop_value.h"
#include "rtl/tests/variant_reference.h"
#include "testkit/pascal_reference.h"

namespace zf {

namespace {

using varianttest::D;
using varianttest::Err;

// The order must match the Pascal TPvTint, because both sides print the ordinal.
enum TPvTint { ptLight, ptMedium, ptDark };
ZF_ENUM_NAMES(TPvTint, "ptLight", "ptMedium", "ptDark")

class TPvPeer : public TObject {
    ZF_CLASS(TPvPeer, TObject)
};
ZF_IMPLEMENT_CLASS(TPvPeer)

class TPvThing : public TObject {
    ZF_CLASS(TPvThing, TObject)
public:
    // The fields from here to OnX have a Pascal counterpart of matching type. Link and Peer have
    // none, so the tests that use them expect fixed results.
    int Count = 0;
    TPvTint Tint = ptLight;
    Set<TPvTint> Tints;
    std::string Caption;
    double Ratio = 0;
    bool Visible = false;
    int64_t Big = 0;
    uint8_t Small = 0;
    uint32_t Unsigned = 0;
    Variant V;
    std::string W;
    char Ch = 0;
    uint64_t Q = 0;
    std::function<void(TObject*)> OnX;
    TObject* Link = nullptr;
    // Declared narrower than Link, so that a live handle to a plain TObject can be refused for its
    // class.
    TPvPeer* Peer = nullptr;
};

ZF_PUBLISHED(TPvThing) {
    c.Property("Count", &TPvThing::Count, &TPvThing::Count);
    c.Property("Tint", &TPvThing::Tint, &TPvThing::Tint);
    c.Property("Tints", &TPvThing::Tints, &TPvThing::Tints);
    c.Property("Caption", &TPvThing::Caption, &TPvThing::Caption);
    c.Property("Ratio", &TPvThing::Ratio, &TPvThing::Ratio);
    c.Property("Visible", &TPvThing::Visible, &TPvThing::Visible);
    c.Property("Big", &TPvThing::Big, &TPvThing::Big);
    c.Property("Small", &TPvThing::Small, &TPvThing::Small);
    c.Property("Unsigned", &TPvThing::Unsigned, &TPvThing::Unsigned);
    c.Property("V", &TPvThing::V, &TPvThing::V);
    // The field is a std::string like Caption, so the wide kind has to be stated.
    c.Property("W", &TPvThing::W, &TPvThing::W).Kind(tkWString);
    c.Property("Ch", &TPvThing::Ch, &TPvThing::Ch);
    c.Property("Q", &TPvThing::Q, &TPvThing::Q);
    // The name is given by hand because the error for setting an event quotes it.
    c.Property("OnX", &TPvThing::OnX, &TPvThing::OnX).TypeName("TNotifyEvent");
    c.Property("Link", &TPvThing::Link, &TPvThing::Link);
    c.Property("Peer", &TPvThing::Peer, &TPvThing::Peer);
}

// Goes into the declarations of the Pascal program after PascalHelpers, since it calls D and Err.
// The class descends from TPersistent because published properties need the run-time type
// information which that class switches on for its descendants.
const char* const PascalThing = R"(
type
  TPvTint = (ptLight, ptMedium, ptDark);
  TPvTints = set of TPvTint;
  TPvThing = class(TPersistent)
  private
    FCount: Integer; FTint: TPvTint; FTints: TPvTints; FCaption: string; FRatio: Double; FVisible: Boolean;
    FBig: Int64; FSmall: Byte; FUnsigned: LongWord; FV: Variant; FW: WideString; FCh: Char; FQ: QWord;
    FOnX: TNotifyEvent;
  published
    property Count: Integer read FCount write FCount;
    property Tint: TPvTint read FTint write FTint;
    property Tints: TPvTints read FTints write FTints;
    property Caption: string read FCaption write FCaption;
    property Ratio: Double read FRatio write FRatio;
    property Visible: Boolean read FVisible write FVisible;
    property Big: Int64 read FBig write FBig;
    property Small: Byte read FSmall write FSmall;
    property Unsigned: LongWord read FUnsigned write FUnsigned;
    property V: Variant read FV write FV;
    property W: WideString read FW write FW;
    property Ch: Char read FCh write FCh;
    property Q: QWord read FQ write FQ;
    property OnX: TNotifyEvent read FOnX write FOnX;
  end;

// The stored value, read through the typed accessor of its kind.
function Show(t: TObject; const name: string): string;
var p: PPropInfo;
begin
  p := GetPropInfo(t, name);
  case p^.PropType^.Kind of
    tkFloat: Result := FloatToStr(GetFloatProp(t, p));
    tkAString, tkWString, tkUString: Result := GetStrProp(t, p); // WideString is tkUString here
    tkVariant: Result := D(GetVariantProp(t, p));
    tkInteger:
      if GetTypeData(p^.PropType)^.OrdType = otULong then
        Result := IntToStr(LongWord(GetOrdProp(t, p)))
      else
        Result := IntToStr(GetOrdProp(t, p));
  else
    Result := IntToStr(GetOrdProp(t, p));
  end;
end;

procedure SetAndShow(t: TObject; const name: string; const v: Variant);
var s: string;
begin
  try SetPropValue(t, name, v); s := Show(t, name); except on E: Exception do s := Err(E); end;
  writeln(name, ' := ', D(v), ' -> ', s);
end;
)";

// Counterpart of the Pascal Show. It reads the stored value by the property's kind and not through
// GetPropValue, so a wrong assignment cannot be hidden by a matching error in reading. An unknown
// name never gets here, as SetPropValue throws first.
std::string Show(const TObject* t, const std::string& name) {
    PPropInfo p = GetPropInfo(t, name);
    switch (p->Kind) {
    case tkFloat:
        return FloatToStr(static_cast<double>(GetFloatProp(t, p)));
    case tkAString:
    case tkWString:
        return GetStrProp(t, p);
    case tkVariant: {
        Variant v;
        GetVariantProp(t, p, v);
        return D(v);
    }
    default:
        return std::to_string(GetOrdProp(t, p));
    }
}

struct Assignment {
    const char* prop;
    // Pascal source for the same value as the variant below. Both must also have the same variant
    // type, because D prints the type with the value; that is why many numbers are wrapped in
    // VarAsType.
    const char* pascal;
    Variant value;
};

// Called once to write the Pascal statements and once to run them here, so both sides take the
// same rows in the same order.
std::vector<Assignment> Assignments() {
    // Many rows sit on an edge. 2.5 and 3.5 for Count tell rounding to even, 2 and 4, from
    // rounding up, 3 and 4. Small gets 255, the highest a byte holds, and 300 and -1 outside it.
    // Tint ends at 2, so 3 is the first ordinal beyond. 18000000000000000000 is past the Int64
    // limit of 9223372036854775807 but fits a QWord. Currency keeps four decimals, so raw 15000 is
    // 1.5.
    return {
        {"Count", "'17'", "17"},
        {"Count", "2.5", 2.5},
        {"Count", "3.5", 3.5},
        {"Count", "'abc'", "abc"},
        {"Count", "Null", Null()},
        {"Count", "True", true},
        {"Count", "VarAsType(5000000000, varInt64)", int64_t(5000000000)},
        {"Count", "Unassigned", Unassigned()},
        {"Small", "VarAsType(300, varInteger)", 300},
        {"Small", "VarAsType(-1, varInteger)", -1},
        {"Small", "VarAsType(255, varInteger)", 255},
        {"Unsigned", "VarAsType(4000000000, varInt64)", int64_t(4000000000)},
        {"Unsigned", "VarAsType(-1, varInteger)", -1},
        {"Tint", "'ptmedium'", "ptmedium"},
        {"Tint", "VarAsType(2, varInteger)", 2},
        {"Tint", "VarAsType(3, varInteger)", 3},
        {"Tint", "VarAsType(-1, varInteger)", -1},
        {"Tint", "Null", Null()},
        {"Tints", "'ptMedium,ptDark'", "ptMedium,ptDark"},
        {"Tints", "'[ptLight]'", "[ptLight]"},
        {"Tints", "''", ""},
        {"Tints", "VarAsType(5, varInteger)", 5},
        {"Caption", "VarAsType(12, varInteger)", 12},
        {"Caption", "Null", Null()},
        {"Caption", "2.5", 2.5},
        {"Caption", "True", true},
        {"Caption", "VarFromDateTime(EncodeDate(2024, 3, 5))", VarFromDateTime(EncodeDate(2024, 3, 5))},
        {"Ratio", "'3.75'", "3.75"},
        {"Ratio", "VarAsType(2, varInteger)", 2},
        {"Ratio", "Null", Null()},
        {"Ratio", "'x'", "x"},
        {"Ratio", "VarAsType(1.5, varCurrency)", Currency::FromRaw(15000)},
        {"Visible", "'false'", "false"},
        {"Visible", "'TRUE'", "TRUE"},
        {"Visible", "VarAsType(1, varInteger)", 1},
        {"Visible", "VarAsType(0, varInteger)", 0},
        {"Visible", "VarAsType(2, varInteger)", 2},
        {"Visible", "VarAsType(-1, varInteger)", -1},
        {"Visible", "'yes'", "yes"},
        {"Visible", "True", true},
        {"Big", "'123456789012'", "123456789012"},
        {"Big", "1.5", 1.5},
        {"V", "3.5", 3.5},
        {"V", "Null", Null()},
        {"V", "'text'", "text"},
        {"W", "'wide'", "wide"},
        {"Ch", "VarAsType(65, varInteger)", 65},
        {"Ch", "VarAsType(256, varInteger)", 256},
        {"Q", "'18000000000000000000'", "18000000000000000000"},
        {"Q", "'-1'", "-1"},
        {"Nope", "VarAsType(1, varInteger)", 1},
    };
}

} // namespace

TEST(PropValue, SetPropValueMatchesTheRuntime) {
    std::string statements = "  t := TPvThing.Create;\n";
    for (const Assignment& a : Assignments())
        statements += "  SetAndShow(t, '" + std::string(a.prop) + "', " + a.pascal + ");\n";
    std::string reference = testkit::RunPascal(testkit::PascalProgram(
        statements, std::string(varianttest::PascalHelpers) + PascalThing + "var t: TPvThing;"));

    // One object takes all rows, as in the Pascal program, so a property still holds what an
    // earlier row left in it.
    auto t = MakeOwned<TPvThing>();
    std::ostringstream ours;
    for (const Assignment& a : Assignments()) {
        // Holds either the stored value or the error, as s does in the Pascal SetAndShow.
        std::string shown;
        try {
            SetPropValue(t.get(), a.prop, a.value);
            shown = Show(t.get(), a.prop);
        } catch (const Exception& e) {
            shown = Err(e);
        }
        ours << a.prop << " := " << D(a.value) << " -> " << shown << "\n";
    }
    EXPECT_EQ(ours.str(), reference);
}

TEST(PropValue, GetPropValueMatchesTheRuntime) {
    // Visible, Count, Small, Unsigned and Ch are left to the next test. OnX and Nope stand for a
    // kind that is no plain value and for a name that does not exist.
    const char* const names[] = {"Tint", "Tints", "Caption", "Ratio", "Big", "V", "W", "Q", "OnX", "Nope"};
    // These values must equal the ones assigned to the C++ object below.
    std::string statements = R"(
  t := TPvThing.Create;
  t.Tint := ptDark; t.Tints := [ptLight, ptDark]; t.Caption := 'Hi'; t.Ratio := 1.25; t.Big := 5000000000;
  t.V := 'var'; t.W := 'wide'; t.Q := 7;
)";
    for (const char* n : names) {
        std::string q = std::string("'") + n + "'";
        // Each name is read twice, first preferring text and then not, which matters for Tint and
        // Tints. Each read has its own try, so an error in one still lets the other show.
        statements +=
            "  try s := D(GetPropValue(t, " + q + ", True)); except on E: Exception do s := Err(E); end;\n";
        statements += "  try s := s + ' | ' + D(GetPropValue(t, " + q +
                      ", False)); except on E: Exception do s := s + ' | ' + Err(E); end;\n";
        statements += "  writeln(" + q + ", ' ', s);\n";
    }
    std::string reference = testkit::RunPascal(testkit::PascalProgram(
        statements, std::string(varianttest::PascalHelpers) + PascalThing + "var t: TPvThing; s: string;"));

    auto t = MakeOwned<TPvThing>();
    t->Tint = ptDark;
    t->Tints = {ptLight, ptDark};
    t->Caption = "Hi";
    t->Ratio = 1.25;
    t->Big = 5000000000;
    t->V = "var";
    t->W = "wide";
    t->Q = 7;
    std::ostringstream ours;
    for (const char* n : names) {
        std::string s;
        try {
            s = D(GetPropValue(t.get(), n, true));
        } catch (const Exception& e) {
            s = Err(e);
        }
        try {
            // If the read throws, nothing has been appended yet, so the handler adds the bar
            // itself and the line keeps its two parts.
            s += " | " + D(GetPropValue(t.get(), n, false));
        } catch (const Exception& e) {
            s += " | " + Err(e);
        }
        ours << n << " " << s << "\n";
    }
    EXPECT_EQ(ours.str(), reference);
}

// Ordinals keep a type that compares as expected: a Boolean property reads as varBoolean (Free Pascal
// gives Int64 1, which is not equal to True), integers as varInteger or varLongWord.
TEST(PropValue, OrdinalsReadWithTheirOwnTypes) {
    auto t = MakeOwned<TPvThing>();
    t->Count = -42;
    t->Visible = true;
    t->Small = 200;
    // Above 2147483647, the highest signed 32-bit value, so it needs the unsigned type to come
    // back unchanged.
    t->Unsigned = 4000000000u;
    // A character reads as its code, 120 for x, and not as text.
    t->Ch = 'x';
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {{"Count", "Integer:-42"},
                          {"Visible", "Boolean:True"},
                          {"Small", "Integer:200"},
                          {"Unsigned", "DWord:4000000000"},
                          {"Ch", "Integer:120"}};
    for (const Case& c : cases)
        EXPECT_EQ(D(GetPropValue(t.get(), c.name)), c.shown) << c.name;
    EXPECT_TRUE(GetPropValue(t.get(), "Visible") == Variant(true));
}

TEST(PropValue, ObjectsTravelAsHandles) {
    auto t = MakeOwned<TPvThing>();
    auto other = MakeOwned<TPvPeer>();
    // A null pointer reads as handle 0.
    EXPECT_EQ(GetPropValue(t.get(), "Link").AsInt64(), 0);

    SetPropValue(t.get(), "Peer", VarFromObject(other.get()));
    EXPECT_EQ(t->Peer, other.get());
    Variant handle = GetPropValue(t.get(), "Peer");
    EXPECT_EQ(VarType(handle), varInt64);
    EXPECT_EQ(VarToObject(handle), other.get());

    // Wrong class, stale handle, forged handle: errors, never a dangling pointer.
    auto plain = MakeOwned<TObject>();
    // This handle is valid and its object alive, so the error is about the property's class. The
    // two handles below reach no object at all and fail with EInvalidCast.
    EXPECT_THROW(SetPropValue(t.get(), "Peer", VarFromObject(plain.get())), EPropertyError);
    TObject* gone = Create<TObject>();
    // The variant holds the number and not the pointer, so it can outlive the object and still be
    // refused.
    Variant stale = VarFromObject(gone);
    gone->Free();
    EXPECT_THROW(SetPropValue(t.get(), "Link", stale), EInvalidCast);
    EXPECT_THROW(SetPropValue(t.get(), "Link", int64_t(987654321)), EInvalidCast);
    // Both failed assignments must have left the field as it was.
    EXPECT_EQ(t->Link, nullptr);

    // Null clears the reference, and the object it pointed to stays with its owner.
    SetPropValue(t.get(), "Peer", Null());
    EXPECT_EQ(t->Peer, nullptr);
}

TEST(PropValue, UnknownNamesAndKinds) {
    auto t = MakeOwned<TPvThing>();
    try {
        GetPropValue(t.get(), "Missing");
        // Reached only if the call above returned, which would otherwise let the test pass without
        // checking the message.
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Unknown property: \"Missing\"");
    }
    EXPECT_THROW(SetPropValue(t.get(), "Missing", 1), EPropertyError);
    EXPECT_THROW(SetPropValue(t.get(), "Tint", "ptPurple"), EPropertyError);
    EXPECT_THROW(SetPropValue(t.get(), "Tints", "ptLight,bad"), EPropertyError);
    EXPECT_EQ(t->Tint, ptLight);
    // ptLight came before the bad name in the refused text, so an empty set shows that no part of
    // it was applied.
    EXPECT_TRUE(t->Tints.Empty());
    try {
        // An event cannot be set from a variant. The message names the type given when OnX was
        // published.
        SetPropValue(t.get(), "OnX", "handler");
        FAIL();
    } catch (const EPropertyConvertError& e) {
        EXPECT_EQ(e.Message(), "SetPropValue: Invalid Property Type TNotifyEvent");
    }
    // Names compare ignoring case, as all property look-ups do.
    SetPropValue(t.get(), "caption", "x");
    EXPECT_EQ(GetPropValue(t.get(), "CAPTION").AsString(), "x");
}

} // namespace zf
