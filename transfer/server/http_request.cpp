/*
 * Turns a received request into a document path, query strings, cookies and posted fields, and
 * writes the cookies back as response header lines. ParseURI clears what an earlier request left,
 * the posted fields too, so ParsePostData has to come after it. Large values are not copied: a
 * posted field mostly holds an offset and a size in FPostData, which must therefore stay alive and
 * unchanged as long as the fields are used. Headers are kept as whole "Name: value" lines, found
 * without regard to case and with exactly one blank after the colon.
 */
#include "transfer/server/http_request.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "framework/cache.h"
#include "framework/element_tree.h"
#include "helpers/html_coding.h"
#include "helpers/time_zones.h"
#include "rtl/date_format.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"
#include "transfer/server/http_server.h"

namespace zf {

namespace {

// Gives at least one part, the whole text when the separator does not occur, so a caller may use
// the first part unchecked. The separator must not be empty, or the search would never move on.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t hit; (hit = text.find(separator, at)) != std::string::npos; at = hit + separator.size())
        parts.push_back(text.substr(at, hit - at));
    parts.push_back(text.substr(at));
    return parts;
}

bool StartsWithText(const std::string& line, const std::string& prefix) {
    // The size check comes first, so a line shorter than the prefix is never compared.
    return line.size() >= prefix.size() && SameText(line.substr(0, prefix.size()), prefix);
}

std::string Unquoted(std::string v) {
    // The size must be over 1, or a lone quote would count as both the opening and the closing
    // one.
    if (v.size() > 1 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

// The posted bytes: those of a memory stream where they lie, others read once into copy.
std::string_view PostedBytes(TStream* stream, std::string& copy) {
    if (!stream) return {};
    // In this case copy stays empty, and ParseUrlEncoded tells by that whether its fields may
    // point into the stream.
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(stream))
        return {static_cast<const char*>(memory->Memory()), static_cast<size_t>(memory->Size())};
    copy.resize(static_cast<size_t>(stream->Size()));
    stream->SetPosition(0);
    if (!copy.empty()) stream->ReadBuffer(copy.data(), static_cast<int64_t>(copy.size()));
    // The view points into the caller's string, which has to outlive it and stay unchanged.
    return copy;
}

// Control bytes (CR and LF above all) would end the Set-Cookie line that echoes the cookie back.
bool HasControlBytes(std::string_view text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control bytes, so UTF-8 text would be turned away.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

const char* kDocType =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";

} // namespace

// --- headers --------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TcvHTTPHeader)

std::string TcvHTTPHeader::GetValue(const std::string& name) const {
    // The blank is part of the prefix, so the rest of the line is the value as it stands. The
    // first matching line wins.
    const std::string prefix = name + ": ";
    for (int i = 0; i < Count(); ++i)
        if (StartsWithText(Strings(i), prefix)) return Strings(i).substr(prefix.size());
    return "";
}

std::string TcvHTTPHeader::GetContentValue(const std::string& name, const std::string& sub) const {
    const std::string v = GetValue(name);
    // A cheap test that spares the splitting when the name is absent. It can pass wrongly, as
    // "filename=" also contains "name=", so the loop compares whole names.
    if (UpperCase(v).find(UpperCase(sub) + "=") == std::string::npos) return "";
    // From form-data; name="a" the items are form-data and name="a"; asked for name, the second
    // one gives a without its quotes.
    for (const std::string& item : Split(v, "; ")) {
        size_t eq = item.find('=');
        if (eq != std::string::npos && SameText(item.substr(0, eq), sub)) return Unquoted(item.substr(eq + 1));
    }
    return "";
}

bool TcvHTTPHeader::HasContentValue(const std::string& name, const std::string& value) const {
    const std::string v = GetValue(name);
    if (UpperCase(v).find(UpperCase(value)) == std::string::npos) return false;
    for (const std::string& item : Split(v, "; ")) {
        // An item matches as a whole, as form-data does, or by the name before its "=", so a
        // parameter can be asked for without knowing its value.
        if (SameText(item, value)) return true;
        size_t eq = item.find('=');
        if (eq != std::string::npos && SameText(item.substr(0, eq), value)) return true;
    }
    return false;
}

// Replaces the first line of that name where it stands, or adds one at the end, so repeated calls
// do not pile up lines.
void TcvHTTPHeader::ChangeValue(const std::string& name, const std::string& value) {
    const std::string prefix = name + ": ";
    for (int i = 0; i < Count(); ++i)
        if (StartsWithText(Strings(i), prefix)) {
            SetStrings(i, prefix + value);
            return;
        }
    Add(prefix + value);
}

// --- cookies --------------------------------------------------------------------------------------

ZF_PUBLISHED(TcvCookie) {
    using T = TcvCookie;
    c.Property("Value", &T::Value, &T::SetValue);
    c.Property("Path", &T::Path, &T::SetPath);
    c.Property("Expires", &T::Expires, &T::SetExpires);
}

std::string TcvCookie::CookieString() const {
    // With FExpires at 0 the attribute is left out, and a browser then keeps the cookie for its
    // session only.
    std::string s = Name() + "=" + FValue + "; path=" + FPath;
    // The time is converted first because the text is marked GMT. In this format nn stands for the
    // minutes, as mm is the month.
    if (FExpires != 0) s += "; expires=" + FormatDateTime("ddd, dd mmm yyyy hh:nn:ss", ToGMTTime(FExpires)) + " GMT";
    return s;
}

ZF_IMPLEMENT_CLASS(TcvCookies)

TcvCookies::TcvCookies(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvCookie::StaticClass(), owner, name) {}

// The cast holds because the constructor gives TcvCookie as the class of the items.
TcvCookie* TcvCookies::Items(int index) const { return static_cast<TcvCookie*>(TXOMClass::Items(index)); }

// Names are compared without case, and of several cookies with one name the first added is found.
TcvCookie* TcvCookies::FindCookie(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->Name(), name)) return Items(i);
    return nullptr;
}

