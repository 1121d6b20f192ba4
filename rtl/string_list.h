#pragma once
// TStrings, the abstract list of texts with attached objects, and TStringList, its stored, optionally sorted
// form. Both follow the runtime: name=value access, delimited and comma text with its quoting, text split on
// line breaks, change notifications bracketed by BeginUpdate/EndUpdate, and loading and saving as text files.

#include <functional>
#include <string>
#include <vector>

#include "rtl/block_list.h"
#include "rtl/lists.h"
#include "rtl/persistent.h"

namespace zf {

class TStream;

class TStrings : public TPersistent {
    ZF_CLASS(TStrings, TPersistent)
public:
    TStrings();

    // --- the list itself; index errors raise EStringListError "List index (i) out of bounds" ---
    virtual int Count() const = 0;
    virtual std::string Strings(int index) const = 0;
    // The base replaces the item by deleting and inserting it again, keeping its object.
    virtual void SetStrings(int index, const std::string& s);
    // Objects are never owned by TStrings (TStringList can own them); the base stores none.
    virtual TObject* Objects(int index) const;
    virtual void SetObjects(int index, TObject* obj);
    virtual int Capacity() const { return Count(); }
    virtual void SetCapacity(int) {}

    virtual int Add(const std::string& s);
    virtual int AddObject(const std::string& s, TObject* obj);
    void Append(const std::string& s) { Add(s); }
    // Adds "name<separator>value".
    TStrings* AddPair(const std::string& name, const std::string& value, TObject* obj = nullptr);
    virtual void Insert(int index, const std::string& s) = 0;
    void InsertObject(int index, const std::string& s, TObject* obj);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(int index1, int index2);
    // Moves an item with its object to newIndex (its index after the move).
    virtual void Move(int curIndex, int newIndex);
    void AddStrings(const TStrings* strings, bool clearFirst = false);
    void AddStrings(const std::vector<std::string>& strings, bool clearFirst = false);
    // Copies another TStrings' items, objects and text settings; other sources go to TPersistent.
    void Assign(TPersistent* source) override;
    // Same count and the same texts in the same order (compared exactly); objects are not compared.
    bool Equals(const TStrings* strings) const;
    std::vector<std::string> ToStringArray() const;

    // --- searching; texts compare as CompareStrings does (ignoring case in the base) ---
    virtual int IndexOf(const std::string& s) const;
    virtual int IndexOfName(const std::string& name) const;
    int IndexOfObject(const TObject* obj) const;

    // --- name=value items ---
    // An item without separator has no name, and its whole text is its value.
    std::string Names(int index) const;
    // The value of the first item of that name; "" when there is none.
    std::string Values(const std::string& name) const;
    // Sets the value of the first item of that name, adding "name=value" when there is none;
    // an empty value deletes the item.
    void SetValues(const std::string& name, const std::string& value);
    std::string ValueFromIndex(int index) const;
    // An empty value deletes the item; index -1 adds a new item with an empty name.
    void SetValueFromIndex(int index, const std::string& value);
    void GetNameValue(int index, std::string& name, std::string& value) const;
    // The part before the separator; "" when there is none.
    std::string ExtractName(const std::string& s) const;
    char NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(char c) { FNameValueSeparator = c; }

    // --- delimited text ---
    // Items joined with Delimiter. An item is quoted (QuoteChar doubled inside) when it holds the delimiter,
    // the quote character or, unless StrictDelimiter, a control character or space; a single empty item
    // gives two quote characters. QuoteChar '\0' never quotes.
    std::string DelimitedText() const;
    // Splits at Delimiter; quoted parts may hold anything. Unless StrictDelimiter, spaces and control
    // characters also separate items and are dropped around them.
    void SetDelimitedText(const std::string& text);
    void AddDelimitedText(const std::string& text);
    // DelimitedText with ',' and '"' (and, when reading, StrictDelimiter off).
    std::string CommaText() const;
    void SetCommaText(const std::string& text);
    void AddCommaText(const std::string& text);
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char c) { FDelimiter = c; }
    char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char c) { FQuoteChar = c; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool v) { FStrictDelimiter = v; }
    // Quotes every item in DelimitedText.
    bool AlwaysQuote() const { return FAlwaysQuote; }
    void SetAlwaysQuote(bool v) { FAlwaysQuote = v; }

    // --- text ---
    // Items each followed by LineBreak (the last one only when TrailingLineBreak).
    std::string Text() const;
    // With the platform's LineBreak ("\n") it splits at CR, LF and CR LF; with another LineBreak only at
    // that. A final line break adds no empty item.
    void SetText(const std::string& text);
    void AddText(const std::string& text);
    const std::string& LineBreak() const { return FLineBreak; }
    void SetLineBreak(const std::string& s) { FLineBreak = s; }
    bool TrailingLineBreak() const { return FTrailingLineBreak; }
    void SetTrailingLineBreak(bool v) { FTrailingLineBreak = v; }

    // --- files: read as UTF-8 (with or without BOM) or as UTF-16 LE/BE with BOM; written as UTF-8 ---
    // Reads from the stream's position to its end.
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const std::string& fileName);
    void SaveToStream(TStream* stream) const;
    void SaveToFile(const std::string& fileName) const;
    // Saving starts with the UTF-8 byte order mark.
    bool WriteBOM() const { return FWriteBOM; }
    void SetWriteBOM(bool v) { FWriteBOM = v; }

    // Whether texts compare with the Unicode routines (AnsiCompareText...) or the ASCII ones.
    bool UseLocale() const { return FUseLocale; }
    void SetUseLocale(bool v) { FUseLocale = v; }

    // --- updates: notifications are held back between the outermost BeginUpdate and EndUpdate ---
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

