#pragma once
// GPX track logs: TGPX holds one file's tracks (segments of track points) and waypoints, every time in UTC,
// and finds the position at a picture's time by the two track points around it. TGPXs keeps several loaded
// files, told apart by a tag text. Clock corrections shift the loaded times by days or by a calendar delta.

#include <cstdint>
#include <string>

#include "framework/xom_class.h"
#include "rtl/date_time.h"

namespace zf {

// A clock correction in calendar amounts.
struct TGPSDeltaTime {
    int16_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};
extern const TGPSDeltaTime NullDelta;
// Every field negated (as a 16-bit integer, so -32768 stays).
TGPSDeltaTime InvertGPSDeltaTime(const TGPSDeltaTime& delta);
// Milliseconds, seconds, minutes, hours, days, then calendar months and years (the day clamped to the month).
TDateTime ShiftByDelta(TDateTime value, const TGPSDeltaTime& delta);

// Largest GPX file read.
inline constexpr int64_t MaxGPXFileSize = 64 * 1024 * 1024;

class TGPSTrackPoint : public TXOMObject {
    ZF_CLASS(TGPSTrackPoint, TXOMObject)
public:
    explicit TGPSTrackPoint(TCollection* collection = nullptr) : TXOMObject(collection) {}

    double Latitude() const { return FLatitude; }
    void SetLatitude(double value) { FLatitude = value; }
    double Longitude() const { return FLongitude; }
    void SetLongitude(double value) { FLongitude = value; }
    double Elevation() const { return FElevation; }
    void SetElevation(double value) { FElevation = value; }
    TDateTime Time() const { return FTime; }
    void SetTime(TDateTime value) { FTime = value; }
    double Speed() const { return FSpeed; }
    void SetSpeed(double value) { FSpeed = value; }

    void ShiftTime(double days) { FTime += days; }
    void ShiftDelta(const TGPSDeltaTime& delta) { FTime = ShiftByDelta(FTime, delta); }

private:
    double FLatitude = 90, FLongitude = 90, FElevation = 0;
    TDateTime FTime = 0;
    double FSpeed = 0;
};

class TGPSTrackPoints : public TXOMClass {
    ZF_CLASS(TGPSTrackPoints, TXOMClass)
public:
    explicit TGPSTrackPoints(TPersistent* owner = nullptr, const std::string& name = "");
    TGPSTrackPoint* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;
    // The last point before time and the first at or after it (one point, the first of them, when points are
    // at time); false unless both exist. The points are in time order.
    bool FindTrackPointsForZuluTime(TDateTime time, TGPSTrackPoint*& before, TGPSTrackPoint*& after) const;
};

class TGPSTrackSegment : public TXOMObject {
    ZF_CLASS(TGPSTrackSegment, TXOMObject)
public:
    explicit TGPSTrackSegment(TCollection* collection = nullptr) : TXOMObject(collection) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TGPSTrackPoints* TrackPoints() const { return FTrackPoints; }
    void SetTrackPoints(TGPSTrackPoints* value) { FTrackPoints->Assign(value); }
    TDateTime StartTime() const;
    TDateTime FinishTime() const;
    TGPSTrackPoint* FirstTrackPoint() const;
    TGPSTrackPoint* LastTrackPoint() const;

    virtual void ShiftTimes(double days);
    virtual void ShiftDelta(const TGPSDeltaTime& delta);

private:
    TGPSTrackPoints* FTrackPoints = nullptr;
};

class TGPSTrackSegments : public TXOMClass {
    ZF_CLASS(TGPSTrackSegments, TXOMClass)
public:
    explicit TGPSTrackSegments(TPersistent* owner = nullptr, const std::string& name = "");
    TGPSTrackSegment* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;
    TGPSTrackSegment* FindTrackSegmentForZuluTime(TDateTime time) const;
};

class TGPSTrack : public TXOMObject {
    ZF_CLASS(TGPSTrack, TXOMObject)
public:
    explicit TGPSTrack(TCollection* collection = nullptr) : TXOMObject(collection) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& TrackName() const { return FTrackName; }
    void SetTrackName(const std::string& value) { FTrackName = value; }
    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& value) { FDescription = value; }
    TGPSTrackSegments* TrackSegments() const { return FTrackSegments; }
    void SetTrackSegments(TGPSTrackSegments* value) { FTrackSegments->Assign(value); }
    TDateTime StartTime() const;
    TDateTime FinishTime() const;
    TGPSTrackPoint* FirstTrackPoint() const;
    TGPSTrackPoint* LastTrackPoint() const;

