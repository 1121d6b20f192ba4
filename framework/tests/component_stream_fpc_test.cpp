// Our binary component stream against the one Free Pascal's TWriter writes for the same published
// properties, and our reader on Free Pascal's stream.
#include <gtest/gtest.h>

#include <sstream>

#include "component_stream_fixtures.h"
#include "framework/component_text.h"
#include "framework/filer.h"
#include "rtl/currency.h"
#include "rtl/prop_value.h"
#include "rtl/string_list.h"
#include "testkit/pascal_reference.h"

namespace zf {

namespace {

// The enumerators and their registered names repeat the Pascal declarations below, because the
// stream stores enumeration and set values as identifiers, not as numbers. A renamed entry on one
// side alone would break the byte comparison.
enum TRefAlign { raLeft, raRight, raCenter };
ZF_ENUM_NAMES(TRefAlign, "raLeft", "raRight", "raCenter")
enum TRefStyle { rsBold, rsItalic, rsUnderline, rsStrike };
ZF_ENUM_NAMES(TRefStyle, "rsBold", "rsItalic", "rsUnderline", "rsStrike")
using TRefStyles = Set<TRefStyle>;

class TRefItem : public TCollectionItem {
    ZF_CLASS(TRefItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    std::string Text;
    int Value = 0;
};

// C++ twin of the Pascal TRefRoot. Its class name, property names, defaults and initial values
// have to agree with the Pascal text, since all of them influence the bytes that are compared.
class TRefRoot : public TComponent {
    ZF_CLASS(TRefRoot, TComponent)
public:
    explicit TRefRoot(TComponent* owner = nullptr)
        : TComponent(owner), FItems(Create<TCollection>(TRefItem::StaticClass())) {}
    // The collection belongs to this object alone and has no owning component, so it is freed by
    // hand.
    ~TRefRoot() override { FItems->Free(); }
    int Small = 0, Medium = 0, Large = 0, Neg = 0;
    int64_t Huge = 0;
    double Ratio = 0;
    TRefAlign Align = raLeft;
    TRefStyles Style;
    // Enabled starts as true to match the Pascal constructor, which sets it explicitly: a default
    // clause there only governs what is stored and does not initialize the field.
    bool Enabled = true, Visible = false;
    std::string Caption, Empty;
    TCollection* Items() const { return FItems; }
    // Copies the items, so the collection created in the constructor stays the same object.
    void SetItems(TCollection* v) { FItems->Assign(v); }

private:
    TCollection* FItems;
};

class TRefWide : public TComponent {
    ZF_CLASS(TRefWide, TComponent)
public:
    using TComponent::TComponent;
    // Both texts are kept as UTF-8 in a std::string; only the kind given when they are published
    // makes them wide properties.
    std::string Wide, Uni;
    char Letter = 'a';
    char16_t W = 0;
};

ZF_PUBLISHED(TRefItem) {
    c.Property("Text", &TRefItem::Text, &TRefItem::Text);
    c.Property("Value", &TRefItem::Value, &TRefItem::Value).Default(0);
}

// The properties stand in the order of the Pascal class, because they are streamed in the order of
// publication and the streams are compared byte by byte. Neg and Visible have no default on either
// side.
ZF_PUBLISHED(TRefRoot) {
    using T = TRefRoot;
    c.Property("Small", &T::Small, &T::Small).Default(0);
    c.Property("Medium", &T::Medium, &T::Medium).Default(0);
    c.Property("Large", &T::Large, &T::Large).Default(0);
    c.Property("Huge", &T::Huge, &T::Huge).Default(0);
    c.Property("Neg", &T::Neg, &T::Neg);
    // Free Pascal gives a float property without a default clause the default 0 (its type information holds
    // 0, not the "no default" mark), so the same declaration here names it.
    c.Property("Ratio", &T::Ratio, &T::Ratio).Default(0.0);
    c.Property("Align", &T::Align, &T::Align).Default(raLeft);
    c.Property("Style", &T::Style, &T::Style).Default(TRefStyles{});
    c.Property("Enabled", &T::Enabled, &T::Enabled).Default(true);
    c.Property("Visible", &T::Visible, &T::Visible);
    c.Property("Caption", &T::Caption, &T::Caption);
    c.Property("Empty", &T::Empty, &T::Empty);
    c.Property("Items", &T::Items, &T::SetItems);
}

ZF_PUBLISHED(TRefWide) {
    // The two properties have the same C++ type, so the kind has to be named: one stands for
    // WideString, the other for UnicodeString.
    c.Property("Wide", &TRefWide::Wide, &TRefWide::Wide).Kind(tkWString);
    c.Property("Uni", &TRefWide::Uni, &TRefWide::Uni).Kind(tkUString);
    c.Property("Letter", &TRefWide::Letter, &TRefWide::Letter).Default('a');
    c.Property("W", &TRefWide::W, &TRefWide::W);
}

class TRefMoney : public TComponent {
    ZF_CLASS(TRefMoney, TComponent)
public:
    using TComponent::TComponent;
    Currency Price;
};

ZF_PUBLISHED(TRefMoney) {
    c.Property("Price", &TRefMoney::Price, &TRefMoney::Price);
}

// Pascal side of the comparison. Dump and DumpText each print one stream as a single line of hex
// digits, so every call adds exactly one line to the output, and line breaks inside a text form
// cannot split it. DumpText saves the component, rewinds the stream, and prints the converted text
// instead of the binary.
const char* PascalDeclarations = R"(
type
  TRefAlign = (raLeft, raRight, raCenter);
  TRefStyle = (rsBold, rsItalic, rsUnderline, rsStrike);
  TRefStyles = set of TRefStyle;
  TRefItem = class(TCollectionItem)
  private
    FText: string; FValue: Integer;
  published
    property Text: string read FText write FText;
    property Value: Integer read FValue write FValue default 0;
  end;
  TRefRoot = class(TComponent)
  private
    FSmall, FMedium, FLarge, FNeg: Integer; FHuge: Int64;
    FRatio: Double; FAlign: TRefAlign; FStyle: TRefStyles; FEnabled, FVisible: Boolean;
    FCaption, FEmpty: string; FItems: TCollection;
  public
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
    procedure SetItems(v: TCollection);
  published
    property Small: Integer read FSmall write FSmall default 0;
    property Medium: Integer read FMedium write FMedium default 0;
    property Large: Integer read FLarge write FLarge default 0;
    property Huge: Int64 read FHuge write FHuge default 0;
    property Neg: Integer read FNeg write FNeg;
    property Ratio: Double read FRatio write FRatio;
    property Align: TRefAlign read FAlign write FAlign default raLeft;
    property Style: TRefStyles read FStyle write FStyle default [];
    property Enabled: Boolean read FEnabled write FEnabled default True;
    property Visible: Boolean read FVisible write FVisible;
    property Caption: string read FCaption write FCaption;
    property Empty: string read FEmpty write FEmpty;
    property Items: TCollection read FItems write SetItems;
  end;
  TRefWide = class(TComponent)
  private
    FWide: WideString; FUni: UnicodeString; FLetter: Char; FW: WideChar;
  published
    property Wide: WideString read FWide write FWide;
    property Uni: UnicodeString read FUni write FUni;
    property Letter: Char read FLetter write FLetter default 'a';
    property W: WideChar read FW write FW;
  end;
constructor TRefRoot.Create(AOwner: TComponent);
begin inherited; FItems := TCollection.Create(TRefItem); FEnabled := True; end;
destructor TRefRoot.Destroy; begin FItems.Free; inherited; end;
procedure TRefRoot.SetItems(v: TCollection); begin FItems.Assign(v); end;

procedure DumpBytes(S: TMemoryStream);
var i: Integer;
begin
  for i := 0 to S.Size - 1 do Write(IntToHex(PByte(S.Memory)[i], 2));
  Writeln;
end;

procedure Dump(C: TComponent);
var S: TMemoryStream;
begin
  S := TMemoryStream.Create;
  S.WriteComponent(C);
  DumpBytes(S);
  S.Free;
end;

procedure DumpText(C: TComponent);
var S, T: TMemoryStream;
begin
  S := TMemoryStream.Create;
  T := TMemoryStream.Create;
  S.WriteComponent(C);
  S.Position := 0;
  ObjectBinaryToText(S, T);
  DumpBytes(T);
  S.Free;
  T.Free;
end;

var R: TRefRoot; W: TRefWide; it: TRefItem;
)";

// Prints five lines: the fresh root, the filled root, the text form of the filled root, the root
// after further changes, and the wide texts. The tests pick lines by index, so a dump added or
// moved here shifts those indexes. The integers sit at the limits of the storage widths: 127 still
// fits a signed byte, 128 needs 16 bits, 32768 needs 32 and 2147483648 needs 64.
const char* PascalStatements = R"(
  R := TRefRoot.Create(nil);
  Dump(R);
  R.Name := 'Root1';
  R.Small := 127; R.Medium := 128; R.Large := 32768; R.Huge := 2147483648; R.Neg := -129;
  R.Ratio := 0.1; R.Align := raCenter; R.Style := [rsBold, rsUnderline, rsStrike]; R.Enabled := False;
  R.Visible := True; R.Caption := 'ab''c' + StringOfChar('x', 300);
  it := TRefItem(R.Items.Add); it.Text := 'one'; it.Value := 1;
  it := TRefItem(R.Items.Add); it.Text := 'two'; it.Value := -300;
  it := TRefItem(R.Items.Add);
  Dump(R);
  DumpText(R);
  R.Huge := -9000000000; R.Small := -128; R.Medium := -32768; R.Large := -2147483647 - 1; R.Ratio := -1.5e300;
  R.Style := [rsItalic]; R.Enabled := True; R.Visible := False; R.Caption := ''; R.Items.Clear;
  Dump(R);
  W := TRefWide.Create(nil);
  W.Wide := WideString(#$00E9#$20AC); W.Uni := UnicodeString('x'#$20AC); W.Letter := 'q'; W.W := #$20AC;
  Dump(W);
)";

// Runs the Pascal program on the first call only and keeps the decoded lines for the tests that
// follow. The element at index 2 is text rather than a binary stream, but it travels as hex like
// the others and is decoded the same way.
std::vector<std::string> PascalStreams() {
    static const std::vector<std::string> lines = [] {
        std::istringstream out(
            testkit::RunPascal(testkit::PascalProgram(PascalStatements, PascalDeclarations)));
        std::vector<std::string> result;
        for (std::string line; std::getline(out, line);)
            result.push_back(Unhex(line));
        return result;
    }();
    return lines;
}

// The three states of TRefRoot that the Pascal program dumps, made the same way in C++.
void SetState(TRefRoot& r, int state) {
    // States build on each other: state 2 first goes through the settings of state 1. What the
    // second block leaves alone therefore survives, so in state 2 the name is still Root1, Neg is
    // -129 and Align is raCenter, as in the Pascal program, which goes on with the same object.
    if (state >= 1) {
        r.SetName("Root1");
        r.Small = 127, r.Medium = 128, r.Large = 32768, r.Huge = 2147483648LL, r.Neg = -129;
        r.Ratio = 0.1, r.Align = raCenter, r.Style = {rsBold, rsUnderline, rsStrike}, r.Enabled = false;
        // With 4 + 300 = 304 characters the caption is too long for a length of one byte, and its
        // apostrophe has to be quoted in the text form.
        r.Visible = true, r.Caption = "ab'c" + std::string(300, 'x');
        auto add = [&](const std::string& text, int value) {
            auto* it = static_cast<TRefItem*>(r.Items()->Add());
            it->Text = text;
            it->Value = value;
        };
        add("one", 1);
        add("two", -300);
        // Stands for the third Pascal item, which is added and then left untouched, so the
        // collection also holds an item with nothing but initial values.
        add("", 0);
    }
    if (state >= 2) {
        // The lowest values of the 8, 16 and 32 bit ranges, and a negative number that needs 64
        // bits.
        r.Huge = -9000000000LL, r.Small = -128, r.Medium = -32768, r.Large = INT32_MIN, r.Ratio = -1.5e300;
        r.Style = {rsItalic}, r.Enabled = true, r.Visible = false, r.Caption = "";
        r.Items()->Clear();
    }
}

void ExpectSameRef(TRefRoot& a, TRefRoot& b) {
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Small, b.Small);
    EXPECT_EQ(a.Medium, b.Medium);
    EXPECT_EQ(a.Large, b.Large);
    EXPECT_EQ(a.Huge, b.Huge);
    EXPECT_EQ(a.Neg, b.Neg);
    // Exact equality is meant: a double widened to Extended and narrowed again comes back
    // unchanged.
    EXPECT_EQ(a.Ratio, b.Ratio);
    EXPECT_EQ(a.Align, b.Align);
    EXPECT_TRUE(a.Style == b.Style);
    EXPECT_EQ(a.Enabled, b.Enabled);
    EXPECT_EQ(a.Visible, b.Visible);
    EXPECT_EQ(a.Caption, b.Caption);
    // Has to be an assertion that stops this function, because the loop below uses the count of
    // the first collection to index both.
    ASSERT_EQ(a.Items()->Count(), b.Items()->Count());
    for (int i = 0; i < a.Items()->Count(); ++i) {
        EXPECT_EQ(static_cast<TRefItem*>(a.Items()->Items(i))->Text,
                  static_cast<TRefItem*>(b.Items()->Items(i))->Text);
        EXPECT_EQ(static_cast<TRefItem*>(a.Items()->Items(i))->Value,
                  static_cast<TRefItem*>(b.Items()->Items(i))->Value);
    }
}

} // namespace

