#include "transfer/server/http_document.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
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

// A regular file whose real path lies below the real root: every link followed, then compared as text.
bool ServableByRealPath(const std::string& root, const std::string& file) {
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

int CloseKeepingErrno(int fd) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// The file below the root opened for reading, resolved from a handle of the root in one call that fails
// on any step out of it (a "..", an absolute link, a /proc link); -1 with errno where that road gives no
// answer. It never opens what is not a plain file by the time it looks (a FIFO would block the open,
// a device's open may act).
int OpenBeneath(const std::string& root, const std::string& file) {
    size_t from = root.size();
    while (from < file.size() && file[from] == '/') ++from;
    if (file.compare(0, root.size(), root) != 0 || from == file.size()) {
        errno = EINVAL;
        return -1;
    }
    const char* below = file.c_str() + from;
    const int folder = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return -1;
    struct stat info;
    if (::fstatat(folder, below, &info, 0) != 0 || !S_ISREG(info.st_mode)) {
        // Nothing there, or no plain file: the real path gives the same answer, which this is not.
        CloseKeepingErrno(folder);
        errno = ENOENT;
        return -1;
    }
    open_how how{};
    how.flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const int fd = static_cast<int>(::syscall(SYS_openat2, folder, below, &how, sizeof how));
    CloseKeepingErrno(folder);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        CloseKeepingErrno(fd);
        errno = ENOENT;
        return -1;
    }
    return fd;
}

// Whether file is a regular file below root (the root with its closing slash). Where it is and can be
// opened at once, *opened (when given) receives the open handle, else -1.
bool ServableFile(const std::string& root, const std::string& file, int* opened) {
    if (opened) *opened = -1;
    if (file.find('\0') != std::string::npos) return false;
    const int fd = OpenBeneath(root, file);
    if (fd >= 0) {
        if (opened) *opened = fd;
        else ::close(fd);
        return true;
    }
    // Found missing without leaving the root: the real paths would say so too.
    if (errno == ENOENT) return false;
    // Refused on the way (a link that leaves the root and comes back, an absolute link into it), not
    // readable (served as before: its open fails with the reason) or no such call: the real paths decide.
    return ServableByRealPath(root, file);
}

} // namespace

ZF_IMPLEMENT_CLASS(TcvHTTPServerDocumentClientRequestHandler)

TcvHTTPServerDocumentClientRequestHandler::~TcvHTTPServerDocumentClientRequestHandler() {
    if (FOpened >= 0) ::close(FOpened);
}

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
        if (!name.empty() && ServableFile(FRoot, FRoot + name, nullptr)) {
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
    int opened = -1;
    if (!Document.empty() && ServableFile(FRoot, Document, &opened)) {
        if (FOpened >= 0) ::close(FOpened);
        FOpened = opened;
        FOpenedName = Document;
        status = ServeFile(body, Document);
    }
    return status;
}

int TcvHTTPServerDocumentClientRequestHandler::ServeFile(std::unique_ptr<TStream>& body,
                                                         const std::string& fileName) {
    ResponseHeader()->ChangeValue("Content-Type", FileMimeType(fileName));
    // The file the check opened is the one served: no second look-up by name that a swapped link could
    // send elsewhere.
    const int opened = FOpened;
    FOpened = -1;
    if (opened >= 0 && fileName == FOpenedName) {
        body = std::make_unique<TFileStream>(opened, fileName, fmOpenRead | fmShareDenyNone);
        return 200;
    }
    if (opened >= 0) ::close(opened);
    auto file = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyNone);
    body = std::move(file);
    return 200;
}

} // namespace zf
