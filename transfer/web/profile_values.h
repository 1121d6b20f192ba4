#pragma once
// The values of a transfer profile's settings element as the web services read them: a missing (or null)
// value, or no element at all, gives the fallback.

#include <string>

namespace zf {

class TcvElement;

bool ProfileBool(TcvElement* settings, const std::string& name, bool fallback);
std::string ProfileText(TcvElement* settings, const std::string& name);
double ProfileFloat(TcvElement* settings, const std::string& name, double fallback);
int64_t ProfileInt(TcvElement* settings, const std::string& name, int64_t fallback);

} // namespace zf
