#include "framework/element_tree.h"

#include "framework/filer.h"
#include "framework/stream_classes.h"
#include "framework/variant_reader_writer.h"
#include "helpers/string_routines.h"
#include "rtl/int_text.h"
#include "rtl/lists.h"
#include "rtl/numbers.h"
#include "rtl/small_blocks.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

void* TcvElement::operator new(std::size_t size) { return AllocateSmallBlock(size); }
void TcvElement::operator delete(void* memory, std::size_t size) { FreeSmallBlock(memory, size); }
void* TcvElements::operator new(std::size_t size) { return AllocateSmallBlock(size); }
void TcvElements::operator delete(void* memory, std::size_t size) { FreeSmallBlock(memory, size); }

ZF_IMPLEMENT_CLASS(TcvElements)

ZF_PUBLISHED(TcvElement) {
    using T = TcvElement;
    // The value travels in the defined property "ValueData", which keeps its type.
    c.Property("Value", &T::Value, static_cast<void (T::*)(const Variant&)>(&T::SetValue)).Stored(false);
    c.Property("TypedXML", &T::TypedXML, &T::SetTypedXML);
    c.Property("SaveWithHeader", &T::SaveWithHeader, &T::SetSaveWithHeader);
    c.Property("AllowDuplicates", &T::AllowDuplicates, &T::SetAllowDuplicates);
    c.Property("UTF8Encoded", &T::UTF8Encoded, &T::SetUTF8Encoded);
    c.Property("IsBinary", &T::IsBinary, &T::SetIsBinary);
    c.Property("Elements", [](const T& e) { return const_cast<T&>(e).Elements(); }, &T::SetElements);
    c.Property("Attributes", [](const T& e) { return const_cast<T&>(e).Attributes(); }, &T::SetAttributes);
    c.Property("Count", [](const T& e) { return e.Count(); });
    // Not the inherited PropCount (the number of property definitions): the number of children.
    c.Property("PropCount", [](const T& e) { return e.Count(); });
    c.Property("AttrCount", [](const T& e) { return e.AttrCount(); });
}

ZF_PUBLISHED(TcvElementModel) {
    c.Property("Elements", &TcvElementModel::Elements, &TcvElementModel::SetElements);
}

namespace {

// The value compared "as text" by the value searches: Null and Empty give "".
std::string ValueText(const Variant& value) { return VarToStr(value); }

// AnsiSameText, with the common case of two ASCII names settled without decoding.
bool SameName(std::string_view a, std::string_view b) {
    bool ascii = true;
    for (char c : a) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    for (char c : b) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) return AnsiSameText(a, b);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x == y) continue;
        if ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z') return false;
    }
    return true;
}

} // namespace

// --- TcvElements ---------------------------------------------------------------------------------

TcvElements::TcvElements(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvElement::StaticClass(), owner, name) {}

TcvElement* TcvElements::Items(int index) const { return static_cast<TcvElement*>(TXOMClass::Items(index)); }

void TcvElements::SetItems(int index, TOMObject* value) { TXOMClass::SetItems(index, value); }

TcvElement* TcvElements::Add() {
    // A plain element is made directly, without the class factory's call through the class information and
    // its checked casts of the list; a full list raises from the list's own Add.
    TXOMListLock lock(this);
    if (ItemClass() != TcvElement::StaticClass() || MaxReached()) return static_cast<TcvElement*>(TXOMClass::Add());
    TcvElement* item = Create<TcvElement>(this);
    item->SetMarked(Marked());
    return item;
}

bool TcvElements::Plain() const { return ClassType() == StaticClass() && !UIDIndex() && !OMModel(); }

// Always inlined, into the lambda handed to the clearing walk: a function that only prefetches counts for gcc
// as one without effects, and a call to it may be dropped.
[[gnu::always_inline]] inline void TcvElements::FetchLists(TCollectionItem* item) {
    auto* e = static_cast<const TcvElement*>(item);
    for (const TcvElements* list : {e->FElements, e->FAttributes})
        if (list)
            for (std::size_t at = 0; at < sizeof(TcvElements); at += 64)
                __builtin_prefetch(reinterpret_cast<const char*>(list) + at);
}

