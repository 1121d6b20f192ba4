/*
 * Loads GPX documents into a tree of tracks, segments and points plus waypoints, and finds the
 * position recorded at a given time. Loading streams the XML with libxml2, turns times into UTC,
 * and sorts from the inside out: points, then segments, then tracks, because a parent's start time
 * is read from its first child. Lookup depends on that order: it picks a track, then a segment,
 * then the two neighbouring points, and interpolates between them. Start and finish times are not
 * stored but derived from the first and last points, so a shift of the points moves them too.
 */
#include "metadata/gps/gpx.h"

#include <libxml/xmlreader.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>
#include <algorithm>

#include "framework/element_tree.h"
#include "framework/xml_attribute_bound.h"
#include "helpers/iso_dates.h"
#include "helpers/number_ranges.h"
#include "helpers/time_zones.h"
#include "helpers/number_texts.h"
#include "metadata/gps/gps_read_write.h"
#include "rtl/float_text.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/format.h"
#include "rtl/string_utils.h"

namespace zf {

const TGPSDeltaTime NullDelta{};

ZF_PUBLISHED(TGPSTrackPoint) {
    using T = TGPSTrackPoint;
    c.Property("Latitude", &T::Latitude, &T::SetLatitude);
    c.Property("Longitude", &T::Longitude, &T::SetLongitude);
    c.Property("Elevation", &T::Elevation, &T::SetElevation);
    c.Property("Time", &T::Time, &T::SetTime);
    c.Property("Speed", &T::Speed, &T::SetSpeed);
}
ZF_IMPLEMENT_CLASS(TGPSTrackPoints)
ZF_PUBLISHED(TGPSTrackSegment) {
    using T = TGPSTrackSegment;
    c.Property("TrackPoints", &T::TrackPoints, &T::SetTrackPoints);
    // Published without a setter because the value is derived from the points; the same holds for
    // the start and finish times of tracks and documents.
    c.Property("StartTime", &T::StartTime);
    c.Property("FinishTime", &T::FinishTime);
}
ZF_IMPLEMENT_CLASS(TGPSTrackSegments)
ZF_PUBLISHED(TGPSTrack) {
    using T = TGPSTrack;
    c.Property("TrackName", &T::TrackName, &T::SetTrackName).Kind(tkWString);
    c.Property("Description", &T::Description, &T::SetDescription).Kind(tkWString);
    c.Property("TrackSegments", &T::TrackSegments, &T::SetTrackSegments);
    c.Property("StartTime", &T::StartTime);
    c.Property("FinishTime", &T::FinishTime);
}
ZF_IMPLEMENT_CLASS(TGPSTracks)
ZF_PUBLISHED(TGPSWaypoint) {
    using T = TGPSWaypoint;
    c.Property("WaypointName", &T::WaypointName, &T::SetWaypointName).Kind(tkWString);
    c.Property("Description", &T::Description, &T::SetDescription).Kind(tkWString);
    c.Property("Comment", &T::Comment, &T::SetComment).Kind(tkWString);
    c.Property("Symbol", &T::Symbol, &T::SetSymbol).Kind(tkWString);
    c.Property("Time", &T::Time, &T::SetTime);
    c.Property("Latitude", &T::Latitude, &T::SetLatitude);
    c.Property("Longitude", &T::Longitude, &T::SetLongitude);
    c.Property("Elevation", &T::Elevation, &T::SetElevation);
}
ZF_IMPLEMENT_CLASS(TGPSWaypoints)
ZF_PUBLISHED(TGPX) {
    using T = TGPX;
    c.Property("Tracks", &T::Tracks, &T::SetTracks);
    c.Property("Waypoints", &T::Waypoints, &T::SetWaypoints);
    c.Property("StartTime", &T::StartTime);
    c.Property("FinishTime", &T::FinishTime);
}
ZF_IMPLEMENT_CLASS(TGPXs)

// --- clock corrections ---------------------------------------------------------------------------

TGPSDeltaTime InvertGPSDeltaTime(const TGPSDeltaTime& delta) {
    // Negates through uint16_t, so the result wraps instead of overflowing: 5 becomes -5, -3 goes
    // by way of 65533 back to 3, and -32768 stays -32768.
    auto negate = [](int16_t v) { return static_cast<int16_t>(-static_cast<uint16_t>(v)); };
    return {negate(delta.Year),   negate(delta.Month),  negate(delta.Day),        negate(delta.Hour),
            negate(delta.Minute), negate(delta.Second), negate(delta.MilliSecond)};
}

// Applies the units from the smallest to the largest. The order is part of the result: months
// differ in length, so adding days before months can give another date than adding them after.
TDateTime ShiftByDelta(TDateTime value, const TGPSDeltaTime& delta) {
    value = IncMilliSecond(value, delta.MilliSecond);
    value = IncSecond(value, delta.Second);
    value = IncMinute(value, delta.Minute);
    value = IncHour(value, delta.Hour);
    value = IncDay(value, delta.Day);
    value = IncMonth(value, delta.Month);
    return IncYear(value, delta.Year);
}

// --- lists -------------------------------------------------------------------------------------------

namespace {

// Items of a list whose class is TItem, typed.
template <typename TItem> TItem* ItemOf(const TXOMClass* list, int index) {
    // The qualified call goes straight to the base accessor. The typed Items methods below are
    // built on this function, so it must not call back into them. The cast is unchecked and relies
    // on the item class the list was constructed with.
    return static_cast<TItem*>(list->TXOMClass::Items(index));
}

// Sorts by key, keeping the file's order of equal keys; a log normally comes in order already.
template <typename TItem, typename Key> void SortBy(TXOMClass* list, Key key) {
    // A first pass compares neighbours and stops at the first pair out of order, so a list already
    // in order costs one scan and no allocation. Lists of zero or one item also end here.
    const int count = list->Count();
    bool sorted = true;
    for (int i = 1; i < count && sorted; ++i)
        sorted = key(ItemOf<TItem>(list, i - 1)) <= key(ItemOf<TItem>(list, i));
    if (sorted) return;
    std::vector<TItem*> order(static_cast<size_t>(count));
    // Current index of each item, kept up to date during the exchanges so that no search through
    // the list is needed.
    std::unordered_map<TItem*, int> at;
    for (int i = 0; i < count; ++i) {
        order[static_cast<size_t>(i)] = ItemOf<TItem>(list, i);
        at[order[static_cast<size_t>(i)]] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&key](TItem* a, TItem* b) { return key(a) < key(b); });
    // Puts the items in place by swaps within the list itself. With keys 3, 1, 2 the wanted order
    // is 1, 2, 3: step 0 swaps indexes 0 and 1 to give 1, 3, 2, step 1 swaps indexes 1 and 2 to
    // give 1, 2, 3, and step 2 finds its item already there.
    for (int i = 0; i < count; ++i) {
        TItem* wanted = order[static_cast<size_t>(i)];
        const int j = at[wanted];
        if (j == i) continue;
        TItem* displaced = ItemOf<TItem>(list, i);
        list->Exchange(i, j);
        // Both moved items need their new index recorded. Without the entry for the displaced one,
        // a later step would look for it where it no longer is.
        at[wanted] = i;
        at[displaced] = j;
    }
}

} // namespace

