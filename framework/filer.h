#pragma once
// The component stream's filers: TReader and TWriter carry published properties, collections and defined
// properties between objects and the binary "TPF0" form, one value (a tag and its payload) at a time.
//
// Texts: in memory every text is UTF-8. Wide and unicode texts (tags 18, 21) are UTF-16LE on disk.
// Ansi texts (tags 6, 7, 12, names, set elements) are single-byte on disk: we store our UTF-8 bytes as they
// are, so a text read back is byte for byte what was written, and a non-ASCII ansi text from elsewhere
// arrives as its raw bytes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/component.h"
#include "rtl/streams.h"
#include "rtl/typinfo.h"
#include "rtl/utf8.h"

namespace zf {

class TCollection;
class TMemoryStream;
class TReader;
class TWriter;
class Variant;

// The value tags of the binary form.
enum TValueType : uint8_t {
    vaNull,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64,
    vaUTF8String,
    vaUString,
    vaQWord
};
ZF_ENUM_NAMES(TValueType, "vaNull", "vaList", "vaInt8", "vaInt16", "vaInt32", "vaExtended", "vaString",
              "vaIdent", "vaFalse", "vaTrue", "vaBinary", "vaSet", "vaLString", "vaNil", "vaCollection",
              "vaSingle", "vaCurrency", "vaDate", "vaWString", "vaInt64", "vaUTF8String", "vaUString",
              "vaQWord")

inline constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

// Flags of the optional prefix byte of a component record (F0h or-ed with them).
enum TFilerFlag { ffInherited, ffChildPos, ffInline };

// Nested lists and collections deeper than this are rejected as malformed input.
inline constexpr int MaxValueNesting = 256;

// The start of a component record: the optional prefix, the class name and the object name.
struct TComponentHeader {
    int Flags = 0; // bits of TFilerFlag
    int64_t ChildPos = 0;
    std::string ClassName;
    std::string ObjectName;
};

using TReaderProc = std::function<void(TReader* reader)>;
using TWriterProc = std::function<void(TWriter* writer)>;
using TStreamProc = std::function<void(TStream* stream)>;

class TFiler : public TObject {
    ZF_CLASS(TFiler, TObject)
public:
    explicit TFiler(TStream* stream);

    TStream* Stream() const { return FStream; }
    TComponent* Root() const { return FRoot; }
    void SetRoot(TComponent* root) { FRoot = root; }

    // Called by a class's DefineProperties: a plain defined property reads and writes its value through the
    // filer; a binary one reads from and writes to a memory stream. hasData false: not written.
    virtual void DefineProperty(const std::string& name, const TReaderProc& readData,
                                const TWriterProc& writeData, bool hasData) = 0;
    virtual void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                                      const TStreamProc& writeData, bool hasData) = 0;

protected:
    // TPersistent::DefineProperties is protected; filers reach it through this. A string list keeps its
    // lines in the defined property "Strings", as the runtime's own string lists do.
    static void CallDefineProperties(TPersistent* instance, TFiler* filer);

    TStream* FStream;
    TComponent* FRoot = nullptr;
};

class TWriter : public TFiler {
    ZF_CLASS(TWriter, TFiler)
public:
    using TFiler::TFiler;

    // Writes "TPF0" and the root with its properties and children.
    void WriteRootComponent(TComponent* root);
    // One component record (prefix, class and name, properties, children), without the signature.
    void WriteComponent(TComponent* component);
    // The property records of one object: published properties, then defined properties.
    void WriteProperties(TPersistent* instance);
    void WriteCollection(TCollection* collection);

    void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                              const TStreamProc& writeData, bool hasData) override;

    // --- values ---
    void WriteSignature();
    void WriteValue(TValueType value);
    // A length byte and the bytes (names, identifiers, set elements); raises EWriteError beyond 255 bytes.
    void WriteStr(const std::string& text);
    // The smallest of tags 2, 3, 4, 19.
    void WriteInteger(int64_t value);
    // Tags 2, 3, 4 while the value fits a signed 32-bit integer, else 22.
    void WriteUInt64(uint64_t value);
    void WriteFloat(long double value); // tag 5, 80-bit extended
    void WriteSingle(float value);
    void WriteCurrency(int64_t scaledValue);
    void WriteDate(double value);
    void WriteBoolean(bool value);
    void WriteIdent(const std::string& ident);        // True, False, nil and Null become their own tags
    void WriteString(const std::string& text);        // tag 6 below 256 bytes, else 12
    void WriteWideString(const std::string& text);    // tag 18
    void WriteUnicodeString(const std::string& text); // tag 21
    void WriteUTF8String(const std::string& text);    // tag 20
    void WriteChar(char value);
    void WriteWideChar(char32_t value);
    void WriteBinary(const void* data, int64_t count);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    // Tag 11 with the names of the bits set; elementType gives the names.
    void WriteSet(uint64_t bits, const TEnumTypeInfo& elementType);
    // The value writer: raises EWriteError "Unsupported property variant type %d" for types without a tag.
    void WriteVariant(const Variant& value);
    void Write(const void* buffer, int64_t count) { FStream->WriteBuffer(buffer, count); }

