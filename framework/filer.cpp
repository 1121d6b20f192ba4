// The value level of the filers: tags and payloads of the binary form, read and written one at a time.
#include "framework/filer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "rtl/class_cast.h"
#include "rtl/currency.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "rtl/variant.h"

namespace zf {

// Lets the object declare its own extra properties first, then adds "Strings" for a string list.
// The same call serves reading and writing: the filer picks the matching one of the two functions.
void TFiler::CallDefineProperties(TPersistent* instance, TFiler* filer) {
    instance->DefineProperties(filer);
    auto* strings = ClassCast<TStrings>(instance);
    if (!strings) return;
    filer->DefineProperty(
        "Strings",
        [strings](TReader* reader) {
            reader->ReadListBegin();
            strings->BeginUpdate();
            // The lines read replace the old ones instead of being added to them.
            strings->Clear();
            while (!reader->EndOfList()) strings->Add(reader->ReadString());
            strings->EndUpdate();
            reader->ReadListEnd();
        },
        [strings](TWriter* writer) {
            writer->WriteListBegin();
            for (int i = 0; i < strings->Count(); ++i) writer->WriteString(strings->Strings(i));
            writer->WriteListEnd();
        },
        strings->Count() > 0);
}

// WriteFloat and ReadExtended copy the first 10 bytes of a long double, which is the whole number
// only for this type.
static_assert(std::numeric_limits<long double>::digits == 64, "tag 5 needs the 80-bit extended type");

ZF_IMPLEMENT_CLASS(TFiler)
ZF_IMPLEMENT_CLASS(TWriter)
ZF_IMPLEMENT_CLASS(TReader)

namespace {

// Upper bound for what ReadBytes allocates ahead of the data, in bytes.
constexpr int64_t ReadChunk = 64 * 1024;

// For a known tag, or a value, that does not suit what the caller asked for. Being noreturn, it
// can end a switch without a return value.
[[noreturn]] void InvalidValue() {
    throw EReadError("Invalid value for property");
}
// For a byte that is no value tag at all.
[[noreturn]] void InvalidStream() {
    throw EReadError("Invalid stream format");
}

} // namespace

// Refusing a null stream here lets the other methods use FStream without a test.
TFiler::TFiler(TStream* stream) : FStream(stream) {
    if (!stream) throw EFilerError("Stream is nil");
}

// Counts one level of nesting in the caller's own counter. The count is taken back before the
// throw because no destructor runs for an object whose constructor failed.
TNestingGuard::TNestingGuard(int& depth) : FDepth(depth) {
    if (++FDepth > MaxValueNesting) {
        --FDepth;
        throw EReadError("Invalid stream format");
    }
}

// --- TWriter values ---------------------------------------------------------------------------------

void TWriter::WriteSignature() {
    Write(FilerSignature, sizeof FilerSignature);
}

void TWriter::WriteValue(TValueType value) {
    uint8_t b = value;
    Write(&b, 1);
}

// The length has one byte. Without the check a text of 256 bytes would get length 0, which in a
// set reads as the end.
void TWriter::WriteStr(const std::string& text) {
    if (text.size() > 255) throw EWriteError("Name too long for the component stream: \"" + text + "\"");
    uint8_t len = static_cast<uint8_t>(text.size());
    Write(&len, 1);
    Write(text.data(), len);
}

// Picks the smallest tag that holds the value: 127 takes two bytes with its tag, 128 takes three,
// 32768 takes five. ReadInt64 accepts any of these widths.
void TWriter::WriteInteger(int64_t value) {
    if (value >= -128 && value <= 127) {
        WriteValue(vaInt8);
        int8_t v = static_cast<int8_t>(value);
        Write(&v, 1);
    } else if (value >= -32768 && value <= 32767) {
        WriteValue(vaInt16);
        FStream->WriteWord(static_cast<uint16_t>(value));
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        WriteValue(vaInt32);
        FStream->WriteDWord(static_cast<uint32_t>(value));
    } else {
        WriteValue(vaInt64);
        FStream->WriteQWord(static_cast<uint64_t>(value));
    }
}

// Values up to INT32_MAX share the signed tags; 3000000000 is written as vaQWord although it would
// also fit vaInt64.
void TWriter::WriteUInt64(uint64_t value) {
    if (value <= INT32_MAX)
        WriteInteger(static_cast<int64_t>(value));
    else {
        WriteValue(vaQWord);
        FStream->WriteQWord(value);
    }
}

void TWriter::WriteFloat(long double value) {
    WriteValue(vaExtended);
    uint8_t bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &value, sizeof value);
    Write(bytes, 10); // sign, exponent and the 64-bit significand; the rest of a long double is padding
}

