/*
 * Points the Facebook settings at a local test server. The base class brings the server up, then
 * the constructor writes its addresses and the three constants into the settings, so a
 * FacebookWorld has to exist before a test makes its client.
 */
#pragma once
// The Facebook tests' world: the stand-in Facebook, and the settings that point the client at it.

#include <string>

#include "transfer/web/tests/web_world.h"

namespace zf::fbtest {

inline const std::string kSecret = "0123456789abcdef0123456789abcdef";
inline const std::string kApiKey = "fedcba9876543210fedcba9876543210";
inline const std::string kAppID = "123456789012";

class FacebookWorld : public webtest::WebWorld {
public:
    FacebookWorld() : WebWorld(ZF_FACEBOOK_SERVER) {
        // The REST address ends in a slash because the client appends the method name to it.
        const struct {
            const char* Name;
            std::string Value;
        } settings[] = {{"RESTEndpoint", Server.Url("/method/")},
                        {"VideoEndpoint", Server.Url("/restserver.php")},
                        {"DialogEndpoint", Server.Url("/dialog/oauth")},
                        {"GraphEndpoint", Server.Url("/")},
                        {"SuccessURL", Server.Url("/relay/success")},
                        {"CodePageURL", Server.Url("/relay/session")},
                        {"AppID", kAppID},
                        {"AppSecret", kSecret},
                        {"APIKey", kApiKey}};
        for (const auto& s : settings)
            WriteToRegistry("Facebook", s.Name, Variant(s.Value));
    }
};

} // namespace zf::fbtest
