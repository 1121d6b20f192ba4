// The settings sidecar text of a raw converter (".dop"): nested braces, "name = value", quoted strings,
// numbers, true and false, read into an element tree. Tolerant: it builds what it recognises, and an
// unbalanced brace simply ends the text.
#include <cmath>

#include "framework/element_tree.h"
#include "helpers/number_texts.h"
#include "rtl/float_text.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Recursive reader with a single position, FPos, that moves forward through the text. ReadBlock
// handles the contents of one pair of braces, ReadNested the braces themselves and ReadValue what
// follows an equals sign. Each leaves FPos where its caller can go on.
class TDOPReader {
public:
    explicit TDOPReader(const std::string& text) : FText(text) {}

    void ReadBlock(TcvElement* element, int depth) {
        if (depth > MaxElementDepth) throw EDOPReadError("The settings text is nested too deeply");
        SkipBlanks();
        // a list of blocks; the commas between them separate, they do not start a word
        for (int counter = 0; Peek() == '{'; ++counter) {
            // Blocks are named after their parent with a running number: "{a = 1}, {b = 2}" at the
            // top level gives DOPRoot0 and DOPRoot1.
            ReadNested(NewChild(element, element->Name() + std::to_string(counter)), depth);
            if (Peek() == ',') {
                ++FPos;
                SkipBlanks();
            }
        }
        std::string word;
        while (!AtEnd()) {
            SkipBlanks();
            // At the end of the text this is a zero character, which is not added to the word. The
            // step below then moves FPos one past the end, which AtEnd allows for.
            const char c = Peek();
            if (c == '=') {
                ++FPos;
                SkipBlanks();
                if (Peek() == '{')
                    ReadNested(NewChild(element, word), depth);
                else
                    ReadValue(NewChild(element, word));
                word.clear();
                continue; // the value stops before what ends it
            }
            if (c == '}') {
                if (!word.empty()) SetValueText(NewListItem(element), word);
                ++FPos;
                SkipBlanks();
                return;
            }
            if (c == ',') {
                // After a "name = value" pair the word is empty, so the comma adds no item. In
                // "{1, 2, 3}" the two commas and the closing brace make val0, val1 and val2.
                if (!word.empty()) SetValueText(NewListItem(element), word);
                word.clear();
            } else if (c != '\t' && c != '\n' && c != '\r' && c != '\0') {
                word += c;
            }
            ++FPos;
        }
    }

private:
    static TcvElement* NewChild(TcvElement* parent, const std::string& name) {
        TcvElement* child = parent->Elements()->Add();
        child->SetName(name);
        return child;
    }
    static TcvElement* NewListItem(TcvElement* parent) {
        // The number is the count of all children before the new one, named ones included: "{a =
        // 1, 5}" gives a and val1.
        return NewChild(parent, "val" + std::to_string(parent->Count()));
    }

    static void SetValueText(TcvElement* element, const std::string& text) {
        // An empty text leaves the element in place without a value, as for "a = ," in a block.
        if (text.empty()) return;
        if (SameText(text, "true") || SameText(text, "false")) {
            element->SetValue(Variant(SameText(text, "true")));
        } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            element->SetValue(Variant(text.substr(1, text.size() - 2)));
        } else {
            // Fixed separators make "0.5" read the same whatever the machine's locale.
            TFormatSettings settings = ISOFormatSettings();
            settings.DecimalSeparator = '.';
            settings.ThousandSeparator = ',';
            element->SetValue(Variant(StrToFloat(text, settings)));
        }
    }

    void ReadNested(TcvElement* child, int depth) {
        SkipBlanks();
        if (Peek() == '{') ++FPos;
        SkipBlanks();
        // Empty braces leave the child without children. Otherwise ReadBlock consumes the closing
        // brace, one level deeper, which is how the depth limit counts.
        if (Peek() == '}')
            ++FPos;
        else
            ReadBlock(child, depth + 1);
        SkipBlanks();
    }

    void ReadValue(TcvElement* element) {
        SkipBlanks();
        if (Peek() == '"') {
            // The value runs to the next quote, with no escapes, so commas and braces inside stay
            // part of it. It is stored as a string even when it reads true or 12.
            const size_t close = FText.find('"', FPos + 1);
            if (close == std::string::npos) {
                FPos = FText.size(); // an open quote takes the rest of the text and sets nothing
                return;
            }
            element->SetValue(Variant(FText.substr(FPos + 1, close - FPos - 1)));
            FPos = close + 1;
            SkipBlanks();
            return;
        }
        // The character that ends the value is not consumed: ReadBlock must still see a closing
        // brace to end its block.
        const size_t end = FText.find_first_of("\n\r,}", FPos);
        const std::string text =
            FText.substr(FPos, end == std::string::npos ? std::string::npos : end - FPos);
        FPos = end == std::string::npos ? FText.size() : end;
        SetValueText(element, Trim(text));
    }

    bool AtEnd() const { return FPos >= FText.size(); }
    char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }
    void SkipBlanks() {
        while (!AtEnd() &&
               (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\n' || FText[FPos] == '\r'))
            ++FPos;
    }

    // Only a reference, so the text must outlive the reader; LoadFromDOP keeps it in a local for
    // the whole read.
    const std::string& FText;
    size_t FPos = 0;
};

} // namespace

void TcvElement::LoadFromDOP(const std::string& text) {
    Reset();
    // Set before reading, because ReadBlock builds the names of unnamed blocks from it.
    SetName("DOPRoot");
    // the text ends at a zero character, as it would in the converter's own reading
    const std::string content = text.substr(0, text.find('\0'));
    if (content.empty()) return;
    TDOPReader(content).ReadBlock(this, 0);
}

void TcvElement::LoadFromDOPStream(TStream* stream) {
    // Checked before loading, so an oversized stream is refused without being read into memory. A
    // null stream passes and ends as an empty root.
    if (stream && stream->Size() - stream->Position() > MaxDOPTextSize)
        throw EDOPReadError("The settings text is larger than " + std::to_string(MaxDOPTextSize) + " bytes");
    TStringList lines;
    if (stream) lines.LoadFromStream(stream);
    LoadFromDOP(lines.Text());
}

} // namespace zf
