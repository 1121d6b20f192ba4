// Macro texts and modifier chains from users and files: the expansion of a text against a small table, the
// modifier chain alone, and the word parser. The first byte chooses, the rest is the text.
#include "fuzz/fuzz_support.h"
#include "rtl/string_list.h"
#include "xmp/params/macro_values.h"
#include "xmp/params/word_parser.h"

using namespace zf;

namespace {

// Built on the first call and kept for the life of the process, so every input shares one table.
// %File is a prefix of %FileName, so a text can hold a name that begins with another.
TMacroValues* Table() {
    static TMacroValues* table = [] {
        auto* values = Create<TMacroValues>();
        auto fixed = [](std::string value) {
            // Captures value by copy, because the handler is called long after the parameter of
            // fixed is gone.
            return [value](TMacroValue*, const Variant&, const std::string&, const std::string&, std::string& text) {
                text = value;
            };
        };
        values->AddMacro("%File", fixed("IMG_0001"));
        values->AddMacro("%FileName", fixed("Holiday at sea"));
        values->AddMacro("%Date", fixed("2013-06-20T10:20:30+02:00"));
        values->AddMacro("#system:Count", fixed("42"));
        // Gives its parameters back as the value, so that bytes of the input can also arrive as a
        // macro's result.
        values->AddMacro("%Echo", [](TMacroValue*, const Variant&, const std::string&, const std::string& parameters,
                                     std::string& text) { text = parameters; });
        return values;
    }();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no choosing byte, and size - 1 below would wrap around.
    if (size == 0) return 0;
    const std::string text = fuzz::Bytes(data + 1, size - 1);
    // A first byte of 7 gives 7 % 3 = 1, the modifier chain alone.
    switch (data[0] % 3) {
    case 0:
        fuzz::Refusable([&] {
            std::string result;
            Table()->ParseText(1, text, "", nullptr, nullptr, result);
        });
        break;
    case 1:
        fuzz::Refusable([&] {
            auto macro = MakeOwned<TMacroValue>();
            macro->SetParameters(text);
            (void)macro->ApplyModifiers(1, "Holiday at sea 2013-06-20 3.14159");
        });
        break;
    default: {
        // No Refusable here: an exception from the word parser is a finding.
        auto parser = MakeOwned<TWordParser>();
        parser->AddIgnore("<_delete>", "</_delete>");
        parser->AddSearchBlock("[", "]");
        parser->Parse(text);
        TStringList tags;
        // A second parser, so the ignore and search blocks set on the first do not apply to the
        // tags.
        auto tagParser = MakeOwned<TWordParser>();
        tagParser->ParseTags(text, &tags);
        break;
    }
    }
    return 0;
}
