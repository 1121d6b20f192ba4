#pragma once
// TUpdrift: the program's update checker. No update service is configured for this program, so automatic
// checks are never allowed and a check the user asks for says that checking for updates is not set up.

#include <string>

#include "rtl/object.h"

namespace zf {

class TUpdrift : public TObject {
    ZF_CLASS(TUpdrift, TObject)
public:
    TUpdrift() = default;

    const std::string& ProductName() const { return FProductName; }
    void SetProductName(const std::string& value) { FProductName = value; }
    const std::string& Version() const { return FVersion; }
    void SetVersion(const std::string& value) { FVersion = value; }
    // Whether automatic checks are wanted: never without an update service.
    bool Allow() const { return false; }
    // Automatic: does nothing unless Allow. Asked for: tells the user that checking is not set up.
    void CheckForUpdates(bool automatic);

    // The text the user is shown.
    static std::string NotSetUpText();

private:
    std::string FProductName;
    std::string FVersion;
};

} // namespace zf
