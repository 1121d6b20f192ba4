// The EXIF GPS tag values of TGPSReadWrite (metadata/gps/gps_read_write.h): they live beside the tags they
// fill, so that the container writes its GPS tags through them.
#include <cmath>
#include <cstring>

#include "helpers/iso_dates.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/tif_tags.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

void WriteRational(TTifTag* tag, uint32_t numerator, uint32_t denominator) {
    uint8_t bytes[8];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(numerator >> (8 * i));
        bytes[4 + i] = static_cast<uint8_t>(denominator >> (8 * i));
    }
    tag->Data()->WriteBuffer(bytes, 8);
}

uint32_t ReadLittle32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

bool ReadDecimalInteger(const std::string& text, double& value) {
    if (text.empty() || text.size() > 18) return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) return false;
    int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
    }
    value = static_cast<double>(negative ? -number : number);
    return true;
}

// "n" or "n/d" of decimal integers; 0 for anything else.
double CoordinateItem(const std::string& item) {
    double value = 0;
    const size_t slash = item.find('/');
    if (slash == std::string::npos) return ReadDecimalInteger(item, value) ? value : 0;
    double numerator = 0, denominator = 0;
    if (!ReadDecimalInteger(item.substr(0, slash), numerator) ||
        !ReadDecimalInteger(item.substr(slash + 1), denominator) || denominator == 0)
        return 0;
    return numerator / denominator;
}

} // namespace

void TGPSReadWrite::StoreValue(TTifTag* tag, double value) {
    // An unsigned rational holds no sign, no infinity and nothing past its 32 bits.
    if (!(value >= 0 && value < 4294967296.0))
        throw EConvertError("Not a GPS tag value: " + GPSNumberText(value));
    // The smallest power of ten up to 100000 that makes the product whole; a product just below a whole
    // number is not whole.
    int64_t d = 1;
    for (;;) {
        const long double product = static_cast<long double>(d) * value;
        const long double fraction = std::fabs(product - std::trunc(product));
        if (fraction <= 1e-10L) break;
        d *= 10;
        // A denominator that would push the numerator past 32 bits stays smaller.
        if (static_cast<long double>(d) * value >= 4294967296.0L) {
            d /= 10;
            break;
        }
        if (d >= 100000) break;
    }
    const auto n = static_cast<int64_t>(std::trunc(static_cast<long double>(d) * value));
    WriteRational(tag, static_cast<uint32_t>(n), static_cast<uint32_t>(d));
}

void TGPSReadWrite::WriteGpsPos(TTifTag* tag, double value) {
    // Degrees without their sign (the reference tag holds it): a latitude or a longitude, never more.
    if (!(value >= 0 && value <= 180)) throw EConvertError("Not a GPS coordinate: " + GPSNumberText(value));
    double deg = 0, min = 0, sec = 0;
    GpsPos2Deg(value, deg, min, sec);
    tag->SetDataFormat(tdfUnsignedRational);
    tag->Data()->Clear();
    StoreValue(tag, deg);
    StoreValue(tag, min);
    StoreValue(tag, sec);
    tag->SetComponents(3);
    tag->Data()->SetPosition(0);
}

void TGPSReadWrite::WriteByteValue(TTifTag* tag, uint8_t value) {
    tag->SetDataFormat(tdfUnsignedByte);
    tag->Data()->Clear();
    tag->Data()->WriteBuffer(&value, 1);
    tag->SetComponents(1);
    tag->Data()->SetPosition(0);
}

void TGPSReadWrite::WriteTimeValue(TTifTag* tag, TDateTime value) {
    int hour = 0, minute = 0, second = 0, milliSecond = 0;
    DecodeTime(value, hour, minute, second, milliSecond);
    tag->SetDataFormat(tdfUnsignedRational);
    tag->Data()->Clear();
    WriteRational(tag, static_cast<uint32_t>(hour), 1);
    WriteRational(tag, static_cast<uint32_t>(minute), 1);
    WriteRational(tag, static_cast<uint32_t>(second), 1);
    tag->SetComponents(3);
    tag->Data()->SetPosition(0);
}

double TGPSReadWrite::ReadGpsPos(TTifTag* tag) {
    if (!tag || tag->Data()->Size() <= 23) return 0;
    uint8_t bytes[24];
    tag->Data()->SetPosition(0);
    tag->Data()->ReadBuffer(bytes, 24);
    double parts[3];
    for (int i = 0; i < 3; ++i) {
        const uint32_t numerator = ReadLittle32(bytes + 8 * i);
        const uint32_t denominator = ReadLittle32(bytes + 8 * i + 4);
        // A zero denominator counts as a zero part rather than an infinite position.
        parts[i] = denominator == 0 ? 0.0 : static_cast<double>(numerator) / static_cast<double>(denominator);
    }
    return Deg2GpsPos(parts[0], parts[1], parts[2]);
}

double TGPSReadWrite::TifGPSCoord2Deg(const std::string& coord, const std::string& ref) {
    if (coord.empty() || ref.empty()) return cNoGPSCoordinate;
    try {
        TStringList items;
        items.SetCommaText(coord);
        double parts[3] = {0, 0, 0};
        for (int i = 0; i < 3 && i < items.Count(); ++i) parts[i] = CoordinateItem(items.Strings(i));
        double deg = parts[0], min = parts[1], sec = parts[2];
        min = (deg - std::trunc(deg)) * 60 + min;
        deg = std::trunc(deg);
        sec = (min - std::trunc(min)) * 60 + sec;
        min = std::trunc(min);
        double result = Deg2GpsPos(deg, min, sec);
        if (std::fabs(result) > 180) return cNoGPSCoordinate;
        const std::string upper = UpperCase(ref);
        if (upper == "S" || upper == "W") result = -result;
        return result;
    } catch (const std::exception&) {
        return cNoGPSCoordinate;
    }
}

std::string TGPSReadWrite::TifGPSCoord2XMPGps(const std::string& coord, const std::string& ref) {
    return Deg2XMPGpsPos(std::fabs(TifGPSCoord2Deg(coord, ref)), ref);
}

TDateTime TGPSReadWrite::XMPGpsDateTime(const std::string& dateStamp, const std::string& timeStamp) {
    std::string date = Trim(dateStamp);
    if (date.size() != 10) date = "0000:00:00";
    const std::string time = timeStamp.size() == 8 ? timeStamp : "00:00:00";
    double zone = 0;
    // The stamps are UTC; the zone the parser reports does not apply.
    return ISODateStringToDateTime(date + " " + time, zone);
}

} // namespace zf
