/*
 * Fills a macro parameter model with the XMP catalogue, either from the model file or from the
 * built-in text tables. InitializeXMPModel tries the file first and otherwise makes one group per
 * namespace, handing its rows to TCatalogueBuilder. ParseRows turns the text into rows whose
 * indentation gives the nesting. The builder creates an entry when its row is reached and adds its
 * choices and items once its nested rows are done. Templates feed their own rows through the same
 * path, so AddRows can run inside itself.
 */
#include "xmp/schema/xmp_catalogue.h"

#include <filesystem>
#include <vector>

#include "rtl/enum_info.h"
#include "rtl/date_time.h"
#include "rtl/float_text.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"
#include "xmp/schema/catalogue_rows.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {

namespace {

using namespace catalogue;

// "CaptionWriter" gives "Caption Writer": a blank before a capital after a lower-case letter or digit.
std::string CaptionOf(const std::string& command) {
    // Without a colon find gives npos, and npos + 1 is 0, so the whole command is used. Only the
    // first colon counts: "dc:title" gives "Title".
    std::string local = command.substr(command.find(':') + 1);
    std::string caption;
    for (size_t i = 0; i < local.size(); ++i) {
        char c = local[i];
        // A capital after another capital gets no blank, so "ISOSpeed" stays in one piece.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
            (std::islower(static_cast<unsigned char>(local[i - 1])) || std::isdigit(static_cast<unsigned char>(local[i - 1]))))
            caption += ' ';
        caption += i == 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    return caption;
}

// Reads a table value: "~" is Null, "#5" the integer 5, "#2.5" a floating-point number, and
// everything else, a lone "#" included, stays text.
Variant ValueOf(const std::string& text) {
    if (text == "~") return Null();
    if (text.size() > 1 && text[0] == '#') {
        std::string number = text.substr(1);
        int32_t whole;
        if (TryStrToInt(number, whole)) return whole;
        return StrToFloat(number);
    }
    return text;
}

// One parsed table line. Option gives null for a missing option and a pointer to an empty text for
// one without a value, so presence alone can act as a switch. If a name occurs twice the first one
// counts.
struct TRow {
    int Level = 0;
    std::string Command;
    std::string Kind;
    std::vector<std::pair<std::string, std::string>> Options;

