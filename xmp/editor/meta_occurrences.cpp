/*
 * Turns metadata values found in a catalog into readable captions and gathers values that read
 * alike. An occurrence gets its property, value and photo count from a dataset row or from
 * AddOccurence; PrepareSpecialTreatment then derives a number from the text, and Caption picks the
 * wording from that number or from the text itself. The number is kept in the object, so it has to
 * be prepared again after the property or value changes and before Caption is asked.
 * SortAndGroupByCaption works on a filled list and moves occurrences with equal captions below the
 * first of them.
 */
#include "xmp/editor/meta_occurrences.h"

#include <iterator>
#include <utility>

#include "data/sqlite/dbxom_dataset.h"
#include "helpers/ui/window_helpers.h"
#include "rtl/float_text.h"
#include "rtl/format_settings.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "xmp/schema/value_formatting.h"

namespace zf {

ZF_PUBLISHED(TMetaSchemaItemOccurence) {
    using T = TMetaSchemaItemOccurence;
    c.Property("PhotoCount", &T::PhotoCount, &T::SetPhotoCount).Stored(false);
    c.Property("XMP_Value", &T::XMP_Value, &T::SetXMP_Value).Kind(tkWString);
    c.Property("XMP_Property", &T::XMP_Property, &T::SetXMP_Property).Kind(tkWString);
    // Read-only and not stored, because it is computed on demand. SortAndGroupByCaption sorts by
    // this published name, so renaming it here means changing the sort key too.
    c.Property("Caption", &T::Caption).Kind(tkWString).Stored(false);
}
ZF_IMPLEMENT_CLASS(TMetaSchemaItemOccurences)

namespace {

// The camera values that have a numeric reading and a caption of their own.
bool IsOneOf(const std::string& property, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (SameText(property, name)) return true;
    return false;
}

// Accepts only digits, slash and blank, so "28/10" and "50" pass while an empty text, a sign or a
// decimal point fails.
bool IsRationalText(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '/' || c == ' ')) return false;
    return true;
}

// What the bound means depends on the table: an upper limit for f-numbers and exposure times, a
// lower limit for ISO. Both kinds are searched from the first row and stop at the first hit, so
// the rows must stay in order.
struct TStep {
    double bound;
    const char* caption;
};

// Below-steps: the first bound the value is below.
constexpr TStep FNumberSteps[] = {
    {0.75, "F0.7"}, {0.85, "F0.8"}, {0.95, "F0.9"}, {1.05, "F1.0"}, {1.15, "F1.1"}, {1.3, "F1.2"}, {1.5, "F1.4"},
    {1.65, "F1.6"}, {1.75, "F1.7"}, {1.9, "F1.8"},  {2.1, "F2.0"},  {2.3, "F2.2"},  {2.45, "F2.4"}, {2.65, "F2.5"},
    {3.0, "F2.8"},  {3.25, "F3.2"}, {3.4, "F3.3"},  {3.75, "F3.5"}, {4.25, "F4.0"}, {4.65, "F4.5"}, {4.9, "F4.8"},
    {5.3, "F5.0"},  {5.95, "F5.6"}, {6.5, "F6.3"},  {6.9, "F6.7"},  {7.55, "F7.1"}, {8.5, "F8.0"},  {9.25, "F9.0"},
    {9.75, "F9.5"}, {10.5, "F10"},  {12, "F11"},    {13.5, "F13"},  {15, "F14"},    {17, "F16"},    {18.5, "F18"},
    {19.5, "F19"},  {21, "F20"},    {23.5, "F22"},  {26, "F25"},    {28, "F27"},    {30.5, "F29"},  {38.5, "F32"},
    {54.5, "F45"},  {77, "F64"},    {154, "F128"},  {218, "F180"},  {300, "F256"}};

