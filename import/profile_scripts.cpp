#include "import/profile_scripts.h"

#include <map>

#include "collection/scripting/custom_scripting.h"
#include "framework/element_tree.h"
#include "platform/script/scripter.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

void ForEachChild(TcvElement* element, const std::function<void(TcvElement*)>& visit) {
    if (!element) return;
    for (int i = 0; i < element->Count(); ++i) visit(element->Elements()->Items(i));
}

} // namespace

void AddScriptParameters(const std::string& parameters, TcvElement* params) {
    if (!params || Trim(parameters).empty()) return;
    TStringList lines;
    lines.SetText(StringReplace(parameters, ",", "\n", {rfReplaceAll}));
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Strings(i);
        const size_t equals = line.find('=');
        if (equals == std::string::npos || Trim(line.substr(0, equals)).empty()) continue;
        params->SetProp(Trim(line.substr(0, equals)), Variant(line.substr(equals + 1)));
    }
}

Variant RunProfileScript(const std::string& source, TCustomScriptObjects* objects, TcvElement* variables,
                         TcvElement* constants) {
    TatPascalScripter scripter;
    std::map<TClass, TatClass*> classes;
    if (objects)
        for (int i = 0; i < objects->Count(); ++i) {
            TCustomScriptObject* entry = objects->Items(i);
            TObject* object = entry->ObjectRef();
            if (!object || entry->ObjectName().empty()) continue;
            TatClass*& cls = classes[object->ClassType()];
            if (!cls) cls = scripter.BindClass(object->ClassName(), nullptr, object->ClassType());
            scripter.AddObject(entry->ObjectName(), object, cls);
        }
    ForEachChild(constants, [&](TcvElement* child) { scripter.AddConstant(child->Name(), child->Value()); });
    ForEachChild(variables, [&](TcvElement* child) {
        scripter.AddVariable(
            child->Name(), [child] { return child->Value(); }, [child](const Variant& value) { child->SetValue(value); });
    });
    scripter.SetSourceCode(source);
    return scripter.Execute();
}

} // namespace zf
