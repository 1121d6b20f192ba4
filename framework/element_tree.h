#pragma once
// The element tree: the framework's general-purpose record of named values. A TcvElement has a name, a
// variant value, child elements ("properties"), attributes (elements themselves) and optionally binary
// content. Trees carry notifier payloads, queued work, progress messages and small files; they are written
// and read as XML (element_xml.cpp) and JSON (element_json.cpp).
//
// Names are compared ignoring case (AnsiSameText) and need not be unique: lookups take the first match.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/xom_class.h"
#include "framework/xom_model.h"
#include "rtl/variant.h"

namespace zf {

class TcvElement;
class TcvElements;
class TDataMemoryStream;
class TFiler;
class TList;
class TStream;

using TcvElementEvent = std::function<void(TcvElement* element)>;

class TcvElement : public TXOMObject {
    ZF_CLASS(TcvElement, TXOMObject)
public:
    explicit TcvElement(TCollection* collection = nullptr);
    ~TcvElement() override;
    // Trees are made and freed by the million: elements and their lists are small blocks
    // (rtl/small_blocks.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);
    void AfterConstruction() override;
    // Frees the children, the attributes, the binary content and the owned objects, then tells OnDestroyed.
    void BeforeDestruction() override;

    // --- state ---
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& value) { FValue = value; }
    void SetValue(Variant&& value) { FValue = std::move(value); }
    // Both lists are made on first access and owned.
    TcvElements* Elements();
    void SetElements(TcvElements* value);
    TcvElements* Attributes();
    void SetAttributes(TcvElements* value);
    // The number of children, 0 without a child list (the published PropCount is the same).
    virtual int Count() const;
    // The number of attributes, -1 without an attribute list.
    virtual int AttrCount() const;
    // True makes an empty binary content when there is none; false frees it.
    bool IsBinary() const { return BinaryValue() != nullptr; }
    void SetIsBinary(bool value);
    // None unless IsBinary.
    TDataMemoryStream* BinaryValue() const { return FRare ? FRare->BinaryValue : nullptr; }
    bool TypedXML() const { return FTypedXML; }
    void SetTypedXML(bool value) { FTypedXML = value; }
    bool SaveWithHeader() const { return FSaveWithHeader; }
    void SetSaveWithHeader(bool value) { FSaveWithHeader = value; }
    bool UTF8Encoded() const { return FUTF8Encoded; }
    void SetUTF8Encoded(bool value) { FUTF8Encoded = value; }
    bool AllowDuplicates() const { return FAllowDuplicates; }
    void SetAllowDuplicates(bool value) { FAllowDuplicates = value; }
    // The caller's slots: never owned, never written; copied by Assign. A slot set with an object knows it
    // holds one (DataIsObject): queued broadcasts then carry it by handle and deliver nil once it is freed.
    void* Data() const { return FRare ? FRare->Data[0] : nullptr; }
    void SetData(void* value) { SetSlot(0, value, false); }
    void SetData(TObject* value) { SetSlot(0, value, value != nullptr); }
    void SetData(std::nullptr_t) { SetSlot(0, nullptr, false); }
    void* Data2() const { return FRare ? FRare->Data[1] : nullptr; }
    void SetData2(void* value) { SetSlot(1, value, false); }
    void SetData2(TObject* value) { SetSlot(1, value, value != nullptr); }
    void SetData2(std::nullptr_t) { SetSlot(1, nullptr, false); }
    void* Data3() const { return FRare ? FRare->Data[2] : nullptr; }
    void SetData3(void* value) { SetSlot(2, value, false); }
    void SetData3(TObject* value) { SetSlot(2, value, value != nullptr); }
    void SetData3(std::nullptr_t) { SetSlot(2, nullptr, false); }
    // Slot 0 is Data, 1 Data2, 2 Data3.
    bool DataIsObject(int slot) const { return FRare && ((FRare->ObjectSlots >> slot) & 1u); }
    // Owned: freed with the element; not copied by Assign. Setting does not free the previous object.
    TObject* OwnedData1() const { return FRare ? FRare->OwnedData[0] : nullptr; }
    void SetOwnedData1(TObject* value) {
        if (value || FRare) Rare().OwnedData[0] = value;
    }
    TObject* OwnedData2() const { return FRare ? FRare->OwnedData[1] : nullptr; }
    void SetOwnedData2(TObject* value) {
        if (value || FRare) Rare().OwnedData[1] = value;
    }
    // Called while the element is destroyed, after its tear-down and before it leaves its list.
    const TcvElementEvent& OnDestroyed() const;
    void SetOnDestroyed(TcvElementEvent value);

