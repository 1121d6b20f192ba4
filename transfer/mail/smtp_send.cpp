#include "transfer/mail/smtp_send.h"

#include <cctype>
#include <ctime>
#include <vector>

#include "framework/wide_file.h"
#include "helpers/files/file_contents.h"
#include "helpers/guids.h"
#include "rtl/file_stream.h"
#include "rtl/int_text.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"
#include "transfer/mail/quick_mail.h"

namespace zf {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kMacro = "%attachment:";
constexpr int kMinRadixBuffer = 65536;
int RadixBufferSize = kMinRadixBuffer;

const char* ContentTypeText(TSMTPContentType t) { return t == sctText ? "text/plain" : "text/html"; }

// The local time as RFC 822 has it: "Mon, 14 Dec 2026 09:29:31 +0100".
std::string Rfc822Now() {
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    long offset = t.tm_gmtoff / 60;
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[t.tm_wday], t.tm_mday,
                  months[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, sign, offset / 60,
                  offset % 60);
    return text;
}

// Header text on one line: line breaks would start header lines of their own, so each run of them becomes
// a space.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text)
        if (c != '\r' && c != '\n') line += c;
        else if (line.empty() || line.back() != ' ') line += ' ';
    return line;
}

// An address without the control characters that would end its header line or SMTP command early.
std::string CleanAddress(const std::string& email) {
    std::string clean;
    for (char c : email)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;
    return clean;
}

// The address part of a formatted address: between the last "<" and the ">" after it, or all of it (a "<"
// in the quoted name before it is the name's).
std::string BareAddress(const std::string& entry) {
    size_t open = entry.rfind('<');
    if (open == std::string::npos) return entry;
    size_t close = entry.find('>', open + 1);
    return entry.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::string Joined(TStringList& list, const char* separator) {
    std::string out;
    for (int i = 0; i < list.Count(); ++i) {
        if (i) out += separator;
        out += list.Strings(i);
    }
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// --- attachments --------------------------------------------------------------------------------

ZF_PUBLISHED(TcvSMTPAttachment) {
    using T = TcvSMTPAttachment;
    c.Property("DeleteAfter", &T::DeleteAfter, &T::SetDeleteAfter).Default(false);
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
}

ZF_IMPLEMENT_CLASS(TcvSMTPAttachments)

TcvSMTPAttachments::TcvSMTPAttachments(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvSMTPAttachment::StaticClass(), owner, name) {}

TcvSMTPAttachment* TcvSMTPAttachments::Items(int index) const {
    return static_cast<TcvSMTPAttachment*>(TXOMClass::Items(index));
}

// --- base64 ---------------------------------------------------------------------------------------

int EncodeRadixBufferSize() { return RadixBufferSize; }
void SetEncodeRadixBufferSize(int value) { RadixBufferSize = value < kMinRadixBuffer ? kMinRadixBuffer : value; }

void EncodeRadix(TStream* source, TStream* target, int64_t count, const std::string& alphabet, int bitsPerSymbol,
                 int padBlock, int lineLength) {
    if (count < 0) count = source->Size() - source->Position();
    const int64_t blockSize = std::min<int64_t>(RadixBufferSize, count + 1);
    std::vector<unsigned char> block(static_cast<size_t>(blockSize));
    std::string out;
    uint32_t bits = 0;
    int held = 0;
    int64_t symbols = 0;
    const uint32_t mask = (1u << bitsPerSymbol) - 1;
    auto emit = [&](char symbol) {
        if (lineLength > 0 && symbols > 0 && symbols % lineLength == 0) out += kCrLf;
        out += symbol;
        ++symbols;
    };
    while (count > 0) {
        int64_t got = source->Read(block.data(), std::min<int64_t>(blockSize, count));
        if (got <= 0) break;
        count -= got;
        for (int64_t i = 0; i < got; ++i) {
            bits = (bits << 8) | block[static_cast<size_t>(i)];
            held += 8;
            while (held >= bitsPerSymbol) {
                held -= bitsPerSymbol;
                emit(alphabet[(bits >> held) & mask]);
            }
            bits &= (1u << held) - 1;
        }
        if (out.size() >= 65536) {
            target->WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
            out.clear();
        }
    }
    if (held > 0) emit(alphabet[(bits << (bitsPerSymbol - held)) & mask]);
    if (padBlock > 0)
        while (symbols % padBlock != 0) emit('=');
    if (!out.empty()) target->WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

std::string EncodeBase64(TStream* source) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    TStringStream target("");
    EncodeRadix(source, &target, -1, alphabet, 6, 4, 76);
    return target.DataString();
}

// --- the client -----------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TcvSMTPSend)

TcvSMTPSend::TcvSMTPSend() : FAttachments(Create<TcvSMTPAttachments>(nullptr)) {
    FMimeBody.SetMultiContentType("multipart/mixed");
    FMimeBody.SetBoundary("cvSMTPSend_" + NewGUID(true));
    FSession.TimeoutMs = 60000;
    FSession.Port = 25;
}

TcvSMTPSend::~TcvSMTPSend() { FreeAndNil(FAttachments); }

void TcvSMTPSend::SetTargetPort(const std::string& v) { FSession.Port = StrToInt(v); }

std::string TcvSMTPSend::FormatEmailAddress(const TEMailAddress& address) {
    const std::string email = CleanAddress(address.Email);
    if (address.Name.empty()) return email;
    // Inside the quotes a quote or a backslash of the name is escaped, so the name cannot close them.
    std::string name;
    for (char c : OneLine(address.Name)) {
        if (c == '"' || c == '\\') name += '\\';
        name += c;
    }
    return "\"" + name + "\" <" + email + ">";
}

int TcvSMTPSend::SetSender(const std::string& email, const std::string& name) {
    FromAddress = {email, name};
    return 0;
}

int TcvSMTPSend::AddUnique(TStringList& list, const std::string& text) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.Strings(i) == text) return i;
    return list.Add(text);
}

