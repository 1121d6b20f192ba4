// The JSON text form of element trees. Reading takes the events of the JSON reader (framework/json_reader.h),
// which keeps every key in order, repeated ones included.

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "framework/element_text_common.h"
#include "framework/element_tree.h"
#include "framework/json_reader.h"
#include "framework/wide_file_stream.h"
#include "helpers/time_zones.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

// --- writing -----------------------------------------------------------------------------------------

void AppendString(std::string& out, std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    out += '"';
    for (char c : text) {
        switch (c) {
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '/': out += "\\/"; break;
        case '\\': out += "\\\\"; break;
        default:
            if (static_cast<unsigned char>(c) < 32) {
                out += "\\u00";
                out += hex[(c >> 4) & 15];
                out += hex[c & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Shortest text that reads back as the same double; whole numbers have no fraction part.
bool AppendFloat(std::string& out, double value) {
    if (!std::isfinite(value)) return false;
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
    return true;
}

// Appends the JSON form of element's value; false (and nothing appended) when it has none.
bool AppendValue(std::string& out, TcvElement* element) {
    if (element->IsBinary()) {
        AppendString(out, BinaryToBase64(element));
        return true;
    }
    const Variant& value = element->Value();
    switch (VarType(value)) {
    case varString:
    case varOleStr:
    case varUString: AppendString(out, value.AsString()); return true;
    case varBoolean: out += value.AsBoolean() ? "true" : "false"; return true;
    case varDate: return AppendFloat(out, DateTimeToUnixStamp(value.AsDateTime()));
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: out += IntToStr(value.AsInt64()); return true;
    case varQWord: out += UIntToStr(value.AsQWord()); return true;
    case varSingle:
    case varDouble:
    case varCurrency: return AppendFloat(out, value.AsDouble());
    default: return false;
    }
}

void AppendObject(std::string& out, TcvElement* element);

void Separate(std::string& out, bool& first) {
    if (!first) out += ',';
    first = false;
}

// The entry of an attribute or child: its value alone, or its object when it has children or attributes.
void AppendEntry(std::string& out, TcvElement* element, bool& first) {
    if (element->Count() == 0 && element->AttrCount() <= 0) {
        std::string value;
        if (!AppendValue(value, element)) return;
        Separate(out, first);
        AppendString(out, element->Name());
        out += ':';
        out += value;
        return;
    }
    Separate(out, first);
    AppendString(out, element->Name());
    out += ':';
    AppendObject(out, element);
}

void AppendObject(std::string& out, TcvElement* element) {
    out += '{';
    bool first = true;
    std::string value;
    if (AppendValue(value, element)) {
        Separate(out, first);
        AppendString(out, element->Name());
        out += ':';
        out += value;
    }
    if (element->AttrCount() > 0) {
        TcvElements* attributes = element->Attributes();
        Separate(out, first);
        out += "\"attributes\":{";
        bool firstAttribute = true;
        for (int i = 0; i < attributes->Count(); ++i) AppendEntry(out, attributes->Items(i), firstAttribute);
        out += '}';
    }
    for (int i = 0; i < element->Count(); ++i) AppendEntry(out, element->Elements()->Items(i), first);
    out += '}';
}

std::string JSONText(TcvElement* top) {
    if (top->Name().empty()) top->SetName("unnamed");
    std::string out = "{";
    AppendString(out, top->Name());
    out += ':';
    AppendObject(out, top);
    out += '}';
    return out;
}

// --- reading -----------------------------------------------------------------------------------------

// The characters of text taken as bytes and decoded as UTF-8; text itself when a character is beyond a
// byte or the bytes are no UTF-8.
std::string DecodeBytes(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    bool plain = true;
    for (size_t pos = 0; pos < text.size();) {
        TUtf8Char c = Utf8Decode(text, pos);
        if (c.CodePoint > 0xFF) return text;
        if (c.CodePoint >= 0x80) plain = false;
        bytes += static_cast<char>(c.CodePoint);
        pos += c.Size;
    }
    if (plain) return text;
    for (size_t pos = 0; pos < bytes.size();) {
        TUtf8Char c = Utf8Decode(bytes, pos);
        if (c.CodePoint == ReplacementChar && bytes.compare(pos, 3, "\xEF\xBF\xBD") != 0) return text;
        pos += c.Size;
    }
    return bytes;
}

// Builds the tree from the parser's events: objects map onto the element they belong to, arrays onto
// numbered children.
class TTreeBuilder {
public:
    TTreeBuilder(TcvElement* top, bool decodeUTF8) : FTop(top), FDecode(decodeUTF8) {}

    const std::string& Error() const { return FError; }

    bool Null() { return Value(zf::Null()); }
    bool Boolean(bool value) { return Value(Variant(value)); }
    bool Number(double value) { return Value(Variant(value)); }
    bool String(std::string_view value, bool ascii) {
        return Value(Variant::FromText(Text(value, ascii), varOleStr));
    }

    bool StartObject() {
        if (FFrames.empty()) {
            FFrames.push_back({FTop, false, 0, false, {}, {}, false});
            return true;
        }
        TcvElement* target = Target();
        if (!target) return false;
        return Push({target, false, 0, false, {}, {}, false});
    }
    // AddProp(name, Unassigned), with the children of the object indexed so that wide objects do not make
    // every key search all the keys before it.
    bool Key(std::string_view name, bool ascii) {
        TFrame& frame = FFrames.back();
        std::string text = Text(name, ascii);
        if (frame.Element->AllowDuplicates()) {
            FPending = frame.Element->AddProp(text, Unassigned());
            return true;
        }
        FPending = frame.Find(text);
        if (FPending) {
            FPending->SetValue(Unassigned());
        } else {
            FPending = NewChild(frame.Element, text);
            if (frame.Indexed) frame.Remember(FPending);
        }
        return true;
    }
    bool EndObject() {
        FFrames.pop_back();
        return true;
    }
    bool StartArray() {
        if (FFrames.empty()) return Fail("the JSON text is not an object");
        TcvElement* target = Target();
        if (!target) return false;
        return Push({target, true, 0, target->Count() == 0, {}, {}, false});
    }
    bool EndArray() {
        FFrames.pop_back();
        return true;
    }

private:
    struct TFrame {
        TcvElement* Element;
        bool IsArray;
        int Index;
        bool WasEmpty; // an array of an element without children appends its items without looking them up
        // Children by ASCII-lower-cased name (names of ASCII only), and those with other names: two ASCII
        // names are equal ignoring case exactly when their lower-cased forms are.
        std::unordered_map<std::string, TcvElement*> Ascii;
        std::vector<TcvElement*> Others;
        bool Indexed = false;
        static constexpr int kLinearCount = 16;

        // The first child that AnsiSameText finds equal to name.
        TcvElement* Find(const std::string& name) {
            // A few children are looked through faster than they are indexed.
            if (!Indexed && Element->Count() <= kLinearCount) return Element->FindProp(name);
            if (!Indexed) {
                for (int i = 0; i < Element->Count(); ++i) Remember(Element->Elements()->Items(i));
                Indexed = true;
            }
            if (!IsAscii(name)) return Element->FindProp(name);
            if (auto it = Ascii.find(LowerCase(name)); it != Ascii.end()) return it->second;
            for (TcvElement* e : Others)
                if (AnsiSameText(e->Name(), name)) return e;
            return nullptr;
        }
        void Remember(TcvElement* child) {
            if (IsAscii(child->Name()))
                Ascii.emplace(LowerCase(child->Name()), child);
            else
                Others.push_back(child);
        }
        static bool IsAscii(const std::string& text) {
            for (char c : text)
                if (static_cast<unsigned char>(c) >= 0x80) return false;
            return true;
        }
    };

    // Plain ASCII needs no decoding.
    std::string Text(std::string_view value, bool ascii) const {
        return FDecode && !ascii ? DecodeBytes(std::string(value)) : std::string(value);
    }

    bool Fail(const std::string& message) {
        FError = message;
        return false;
    }

    bool Push(TFrame frame) {
        if (static_cast<int>(FFrames.size()) >= MaxElementDepth)
            return Fail("the JSON text is nested too deeply");
        FFrames.push_back(std::move(frame));
        return true;
    }

    // The element that the next value belongs to: the child of the last key, or a new array item.
    TcvElement* Target() {
        if (FFrames.empty()) {
            Fail("the JSON text is not an object");
            return nullptr;
        }
        TFrame& frame = FFrames.back();
        if (!frame.IsArray) return FPending;
        TcvElement* holder = frame.Element;
        ++frame.Index;
        if (holder->AllowDuplicates()) {
            TcvElement* item = holder->AddProp(holder->Name(), Unassigned());
            item->SetAttr("index", Variant(static_cast<int32_t>(frame.Index)));
            return item;
        }
        std::string name = "element" + std::to_string(frame.Index);
        return frame.WasEmpty ? NewChild(holder, name) : holder->AddProp(name, Unassigned());
    }

    bool Value(Variant value) {
        TcvElement* target = Target();
        if (!target) return false;
        target->SetValue(std::move(value));
        return true;
    }

    TcvElement* FTop;
    bool FDecode;
    std::vector<TFrame> FFrames;
    TcvElement* FPending = nullptr;
    std::string FError;
};

} // namespace

// --- TcvElement: JSON ------------------------------------------------------------------------------

void TcvElement::SaveAsJSON(TStream* stream) {
    std::string text = JSONText(this);
    stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TcvElement::SaveAsJSONString(std::string& text) { text = JSONText(this); }

void TcvElement::DoLoadFromJSON(const std::string& text, bool decodeUTF8) {
    Reset();
    if (text.empty()) return;
    SetName("JSONcontainer");
    TTreeBuilder builder(this, decodeUTF8);
    bool parsed = false;
    std::string message;
    try {
        TJsonReader reader(text, builder, MaxElementDepth + 1);
        parsed = reader.Read();
        message = builder.Error().empty() ? reader.Error() : builder.Error();
    } catch (const std::exception& e) {
        message = e.what();
    }
    if (!parsed) {
        Reset();
        SetName("JSONcontainer");
        if (message.empty()) message = "no JSON object";
        throw EJSONReadError("Error during JSON reading: " + message);
    }
}

void TcvElement::LoadFromJSONStream(TStream* stream) {
    stream->SetPosition(0);
    int64_t size = stream->Size();
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) stream->ReadBuffer(bytes.data(), size);
    // Each byte is one character, as an 8-bit text widened.
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char b : bytes) Utf8Append(text, b);
    DoLoadFromJSON(text, true);
}

void TcvElement::LoadFromJSONFile(const std::string& fileName) {
    auto file = MakeOwned<TTntFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromJSONStream(file.get());
}

} // namespace zf
