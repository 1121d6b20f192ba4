#include "macros/item_xmp_params.h"

#include <utility>
#include <vector>

#include "effects/rename_settings.h"
#include "macros/item_parse_mask.h"
#include "model/image_details.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/params/macro_params.h"

namespace zf {

namespace {

// Separates the values in the one text a template is expanded as.
constexpr const char* ValueSeparator = "DB73040D382544CCB2A5ADC5716EB929";

using TParamVisit = void (*)(TMacroParam*, std::vector<TMacroParam*>&);

void VisitList(TMacroParams* list, std::vector<TMacroParam*>& found, TParamVisit visit) {
    for (int i = 0; i < list->Count(); ++i) visit(list->Items(i), found);
}

// A packet's order: the parameter, its custom parameters, its array content, its sub-parameters.
void CollectPacketTexts(TMacroParam* param, std::vector<TMacroParam*>& found) {
    if (VarIsStr(param->Content()) && MustParseString(VarToStr(param->Content()))) found.push_back(param);
    if (param->HasCustomParams()) VisitList(param->CustomParams(), found, CollectPacketTexts);
    if (param->HasArrayContent()) VisitList(param->ArrayContent(), found, CollectPacketTexts);
    if (param->HasSubParams()) VisitList(param->SubParams(), found, CollectPacketTexts);
}

// A template's order: the parameter, its sub-parameters, its array content, its custom parameters.
void CollectTemplateTexts(TMacroParam* param, std::vector<TMacroParam*>& found) {
    if (param->ParamType() != ptGroup && VarIsStr(param->Content()) && MustParseString(VarToStr(param->Content())))
        found.push_back(param);
    if (param->HasSubParams()) VisitList(param->SubParams(), found, CollectTemplateTexts);
    if (param->HasArrayContent()) VisitList(param->ArrayContent(), found, CollectTemplateTexts);
    if (param->HasCustomParams()) VisitList(param->CustomParams(), found, CollectTemplateTexts);
}

// The next part of a packet value that must stay as written: a code block (to the text's end when it is
// not closed) or the name of an "%exiftool:" macro, which would start a program. Answers [begin, end) or
// npos when none is left.
std::pair<size_t, size_t> NextLiteral(const std::string& lower, size_t from) {
    const size_t code = lower.find("%code", from);
    const size_t tool = lower.find("%exiftool:", from);
    if (code == std::string::npos && tool == std::string::npos) return {std::string::npos, std::string::npos};
    if (code != std::string::npos && (tool == std::string::npos || code < tool)) {
        const size_t close = lower.find("%/code", code + 5);
        return {code, close == std::string::npos ? lower.size() : close + 6};
    }
    size_t end = tool + 10;
    auto nameChar = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '-'; };
    while (end < lower.size() && nameChar(lower[end])) ++end;
    return {tool, end};
}

// Expands the parts of a packet value around the parts that stay literal.
std::string ExpandPacketValue(TImageItem* item, const std::string& text, TObject* options,
                              TObject* customScriptObjects, TStrings* cache) {
    const std::string lower = LowerCase(text);
    std::string result;
    size_t at = 0;
    for (;;) {
        const auto [begin, end] = NextLiteral(lower, at);
        const std::string piece = text.substr(at, begin == std::string::npos ? std::string::npos : begin - at);
        std::string expanded;
        ParseMask(item, piece, options, expanded, nullptr, nullptr, customScriptObjects, cache);
        result += expanded;
        if (begin == std::string::npos) break;
        result += text.substr(begin, end - begin);
        at = end;
    }
    return result;
}

std::vector<std::string> ExpandedLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        const size_t nl = text.find('\n', at);
        std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    return lines;
}

// Reads the one-pass expansion back into the values. False when the separators are not exactly the ones
// written, in order (an inserted value held a separator line); nothing is changed then.
bool ReadBackValues(const std::string& expanded, const std::vector<TMacroParam*>& params) {
    const std::vector<std::string> lines = ExpandedLines(expanded);
    std::vector<std::string> values(params.size());
    size_t next = 0;
    std::string* current = nullptr;
    bool first = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (SameText(lines[i], ValueSeparator)) {
            if (i + 1 >= lines.size() || next >= params.size() || lines[i + 1] != std::to_string(next)) return false;
            current = &values[next++];
            first = true;
            ++i;
            continue;
        }
        if (!current) {
            if (!lines[i].empty()) return false;
            continue;
        }
        if (!first) *current += "\r\n";
        *current += lines[i];
        first = false;
    }
    if (next != params.size()) return false;
    for (size_t i = 0; i < params.size(); ++i) params[i]->SetContent(Variant(values[i]));
    return true;
}

} // namespace

void ParseXMPParams(TImageItem* Item, TXMP* Xmp, TObject* Options, std::string& Result,
                    TObject* CustomScriptObjects, TStrings* Cache) {
    Result.clear();
    if (!Xmp) return;
    std::vector<TMacroParam*> found;
    VisitList(Xmp->XMPDesign()->Params(), found, CollectPacketTexts);
    for (TMacroParam* param : found)
        param->SetContent(
            Variant(ExpandPacketValue(Item, VarToStr(param->Content()), Options, CustomScriptObjects, Cache)));
}

void ParseMacros(TImageItem* Item, const std::string& Text, TObject* Ignored, std::string& Result) {
    (void)Ignored;
    if (!MustParseString(Text)) {
        Result = Text;
        return;
    }
    // No script host prepares custom script objects here: blocks go on to the script stage as they are.
    auto cache = MakeOwned<TStringList>();
    auto sets = MakeOwned<TRenameSettings>();
    ParseMask(Item, Text, PublicOptions, Result, nullptr, nullptr, nullptr, cache.get(), sets.get());
}

namespace {

void ExpandXMPTemplate(TXMP* Xmp, TImageItem* Item, TObject* Options, TObject* Sets, TStrings* Cache,
                       TObject* CustomScriptObjects) {
    auto* RenameSets = dynamic_cast<TRenameSettings*>(Sets);
    std::vector<TMacroParam*> found;
    VisitList(Xmp->XMPDesign()->Params(), found, CollectTemplateTexts);
    if (found.empty()) return;
    // One pass, so a question ("%ask:") shared by several values is asked once.
    std::string text;
    for (size_t i = 0; i < found.size(); ++i)
        text += std::string(ValueSeparator) + "\r\n" + std::to_string(i) + "\r\n" + VarToStr(found[i]->Content()) +
                "\r\n";
    std::string expanded;
    ParseMask(Item, text, Options, expanded, nullptr, nullptr, CustomScriptObjects, Cache, RenameSets);
    if (ReadBackValues(expanded, found)) return;
    // A value read from the picture carried a separator line: each value on its own then, so none can
    // write into another.
    for (TMacroParam* param : found) {
        std::string value;
        ParseMask(Item, VarToStr(param->Content()), Options, value, nullptr, nullptr, CustomScriptObjects, Cache,
                  RenameSets);
        param->SetContent(Variant(value));
    }
}

} // namespace

void InstallXMPTemplateExpander() {
    SetXMPTemplateExpander(ExpandXMPTemplate);
}

} // namespace zf
