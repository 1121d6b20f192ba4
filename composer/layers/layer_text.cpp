// The component text of layers: writing a layer, and reading layer text back into a layer. Layer text
// comes from the clipboard and so from outside: only the layer classes are read, nested objects are passed
// over without being created, event lines are dropped, and the text's size is bounded.
#include <cctype>

#include "composer/layers/layer_base.h"
#include "composer/layers/layer_text.h"
#include "framework/component_text.h"
#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"

namespace zf {

namespace {

// Turns a layer into component text and reads such text back into an existing layer. FromString
// checks the length and the first top-level object line, then ReadComponentText drops event lines,
// converts the rest to binary and lets TLayerTextReader set the properties. The scanning functions
// work on the raw text, finding object lines, their class and a GUID without parsing properties.
const char* const kLayerClasses[] = {"TvxLayer",        "TvxBitmapLayer", "TvxTextLayer", "TvxVectorLayer",
                                     "TvxBalloonLayer", "TvxPathLayer",   "TvxGroupLayer"};

// Reads the root record's properties into the layer; unknown properties are passed over, nested records
// are skipped.
class TLayerTextReader : public TReader {
public:
    explicit TLayerTextReader(TStream* stream) : TReader(stream) {}

    // The calls follow the stream's order: signature, root header, property list, child list, each
    // list closed by its own end mark. The class is checked before the first property is read, so
    // a foreign root throws EReadError with the layer unchanged. It need not be the layer's own
    // class.
    void ReadInto(TvxLayer* layer) {
        ReadSignature();
        const TComponentHeader header = ReadComponentHeader();
        if (!IsLayerClassName(header.ClassName)) throw EReadError("Not a layer: " + header.ClassName);
        SetRoot(layer);
        while (!EndOfList()) ReadProperty(layer);
        ReadListEnd();
        while (!EndOfList()) SkipChild();
        ReadListEnd();
    }

protected:
    // True lets reading go on after the error. The match is on the message wording, so rewording
    // those messages in the reader would make unknown properties fail the whole read.
    bool Error(const std::string& message) override {
        return message.find("Unknown property") != std::string::npos ||
               message.find("Invalid property path") != std::string::npos;
    }

private:
    // Reads one nested record to its end, its own children included, and assigns nothing. Each
    // name must be followed by SkipValue, or the next read would start inside a value.
    void SkipChild() {
        TNestingGuard guard(FDepth);
        ReadComponentHeader();
        while (!EndOfList()) {
            ReadStr();
            SkipValue();
        }
        ReadListEnd();
        while (!EndOfList()) SkipChild();
        ReadListEnd();
    }

    int FDepth = 0;
};

bool IsNameStart(char c) {
    // The cast matters because isalpha is undefined for negative char values, which UTF-8 bytes
    // can be.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Moves i past a name; false when none starts at i.
bool SkipName(const std::string& s, size_t& i) {
    if (i >= s.size() || !IsNameStart(s[i])) return false;
    while (i < s.size() && IsNameChar(s[i])) ++i;
    return true;
}

void SkipBlanks(const std::string& s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// Wants "On", a capital, and " = " right after the name: "  OnChange = X" matches, "One = 5" does
// not, since "e" is lower case.
bool StartsWithEventName(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, 2, "On") != 0 || i + 2 >= line.size()) return false;
    if (!std::isupper(static_cast<unsigned char>(line[i + 2]))) return false;
    i += 2;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_')) ++i;
    return line.compare(i, 3, " = ") == 0;
}

} // namespace

bool IsLayerClassName(const std::string& AName) {
    for (const char* name : kLayerClasses)
        if (AName == name) return true;
    return false;
}

// Gives the class, or "" if the line is no object line. In "object Layer_1 : TvxBitmapLayer [2]"
// the first name is taken as the class until the colon replaces it with the second; the bracket is
// skipped. Other trailing text refuses the line.
std::string ObjectLineClass(const std::string& AText, size_t Pos) {
    if (AText.compare(Pos, 7, "object ") != 0) return {};
    size_t i = Pos + 7;
    SkipBlanks(AText, i);
    size_t start = i;
    if (!SkipName(AText, i)) return {};
    size_t end = i;
    SkipBlanks(AText, i);
    if (i < AText.size() && AText[i] == ':') {
        ++i;
        SkipBlanks(AText, i);
        start = i;
        if (!SkipName(AText, i)) return {};
        end = i;
        SkipBlanks(AText, i);
    }
    if (i < AText.size() && AText[i] == '[') {
        const size_t close = AText.find(']', i);
        if (close == std::string::npos) return {};
        i = close + 1;
        SkipBlanks(AText, i);
    }
    if (i < AText.size() && AText[i] != '\r' && AText[i] != '\n') return {};
    return AText.substr(start, end - start);
}

size_t NextObjectLine(const std::string& AText, size_t From) {
    for (size_t p = From; p < AText.size();) {
        // Only column 0 counts, so indented nested objects are passed over. A From inside a line
        // moves on to the next one.
        if ((p == 0 || AText[p - 1] == '\n') && !ObjectLineClass(AText, p).empty()) return p;
        p = AText.find('\n', p);
        if (p == std::string::npos) break;
        ++p;
    }
    return std::string::npos;
}

std::string GuidOfLayerText(const std::string& AText) {
    const size_t at = AText.find("GUID = ");
    if (at == std::string::npos) return {};
    // "GUID = " is 7 characters and the quote is the eighth.
    const size_t start = at + 8; // after the opening quote
    if (start + 32 > AText.size()) return {};
    return AText.substr(start, 32);
}

std::string WithoutEventLines(const std::string& AText) {
    std::string out;
    out.reserve(AText.size());
    size_t start = 0;
    while (start < AText.size()) {
        size_t end = AText.find('\n', start);
        end = end == std::string::npos ? AText.size() : end + 1;
        const std::string line = AText.substr(start, end - start);
        if (!StartsWithEventName(line)) out += line;
        start = end;
    }
    return out;
}

std::string TvxLayer::AsString() {
    auto text = MakeOwned<TStringStream>();
    SaveToStream(text.get());
    return text->DataString();
}

void TvxLayer::FromString(const std::string& AText) {
    // The empty check also keeps size() - 1 below from wrapping around.
    if (AText.empty() || AText.size() > kMaxLayerTextSize) return;
    const std::string head = AText.substr(0, AText.size() - 1);
    const size_t line = NextObjectLine(head, 0);
    // A coarse test that returns silently; "TvxButtonLayerX" passes it and is refused later by
    // ReadInto, which throws.
    if (line == std::string::npos || ObjectLineClass(head, line).compare(0, 3, "Tvx") != 0 ||
        head.find("Layer") == std::string::npos)
        return;
    ReadComponentText(AText);
}

void TvxLayer::ReadComponentText(const std::string& AText) {
    BeginUpdate();
    FReading = true;
    try {
        auto input = MakeOwned<TStringStream>(WithoutEventLines(AText));
        auto binary = MakeOwned<TMemoryStream>();
        ComponentTextToBinary(input.get(), binary.get());
        binary->SetPosition(0);
        TLayerTextReader reader(binary.get());
        reader.ReadInto(this);
    } catch (...) {
        FReading = false;
        // Lowers the count directly instead of calling EndUpdate, so a failed read does not leave
        // the layer updating.
        if (FUpdateCount > 0) --FUpdateCount;
        throw;
    }
    // Cleared first, so that EndUpdate and Refresh run with reading already over.
    FReading = false;
    EndUpdate();
    Refresh();
}

} // namespace zf