void TWriter::WriteSingle(float value) {
    WriteValue(vaSingle);
    uint32_t bits;
    // The bit pattern is copied, not converted, so the float comes back from ReadSingle unchanged.
    std::memcpy(&bits, &value, sizeof bits);
    FStream->WriteDWord(bits);
}

// scaledValue is the amount already multiplied by Currency::Scale, the form ReadCurrency returns.
void TWriter::WriteCurrency(int64_t scaledValue) {
    WriteValue(vaCurrency);
    FStream->WriteQWord(static_cast<uint64_t>(scaledValue));
}

void TWriter::WriteDate(double value) {
    WriteValue(vaDate);
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    FStream->WriteQWord(bits);
}

// The tag is the value; no payload follows.
void TWriter::WriteBoolean(bool value) {
    WriteValue(value ? vaTrue : vaFalse);
}

// These four names become bare tags whatever their case, so "true" comes back from ReadIdent as
// "True". Other names keep their spelling.
void TWriter::WriteIdent(const std::string& ident) {
    if (SameText(ident, "nil"))
        WriteValue(vaNil);
    else if (SameText(ident, "False"))
        WriteValue(vaFalse);
    else if (SameText(ident, "True"))
        WriteValue(vaTrue);
    else if (SameText(ident, "Null"))
        WriteValue(vaNull);
    else {
        WriteValue(vaIdent);
        WriteStr(ident);
    }
}

// 255 bytes still fit the one-byte length; from 256 on the tag changes and the length takes four
// bytes.
void TWriter::WriteString(const std::string& text) {
    if (text.size() <= 255) {
        WriteValue(vaString);
        uint8_t len = static_cast<uint8_t>(text.size());
        Write(&len, 1);
    } else {
        if (text.size() > UINT32_MAX) throw EWriteError("Stream write error");
        WriteValue(vaLString);
        FStream->WriteDWord(static_cast<uint32_t>(text.size()));
    }
    Write(text.data(), static_cast<int64_t>(text.size()));
}