std::string TcvCookies::CookieValue(const std::string& name) const {
    TcvCookie* c = FindCookie(name);
    return c ? c->Value() : "";
}

void TcvCookies::SetCookieValue(const std::string& name, const std::string& value) {
    // A cookie that exists keeps its path and expiry and changes only its value; a new one gets no
    // expiry and the path "/".
    if (TcvCookie* c = FindCookie(name)) c->SetValue(value);
    else AddCookie(name, value, 0, "/");
}

TcvCookie* TcvCookies::AddCookie(const std::string& name, const std::string& value, TDateTime expires,
                                 const std::string& path) {
    auto* c = static_cast<TcvCookie*>(Add());
    c->SetName(name);
    c->SetValue(value);
    c->SetExpires(expires);
    c->SetPath(path);
    return c;
}

// --- posted fields --------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TcvPostField)

void TcvPostField::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FHeader = Create<TcvHTTPHeader>();
}

void TcvPostField::BeforeDestruction() {
    // The field owns its header, made in AfterConstruction, and frees it before the base class
    // takes itself down.
    FreeAndNil(FHeader);
    TXOMObject::BeforeDestruction();
}

std::string TcvPostField::ContentType() const { return FHeader->GetValue("Content-Type"); }

// Gives the bytes as posted, with no decoding. A file answers with its name, so its content is not
// loaded into a string by accident; SaveDataToStream gives the content.
std::string TcvPostField::StringValue() const {
    if (!BlockStream || DataSize <= 0) return FValue;
    if (IsFile()) return FileName;
    std::string bytes(static_cast<size_t>(DataSize), '\0');
    // The stream is shared by the fields of a body, so its position is set before every read. For
    // the same reason two threads must not read fields of one request at once.
    BlockStream->SetPosition(DataOffset);
    BlockStream->ReadBuffer(bytes.data(), DataSize);
    return bytes;
}

// For URL-encoded forms, whose values are kept as they came: a posted a%20b is a%20b in
// StringValue and "a b" here.
std::string TcvPostField::WideStringValue() const { return URLDecode(StringValue()); }

