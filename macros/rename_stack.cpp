/*
 * Keeps the rename counters as elements of one tree and moves that tree to and from its XML file.
 * Load, Save and Reset take the same recursive lock, so a caller that holds it through Lock can
 * still call them.
 */
#include "macros/rename_stack.h"

#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(T_RenameStack)

void T_RenameStack::AfterConstruction() {
    TcvElement::AfterConstruction();
    Reset();
}

void T_RenameStack::Reset() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    for (int i = 0; i < Count(); ++i) {
        TcvElement* e = Elements()->Items(i);
        // The names are matched by prefix, so "iterationx" of Id x goes to 0 too. A last number of
        // 2 stays 2; just a null one becomes 0.
        if (StartsText("iteration", e->Name())) e->SetValue(Variant(0));
        else if (StartsText("lastnumber", e->Name()) && VarIsNull(e->Value())) e->SetValue(Variant(0));
        else if (StartsText("lastdate", e->Name()) && VarIsNull(e->Value())) e->SetValue(Variant(std::string()));
    }
}

std::string T_RenameStack::FileName() {
    const std::string folder = AppDataDir.empty() ? DefaultAppDataDir() : AppDataDir;
    return WideIncludeTrailingBackslash(folder) + "renamestack.xml";
}

void T_RenameStack::Load() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    const std::string name = FileName();
    if (WideFileExists(name)) LoadFromXMLFile(name);
}

void T_RenameStack::Save() {
    std::lock_guard<std::recursive_mutex> guard(FLock);
    const std::string name = FileName();
    WideForceDirectories(WideExtractFilePath(name));
    std::string text;
    // The whole XML is built in memory before the old file is touched.
    SaveAsXML(text);
    SafeReplaceFile(
        name, [&text](TStream* stream) { stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size())); },
        false);
}

} // namespace zf
