#pragma once
// The Skyvessa tests' world: the stand-in storage over HTTPS with the settings that point the client at it.

#include <string>

#include "transfer/web/tests/tls_world.h"

namespace zf::svtest {

class SkyvessaWorld : public webtest::TlsWorld {
public:
    SkyvessaWorld() : TlsWorld(ZF_SKYVESSA_SERVER, "Skyvessa") {
        WriteToRegistry("Skyvessa", "BaseURL", Variant(Url("/_12345_/api/")));
    }
    std::vector<nlohmann::json> Calls(const std::string& method) { return Requests("/_12345_/api/" + method); }
    int Logins() { return std::stoi(Get("/_logins")); }
};

} // namespace zf::svtest