void TcvPostField::SaveDataToStream(TStream* stream) const {
    if (!BlockStream || !stream) return;
    BlockStream->SetPosition(DataOffset);
    // The check keeps a count of 0 away from CopyFrom; an empty value adds nothing to the target.
    if (DataSize > 0) stream->CopyFrom(BlockStream, DataSize);
}

void TcvPostField::SaveDataToFile(const std::string& fileName) const {
    // The file is created before the data is looked at, so a field without data still leaves an
    // empty file.
    TFileStream file(fileName, fmCreate);
    SaveDataToStream(&file);
}

ZF_IMPLEMENT_CLASS(TcvPostFields)

TcvPostFields::TcvPostFields(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvPostField::StaticClass(), owner, name) {}

TcvPostField* TcvPostFields::Items(int index) const { return static_cast<TcvPostField*>(TXOMClass::Items(index)); }

ZF_IMPLEMENT_CLASS(TcvHTTPServerResponse)

// --- the request handler --------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TcvHTTPServerClientBaseRequestHandler)

TcvHTTPServerClientBaseRequestHandler::TcvHTTPServerClientBaseRequestHandler()
    : FCookies(Create<TcvCookies>(nullptr)),
      FPostFields(Create<TcvPostFields>(nullptr)),
      FQueryStrings(std::make_unique<TStringList>()),
      FRequestHeader(std::make_unique<TcvHTTPHeader>()),
      FResponseHeader(std::make_unique<TcvHTTPHeader>()) {}

TcvHTTPServerClientBaseRequestHandler::~TcvHTTPServerClientBaseRequestHandler() {
    // Runs before the members are destroyed, so the fields go while FPostData, which they point
    // into, is still held.
    FreeAndNil(FPostFields);
    FreeAndNil(FCookies);
}

TcvElement* TcvHTTPServerClientBaseRequestHandler::SessionData() const {
    // Gives null both without a session and when the session's data is of another class, so a
    // caller has to check.
    return Session ? dynamic_cast<TcvElement*>(Session->Data()) : nullptr;
}

bool TcvHTTPServerClientBaseRequestHandler::IsApplicationTerminated() { return HTTPServerTerminating(); }

void TcvHTTPServerClientBaseRequestHandler::WriteWideStringToStream(TStream* stream, const std::string& text) {
    WriteStringToStream(stream, text);
}