void TcvElements::Clear() {
    if (Plain()) {
        TXOMListLock lock(this);
        // From the last item, as the list's own clearing goes: each plain element is torn down while still
        // in the list, then leaves it at once (no lock of its own, no change notice: the list is cleared),
        // so the destructor finds it outside any list. The list's own clearing takes over at the first
        // element that has more to do when it goes.
        ReleaseItemsQuietly(
            [](TCollectionItem* item) { return static_cast<TcvElement*>(item)->FreesQuietly(); },
            [](TCollectionItem* item) { static_cast<TcvElement*>(item)->TearDown(); },
            [](TCollectionItem* item) { delete static_cast<TcvElement*>(item); },
            [](TCollectionItem* item) { FetchLists(item); });
    }
    TXOMClass::Clear();
}

TcvElement* TcvElements::FindNamed(const std::string& name) const {
    int index = IndexOf(name);
    return index < 0 ? nullptr : Items(index);
}

TcvElement* TcvElements::FindNamed2(const std::string& name, bool recursive) const {
    if (TcvElement* found = FindNamed(name)) return found;
    if (!recursive) return nullptr;
    for (int i = 0; i < Count(); ++i) {
        TcvElement* e = Items(i);
        if (e->Count() == 0) continue;
        if (TcvElement* found = e->Elements()->FindNamed2(name, true)) return found;
    }
    return nullptr;
}

TcvElement* TcvElements::FindValue(const Variant& value, bool recursive) const {
    const std::string text = ValueText(value);
    for (int i = 0; i < Count(); ++i) {
        TcvElement* e = Items(i);
        if (AnsiSameText(ValueText(e->Value()), text)) return e;
        if (recursive && e->Count() > 0)
            if (TcvElement* found = e->Elements()->FindValue(value, true)) return found;
    }
    return nullptr;
}

bool TcvElements::EnumValues(const Variant& value, TList* list, bool recursive) const {
    if (!list) return false;
    const std::string text = ValueText(value);
    bool added = false;
    for (int i = 0; i < Count(); ++i) {
        TcvElement* e = Items(i);
        if (ValueText(e->Value()) == text) {
            list->Add(e);
            added = true;
        }
        if (recursive && e->Count() > 0) added = e->Elements()->EnumValues(value, list, true) || added;
    }
    return added;
}

int TcvElements::IndexOf(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameName(TXOMClass::Items(i)->Name(), name)) return i;
    return -1;
}

void TcvElements::Merge(TcvElements* source) {
    if (!source) return;
    int count = source->Count(); // merging a list into itself must not walk what it adds
    for (int i = 0; i < count; ++i) {
        TcvElement* from = source->Items(i);
        TcvElement* to = FindNamed(from->Name());
        if (!to)
            to = static_cast<TcvElement*>(from->CopyTo(this, true));
        else
            to->SetValue(from->Value());
        to->Merge(from);
    }
}

void TcvElements::SortByProp(const std::string& names, bool descending) {
    SortByProperties(names, descending);
}

void TcvElements::SortByProperties(const std::string& names, bool descending) {
    TXOMListLock lock(this);
    auto parsed = MakeOwned<TStringList>();
    parsed->SetCommaText(names);
    FSortProps.clear();
    for (int i = 0; i < parsed->Count(); ++i) FSortProps.push_back(parsed->Strings(i));
    auto key = [this](TXOMObject* item) {
        auto* e = static_cast<TcvElement*>(item);
        std::string text;
        for (const std::string& name : FSortProps) text += SortText(e->GetProp(name));
        return text;
    };
    auto compare = [&key](TXOMObject* a, TXOMObject* b) {
        if (!dynamic_cast<TcvElement*>(a) || !dynamic_cast<TcvElement*>(b)) return 0;
        return AnsiCompareText(key(a), key(b));
    };
    try {
        SortWith(compare, descending ? stDescending : stAscending);
    } catch (...) {
        FSortProps.clear();
        throw;
    }
    FSortProps.clear();
}

