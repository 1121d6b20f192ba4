#pragma once
// Display texts of tag values: a tag's value through its table row's code list, format pattern or value
// decoder, and the decoders themselves (units, GPS degrees, exposure, lens types, maker records).

#include <cstdint>
#include <string>

#include "metadata/tag_table_rows.h"
#include "rtl/date_time.h"

namespace zf {

class TTifTag;

void TranslateExifValue(TTifTag* tag, const TTagEntry& entry, std::string& text);
// The text of value against a coded-value list ("key:text,..."); a multi-part value "32,1" is the key "32*1".
std::string CodedValueText(const std::string& value, const std::string& codeList);
// n/d, optionally after a whole number and a space; 0 for anything unreadable.
double CvtIrrational(const std::string& text);
std::string siif(bool condition, const std::string& ifTrue, const std::string& ifFalse);
// yyyy:mm:dd hh:nn:ss, with colons whatever the locale's time separator.
std::string DateTimeToExif(TDateTime value);
// The coded-value list of Canon lens numbers, built afresh on every call.
void CanonLensTypeValues(std::string& text);
// True for the byte-order value 2 ("MM").
bool IsBigEndianOrder(uint8_t byteOrder);

// The value decoders a table row may name.
std::string PresenceText(const std::string& value, TTifTag* tag);
std::string DngPrivateDataText(const std::string& value, TTifTag* tag);
std::string UserCommentText(const std::string& value, TTifTag* tag);
std::string ComponentsText(const std::string& value, TTifTag* tag);
std::string ShutterSpeedText(const std::string& value, TTifTag* tag);
std::string LensRangeText(const std::string& value, TTifTag* tag);
std::string GpsVersionText(const std::string& value, TTifTag* tag);
std::string GpsDegreesText(const std::string& value, TTifTag* tag);
std::string GpsTimeText(const std::string& value, TTifTag* tag);
std::string NikonLensKindText(const std::string& value, TTifTag* tag);
std::string NikonColorModeText(const std::string& value, TTifTag* tag);
std::string AFPointsText(const std::string& value, TTifTag* tag);
std::string StabilizationText(const std::string& value, TTifTag* tag);
std::string EmptyText(const std::string& value, TTifTag* tag);
std::string MinoltaSettingsText(const std::string& value, TTifTag* tag);
std::string NikonVRRecordText(const std::string& value, TTifTag* tag);
std::string NikonAFTuneRecordText(const std::string& value, TTifTag* tag);
std::string NikonAFRecordText(const std::string& value, TTifTag* tag);

// "INLINE;" and one quoted "label = text" item per row of the sub-table whose position the values reach.
std::string DecodeRecord(const std::string& values, int subTable);

template <int SubTable>
std::string RecordText(const std::string& value, TTifTag*) {
    return DecodeRecord(value, SubTable);
}

} // namespace zf