private:
    void WriteProperty(TPersistent* instance, PPropInfo prop);
    void WritePropName(const std::string& name);
    void WriteUtf16(const std::string& text);

    std::string FPropPath;
};

class TReader : public TFiler {
    ZF_CLASS(TReader, TFiler)
public:
    using TFiler::TFiler;

    // Reads a root written by TWriter into root (or, for nullptr, into a new instance of the streamed class
    // found in the class registry) and returns it.
    TComponent* ReadRootComponent(TComponent* root);
    // One property record into instance (a component, a sub-object, a collection item).
    void ReadProperty(TPersistent* instance);
    void ReadCollection(TCollection* collection);

    void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                              const TStreamProc& writeData, bool hasData) override;

    // --- values ---
    // Raises EReadError "Invalid stream format" when the stream does not begin with "TPF0".
    void ReadSignature();
    TComponentHeader ReadComponentHeader();
    // The next tag without consuming it.
    TValueType NextValue();
    uint8_t PeekByte();
    // Reads a tag; one outside the table raises EReadError.
    TValueType ReadValue();
    // Raises EReadError "Invalid value for property" when the next tag is not the expected one.
    void CheckValue(TValueType value);
    // Looks at the next byte without taking it or checking it as a value tag: at the end of a list of
    // properties that byte is the length of the next property name, which may be any number.
    bool EndOfList() { return PeekByte() == vaNull; }
    void ReadListBegin() { CheckValue(vaList); }
    void ReadListEnd() { CheckValue(vaNull); }

    std::string ReadStr();   // a length byte and the bytes
    int64_t ReadInteger();   // tags 2, 3, 4 (and 19, 22 when the value fits 32 bits)
    int64_t ReadInt64();     // tags 2, 3, 4, 19, 22
    long double ReadFloat(); // tag 5 or an integer tag
    float ReadSingle();
    int64_t ReadCurrency(); // scaled by 10 000
    double ReadDate();
    bool ReadBoolean();
    // An identifier (tag 7); tags 8, 9, 13 and 0 give "False", "True", "nil" and "Null".
    std::string ReadIdent();
    // Any text tag (6, 12, 18, 20, 21) as UTF-8.
    std::string ReadString();
    std::string ReadWideString() { return ReadString(); }
    char ReadChar();
    char32_t ReadWideChar();
    // Reads the payload of a set (the tag already read) against elementType.
    uint64_t ReadSetBody(const TEnumTypeInfo& elementType);
    // A value of the binary form as a variant (integers, floats, texts, booleans, nil, Null ...).
    void ReadVariant(Variant& value);
    // Tag 10 and its bytes into stream (appended at its position).
    void ReadBinary(TStream* stream);
    void SkipValue();

    // Payload parts; all raise EReadError "Stream read error" when the stream ends early. Lengths are never
    // trusted for allocation: bytes are taken in bounded chunks as they arrive.
    void Read(void* buffer, int64_t count);
    std::string ReadBytes(uint64_t count);
    uint8_t ReadByte();
    uint16_t ReadWord();
    uint32_t ReadDWord();
    uint64_t ReadQWord();
    long double ReadExtended();
    std::u16string ReadUtf16Units(); // a 32-bit count of code units and the units
    std::string ReadUtf16() { return Utf16ToUtf8(ReadUtf16Units()); }

    // The position of the next byte to be read.
    int64_t Position();
    void SetPosition(int64_t pos);

protected:
    // Called with the message of a failed property record; true drops the error and reading goes on after
    // the record. The plain reader forgives nothing.
    virtual bool Error(const std::string& message) {
        (void)message;
        return false;
    }

private:
    void ReadPropValue(TPersistent* instance, PPropInfo prop);
    void ReadComponentRecord(TComponent* component);
    void ReadChildComponent(TComponent* owner);
    TComponent* FindReference(const std::string& path);
    void SkipSetBody();
    void SkipBytes(uint64_t count);
    [[noreturn]] void PropertyError();

    int FPeeked = -1;
    int FNesting = 0;
    std::string FPropName;
    bool FCanHandleExcepts = false;
    std::vector<TComponent*> FLoaded;
};

// Writes a root component at the stream's position.
void WriteComponent(TStream* stream, TComponent* root);
// Reads a root from the stream's position into instance (nullptr: a new one of the streamed class) without
// forgiving any error; returns the component read.
TComponent* ReadComponent(TStream* stream, TComponent* instance);

// A nesting guard for the recursive readers of outside input.
class TNestingGuard {
public:
    explicit TNestingGuard(int& depth);
    ~TNestingGuard() { --FDepth; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
    int& FDepth;
};

} // namespace zf
