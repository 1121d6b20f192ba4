#pragma once
// The web clients' tests' world: a stand-in service with the sign-in relay pages on 127.0.0.1 (a server
// script that records every request and shows them at /_log), a settings registry of its own, a browser
// stand-in (an xdg-open on PATH that writes down the address it was given), a user who answers the
// sign-in questions, and a trace that records every line written.

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/thread_service.h"
#include "framework/trace.h"
#include "helpers/settings_access.h"
#include "rtl/string_stream.h"
#include "rtl/tests/bounded_wait.h"
#include "testkit/temp_dir.h"
#include "transfer/framework/tests/settings_scope.h"
#include "transfer/net/http_client.h"
#include "transfer/net/tests/loopback_server.h"
#include "transfer/web/sign_in.h"

namespace zf::webtest {

class WebWorld {
public:
    // One server per script serves the whole test program; each world starts it afresh.
    explicit WebWorld(const std::string& script) : Server(SharedServer(script)) {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"})
            unsetenv(name);
        Get("/_reset");
        // The browser stand-in.
        const std::string bin = Dir.File("bin");
        mkdir(bin.c_str(), 0700);
        const std::string opener = bin + "/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << BrowserLog() << "\"\n";
        chmod(opener.c_str(), 0700);
        FOldPath = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (bin + ":" + FOldPath).c_str(), 1);
        // The user's browser as xdg-open finds it (the stand-in launcher ignores it).
        FOldBrowser = getenv("BROWSER") ? getenv("BROWSER") : "";
        setenv("BROWSER", "stand-in-browser", 1);

        SetSignInQuestion([this](const std::string& text, const std::string& subText) {
            SubTexts.push_back(subText);
            return Answer(text);
        });
        SetServiceMessageRoutine([this](const std::string& text, const std::string& sub) {
            Messages.push_back(text + "|" + sub);
        });
        auto* sink = Create<TTraceSink>();
        sink->SetStream(&Trace);
        SetTraceSink(sink);
    }
    ~WebWorld() {
        SetTraceSink(nullptr);
        SetServiceMessageRoutine(nullptr);
        SetSignInQuestion(nullptr);
        setenv("PATH", FOldPath.c_str(), 1);
        setenv("BROWSER", FOldBrowser.c_str(), 1);
    }

    std::string BrowserLog() const { return Dir.File("browser.log"); }
    // The addresses the browser was given, waiting (bounded) until count have arrived.
    std::vector<std::string> Opened(size_t count) {
        std::vector<std::string> lines;
        threadtest::SleepUntil([&] {
            lines.clear();
            std::ifstream in(BrowserLog());
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            return lines.size() >= count;
        });
        return lines;
    }
    std::vector<std::string> OpenedNow() {
        std::vector<std::string> lines;
        std::ifstream in(BrowserLog());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The user: waits for the page the question is about, signs in there (the service then calls the relay
    // with the code), and answers as told; "cancel" answers Cancel, "ok-no-code" OK without signing in.
    TSignInAnswer Answer(const std::string& text) {
        Questions.push_back(text);
        const std::string answer = Answers.empty() ? "cancel" : Answers.front();
        if (!Answers.empty()) Answers.erase(Answers.begin());
        if (answer == "cancel") return saCancel;
        const std::vector<std::string> opened = Opened(Questions.size());
        if (opened.size() < Questions.size()) return saCancel;
        const std::string& page = opened[Questions.size() - 1];
        const size_t state = page.find("state=");
        if (answer != "ok-no-code" && state != std::string::npos)
            Get("/relay/success?state=" + page.substr(state + 6) + "&code=" + answer);
        return saOK;
    }

    std::string Get(const std::string& path) {
        TcvHTTPSend http;
        std::string text;
        http.Get(Server.Url(path), text);
        return text;
    }
    void Set(const std::string& key, const std::string& value) { Get("/_set?" + key + "=" + value); }
    // Every request the stand-in received, oldest first.
    nlohmann::json Log() { return nlohmann::json::parse(Get("/_log")); }
    std::vector<nlohmann::json> Requests(const std::string& path) {
        std::vector<nlohmann::json> found;
        for (const auto& r : Log())
            if (r["path"] == path) found.push_back(r);
        return found;
    }

    transfertest::SettingsScope Settings;
    zf::testing::LoopbackServer& Server;
    testkit::TempDir Dir;
    std::vector<std::string> Answers;
    std::vector<std::string> Questions;
    std::vector<std::string> SubTexts;
    std::vector<std::string> Messages;
    TStringStream Trace;

private:
    static zf::testing::LoopbackServer& SharedServer(const std::string& script) {
        static std::map<std::string, std::unique_ptr<zf::testing::LoopbackServer>> servers;
        auto& server = servers[script];
        if (!server) server = std::make_unique<zf::testing::LoopbackServer>("", "", script);
        return *server;
    }

    std::string FOldPath;
    std::string FOldBrowser;
};

} // namespace zf::webtest
