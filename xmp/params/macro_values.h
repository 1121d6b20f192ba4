#pragma once
// The macro table and its expansion: registered macros with their value providers (TMacroValue,
// TMacroValues), the base of the provider families (TMacroHandler), the expansion of %-macros in a text,
// the block expansion of script blocks (TMacroParser), the value modifiers of a macro, and small text
// functions around macros.
//
// Macro texts and modifier chains come from users and files: expansion bounds the nesting of parameter
// texts, the number of distinct occurrences it handles and the size of what it builds, so that no pattern
// crashes it or makes it run away.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/xom_class.h"
#include "rtl/variant.h"

namespace zf {

class TBaseHashedStringList;
class TcvElement;
class TStrings;
class TxomCriticalSection;
class TMacroValue;

// An expansion that would build a text beyond MaxMacroTextSize.
ZF_DECLARE_EXCEPTION(EMacroError, Exception)

// Bounds of one expansion.
inline constexpr size_t MaxMacroTextSize = 16u << 20;  // bytes of an expanded text or modified value
inline constexpr int MaxMacroNesting = 16;             // parameter texts expanded inside parameter texts
inline constexpr size_t MaxMacroOccurrences = 4096;    // distinct occurrences handled in one text
inline constexpr int64_t MaxModifierWidth = 1000000;   // widths a modifier pads to

// (Sender, Value: the context, MacroName, Parameters, out Text).
using TMacroValueMethod = std::function<void(TMacroValue* sender, const Variant& value, const std::string& macroName,
                                             const std::string& parameters, std::string& text)>;
// (Sender, Data: the context, the text, the command, the settings) -> the value.
using TMacroValueParamHandler = std::function<std::string(TMacroValue* ASender, const Variant& AData, const std::string& AString,
                                                          const std::string& ACommand, TStrings* ASettings)>;
// (Sender, Name, var Text).
using TMacroParseHook = std::function<void(TObject* sender, const std::string& name, std::string& text)>;
// (Sender, Value, Text, Name: upper-cased, Args) -> the modified text.
using TMacroModifierMethod = std::function<std::string(TMacroValue* sender, const Variant& value, const std::string& text,
                                                       const std::string& name, const std::vector<std::string>& args)>;

class TMacroValue : public TXOMObject {
    ZF_CLASS(TMacroValue, TXOMObject)
public:
    using TXOMObject::TXOMObject;

    const std::string& MacroName() const { return FMacroName; }
    // Also sets _SortValue to the name's length.
    void SetMacroName(const std::string& value);
    const TMacroValueMethod& MacroHandler() const { return FMacroHandler; }
    void SetMacroHandler(TMacroValueMethod value) { FMacroHandler = std::move(value); }
    const std::string& LogicalName() const { return FLogicalName; }
    void SetLogicalName(const std::string& value) { FLogicalName = value; }
    // The parameter text of the occurrence being expanded, which is also its modifier chain.
    const std::string& Parameters() const { return FParameters; }
    void SetParameters(const std::string& value) { FParameters = value; }
    int32_t _SortValue() const { return F_SortValue; }
    void Set_SortValue(int32_t value) { F_SortValue = value; }

    // Applies the modifier chain of Parameters to text, with method or the built-in modifiers.
    std::string ApplyModifiers(const Variant& value, const std::string& text, const TMacroModifierMethod& method = nullptr);
    // The built-in modifiers.
    static std::string ApplyModifier(TMacroValue* sender, const Variant& value, const std::string& text,
                                     const std::string& name, const std::vector<std::string>& args);

private:
    std::string FMacroName;
    TMacroValueMethod FMacroHandler;
    std::string FLogicalName;
    std::string FParameters;
    int32_t F_SortValue = 0;
};

class TMacroValues : public TXOMClass {
    ZF_CLASS(TMacroValues, TXOMClass)
public:
    explicit TMacroValues(TPersistent* owner = nullptr, const std::string& name = "");
    void BeforeDestruction() override;

