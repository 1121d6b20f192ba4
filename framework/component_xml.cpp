/*
 * Converts a component stream from its binary form to XML and back. Going out, one pass over a
 * reader turns each object into an element named after its class and each value into an element
 * whose type attribute names the binary kind. Coming back, libxml2 builds a tree and a second
 * walker writes the binary form from it, choosing the kind by that attribute. The two directions
 * meet in the type names, the hex encoding and the texts of numbers and dates, so a change on one
 * side needs its match on the other. Both limit their nesting depth.
 */
#include "framework/component_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "framework/component_text.h"
#include "helpers/bit_routines.h"
#include "rtl/date_format.h"
#include "rtl/streams.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TWriterCracker)

void TWriterCracker::WritePrefix(int flags, int64_t childPos) {
    // Without flags no byte is written at all. The position goes out directly behind the prefix
    // and only when its bit is set, so flags and childPos must be given together.
    if (!flags) return;
    const uint8_t prefix = static_cast<uint8_t>(0xF0 | flags);
    Write(&prefix, 1);
    if (flags & (1 << ffChildPos)) WriteInteger(childPos);
}

namespace {

constexpr const char* CRLF = "\r\n";
constexpr int64_t MillisecondsPerDay = 86400000;
constexpr double DateDelta = 693593; // days from 0001-01-01 to 1899-12-30

// ConvertValue in TXMLToBinary compares against these names, so they are part of the file format.
// vaFalse and vaTrue share one because the element's text tells them apart.
const char* TypeName(TValueType kind) {
    switch (kind) {
    case vaNull: return "null";
    case vaList: return "list";
    case vaInt8: return "shortint";
    case vaInt16: return "smallint";
    case vaInt32: return "longint";
    case vaExtended: return "float";
    case vaString: return "string";
    case vaIdent: return "identifier";
    case vaFalse:
    case vaTrue: return "boolean";
    case vaBinary: return "binary";
    case vaSet: return "set";
    case vaLString: return "longstring";
    case vaNil: return "nil";
    case vaCollection: return "collection";
    case vaSingle: return "single";
    case vaCurrency: return "currency";
    case vaDate: return "date";
    case vaWString: return "widestring";
    case vaInt64: return "int64";
    case vaUTF8String: return "utf8string";
    case vaUString: return "unicodestring";
    case vaQWord: return "qword";
    }
    return "unknown";
}

// XML 1.0 carries no control character but these three.
bool Carriable(char32_t c) {
    return c >= 32 || c == 9 || c == 10 || c == 13;
}

std::string Escaped(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // A numeric reference keeps a carriage return, which an XML parser would otherwise
            // fold into a line feed.
            if (c < 32)
                out += "&#" + std::to_string(static_cast<unsigned>(c)) + ";";
            else
                out += Utf32ToUtf8(std::u32string(1, c));
        }
    }
    return out;
}

// The shortest text of up to maxDigits significant digits that reads back as value.
template <class T>
std::string FloatText(T value, int minDigits, int maxDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buffer[64];
    // For the single 16777216, seven digits give 1.677722e+07, which reads back as 16777220; eight
    // give 16777216 and the loop stops. When no shorter text fits, the one with maxDigits remains
    // in the buffer.
    for (int digits = minDigits; digits <= maxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*Lg", digits, static_cast<long double>(value));
        if (static_cast<T>(std::strtold(buffer, nullptr)) == value) break;
    }
    return buffer;
}

std::string CurrencyText(int64_t scaled) {
    const bool negative = scaled < 0;
    // Negating as unsigned also works for the lowest int64, whose magnitude has no signed form.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    std::string text = std::to_string(magnitude / 10000);
    if (const uint64_t fraction = magnitude % 10000) {
        std::string digits = std::to_string(fraction);
        // The amount counts ten-thousandths. For 10050 the fraction is 50, padded to 0050 and cut
        // to 005, which gives 1.005.
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return negative ? "-" + text : text;
}

// Civil date of a day number counted from 0001-01-01 (day 0), proleptic Gregorian.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    // Shift to the algorithm's era based on 0000-03-01.
    int64_t z = days + 306;
    // Floor division, so that days before the era's start get era -1 and not 0. An era is 400
    // years or 146097 days, and doe is the day within it, 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365: one per 1460 days, none at a century of
    // 36524 days, one again on the era's last day.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Years run from March here, so the leap day comes last and the month lengths follow a pattern
    // of 153 days per five months. Day 0 shows it: z and doy are 306, mp is 10, and the result is
    // day 1, month 1, year 1.
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// The reverse of CivilFromDays. For 1899-12-30 the era is 4, yoe 299 and doy 304, so doe is 109511
// and the result is 584388 + 109511 - 306 = 693593, the value of DateDelta.
int64_t DaysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;
}