// The captions end in a blank because Caption appends the unit text. For example, 1/60 is about
// 0.01667, which is not below 0.01458333 but is below 0.01833333, so it reads "1/60 ".
constexpr TStep ExposureSteps[] = {
    {0.0001, "1/12000 <= "}, {0.00014063, "1/8000 "}, {0.00017813, "1/6400 "}, {0.000225, "1/5000 "},
    {0.00028125, "1/4000 "}, {0.00035625, "1/3200 "}, {0.00045, "1/2500 "},    {0.0005625, "1/2000 "},
    {0.0007125, "1/1600 "},  {0.0009, "1/1250 "},     {0.001125, "1/1000 "},   {0.00140625, "1/800 "},
    {0.00178125, "1/640 "},  {0.00225, "1/500 "},     {0.0028125, "1/400 "},   {0.0035625, "1/320 "},
    {0.0045, "1/250 "},      {0.005625, "1/200 "},    {0.007125, "1/160 "},    {0.009, "1/125 "},
    {0.01125, "1/100 "},     {0.01458333, "1/80 "},   {0.01833333, "1/60 "},   {0.0225, "1/50 "},
    {0.02916667, "1/40 "},   {0.03666667, "1/30 "},   {0.045, "1/25 "},        {0.05833333, "1/20 "},
    {0.07179487, "1/15 "},   {0.08846154, "1/13 "},   {0.1125, "1/10 "},       {0.14583333, "1/8 "},
    {0.18333333, "1/6 "},    {0.225, "1/5 "},         {0.375, "1/4 "},         {0.75, "1/2 "},
    {1.5, "1 "},             {3, "2 "},               {5, "4 "},               {7, "6 "},
    {9, "8 "},               {11.5, "10 "},           {14, "13 "},             {17.5, "15 "},
    {22.5, "20 "},           {27.5, "25 "},           {45, "30 "}};

// Above-steps: the first bound (from the top) the value is above.
constexpr TStep ISOSteps[] = {
    {180000, "200000"}, {142500, "160000"}, {112500, "125000"}, {90000, "100000"}, {72000, "80000"},
    {57000, "64000"},   {45000, "50000"},   {36000, "40000"},   {28500, "32000"},  {22500, "25000"},
    {18000, "20000"},   {14250, "16000"},   {11250, "12500"},   {9000, "10000"},   {7200, "8000"},
    {5700, "6400"},     {4500, "5000"},     {3600, "4000"},     {2400, "3200"},    {1425, "1600"},
    {1125, "1250"},     {900, "1000"},      {720, "800"},       {570, "640"},      {450, "500"},
    {360, "400"},       {285, "320"},       {225, "250"},       {180, "200"},      {142.5, "160"},
    {112.5, "125"},     {90, "100"},        {72, "80"},         {57, "64"}};

// The index is the stored orientation code less one, so the order is fixed: code "6" finds the
// entry at index 5. The degree sign is written as its two UTF-8 bytes, and a hex digit directly
// after it would be read as part of the escape.
const char* const Orientations[] = {"Normal",
                                    "Normal Flipped",
                                    "Rotated 180\xC2\xB0",
                                    "Rotated 180\xC2\xB0 Flipped",
                                    "Counter Clockwise 90\xC2\xB0 Flipped",
                                    "Counter Clockwise 90\xC2\xB0",
                                    "Clockwise 90\xC2\xB0 Flipped",
                                    "Clockwise 90\xC2\xB0"};

void EnsureValueCaptions() {
    if (!ValueCaptionsReady) InitializeValueCaptions();
}

std::string ReplaceFirst(const std::string& text, const std::string& from, const std::string& to) {
    // The searched text may be one of the caption variables, so an empty one leaves the text as it
    // is.
    if (from.empty()) return text;
    return StringReplace(text, from, to, {});
}

} // namespace

TMetaSchemaItemOccurence::TMetaSchemaItemOccurence(TCollection* collection) : TDBXOMObject(collection) {}

void TMetaSchemaItemOccurence::AfterConstruction() {
    TDBXOMObject::AfterConstruction();
    // Every occurrence has a list of its own for the values grouped below it. It starts without
    // items, so creating it does not nest further.
    FSubOccurrences = Create<TMetaSchemaItemOccurences>();
}

void TMetaSchemaItemOccurence::BeforeDestruction() {
    FreeAndNil(FSubOccurrences);
    TDBXOMObject::BeforeDestruction();
}

void TMetaSchemaItemOccurence::FillFromDataSet(TDBXOMDataSet* dataSet) {
    TDBXOMObject::FillFromDataSet(dataSet);
    auto text = [dataSet](const char* column) {
        const Variant value = dataSet->FieldValues(column);
        return VarIsNull(value) || VarIsEmpty(value) ? std::string() : VarToStr(value);
    };
    FXMPProperty = text("ContentGroup");
    FXMPValue = text("ContentValue");
    // The count column is optional: without it the count stays as it was, while a null count
    // becomes -1, which grouping treats as unknown.
    if (dataSet->FieldExists("cvPhotoCount")) {
        const Variant count = dataSet->FieldValues("cvPhotoCount");
        FPhotoCount = VarIsNull(count) || VarIsEmpty(count) ? -1 : count.AsInteger();
    }
    // Texts stay UTF-8 here, so values that differ only outside one code page keep identities of their own.
    SetGUID(FXMPProperty + FXMPValue);
    // Must come after both texts are set, since the number is derived from them.
    PrepareSpecialTreatment();
}