std::string TcvElements::SortText(const Variant& value) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on chains of + here.
    std::string text;
    auto number = [&text](double v, const std::string& digits, int width) {
        text.assign(1, v < 0 ? '0' : '1');
        text += AddLeadingChars(digits, "0", width, false);
    };
    switch (VarType(value)) {
    case varEmpty:
    case varNull: break;
    case varSmallint:
    case varInteger:
    case varSingle: number(value.AsDouble(), IntToStr(value.AsInteger()), 9); break;
    case varInt64: number(value.AsDouble(), IntToStr(value.AsInt64()), 16); break;
    case varDouble:
    case varDate: {
        double v = value.AsDouble();
        number(v, IntToStr(Trunc(v)), 16);
        text += '.';
        text += AddLeadingChars(IntToStr(Round(Frac(v) * 1e8)), "0", 16, false);
        break;
    }
    case varBoolean: text.assign(1, value.AsBoolean() ? 'T' : 'F'); break;
    default: text = AddLeadingChars(VarToStr(value), " ", 254, true);
    }
    return text;
}

// --- TcvElement: life -----------------------------------------------------------------------------

TcvElement::TcvElement(TCollection* collection) : TXOMObject(collection) {}

TcvElement::~TcvElement() {
    // Free() has torn everything down already; a plain delete still must not leak.
    FreeAndNil(FElements);
    FreeAndNil(FAttributes);
    FreeRare();
}

void TcvElement::FreeRare() {
    if (!FRare) return;
    FreeAndNil(FRare->BinaryValue);
    FreeAndNil(FRare->OwnedData[0]);
    FreeAndNil(FRare->OwnedData[1]);
}

const TcvElementEvent& TcvElement::OnDestroyed() const {
    static const TcvElementEvent none;
    return FRare ? FRare->OnDestroyed : none;
}

void TcvElement::SetOnDestroyed(TcvElementEvent value) {
    if (value || FRare) Rare().OnDestroyed = std::move(value);
}

void TcvElement::AfterConstruction() {
    FTypedXML = true;
    FSaveWithHeader = true;
    FUTF8Encoded = true;
    FAllowDuplicates = false;
    TXOMObject::AfterConstruction();
}

void TcvElement::TearDown() {
    FreeAndNil(FElements);
    FreeAndNil(FAttributes);
    FreeRare();
}

bool TcvElement::FreesQuietly() const {
    return ClassType() == StaticClass() && !(FRare && FRare->OnDestroyed);
}

void TcvElement::BeforeDestruction() {
    TearDown();
    if (FRare && FRare->OnDestroyed) FRare->OnDestroyed(this);
    TXOMObject::BeforeDestruction();
}

TcvElements* TcvElement::Elements() {
    if (!FElements) FElements = Create<TcvElements>(this, "");
    return FElements;
}

TcvElements* TcvElement::Attributes() {
    if (!FAttributes) FAttributes = Create<TcvElements>(this, "");
    return FAttributes;
}

void TcvElement::SetElements(TcvElements* value) { Elements()->Assign(value); }

void TcvElement::SetAttributes(TcvElements* value) { Attributes()->Assign(value); }

int TcvElement::Count() const { return FElements ? FElements->Count() : 0; }

int TcvElement::AttrCount() const { return FAttributes ? FAttributes->Count() : -1; }

void TcvElement::SetIsBinary(bool value) {
    if (value && !BinaryValue()) Rare().BinaryValue = Create<TDataMemoryStream>();
    if (!value && FRare) FreeAndNil(FRare->BinaryValue);
}

// --- children ------------------------------------------------------------------------------------

TcvElement* TcvElement::FindPath(const std::string& name) {
    if (name.find('.') == std::string::npos) return FElements ? FElements->FindNamed(name) : nullptr;
    auto parts = MakeOwned<TStringList>();
    Tokenize(name, ".", parts.get());
    TcvElement* current = this;
    for (int i = 0; i < parts->Count() && current; ++i)
        current = current->FElements ? current->FElements->FindNamed(parts->Strings(i)) : nullptr;
    return current;
}

Variant TcvElement::GetProp(const std::string& name) {
    TcvElement* e = Elem(name);
    return e ? e->Value() : Unassigned();
}

TcvElement* TcvElement::AddProp(const std::string& name, const Variant& value) {
    TcvElements* list = Elements();
    TcvElement* e = FAllowDuplicates ? nullptr : list->FindNamed(name);
    if (!e) {
        e = list->Add();
        e->SetName(name);
        e->SetTypedXML(FTypedXML);
        e->SetAllowDuplicates(FAllowDuplicates);
    }
    e->SetValue(value);
    return e;
}

TcvElement* TcvElement::AddProperty(const std::string& name, const Variant& value) {
    Variant copy = value;
    return AddProp(name, copy);
}