// A date-time as 1899-12-30-based days, as ISO 8601 text with milliseconds when they are not 0; a value
// that this text would not bring back exactly gets its exact number after a "#". A value that is no date of
// the years 1 to 9999 (no number, or days beyond them) is its number alone after the "#".
double IsoToDate(int year, int month, int day, int64_t milliseconds) {
    // For 1899-12-29 06:00 days is -1 and time 0.25, which gives -1.25 and not -0.75.
    const double days = static_cast<double>(DaysFromCivil(year, month, day)) - DateDelta;
    const double time = static_cast<double>(milliseconds) / MillisecondsPerDay;
    // As the runtime combines them: a time before 1899-12-30 is subtracted from the day.
    return days >= 0 ? days + time : days - time;
}

std::string DateText(double value) {
    constexpr double FirstDay = -693593, LastDay = 2958465; // 0001-01-01 and 9999-12-31
    // Written as a negated range test so that NaN, which fails both comparisons, takes this way
    // too.
    if (!(value > FirstDay - 1 && value < LastDay + 1)) return FloatText(value, 17, 17).insert(0, 1, '#');
    const double whole = std::trunc(value);
    const int64_t ms = std::llround(std::fabs(value - whole) * MillisecondsPerDay);
    int year = 0, month = 0, day = 0;
    CivilFromDays(static_cast<int64_t>(whole + DateDelta), year, month, day);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day,
                  static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                  static_cast<int>(ms / 1000 % 60));
    std::string text = buffer;
    if (ms % 1000) {
        std::snprintf(buffer, sizeof buffer, ".%03d", static_cast<int>(ms % 1000));
        text += buffer;
    }
    // The value -0.25 shows why the check is needed: day 0 at 06:00 reads back as 0.25, so the
    // text becomes 1899-12-30T06:00:00#-0.25. A time that rounds up to a full day would print as
    // hour 24 and gets its number for that reason. DateOf uses only the number when there is one.
    if (ms >= MillisecondsPerDay || IsoToDate(year, month, day, ms) != value) text += "#" + FloatText(value, 17, 17);
    return text;
}

// Counts the levels of objects and values: deeper than MaxValueNesting raises E.
template <class E>
struct TNest {
    // E is the error type of the direction: EReadError for binary input, EParserError for XML.
    // Each guard lives as long as one Convert or Element call, so the counter follows the
    // recursion.
    explicit TNest(int& depth) : Depth(depth) {
        if (++Depth > MaxValueNesting) throw E("Nesting too deep");
    }
    ~TNest() { --Depth; }
    int& Depth;
};

class TBinaryToXML {
public:
    TBinaryToXML(TStream* input, TStream* output) : FReader(input), FOutput(output) {}

    void Run() {
        FReader.ReadSignature();
        Out(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + CRLF);
        ConvertObject(0);
    }

private:
    void Out(const std::string& s) { FOutput->WriteBuffer(s.data(), static_cast<int64_t>(s.size())); }
    static std::string Indent(int level) { return std::string(2 * static_cast<size_t>(level), ' '); }