    // --- children by name or dotted path ("a.b": child b of child a; nothing is created on the way) ---
    // The value of Elem(name); Unassigned when absent.
    Variant GetProp(const std::string& name);
    void SetProp(const std::string& name, const Variant& value) { AddProp(name, value); }
    // Reuses the first child of that literal name unless AllowDuplicates; a new child inherits TypedXML and
    // AllowDuplicates. Sets its value and returns it.
    TcvElement* AddProp(const std::string& name, const Variant& value);
    TcvElement* AddProperty(const std::string& name, const Variant& value);
    // Frees Elem(name); false when there is none.
    bool DelProp(const std::string& name);
    // The first child of that literal name; none (and no child list made) when absent.
    TcvElement* FindProp(const std::string& name) const;
    TcvElement* Elem(const std::string& name);
    virtual int IndexOfProp(const std::string& name) const;

    // --- attributes (never duplicated) ---
    Variant GetAttr(const std::string& name);
    TcvElement* SetAttr(const std::string& name, const Variant& value);
    TcvElement* AddAttr(const std::string& name, const Variant& value) { return SetAttr(name, value); }
    bool DelAttr(const std::string& name);
    TcvElement* FindAttr(const std::string& name) const;
    TcvElement* AttrElem(const std::string& name) const { return FindAttr(name); }
    virtual int IndexOfAttr(const std::string& name) const;
    // path: "element path|attribute". Unassigned / nothing without "|" or without the element.
    Variant PropAttr(const std::string& path);
    void SetPropAttr(const std::string& path, const Variant& value);
    // path: "child|attribute=value": the first child of that name whose attribute's text equals the value
    // text (both ignoring case).
    TcvElement* PropAttrVal(const std::string& path);
    // The first child with an attribute of that name equal to value (variant equality).
    TcvElement* FindElemWithAttrValue(const std::string& attrName, const Variant& value);

    // --- paths; with create, missing steps are made with AddProp(name, Unassigned) ---
    TcvElement* FindHierarchyProp(const std::vector<std::string>& path, bool create);
    // Split at "." (a blank outside double quotes also separates).
    TcvElement* FindHierarchyDotProp(const std::string& path, bool create);
    // Split as comma text.
    TcvElement* FindHierarchyCSVProp(const std::string& path, bool create);

    // --- collecting into a caller's list; true when anything was added ---
    bool EnumElems(const std::string& name, TList* list, bool recursive);
    bool EnumProps(const std::string& name, TList* list, bool recursive) {
        return EnumElems(name, list, recursive);
    }
    bool EnumValues(const Variant& value, TList* list, bool recursive);
    // This element (once) when a child's value text equals value's text exactly; with recursive every
    // child is searched the same way.
    bool EnumPropsWithPropValue(const Variant& value, TList* list, bool recursive);
    bool EnumPropsWithAttrValue(const Variant& value, TList* list, bool recursive);

    // --- whole-tree operations ---
    // Clears children and attributes, Value Unassigned, Name empty; binary content, flags and slots stay.
    virtual void Reset();
    virtual void Clear();
    using TXOMObject::Assign;
    // The whole subtree, the flags and IsBinary, Data slots, Value and the binary content; not the owned
    // objects.
    void Assign(TOMObject* source) override;
    void Merge(TcvElement* source);
    void MergeTo(TcvElement* target);