// The base list is told its item class here. The casts in ItemOf and those after Add() in the
// reading code depend on this being the matching class.
TGPSTrackPoints::TGPSTrackPoints(TPersistent* owner, const std::string& name)
    : TXOMClass(TGPSTrackPoint::StaticClass(), owner, name) {}
TGPSTrackPoint* TGPSTrackPoints::Items(int index) const { return ItemOf<TGPSTrackPoint>(this, index); }
void TGPSTrackPoints::SetItems(int index, TOMObject* value) { TXOMClass::SetItems(index, value); }

bool TGPSTrackPoints::FindTrackPointsForZuluTime(TDateTime time, TGPSTrackPoint*& before,
                                                 TGPSTrackPoint*& after) const {
    // The points are in time order (as loaded and shifted): the first point at or after time is After, and
    // Before the same point when it is at time, else the one in front of it.
    before = nullptr;
    after = nullptr;
    // Binary search for the first point not earlier than time, over the half-open range low to
    // high. For points at 10:00, 10:05, 10:10 and time 10:07, middle 1 is earlier so low becomes
    // 2, middle 2 is later so high becomes 2, and index 2 is the result. Among points with equal
    // times it stops at the first.
    int low = 0, high = Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (Items(middle)->Time() < time)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < Count()) {
        if (Items(low)->Time() == time) {
            before = after = Items(low);
            return true;
        }
        if (low == 0) {
            after = Items(Count() - 1);  // as a scan of the whole list leaves it
            return false;
        }
        before = Items(low - 1);
        after = Items(low);
        return true;
    }
    // All points are earlier than time, or there are none: before is the last point if one exists,
    // and after stays null.
    if (Count() > 0) before = Items(Count() - 1);
    return false;
}