    TMacroValue* Items(int index) const override { return static_cast<TMacroValue*>(TXOMClass::Items(index)); }
    using TXOMClass::SetItems;
    virtual void SetItems(int index, TMacroValue* value) { TXOMClass::SetItems(index, value); }

    // Registers name (again: replaces provider and caption); a sortValue of -1 keeps the name's length.
    TMacroValue* AddMacro(const std::string& name, TMacroValueMethod handler, const std::string& caption = "",
                          int32_t sortValue = -1);
    // Ignores case; builds the name index first when there is none.
    TMacroValue* FindMacro(const std::string& name);
    bool DeleteMacro(const std::string& name);
    virtual void BeginIndex();
    virtual void EndIndex();
    // Whether text holds the name of a registered macro (ignoring case).
    virtual bool MustParse(const std::string& text);
    // Expands the macros of text for value; a Null value leaves the text as it is. onInsert (may be unset)
    // sees each finished value (modifiers applied) just before it replaces its macro and may change it: a
    // caller that must keep later scans out of inserted values puts a stand-in there.
    void ParseText(const Variant& value, const std::string& text, const std::string& prefix,
                   const TMacroParseHook& onBeforeParse, const TMacroParseHook& onAfterValue, std::string& result,
                   const TMacroParseHook& onInsert = nullptr);

private:
    void ParseTextAt(int depth, const Variant& value, const std::string& text, const std::string& prefix,
                     const TMacroParseHook& onBeforeParse, const TMacroParseHook& onAfterValue, std::string& result,
                     const TMacroParseHook& onInsert);

    TBaseHashedStringList* FIndex = nullptr;
};

// The base of the provider families: Initialize registers their macros.
class TMacroHandler : public TObject {
    ZF_CLASS(TMacroHandler, TObject)
public:
    // The base empties the table.
    virtual void Initialize(TMacroValues* values);
};

class TMacroParser : public TObject {
    ZF_CLASS(TMacroParser, TObject)
public:
    TMacroParser();
    ~TMacroParser() override;

    TcvElement* Stack() const { return FStack; }
    const TMacroParseHook& OnBeforeParse() const { return FOnBeforeParse; }
    void SetOnBeforeParse(TMacroParseHook value) { FOnBeforeParse = std::move(value); }
    const TMacroParseHook& OnAfterValue() const { return FOnAfterValue; }
    void SetOnAfterValue(TMacroParseHook value) { FOnAfterValue = std::move(value); }

    // The modifier chain modifiers applied to text.
    virtual Variant ApplyModifiers(const Variant& value, const std::string& text, const std::string& modifiers);
    virtual void DoBeforeParse(const std::string& name, std::string& text);
    virtual void DoAfterValue(const std::string& name, std::string& text);
    // Replaces every block openTag name closeTag by what handler gives for the name.
    void ParseBlocks(const std::string& text, const std::string& openTag, const std::string& closeTag,
                     const TMacroParseHook& handler, std::string& result);

private:
    TcvElement* FStack;
    TMacroParseHook FOnBeforeParse;
    TMacroParseHook FOnAfterValue;
};

// Expansions of one table from several threads hold ParserCritical while UseParserLock is true.
extern bool UseParserLock;
TxomCriticalSection* ParserCritical();

// Whether text needs an expansion: it holds "%" or, ignoring case, "#system:".
bool MustParseString(const std::string& text);
// Adds the tokens of text ("%" or "#" up to a blank, "%" or "#") to strings; whether one was seen.
bool ExtractMacrosFromText(const std::string& text, TStrings* strings);
// The digits of text, in order.
std::string ExtractNumbers(const std::string& text);
// The parts before and after the first "x" of "640x480"; empty without one.
std::string WidthFromDim(const std::string& text);
std::string HeightFromDim(const std::string& text);

} // namespace zf
