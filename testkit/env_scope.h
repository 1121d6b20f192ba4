#pragma once
// Sets an environment variable (or removes it for nullopt) for one scope and puts the old value back.

#include <cstdlib>
#include <optional>
#include <string>

namespace zf::testkit {

class TEnvScope {
public:
    TEnvScope(const char* name, std::optional<std::string> value) : FName(name) {
        if (const char* old = std::getenv(name)) FOld = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~TEnvScope() {
        if (FOld)
            setenv(FName.c_str(), FOld->c_str(), 1);
        else
            unsetenv(FName.c_str());
    }
    TEnvScope(const TEnvScope&) = delete;
    TEnvScope& operator=(const TEnvScope&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

} // namespace zf::testkit
