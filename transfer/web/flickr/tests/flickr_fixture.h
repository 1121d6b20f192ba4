#pragma once
// The Flickr tests' world: the stand-in Flickr, the settings that point the client at it, and an MD5 of the
// test's own (the md5sum tool) to hold signatures to the rule.

#include <unistd.h>

#include <string>

#include "testkit/run_tool.h"
#include "transfer/web/flickr/flickr_api.h"
#include "transfer/web/tests/web_world.h"

namespace zf::flickrtest {

inline const std::string kApiKey = "fedcba9876543210fedcba9876543210";
inline const std::string kSecret = "0123456789abcdef";
inline const std::string kToken = "72157-token";

// MD5 of text in lower-case hexadecimal, by the md5sum tool.
inline std::string ToolMd5(const std::string& text) {
    const std::string file = ::testing::TempDir() + "/flickr-md5-" + std::to_string(getpid());
    testkit::WriteFileBytes(file, text);
    return testkit::MustRunTool("md5sum '" + file + "'").substr(0, 32);
}

class FlickrWorld : public webtest::WebWorld {
public:
    FlickrWorld() : WebWorld(ZF_FLICKR_SERVER) {
        WriteToRegistry("Flickr", "RESTEndpoint", Variant(Server.Url("/services/rest/")));
        WriteToRegistry("Flickr", "UploadEndpoint", Variant(Server.Url("/services/upload/")));
        WriteToRegistry("Flickr", "AuthEndpoint", Variant(Server.Url("/services/auth/")));
    }
    // A client that holds the stand-in's token with the given permission.
    std::unique_ptr<TFlickr> SignedClient(const std::string& perms = "delete") {
        auto client = std::make_unique<TFlickr>(kApiKey, kSecret);
        client->Token = kToken;
        client->Perms = perms;
        return client;
    }
    nlohmann::json State() { return nlohmann::json::parse(Get("/_state")); }
    std::vector<nlohmann::json> Calls(const std::string& method) {
        std::vector<nlohmann::json> found;
        for (const auto& r : Log())
            if (r["path"] == "/services/rest/" && r["query"].value("method", "") == method) found.push_back(r);
        return found;
    }
};

} // namespace zf::flickrtest