// Checks both directions for each state: the bytes written here must equal the Pascal ones, and
// the Pascal bytes read into a fresh object must give the same values.
TEST(ComponentStreamReference, OurStreamEqualsFreePascalsAndReadsIt) {
    std::vector<std::string> pascal = PascalStreams();
    // Stops before the indexing below if the Pascal program printed fewer or more lines than
    // expected.
    ASSERT_EQ(pascal.size(), 5u);
    for (int state = 0; state < 3; ++state) {
        auto ours = MakeOwned<TRefRoot>();
        SetState(*ours, state);
        // Index 2 holds the text form, so states 0, 1 and 2 map to the streams 0, 1 and 3.
        EXPECT_EQ(Hex(SaveBinary(ours.get())), Hex(pascal[state < 2 ? state : state + 1]))
            << "state " << state;

        // Our reader on Free Pascal's stream.
        auto back = MakeOwned<TRefRoot>();
        Owned<TMemoryStream> s = StreamOf(pascal[state < 2 ? state : state + 1]);
        ReadComponent(s.get(), back.get());
        ExpectSameRef(*ours, *back);
    }
}

TEST(ComponentStreamReference, TextFormEqualsFreePascalsButForFloats) {
    // Free Pascal ends lines with LF here and prints floats with more digits; the rest must match.
    std::string pascal = PascalStreams()[2];
    auto root = MakeOwned<TRefRoot>();
    SetState(*root, 1);
    Owned<TMemoryStream> in = StreamOf(SaveBinary(root.get()));
    Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
    ComponentBinaryToText(in.get(), out.get());
    // Splits a text at the given line end and leaves out the Ratio lines, where the digits may
    // differ.
    auto lines = [](const std::string& text, const std::string& lineEnd) {
        std::vector<std::string> result;
        size_t start = 0;
        for (size_t end; (end = text.find(lineEnd, start)) != std::string::npos;
             start = end + lineEnd.size()) {
            std::string line = text.substr(start, end - start);
            if (line.find("Ratio = ") == std::string::npos) result.push_back(line);
        }
        // The search stops after the last line end, so this holds only if the text finishes with
        // one; an unterminated rest would otherwise be dropped unnoticed.
        EXPECT_EQ(start, text.size());
        return result;
    };
    std::vector<std::string> ours = lines(StreamBytes(out.get()), "\r\n");
    std::vector<std::string> theirs = lines(pascal, "\n");
    EXPECT_EQ(ours, theirs);
    // Guards against two lists that are equal because both are short. The 23 lines are the object
    // line, ten properties from Small to Caption without Ratio, eleven lines from the opening of
    // Items to its closing bracket, and the final end.
    EXPECT_EQ(ours.size(), 23u);

    // And Free Pascal's text, floats of 21 digits included, converts back to its binary stream.
    Owned<TMemoryStream> text = StreamOf(pascal);
    Owned<TMemoryStream> binary = MakeOwned<TMemoryStream>();
    ComponentTextToBinary(text.get(), binary.get());
    // Index 1 is the binary stream the Pascal text was made from. Ratio is included here, so the
    // digits in the text must be enough to restore the same Extended value.
    EXPECT_EQ(Hex(StreamBytes(binary.get())), Hex(PascalStreams()[1]));
}

