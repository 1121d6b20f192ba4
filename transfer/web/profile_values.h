#pragma once
// The values of a transfer profile's settings element as the web services read them: a missing (or null)
// value, or no element at all, gives the fallback. And the account step of the services that sign in with
// a user and a password: from the profile when it is marked "Authenticated", else asked for.

#include <functional>
#include <string>

namespace zf {

class TcvElement;

bool ProfileBool(TcvElement* settings, const std::string& name, bool fallback);
std::string ProfileText(TcvElement* settings, const std::string& name);
double ProfileFloat(TcvElement* settings, const std::string& name, double fallback);
int64_t ProfileInt(TcvElement* settings, const std::string& name, int64_t fallback);

// service: "SmugMug", "Skyvessa" or "Zenfolio". False when the user cancelled. The sign-in dialog unit
// installs the step; without one every step counts as cancelled.
using TAccountStep = std::function<bool(TcvElement* settings, const std::string& service, std::string& user,
                                        std::string& password)>;
void SetAccountStep(TAccountStep step);
bool AccountStep(TcvElement* settings, const std::string& service, std::string& user, std::string& password);

} // namespace zf
