// Binary form to text form: one pass over the values, writing lines as it goes.
#include "framework/component_text.h"

#include <cmath>
#include <cstdio>

#include "framework/filer.h"
#include "rtl/utf8.h"

namespace zf {

std::string ComponentFloatText(long double value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "+Inf";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.16Le", value); // "-1.5000000000000000e+00"
    std::string s = buffer;
    size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    int exponent = std::stoi(s.substr(e + 1));
    if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + tail;
}

namespace {

constexpr const char* LineEnd = "\r\n";

class TBinaryToText {
public:
    TBinaryToText(TStream* input, TStream* output) : FReader(input), FOutput(output) {}

    void Run() {
        FReader.ReadSignature();
        ConvertObject("");
    }

private:
    void Out(const std::string& s) { FOutput->WriteBuffer(s.data(), static_cast<int64_t>(s.size())); }
    void OutLn(const std::string& s) { Out(s + LineEnd); }

    void ConvertObject(const std::string& indent) {
        TNestingGuard guard(FNesting);
        TComponentHeader header = FReader.ReadComponentHeader();
        std::string line = indent;
        line += header.Flags & (1 << ffInherited) ? "inherited "
                : header.Flags & (1 << ffInline)  ? "inline "
                                                  : "object ";
        if (!header.ObjectName.empty()) line += header.ObjectName + ": ";
        line += header.ClassName;
        if (header.Flags & (1 << ffChildPos)) {
            line += '[';
            line += std::to_string(header.ChildPos);
            line += ']';
        }
        OutLn(line);
        while (!FReader.EndOfList())
            ConvertProperty(indent + "  ");
        FReader.ReadValue();
        while (!FReader.EndOfList())
            ConvertObject(indent + "  ");
        FReader.ReadValue();
        OutLn(indent + "end");
    }

    void ConvertProperty(const std::string& indent) {
        std::string path = FReader.ReadStr();
        Out(indent + path + " = ");
        ConvertValue(indent);
    }

    // Writes the value that starts on the current line (of a property or list element with the given
    // indentation) and ends that line.
    void ConvertValue(const std::string& indent) {
        TNestingGuard guard(FNesting);
        TValueType tag = FReader.NextValue();
        switch (tag) {
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            OutLn(std::to_string(FReader.ReadInt64()));
            break;
        case vaExtended:
            OutLn(ComponentFloatText(FReader.ReadFloat()));
            break;
        case vaIdent:
            OutLn(FReader.ReadIdent());
            break;
        case vaFalse:
            FReader.ReadValue();
            OutLn("False");
            break;
        case vaTrue:
            FReader.ReadValue();
            OutLn("True");
            break;
        case vaNil:
            FReader.ReadValue();
            OutLn("nil");
            break;
        case vaNull:
            FReader.ReadValue();
            OutLn("Null");
            break;
        case vaString:
            FReader.ReadValue();
            OutLn(QuotedBytes(FReader.ReadStr()));
            break;
        case vaLString:
            FReader.ReadValue();
            OutLn(QuotedBytes(FReader.ReadBytes(FReader.ReadDWord())));
            break;
        case vaWString:
        case vaUString: {
            FReader.ReadValue();
            std::u16string units = FReader.ReadUtf16Units();
            OutLn(QuotedCodes(std::u32string(units.begin(), units.end())));
            break;
        }
        case vaUTF8String:
            FReader.ReadValue();
            OutLn(QuotedCodes(Utf8ToUtf32(FReader.ReadBytes(FReader.ReadDWord()))));
            break;
        case vaSet: {
            FReader.ReadValue();
            std::string text = "[";
            for (std::string name; !(name = FReader.ReadStr()).empty();) {
                if (text.size() > 1) text += ", ";
                text += name;
            }
            OutLn(text + "]");
            break;
        }
        case vaList:
            FReader.ReadValue();
            if (FReader.EndOfList()) {
                Out("(");
            } else {
                OutLn("(");
                while (!FReader.EndOfList()) {
                    Out(indent + "  ");
                    ConvertValue(indent + "  ");
                }
            }
            FReader.ReadValue();
            OutLn(indent + ")");
            break;
        case vaBinary:
            ConvertBinary(indent);
            break;
        case vaCollection:
            ConvertCollection(indent);
            break;
        case vaSingle:
        case vaCurrency:
        case vaDate:
        case vaQWord:
            throw EReadError("Invalid property type from streamed property: " +
                             std::to_string(static_cast<int>(tag)));
        }
    }

    void ConvertBinary(const std::string& indent) {
        FReader.ReadValue();
        uint32_t count = FReader.ReadDWord();
        OutLn("{");
        static const char* hex = "0123456789ABCDEF";
        for (uint32_t done = 0; done < count;) {
            std::string bytes = FReader.ReadBytes(std::min<uint32_t>(32, count - done));
            std::string line = indent + "  ";
            for (unsigned char b : bytes) {
                line += hex[b >> 4];
                line += hex[b & 15];
            }
            OutLn(line);
            done += static_cast<uint32_t>(bytes.size());
        }
        OutLn(indent + "}");
    }

    void ConvertCollection(const std::string& indent) {
        FReader.ReadValue();
        Out("<");
        while (!FReader.EndOfList()) {
            OutLn(indent);
            std::string line = indent + "  item";
            if (FReader.NextValue() != vaList) {
                line += '[';
                line += std::to_string(FReader.ReadInteger());
                line += ']';
            }
            OutLn(line);
            FReader.ReadListBegin();
            while (!FReader.EndOfList())
                ConvertProperty(indent + "    ");
            FReader.ReadValue();
            Out(indent + "  end");
        }
        FReader.ReadValue();
        OutLn(">");
    }

    // Printable ASCII in quotes (a quote doubled), everything else as #code; '' for an empty text.
    static std::string QuotedCodes(const std::u32string& codes) {
        if (codes.empty()) return "''";
        std::string text;
        bool inQuotes = false;
        for (char32_t c : codes) {
            if (c >= 32 && c <= 126) {
                if (!inQuotes) text += '\'';
                inQuotes = true;
                text += static_cast<char>(c);
                if (c == '\'') text += '\'';
            } else {
                if (inQuotes) text += '\'';
                inQuotes = false;
                text += '#' + std::to_string(static_cast<uint32_t>(c));
            }
        }
        if (inQuotes) text += '\'';
        return text;
    }
    static std::string QuotedBytes(const std::string& bytes) {
        return QuotedCodes(
            std::u32string(reinterpret_cast<const unsigned char*>(bytes.data()),
                           reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size()));
    }

    TReader FReader;
    TStream* FOutput;
    int FNesting = 0;
};

} // namespace

void ComponentBinaryToText(TStream* input, TStream* output) {
    TBinaryToText(input, output).Run();
}

} // namespace zf
