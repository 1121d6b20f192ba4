#pragma once
// The menu of countries, grouped by continent, from which a picture's country code is picked. The list comes
// from the country-info service and is kept in "CountryInfo.dat" in the application-data folder; it is offered
// for renewal when older than CountryListMaxAgeDays.

#include <cstdint>
#include <string>

#include "rtl/object.h"

namespace zf {

class TMenuItem;

inline constexpr int CountryListMaxAgeDays = 90;
inline constexpr char CountryListFileName[] = "CountryInfo.dat";
// The list holds some 250 countries (tens of kilobytes); a larger file is not a list of ours.
inline constexpr int64_t CountryListMaxFileSize = 4 * 1024 * 1024;

// Replaces parentItem's sub-items with one item per continent and under each one item per country, captioned
// "<name> (<code>)", carrying the code and the name as its tag texts and onClick as its click. Without a
// catalog on the calling thread the menu stays empty. A due list is downloaded first when the user holding the
// catalog's Write right agrees.
void FillCountryMenu(TObject* owner, TMenuItem* parentItem, TNotifyEvent onClick);

} // namespace zf