void TMetaSchemaItemOccurence::PrepareSpecialTreatment() {
    const std::string value = Trim(FXMPValue);
    if (IsOneOf(FXMPProperty,
                {"exif:ExposureTime", "exif:FNumber", "exif:FocalLength", "tiff:XResolution", "tiff:YResolution"})) {
        if (!IsRationalText(value)) return;
        // The decimal text is built with the same separator the float parser expects; with a fixed
        // point, a locale using a comma could not read 2.8 back and the number would become 0.
        const std::string separator(1, DefaultFormatSettings().DecimalSeparator);
        const std::string decimal = FormatRationalToDecimal(value, "%d" + separator + "%s", 10000000);
        double number = 0;
        FNumberValue = TryStrToFloat(decimal, number) ? number : 0;
    } else if (SameText(FXMPProperty, "exif:ISOSpeedRatings")) {
        double number = 0;
        // An empty ISO gives 0 and so the unknown caption, "auto" counts as 100, and text that is
        // not a number also falls to 0.
        if (value.empty()) FNumberValue = 0;
        else if (SameText(value, "auto")) FNumberValue = 100;
        else FNumberValue = TryStrToFloat(value, number) ? number : 0;
    } else {
        FNumberValue = 0;
    }
}

std::string TMetaSchemaItemOccurence::Caption() const {
    EnsureValueCaptions();
    const double v = FNumberValue;
    const std::string& p = FXMPProperty;
    if (SameText(p, "exif:FNumber")) {
        if (v <= 0) return ValueCaptionUnknown;
        for (const TStep& step : FNumberSteps)
            if (v < step.bound) return step.caption;
        // Reached only from 300 upwards, past the last step, where the raw text is shown.
        return FXMPValue;
    }
    if (SameText(p, "exif:FocalLength")) return FormatRationalToDecimal(FXMPValue, "%4d.%s mm", 10);
    if (IsOneOf(p, {"tiff:XResolution", "tiff:YResolution"})) return FormatRationalToDecimal(FXMPValue, "%4d.%s", 10);
    if (SameText(p, "tiff:Orientation")) {
        // Only the first character is compared with the codes, but a text that already is one of
        // the captions is matched whole and returned unchanged.
        const std::string first = FXMPValue.substr(0, 1);
        for (size_t i = 0; i < std::size(Orientations); ++i)
            if (first == std::to_string(i + 1) || FXMPValue == Orientations[i]) return Orientations[i];
        return ValueCaptionUnknown;
    }
    if (SameText(p, "exif:ColorSpace")) {
        const std::pair<const char*, const char*> spaces[] = {
            {"-1", "Embedded"}, {"1", "sRGB"}, {"65535", "AdobeRGB"}, {"-32786", "Uncalibrated"}};
        for (const auto& [code, name] : spaces)
            if (FXMPValue == code || FXMPValue == name) return name;
        return ValueCaptionUnknown;
    }
    if (SameText(p, "exif:Flash")) {
        // Only the opening bracket and two letters decide, in either case, so "[True" and "[Yes"
        // both read as fired whatever follows.
        const std::string head = FXMPValue.substr(0, 3);
        if (SameText(head, "[Tr") || SameText(head, "[Ye")) return ValueCaptionFired;
        if (SameText(head, "[Fa") || SameText(head, "[No")) return ValueCaptionNotFired;
        return ValueCaptionUnknown;
    }
    if (SameText(p, "exif:ISOSpeedRatings")) {
        if (v <= 0) return ValueCaptionUnknown;
        // The comparison is strict: 400 is not above 450 but is above 360 and reads "400", while
        // exactly 360 drops to "320". From 57 down the result is "50".
        for (const TStep& step : ISOSteps)
            if (v > step.bound) return step.caption;
        return "50";
    }
    if (SameText(p, "exif:ExposureTime")) {
        if (v <= 0) return ValueCaptionUnknown;
        if (v >= 45) return ValueCaptionBulb;
        for (const TStep& step : ExposureSteps)
            if (v < step.bound) return step.caption + ValueCaptionSec;
        return ValueCaptionBulb;
    }
    // Other properties are captioned by their shortened text. Long values that agree in their
    // first 75 characters therefore get the same caption and end up in one group.
    return ShortStringStyle(Utf8Copy(FXMPValue, 1, 75), 60, true, "...");
}

