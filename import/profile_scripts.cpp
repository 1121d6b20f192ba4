#include "import/profile_scripts.h"

#include "rtl/object.h"
#include "rtl/string_list.h"
#include "scripting/cv_scripter.h"
#include "scripting/script_item.h"
#include "scripting/script_trust.h"

namespace zf {

bool RunProfileScript(const std::string& fileName, const std::string& source, TCustomScriptObjects* objects,
                      TcvElement* variables, TcvElement* constants) {
    CheckScriptFileTrusted(fileName, source);
    Owned<TScriptItem> item(TScriptItem::CreateScript(nullptr, TcvScripter::StaticClass()));
    TStringList lines;
    lines.SetText(source);
    item->SetSourceCode(&lines);
    return item->RunScript(objects, nullptr, variables, constants);
}

} // namespace zf
