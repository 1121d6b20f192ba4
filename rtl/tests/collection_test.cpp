#include <gtest/gtest.h>

#include <sstream>

#include "rtl/collection.h"
#include "testkit/pascal_reference.h"

namespace zf {

namespace {

std::ostringstream gOut;

class TValueItem : public TCollectionItem {
    ZF_CLASS(TValueItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    int Value = 0;
    void Assign(TPersistent* source) override {
        if (auto* other = dynamic_cast<TValueItem*>(source))
            Value = other->Value;
        else
            TCollectionItem::Assign(source);
    }
};

class TLogCollection : public TCollection {
    ZF_CLASS(TLogCollection, TCollection)
public:
    TLogCollection() : TCollection(TValueItem::StaticClass()) {}
    TValueItem* Item(int i) const { return static_cast<TValueItem*>(Items(i)); }

protected:
    void Update(TCollectionItem* item) override {
        if (item)
            gOut << "update " << item->ID() << "\n";
        else
            gOut << "update nil\n";
    }
    void Notify(TCollectionItem* item, TCollectionNotification action) override {
        gOut << "notify " << item->ID() << " " << static_cast<int>(action) << "\n";
    }
};

class THolder : public TPersistent {
    ZF_CLASS(THolder, TPersistent)
public:
    THolder() : FItems(Create<TOwnedCollection>(this, TValueItem::StaticClass())) {}
    ~THolder() override { FItems->Free(); }
    TOwnedCollection* Items() const { return FItems; }
    std::string GetNamePath() const override { return "Holder"; }

private:
    TOwnedCollection* FItems;
};

} // namespace

ZF_PUBLISHED(TValueItem) { c.Property("Value", &TValueItem::Value, &TValueItem::Value); }
ZF_IMPLEMENT_CLASS(TLogCollection)
ZF_PUBLISHED(THolder) { c.Property("Items", &THolder::Items); }

TEST(Collection, ChangeNotificationsFollowTheRuntime) {
    const std::string expected = testkit::RunPascal(testkit::PascalProgram(R"(
  c := TLog.Create(TItem);
  writeln('add'); TItem(c.Add).Value := 10;
  writeln('add'); TItem(c.Add).Value := 20;
  writeln('insert'); TItem(c.Insert(0)).Value := 5;
  writeln('order'); for i := 0 to c.Count-1 do writeln(TItem(c.Items[i]).Value, ' ', c.Items[i].ID, ' ', c.Items[i].Index);
  writeln('delete'); c.Delete(1);
  writeln('move'); c.Items[1].Index := 0;
  writeln('exchange'); c.Exchange(0, 1);
  writeln('block'); c.BeginUpdate; c.Add; c.Add; c.EndUpdate;
  writeln('find ', c.FindItemID(3) <> nil, ' ', c.FindItemID(1) <> nil);
  writeln('assign'); d := TLog.Create(TItem); d.Assign(c);
  for i := 0 to d.Count-1 do writeln(TItem(d.Items[i]).Value, ' ', d.Items[i].ID);
  writeln('clear'); c.Clear;
  writeln('free'); d.Free; c.Free;
)", R"(
type
  TItem = class(TCollectionItem)
  private FValue: Integer;
  public procedure Assign(Source: TPersistent); override;
  published property Value: Integer read FValue write FValue;
  end;
  TLog = class(TCollection)
  protected
    procedure Update(Item: TCollectionItem); override;
    procedure Notify(Item: TCollectionItem; Action: TCollectionNotification); override;
  end;
procedure TItem.Assign(Source: TPersistent);
begin if Source is TItem then FValue := TItem(Source).FValue else inherited; end;
procedure TLog.Update(Item: TCollectionItem);
begin if Item = nil then writeln('update nil') else writeln('update ', Item.ID); end;
procedure TLog.Notify(Item: TCollectionItem; Action: TCollectionNotification);
begin writeln('notify ', Item.ID, ' ', Ord(Action)); end;
var c, d: TLog; i: Integer;
)"));

    gOut.str("");
    auto* c = Create<TLogCollection>();
    gOut << "add\n";
    static_cast<TValueItem*>(c->Add())->Value = 10;
    gOut << "add\n";
    static_cast<TValueItem*>(c->Add())->Value = 20;
    gOut << "insert\n";
    static_cast<TValueItem*>(c->Insert(0))->Value = 5;
    gOut << "order\n";
    for (int i = 0; i < c->Count(); ++i)
        gOut << c->Item(i)->Value << " " << c->Item(i)->ID() << " " << c->Item(i)->Index() << "\n";
    gOut << "delete\n";
    c->Delete(1);
    gOut << "move\n";
    c->Items(1)->SetIndex(0);
    gOut << "exchange\n";
    c->Exchange(0, 1);
    gOut << "block\n";
    c->BeginUpdate();
    c->Add();
    c->Add();
    c->EndUpdate();
    gOut << "find " << (c->FindItemID(3) ? "TRUE" : "FALSE") << " " << (c->FindItemID(1) ? "TRUE" : "FALSE") << "\n";
    gOut << "assign\n";
    auto* d = Create<TLogCollection>();
    d->Assign(c);
    for (int i = 0; i < d->Count(); ++i) gOut << d->Item(i)->Value << " " << d->Item(i)->ID() << "\n";
    gOut << "clear\n";
    c->Clear();
    gOut << "free\n";
    d->Free();
    c->Free();
    EXPECT_EQ(gOut.str(), expected);
}

TEST(Collection, ItemsMoveBetweenCollectionsAndKnowTheirPath) {
    auto holder = MakeOwned<THolder>();
    auto* item = holder->Items()->Add();
    holder->Items()->Add();
    EXPECT_EQ(holder->Items()->PropName(), "Items");
    EXPECT_EQ(holder->Items()->Items(1)->GetNamePath(), "Holder.Items[1]");

    auto other = MakeOwned<TLogCollection>();
    item->SetCollection(other.get());
    EXPECT_EQ(holder->Items()->Count(), 1);
    EXPECT_EQ(other->Count(), 1);
    EXPECT_EQ(item->Collection(), other.get());
    EXPECT_EQ(item->Index(), 0);
}

TEST(Collection, ErrorsAndForeignItems) {
    EXPECT_THROW(TCollection(TPersistent::StaticClass()), EInvalidCast);
    auto c = MakeOwned<TLogCollection>();
    EXPECT_THROW(c->Items(0), EListError);
    EXPECT_THROW(c->Delete(-1), EListError);
    c->Add();
    EXPECT_THROW(c->Items(0)->SetIndex(3), EListError);
    // Assigning across unrelated classes is the runtime's assign error, and leaves the target as it was.
    auto plain = MakeOwned<TPersistent>();
    EXPECT_THROW(c->Assign(plain.get()), EConvertError);
    EXPECT_EQ(c->Count(), 1);
}

} // namespace zf