bool TcvSMTPSend::DeleteEntry(TStringList& list, const std::string& text) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.Strings(i) == text) {
            list.Delete(i);
            return true;
        }
    return false;
}

int TcvSMTPSend::AddReceiver(const std::string& e, const std::string& n) {
    return AddUnique(FToList, FormatEmailAddress({e, n}));
}
int TcvSMTPSend::AddCCReceiver(const std::string& e, const std::string& n) {
    return AddUnique(FCcList, FormatEmailAddress({e, n}));
}
int TcvSMTPSend::AddBCCReceiver(const std::string& e, const std::string& n) {
    return AddUnique(FBccList, FormatEmailAddress({e, n}));
}
bool TcvSMTPSend::DeleteReceiver(const std::string& e, const std::string& n) {
    return DeleteEntry(FToList, FormatEmailAddress({e, n}));
}
bool TcvSMTPSend::DeleteCCReceiver(const std::string& e, const std::string& n) {
    return DeleteEntry(FCcList, FormatEmailAddress({e, n}));
}
bool TcvSMTPSend::DeleteBCCReceiver(const std::string& e, const std::string& n) {
    return DeleteEntry(FBccList, FormatEmailAddress({e, n}));
}

TcvSMTPAttachment* TcvSMTPSend::AddAttachment(const std::string& fileName, bool deleteAfter) {
    auto* a = static_cast<TcvSMTPAttachment*>(FAttachments->Add());
    a->SetFileName(fileName);
    a->SetDeleteAfter(deleteAfter);
    return a;
}

bool TcvSMTPSend::IsMultipart() const {
    return ContentType == sctHTML || FAttachments->Count() > 0;
}

bool TcvSMTPSend::Send() {
    bool result = false;
    auto deleteMarked = [this] {
        for (int i = 0; i < FAttachments->Count(); ++i) {
            TcvSMTPAttachment* a = FAttachments->Items(i);
            if (!a->DeleteAfter() || !WideFileExists(a->FileName())) continue;
            try {
                WideDeleteFile(a->FileName());
            } catch (...) {
            }
        }
    };
    try {
        result = UseMAPI ? SendByMAPI() : SendBySMTP();
    } catch (...) {
        deleteMarked();
        throw;
    }
    deleteMarked();
    return result;
}