    // --- XML text (element_xml.cpp) ---
    // The document, without a declaration, at the stream's position.
    virtual void SaveAsXMLStream(TStream* stream);
    // The declaration (with SaveWithHeader) and the document, trimmed, without any xmlns="".
    virtual void SaveAsXML(std::string& text);
    // Whether the file exists afterwards.
    virtual bool SaveAsXMLFile(const std::string& fileName);
    // SaveAsXML's text, every line ending in CR LF.
    virtual bool SaveAsFormattedXMLFile(const std::string& fileName);
    // Raises EXMLReadError "Error during XML reading" on any parse or conversion failure.
    virtual void LoadFromXMLStream(TStream* stream);
    virtual void LoadFromXML(const std::string& text);
    virtual void LoadFromXMLFile(const std::string& fileName);

    // --- JSON text (element_json.cpp) ---
    virtual void SaveAsJSON(TStream* stream);
    virtual void SaveAsJSONString(std::string& text);
    // Reads an object into this element, named "JSONcontainer"; decodeUTF8 takes each string's characters
    // as bytes and decodes them as UTF-8. Raises EJSONReadError for text that is no JSON object.
    // (The leading underscore of the original name is reserved in C++.)
    virtual void DoLoadFromJSON(const std::string& text, bool decodeUTF8);
    virtual void LoadFromJSON(const std::string& text) { DoLoadFromJSON(text, true); }
    virtual void WideLoadFromJSON(const std::string& text) { DoLoadFromJSON(text, false); }
    // The stream's bytes from its start, each byte one character, then LoadFromJSON.
    virtual void LoadFromJSONStream(TStream* stream);
    virtual void LoadFromJSONFile(const std::string& fileName);

    // --- the settings sidecar text of DxO's raw converter (.dop), element_dop.cpp ---
    // Resets the element, names it "DOPRoot" and reads the text into children: "name = {...}" and
    // "name = value" by name, unnamed list values as "val0", "val1", ..., blocks that open a block as the
    // block's name followed by 0, 1, .... Values: true and false, "quoted" texts, else numbers ("." decimal);
    // a value that is none of these raises EConvertError, keeping what was read before. Tolerant of
    // unbalanced braces; EDOPReadError for nesting deeper than MaxElementDepth.
    void LoadFromDOP(const std::string& text);
    // The stream's text from its position (UTF-8 or UTF-16 with byte order mark); at most MaxDOPTextSize bytes.
    void LoadFromDOPStream(TStream* stream);

    // --- snapshots of data objects, element_snapshot.cpp ---
    // "cv__StreamClass" holds the class name; each stored, writable published property becomes a child of
    // its name (data objects, lists and models nested as snapshots, string lists as their text), each
    // defined binary property a binary child. A list adds "ClassData" with "Item0", "Item1", ....
    // None does nothing.
    void StoreXOMObject(TXOMObject* object);
    void StoreXOMClass(TXOMClass* list);
    void StoreXOMModel(TXOMModel* model);
    // Raise "TcvElement.RestoreXOM... received wrong object as input" before changing anything when the
    // snapshot is of another class. A list is emptied and refilled with one new item per snapshot item.
    void RestoreXOMObject(TXOMObject* object);
    void RestoreXOMClass(TXOMClass* list);
    void RestoreXOMModel(TXOMModel* model);

protected:
    // "ValueData" (the value as a variant record) and "BinaryStream" (the binary content), always written.
    void DefineProperties(TFiler* filer) override;

private:
    friend class TcvElements;
    // Frees the children, the attributes, the binary content and the owned objects.
    void TearDown();
    // A plain element without an OnDestroyed handler: its list may free it without telling anyone.
    bool FreesQuietly() const;
    // The child reached by a name or a dotted path ("a.b"); never creates anything.
    TcvElement* FindPath(const std::string& name);
    void StoreProperties(TObject* object);
    void RestoreProperties(TObject* object);
    void SetSlot(int slot, void* value, bool isObject) {
        if (!value && !FRare) return;
        TRare& rare = Rare();
        rare.Data[slot] = value;
        rare.ObjectSlots = isObject ? (rare.ObjectSlots | (1u << slot)) : (rare.ObjectSlots & ~(1u << slot));
    }
    // Frees the binary content and the owned objects.
    void FreeRare();

