/*
 * Finds the hand-over file's path on the command line, loads the file into an element tree and
 * looks each value up in that tree on demand. Load comes first: until it succeeds the tree is
 * empty, so the values read as empty text and Valid is false.
 */
#include "updater/handover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "framework/element_tree.h"
#include "rtl/string_utils.h"

namespace zf {

std::string HandOverFileArgument(const std::vector<std::string>& arguments) {
    std::string file;
    // The bound keeps arguments[i + 1] in range: for updrift -c /a.xml -c the last i is 2, so the
    // closing "-c" is not looked at and /a.xml stays.
    for (size_t i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-c") file = arguments[i + 1];
    return file;
}

TUpdriftHandOver::TUpdriftHandOver() : FElement(Create<TcvElement>()) {}

TUpdriftHandOver::~TUpdriftHandOver() {
    FElement->Free();
}

bool TUpdriftHandOver::Load(const std::string& fileName, std::string& error) {
    FElement->Clear();
    struct stat st {};
    // lstat does not follow a symbolic link, so a link is refused even when it leads to a regular
    // file.
    if (fileName.empty() || lstat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "no such file";
        return false;
    }
    // Whoever else may write the file could name any program as the update.
    if (st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = "the file belongs to another user or others may change it";
        return false;
    }
    try {
        FElement->LoadFromXMLFile(fileName);
    } catch (const std::exception& e) {
        // Whatever was read before the exception must not show through Value.
        FElement->Clear();
        error = e.what();
        return false;
    }
    return true;
}

std::string TUpdriftHandOver::Value(const std::string& name) const {
    for (int i = 0; i < FElement->Count(); ++i) {
        TcvElement* child = FElement->Elements()->Items(i);
        if (!SameText(child->Name(), name)) continue;
        const Variant& value = child->Value();
        return VarIsEmpty(value) || VarIsNull(value) ? std::string() : value.AsString();
    }
    return {};
}

std::string TUpdriftHandOver::AppName() const {
    const std::string name = Value("AppName");
    return name.empty() ? Process() : name;
}

bool TUpdriftHandOver::Valid() const {
    const std::string file = UpdateFile();
    return !Trim(Process()).empty() && !Trim(file).empty() && std::filesystem::is_regular_file(file);
}

} // namespace zf