TEST(ComponentStreamReference, WideTextsFromFreePascalAreRead) {
    // Free Pascal writes wide texts with tag 21 where we write tag 18; the reader takes both.
    std::string pascal = PascalStreams()[4];
    auto back = MakeOwned<TRefWide>();
    Owned<TMemoryStream> s = StreamOf(pascal);
    ReadComponent(s.get(), back.get());
    // The expected texts are UTF-8: U+00E9 is C3 A9 and U+20AC is E2 82 AC.
    EXPECT_EQ(back->Wide, "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(back->Uni, "x\xE2\x82\xAC");
    EXPECT_EQ(back->Letter, 'q');
    EXPECT_EQ(back->W, u'\u20AC');

    std::string ours = SaveBinary(back.get());
    std::string expected = pascal;
    // The searched bytes are the length 4, the name Wide and the tag 21, so the tag lies 5 bytes
    // after the match. Only this one is replaced; everything else, Uni included, must already
    // agree with what is written here.
    expected[expected.find("\x04Wide\x15") + 5] = vaWString;
    EXPECT_EQ(Hex(ours), Hex(expected));
}

// A published Currency: Free Pascal streams it as a float value (tag 5, Extended), also when it is 0, reads
// it back from one, and sets it from a float rounded half to even on the fourth decimal.
TEST(ComponentStreamReference, CurrencyTravelsAsAFloatValue) {
    const char* declarations = R"(
type
  TRefMoney = class(TComponent)
  private FPrice: Currency;
  published property Price: Currency read FPrice write FPrice;
  end;
var M: TRefMoney; S: TMemoryStream; i, k: Integer;
)";
    // Prints ten lines: four streams, four raw values after setting the price from a float, one
    // line with the variant type and the text of 2.5, and the name of the property type. The
    // checks below use these positions.
    const char* statements = R"(
  M := TRefMoney.Create(nil); M.Name := 'M';
  for k := 0 to 3 do begin
    case k of 0: M.Price := 0; 1: M.Price := 12.3456; 2: M.Price := -1.5; 3: M.Price := 922337203685477.5807; end;
    S := TMemoryStream.Create; S.WriteComponent(M);
    for i := 0 to S.Size - 1 do Write(IntToHex(PByte(S.Memory)[i], 2));
    Writeln; S.Free;
  end;
  SetFloatProp(M, 'Price', 1.23455); Writeln(IntToStr(PInt64(@M.Price)^));
  SetFloatProp(M, 'Price', 1.23465); Writeln(IntToStr(PInt64(@M.Price)^));
  SetFloatProp(M, 'Price', 0.00005); Writeln(IntToStr(PInt64(@M.Price)^));
  SetFloatProp(M, 'Price', -2.00015); Writeln(IntToStr(PInt64(@M.Price)^));
  M.Price := 2.5; Writeln(VarType(GetPropValue(M, 'Price')), ' ', FloatToStr(GetFloatProp(M, 'Price')));
  Writeln(PPropInfo(GetPropInfo(M, 'Price'))^.PropType^.Name);
)";
    std::istringstream out(testkit::RunPascal(testkit::PascalProgram(statements, declarations)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 10u);

    // Raw values are the amount times 10000, in the order of the Pascal case statement: 12.3456 is
    // 123456, -1.5 is -15000, and the largest amount, 922337203685477.5807, is INT64_MAX.
    const int64_t raws[] = {0, 123456, -15000, INT64_MAX};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto ours = MakeOwned<TRefMoney>();
        ours->SetName("M");
        ours->Price = Currency::FromRaw(raws[i]);
        EXPECT_EQ(Hex(SaveBinary(ours.get())), lines[i]);
        auto back = MakeOwned<TRefMoney>();
        Owned<TMemoryStream> s = StreamOf(Unhex(lines[i]));
        ReadComponent(s.get(), back.get());
        EXPECT_EQ(back->Price.Raw(), raws[i]);
    }

    auto money = MakeOwned<TRefMoney>();
    // Each literal lies halfway between two raw values as a decimal. 1.23455 scales to 12345.5 and
    // goes up to the even 12346, while 1.23465 scales to 12346.5 and goes down to the same 12346.
    // The expected results are still taken from the Pascal output, not from this reckoning.
    const long double settings[] = {1.23455L, 1.23465L, 0.00005L, -2.00015L};
    for (int i = 0; i < 4; ++i) {
        // The literals as Free Pascal's compiler made them: Extended constants, passed as Extended.
        SetFloatProp(money.get(), "Price", settings[i]);
        EXPECT_EQ(std::to_string(money->Price.Raw()), lines[4 + i]) << i;
    }
    // Raw 25000 is the 2.5 that the Pascal program assigns before it prints the variant.
    money->Price = Currency::FromRaw(25000);
    const Variant value = GetPropValue(money.get(), "Price");
    EXPECT_EQ(std::to_string(VarType(value)) + " " + VarToStr(value), lines[8]);
    PPropInfo info = GetPropInfo(money.get(), "Price");
    EXPECT_EQ(info->Kind, tkFloat);
    EXPECT_EQ(info->FloatType, ftCurr);
    EXPECT_EQ(info->TypeName, lines[9]);
}

