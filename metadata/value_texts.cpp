#include "metadata/value_texts.h"

#include <cmath>
#include <vector>

#include "framework/named_lock.h"
#include "framework/stream_classes.h"
#include "helpers/number_texts.h"
#include "metadata/tag_tables.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "rtl/date_format.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

bool ContainsNoCase(const std::string& text, const char* part) {
    return UpperCase(text).find(UpperCase(part)) != std::string::npos;
}

// Splits at the separator; each remainder is cut to 64 characters as the lens range reading does.
std::vector<std::string> SplitParts(const std::string& value, size_t limit) {
    std::vector<std::string> parts;
    std::string rest = value;
    while (!rest.empty()) {
        const size_t at = rest.find(DexifDataSep);
        if (at == std::string::npos) {
            parts.push_back(rest);
            break;
        }
        parts.push_back(rest.substr(0, at));
        rest = rest.substr(at + DexifDataSep.size());
        if (limit && rest.size() > limit) rest.resize(limit);
    }
    return parts;
}

double PartValue(const std::vector<std::string>& parts, size_t index) {
    return index < parts.size() ? CvtIrrational(parts[index]) : 0.0;
}

const std::vector<uint8_t> RawBytes(TTifTag* tag) {
    if (!tag) return {};
    TDataMemoryStream* data = tag->Data();
    const auto* start = static_cast<const uint8_t*>(data->Memory());
    return std::vector<uint8_t>(start, start + data->Size());
}

} // namespace

std::string CodedValueText(const std::string& value, const std::string& codeList) {
    std::string key = value;
    for (char& c : key)
        if (c == ',') c = '*';
    size_t start = 0;
    while (start <= codeList.size()) {
        size_t end = codeList.find(',', start);
        if (end == std::string::npos) end = codeList.size();
        const std::string item = Trim(std::string_view(codeList).substr(start, end - start));
        const size_t colon = item.find(':');
        const std::string itemKey = colon == std::string::npos ? std::string() : item.substr(0, colon);
        if (SameText(itemKey, key)) return Trim(colon == std::string::npos ? item : item.substr(colon + 1));
        start = end + 1;
    }
    return value;
}

void TranslateExifValue(TTifTag* tag, const TTagEntry& entry, std::string& text) {
    try {
        text = VarToStr(tag->Value());
        if (entry.Decoder) text = entry.Decoder(text, tag);
        std::string codes;
        {
            TxomCriticalSection* lock = IPTCCritical();
            lock->Acquire();
            try {
                codes = entry.Code ? entry.Code : "";
                if (codes.empty() && entry.CodeProvider) entry.CodeProvider(codes);
            } catch (...) {
                lock->Release();
                throw;
            }
            lock->Release();
        }
        if (!codes.empty()) {
            text = CodedValueText(text, codes);
            return;
        }
        if (!entry.FormatS || !*entry.FormatS) return;
        const std::string pattern = entry.FormatS;
        const Variant value = tag->Value();
        if (ContainsNoCase(pattern, "%s"))
            text = Format(pattern, {VarToStr(value)});
        else if (ContainsNoCase(pattern, "%d") && (VarIsOrdinal(value) || VarIsFloat(value)))
            text = Format(pattern, {value.AsInt64()});
        else if (VarIsOrdinal(value) || VarIsFloat(value))
            text = Format(pattern, {static_cast<long double>(value.AsDouble())});
        else if (VarIsStr(value))
            text = VarToStr(value);
    } catch (const Exception&) {
        // The text keeps its last good stage.
    }
}

double CvtIrrational(const std::string& input) {
    try {
        std::string text = Trim(input);
        int64_t whole = 0;
        const size_t space = text.find(' ');
        if (space != std::string::npos) {
            whole = StrToInt(text.substr(0, space));
            text = text.substr(space + 1);
        }
        const size_t slash = text.find('/');
        std::string numerator = slash == std::string::npos ? std::string() : text.substr(0, slash);
        std::string denominator = slash == std::string::npos ? text : text.substr(slash + 1);
        if (numerator.empty()) numerator.assign(1, '0');
        if (denominator.empty() || denominator == "0") denominator.assign(1, '1');
        const double d = StrToInt(denominator);
        return (d * whole + StrToInt(numerator)) / d;
    } catch (const Exception&) {
        return 0;
    }
}