bool TcvElement::DelProp(const std::string& name) {
    TcvElement* e = Elem(name);
    if (!e) return false;
    e->Free();
    return true;
}

TcvElement* TcvElement::FindProp(const std::string& name) const {
    return FElements ? FElements->FindNamed(name) : nullptr;
}

TcvElement* TcvElement::Elem(const std::string& name) { return FindPath(name); }

int TcvElement::IndexOfProp(const std::string& name) const {
    return FElements ? FElements->IndexOf(name) : -1;
}

// --- attributes ----------------------------------------------------------------------------------

Variant TcvElement::GetAttr(const std::string& name) {
    TcvElement* a = Attributes()->FindNamed(name);
    return a ? a->Value() : Unassigned();
}

TcvElement* TcvElement::SetAttr(const std::string& name, const Variant& value) {
    TcvElements* list = Attributes();
    TcvElement* a = list->FindNamed(name);
    if (!a) {
        a = list->Add();
        a->SetName(name);
    }
    a->SetValue(value);
    return a;
}

bool TcvElement::DelAttr(const std::string& name) {
    TcvElement* a = FindAttr(name);
    if (!a) return false;
    a->Free();
    return true;
}

TcvElement* TcvElement::FindAttr(const std::string& name) const {
    return FAttributes ? FAttributes->FindNamed(name) : nullptr;
}

int TcvElement::IndexOfAttr(const std::string& name) const {
    return FAttributes ? FAttributes->IndexOf(name) : -1;
}

Variant TcvElement::PropAttr(const std::string& path) {
    size_t bar = path.find('|');
    if (bar == std::string::npos) return Unassigned();
    TcvElement* e = Elem(path.substr(0, bar));
    return e ? e->GetAttr(path.substr(bar + 1)) : Unassigned();
}

void TcvElement::SetPropAttr(const std::string& path, const Variant& value) {
    size_t bar = path.find('|');
    if (bar == std::string::npos) return;
    if (TcvElement* e = Elem(path.substr(0, bar))) e->SetAttr(path.substr(bar + 1), value);
}

TcvElement* TcvElement::PropAttrVal(const std::string& path) {
    size_t bar = path.find('|');
    if (bar == std::string::npos || !FElements) return nullptr;
    const std::string childName = path.substr(0, bar);
    std::string attrName = path.substr(bar + 1);
    std::string valueText;
    if (size_t eq = attrName.find('='); eq != std::string::npos) {
        valueText = attrName.substr(eq + 1);
        attrName.resize(eq);
    }
    for (int i = 0; i < FElements->Count(); ++i) {
        TcvElement* e = FElements->Items(i);
        if (!SameName(e->Name(), childName)) continue;
        TcvElement* a = e->FindAttr(attrName);
        if (a && AnsiSameText(ValueText(a->Value()), valueText)) return e;
    }
    return nullptr;
}

TcvElement* TcvElement::FindElemWithAttrValue(const std::string& attrName, const Variant& value) {
    for (int i = 0; i < Count(); ++i) {
        TcvElement* e = FElements->Items(i);
        TcvElement* a = e->FindAttr(attrName);
        if (a && a->Value() == value) return e;
    }
    return nullptr;
}

// --- paths ---------------------------------------------------------------------------------------

TcvElement* TcvElement::FindHierarchyProp(const std::vector<std::string>& path, bool create) {
    TcvElement* current = this;
    for (const std::string& name : path) {
        TcvElement* next = current->FindProp(name);
        if (!next) {
            if (!create) return nullptr;
            next = current->AddProp(name, Unassigned());
        }
        current = next;
    }
    return current;
}

namespace {

std::vector<std::string> ListItems(TStrings* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->Count(); ++i) items.push_back(list->Strings(i));
    return items;
}

} // namespace

TcvElement* TcvElement::FindHierarchyDotProp(const std::string& path, bool create) {
    auto list = MakeOwned<TStringList>();
    list->SetDelimiter('.');
    list->SetDelimitedText(path);
    return FindHierarchyProp(ListItems(list.get()), create);
}

TcvElement* TcvElement::FindHierarchyCSVProp(const std::string& path, bool create) {
    auto list = MakeOwned<TStringList>();
    list->SetCommaText(path);
    return FindHierarchyProp(ListItems(list.get()), create);
}

// --- collecting ----------------------------------------------------------------------------------

