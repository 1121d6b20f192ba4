#include "scripting/default_libraries.h"

namespace zf {

const std::vector<std::string>& DefaultScriptLibraries() {
    static const std::vector<std::string> names = {
        // run time and window toolkit
        "System", "Types", "Classes", "Controls", "SysUtils", "StrUtils", "DateUtils", "Math", "StdCtrls",
        "ComCtrls", "ExtCtrls", "Menus", "Forms", "Dialogs",
        // the framework's own
        "uFileOperation", "OMPublic", "OM", "XOM", "DBXOM", "xomMedia", "xomSettings", "ucvElements",
        "uXOMRegistry", "uXOMNotifier", "PublicTypes", "Variants", "PublicFunctions", "uMacroParser", "xomThread",
        "xomThreadService", "xomLogging", "xomProgress", "xomMD5", "cvFTPSend", "cvHTTPSend", "cvSMTPSend",
        "MsMultiPartFormData", "cvhttpserver",
        // wide texts: the plain classes under their wide names (WideStrUtils, StrUtils over again, comes only
        // through uses: in scope it would take the plain names of the text routines from OMPublic)
        "TntSystem", "TntSysUtils", "TntWideStrings", "TntClasses"};
    return names;
}

} // namespace zf
