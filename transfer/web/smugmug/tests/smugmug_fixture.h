#pragma once
// The SmugMug tests' world: the stand-in service over HTTPS with the settings that point the client at it.

#include <string>

#include "transfer/web/smugmug/smugmug_api.h"
#include "transfer/web/tests/tls_world.h"

namespace zf::smtest {

inline const std::string kAPIKey = "K3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3";

class SmugMugWorld : public webtest::TlsWorld {
public:
    SmugMugWorld() : TlsWorld(ZF_SMUGMUG_SERVER, "SmugMug") {
        WriteToRegistry("SmugMug", "APIEndpoint", Variant(Url("/services/api/rest/1.2.2/")));
        WriteToRegistry("SmugMug", "UploadEndpoint", Variant(Url("/photos/xmladd.mg")));
        WriteToRegistry("SmugMug", "APIKey", Variant(kAPIKey));
    }
    std::vector<nlohmann::json> Calls() { return Requests("/services/api/rest/1.2.2/"); }
    std::vector<nlohmann::json> Uploads() { return Requests("/photos/xmladd.mg"); }
    int Logins() { return std::stoi(Get("/_logins")); }
};

} // namespace zf::smtest