    void ConvertObject(int level) {
        TNest<EReadError> guard(FNesting);
        const TComponentHeader header = FReader.ReadComponentHeader();
        std::string line = Indent(level) + "<" + header.ClassName + " ";
        if (!header.ObjectName.empty()) line += "name=\"" + header.ObjectName + "\" ";
        line += "type=\"";
        line += header.Flags & (1 << ffInherited) ? "inherited" : header.Flags & (1 << ffInline) ? "inline" : "object";
        line += "\"";
        if (header.Flags & (1 << ffChildPos)) line += " order=\"" + std::to_string(header.ChildPos) + "\"";
        Out(line + ">" + CRLF);
        while (!FReader.EndOfList())
            ConvertProperty(level + 1);
        // EndOfList only looks at what comes next, so each loop is followed by a ReadValue that
        // takes the end marker. Without it the next read would start on the marker.
        FReader.ReadValue();
        while (!FReader.EndOfList())
            ConvertObject(level + 1);
        FReader.ReadValue();
        Out(Indent(level) + "</" + header.ClassName + ">" + CRLF);
    }

    void ConvertProperty(int level) {
        const std::string name = FReader.ReadStr();
        Element(level, name);
    }

    // <name type="..."[ encoding="hex"]>value</name> at the level, with its line end.
    void Element(int level, const std::string& name) {
        TNest<EReadError> guard(FNesting);
        // NextValue only peeks. ReadInt64, ReadSingle, ReadCurrency, ReadDate and ReadIdent take
        // the kind byte themselves, whereas the cases that start with ReadValue take it there
        // because the calls after it read bare data. A new case has to follow one of the two ways
        // or the stream goes out of step.
        const TValueType kind = FReader.NextValue();
        std::string value;
        std::string extra;
        switch (kind) {
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            value = std::to_string(FReader.ReadInt64());
            break;
        case vaQWord:
            FReader.ReadValue();
            value = std::to_string(FReader.ReadQWord());
            break;
        case vaExtended:
            FReader.ReadValue();
            value = FloatText(FReader.ReadExtended(), 15, 21);
            break;
        case vaSingle:
            value = FloatText(FReader.ReadSingle(), 7, 9);
            break;
        case vaCurrency:
            value = CurrencyText(FReader.ReadCurrency());
            break;
        case vaDate:
            value = DateText(FReader.ReadDate());
            break;
        case vaNull:
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil:
            value = FReader.ReadIdent();
            break;
        case vaString:
        case vaLString: {
            FReader.ReadValue();
            const std::string bytes =
                kind == vaString ? FReader.ReadStr() : FReader.ReadBytes(FReader.ReadDWord());
            // Each byte is one character from 0 to 255. Where char is signed, byte E9 widens to
            // FFFFFFE9, and the loop cuts it back to E9.
            std::u32string chars(bytes.begin(), bytes.end());
            for (char32_t& c : chars)
                c = static_cast<unsigned char>(c);
            Text(chars, bytes, value, extra);
            break;
        }
        case vaWString:
        case vaUString: {
            FReader.ReadValue();
            const std::u16string units = FReader.ReadUtf16Units();
            const std::string utf8 = Utf16ToUtf8(units);
            std::string raw(reinterpret_cast<const char*>(units.data()), units.size() * 2);
            // A lone surrogate does not survive the way through UTF-8 and back, so such a text is
            // written as the hex of its UTF-16 units in the machine's byte order.
            if (Utf8ToUtf16(utf8) != units)
                HexText(raw, value, extra);
            else
                Text(Utf8ToUtf32(utf8), raw, value, extra);
            break;
        }
        case vaUTF8String: {
            FReader.ReadValue();
            const std::string bytes = FReader.ReadBytes(FReader.ReadDWord());
            if (!IsValidUtf8(bytes))
                HexText(bytes, value, extra);
            else
                Text(Utf8ToUtf32(bytes), bytes, value, extra);
            break;
        }
        case vaSet: {
            FReader.ReadValue();
            value.assign(1, '[');
            // Members a and b give [a, b]; an empty string ends them in the stream, and a set
            // without members gives [].
            for (std::string member; !(member = FReader.ReadStr()).empty();) {
                if (value.size() > 1) value += ", ";
                value += member;
            }
            value += "]";
            break;
        }
        case vaBinary: {
            FReader.ReadValue();
            const uint32_t count = FReader.ReadDWord();
            const std::string bytes = FReader.ReadBytes(count);
            // A longer block is split into lines of 32 bytes, 64 digits, which is the most
            // HexBytes accepts per line. Forty bytes give a line of 64 and one of 16 digits.
            if (count < 32) {
                value = StrToHex(bytes);
            } else {
                for (uint32_t at = 0; at < count; at += 32)
                    value += CRLF + StrToHex(bytes.substr(at, 32));
                value += CRLF;
            }
            break;
        }
        case vaList:
            FReader.ReadValue();
            Out(Indent(level) + "<" + name + " type=\"list\">" + CRLF);
            // Elements of a list have no names in the stream, so they are called after the list:
            // X.item, and X.item.item within a nested one. The way back ignores these names.
            while (!FReader.EndOfList())
                Element(level + 1, name + ".item");
            FReader.ReadValue();
            Out(Indent(level) + "</" + name + ">" + CRLF);
            return;
        case vaCollection:
            FReader.ReadValue();
            Out(Indent(level) + "<" + name + " type=\"collection\">" + CRLF);
            while (!FReader.EndOfList()) {
                std::string open = "<" + name + ".item";
                // An item's list marker may have an order number in front; anything but vaList at
                // this place is read as that number.
                if (FReader.NextValue() != vaList) open += " order=\"" + std::to_string(FReader.ReadInteger()) + "\"";
                Out(open + ">" + CRLF);
                FReader.ReadListBegin();
                while (!FReader.EndOfList())
                    ConvertProperty(level + 2);
                FReader.ReadValue();
                Out("</" + name + ".item>" + CRLF);
            }
            FReader.ReadValue();
            Out(Indent(level) + "</" + name + ">" + CRLF);
            return;
        }
        Out(Indent(level) + "<" + name + " type=\"" + TypeName(kind) + "\"" + extra + ">" + value + "</" + name + ">" +
            CRLF);
    }

