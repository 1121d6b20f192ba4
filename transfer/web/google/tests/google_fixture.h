#pragma once
// The Google tests' world: the stand-in Google and Picasa, the settings that point the clients at it, a
// token file of the test's own.

#include <filesystem>
#include <string>

#include "helpers/app_folders.h"
#include "helpers/files/public_functions.h"
#include "helpers/iso_dates.h"
#include "helpers/time_zones.h"
#include "rtl/date_time.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "transfer/web/google/google_api.h"
#include "transfer/web/tests/web_world.h"

namespace zf::gtest_google {

inline const std::string kClientID = "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.example";
inline const std::string kClientSecret = "SecretSecretSecret123456";

class GoogleWorld : public webtest::WebWorld {
public:
    GoogleWorld() : WebWorld(ZF_GOOGLE_SERVER) {
        const struct {
            const char* Name;
            std::string Value;
        } settings[] = {{"SignInEndpoint", Server.Url("/")},
                        {"TokenEndpoint", Server.Url("/")},
                        {"APIEndpoint", Server.Url("/")},
                        {"PicasaEndpoint", Server.Url("/data/")},
                        {"ClientReturnURI", Server.Url("/relay/success")},
                        {"CodePageURL", Server.Url("/relay/session")},
                        {"ClientID", kClientID},
                        {"ClientSecret", kClientSecret}};
        for (const auto& s : settings)
            WriteToRegistry("Google", s.Name, Variant(s.Value));
        Set("audience", kClientID);
        // The token file goes to a folder of the test's own.
        AppDataDirCache = Dir.File("appdata") + "/";
    }
    ~GoogleWorld() { AppDataDirCache.clear(); }
    // A token file as an earlier sign-in left it.
    void StoreTokens(TPicasaWebAPI* picasa, TDateTime acquired, const char* expiresIn) {
        TStringList tokens;
        tokens.Add("access_token=FILE-TOKEN");
        tokens.Add("token_type=Bearer");
        if (expiresIn) tokens.Add(std::string("expires_in=") + expiresIn);
        tokens.Add("_acquired=" + DateTimeToISODateString(acquired, DefaultTimeZone));
        std::filesystem::create_directories(Dir.File("appdata"));
        testkit::WriteFileBytes(picasa->TokenFileName(), Encode(tokens.Text()));
    }
};

} // namespace zf::gtest_google