bool TcvSMTPSend::SendBySMTP() {
    TStringList header;
    BuildHeader(&header);
    std::unique_ptr<TMemoryStream> body = BuildBody();
    return SendMessage(&header, body.get());
}

bool TcvSMTPSend::SendByMAPI() {
    TAFQuickMail mail;
    mail.Subject = Subject;
    mail.FromEmail = FormatEmailAddress(FromAddress);
    for (int i = 0; i < FToList.Count(); ++i) mail.ToEmail()->Add(FToList.Strings(i));
    for (int i = 0; i < FCcList.Count(); ++i) mail.ToCCEmail()->Add(FCcList.Strings(i));
    for (int i = 0; i < FBccList.Count(); ++i) mail.ToBCCEmail()->Add(FBccList.Strings(i));
    for (int i = 0; i < FBody.Count(); ++i) mail.TextToSend()->Add(FBody.Strings(i));
    for (int i = 0; i < FAttachments->Count(); ++i) {
        const std::string& file = FAttachments->Items(i)->FileName();
        if (WideFileExists(file)) mail.FileNames()->Add(WideExpandFileName(file));
    }
    mail.ShowDialog = true;
    return mail.Execute();
}

std::string TcvSMTPSend::ExpandAttachmentMacros() {
    std::string text = Joined(FBody, kCrLf);
    if (text.find('%') == std::string::npos) return text;
    const std::string macro = kMacro;
    size_t from = 0;
    for (;;) {
        const std::string lower = Lower(text);
        size_t at = lower.find(macro, from);
        if (at == std::string::npos) break;
        size_t digits = at + macro.size();
        size_t end = digits;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end == digits) break;
        const std::string number = text.substr(digits, end - digits);
        const int n = StrToInt(number);
        if (n < 0 || n >= FAttachments->Count()) {
            // Names no attachment: left as written, the scan goes on behind it.
            from = end;
            continue;
        }
        TcvSMTPAttachment* a = FAttachments->Items(n);
        a->InlinePart = true;
        const std::string target = macro + number;
        const std::string cid = "cid:" + a->GUID();
        // Every spelling of this very macro; a longer number (":1" inside ":12") is another macro.
        std::string out;
        size_t pos = 0;
        const std::string low = Lower(text);
        for (size_t hit = low.find(target); hit != std::string::npos; hit = low.find(target, hit + 1)) {
            size_t after = hit + target.size();
            if (after < text.size() && std::isdigit(static_cast<unsigned char>(text[after]))) continue;
            out += text.substr(pos, hit - pos) + cid;
            pos = after;
        }
        out += text.substr(pos);
        text = out;
        from = 0;
    }
    return text;
}

void TcvSMTPSend::BuildHeader(TStringList* header) {
    header->Clear();
    header->Add("From: " + FormatEmailAddress(FromAddress));
    if (!ReplyAddress.Email.empty()) header->Add("Reply-To: " + FormatEmailAddress(ReplyAddress));
    header->Add("To: " + Joined(FToList, ","));
    if (FCcList.Count() > 0) header->Add("Cc: " + Joined(FCcList, ","));
    header->Add("Date: " + Rfc822Now());
    header->Add("Subject: " + OneLine(Subject));
    if (IsMultipart()) {
        header->Add("MIME-Version: 1.0");
        header->Add("Content-Type: " + FMimeBody.MultiContentType() + ";");
        header->Add("\tboundary=\"" + FMimeBody.Boundary() + "\"");
    } else {
        header->Add(std::string("Content-Type: ") + ContentTypeText(ContentType) + ";");
        header->Add("\tcharset=\"UTF-8\"");
    }
    header->Add("X-Priority: 3");
    header->Add("X-mailer: CorvantaSMTPSend");
    header->Add("Return-Path: " + FormatEmailAddress(FromAddress));
    header->Add("");
    if (IsMultipart()) {
        header->Add("This is a multi-part message in MIME format.");
        header->Add("");
    }
}