bool TcvElement::EnumElems(const std::string& name, TList* list, bool recursive) {
    if (!list || !FElements) return false;
    bool added = false;
    for (int i = 0; i < FElements->Count(); ++i) {
        TcvElement* e = FElements->Items(i);
        if (SameName(e->Name(), name)) {
            list->Add(e);
            added = true;
        }
        if (recursive) added = e->EnumElems(name, list, true) || added;
    }
    return added;
}

bool TcvElement::EnumValues(const Variant& value, TList* list, bool recursive) {
    if (!list || !FElements) return false;
    return FElements->EnumValues(value, list, recursive);
}

bool TcvElement::EnumPropsWithPropValue(const Variant& value, TList* list, bool recursive) {
    if (!list || !FElements) return false;
    const std::string text = ValueText(value);
    bool added = false;
    bool self = false;
    for (int i = 0; i < FElements->Count(); ++i) {
        TcvElement* e = FElements->Items(i);
        if (!self && ValueText(e->Value()) == text) {
            list->Add(this);
            self = added = true;
            if (!recursive) break;
        }
        if (recursive) added = e->EnumPropsWithPropValue(value, list, true) || added;
    }
    return added;
}

bool TcvElement::EnumPropsWithAttrValue(const Variant& value, TList* list, bool recursive) {
    if (!list) return false;
    const std::string text = ValueText(value);
    bool added = false;
    if (FAttributes)
        for (int i = 0; i < FAttributes->Count(); ++i)
            if (ValueText(FAttributes->Items(i)->Value()) == text) {
                list->Add(this);
                added = true;
                break;
            }
    if (recursive && FElements)
        for (int i = 0; i < FElements->Count(); ++i)
            added = FElements->Items(i)->EnumPropsWithAttrValue(value, list, true) || added;
    return added;
}

// --- whole tree ----------------------------------------------------------------------------------

void TcvElement::Reset() {
    if (FElements) FElements->Clear();
    if (FAttributes) FAttributes->Clear();
    FValue.Clear();
    SetName("");
}

void TcvElement::Clear() { Reset(); }

void TcvElement::Assign(TOMObject* source) {
    // The data object's copy takes the published properties: flags, IsBinary and both lists, deeply.
    TXOMObject::Assign(source);
    auto* from = dynamic_cast<TcvElement*>(source);
    if (!from || from == this) return;
    if (from->FRare || FRare) {
        TRare& rare = Rare();
        for (int slot = 0; slot < 3; ++slot) rare.Data[slot] = from->FRare ? from->FRare->Data[slot] : nullptr;
        rare.ObjectSlots = from->FRare ? from->FRare->ObjectSlots : 0;
    }
    FValue = from->FValue;
    if (BinaryValue() && from->BinaryValue()) {
        BinaryValue()->Clear();
        BinaryValue()->CopyFrom(from->BinaryValue(), 0);
    }
}

void TcvElement::Merge(TcvElement* source) {
    if (!source) return;
    Elements()->Merge(source->Elements());
    Attributes()->Merge(source->Attributes());
}

void TcvElement::MergeTo(TcvElement* target) {
    if (target) target->Merge(this);
}

// --- component stream ----------------------------------------------------------------------------

void TcvElement::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "ValueData",
        [this](TStream* stream) {
            Variant value;
            TXOMVariantReaderWriter::ReadVariant(stream, value);
            FValue = value;
        },
        [this](TStream* stream) { TXOMVariantReaderWriter::WriteVariant(stream, FValue); }, true);
    filer->DefineBinaryProperty(
        "BinaryStream",
        [this](TStream* stream) {
            if (stream->Size() == 0) {
                SetIsBinary(false);
                return;
            }
            SetIsBinary(true);
            BinaryValue()->Clear();
            BinaryValue()->CopyFrom(stream, 0);
        },
        [this](TStream* stream) {
            if (BinaryValue() && BinaryValue()->Size() > 0) stream->CopyFrom(BinaryValue(), 0);
        },
        true);
}

// --- TcvElementModel -----------------------------------------------------------------------------

// The list is made with the model, not in its set-up: Reset runs the set-up again.
TcvElementModel::TcvElementModel(TComponent* owner)
    : TXOMModel(owner), FElements(Create<TcvElements>(this, "Elements")) {}

TcvElementModel::~TcvElementModel() { FreeAndNil(FElements); }

} // namespace zf