// Writes the payload without a tag. The count is in 16-bit units, not bytes or characters: a
// character above U+FFFF counts as two.
void TWriter::WriteUtf16(const std::string& text) {
    std::u16string units = Utf8ToUtf16(text);
    if (units.size() > UINT32_MAX) throw EWriteError("Stream write error");
    FStream->WriteDWord(static_cast<uint32_t>(units.size()));
    std::string bytes(units.size() * 2, '\0');
    for (size_t i = 0; i < units.size(); ++i) {
        // Low byte first whatever the machine's own order, so "A" becomes 41h 00h; ReadUtf16Units
        // joins the bytes the same way.
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    Write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TWriter::WriteWideString(const std::string& text) {
    WriteValue(vaWString);
    WriteUtf16(text);
}

void TWriter::WriteUnicodeString(const std::string& text) {
    WriteValue(vaUString);
    WriteUtf16(text);
}

// Uses the four-byte length even for short text, as this tag has no short form.
void TWriter::WriteUTF8String(const std::string& text) {
    if (text.size() > UINT32_MAX) throw EWriteError("Stream write error");
    WriteValue(vaUTF8String);
    FStream->WriteDWord(static_cast<uint32_t>(text.size()));
    Write(text.data(), static_cast<int64_t>(text.size()));
}

void TWriter::WriteChar(char value) {
    WriteString(std::string(1, value));
}

void TWriter::WriteWideChar(char32_t value) {
    WriteWideString(Utf8Encode(value));
}

// The range is checked before the tag goes out, so a refused count leaves nothing in the stream.
void TWriter::WriteBinary(const void* data, int64_t count) {
    if (count < 0 || count > UINT32_MAX) throw EWriteError("Stream write error");
    WriteValue(vaBinary);
    FStream->WriteDWord(static_cast<uint32_t>(count));
    Write(data, count);
}

// Writes the name of every set bit, lowest first, and ends with an empty name. Bits 0 and 2 give
// two names and a zero byte.
void TWriter::WriteSet(uint64_t bits, const TEnumTypeInfo& elementType) {
    WriteValue(vaSet);
    for (int i = 0; i < 64; ++i)
        if ((bits >> i) & 1u) WriteStr(GetEnumName(elementType, i));
    WriteStr("");
}

void TWriter::WriteVariant(const Variant& value) {
    // Arrays and references are refused before a tag is written; the type switch below handles
    // plain values only.
    if (value.VType() & (varArray | varByRef))
        throw EWriteError("Unsupported property variant type " + std::to_string(value.VType()));
    switch (value.VType() & varTypeMask) {
    case varEmpty:
        // Empty and null get different tags so that ReadVariant can tell them apart again.
        WriteValue(vaNil);
        break;
    case varNull:
        WriteValue(vaNull);
        break;
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varInt64:
        WriteInteger(value.AsInt64());
        break;
    case varQWord:
        WriteUInt64(value.AsQWord());
        break;
    case varBoolean:
        WriteBoolean(value.AsBoolean());
        break;
    case varCurrency:
        WriteCurrency(value.AsCurrency().Raw());
        break;
    case varSingle:
        WriteSingle(static_cast<float>(value.AsDouble()));
        break;
    case varDouble:
        // A double goes out as an extended number, which holds every double exactly, so narrowing
        // it on reading loses nothing.
        WriteFloat(value.AsDouble());
        break;
    case varDate:
        WriteDate(value.AsDateTime());
        break;
    case varOleStr:
    case varString:
    case varUString:
        // All text kinds are written as UTF-16; which of the three it was is not kept, and
        // ReadVariant returns varOleStr.
        WriteWideString(value.AsString());
        break;
    default:
        throw EWriteError("Unsupported property variant type " + std::to_string(value.VType()));
    }
}

// --- TReader values ---------------------------------------------------------------------------------

int64_t TReader::Position() {
    // A peeked byte has left the stream but has not been consumed by the caller, so it is counted
    // back.
    return FStream->Position() - (FPeeked >= 0 ? 1 : 0);
}

void TReader::SetPosition(int64_t pos) {
    // The peeked byte belongs to the old position and would otherwise be delivered first at the
    // new one.
    FPeeked = -1;
    FStream->SetPosition(pos);
}

// Delivers the peeked byte first, then the rest from the stream: after a peek, a four-byte read
// takes one byte from FPeeked and three from FStream. Too few bytes raise EReadError.
void TReader::Read(void* buffer, int64_t count) {
    if (count <= 0) return;
    auto* out = static_cast<uint8_t*>(buffer);
    if (FPeeked >= 0) {
        *out++ = static_cast<uint8_t>(FPeeked);
        FPeeked = -1;
        --count;
    }
    if (count > 0 && FStream->Read(out, count) != count) throw EReadError("Stream read error");
}

std::string TReader::ReadBytes(uint64_t count) {
    // Refuse at once what a sized stream cannot hold, and never allocate ahead of the bytes that arrive.
    int64_t size = FStream->Size();
    // A negative size means the stream cannot tell, and the test is left out. The max keeps a
    // position past the end from turning into a huge unsigned remainder.
    if (size >= 0 && count > static_cast<uint64_t>(std::max<int64_t>(0, size - Position())))
        throw EReadError("Stream read error");
    std::string bytes;
    while (bytes.size() < count) {
        size_t old = bytes.size();
        // A count of 150000 grows the text by 65536, 65536 and 18928 bytes, so a false length
        // fails early on a stream of unknown size.
        size_t n = static_cast<size_t>(std::min<uint64_t>(count - old, ReadChunk));
        bytes.resize(old + n);
        Read(bytes.data() + old, static_cast<int64_t>(n));
    }
    return bytes;
}

// Moves the position when the size is known; otherwise reads the bytes into a scratch buffer and
// drops them.
void TReader::SkipBytes(uint64_t count) {
    int64_t size = FStream->Size();
    if (size >= 0) {
        if (count > static_cast<uint64_t>(std::max<int64_t>(0, size - Position())))
            throw EReadError("Stream read error");
        SetPosition(Position() + static_cast<int64_t>(count));
        return;
    }
    uint8_t buffer[4096];
    while (count > 0) {
        int64_t n = static_cast<int64_t>(std::min<uint64_t>(count, sizeof buffer));
        Read(buffer, n);
        count -= static_cast<uint64_t>(n);
    }
}

uint8_t TReader::ReadByte() {
    uint8_t b;
    Read(&b, 1);
    return b;
}

uint16_t TReader::ReadWord() {
    uint8_t b[2];
    Read(b, 2);
    // Low byte first: 34h 12h gives 1234h.
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t TReader::ReadDWord() {
    uint8_t b[4];
    Read(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint64_t TReader::ReadQWord() {
    // Two separate statements fix the order, low half first; within one expression the compiler
    // could call them either way round.
    uint64_t lo = ReadDWord();
    uint64_t hi = ReadDWord();
    return lo | hi << 32;
}

long double TReader::ReadExtended() {
    uint8_t bytes[sizeof(long double)] = {};
    Read(bytes, 10);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::u16string TReader::ReadUtf16Units() {
    // Held in 64 bits so that doubling cannot overflow: 80000000h units would come to 0 bytes in
    // 32 bits.
    uint64_t count = ReadDWord();
    // Reading comes before the units are allocated, so a false count fails here first.
    std::string bytes = ReadBytes(count * 2);
    std::u16string units(count, u'\0');
    for (size_t i = 0; i < count; ++i)
        units[i] = static_cast<char16_t>(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    return units;
}

void TReader::ReadSignature() {
    char sig[4];
    // Reads from FStream directly, past FPeeked, so no byte may be peeked when this is called.
    if (FStream->Read(sig, 4) != 4 || std::memcmp(sig, FilerSignature, 4) != 0)
        throw EReadError("Invalid stream format");
}

TComponentHeader TReader::ReadComponentHeader() {
    TComponentHeader header;
    uint8_t len = ReadByte();
    // Class names are shorter than F0h bytes, so such a byte is the prefix.
    if ((len & 0xF0) == 0xF0) {
        // The low four bits are the flags: F2h gives Flags 2, and the class name's length then
        // comes after the optional position.
        header.Flags = len & 0x0F;
        if (header.Flags & (1 << ffChildPos)) header.ChildPos = ReadInteger();
        len = ReadByte();
    }
    header.ClassName = ReadBytes(len);
    header.ObjectName = ReadStr();
    return header;
}

// Looks one byte ahead. FPeeked keeps it, with -1 for none, so repeated calls return the same byte
// until a read consumes it.
uint8_t TReader::PeekByte() {
    if (FPeeked < 0) {
        uint8_t b;
        if (FStream->Read(&b, 1) != 1) throw EReadError("Stream read error");
        FPeeked = b;
    }
    return static_cast<uint8_t>(FPeeked);
}

TValueType TReader::NextValue() {
    // vaQWord is the highest tag accepted, so a larger byte means the reader is not standing on a
    // value.
    if (PeekByte() > vaQWord) InvalidStream();
    return static_cast<TValueType>(FPeeked);
}

// Consumes the tag only; the payload is left for the caller to read or skip.
TValueType TReader::ReadValue() {
    TValueType v = NextValue();
    FPeeked = -1;
    return v;
}

void TReader::CheckValue(TValueType value) {
    // The comparison only peeks, so after a mismatch the value is still unread.
    if (NextValue() != value) InvalidValue();
    ReadValue();
}

std::string TReader::ReadStr() {
    return ReadBytes(ReadByte());
}

// Each case consumes the tag and then a payload of its width. The signed casts extend the sign:
// FFh after vaInt8 gives -1. Another tag raises the error and stays unread.
int64_t TReader::ReadInt64() {
    switch (NextValue()) {
    case vaInt8:
        ReadValue();
        return static_cast<int8_t>(ReadByte());
    case vaInt16:
        ReadValue();
        return static_cast<int16_t>(ReadWord());
    case vaInt32:
        ReadValue();
        return static_cast<int32_t>(ReadDWord());
    case vaInt64:
    case vaQWord:
        ReadValue();
        // A vaQWord above INT64_MAX comes back negative with the same bits; ReadVariant casts it
        // back.
        return static_cast<int64_t>(ReadQWord());
    default:
        InvalidValue();
    }
}

int64_t TReader::ReadInteger() {
    int64_t v = ReadInt64();
    // The value has been consumed by the time it is refused.
    if (v < INT32_MIN || v > INT32_MAX) InvalidValue();
    return v;
}

long double TReader::ReadFloat() {
    if (NextValue() == vaExtended) {
        ReadValue();
        return ReadExtended();
    }
    // Whole numbers are accepted for a float property too; tags that are neither extended nor
    // integer end in ReadInt64's error.
    return static_cast<long double>(ReadInt64());
}

float TReader::ReadSingle() {
    if (NextValue() != vaSingle) return static_cast<float>(ReadInt64());
    ReadValue();
    uint32_t bits = ReadDWord();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

int64_t TReader::ReadCurrency() {
    // An integer in the stream is a whole amount and still needs scaling, while a vaCurrency
    // payload is scaled already.
    if (NextValue() != vaCurrency) return ReadInt64() * Currency::Scale;
    ReadValue();
    return static_cast<int64_t>(ReadQWord());
}

double TReader::ReadDate() {
    if (NextValue() != vaDate) return static_cast<double>(ReadInt64());
    ReadValue();
    uint64_t bits = ReadQWord();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool TReader::ReadBoolean() {
    // ReadValue consumes the tag before it is judged, so a wrong one is gone when the error is
    // raised.
    switch (ReadValue()) {
    case vaTrue:
        return true;
    case vaFalse:
        return false;
    default:
        InvalidValue();
    }
}

// Turns the bare tags of WriteIdent back into names, so callers handle one form.
std::string TReader::ReadIdent() {
    switch (ReadValue()) {
    case vaIdent:
        return ReadStr();
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    case vaNil:
        return "nil";
    case vaNull:
        return "Null";
    default:
        InvalidValue();
    }
}

// Accepts every text tag, whichever writer was used; the tag decides whether the length has one
// byte or four and counts bytes or units.
std::string TReader::ReadString() {
    switch (ReadValue()) {
    case vaString:
        return ReadStr();
    case vaLString:
    case vaUTF8String:
        return ReadBytes(ReadDWord());
    case vaWString:
    case vaUString:
        return ReadUtf16();
    default:
        InvalidValue();
    }
}

char TReader::ReadChar() {
    std::string s = ReadString();
    // Counts bytes of UTF-8, so only a one-byte character passes.
    if (s.size() != 1) InvalidValue();
    return s[0];
}

char32_t TReader::ReadWideChar() {
    std::u16string units = Utf8ToUtf16(ReadString());
    // Counts UTF-16 units, so "é" passes although it has two bytes in UTF-8.
    if (units.size() != 1) InvalidValue();
    return units[0];
}

// Expects the vaSet tag to be consumed already. A repeated name sets the same bit again and
// changes nothing.
uint64_t TReader::ReadSetBody(const TEnumTypeInfo& elementType) {
    uint64_t bits = 0;
    for (;;) {
        std::string name = ReadStr();
        if (name.empty()) break;
        int value = GetEnumValue(elementType, name);
        // Only 0 to 63 have a bit in the result, and a shift by 64 or more would be undefined.
        if (value < 0 || value >= 64) InvalidValue();
        bits |= uint64_t(1) << value;
    }
    return bits;
}

void TReader::SkipSetBody() {
    // The condition does the work: it reads names until the empty one.
    while (!ReadStr().empty()) {
    }
}

void TReader::ReadBinary(TStream* stream) {
    CheckValue(vaBinary);
    // All bytes are read before the first is written, so a truncated value leaves the target
    // stream untouched.
    std::string bytes = ReadBytes(ReadDWord());
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TReader::ReadVariant(Variant& value) {
    TValueType tag = NextValue();
    switch (tag) {
    case vaNil:
        ReadValue();
        value = Unassigned();
        break;
    case vaNull:
        ReadValue();
        value = Null();
        break;
    case vaInt8:
    case vaInt16:
    case vaInt32:
        // These three tags carry at most 32 bits, so the cast loses nothing.
        value = static_cast<int32_t>(ReadInt64());
        break;
    case vaInt64:
        value = ReadInt64();
        break;
    case vaQWord:
        value = static_cast<uint64_t>(ReadInt64());
        break;
    case vaFalse:
    case vaTrue:
        value = ReadBoolean();
        break;
    case vaCurrency:
        value = Currency::FromRaw(ReadCurrency());
        break;
    case vaSingle:
        value = ReadSingle();
        break;
    case vaExtended:
        value = static_cast<double>(ReadFloat());
        break;
    case vaDate:
        value = VarFromDateTime(ReadDate());
        break;
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String:
    case vaUString:
        value = Variant::FromText(ReadString(), varOleStr);
        break;
    case vaIdent:
        value = Variant::FromText(ReadIdent(), varOleStr);
        break;
    default:
        // The value is skipped before the error, so a caller that catches it finds the reader at
        // the next value.
        SkipValue();
        throw EReadError("Unsupported property variant type " + std::to_string(static_cast<int>(tag)));
    }
}

// Consumes one whole value of any kind, nested ones included. Each case must take exactly its
// payload, or the next byte would be misread as a tag.
void TReader::SkipValue() {
    // Bounds the recursion: a stream nested too deeply ends in EReadError instead of using up the
    // stack.
    TNestingGuard guard(FNesting);
    switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        break;
    case vaList:
        // vaNull closes the list; the loop only peeks at it, and the call after the loop consumes
        // it.
        while (NextValue() != vaNull)
            SkipValue();
        ReadValue();
        break;
    case vaInt8:
        SkipBytes(1);
        break;
    case vaInt16:
        SkipBytes(2);
        break;
    case vaInt32:
    case vaSingle:
        SkipBytes(4);
        break;
    case vaExtended:
        SkipBytes(10);
        break;
    case vaString:
    case vaIdent:
        SkipBytes(ReadByte());
        break;
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        SkipBytes(ReadDWord());
        break;
    case vaWString:
    case vaUString:
        // Widened before doubling, for the same reason as in ReadUtf16Units.
        SkipBytes(uint64_t(ReadDWord()) * 2);
        break;
    case vaSet:
        SkipSetBody();
        break;
    case vaCollection:
        // Each item is an optional integer followed by a list of property paths and values; vaNull
        // in place of an item ends the collection.
        while (NextValue() != vaNull) {
            if (NextValue() != vaList) ReadInt64(); // an item's order value
            ReadListBegin();
            // The next byte is a name's length, not a value tag: names of 23 bytes or more are no tags.
            while (!EndOfList()) {
                SkipBytes(ReadByte()); // the property path
                SkipValue();
            }
            ReadListEnd();
        }
        ReadValue();
        break;
    case vaCurrency:
    case vaDate:
    case vaInt64:
    case vaQWord:
        SkipBytes(8);
        break;
    }
}

} // namespace zf
