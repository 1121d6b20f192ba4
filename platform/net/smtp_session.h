#pragma once
// TSMTPSession: one SMTP exchange on libcurl (greeting, EHLO, STARTTLS or TLS from the start, AUTH, MAIL
// FROM with SIZE, RCPT TO for each receiver, DATA, QUIT). The message is handed over as it should arrive:
// the transport doubles leading dots and ends the data with a line holding one dot. The protocol replies
// are watched so that a failure names the step that failed and the server's reply to it.

#include <cstdint>
#include <string>
#include <vector>

namespace zf {

class TSMTPSession {
public:
    enum TStep { ssLogin, ssSender, ssReceiver, ssPrepare, ssData, ssDone };

    std::string Host;
    int Port = 25;
    std::string UserName, Password;
    // TLS from the first byte (the server's TLS port) or STARTTLS when the server offers it.
    bool FullSSL = false;
    bool AutoTLS = false;
    // A login's password goes out only over TLS (STARTTLS is then required, whatever AutoTLS says), unless
    // this says the account is plain.
    bool PlainPassword = false;
    int TimeoutMs = 60000;
    // Certificates trusted besides the system's.
    std::string CertCAFile;
    // The name this system gives in EHLO (a host name or an address literal); empty: the transport's own.
    // Any other text fails the sending before a connection is made.
    std::string SystemName;

    // One message to the receivers' bare addresses. False when a step failed: FailedStep, and for
    // ssReceiver FailedReceiver (0-based), tell which. A refused end of data is ssDone with its reply.
    bool Send(const std::string& from, const std::vector<std::string>& receivers, const std::string& data);

    TStep FailedStep = ssDone;
    int FailedReceiver = -1;
    // The server's last reply before QUIT: its code and its whole last line; or the transport's failure
    // text with code 0 when the server never answered.
    int ResultCode = 0;
    std::string ResultText;
    // From the last exchange's replies: whether the server took EHLO, the extensions its last EHLO answer
    // named (one a line, as sent, the greeting line left out), the message size it announced (SizeAnnounced,
    // MaxSize; 0 without a limit), whether a login was accepted, and the enhanced status code (class,
    // subject, detail) of the last reply, 0 0 0 when it carried none.
    bool ESMTP = false;
    std::vector<std::string> Capabilities;
    bool SizeAnnounced = false;
    int64_t MaxSize = 0;
    bool AuthDone = false;
    int EnhancedCode[3] = {0, 0, 0};
};

// Whether name may follow EHLO: a host name of letters, digits, hyphens and dots, or an address literal in
// brackets; at most 255 characters.
bool ValidSystemName(const std::string& name);

} // namespace zf