std::string siif(bool condition, const std::string& ifTrue, const std::string& ifFalse) {
    return condition ? ifTrue : ifFalse;
}

std::string DateTimeToExif(TDateTime value) {
    std::string text = FormatDateTime("yyyy:mm:dd hh:nn:ss", value);
    for (size_t at : {4u, 7u, 13u, 16u})
        if (at < text.size()) text[at] = ':';
    return text;
}

bool IsBigEndianOrder(uint8_t byteOrder) {
    return byteOrder == 2;
}

// --- decoders ---------------------------------------------------------------------------------------

std::string PresenceText(const std::string& value, TTifTag*) {
    return value.empty() ? "No" : "Yes";
}

std::string DngPrivateDataText(const std::string& value, TTifTag*) {
    if (value.empty()) return "No";
    std::string name;
    for (const std::string& part : SplitParts(value, 0)) {
        const int code = StrToIntDef(Trim(part), 0);
        if (code == 0) break;
        name += static_cast<char>(code);
    }
    return name.empty() ? "Yes" : "Yes (" + name + ")";
}

std::string UserCommentText(const std::string& value, TTifTag*) {
    return value.size() > 8 ? value.substr(8) : std::string();
}

std::string ComponentsText(const std::string& value, TTifTag*) {
    static const char* const names[] = {"Y", "Cb", "Cr", "R", "G", "B"};
    std::string out;
    for (size_t i = 1; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c >= 1 && c <= 6) out += names[c - 1];
    }
    return out;
}

std::string ShutterSpeedText(const std::string& value, TTifTag*) {
    const double v = CvtIrrational(value);
    const double t = 1.0 / std::pow(2.0, v);
    std::string out = Format("%4.4f sec", {t});
    if (t <= 0.5) out += Format(" (1/%d)", {static_cast<int64_t>(std::nearbyint(std::pow(2.0, v)))});
    return out;
}

std::string LensRangeText(const std::string& value, TTifTag*) {
    const auto parts = SplitParts(value, 64);
    return Format("%0.0f-%0.0f mm  F%0.1f-F%0.1f",
                  {PartValue(parts, 0), PartValue(parts, 1), PartValue(parts, 2), PartValue(parts, 3)});
}

std::string GpsVersionText(const std::string& value, TTifTag*) {
    std::string out = value;
    for (char& c : out)
        if (c == ',') c = '.';
    return out;
}

std::string GpsDegreesText(const std::string& value, TTifTag*) {
    const auto parts = SplitParts(value, 0);
    const double d = PartValue(parts, 0);
    double m = PartValue(parts, 1);
    double s = PartValue(parts, 2);
    if (s == 0) {
        s = (m - std::trunc(m)) * 100 * 0.6;
        m = std::trunc(m);
    }
    return Format("%0.0f degrees %0.0f mins %0.0f secs (%1.4f)", {d, m, s, d + (m + s / 60) / 60});
}

std::string GpsTimeText(const std::string& value, TTifTag*) {
    const auto parts = SplitParts(value, 0);
    std::string fields[3];
    for (size_t i = 0; i < 3; ++i) {
        fields[i] = std::to_string(static_cast<int64_t>(std::trunc(PartValue(parts, i))));
        while (fields[i].size() < 2) fields[i] = "0" + fields[i];
    }
    return Format("%s:%s:%s", {fields[0], fields[1], fields[2]});
}

std::string NikonLensKindText(const std::string& value, TTifTag*) {
    if (!IsValidNumberString(value, false)) return value;
    std::string out;
    try {
        const int32_t n = StrToInt(Trim(value));
        static const char* const kinds[] = {"MF ", "D ", "G ", "VR "};
        for (int bit = 0; bit < 4; ++bit)
            if (n & (1 << bit)) out += kinds[bit];
    } catch (const Exception&) {
        return value;
    }
    return out.empty() ? value : out;
}

