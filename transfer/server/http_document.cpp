#include "transfer/server/http_document.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "helpers/app_folders.h"
#include "helpers/files/file_contents.h"
#include "rtl/file_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

std::string ElementText(TxomThreadDataObject* item, const char* name) {
    TcvElement* e = item ? item->DataElement() : nullptr;
    if (!e) return "";
    const Variant v = e->GetProp(name);
    return VarIsEmpty(v) || VarIsNull(v) ? "" : VarToStr(v);
}

std::string WithoutDots(std::string s) {
    for (size_t at; (at = s.find("..")) != std::string::npos;) s.erase(at, 2);
    return s;
}

// A regular file whose real path lies below the real root.
bool ServableFile(const std::string& root, const std::string& file) {
    if (file.find('\0') != std::string::npos) return false;
    char realRoot[PATH_MAX], realFile[PATH_MAX];
    // Without its closing slash: given one, the resolving checks once more that the root is a folder,
    // which a file below it shows anyway.
    std::string folder = root;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!realpath(folder.c_str(), realRoot) || !realpath(file.c_str(), realFile)) return false;
    std::string prefix = realRoot;
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    std::error_code ec;
    return std::string(realFile).rfind(prefix, 0) == 0 && std::filesystem::is_regular_file(realFile, ec);
}

} // namespace

ZF_IMPLEMENT_CLASS(TcvHTTPServerDocumentClientRequestHandler)

void TcvHTTPServerDocumentClientRequestHandler::ParseURI() {
    TcvHTTPServerClientBaseRequestHandler::ParseURI();
    FRoot = ElementText(ServerItem, "RootFolder");
    if (FRoot.empty()) FRoot = DefaultResourceDir() + "WebServer";
    if (FRoot.back() != '/') FRoot += '/';
    if (!Document.empty()) {
        Document = FRoot + WithoutDots(Document);
        return;
    }
    std::string names = ElementText(ServerItem, "DefaultDocuments");
    if (names.empty()) names = "index.htm";
    size_t at = 0;
    for (;;) {
        size_t comma = names.find(',', at);
        const std::string name = WithoutDots(Trim(names.substr(at, comma == std::string::npos ? comma : comma - at)));
        if (!name.empty() && ServableFile(FRoot, FRoot + name)) {
            Document = FRoot + name;
            return;
        }
        if (comma == std::string::npos) return;
        at = comma + 1;
    }
}

int TcvHTTPServerDocumentClientRequestHandler::HandleRequest(std::unique_ptr<TStream>& body) {
    int status = 404;
    std::string items;
    for (int i = 0; i < QueryStrings()->Count(); ++i) {
        if (i) items += ',';
        items += QueryStrings()->Strings(i);
    }
    LogText("Document: " + Document + " QueryStrings=" + items);
    if (!Document.empty() && ServableFile(FRoot, Document)) status = ServeFile(body, Document);
    return status;
}

int TcvHTTPServerDocumentClientRequestHandler::ServeFile(std::unique_ptr<TStream>& body,
                                                         const std::string& fileName) {
    ResponseHeader()->ChangeValue("Content-Type", FileMimeType(fileName));
    auto file = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyNone);
    body = std::move(file);
    return 200;
}

} // namespace zf
