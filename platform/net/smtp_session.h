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

    // One message to the receivers' bare addresses. False when a step failed: FailedStep, and for
    // ssReceiver FailedReceiver (0-based), tell which. A refused end of data is ssDone with its reply.
    bool Send(const std::string& from, const std::vector<std::string>& receivers, const std::string& data);

    TStep FailedStep = ssDone;
    int FailedReceiver = -1;
    // The server's last reply before QUIT: its code and its whole last line; or the transport's failure
    // text with code 0 when the server never answered.
    int ResultCode = 0;
    std::string ResultText;
};

} // namespace zf