namespace {

// Holds a string list as a published sub-object. The list is created and freed here, and the
// setter copies lines into it, so Lines returns the same object for the whole life of the
// component.
class TRefLines : public TComponent {
    ZF_CLASS(TRefLines, TComponent)
public:
    explicit TRefLines(TComponent* owner = nullptr) : TComponent(owner), FLines(Create<TStringList>()) {}
    ~TRefLines() override { FLines->Free(); }
    TStringList* Lines() const { return FLines; }
    void SetLines(TStringList* v) { FLines->Assign(v); }

private:
    TStringList* FLines;
};

ZF_PUBLISHED(TRefLines) {
    c.Property("Lines", &TRefLines::Lines, &TRefLines::SetLines);
}

} // namespace

TEST(ComponentStreamReference, StringListPropertiesKeepTheirLinesAsFreePascalWritesThem) {
    const char* declarations = R"(
type
  TRefLines = class(TComponent)
  private
    FLines: TStringList;
    procedure SetLines(v: TStringList);
  public
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
  published
    property Lines: TStringList read FLines write SetLines;
  end;
constructor TRefLines.Create(AOwner: TComponent); begin inherited; FLines := TStringList.Create; end;
destructor TRefLines.Destroy; begin FLines.Free; inherited; end;
procedure TRefLines.SetLines(v: TStringList); begin FLines.Assign(v); end;
procedure Dump(C: TComponent);
var S: TMemoryStream; i: Integer;
begin
  S := TMemoryStream.Create;
  S.WriteComponent(C);
  for i := 0 to S.Size - 1 do Write(IntToHex(PByte(S.Memory)[i], 2));
  Writeln;
  S.Free;
end;
var L: TRefLines;
)";
    // The first dump shows an empty list. The second has an empty line in the middle, which must
    // survive as a line, and one of 300 characters, too long for a length of one byte.
    const char* statements = R"(
  L := TRefLines.Create(nil);
  Dump(L);
  L.Lines.Add('one'); L.Lines.Add(''); L.Lines.Add(StringOfChar('y', 300));
  Dump(L);
)";
    std::istringstream out(testkit::RunPascal(testkit::PascalProgram(statements, declarations)));
    std::vector<std::string> pascal;
    for (std::string line; std::getline(out, line);)
        pascal.push_back(Unhex(line));
    ASSERT_EQ(pascal.size(), 2u);

    auto empty = MakeOwned<TRefLines>();
    EXPECT_EQ(Hex(SaveBinary(empty.get())), Hex(pascal[0]));

    auto full = MakeOwned<TRefLines>();
    full->Lines()->Add("one");
    full->Lines()->Add("");
    full->Lines()->Add(std::string(300, 'y'));
    EXPECT_EQ(Hex(SaveBinary(full.get())), Hex(pascal[1]));

    // Free Pascal's stream read into a list that already holds a line: the stored lines replace it.
    auto back = MakeOwned<TRefLines>();
    // Without this line the test could not tell replacing from appending, since a new list starts
    // empty.
    back->Lines()->Add("stale");
    Owned<TMemoryStream> s = StreamOf(pascal[1]);
    ReadComponent(s.get(), back.get());
    EXPECT_EQ(back->Lines()->ToStringArray(), full->Lines()->ToStringArray());
}

} // namespace zf
