#pragma once
// What the embedded HTTP server parses from one request and the base of the objects that answer it:
// header lists, cookies, posted fields (url-encoded or multipart, the latter kept as offsets into the
// posted body), a text answer for scripts, and TcvHTTPServerClientBaseRequestHandler, which holds the
// parsed request and writes the answer body with its status code.

#include <memory>
#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/date_time.h"
#include "rtl/enum_info.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"

namespace zf {

class TCacheItem;
class TcvElement;
class TcvServerSocket;
class TxomThreadDataObject;

// The most posted fields one request may give: each costs several hundred bytes beside the body.
constexpr int kHTTPMaxPostFields = 50000;
// The most header lines and bytes one part of a multipart body may give: each line is kept apart.
constexpr int kHTTPMaxPartHeaderLines = 100;
constexpr size_t kHTTPMaxPartHeaderBytes = 16384;

enum TcvHTTPServerLoggingLevel { hllNone, hllErrors, hllInfo, hllAll };
ZF_ENUM_NAMES(TcvHTTPServerLoggingLevel, "hllNone", "hllErrors", "hllInfo", "hllAll")

// One header a line: name, ": ", value.
class TcvHTTPHeader : public TStringList {
    ZF_CLASS(TcvHTTPHeader, TStringList)
public:
    // The value of the first line of that name (any letter case); empty when there is none.
    std::string GetValue(const std::string& name) const;
    // The sub-value ("; "-separated name=value items) of a header, without surrounding quotes.
    std::string GetContentValue(const std::string& name, const std::string& sub) const;
    // Whether an item of the header, or an item's name, equals value.
    bool HasContentValue(const std::string& name, const std::string& value) const;
    // Replaces the first line of that name, or appends one.
    void ChangeValue(const std::string& name, const std::string& value);
};

class TcvCookie : public TXOMObject {
    ZF_CLASS(TcvCookie, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    const std::string& Value() const { return FValue; }
    void SetValue(const std::string& v) { FValue = v; }
    const std::string& Path() const { return FPath; }
    void SetPath(const std::string& v) { FPath = v; }
    TDateTime Expires() const { return FExpires; }
    void SetExpires(TDateTime v) { FExpires = v; }
    // name=value; path=...[; expires=<GMT date> GMT]
    std::string CookieString() const;

private:
    std::string FValue, FPath = "/";
    TDateTime FExpires = 0;
};

class TcvCookies : public TXOMClass {
    ZF_CLASS(TcvCookies, TXOMClass)
public:
    explicit TcvCookies(TPersistent* owner = nullptr, const std::string& name = "");
    TcvCookie* Items(int index) const override;
    TcvCookie* FindCookie(const std::string& name) const;
    std::string CookieValue(const std::string& name) const;
    // A missing cookie is added with path "/" and no expiry.
    void SetCookieValue(const std::string& name, const std::string& value);
    TcvCookie* AddCookie(const std::string& name, const std::string& value, TDateTime expires,
                         const std::string& path);
};

class TcvPostField : public TXOMObject {
    ZF_CLASS(TcvPostField, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    int64_t BlockOffset = 0, BlockSize = 0, DataOffset = 0, DataSize = 0;
    // The posted body, not owned.
    TStream* BlockStream = nullptr;
    std::string FileName;
    TcvHTTPHeader* Header() const { return FHeader; }
    std::string ContentType() const;
    bool IsFile() const { return !FileName.empty(); }
    // A file field: its file name; a part of a body: its data bytes; else the stored value.
    std::string StringValue() const;
    void SetStringValue(const std::string& v) { FValue = v; }
    // StringValue percent-decoded.
    std::string WideStringValue() const;
    void SaveDataToStream(TStream* stream) const;
    void SaveDataToFile(const std::string& fileName) const;

private:
    TcvHTTPHeader* FHeader = nullptr;
    std::string FValue;
};

class TcvPostFields : public TXOMClass {
    ZF_CLASS(TcvPostFields, TXOMClass)
public:
    explicit TcvPostFields(TPersistent* owner = nullptr, const std::string& name = "");
    TcvPostField* Items(int index) const override;
};

// A text answer for scripts.
class TcvHTTPServerResponse : public TStringList {
    ZF_CLASS(TcvHTTPServerResponse, TStringList)
public:
    std::string ContentType = "text/html";
    void Write(const std::string& text) { Add(text); }
};

class TcvHTTPServerClientBaseRequestHandler : public TObject {
    ZF_CLASS(TcvHTTPServerClientBaseRequestHandler, TObject)
public:
    TcvHTTPServerClientBaseRequestHandler();
    ~TcvHTTPServerClientBaseRequestHandler() override;

    // The answer body into Body (which it may replace) and the status code.
    virtual int HandleRequest(std::unique_ptr<TStream>& body);
    virtual void _LogText(const std::string& text);
    virtual void LogText(const std::string& text);
    virtual void LogInfo(const std::string& text);
    virtual void ParseURI();
    // The fields of the posted body (url-encoded or multipart), at most MaxPostFields of them.
    virtual void ParsePostData();
    // The body held more fields than ParsePostData keeps, or a part with a larger header than it takes.
    bool TooManyPostFields() const { return FTooManyPostFields; }

    // The session's data element, or none.
    TcvElement* SessionData() const;
    TStream* PostData() const { return FPostData.get(); }
    void SetPostData(TStream* stream) { FPostData.reset(stream); }
    static bool IsApplicationTerminated();
    // Every request cookie goes back as Set-Cookie with its path (ParseURI keeps none with control bytes).
    void AddCookiesToHeader(TcvHTTPHeader* header) const;
    static void WriteWideStringToStream(TStream* stream, const std::string& text);
    static void WriteStringToStream(TStream* stream, const std::string& text);

    TCacheItem* Session = nullptr;
    TcvCookies* Cookies() const { return FCookies; }
    TxomThreadDataObject* ServerItem = nullptr;
    std::string Document;
    TcvPostFields* PostFields() const { return FPostFields; }
    TcvHTTPServerLoggingLevel LogLevel = hllErrors;
    int MaxPostFields = kHTTPMaxPostFields;
    std::string Method;
    std::string QueryString;
    std::string Protocol;
    TStringList* QueryStrings() const { return FQueryStrings.get(); }
    TcvHTTPHeader* RequestHeader() const { return FRequestHeader.get(); }
    TcvHTTPHeader* ResponseHeader() const { return FResponseHeader.get(); }
    TcvServerSocket* Socket = nullptr;
    std::string URI;

private:
    void ParseUrlEncoded();
    void ParseMultipart(const std::string& item);
    bool RoomForPostField();

    TcvCookies* FCookies = nullptr;
    TcvPostFields* FPostFields = nullptr;
    std::unique_ptr<TStream> FPostData;
    std::unique_ptr<TStringList> FQueryStrings;
    std::unique_ptr<TcvHTTPHeader> FRequestHeader, FResponseHeader;
    bool FTooManyPostFields = false;
};

using TcvHTTPServerClientRequestHandlerClass = TClass;

} // namespace zf
