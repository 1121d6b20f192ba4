#pragma once
// The kit's own text lists (popup box choices, memo lines, list items, translation tables): UTF-8 strings,
// each with an object reference the list never frees. TvxWideStrings builds names and values, the text form,
// searching, copying, streaming and files on a few primitives; TvxWideStringList is the array list with
// sorting, a duplicate policy and change events. Files and streams are UTF-16 with a byte-order mark; a
// stream without one is 8-bit text.

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/lists.h"
#include "rtl/persistent.h"

namespace zf {

class TStream;
class TStrings;

inline constexpr char32_t vxWideNull = 0x0000;
inline constexpr char32_t vxWideTabulator = 0x0009;
inline constexpr char32_t vxWideSpace = 0x0020;
inline constexpr char32_t vxWideCarriageReturn = 0x000D;
inline constexpr char32_t vxWideLineFeed = 0x000A;
inline constexpr char32_t vxWideVerticalTab = 0x000B;
inline constexpr char32_t vxWideFormFeed = 0x000C;
inline constexpr char32_t vxWideLineSeparator = 0x2028;
inline constexpr char32_t vxWideParagraphSeparator = 0x2029;
inline constexpr uint16_t BOM_LSB_FIRST = 0xFEFF; // the bytes FF FE
inline constexpr uint16_t BOM_MSB_FIRST = 0xFFFE; // the bytes FE FF

class TvxWideStrings : public TPersistent {
    ZF_CLASS(TvxWideStrings, TPersistent)
public:
    TvxWideStrings() = default;

    // --- primitives (a derived list supplies Get, GetCount, Insert, Delete and Clear) ---
    virtual int CompareStrings(const std::string& S1, const std::string& S2) const;
    virtual std::string Get(int Index) const = 0;
    virtual int GetCapacity() const { return GetCount(); }
    virtual int GetCount() const = 0;
    virtual TObject* GetObject(int) const { return nullptr; }
    virtual std::string GetTextStr() const;
    virtual void Put(int Index, const std::string& S);
    virtual void PutObject(int, TObject*) {}
    virtual void SetCapacity(int) {}
    // Splits at LF, VT, FF, CR (CR LF once), U+2028 and U+2029; a NUL ends the text.
    virtual void SetTextStr(const std::string& Value);
    virtual void SetUpdateState(bool) {}
    virtual int AddObject(const std::string& S, TObject* AObject);
    virtual void AddStrings(TStrings* Strings);
    virtual void AddStrings(TvxWideStrings* Strings);
    virtual void Exchange(int Index1, int Index2);
    virtual int IndexOf(const std::string& S) const;
    virtual int IndexOfName(const std::string& Name) const;
    virtual int IndexOfValue(const std::string& Value) const;
    virtual void Insert(int Index, const std::string& S) = 0;
    virtual void LoadFromFile(const std::string& FileName);
    virtual void LoadFromStream(TStream* Stream);
    virtual void Move(int CurIndex, int NewIndex);
    virtual void SaveToFile(const std::string& FileName);
    // 8-bit text, one line per string each followed by CR LF, no byte-order mark.
    virtual void SaveToAnsiFile(const std::string& FileName);
    // The bytes FF FE, then the text as UTF-16 little-endian.
    virtual void SaveToStream(TStream* Stream);
    virtual void Sort() {}
    virtual int Add(const std::string& S);
    virtual void Delete(int) {}
    virtual void Clear() {}

    void Assign(TPersistent* Source) override;
    void AssignTo(TPersistent* Dest) override;

    void Append(const std::string& S) { Add(S); }
    void InsertObject(int Index, const std::string& S, TObject* AObject);
    int IndexOfObject(TObject* AObject) const;
    // Same count and the same bytes at every index; objects are not compared.
    bool Equals(const TvxWideStrings* Other) const;
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    int Count() const { return GetCount(); }
    int Capacity() const { return GetCapacity(); }
    std::string Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const std::string& S) { Put(Index, S); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }
    std::string Names(int Index) const;
    // The whole rest of the line after "name=", however long.
    std::string Values(const std::string& Name) const;
    // An empty value deletes the line of the name.
    void SetValues(const std::string& Name, const std::string& Value);
    std::string Text() const { return GetTextStr(); }
    void SetText(const std::string& Value) { SetTextStr(Value); }

    bool CaseSensitive() const { return FCaseSensitive; }
    virtual void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
    bool Sorted() const { return FSorted; }
    virtual void SetSorted(bool Value) { FSorted = Value; }

protected:
    void DefineProperties(TFiler* Filer) override;

    int FUpdateCount = 0;
    bool FCaseSensitive = false;
    bool FSorted = false;
};

// Holds a list's change notice until the scope ends, so that filling it costs its owner one rebuild.
class TvxWideStringsUpdate {
public:
    explicit TvxWideStringsUpdate(TvxWideStrings* List) : FList(List) { FList->BeginUpdate(); }
    ~TvxWideStringsUpdate() { FList->EndUpdate(); }
    TvxWideStringsUpdate(const TvxWideStringsUpdate&) = delete;
    TvxWideStringsUpdate& operator=(const TvxWideStringsUpdate&) = delete;

private:
    TvxWideStrings* FList;
};

class TvxWideStringList : public TvxWideStrings {
    ZF_CLASS(TvxWideStringList, TvxWideStrings)
public:
    TvxWideStringList() = default;
    ~TvxWideStringList() override;

    std::string Get(int Index) const override;
    int GetCapacity() const override { return FCapacity; }
    int GetCount() const override { return static_cast<int>(FItems.size()); }
    TObject* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, TObject* AObject) override;
    void SetCapacity(int NewCapacity) override;
    void SetUpdateState(bool Updating) override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const std::string& S) const override;
    void Insert(int Index, const std::string& S) override;
    void Sort() override;
    // Sorted: the found place; dupIgnore answers the present index, dupError refuses with EStringListError.
    int Add(const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void SetSorted(bool Value) override;
    void SetCaseSensitive(bool Value) override;

    virtual void Changed();
    virtual void Changing();
    // Binary search of a sorted list; Index is where S is or would go.
    virtual bool Find(const std::string& S, int& Index) const;

    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnChanging() const { return FOnChanging; }
    void SetOnChanging(TNotifyEvent Value) { FOnChanging = std::move(Value); }

private:
    struct TItem {
        std::string S;
        TObject* Object = nullptr;
    };
    void InsertItem(int Index, const std::string& S);
    void QuickSort(int L, int R);
    void Grow();

    std::vector<TItem> FItems;
    int FCapacity = 0;
    TDuplicates FDuplicates = dupIgnore;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChanging;
};

} // namespace zf