TMetaSchemaItem* TMetaSchemaItemOccurence::SchemaItem() const {
    // An occurrence outside a list, such as the probe in FormatValue, gives null. After grouping,
    // the answer comes from the sublist the occurrence was moved to.
    auto* list = dynamic_cast<TMetaSchemaItemOccurences*>(Collection());
    return list ? list->SchemaItem() : nullptr;
}

std::string TMetaSchemaItemOccurence::FormatValue(const std::string& property, const Variant& value) {
    std::string result = VarIsNull(value) || VarIsEmpty(value) ? std::string() : VarToStr(value);
    if (!IsOneOf(property, {"exif:FNumber", "exif:ExposureTime", "exif:ISOSpeedRatings", "exif:FocalLength",
                            "tiff:XResolution", "tiff:YResolution", "exif:Flash"}))
        return result;
    // A temporary occurrence without a list runs the value through the same steps as a stored one,
    // so both show the same caption. Property and value must be set before the number is prepared.
    Owned<TMetaSchemaItemOccurence> probe(Create<TMetaSchemaItemOccurence>());
    probe->SetXMP_Property(property);
    probe->SetXMP_Value(result);
    probe->PrepareSpecialTreatment();
    result = probe->Caption();
    if (SameText(property, "exif:ExposureTime")) {
        // The unit and the unknown caption are cut away, so an unreadable exposure gives an empty
        // text instead of a word.
        result = ReplaceFirst(ReplaceFirst(result, " sec", ""), ValueCaptionUnknown, "");
    } else if (SameText(property, "exif:FocalLength")) {
        // Whole millimetres lose their decimal, so "50.0 mm" becomes "50mm", while "10.5 mm" keeps
        // its form.
        result = ReplaceFirst(ReplaceFirst(result, ".0 mm", "mm"), ValueCaptionUnknown, "");
    } else if (SameText(property, "exif:FNumber")) {
        result = ReplaceFirst(result, ValueCaptionUnknown, "");
    } else if (SameText(property, "exif:ISOSpeedRatings")) {
        result = ReplaceFirst(result, ValueCaptionUnknown, "---");
    }
    return result;
}

TMetaSchemaItemOccurences::TMetaSchemaItemOccurences(TPersistent* owner, const std::string& name)
    : TDBXOMClass(TMetaSchemaItemOccurence::StaticClass(), owner, name) {}

TMetaSchemaItemOccurence* TMetaSchemaItemOccurences::AddOccurence(const std::string& property,
                                                                 const std::string& value, int32_t photoCount) {
    auto* item = static_cast<TMetaSchemaItemOccurence*>(Add());
    item->SetXMP_Property(property);
    item->SetXMP_Value(value);
    item->SetPhotoCount(photoCount);
    // Same formula as in FillFromDataSet, so a value added by hand and the same value read from a
    // row share one identity.
    item->SetGUID(property + value);
    item->PrepareSpecialTreatment();
    return item;
}

void TMetaSchemaItemOccurences::SortAndGroupByCaption() {
    EnsureValueCaptions();
    // Objects of several queries cannot be ordered among each other while bound to their rows; grouping
    // moves them between lists anyway, so they are filled and let go of the rows first.
    if (DataSets()->Count() > 1) Disconnect();
    // Grouping compares neighbours only, so equal captions must be adjacent first.
    Sort({"Caption"});
    TMetaSchemaItemOccurence* group = nullptr;
    std::string current;
    int i = 0;
    while (i < Count()) {
        TMetaSchemaItemOccurence* item = Items(i);
        const std::string caption = item->Caption();
        // The null test lets the first item open a group even if its caption is empty and so
        // equals the initial text.
        if (!group || caption != current) {
            group = item;
            current = caption;
            ++i;
            continue;
        }
        // Unknown counts of -1 are never added, and a group head whose own count is unknown stays
        // unknown. Heads with 3 and members with 2 photos give 5.
        if (group->PhotoCount() >= 0 && item->PhotoCount() > 0) group->SetPhotoCount(group->PhotoCount() + item->PhotoCount());
        const int before = Count();
        // A successful move shortens this list and brings the next item to the same index, so the
        // index stays where it is.
        item->MoveTo(group->SubOccurrences(), false);
        // A value whose identity the group holds already (the same row twice) stays; counted once, passed.
        if (Count() == before) ++i;
    }
}

} // namespace zf