    // What few elements of a tree use, made when first set: trees come by the million.
    struct TRare {
        TDataMemoryStream* BinaryValue = nullptr;
        void* Data[3] = {};
        TObject* OwnedData[2] = {};
        TcvElementEvent OnDestroyed;
        unsigned ObjectSlots = 0; // bit n: slot n holds an object
    };
    TRare& Rare() {
        if (!FRare) FRare = std::make_unique<TRare>();
        return *FRare;
    }

    Variant FValue;
    TcvElements* FElements = nullptr;
    TcvElements* FAttributes = nullptr;
    std::unique_ptr<TRare> FRare;
    bool FTypedXML = true;
    bool FSaveWithHeader = true;
    bool FUTF8Encoded = true;
    bool FAllowDuplicates = false;
};

class TcvElements : public TXOMClass {
    ZF_CLASS(TcvElements, TXOMClass)
public:
    explicit TcvElements(TPersistent* owner = nullptr, const std::string& name = "");
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    TcvElement* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;
    TcvElement* Add() override;
    // Plain elements leave without the per-item bookkeeping of the list when nothing can observe it (no
    // model, no UID index, no OnDestroyed): trees are freed by the million.
    void Clear() override;

    // The first element of that name; none when there is none.
    TcvElement* FindNamed(const std::string& name) const;
    // FindNamed; when not found and recursive, each element's children are searched the same way in list
    // order (a whole level before its children). Attributes are not searched.
    TcvElement* FindNamed2(const std::string& name, bool recursive) const;
    // The first element whose value as text (Null and Empty as "") equals value as text, ignoring case;
    // with recursive, an element's subtree is searched right after the element.
    TcvElement* FindValue(const Variant& value, bool recursive) const;
    // Adds every element whose value text equals value's text exactly (with recursive, in subtrees too);
    // true when any was added.
    bool EnumValues(const Variant& value, TList* list, bool recursive) const;
    // Index of the first element of that name, -1 when none.
    int IndexOf(const std::string& name) const;
    int IndexFor(const std::string& name) const { return IndexOf(name); }
    bool NameExists(const std::string& name) const { return IndexOf(name) != -1; }
    // Merges source into this list by name: missing elements are copied, found ones take the source's value;
    // either way their children and attributes are merged the same way.
    void Merge(TcvElements* source);

    // Sorts under the list lock by the sort texts of the named properties (comma text, dotted paths allowed).
    virtual void SortByProp(const std::string& names, bool descending);
    virtual void SortByProperties(const std::string& names, bool descending);

    // The text that orders a value: sign-prefixed zero-padded numbers, "T"/"F", or text padded to 254.
    static std::string SortText(const Variant& value);

private:
    // Of this class exactly, without a UID index or a model: its items may leave without the list's
    // per-item bookkeeping.
    bool Plain() const;
    // Asks for the memory of the lists below an element, a little before the clearing walk reaches it.
    static void FetchLists(TCollectionItem* item);

    std::vector<std::string> FSortProps; // only while sorting
};

// A model holding one element list.
class TcvElementModel : public TXOMModel {
    ZF_CLASS(TcvElementModel, TXOMModel)
public:
    explicit TcvElementModel(TComponent* owner = nullptr);
    ~TcvElementModel() override;
    TcvElements* Elements() const { return FElements; }
    void SetElements(TcvElements* value) { FElements->Assign(value); }

private:
    TcvElements* FElements = nullptr;
};

// Readers of outside text refuse trees nested deeper than this.
inline constexpr int MaxElementDepth = 256;

// "Error during XML reading", whatever failed.
ZF_DECLARE_EXCEPTION(EXMLReadError, Exception)
// A tag or attribute name that XML does not allow; nothing is written then.
ZF_DECLARE_EXCEPTION(EXMLWriteError, Exception)
ZF_DECLARE_EXCEPTION(EJSONReadError, Exception)
// A settings sidecar text too large or nested too deeply.
ZF_DECLARE_EXCEPTION(EDOPReadError, Exception)
inline constexpr int64_t MaxDOPTextSize = 16 * 1024 * 1024;

} // namespace zf