    const std::string* Option(const std::string& name) const {
        for (const auto& [key, value] : Options)
            if (key == name) return &value;
        return nullptr;
    }
};

// Two blanks of indentation make one level. "  a:B: whole; tag=3; recursive" gives level 1,
// command "a:B", kind "whole", tag "3" and recursive with an empty value. Blank lines are skipped.
std::vector<TRow> ParseRows(std::string_view text) {
    std::vector<TRow> rows;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        start = end + 1;
        if (Trim(line).empty()) continue;
        TRow row;
        size_t indent = line.find_first_not_of(' ');
        row.Level = static_cast<int>(indent / 2);
        line = line.substr(indent);
        // The separator is a colon followed by a blank, so the colon inside "prefix:Name" does not
        // end the command.
        size_t colon = line.find(": ");
        if (colon == std::string::npos) colon = line.size() - 1; // "prefix:Name:" with nothing after it
        row.Command = line.substr(0, colon);
        std::string rest = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
        size_t semi = rest.find("; ");
        row.Kind = rest.substr(0, semi);
        while (semi != std::string::npos) {
            size_t from = semi + 2;
            // A help text runs to the end of the line and may itself contain "; ", so help has to
            // be the last option of a row.
            size_t next = StartsStr("help=", rest.substr(from)) ? std::string::npos : rest.find("; ", from);
            std::string option = rest.substr(from, next == std::string::npos ? std::string::npos : next - from);
            size_t eq = option.find('=');
            if (eq == std::string::npos) row.Options.emplace_back(option, "");
            else row.Options.emplace_back(option.substr(0, eq), option.substr(eq + 1));
            semi = next;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Empty parts are kept: "a||b" gives three parts and an empty text gives one empty part.
std::vector<std::string> SplitBars(const std::string& text, char bar) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t found; (found = text.find(bar, start)) != std::string::npos; start = found + 1)
        parts.push_back(text.substr(start, found - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Splits a kind into container, data type and language flag: "Bag of whole" gives ptBag and
// dtInteger, "Alt of lang" gives ptAlternative, dtString and language true. A word not listed
// here, or an empty kind, means dtString.
TMacroParamType TypeOf(const std::string& kind, TMacroParamDataType& dataType, bool& language) {
    language = false;
    std::string base = kind;
    TMacroParamType type = ptVariable;
    for (auto [word, array] : {std::pair{"Bag of ", ptBag}, {"Seq of ", ptSequence}, {"Alt of ", ptAlternative}})
        if (StartsStr(word, kind)) {
            type = array;
            // Each of the three prefixes is seven characters long, blank included.
            base = kind.substr(7);
        }
    if (base == "whole") dataType = MDT::dtInteger;
    else if (base == "decimal") dataType = MDT::dtFloat;
    else if (base == "date") dataType = MDT::dtDate;
    else if (base == "datetime") dataType = MDT::dtDateTime;
    else if (base == "boolean") dataType = MDT::dtBoolean;
    else if (base == "none") dataType = MDT::dtUnknown;
    else dataType = MDT::dtString;
    if (base == "fixed") type = ptConstant;
    if (base == "struct") type = ptStructure, dataType = MDT::dtUnknown;
    if (base == "struct text") type = ptStructure, dataType = MDT::dtString;
    if (base == "lang") language = true;
    return type;
}

// The tables name the enumerator itself, which is looked up through the type information. An
// unknown name throws and so ends the building of the catalogue.
TMacroParamEditType EditTypeOf(const std::string& name) {
    int value = GetEnumValue(EnumTypeInfo(TMacroParamEditType{}), name);
    if (value < 0) throw EConvertError("Unknown editor kind " + name);
    return static_cast<TMacroParamEditType>(value);
}

// Unlike EditTypeOf this does not reject unknown words; they give ptVariable.
TMacroParamType ElementTypeOf(const std::string& name) {
    if (name == "struct") return ptStructure;
    if (name == "seq") return ptSequence;
    if (name == "alt") return ptAlternative;
    return ptVariable;
}

class TCatalogueBuilder {
public:
    explicit TCatalogueBuilder(TDateTime buildTime) : FBuildTime(buildTime) {}

    // Adds the rows as entries of group (a namespace) or as fields of a structure entry.
    void AddRows(TMacroParam* owner, bool asFields, std::string_view text) {
        // Row points into the rows vector below, which must not change while entries are open.
        struct TOpen {
            int Level;
            TMacroParam* Entry;
            const TRow* Row;
        };
        std::vector<TRow> rows = ParseRows(text);
        std::vector<TOpen> open;
        // Finishes open entries at this level or deeper, innermost first. For levels 0, 1, 1, 0
        // the second row is finished when the third arrives, and the last row finishes the third
        // and then the first.
        auto close = [this, &open](int level) {
            while (!open.empty() && open.back().Level >= level) {
                Finish(open.back().Entry, *open.back().Row);
                open.pop_back();
            }
        };
        for (const TRow& row : rows) {
            close(row.Level);
            TMacroParam* parent = open.empty() ? owner : open.back().Entry;
            // Only a top-level row of a namespace becomes an entry of the group; nested rows and
            // template rows are added as fields of their parent.
            bool fields = asFields || !open.empty();
            open.push_back({row.Level, Start(parent, fields, row), &row});
        }
        // No level is below 0, so this finishes whatever is still open.
        close(0);
    }

private:
    Variant DefaultContent(TMacroParamDataType dataType, TMacroParamEditType editType) const {
        switch (dataType) {
        case MDT::dtInteger:
        case MDT::dtFloat: return 0;
        // The builder holds one time for its whole run, so all date-time defaults agree. A plain
        // dtDate has no case here and starts as empty text.
        case MDT::dtDateTime: return VarFromDateTime(FBuildTime);
        case MDT::dtBoolean: return false;
        default: return editType == etRational ? std::string("0/0") : std::string();
        }
    }

    TMacroParam* Start(TMacroParam* parent, bool asField, const TRow& row) {
        TMacroParamDataType dataType;
        bool language;
        TMacroParamType type = TypeOf(row.Kind, dataType, language);
        TMacroParamEditType editType = etDefault;
        if (const std::string* edit = row.Option("edit")) editType = EditTypeOf(*edit);
        const std::string* caption = row.Option("caption");
        const std::string* def = row.Option("default");
        // A default option wins even when it is empty; the default by data type is used only if
        // the option is missing.
        Variant content = def ? ValueOf(*def) : DefaultContent(dataType, editType);
        std::string name = caption ? *caption : CaptionOf(row.Command);

        TMacroParam* e = asField ? parent->AddCustomParam(name, row.Command, content, type, dataType, editType)
                                 : parent->SubParams()->AddParam(name, row.Command, content, type, parent->Id(),
                                                                 dataType, editType);
        if (const std::string* help = row.Option("help")) e->SetDescription(*help);
        if (const std::string* tag = row.Option("tag")) e->SetTag(StrToInt(*tag));
        if (const std::string* elements = row.Option("elements")) e->SetArrayElementParamType(ElementTypeOf(*elements));
        if (const std::string* elemEdit = row.Option("elemedit"))
            e->SetArrayElementEditType(EditTypeOf(*elemEdit));
        // Presence alone counts for recursive and cascade, whatever value follows, and cascade
        // switches cascading off.
        if (row.Option("recursive")) e->SetArrayRecursive(true);
        if (row.Option("cascade")) e->SetAllowCascade(false);
        if (const std::string* id = row.Option("id")) e->SetId(*id);
        // Applied after the options above, so a template can replace the content, edit type or id
        // they set. Its fields are added before the row's own nested rows, which AddRows has not
        // reached yet.
        if (const std::string* name = row.Option("template")) ApplyTemplate(e, *name);
        if (language) e->InitializeWithLanguageQualifier();
        if (const std::string* qualifier = row.Option("qualifier"))
            e->AddQualifier(*qualifier, "xmpidq:" + *qualifier, std::string(), ptVariable, MDT::dtString, etDefault);
        return e;
    }

    void Finish(TMacroParam* e, const TRow& row) {
        if (const std::string* choices = row.Option("choices"))
            for (const std::string& choice : SplitBars(*choices, '|')) {
                // Without "=" find gives npos, so caption and value both become the whole choice.
                size_t eq = choice.find('=');
                std::string caption = choice.substr(0, eq);
                std::string value = choice.substr(eq + 1);
                size_t bracket = value.find('[');
                if (bracket == std::string::npos) {
                    e->AddValidValue(caption, "", ValueOf(value), ptConstant);
                    continue;
                }
                TMacroParam* v = e->AddValidValue(caption, "", ValueOf(value.substr(0, bracket)), ptSequence);
                // The length drops both brackets, so "]" must be the last character: "x[1,2]" has
                // size 6 with the bracket at 1, and three characters from position 2 give "1,2".
                std::string items = value.substr(bracket + 1, value.size() - bracket - 2);
                for (const std::string& item : SplitBars(items, ',')) v->AddArrayElement(ValueOf(item));
            }
        if (const std::string* same = row.Option("samechoices")) AddSameChoices(e, *same);
        if (const std::string* items = row.Option("items"))
            for (const std::string& item : SplitBars(*items, ','))
                if (TMacroParam* element = e->AddArrayElement(ValueOf(item))) element->SetParamType(ptVariable);
    }

    // Each text serves as caption and value alike and does not go through ValueOf, so "#1" stays
    // text here.
    static void AddSameChoices(TMacroParam* e, const std::string& list) {
        for (const std::string& text : SplitBars(list, '|')) e->AddValidValue(text, text, text, ptConstant);
    }

    void ApplyTemplate(TMacroParam* e, const std::string& name) {
        // The search does not stop at a hit, so of two templates with the same name the last one
        // is used.
        const TTemplateRow* t = nullptr;
        for (int i = 0; i < TemplateCount; ++i)
            if (name == Templates[i].Name) t = &Templates[i];
        if (!t) throw EConvertError("Unknown catalogue template " + name);
        const std::string kind = t->Kind;
        if (kind == "rendition") {
            e->SetContent("default");
            e->SetEditType(etComboBoxText);
            e->SetDataType(MDT::dtString);
            // For this kind Fields holds a list of choices separated by bars, not rows, so it must
            // not reach AddRows.
            AddSameChoices(e, std::string(t->Fields));
            return;
        }
        if (kind == "gps") {
            e->SetContent(std::string());
            e->SetEditType(etLabel);
            e->SetDataType(MDT::dtString);
            return;
        }
        if (kind == "extension") {
            e->SetArrayElementParamType(ptStructure);
        } else if (kind == "plus" || kind == "ownedplus") {
            e->SetParamType(ptStructure);
            if (kind == "ownedplus") e->SetArrayElementParamType(ptStructure);
        } else { // adobe, exif, contact
            e->SetParamType(ptStructure);
            e->SetDataType(MDT::dtUnknown);
            // These kinds carry their own namespace, so URI and prefix replace the content and id
            // taken from the row.
            e->SetContent(std::string(t->URI));
            e->SetId(t->Prefix);
        }
        // The nested call has its own rows and stack, so the outer AddRows is not disturbed. A
        // template must not lead back to itself through its rows, because nothing ends that
        // recursion.
        AddRows(e, true, t->Fields);
    }

    TDateTime FBuildTime;
};

} // namespace

// Does nothing for a null model. A model file that loads is used as it stands; the tables serve
// when files are not allowed, no path is set, the file does not exist or loading fails.
void InitializeXMPModel(TMacroParamModel* model, bool allowFile) {
    if (!model) return;
    bool loadFailed = false;
    if (allowFile && !MetaSchemaModelFile.empty() && std::filesystem::exists(MetaSchemaModelFile)) {
        try {
            model->Load(MetaSchemaModelFile, false);
            return;
        } catch (const Exception&) {
            loadFailed = true;
        }
    }
    // A failed load may have left part of its entries behind, so building starts from an empty
    // model.
    model->Clear();
    model->SetModelName(XMPModelName);
    TCatalogueBuilder builder(Now());
    for (const TNamespaceRow& ns : Namespaces) {
        TMacroParam* group =
            model->Params()->AddParam(ns.Caption, ns.Prefix, std::string(ns.URI), ptGroup, ns.Prefix, MDT::dtString, etDefault);
        builder.AddRows(group, false, ns.Rows);
    }
    // Only a file that failed to load is written again, replacing its content so that the next
    // start can load it. A file that merely does not exist is not created.
    if (loadFailed) model->Save(MetaSchemaModelFile, false);
}

} // namespace zf