TGPSTrackSegments::TGPSTrackSegments(TPersistent* owner, const std::string& name)
    : TXOMClass(TGPSTrackSegment::StaticClass(), owner, name) {}
TGPSTrackSegment* TGPSTrackSegments::Items(int index) const { return ItemOf<TGPSTrackSegment>(this, index); }
void TGPSTrackSegments::SetItems(int index, TOMObject* value) { TXOMClass::SetItems(index, value); }

// Returns the first segment whose span holds time, both ends included. Null means that time falls
// in a gap or outside the segments, which the caller handles separately.
TGPSTrackSegment* TGPSTrackSegments::FindTrackSegmentForZuluTime(TDateTime time) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->StartTime() <= time && time <= Items(i)->FinishTime()) return Items(i);
    return nullptr;
}

TGPSTracks::TGPSTracks(TPersistent* owner, const std::string& name)
    : TXOMClass(TGPSTrack::StaticClass(), owner, name) {}
TGPSTrack* TGPSTracks::Items(int index) const { return ItemOf<TGPSTrack>(this, index); }
void TGPSTracks::SetItems(int index, TOMObject* value) { TXOMClass::SetItems(index, value); }

// Same test as for segments, on the whole span of a track. A match can still lie in a pause
// between two segments of that track.
TGPSTrack* TGPSTracks::FindTrackForZuluTime(TDateTime time) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->StartTime() <= time && time <= Items(i)->FinishTime()) return Items(i);
    return nullptr;
}

TGPSWaypoints::TGPSWaypoints(TPersistent* owner, const std::string& name)
    : TXOMClass(TGPSWaypoint::StaticClass(), owner, name) {}
TGPSWaypoint* TGPSWaypoints::Items(int index) const { return ItemOf<TGPSWaypoint>(this, index); }
void TGPSWaypoints::SetItems(int index, TOMObject* value) { TXOMClass::SetItems(index, value); }

TGPXs::TGPXs(TPersistent* owner, const std::string& name) : TXOMClass(TGPX::StaticClass(), owner, name) {}
TGPX* TGPXs::Items(int index) const { return ItemOf<TGPX>(this, index); }
void TGPXs::SetItems(int index, TOMObject* value) { TXOMClass::SetItems(index, value); }

// Linear search; if several documents carry the same tag, the one earliest in the list is
// returned.
TGPX* TGPXs::FindTag(const std::string& tag) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->TagString() == tag) return Items(i);
    return nullptr;
}

// --- segments and tracks -----------------------------------------------------------------------------

void TGPSTrackSegment::AfterConstruction() {
    // The base class is set up before the list is created, and BeforeDestruction undoes this in
    // reverse: the list goes first, then the base.
    TXOMObject::AfterConstruction();
    FTrackPoints = Create<TGPSTrackPoints>();
}

void TGPSTrackSegment::BeforeDestruction() {
    FreeAndNil(FTrackPoints);
    TXOMObject::BeforeDestruction();
}

// Null for an empty segment, so callers must check. On a loaded segment the first point is also
// the earliest, thanks to the sort in ReadTrack.
TGPSTrackPoint* TGPSTrackSegment::FirstTrackPoint() const {
    return FTrackPoints->Count() > 0 ? FTrackPoints->Items(0) : nullptr;
}

TGPSTrackPoint* TGPSTrackSegment::LastTrackPoint() const {
    return FTrackPoints->Count() > 0 ? FTrackPoints->Items(FTrackPoints->Count() - 1) : nullptr;
}

// Zero stands for no time when the segment has no points. As a sort key it puts empty segments
// ahead of dated ones.
TDateTime TGPSTrackSegment::StartTime() const { return FirstTrackPoint() ? FirstTrackPoint()->Time() : 0; }
TDateTime TGPSTrackSegment::FinishTime() const { return LastTrackPoint() ? LastTrackPoint()->Time() : 0; }

// The points are not sorted again after a shift, although the binary search needs them in time
// order.
void TGPSTrackSegment::ShiftTimes(double days) {
    for (int i = 0; i < FTrackPoints->Count(); ++i) FTrackPoints->Items(i)->ShiftTime(days);
}

