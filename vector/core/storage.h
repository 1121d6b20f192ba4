#pragma once
// TvxStorage: a small named-value store. Each name holds a TvxStorageItem with a Boolean, integer, float,
// text or binary value; the store saves as the component stream of an object of class "Root" whose
// properties are the items, and as its text form in files.

#include <cstdint>
#include <string>

#include "rtl/persistent.h"

namespace zf {

class TMemoryStream;
class TReader;
class TStream;
class TStringList;
class TWriter;

class TvxStorageItem : public TPersistent {
    ZF_CLASS(TvxStorageItem, TPersistent)
public:
    TvxStorageItem() = default;
    ~TvxStorageItem() override;

    // The component-stream value tag the item holds (0 for an item never set). Reading a value never
    // converts: each As... answers its own field whatever the tag says.
    int32_t ValueType() const { return FValueType; }
    bool AsBool() const { return FValueType == 9; }
    void SetAsBool(bool Value) { FValueType = Value ? 9 : 8; }
    int32_t AsInteger() const { return FIntegerValue; }
    void SetAsInteger(int32_t Value);
    float AsFloat() const { return FFloatValue; }
    void SetAsFloat(float Value);
    const std::string& AsString() const { return FStringValue; }
    void SetAsString(const std::string& Value);
    // Makes the item binary; the stream is made on first use.
    TMemoryStream* AsStream();

    // The next value of the reader, by its tag; a tag the item cannot hold raises EReadError.
    void ReadItem(TReader* Reader);
    // The value in the encoding of its tag.
    void WriteItem(TWriter* Writer);

private:
    int32_t FValueType = 0;
    std::string FStringValue;
    float FFloatValue = 0;
    int32_t FIntegerValue = 0;
    TMemoryStream* FStream = nullptr; // owned
};

class TvxStorage : public TPersistent {
    ZF_CLASS(TvxStorage, TPersistent)
public:
    TvxStorage();
    ~TvxStorage() override;

    // The item of that name; a name not stored yet gets a new empty item at the end.
    TvxStorageItem* Values(const std::string& Name);
    int Count() const;
    std::string Names(int Index) const;

    // Items never set are left out: they have no value to write.
    void SaveToStream(TStream* Stream);
    // Items read overwrite those of the same name; the others stay. Items read before an error stay too.
    void LoadFromStream(TStream* Stream);
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);

private:
    TStringList* FNames = nullptr; // owned, with the items as owned objects
};

} // namespace zf
