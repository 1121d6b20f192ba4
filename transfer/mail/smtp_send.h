#pragma once
// TcvSMTPSend sends one e-mail message with files attached: over SMTP with a MIME message built here (a
// plain text, or multipart/mixed with an inline text part and base64 attachments that an HTML body can
// show inline through "%attachment:<n>" macros), or through the desktop's mail program. SMTP failures
// raise with the step that failed and the server's reply; files marked DeleteAfter go after every attempt.

#include <memory>
#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "platform/net/smtp_session.h"
#include "rtl/enum_info.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "transfer/net/multipart_form_data.h"

namespace zf {

enum TSMTPContentType { sctText, sctHTML };
ZF_ENUM_NAMES(TSMTPContentType, "sctText", "sctHTML")

ZF_DECLARE_EXCEPTION(ESMTPError, Exception)

struct TEMailAddress {
    std::string Email;
    std::string Name;
};

class TcvSMTPAttachment : public TXOMObject {
    ZF_CLASS(TcvSMTPAttachment, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    bool DeleteAfter() const { return FDeleteAfter; }
    void SetDeleteAfter(bool v) { FDeleteAfter = v; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& v) { FFileName = v; }
    bool InlinePart = false;

private:
    bool FDeleteAfter = false;
    std::string FFileName;
};

class TcvSMTPAttachments : public TXOMClass {
    ZF_CLASS(TcvSMTPAttachments, TXOMClass)
public:
    explicit TcvSMTPAttachments(TPersistent* owner = nullptr, const std::string& name = "");
    TcvSMTPAttachment* Items(int index) const override;
};

// Base64 as MIME wants it: the standard alphabet, "=" padding, CR LF after every 76 symbols.
std::string EncodeBase64(TStream* source);
// The general encoder below it: Count bytes from the source's position (-1: to its end) as symbols of
// BitsPerSymbol bits from Alphabet; CR LF between lines of LineLength symbols (0: one line); "=" until the
// symbol count is a multiple of PadBlock (0: no padding).
void EncodeRadix(TStream* source, TStream* target, int64_t count, const std::string& alphabet, int bitsPerSymbol,
                 int padBlock, int lineLength);
// The read block of EncodeRadix; never below 65536.
int EncodeRadixBufferSize();
void SetEncodeRadixBufferSize(int value);

class TcvSMTPSend : public TPersistent {
    ZF_CLASS(TcvSMTPSend, TPersistent)
public:
    TcvSMTPSend();
    ~TcvSMTPSend() override;

    // "Name" <Email>, or the Email alone without a name; neither can break the header line.
    static std::string FormatEmailAddress(const TEMailAddress& address);
    int SetSender(const std::string& email, const std::string& name);
    int AddReceiver(const std::string& email, const std::string& name);
    int AddCCReceiver(const std::string& email, const std::string& name);
    int AddBCCReceiver(const std::string& email, const std::string& name);
    bool DeleteReceiver(const std::string& email, const std::string& name);
    bool DeleteCCReceiver(const std::string& email, const std::string& name);
    bool DeleteBCCReceiver(const std::string& email, const std::string& name);
    TcvSMTPAttachment* AddAttachment(const std::string& fileName, bool deleteAfter);

    // By the mail program or by SMTP; then the files marked DeleteAfter are deleted, also after a failure.
    // False when the server refused the finished message (or the mail program failed).
    bool Send();

    virtual int ReadResultCode();
    // The header lines, the empty line that ends them included.
    virtual void BuildHeader(TStringList* header);
    virtual std::unique_ptr<TMemoryStream> BuildBody();
    virtual bool SendMessage(TStringList* header, TStream* body);

    bool IsMultipart() const;
    bool SendBySMTP();
    bool SendByMAPI();
    // The Body lines joined with CR LF, "%attachment:<n>" turned into "cid:" and that attachment's GUID.
    std::string ExpandAttachmentMacros();

    TcvSMTPAttachments* Attachments() const { return FAttachments; }
    TStringList* ToList() { return &FToList; }
    TStringList* CcList() { return &FCcList; }
    TStringList* BccList() { return &FBccList; }
    TStringList* Body() { return &FBody; }
    TSMTPContentType ContentType = sctHTML;
    TEMailAddress FromAddress;
    TEMailAddress ReplyAddress;
    std::string Subject;
    unsigned long WindowHandle = 0;
    bool UseMAPI = false;
    TMsMultiPartFormDataStream* MimeBody() { return &FMimeBody; }

    // The connection (host, port, login, TLS, time-out in ms) and the last reply.
    TSMTPSession& Session() { return FSession; }
    std::string TargetHost() const { return FSession.Host; }
    void SetTargetHost(const std::string& v) { FSession.Host = v; }
    std::string TargetPort() const { return std::to_string(FSession.Port); }
    void SetTargetPort(const std::string& v);
    int Timeout() const { return FSession.TimeoutMs; }
    void SetTimeout(int v) { FSession.TimeoutMs = v; }
    int ResultCode() const { return FSession.ResultCode; }
    const std::string& ResultString() const { return FSession.ResultText; }

private:
    void AddAttachmentParts();
    static int AddUnique(TStringList& list, const std::string& text);
    static bool DeleteEntry(TStringList& list, const std::string& text);

    TcvSMTPAttachments* FAttachments = nullptr;
    TStringList FToList, FCcList, FBccList, FBody;
    TMsMultiPartFormDataStream FMimeBody;
    TSMTPSession FSession;
};

} // namespace zf