void TGPSTrackSegment::ShiftDelta(const TGPSDeltaTime& delta) {
    for (int i = 0; i < FTrackPoints->Count(); ++i) FTrackPoints->Items(i)->ShiftDelta(delta);
}

void TGPSTrack::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FTrackSegments = Create<TGPSTrackSegments>();
}

void TGPSTrack::BeforeDestruction() {
    FreeAndNil(FTrackSegments);
    TXOMObject::BeforeDestruction();
}

// Trusts the segments to be in start order and asks just the first one. The result is zero without
// segments, and also when the first segment is empty.
TDateTime TGPSTrack::StartTime() const {
    return FTrackSegments->Count() > 0 ? FTrackSegments->Items(0)->StartTime() : 0;
}

// This is the finish of the segment that starts last, since the segments are ordered by start
// time.
TDateTime TGPSTrack::FinishTime() const {
    return FTrackSegments->Count() > 0 ? FTrackSegments->Items(FTrackSegments->Count() - 1)->FinishTime() : 0;
}

TGPSTrackPoint* TGPSTrack::FirstTrackPoint() const {
    return FTrackSegments->Count() > 0 ? FTrackSegments->Items(0)->FirstTrackPoint() : nullptr;
}

TGPSTrackPoint* TGPSTrack::LastTrackPoint() const {
    return FTrackSegments->Count() > 0 ? FTrackSegments->Items(FTrackSegments->Count() - 1)->LastTrackPoint()
                                       : nullptr;
}

void TGPSTrack::ShiftTimes(double days) {
    for (int i = 0; i < FTrackSegments->Count(); ++i) FTrackSegments->Items(i)->ShiftTimes(days);
}

void TGPSTrack::ShiftDelta(const TGPSDeltaTime& delta) {
    for (int i = 0; i < FTrackSegments->Count(); ++i) FTrackSegments->Items(i)->ShiftDelta(delta);
}

// --- the file ----------------------------------------------------------------------------------------

void TGPX::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FTracks = Create<TGPSTracks>();
    FWaypoints = Create<TGPSWaypoints>();
}

void TGPX::BeforeDestruction() {
    FreeAndNil(FWaypoints);
    FreeAndNil(FTracks);
    TXOMObject::BeforeDestruction();
}

// Empties both lists but keeps the list objects, so FTracks and FWaypoints stay usable from
// AfterConstruction to BeforeDestruction.
void TGPX::Clear() {
    FTracks->Clear();
    FWaypoints->Clear();
}

// The span of a document comes from its tracks alone; waypoint times have no part in it. Zero
// means that there are no tracks or that the first one has no start time.
TDateTime TGPX::StartTime() const { return FTracks->Count() > 0 ? FTracks->Items(0)->StartTime() : 0; }

TDateTime TGPX::FinishTime() const {
    return FTracks->Count() > 0 ? FTracks->Items(FTracks->Count() - 1)->FinishTime() : 0;
}

// Reaches the points by way of tracks and segments. Waypoints keep their times.
void TGPX::ShiftTimes(double days) {
    for (int i = 0; i < FTracks->Count(); ++i) FTracks->Items(i)->ShiftTimes(days);
}

void TGPX::ShiftDelta(const TGPSDeltaTime& delta) {
    for (int i = 0; i < FTracks->Count(); ++i) FTracks->Items(i)->ShiftDelta(delta);
}

namespace {

const char* const GPXReadErrorMessage = "Error during XML reading";

// Deleter for the unique_ptr in LoadGPXText, so the reader is freed on an ordinary return as well
// as when an exception passes through.
struct TReaderFree {
    void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

// A GPX document read as it streams past: the elements the log needs, by local name, nothing expanded or
// fetched (no entities, no DTD, no network).
class TGPXReader {
public:
    TGPXReader(xmlTextReader* reader) : FReader(reader) {}