void TcvHTTPServerClientBaseRequestHandler::WriteStringToStream(TStream* stream, const std::string& text) {
    if (!text.empty()) stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// Writes into the stream the caller has put in body, which must not be null here, and returns the
// HTTP status.
int TcvHTTPServerClientBaseRequestHandler::HandleRequest(std::unique_ptr<TStream>& body) {
    const bool root = URI == "/";
    const std::string page = root ? "<html><h2>HTTP Server: Hello World</h2></html>"
                                  : "<html><h2>HTTP Server: Requested page doesn't exist</h2></html>";
    WriteWideStringToStream(body.get(), std::string(kDocType) + "\r\n" + page + "\r\n");
    return root ? 200 : 404;
}

void TcvHTTPServerClientBaseRequestHandler::_LogText(const std::string& text) {
    // Reporting needs both the server item and the socket; without either the text is dropped.
    if (ServerItem && Socket) ReportServerLogText(ServerItem, Socket, text);
}

void TcvHTTPServerClientBaseRequestHandler::LogText(const std::string& text) {
    if (LogLevel == hllAll) _LogText(text);
}

void TcvHTTPServerClientBaseRequestHandler::LogInfo(const std::string& text) {
    // Relies on the order of the log levels: hllInfo and every level above it let the text
    // through, while LogText wants exactly hllAll.
    if (LogLevel >= hllInfo) _LogText(text);
}

void TcvHTTPServerClientBaseRequestHandler::ParseURI() {
    // The results are emptied first, so nothing of an earlier request mixes with this one. The
    // cookies would otherwise add up, as they are only ever appended below.
    Document.clear();
    QueryString.clear();
    FQueryStrings->Clear();
    FCookies->Clear();
    FPostFields->Clear();

    // Works on a copy, so URI keeps the text as it was received. Backslashes are turned before
    // double slashes are joined, so that mixed runs fold too: "\docs\/a.htm" ends as "docs/a.htm".
    std::string path = URI;
    for (char& c : path)
        if (c == '\\') c = '/';
    for (size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
    if (!path.empty() && path[0] == '/') path.erase(0, 1);

    // The cut at "?" comes before the decoding, so an encoded %3F stays part of the document name.
    // Without a "?" the whole path is taken.
    const size_t q = path.find('?');
    Document = URLDecode(path.substr(0, q));
    if (q != std::string::npos) {
        const std::string query = path.substr(q + 1);
        QueryString = URLDecode(query);
        // Split before decoding, or an encoded "&" would cut a value in two: "x=1%26y&z=2" gives
        // "x=1&y" and "z=2".
        for (const std::string& piece : Split(query, "&")) FQueryStrings->Add(URLDecode(piece));
    }

    for (int i = 0; i < FRequestHeader->Count(); ++i) {
        const std::string& line = FRequestHeader->Strings(i);
        if (!StartsWithText(line, "Cookie: ")) continue;
        // The 8 is the length of "Cookie: ".
        for (const std::string& item : Split(line.substr(8), "; ")) {
            size_t eq = item.find('=');
            // Such an item is passed over alone; the other cookies of the line are still taken.
            if (eq == std::string::npos || HasControlBytes(item)) continue;
            // Only the first "=" divides, so "a=b=c" is the cookie a with the value b=c. A request
            // carries neither path nor expiry, so the defaults are filled in.
            FCookies->AddCookie(item.substr(0, eq), item.substr(eq + 1), 0, "/");
        }
    }
}

void TcvHTTPServerClientBaseRequestHandler::ParsePostData() {
    FPostFields->Clear();
    // The mark belongs to one body and is cleared before the early return, so a request without a
    // content type does not inherit it.
    FTooManyPostFields = false;
    const std::string type = FRequestHeader->GetValue("Content-Type");
    if (type.empty()) return;
    const std::vector<std::string> items = Split(type, "; ");
    // The type is compared without its parameters, so "; charset=..." after it does no harm. Any
    // other type leaves the field list empty.
    if (SameText(items[0], "application/x-www-form-urlencoded")) ParseUrlEncoded();
    else if (SameText(items[0], "multipart/form-data") && items.size() > 1) ParseMultipart(items[1]);
}

// Asked before each field is added. At the limit it sets the mark and the parser stops; the fields
// added so far remain.
bool TcvHTTPServerClientBaseRequestHandler::RoomForPostField() {
    if (FPostFields->Count() < MaxPostFields) return true;
    FTooManyPostFields = true;
    return false;
}

void TcvHTTPServerClientBaseRequestHandler::ParseUrlEncoded() {
    // Values stay in the posted body; a field holds only where its value lies.
    std::string copy;
    const std::string_view body = PostedBytes(FPostData.get(), copy);
    // Runs while at is no greater than the size, so an empty body gives one empty piece, which has
    // no "=" and is skipped. For "a=1&b=" the pieces start at 0 and 4, and at becomes 7, past the
    // size 6.
    for (size_t at = 0; at <= body.size();) {
        size_t amp = body.find('&', at);
        if (amp == std::string_view::npos) amp = body.size();
        const std::string_view piece = body.substr(at, amp - at);
        const size_t eq = piece.find('=');
        if (eq != std::string_view::npos) {
            if (!RoomForPostField()) return;
            auto* field = static_cast<TcvPostField*>(FPostFields->Add());
            // The name is stored as posted, still encoded, like the value.
            field->SetName(std::string(piece.substr(0, eq)));
            // The body lies in memory, so the field only points into it. In "a=1&b=" the value of
            // a has offset 2 and size 1, that of b offset 6 and size 0.
            if (copy.empty()) {
                field->BlockStream = FPostData.get();
                field->DataOffset = static_cast<int64_t>(at + eq + 1);
                field->DataSize = static_cast<int64_t>(piece.size() - eq - 1);
            } else {
                // The body was read into a local string here, so the value is copied into the
                // field before that string goes.
                field->SetStringValue(std::string(piece.substr(eq + 1)));
            }
        }
        at = amp + 1;
    }
}

void TcvHTTPServerClientBaseRequestHandler::ParseMultipart(const std::string& item) {
    if (!StartsWithText(item, "boundary=")) return;
    // The 9 is the length of "boundary=".
    const std::string delimiter = "--" + item.substr(9);
    // The last delimiter is followed by "--" and not by CR LF, so it never matches opening, and
    // the loop ends there.
    const std::string opening = delimiter + "\r\n", closing = "\r\n" + delimiter;
    std::string copy;
    const std::string_view body = PostedBytes(FPostData.get(), copy);
    // Every search starts where the last one ended and never looks past the part it is in, so the body
    // is read once whatever the number of parts.
    size_t from = 0;
    for (;;) {
        size_t start = body.find(opening, from);
        if (start == std::string_view::npos) break;
        start += opening.size();
        const size_t end = body.find(closing, start + 1);
        if (end == std::string_view::npos) break; // no part after this one can end either
        // The header ends at the first empty line inside the part; a part without one is all data.
        // The header's end may be the CR LF that comes before the next delimiter.
        const std::string_view part = body.substr(start, end + 2 - start);
        const size_t blank = part.find("\r\n\r\n");
        // A header of many short lines would cost many times its bytes: past the bounds the body is refused.
        std::vector<std::string> lines;
        if (blank != std::string_view::npos) {
            // The length is checked before the split, so an oversized header is refused without
            // building its lines.
            if (blank <= kHTTPMaxPartHeaderBytes) lines = Split(std::string(part.substr(0, blank)), "\r\n");
            if (blank > kHTTPMaxPartHeaderBytes || lines.size() > static_cast<size_t>(kHTTPMaxPartHeaderLines)) {
                // Uses the same mark as too many fields, so the caller has one thing to check for
                // both.
                FTooManyPostFields = true;
                return;
            }
        }
        if (!RoomForPostField()) return;
        auto* field = static_cast<TcvPostField*>(FPostFields->Add());
        // The offsets also hold when the body was read into copy, since that was filled from
        // position 0 of the stream.
        field->BlockStream = FPostData.get();
        field->BlockOffset = static_cast<int64_t>(start);
        field->BlockSize = static_cast<int64_t>(end - start);
        if (blank != std::string_view::npos) {
            for (const std::string& line : lines) field->Header()->Add(line);
            if (field->Header()->HasContentValue("Content-Disposition", "form-data")) {
                std::string name = field->Header()->GetContentValue("Content-Disposition", "name");
                // The field is already in the list, so Count() - 1 is its index: a first part
                // without a name becomes Field0.
                field->SetName(name.empty() ? "Field" + std::to_string(FPostFields->Count() - 1) : name);
            }
            field->FileName = field->Header()->GetContentValue("Content-Disposition", "filename");
            // The 4 skips the CR LF CR LF that ends the header.
            field->DataOffset = static_cast<int64_t>(start + blank + 4);
        } else {
            field->DataOffset = static_cast<int64_t>(start);
        }
        // When the header's empty line shares its CR LF with the next delimiter, the data would
        // start 2 bytes past end. The size would be -2 and is raised to 0.
        field->DataSize = std::max<int64_t>(0, static_cast<int64_t>(end) - field->DataOffset);
        // The delimiter that ends this part also opens the next. It starts at end + 2, after the
        // CR LF, so searching from end + 1 still finds it.
        from = end + 1;
    }
}

void TcvHTTPServerClientBaseRequestHandler::AddCookiesToHeader(TcvHTTPHeader* header) const {
    // Goes backwards because deleting a line moves the later ones down. Old cookie lines are
    // removed first, so a second call does not double them.
    for (int i = header->Count() - 1; i >= 0; --i)
        if (StartsWithText(header->Strings(i), "Set-Cookie: ")) header->Delete(i);
    // Sends every cookie in the list, those that came with the request as well as those set while
    // it was handled.
    for (int i = 0; i < FCookies->Count(); ++i) header->Add("Set-Cookie: " + FCookies->Items(i)->CookieString());
}

} // namespace zf