    virtual void ShiftTimes(double days);
    virtual void ShiftDelta(const TGPSDeltaTime& delta);

private:
    std::string FTrackName, FDescription;
    TGPSTrackSegments* FTrackSegments = nullptr;
};

class TGPSTracks : public TXOMClass {
    ZF_CLASS(TGPSTracks, TXOMClass)
public:
    explicit TGPSTracks(TPersistent* owner = nullptr, const std::string& name = "");
    TGPSTrack* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;
    TGPSTrack* FindTrackForZuluTime(TDateTime time) const;
};

class TGPSWaypoint : public TXOMObject {
    ZF_CLASS(TGPSWaypoint, TXOMObject)
public:
    explicit TGPSWaypoint(TCollection* collection = nullptr) : TXOMObject(collection) {}

    const std::string& WaypointName() const { return FWaypointName; }
    void SetWaypointName(const std::string& value) { FWaypointName = value; }
    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& value) { FDescription = value; }
    const std::string& Comment() const { return FComment; }
    void SetComment(const std::string& value) { FComment = value; }
    const std::string& Symbol() const { return FSymbol; }
    void SetSymbol(const std::string& value) { FSymbol = value; }
    TDateTime Time() const { return FTime; }
    void SetTime(TDateTime value) { FTime = value; }
    double Latitude() const { return FLatitude; }
    void SetLatitude(double value) { FLatitude = value; }
    double Longitude() const { return FLongitude; }
    void SetLongitude(double value) { FLongitude = value; }
    double Elevation() const { return FElevation; }
    void SetElevation(double value) { FElevation = value; }

    virtual void ShiftTimes(double days) { FTime += days; }
    virtual void ShiftDelta(const TGPSDeltaTime& delta) { FTime = ShiftByDelta(FTime, delta); }

private:
    std::string FWaypointName, FDescription, FComment, FSymbol;
    TDateTime FTime = 0;
    double FLatitude = 90, FLongitude = 90, FElevation = 0;
};

class TGPSWaypoints : public TXOMClass {
    ZF_CLASS(TGPSWaypoints, TXOMClass)
public:
    explicit TGPSWaypoints(TPersistent* owner = nullptr, const std::string& name = "");
    TGPSWaypoint* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;
};

class TGPX : public TXOMObject {
    ZF_CLASS(TGPX, TXOMObject)
public:
    explicit TGPX(TCollection* collection = nullptr) : TXOMObject(collection) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TGPSTracks* Tracks() const { return FTracks; }
    void SetTracks(TGPSTracks* value) { FTracks->Assign(value); }
    TGPSWaypoints* Waypoints() const { return FWaypoints; }
    void SetWaypoints(TGPSWaypoints* value) { FWaypoints->Assign(value); }
    TDateTime StartTime() const;
    TDateTime FinishTime() const;
    const std::string& TagString() const { return FTagString; }
    void SetTagString(const std::string& value) { FTagString = value; }

    void Clear();
    // Replaces the content with the file's tracks and waypoints. A file that cannot be opened, is larger
    // than MaxGPXFileSize or is no XML raises and leaves the object empty; a number or time that cannot be
    // read raises and leaves what was read before it.
    virtual void LoadGPXFile(const std::string& fileName);
    // The same for a document already in memory (at most MaxGPXFileSize bytes).
    void LoadGPXText(const std::string& bytes);
    // Track points only; waypoints keep their times.
    virtual void ShiftTimes(double days);
    virtual void ShiftDelta(const TGPSDeltaTime& delta);

    // 90/90/0 and false outside the log; between two points the position is interpolated and the
    // elevation is their average.
    bool FindCoordinatesForZuluTimeStamp(TDateTime zuluTime, double& latitude, double& longitude,
                                         double& altitude) const;
    // time in a zone timeZone hours east of UTC.
    bool FindCoordinatesForTimezoneTimeStamp(TDateTime time, double timeZone, double& latitude, double& longitude,
                                             double& altitude) const;
    // time in this computer's zone.
    bool FindCoordinatesForLocalTimeStamp(TDateTime time, double& latitude, double& longitude,
                                          double& altitude) const;

private:
    TGPSTracks* FTracks = nullptr;
    TGPSWaypoints* FWaypoints = nullptr;
    std::string FTagString;
};

class TGPXs : public TXOMClass {
    ZF_CLASS(TGPXs, TXOMClass)
public:
    explicit TGPXs(TPersistent* owner = nullptr, const std::string& name = "");
    TGPX* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;
    // Exact, case-sensitive.
    TGPX* FindTag(const std::string& tag) const;
};

} // namespace zf