std::string NikonColorModeText(const std::string& value, TTifTag*) {
    const std::string mode = UpperCase(Trim(value));
    const std::string head = mode.substr(0, 5);
    if (head == "MODE1") return "Mode 1 (sRGB)";
    if (head == "MODE2") return "Mode 2 (Adobe RGB)";
    if (head == "MODE3") return "Mode 3 (sRGB): higher saturation";
    return mode;
}

std::string AFPointsText(const std::string& value, TTifTag*) {
    static const char* const points[] = {"Center",     "Top",         "Bottom",     "Mid Left",
                                         "Mid Right",  "Upper Left",  "Upper Right", "Lower Left",
                                         "Lower Right", "Far Left",   "Far Right"};
    try {
        const int32_t n = StrToInt(Trim(value));
        if (n == 0) return "none";
        if (n == 2047) return "All 11 Points";
        std::string out;
        for (int bit = 0; bit < 11; ++bit)
            if (n & (1 << bit)) {
                if (!out.empty()) out += ',';
                out += points[bit];
            }
        return out;
    } catch (const Exception&) {
        return value;
    }
}

std::string StabilizationText(const std::string& value, TTifTag*) {
    try {
        return StrToInt(Trim(value)) != 0 ? "Stabilized" : "Not Stabilized";
    } catch (const Exception&) {
        return value;
    }
}

std::string EmptyText(const std::string&, TTifTag*) {
    return {};
}

std::string MinoltaSettingsText(const std::string&, TTifTag* tag) {
    const auto bytes = RawBytes(tag);
    std::string values;
    size_t at = 4;
    do {
        uint32_t v = 0;
        for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
        values += std::to_string(v) + ",";
        at += 4;
    } while (at < bytes.size());
    return DecodeRecord(values, 23);
}

std::string NikonVRRecordText(const std::string&, TTifTag* tag) {
    const auto bytes = RawBytes(tag);
    std::string values(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 4));
    if (bytes.size() >= 6) (values += ',') += std::to_string(bytes[4]);
    if (bytes.size() >= 8) (values += ',') += std::to_string(bytes[6]);
    return DecodeRecord(values, ttNikonVR);
}

std::string NikonAFTuneRecordText(const std::string&, TTifTag* tag) {
    const auto bytes = RawBytes(tag);
    std::string values;
    for (size_t i = 0; i < 3 && i < bytes.size(); ++i) {
        if (i) values += ',';
        values += std::to_string(bytes[i]);
    }
    return DecodeRecord(values, ttNikonAFTune);
}

std::string NikonAFRecordText(const std::string&, TTifTag* tag) {
    const auto bytes = RawBytes(tag);
    std::string values;
    if (bytes.size() >= 1) values += std::to_string(bytes[0]);
    if (bytes.size() >= 2) (values += ',') += std::to_string(bytes[1]);
    if (bytes.size() >= 3) {
        const uint32_t high = bytes[2], low = bytes.size() >= 4 ? bytes[3] : 0;
        const bool bigEndian = tag->OwnerIFD() && tag->OwnerIFD()->IFDByteOrder() == tboMotorola;
        (values += ',') += std::to_string(bigEndian ? (high << 8) | low : (low << 8) | high);
    }
    return DecodeRecord(values, ttNikonAF);
}

std::string DecodeRecord(const std::string& values, int subTable) {
    int count;
    const TTagEntry* rows = TagTableRows(subTable, count);
    auto list = MakeOwned<TStringList>();
    list->SetCommaText(values);
    std::string out = "INLINE;";
    bool first = true;
    auto scratch = MakeOwned<TTifTag>();
    for (int i = 0; i < count; ++i) {
        const TTagEntry& row = rows[i];
        if (row.Tag >= list->Count()) continue;
        scratch->SetTagNumber(row.Tag);
        scratch->SetDataFormat(tdfAsciiString);
        scratch->SetValue(Variant(list->Strings(row.Tag)));
        std::string text;
        TranslateExifValue(scratch.get(), row, text);
        out += (first ? "\"" : ",\"") + std::string(*row.Desc ? row.Desc : row.Name) + DexifDelim + text + "\"";
        first = false;
    }
    return out;
}

} // namespace zf
