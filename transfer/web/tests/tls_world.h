/*
 * Gives a test an HTTPS server and catches what the code under test reports. The server outlives
 * each world, so the constructor resets it before installing the message and trace hooks. Tests
 * then steer it with Set and read its record through Log and Requests, all of which go through
 * Get.
 */
#pragma once
// The world of the web clients that only speak HTTPS: a stand-in service script run over TLS on 127.0.0.1
// with a certificate made for the test program (trusted through the service's "CAFile" setting), a
// settings registry of its own, and the queue's messages and trace as the tests read them.

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/thread_service.h"
#include "framework/trace.h"
#include "helpers/settings_access.h"
#include "rtl/string_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/framework/tests/settings_scope.h"
#include "transfer/net/http_client.h"
#include "transfer/net/tests/loopback_server.h"

namespace zf::webtest {

// The message routine and trace sink are process-wide and are cleared by the destructor, so two
// worlds must not live at the same time.
class TlsWorld {
public:
    // section: the service's settings section, which gets the certificate as "CAFile".
    TlsWorld(const std::string& script, const std::string& section) : Server(SharedServer(script)) {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
            unsetenv(name);
        WriteToRegistry(section, "CAFile", Variant(Certificate().Cert));
        Get("/_reset");
        SetServiceMessageRoutine([this](const std::string& text, const std::string& sub) {
            Messages.push_back(text + "|" + sub);
        });
        auto* sink = Create<TTraceSink>();
        sink->SetStream(&Trace);
        SetTraceSink(sink);
    }
    // Both hooks write into members of this object, so they are detached before the members go.
    ~TlsWorld() {
        SetTraceSink(nullptr);
        SetServiceMessageRoutine(nullptr);
    }

    std::string Url(const std::string& path) const { return Server.Url(path, "https"); }
    std::string Get(const std::string& path) {
        TcvHTTPSend http;
        // This client does not read the service's settings section, so it is given the certificate
        // directly.
        http.CertCAFile = Certificate().Cert;
        std::string text;
        http.Get(Url(path), text);
        return text;
    }
    // Key and value enter the query as they are, so they must not need URL encoding.
    void Set(const std::string& key, const std::string& value) { Get("/_set?" + key + "=" + value); }
    nlohmann::json Log() { return nlohmann::json::parse(Get("/_log")); }
    // Fetches the log anew and returns copies in its order. The path must match in full, and no
    // match gives an empty list.
    std::vector<nlohmann::json> Requests(const std::string& path) {
        std::vector<nlohmann::json> found;
        for (const auto& r : Log())
            if (r["path"] == path) found.push_back(r);
        return found;
    }
    std::string AllMessages() const {
        std::string all;
        for (const std::string& message : Messages)
            all += message + "\n";
        return all;
    }

    // Declared first, so it is in place before the constructor writes to the registry and is
    // destroyed last.
    transfertest::SettingsScope Settings;
    zf::testing::LoopbackServer& Server;
    testkit::TempDir Dir;
    std::vector<std::string> Messages;
    TStringStream Trace;

private:
    struct TCertificate {
        TCertificate() : Cert(Dir.File("cert.pem")), Key(Dir.File("key.pem")) {
            testkit::MustRunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                 "-addext subjectAltName=IP:127.0.0.1 -keyout " + Key + " -out " + Cert +
                                 " 2>/dev/null");
        }
        testkit::TempDir Dir;
        std::string Cert, Key;
    };
    static TCertificate& Certificate() {
        static TCertificate made;
        return made;
    }
    // Starts a server the first time a script is asked for and returns the same one afterwards.
    static zf::testing::LoopbackServer& SharedServer(const std::string& script) {
        static std::map<std::string, std::unique_ptr<zf::testing::LoopbackServer>> servers;
        auto& server = servers[script];
        if (!server)
            server = std::make_unique<zf::testing::LoopbackServer>(Certificate().Cert, Certificate().Key, script);
        return *server;
    }
};

} // namespace zf::webtest
