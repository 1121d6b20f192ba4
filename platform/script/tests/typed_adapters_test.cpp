// Binding lines that name C++ members: arguments and results converted by the value conventions, var
// parameters written back, objects checked by class, constructors, properties, fields and indexes.
#include "platform/script/typed_adapters.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/script/scripter.h"
#include "rtl/object.h"

namespace zf {

enum class TTint { tRed, tGreen, tBlue };

class TAdaptedItem : public TObject {
    ZF_CLASS(TAdaptedItem, TObject)
public:
    TAdaptedItem() = default;
    TAdaptedItem(std::string name, int32_t size) : Size(size), FName(std::move(name)) {}
    const std::string& GetName() const { return FName; }
    void SetName(const std::string& name) { FName = name; }
    int32_t Size = 0;
    TTint Tint = TTint::tRed;
    double Scaled(double factor) const { return Size * factor; }
    bool Split(const std::string& text, std::string& head, int32_t& rest) const {
        auto at = text.find(',');
        if (at == std::string::npos) return false;
        head = text.substr(0, at);
        rest = static_cast<int32_t>(text.size() - at - 1);
        return true;
    }
    TAdaptedItem* Twin() { return this; }
    std::string Cell(int32_t col, const std::string& row) const {
        auto it = FCells.find({col, row});
        return it == FCells.end() ? "" : it->second;
    }
    void SetCell(int32_t col, const std::string& row, const std::string& value) { FCells[{col, row}] = value; }

private:
    std::string FName;
    std::map<std::pair<int32_t, std::string>, std::string> FCells;
};

class TAdaptedBig : public TAdaptedItem {
    ZF_CLASS(TAdaptedBig, TAdaptedItem)
};

class TAdaptedOther : public TObject {
    ZF_CLASS(TAdaptedOther, TObject)
};

ZF_IMPLEMENT_CLASS(TAdaptedItem)
ZF_IMPLEMENT_CLASS(TAdaptedBig)
ZF_IMPLEMENT_CLASS(TAdaptedOther)

namespace {

int64_t gCounter = 0;
int64_t GetCounter() {
    return gCounter;
}
void SetCounter(int64_t v) {
    gCounter = v;
}
std::string Join(const std::string& a, std::string_view b, int32_t times) {
    std::string r = a;
    for (int32_t i = 0; i < times; ++i) r += b;
    return r;
}
int32_t SizeOf(TAdaptedItem* item) {
    return item ? item->Size : -1;
}

void RegisterAdaptedLib() {
    using namespace script_bind;
    RegisterBindingLibrary("adaptedLib", [](TatLibrary& lib) {
        TatClass* item = lib.BindClass("TAdaptedItem", nullptr, TAdaptedItem::StaticClass());
        lib.BindClass("TAdaptedBig", item, TAdaptedBig::StaticClass());
        Constructor<TAdaptedOther>(lib.BindClass("TAdaptedOther", nullptr, TAdaptedOther::StaticClass()));
        Constructor<TAdaptedItem>(item);
        Constructor<TAdaptedItem, std::string, int32_t>(item, "CreateSized");
        Property<&TAdaptedItem::GetName, &TAdaptedItem::SetName>(item, "Name");
        Field<&TAdaptedItem::Size>(item, "Size");
        Field<&TAdaptedItem::Tint>(item, "Tint", false);
        Method<&TAdaptedItem::Scaled>(item, "Scaled");
        Method<&TAdaptedItem::Split>(item, "Split");
        Method<&TAdaptedItem::Twin>(item, "Twin");
        Method(item, "Grow", [](TAdaptedItem* self, int32_t by) { self->Size += by; });
        Indexed<&TAdaptedItem::Cell, &TAdaptedItem::SetCell>(item, "Cells", true);
        Routine<&Join>(lib, "Join");
        Routine<&SizeOf>(lib, "SizeOf");
        Routine(lib, "Twice", [](int32_t x) { return 2 * x; });
        Variable<&GetCounter, &SetCounter>(lib, "Counter");
        EnumConstants(lib, {"tRed", "tGreen", "tBlue"});
    });
}

Variant RunScript(TatPascalScripter& s, const std::string& source) {
    s.SetSourceCode(source);
    return s.Execute();
}

std::string ErrorOf(TatPascalScripter& s, const std::string& source) {
    try {
        RunScript(s, source);
    } catch (const EatScripterRuntime& e) {
        return e.ErrorText();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "no error";
}

struct TypedAdapters : ::testing::Test {
    void SetUp() override { RegisterAdaptedLib(); }
};

TEST_F(TypedAdapters, RoutinesConvertArgumentsAndResults) {
    TatPascalScripter s;
    struct Case {
        const char* Expr;
        Variant Expected;
    };
    const Case cases[] = {
        {"Join('a', 'bc', 2)", "abcbc"},
        {"Join(1, 2, '3')", "1222"}, // texts from numbers, counts from numeric text
        {"Join('x', 'y', 2.5)", "xyy"}, // halves round to even
        {"Twice(21)", 42},
        {"SizeOf(nil)", -1},
        {"SizeOf(TAdaptedItem.CreateSized('n', 7))", 7},
        {"tBlue", 2},
    };
    for (const Case& c : cases) {
        Variant r = RunScript(s, std::string("uses adaptedlib; Result := ") + c.Expr + ";");
        EXPECT_EQ(r.AsString(), c.Expected.AsString()) << c.Expr;
    }
    gCounter = 5;
    EXPECT_EQ(RunScript(s, "uses adaptedlib; Counter := Counter * 3; Result := Counter;").AsInt64(), 15);
    EXPECT_EQ(gCounter, 15);
}

TEST_F(TypedAdapters, MethodsPropertiesAndFieldsReachTheObject) {
    TatPascalScripter s;
    auto item = MakeOwned<TAdaptedItem>("start", 4);
    item->Tint = TTint::tGreen;
    s.AddLibrary("adaptedlib");
    s.AddObject("Item", item.get(), const_cast<TatClass*>(FindScripterClass(TAdaptedItem::StaticClass())));
    Variant r = RunScript(s,
                    "var h: string; n: Integer;\n"
                    "begin\n"
                    "  Item.Name := Item.Name + '!'; Item.Size := '6'; Item.Grow(2);\n"
                    "  if Item.Split('ab,cde', h, n) then Result := [Item.Scaled(0.5), h, n, Item.Tint = tGreen, Item.Twin.Name];\n"
                    "end.");
    EXPECT_EQ(item->GetName(), "start!");
    EXPECT_EQ(item->Size, 8);
    EXPECT_EQ(r.GetElement({0}).AsDouble(), 4.0);
    EXPECT_EQ(r.GetElement({1}).AsString(), "ab");
    EXPECT_EQ(r.GetElement({2}).AsInteger(), 3);
    EXPECT_TRUE(r.GetElement({3}).AsBoolean());
    EXPECT_EQ(r.GetElement({4}).AsString(), "start!");
    EXPECT_EQ(ErrorOf(s, "begin Item.Tint := 0; end."), "Property 'Tint' cannot be written at line 1, column 12")
        << "a field bound read-only";
}

TEST_F(TypedAdapters, VarParametersNeedVariables) {
    TatPascalScripter s;
    auto item = MakeOwned<TAdaptedItem>();
    s.AddLibrary("adaptedlib");
    s.AddObject("Item", item.get(), const_cast<TatClass*>(FindScripterClass(TAdaptedItem::StaticClass())));
    EXPECT_EQ(ErrorOf(s, "var n: Integer; begin Item.Split('a,b', 'x', n); end."),
              "Method expects argument 1 as variable reference");
}

TEST_F(TypedAdapters, IndexedPropertiesTakeEveryIndex) {
    TatPascalScripter s;
    auto item = MakeOwned<TAdaptedItem>();
    s.AddLibrary("adaptedlib");
    s.AddObject("Item", item.get(), const_cast<TatClass*>(FindScripterClass(TAdaptedItem::StaticClass())));
    Variant r = RunScript(s, "begin Item.Cells[2, 'b'] := 'x'; Item[3, 'c'] := 'y'; Result := Item.Cells[3, 'c'] + Item[2, 'b'] + Item[1, 'a']; end.");
    EXPECT_EQ(r.AsString(), "yx");
    EXPECT_EQ(item->Cell(2, "b"), "x");
}

TEST_F(TypedAdapters, ConstructorsAndObjectArgumentsCheckClasses) {
    TatPascalScripter s;
    Variant r = RunScript(s,
                    "uses adaptedlib; var a: TAdaptedItem; b: TAdaptedItem;\n"
                    "begin a := TAdaptedBig.Create; b := TAdaptedItem.CreateSized('w', 9);\n"
                    "  Result := [a.ClassName, b.Name, SizeOf(b)]; a.Free; b.Free; end.");
    EXPECT_EQ(r.GetElement({0}).AsString(), "TAdaptedBig");
    EXPECT_EQ(r.GetElement({1}).AsString(), "w");
    EXPECT_EQ(r.GetElement({2}).AsInteger(), 9);
    EXPECT_NE(ErrorOf(s, "uses adaptedlib; var o: TAdaptedOther; begin o := TAdaptedOther.Create; try SizeOf(o); finally o.Free; end; end.")
                  .find("is not a TAdaptedItem"),
              std::string::npos);
    EXPECT_NE(ErrorOf(s, "uses adaptedlib; var a: TAdaptedItem; begin a := TAdaptedItem.Create; a.Free; SizeOf(a); end.")
                  .find("the object was freed"),
              std::string::npos);
}

} // namespace
} // namespace zf
