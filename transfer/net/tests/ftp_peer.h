#pragma once
// The loopback FTP server of the tests (ftp_server.py) with a folder of its own: by default it offers
// AUTH TLS with a self-signed certificate made for the run (CAFile, to be trusted by the client), and it
// logs the name of every command it receives, so tests can tell whether a password went out in the clear.

#include <sstream>
#include <string>
#include <vector>

#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/net/tests/loopback_server.h"

namespace zf::testing {

class FtpPeer {
public:
    explicit FtpPeer(bool tls = true) : FTLS(tls), Server(Root.Path().string(), PeerFolder(), ZF_FTP_SERVER) {}

    testkit::TempDir Root;  // the folder the server serves

    // The certificate a client must trust; empty for a plain server.
    std::string CAFile() const { return FTLS ? Own.File("ca.pem") : ""; }
    int Port() const { return Server.Port(); }
    // Every command name received so far, and "TLS" where the control connection became secure.
    std::vector<std::string> Commands() const {
        std::vector<std::string> lines;
        std::istringstream in(testkit::ReadFileBytes(Own.File("commands.log")));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::string PeerFolder() const {
        testkit::WriteFileBytes(Own.File("commands.log"), "");
        if (FTLS) {
            const std::string key = Own.File("key.pem"), ca = Own.File("ca.pem");
            testkit::MustRunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                 "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + ca +
                                 " 2>/dev/null && cat " + ca + " " + key + " > " + Own.File("cert.pem"));
        }
        return Own.Path().string();
    }

    testkit::TempDir Own;
    bool FTLS;

public:
    LoopbackServer Server;
};

} // namespace zf::testing
