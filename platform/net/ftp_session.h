#pragma once
// TFTPSession: an FTP control connection on libcurl, driven one command at a time. Every path handed in
// is absolute on the server; the session keeps the control connection open between operations and asks
// for explicit TLS at login. A login with a password goes on in the clear only when PlainPassword says so.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rtl/streams.h"

namespace zf {

class TFTPSession {
public:
    TFTPSession();
    ~TFTPSession();
    TFTPSession(const TFTPSession&) = delete;
    TFTPSession& operator=(const TFTPSession&) = delete;

    std::string Host;
    int Port = 21;
    std::string UserName, Password;
    bool Passive = true;
    bool Binary = true;
    int TimeoutMs = 300000;
    // The server folder that commands and listings run in: entered first, since a connection that the
    // transport had to open anew starts at the login folder.
    std::string Folder;
    // Certificates trusted besides the system's for servers that switch to TLS.
    std::string CertCAFile;
    // A login's password (anonymous logins aside) goes out only over TLS: a server that does not offer
    // AUTH TLS, or a peer that strips the offer, ends the login before PASS, unless this says the server
    // is plain.
    bool PlainPassword = false;

    // Reply code and text of the server's last reply.
    int ResultCode = 0;
    std::string ResultText;
    // Transport failure of the last operation (0 and empty when none) and whether the login was refused.
    int ErrorCode = 0;
    std::string ErrorText;
    bool LoginDenied = false;

    bool Login();
    void Logout();
    bool Connected() const { return FConnected; }
    // Whether the control connection was secured (AUTH TLS taken) when the server was last greeted.
    bool IsTLS() const { return FTLS; }
    // Whether the login sends a password worth keeping secret.
    bool SendsSecret() const;
    // One raw command; True when the reply is below 400. A command, path or folder with a control character
    // (CR LF would start a second command) is refused before anything is sent: false, with ErrorText.
    bool Command(const std::string& command);
    // LIST (full) or NLST of a path into Listing.
    bool List(const std::string& path, bool full, std::string& listing);
    // STOR (or APPE) of Stream from its position at From; Before is sent first with its reply ignored.
    bool Store(const std::string& path, TStream* stream, bool append, const std::string& before);
    // RETR into Stream at its position; with Offset above 0 the server is asked to restart there.
    bool Retrieve(const std::string& path, TStream* stream, int64_t offset);

    // Bytes moved on the data connection so far (writing or reading) and failure texts.
    std::function<void(bool writing, int64_t count)> OnMonitor;
    std::function<void(const std::string& text)> OnError;

private:
    // Whether text, or the folder the commands run in, holds a control character; says so when it does.
    bool Refused(const std::string& text);

    struct Curl;
    std::unique_ptr<Curl> FCurl;
    bool FConnected = false;
    bool FTLS = false;
};

// A server path as the part of an ftp URL after the host, every segment escaped.
std::string FTPUrlPath(const std::string& path);

} // namespace zf