    // One character that XML cannot carry sends the whole value to hex, taken from raw and not
    // from chars, so that the exact stored bytes come back.
    static void Text(const std::u32string& chars, const std::string& raw, std::string& value, std::string& extra) {
        for (char32_t c : chars)
            if (!Carriable(c)) return HexText(raw, value, extra);
        value = Escaped(chars);
    }
    static void HexText(const std::string& raw, std::string& value, std::string& extra) {
        value = StrToHex(raw);
        extra = " encoding=\"hex\"";
    }

    TReader FReader;
    TStream* FOutput;
    int FNesting = 0;
};

// --- XML to binary ---

std::string Attribute(xmlNode* node, const char* name, bool& present) {
    // xmlGetProp returns a copy that the caller frees. A null means the attribute is absent, which
    // present reports separately from an empty one; the other overload reads both as empty.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    present = value != nullptr;
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

std::string Attribute(xmlNode* node, const char* name) {
    bool present = false;
    return Attribute(node, name, present);
}

std::string Name(xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// A value is the text of its element's first child.
std::string FirstText(xmlNode* node, bool& present) {
    // An empty element has no child, so present is false and the text empty. A first child that is
    // itself an element does not count either, and its content is dropped.
    present = false;
    if (!node->children) return {};
    xmlChar* content = xmlNodeGetContent(node->children);
    present = content != nullptr && (node->children->type == XML_TEXT_NODE || node->children->type == XML_CDATA_SECTION_NODE);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    if (!present) text.clear();
    return text;
}

[[noreturn]] void Invalid(xmlNode* node, const std::string& why) {
    throw EParserError("Invalid property value: " + why + " (element " + Name(node) + ", line " +
                       std::to_string(xmlGetLineNo(node)) + ")");
}

int64_t IntegerOf(xmlNode* node, const std::string& text) {
    const std::string t = Trim(text);
    int64_t value = 0;
    // from_chars stops at the first character that does not fit, so end is compared with the end
    // of the text: "12a" is refused like an empty text or a number beyond int64.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) Invalid(node, "\"" + text + "\" is no integer");
    return value;
}

long double FloatOf(xmlNode* node, const std::string& text) {
    const std::string t = Trim(text);
    if (t == "NaN") return NAN;
    if (t == "INF") return INFINITY;
    if (t == "-INF") return -INFINITY;
    char* end = nullptr;
    const long double value = std::strtold(t.c_str(), &end);
    // strtold reads hexadecimal floats as well; a text with x or p is refused so that those do not
    // pass.
    if (t.empty() || end != t.c_str() + t.size() || t.find_first_of("xXpP") != std::string::npos)
        Invalid(node, "\"" + text + "\" is no number");
    return value;
}

int64_t CurrencyOf(xmlNode* node, const std::string& text) {
    std::string t = Trim(text);
    const bool negative = !t.empty() && t[0] == '-';
    // The sign is set aside first, or "-0.5" would lose it, since its whole part is 0.
    if (negative) t.erase(0, 1);
    const size_t dot = t.find('.');
    std::string whole = t.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : t.substr(dot + 1);
    if (whole.empty() || fraction.size() > 4 || whole.find_first_not_of("0123456789") != std::string::npos ||
        fraction.find_first_not_of("0123456789") != std::string::npos)
        Invalid(node, "\"" + text + "\" is no currency");
    // Pads on the right: the 25 of "1.25" becomes 2500, and the result is 12500. A fifth decimal
    // was refused above and is not rounded away.
    fraction.resize(4, '0');
    const int64_t scaled = IntegerOf(node, whole) * 10000 + IntegerOf(node, fraction);
    return negative ? -scaled : scaled;
}

double DateOf(xmlNode* node, const std::string& text) {
    const std::string t = Trim(text);
    // The number after "#" is exact, so the date in front of it is not even read.
    if (const size_t hash = t.find('#'); hash != std::string::npos)
        return static_cast<double>(FloatOf(node, t.substr(hash + 1)));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0, used = 0;
    // %n stores how many characters were used and does not count as a field, so six means that the
    // six numbers were read. A text of another shape, or with a field out of range, falls through
    // to TryStrToDateTime.
    if (std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) == 6 &&
        month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 && minute < 60 && second < 60) {
        if (static_cast<size_t>(used) < t.size()) {
            int more = 0;
            // Behind the seconds only a point and milliseconds may follow; the lengths are
            // compared so that trailing text is refused.
            if (std::sscanf(t.c_str() + used, ".%3d%n", &ms, &more) != 1 || static_cast<size_t>(used + more) != t.size())
                Invalid(node, "\"" + text + "\" is no date");
        }
        return IsoToDate(year, month, day, ((hour * 60 + minute) * 60 + second) * int64_t{1000} + ms);
    }
    // The locale's date and time text of older files.
    TDateTime value = 0;
    if (!TryStrToDateTime(t, value)) Invalid(node, "\"" + text + "\" is no date");
    return value;
}

std::string HexBytes(xmlNode* node, const std::string& text) {
    std::string bytes;
    int lineDigits = 0;
    int high = -1;
    for (char c : Trim(text)) {
        if (c == '\t' || c == '\r' || c == ' ') continue;
        if (c == '\n') {
            // A byte's two digits must stand on one line; blanks between digits are skipped and do
            // not count towards the line's 64.
            if (high >= 0) Invalid(node, "odd number of hexadecimal digits");
            lineDigits = 0;
            continue;
        }
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) Invalid(node, "not a hexadecimal digit");
        if (++lineDigits > 64) Invalid(node, "a hexadecimal line longer than 64 digits");
        if (high < 0) {
            high = digit;
        } else {
            bytes += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    if (high >= 0) Invalid(node, "odd number of hexadecimal digits");
    return bytes;
}

class TXMLToBinary {
public:
    explicit TXMLToBinary(TStream* output) : FWriter(output) {}

    void Run(xmlNode* root) {
        FWriter.WriteSignature();
        ConvertObject(root);
    }

private:
    // Sorts a child node three ways: an object, an element with another type, which ConvertObject
    // takes as a property, or something to skip, such as white space or an element without a type.
    static bool IsObject(xmlNode* node, bool& isElementWithType) {
        isElementWithType = false;
        if (node->type != XML_ELEMENT_NODE) return false;
        bool present = false;
        const std::string type = Attribute(node, "type", present);
        isElementWithType = present;
        return present && (type == "object" || type == "inline" || type == "inherited");
    }

    void ConvertObject(xmlNode* node) {
        TNest<EParserError> guard(FNesting);
        bool hasOrder = false;
        const std::string type = Attribute(node, "type");
        const std::string order = Attribute(node, "order", hasOrder);
        int flags = 0;
        if (type == "inherited") flags |= 1 << ffInherited;
        if (type == "inline") flags |= 1 << ffInline;
        // -1 stands for no position; a negative order attribute is treated the same and sets no
        // flag.
        int64_t position = -1;
        if (hasOrder) position = IntegerOf(node, order);
        if (position >= 0) flags |= 1 << ffChildPos;
        FWriter.WritePrefix(flags, position);
        FWriter.WriteStr(Name(node));
        FWriter.WriteStr(Attribute(node, "name"));
        // Two passes over the same children, because the binary form has the properties before the
        // child objects while the XML may mix them. Within each group the document order stays.
        for (xmlNode* child = node->children; child; child = child->next) {
            bool typed = false;
            if (!IsObject(child, typed) && typed) {
                FWriter.WriteStr(Name(child));
                ConvertValue(child);
            }
        }
        FWriter.WriteListEnd();
        for (xmlNode* child = node->children; child; child = child->next) {
            bool typed = false;
            if (IsObject(child, typed)) ConvertObject(child);
        }
        FWriter.WriteListEnd();
    }

    void ConvertValue(xmlNode* node) {
        TNest<EParserError> guard(FNesting);
        const std::string type = LowerCase(Attribute(node, "type"));
        const bool hex = Attribute(node, "encoding") == "hex";
        bool hasText = false;
        const std::string text = FirstText(node, hasText);
        if (type == "shortint" || type == "smallint" || type == "longint" || type == "int64") {
            // The four integer names are equal here: WriteInteger gets only the number, and the
            // name in the element is not passed on.
            FWriter.WriteInteger(IntegerOf(node, text));
        } else if (type == "qword") {
            const std::string t = Trim(text);
            uint64_t value = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
            if (t.empty() || ec != std::errc() || end != t.data() + t.size()) Invalid(node, "no unsigned number");
            FWriter.WriteValue(vaQWord);
            FWriter.Write(&value, 8);
        } else if (type == "float") {
            FWriter.WriteFloat(FloatOf(node, text));
        } else if (type == "single") {
            FWriter.WriteSingle(static_cast<float>(FloatOf(node, text)));
        } else if (type == "currency") {
            FWriter.WriteCurrency(CurrencyOf(node, text));
        } else if (type == "date") {
            FWriter.WriteDate(DateOf(node, text));
        } else if (type == "string" || type == "longstring") {
            std::string bytes;
            if (hex) {
                bytes = HexBytes(node, text);
            } else {
                for (char32_t c : Utf8ToUtf32(text)) {
                    if (c > 255) {
                        // A character no 8-bit string holds: a UTF-8 string, as the writer does.
                        FWriter.WriteUTF8String(text);
                        return;
                    }
                    bytes += static_cast<char>(c);
                }
            }
            // The short kind is used for at most 255 bytes, so a longer text marked "string"
            // changes to the long kind with a 32-bit count.
            if (type == "string" && bytes.size() < 256) {
                FWriter.WriteValue(vaString);
                FWriter.WriteStr(bytes);
            } else {
                FWriter.WriteValue(vaLString);
                const uint32_t count = static_cast<uint32_t>(bytes.size());
                FWriter.Write(&count, 4);
                FWriter.Write(bytes.data(), count);
            }
        } else if (type == "widestring" || type == "unicodestring") {
            std::u16string units;
            if (hex) {
                const std::string raw = HexBytes(node, text);
                if (raw.size() % 2) Invalid(node, "odd number of bytes in a wide string");
                units.resize(raw.size() / 2);
                std::memcpy(units.data(), raw.data(), raw.size());
            } else {
                units = Utf8ToUtf16(text);
            }
            FWriter.WriteValue(type == "widestring" ? vaWString : vaUString);
            // The count is in UTF-16 units, while Write takes bytes, twice as many.
            const uint32_t count = static_cast<uint32_t>(units.size());
            FWriter.Write(&count, 4);
            FWriter.Write(units.data(), static_cast<int64_t>(units.size()) * 2);
        } else if (type == "utf8string") {
            const std::string bytes = hex ? HexBytes(node, text) : text;
            FWriter.WriteValue(vaUTF8String);
            const uint32_t count = static_cast<uint32_t>(bytes.size());
            FWriter.Write(&count, 4);
            FWriter.Write(bytes.data(), count);
        } else if (type == "set") {
            FWriter.WriteValue(vaSet);
            std::string inner = Trim(text);
            if (inner.size() < 2 || inner.front() != '[' || inner.back() != ']') Invalid(node, "no set");
            inner = Trim(inner.substr(1, inner.size() - 2));
            if (!inner.empty()) {
                size_t start = 0;
                for (;;) {
                    const size_t comma = inner.find(',', start);
                    // For the last member comma is npos and the computed length is huge; substr
                    // cuts it to what is left.
                    const std::string member = Trim(inner.substr(start, comma - start));
                    // An empty member would be written as the empty string that ends the set, and
                    // the members behind it would be misread.
                    if (member.empty()) Invalid(node, "an empty set member");
                    FWriter.WriteStr(member);
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
            }
            FWriter.WriteStr("");
        } else if (type == "list") {
            FWriter.WriteListBegin();
            for (xmlNode* child = node->children; child; child = child->next)
                if (child->type == XML_ELEMENT_NODE) ConvertValue(child);
            FWriter.WriteListEnd();
        } else if (type == "collection") {
            FWriter.WriteValue(vaCollection);
            for (xmlNode* item = node->children; item; item = item->next) {
                if (item->type != XML_ELEMENT_NODE) continue;
                bool hasOrder = false;
                const std::string order = Attribute(item, "order", hasOrder);
                // The order number has to come before the list marker, where TBinaryToXML looks
                // for it.
                if (hasOrder) FWriter.WriteInteger(IntegerOf(item, order));
                FWriter.WriteListBegin();
                for (xmlNode* prop = item->children; prop; prop = prop->next)
                    if (prop->type == XML_ELEMENT_NODE) {
                        FWriter.WriteStr(Name(prop));
                        ConvertValue(prop);
                    }
                FWriter.WriteListEnd();
            }
            FWriter.WriteListEnd();
        } else if (type == "binary") {
            const std::string bytes = hasText ? HexBytes(node, text) : std::string();
            FWriter.WriteBinary(bytes.data(), static_cast<int64_t>(bytes.size()));
        } else {
            // Identifiers, booleans, nil and Null; a missing or unknown type is read the same way.
            const std::string ident = Trim(text);
            if (ident.empty()) Invalid(node, "no identifier");
            // The four words get a fixed spelling whatever their case in the XML; other
            // identifiers stay as written.
            FWriter.WriteIdent(SameText(ident, "False")  ? "False"
                               : SameText(ident, "True") ? "True"
                               : SameText(ident, "nil")  ? "nil"
                               : SameText(ident, "Null") ? "Null"
                                                         : ident);
        }
    }

    TWriterCracker FWriter;
    int FNesting = 0;
};

} // namespace

void ObjectBinaryToXML(TStream* input, TStream* output) {
    TBinaryToXML(input, output).Run();
}

void ObjectXMLToBinary(TStream* input, TStream* output) {
    const int64_t size = input->Size() - input->Position();
    std::string text(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    if (!text.empty()) input->ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    // No network, no entity expansion, no DTD: the text is read as it stands.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                                                        XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    if (!doc) {
        const xmlError* error = xmlGetLastError();
        throw EParserError(std::string("The XML text is not well-formed") +
                           (error && error->message ? ": " + Trim(error->message) : std::string()));
    }
    // The nodes belong to doc, which has to live until Run is done. Parsing is complete before the
    // first output byte, so text that is not well-formed leaves the output as it was.
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) throw EParserError("The XML text holds no object");
    TXMLToBinary(output).Run(root);
}

} // namespace zf