void TcvSMTPSend::AddAttachmentParts() {
    for (int i = 0; i < FAttachments->Count(); ++i) {
        TcvSMTPAttachment* a = FAttachments->Items(i);
        if (!WideFileExists(a->FileName())) continue;
        std::string encoded;
        {
            TFileStream file(a->FileName(), fmOpenRead | fmShareDenyNone);
            encoded = EncodeBase64(&file);
        }
        const std::string name = WideExtractFileName(a->FileName());
        const std::string header =
            "Content-Type: " + FileMimeType(a->FileName()) + "; name=\"" + name + "\"" + kCrLf +
            "Content-Disposition: " + (a->InlinePart ? "inline" : "attachment") + "; filename=\"" + name + "\"" +
            kCrLf + "Content-Transfer-Encoding: base64" + kCrLf + "Content-Length: " +
            std::to_string(encoded.size()) + kCrLf + "Content-ID: <" + a->GUID() + ">" + kCrLf +
            "X-Attachment-Id: " + a->GUID();
        TStringStream data(encoded);
        FMimeBody.AddStreamPart(header, &data);
    }
}

std::unique_ptr<TMemoryStream> TcvSMTPSend::BuildBody() {
    for (int i = 0; i < FAttachments->Count(); ++i) FAttachments->Items(i)->InlinePart = false;
    const std::string text = ExpandAttachmentMacros();
    auto body = std::make_unique<TMemoryStream>();
    if (!IsMultipart()) {
        if (!text.empty()) body->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
        body->SetPosition(0);
        return body;
    }
    // Emptying the body starts a new one; this message keeps its boundary.
    const std::string boundary = FMimeBody.Boundary(), kind = FMimeBody.MultiContentType();
    FMimeBody.SetSize(0);
    FMimeBody.SetBoundary(boundary);
    FMimeBody.SetMultiContentType(kind);
    TStringStream textData(text);
    FMimeBody.AddStreamPart(std::string("Content-Type: ") + ContentTypeText(ContentType) + ";" + kCrLf +
                                "\tcharset=\"UTF-8\"" + kCrLf + "Content-Disposition: inline" + kCrLf +
                                "Content-Length: " + std::to_string(text.size()),
                            &textData);
    if (FAttachments->Count() > 0) AddAttachmentParts();
    FMimeBody.PrepareStreamForDispatch();
    body->CopyFrom(&FMimeBody, 0);
    body->SetPosition(0);
    return body;
}

int TcvSMTPSend::ReadResultCode() { return FSession.ResultCode; }

bool TcvSMTPSend::SendMessage(TStringList* header, TStream* body) {
    FSession.TimeoutMs = 120000;
    // The transport doubles leading dots and adds the final "." line; the message goes as it should read.
    std::string data;
    for (int i = 0; i < header->Count(); ++i) data += header->Strings(i) + kCrLf;
    data += kCrLf;
    const int64_t bodySize = body->Size();
    const size_t at = data.size();
    data.resize(at + static_cast<size_t>(bodySize));
    body->SetPosition(0);
    if (bodySize > 0) body->ReadBuffer(data.data() + at, bodySize);
    data += kCrLf;

    std::vector<std::string> receivers;
    for (TStringList* list : {&FToList, &FCcList, &FBccList})
        for (int i = 0; i < list->Count(); ++i) receivers.push_back(BareAddress(list->Strings(i)));

    if (FSession.Send(CleanAddress(FromAddress.Email), receivers, data)) return ReadResultCode() / 100 == 2;
    std::string prefix;
    switch (FSession.FailedStep) {
        case TSMTPSession::ssLogin: prefix = "SMTP Login Error: "; break;
        case TSMTPSession::ssSender: prefix = "SMTP Connection/Sender Address Error: "; break;
        case TSMTPSession::ssReceiver: {
            const int to = FToList.Count(), cc = FCcList.Count();
            const int k = FSession.FailedReceiver;
            prefix = k < to ? "SMTP Receiver Address Error: "
                            : k < to + cc ? "SMTP CC Receiver Address Error: " : "SMTP BCC Receiver Address Error: ";
            break;
        }
        case TSMTPSession::ssPrepare: prefix = "SMTP Prepare Error: "; break;
        case TSMTPSession::ssData: prefix = "SMTP Data Sending Error: "; break;
        case TSMTPSession::ssDone: return false;
    }
    throw ESMTPError(prefix + kCrLf + FSession.ResultText + " (" + std::to_string(FSession.ResultCode) + ")");
}

} // namespace zf
