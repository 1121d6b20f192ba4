#pragma once
// TWordParser: cuts a text into words in one pass, driven by separator characters, characters to drop,
// ignore blocks (spans between two markers that vanish, nested) and search blocks (when there are any, only
// text inside them counts, each block making one word with its delimiters).

#include <string>

#include "framework/xom_class.h"

namespace zf {

class TStrings;
class TStringList;

class TWordBlock : public TXOMObject {
    ZF_CLASS(TWordBlock, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    const std::string& StartChar() const { return FStartChar; }
    void SetStartChar(const std::string& value) { FStartChar = value; }
    const std::string& EndChar() const { return FEndChar; }
    void SetEndChar(const std::string& value) { FEndChar = value; }

private:
    std::string FStartChar = std::string(1, '\0');
    std::string FEndChar = std::string(1, '\0');
};

class TWordBlocks : public TXOMClass {
    ZF_CLASS(TWordBlocks, TXOMClass)
public:
    explicit TWordBlocks(TPersistent* owner = nullptr, const std::string& name = "");
    TWordBlock* Items(int index) const override { return static_cast<TWordBlock*>(TXOMClass::Items(index)); }
    // The first block whose start equals ch exactly.
    TWordBlock* FindByStartChar(const std::string& ch) const;
};

class TWordParser : public TObject {
    ZF_CLASS(TWordParser, TObject)
public:
    TWordParser();
    ~TWordParser() override;

    const std::string& Text() const { return FText; }
    void SetText(const std::string& value) { FText = value; }
    TStringList* Separators() const { return FSeparators; }
    TStringList* Words() const { return FWords; }
    TWordBlocks* Searchblocks() const { return FSearchblocks; }
    TWordBlocks* Ignores() const { return FIgnores; }
    TStringList* IgnoreChars() const { return FIgnoreChars; }

    TWordBlock* AddIgnore(const std::string& startChar, const std::string& endChar);
    TWordBlock* AddSearchBlock(const std::string& startChar, const std::string& endChar);
    void AddIgnoreChar(const std::string& ch);

    // An empty text parses Text again; without a list the words go to Words. The list is emptied first.
    void Parse(const std::string& text, TStrings* result = nullptr);
    // The tags in angle brackets, each with its brackets, nested brackets kept inside one tag.
    void ParseTags(const std::string& text, TStrings* result = nullptr);

private:
    std::string FText;
    TStringList* FSeparators;
    TStringList* FWords;
    TWordBlocks* FSearchblocks;
    TWordBlocks* FIgnores;
    TStringList* FIgnoreChars;
};

} // namespace zf