protected:
    // <0, 0, >0; the base ignores case.
    virtual int CompareStrings(const std::string& s1, const std::string& s2) const;
    // Called when the outermost update starts (true) and ends (false).
    virtual void SetUpdateState(bool updating) { (void)updating; }
    [[noreturn]] void Error(const std::string& message) const;
    [[noreturn]] void IndexError(int index) const;

private:
    void DoSetDelimitedText(const std::string& text, bool clear, bool strict, char quote, char delimiter);
    std::string DoGetDelimitedText(char quote, char delimiter, bool strict) const;
    void DoSetText(const std::string& text, bool clear);

    char FNameValueSeparator = '=';
    char FDelimiter = ',';
    char FQuoteChar = '"';
    bool FStrictDelimiter = false;
    bool FAlwaysQuote = false;
    bool FTrailingLineBreak = true;
    bool FWriteBOM = false;
    bool FUseLocale = true;
    std::string FLineBreak;
    int FUpdateCount = 0;
};

class TStringList;
// <0, 0, >0 as the item at index1 sorts before, with or after the one at index2.
using TStringListSortCompare = std::function<int(TStringList* list, int index1, int index2)>;

class TStringList : public TStrings {
    ZF_CLASS(TStringList, TStrings)
public:
    TStringList() = default;
    explicit TStringList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
    ~TStringList() override;

    int Count() const override { return static_cast<int>(FList.size()); }
    std::string Strings(int index) const override;
    // Raises EStringListError "Operation not allowed on sorted list" on a sorted list.
    void SetStrings(int index, const std::string& s) override;
    TObject* Objects(int index) const override;
    // Replaces the object without freeing the old one, even when the list owns its objects.
    void SetObjects(int index, TObject* obj) override;
    int Capacity() const override { return FCapacity; }
    // A capacity below Count deletes the items past it.
    void SetCapacity(int capacity) override;

    // On a sorted list the text goes to its sorted place; an equal text already there is returned
    // (dupIgnore), raises EStringListError "String list does not allow duplicates" (dupError), or the new one
    // goes before it (dupAccept).
    int Add(const std::string& s) override;
    // Inserts text and object in one change; an equal text that is kept (dupIgnore) keeps its own object.
    int AddObject(const std::string& s, TObject* obj) override;
    // Raises EStringListError "Operation not allowed on sorted list" on a sorted list.
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    // Allowed on a sorted list although it may break the order, as in the runtime.
    void Exchange(int index1, int index2) override;
    // Raises EStringListError "Operation not allowed on sorted list" on a sorted list; both indexes are
    // checked before anything moves.
    void Move(int curIndex, int newIndex) override;

    // Binary search of a sorted list: true when found, with index at a match (the first one when
    // duplicates are accepted) or where s would be inserted. Raises EListError on an unsorted list.
    bool Find(const std::string& s, int& index) const;
    int IndexOf(const std::string& s) const override;
    // Stable; does nothing on a list kept sorted.
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& compare);

    bool Sorted() const { return FSorted; }
    // Turning sorting on sorts the list; existing duplicates stay.
    void SetSorted(bool v);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates v) { FDuplicates = v; }
    bool CaseSensitive() const { return FCaseSensitive; }
    // Re-sorts a sorted list.
    void SetCaseSensitive(bool v);
    // Delete, Clear and the destructor free the objects of an owning list.
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool v) { FOwnsObjects = v; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }
    const TNotifyEvent& OnChanging() const { return FOnChanging; }
    void SetOnChanging(TNotifyEvent e) { FOnChanging = std::move(e); }

protected:
    // Fire OnChanging / OnChange unless an update is under way.
    virtual void Changing();
    virtual void Changed();
    void SetUpdateState(bool updating) override;
    int CompareStrings(const std::string& s1, const std::string& s2) const override;
    virtual void InsertItem(int index, const std::string& s, TObject* obj);

private:
    struct TStringItem {
        std::string FString;
        TObject* FObject = nullptr;
    };
    void CheckIndex(int index) const;
    void Grow();
    void SortWith(const TStringListSortCompare& compare);
    static int CompareItems(TStringList* list, int index1, int index2);
    // Frees the objects of items from index `from` on (for an owning list) and removes those items.
    void Truncate(int from);

    // In blocks: a delete or insert in the middle of a long list moves one block, not the tail.
    TBlockList<TStringItem> FList;
    int FCapacity = 0;
    TDuplicates FDuplicates = dupIgnore;
    bool FSorted = false;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChanging;
};

} // namespace zf
