#pragma once
// The geo look-ups pointed at a loopback server of canned answers (geo_server.py: "/geonames" and
// "/google/") for the life of the object; the settings they had come back at its end.

#include <string>

#include "metadata/gps/gps_read_write.h"
#include "transfer/net/tests/loopback_server.h"

namespace zf::testing {

class TGeoServiceScope {
public:
    explicit TGeoServiceScope(LoopbackServer* server) {
        ReadGeoSettings();
        FGEONamesURL = gGEONamesURL;
        FGEONamesAccount = gGEONamesAccount;
        FGoogleMapsURL = gGoogleMapsURL;
        gGEONamesURL = server->Url("/geonames");
        gGoogleMapsURL = server->Url("/google/");
        gGEONamesAccount = "tester";
    }
    ~TGeoServiceScope() {
        gGEONamesURL = FGEONamesURL;
        gGEONamesAccount = FGEONamesAccount;
        gGoogleMapsURL = FGoogleMapsURL;
    }
    TGeoServiceScope(const TGeoServiceScope&) = delete;
    TGeoServiceScope& operator=(const TGeoServiceScope&) = delete;

private:
    std::string FGEONamesURL, FGEONamesAccount, FGoogleMapsURL;
};

} // namespace zf::testing