    // Calls onChild(name) for each child element of the element the reader is at (depth of that element).
    template <typename F> void Children(F onChild) {
        // An element written as <trk/> has no end node. Without this return the loop would run on
        // into the siblings, looking for an end that never comes.
        if (xmlTextReaderIsEmptyElement(FReader) == 1) return;
        const int depth = xmlTextReaderDepth(FReader);
        for (;;) {
            Next();
            const int type = xmlTextReaderNodeType(FReader);
            const int at = xmlTextReaderDepth(FReader);
            // The end tag is recognised by depth, not by name: for a trk at depth 1, children are
            // the elements at depth 2, and the end node at depth 1 finishes the loop. The callback
            // may itself call Children; that stops at the child's own end node, which matches
            // neither test here, so this loop simply goes on.
            if (type == XML_READER_TYPE_END_ELEMENT && at == depth) return;
            if (type == XML_READER_TYPE_ELEMENT && at == depth + 1) onChild(Name());
        }
    }
    // False at the end of the document.
    bool Read() {
        // libxml2 returns 1 for a node, 0 at the end of the document and a negative value on a
        // parse error. The error becomes an exception, so callers need to tell just two cases
        // apart.
        const int result = xmlTextReaderRead(FReader);
        if (result < 0) throw EXMLReadError(GPXReadErrorMessage);
        return result == 1;
    }
    // For use inside an element, where the document may not end yet: running out of nodes is an
    // error here.
    void Next() {
        if (!Read()) throw EXMLReadError(GPXReadErrorMessage);
    }
    bool AtElement() const { return xmlTextReaderNodeType(FReader) == XML_READER_TYPE_ELEMENT; }
    int Depth() const { return xmlTextReaderDepth(FReader); }
    // Valid until the reader moves on.
    std::string_view Name() const {
        // The local name leaves out a namespace prefix, so "gpx:trk" and "trk" both match "trk".
        const xmlChar* name = xmlTextReaderConstLocalName(FReader);
        return name ? reinterpret_cast<const char*>(name) : "";
    }
    // The text of the element the reader is at.
    std::string Text() {
        if (xmlTextReaderIsEmptyElement(FReader) == 1) return {};
        // Reading the string does not advance the reader. It stays at the element, and the
        // Children loop around it then walks over the content and the end tag. The returned buffer
        // belongs to the caller, hence the copy followed by xmlFree.
        xmlChar* text = xmlTextReaderReadString(FReader);
        std::string result = text ? reinterpret_cast<const char*>(text) : "";
        xmlFree(text);
        return result;
    }
    // Calls onAttribute(name, value) for each attribute of the element the reader is at.
    template <typename F> void Attributes(F onAttribute) {
        if (xmlTextReaderHasAttributes(FReader) != 1) return;
        while (xmlTextReaderMoveToNextAttribute(FReader) == 1) {
            // The value points into the reader's own storage, so onAttribute must copy whatever it
            // wants to keep.
            const xmlChar* value = xmlTextReaderConstValue(FReader);
            onAttribute(Name(), std::string_view(value ? reinterpret_cast<const char*>(value) : ""));
        }
        // Goes back from the last attribute to its element. Children would otherwise start at an
        // attribute node, where the depth is one greater and the empty-element test says no.
        xmlTextReaderMoveToElement(FReader);
    }

private:
    xmlTextReader* FReader;
};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    // The result is a view into the caller's text and must not outlive it. Comparing as unsigned
    // char keeps UTF-8 bytes of 0x80 and above from counting as negative and being cut off.
    return text;
}

// A number of the file: "NaN" and "Inf" are no numbers either.
double NumberText(std::string_view text) { return GPSTextToNumber(std::string(Trimmed(text))); }

// A latitude or longitude of the file, refused past the poles or the date line like a number that is none.
double DegreesText(std::string_view text, double limit) {
    const double value = NumberText(text);
    // The limit itself is allowed: a longitude of 180 or -180 passes, 180.001 throws.
    if (std::fabs(value) > limit) throw EConvertError(Format("'%s' is not a GPS coordinate", {std::string(text)}));
    return value;
}

// The form GPS loggers write, "2012-07-14T09:30:10Z" (a fraction of seconds and an offset "+02:00" allowed),
// read directly: a log holds it hundreds of thousands of times. False for any other text.
bool ReadLoggerTime(std::string_view text, TDateTime& value, double& zone) {
    // Reads exactly count decimal digits starting at a given position, and fails if the text is
    // too short or another character is met. "09" gives 0, then 0 * 10 + 9 = 9.
    auto digits = [&text](size_t at, size_t count, int& number) {
        if (at + count > text.size()) return false;
        number = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            number = number * 10 + (text[i] - '0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The date and time fill a fixed layout of 19 characters. The length test stands first so that
    // the direct accesses to the separators stay within the text.
    if (text.size() < 19 || !digits(0, 4, year) || text[4] != '-' || !digits(5, 2, month) || text[7] != '-' ||
        !digits(8, 2, day) || text[10] != 'T' || !digits(11, 2, hour) || text[13] != ':' || !digits(14, 2, minute) ||
        text[16] != ':' || !digits(17, 2, second))
        return false;
    // Ranges are checked before anything is encoded, and the month before DaysInAMonth uses it. A
    // text refused here, such as one with second 60, goes on to the general ISO parser in UTCTime.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return false;
    size_t at = 19;
    double fraction = 0;
    if (at < text.size() && text[at] == '.') {
        // Each digit counts a tenth of the one before: ".25" adds 2 * 0.1 and 5 * 0.01. A point
        // without digits leaves the fraction at zero.
        double scale = 0.1;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
            fraction += (text[at] - '0') * scale;
    }
    // DefaultTimeZone marks a time that names no zone, which UTCTime must tell apart from an
    // explicit "Z" with zone 0.
    zone = DefaultTimeZone;
    if (at < text.size()) {
        int zoneHours = 0, zoneMinutes = 0;
        if (text[at] == 'Z' && at + 1 == text.size()) {
            zone = 0;
        } else if ((text[at] == '+' || text[at] == '-') && text.size() == at + 6 && digits(at + 1, 2, zoneHours) &&
                   text[at + 3] == ':' && digits(at + 4, 2, zoneMinutes)) {
            // The zone is in hours and the sign covers the minutes too: "-05:30" gives -(5 + 30 /
            // 60) = -5.5.
            zone = (text[at] == '-' ? -1 : 1) * (zoneHours + zoneMinutes / 60.0);
        } else {
            return false;
        }
    }
    // Rounded to the nearest millisecond, which can reach 1000: ".9996" gives 999.6 + 0.5, cut to
    // 1000. Adding the result as a part of a day (86400000 milliseconds) lets it carry into the
    // next second, where a millisecond field of EncodeTime could not hold it.
    const int milliSecond = static_cast<int>(fraction * 1000 + 0.5);
    value = EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0) + milliSecond / 86400000.0;
    return true;
}

// A time with its zone as UTC; a time without a zone is taken as UTC.
TDateTime UTCTime(std::string_view text) {
    double zone = 0;
    TDateTime value = 0;
    const std::string_view trimmed = Trimmed(text);
    // The quick reader handles the usual form; any other text takes the slower general route,
    // which supplies both value and zone.
    if (!ReadLoggerTime(trimmed, value, zone)) value = ISODateStringToDateTime(trimmed, zone);
    if (zone == DefaultTimeZone) return value;
    // Local time minus its offset is UTC, with hours turned into days: 09:30:10 at "+02:00"
    // becomes 07:30:10.
    return value - zone / 24;
}

// Fields that track points and waypoints share. Attributes and child elements both come through
// here, so it makes no difference in which form a value was written. False tells the caller to try
// its own names.
template <typename TItem> bool PositionField(TItem* item, std::string_view name, std::string_view value) {
    if (name == "lat")
        item->SetLatitude(DegreesText(value, 90));
    else if (name == "lon")
        item->SetLongitude(DegreesText(value, 180));
    else if (name == "ele")
        item->SetElevation(NumberText(value));
    else if (name == "time")
        item->SetTime(UTCTime(value));
    else
        return false;
    return true;
}

void PointField(TGPSTrackPoint* point, std::string_view name, std::string_view value) {
    // Names other than these are skipped without an error, so extra elements in a point do no
    // harm.
    if (!PositionField(point, name, value) && name == "speed") point->SetSpeed(NumberText(value));
}

// Texts are stored as they come, while the numbers and times handled by PositionField are trimmed
// first.
void WaypointField(TGPSWaypoint* waypoint, std::string_view name, const std::string& value) {
    if (PositionField(waypoint, name, value)) return;
    if (name == "desc")
        waypoint->SetDescription(value);
    else if (name == "cmt")
        waypoint->SetComment(value);
    else if (name == "sym")
        waypoint->SetSymbol(value);
}

void ReadTrack(TGPXReader& reader, TGPSTrack* track, int position) {
    // Expects the reader at the trk element and leaves it at the matching end node, or at the
    // element itself if it is empty.
    reader.Children([&](std::string_view name) {
        if (name == "name") {
            track->SetTrackName(reader.Text());
        } else if (name == "desc") {
            track->SetDescription(reader.Text());
        } else if (name == "trkseg") {
            auto* segment = static_cast<TGPSTrackSegment*>(track->TrackSegments()->Add());
            reader.Children([&](std::string_view pointName) {
                if (pointName != "trkpt") return;
                auto* point = static_cast<TGPSTrackPoint*>(segment->TrackPoints()->Add());
                // Attributes must be read before Children, which moves the reader away from the
                // trkpt element.
                reader.Attributes([&](std::string_view n, std::string_view v) { PointField(point, n, v); });
                reader.Children([&](std::string_view field) { PointField(point, field, reader.Text()); });
            });
            // The points have to be in order before the segments are sorted below, since a
            // segment's StartTime is the time of its first point.
            SortBy<TGPSTrackPoint>(segment->TrackPoints(), [](TGPSTrackPoint* p) { return p->Time(); });
        }
    });
    // The position is the track count after adding, so the first unnamed track is "track_1". It
    // follows the order in the file, as the tracks are sorted by time later.
    if (track->TrackName().empty()) track->SetTrackName("track_" + std::to_string(position));
    SortBy<TGPSTrackSegment>(track->TrackSegments(), [](TGPSTrackSegment* s) { return s->StartTime(); });
}

void ReadWaypoint(TGPXReader& reader, TGPSWaypoint* waypoint, int position) {
    reader.Attributes([&](std::string_view n, std::string_view v) { WaypointField(waypoint, n, std::string(v)); });
    reader.Children([&](std::string_view name) {
        // The name is handled here and not in WaypointField, so an attribute called "name" is
        // ignored.
        if (name == "name")
            waypoint->SetWaypointName(reader.Text());
        else
            WaypointField(waypoint, name, reader.Text());
    });
    // Defaults are filled in after attributes and children have been read, so they cannot replace
    // a value from the file. Numbering starts at 1, as for tracks.
    if (waypoint->WaypointName().empty()) waypoint->SetWaypointName("waypoint_" + std::to_string(position));
    if (waypoint->Symbol().empty()) waypoint->SetSymbol("Scenic Area");
}

} // namespace

void TGPX::LoadGPXFile(const std::string& fileName) {
    // Cleared before the file is opened, so a failure to open or read it leaves an empty document
    // and not the previous one.
    Clear();
    std::string bytes;
    {
        TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
        const int64_t size = file.Size();
        // The size is checked before the buffer is allocated. The inner block closes the file
        // before parsing starts.
        if (size > MaxGPXFileSize) throw EXMLReadError("GPX file too large: " + fileName);
        bytes.resize(static_cast<size_t>(size));
        if (size > 0) file.ReadBuffer(bytes.data(), size);
    }
    LoadGPXText(bytes);
}

void TGPX::LoadGPXText(const std::string& bytes) {
    Clear();
    // Repeated here because text can also be passed in directly. It comes before the cast of the
    // size to int that libxml2 requires.
    if (static_cast<int64_t>(bytes.size()) > MaxGPXFileSize) throw EXMLReadError("GPX document too large");
    if (!XMLAttributesWithinBound(bytes)) throw EXMLReadError("GPX document not read: " + XMLAttributeBoundMessage());
    static std::once_flag once;
    // The parser's global set-up runs once per process, even if several threads load documents at
    // the same time.
    std::call_once(once, [] { xmlInitParser(); });
    // The reader works on the caller's bytes, which must stay unchanged until this function ends.
    // Messages from libxml2 are switched off; failures show up through the result of Read instead.
    std::unique_ptr<xmlTextReader, TReaderFree> handle(
        xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!handle) throw EXMLReadError(GPXReadErrorMessage);
    TGPXReader reader(handle.get());
    try {
        bool any = false;
        while (reader.Read()) {
            if (!reader.AtElement()) continue;
            any = true;
            // Tracks and waypoints count just as direct children of the root, which is at depth 0.
            // The root's own name is not checked.
            if (reader.Depth() != 1) continue;
            const std::string_view name = reader.Name();
            if (name == "trk") {
                auto* track = static_cast<TGPSTrack*>(FTracks->Add());
                // The reader comes back at the end of the track, so the next Read goes on with
                // what follows it.
                ReadTrack(reader, track, FTracks->Count());
            } else if (name == "wpt") {
                auto* waypoint = static_cast<TGPSWaypoint*>(FWaypoints->Add());
                ReadWaypoint(reader, waypoint, FWaypoints->Count());
            }
        }
        // A document in which no element was met is treated as a read error, not as an empty log.
        if (!any) throw EXMLReadError(GPXReadErrorMessage);
    } catch (const EXMLReadError&) {
        // A read error halfway through also discards the tracks and waypoints already added; the
        // same exception then goes on to the caller.
        Clear();
        throw;
    }
    // Comes last because a track's start time depends on its segments, which ReadTrack has put in
    // order by now. Waypoints without a set time sort by whatever their Time returns.
    SortBy<TGPSTrack>(FTracks, [](TGPSTrack* t) { return t->StartTime(); });
    SortBy<TGPSWaypoint>(FWaypoints, [](TGPSWaypoint* w) { return w->Time(); });
}

// --- matching ----------------------------------------------------------------------------------------

namespace {

// In a gap between the items (segments or tracks): the last point of the last item that ends before time
// and the first point of the first item that starts after it.
template <typename TList> void PointsAroundGap(const TList* list, TDateTime time, TGPSTrackPoint*& before,
                                               TGPSTrackPoint*& after) {
    // Needs the items in start order: before is replaced by later candidates until after is found.
    // With items 10:00-10:10, 10:20-10:30 and 10:40-10:50 and time 10:35, before moves from the
    // point at 10:10 to the one at 10:30, and the point at 10:40 ends the loop. An empty item can
    // set either pointer to null.
    for (int i = 0; i < list->Count() && (!before || !after); ++i) {
        auto* item = list->Items(i);
        if (time > item->FinishTime())
            before = item->LastTrackPoint();
        else if (time < item->StartTime())
            after = item->FirstTrackPoint();
    }
}

} // namespace

bool TGPX::FindCoordinatesForZuluTimeStamp(TDateTime zuluTime, double& latitude, double& longitude,
                                           double& altitude) const {
    // The outputs get their "no position" values first, so they are defined on each return of
    // false.
    latitude = cNoGPSLatLon;
    longitude = cNoGPSLatLon;
    altitude = cNoGPSAltitude;
    // Nothing is extrapolated before the first track or after the last one.
    if (zuluTime < StartTime() || zuluTime > FinishTime()) return false;
    TGPSTrackPoint* before = nullptr;
    TGPSTrackPoint* after = nullptr;
    if (TGPSTrack* track = FTracks->FindTrackForZuluTime(zuluTime)) {
        // Three cases: inside a segment, in a pause between segments of one track, or between two
        // tracks. The result of the point search is not used; the null test below covers all
        // three.
        if (TGPSTrackSegment* segment = track->TrackSegments()->FindTrackSegmentForZuluTime(zuluTime))
            segment->TrackPoints()->FindTrackPointsForZuluTime(zuluTime, before, after);
        else
            PointsAroundGap(track->TrackSegments(), zuluTime, before, after);
    } else {
        PointsAroundGap(FTracks, zuluTime, before, after);
    }
    if (!before || !after) return false;
    // Points whose rounded time difference is zero count as simultaneous, which avoids dividing by
    // a zero or tiny interval.
    if (after != before && RoundToPrecision(after->Time() - before->Time(), 6) != 0) {
        // The share of the interval that has passed: with points at 10:00:00 and 10:00:10, a time
        // of 10:00:04 gives 0.4. The altitude does not use it and is the plain mean, so 100 and
        // 120 give 110 anywhere between.
        const auto fraction = static_cast<float>((zuluTime - before->Time()) / (after->Time() - before->Time()));
        TGPSReadWrite::MiddlePoint(before->Latitude(), before->Longitude(), after->Latitude(), after->Longitude(), latitude,
                         longitude, fraction);
        altitude = (after->Elevation() + before->Elevation()) / 2;
    } else {
        // Reached on an exact hit, where before and after are the same point, or for two
        // simultaneous points, where the later one in the list is used.
        latitude = after->Latitude();
        longitude = after->Longitude();
        altitude = after->Elevation();
    }
    return true;
}

bool TGPX::FindCoordinatesForTimezoneTimeStamp(TDateTime time, double timeZone, double& latitude,
                                               double& longitude, double& altitude) const {
    // The zone is in hours east of UTC and a day is 1.0, so 12:00 in zone 2 is looked up as 10:00.
    return FindCoordinatesForZuluTimeStamp(time - timeZone / 24, latitude, longitude, altitude);
}

bool TGPX::FindCoordinatesForLocalTimeStamp(TDateTime time, double& latitude, double& longitude,
                                            double& altitude) const {
    return FindCoordinatesForTimezoneTimeStamp(time, TimeZoneOffset, latitude, longitude, altitude);
}

} // namespace zf
