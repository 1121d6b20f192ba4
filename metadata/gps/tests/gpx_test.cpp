// GPX logs: files made by gpsbabel from a CSV log (GPX 1.0 with two tracks, GPX 1.1 with two segments of one
// track) matched at a point, between points, in the gap between tracks or segments and outside the log; time
// zones in the file and of the picture; names, symbols and order of what is read; clock corrections; the tag
// look-up; and files that are broken, too large or ask for outside entities.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/element_tree.h"
#include "framework/xml_attribute_bound.h"
#include "metadata/gps/gpx.h"
#include "rtl/date_time.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

TDateTime At(int hour, int minute, int second, int milliSecond = 0) {
    return EncodeDate(2012, 7, 14) + EncodeTime(hour, minute, second, milliSecond);
}

class GpxTracks : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = FDir.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A CSV log through gpsbabel: points 10 s apart, then a gap of half an hour split off as a second track.
    std::string Babel(const std::string& name, const std::string& output) {
        const std::string csv = Write("log.csv", "Latitude,Longitude,Altitude,Date,Time\n"
                                                 "52.0,13.0,100,2012/07/14,09:30:00\n"
                                                 "52.1,13.2,120,2012/07/14,09:30:10\n"
                                                 "52.2,13.4,140,2012/07/14,09:30:20\n"
                                                 "53.0,14.0,200,2012/07/14,10:00:00\n"
                                                 "53.1,14.1,220,2012/07/14,10:00:10\n");
        const std::string path = FDir.File(name);
        testkit::MustRunTool("gpsbabel -t -i unicsv -f '" + csv + "' -x track,pack,split=5m " + output + " -F '" +
                             path + "' 2>&1");
        return path;
    }
    Owned<TGPX> Load(const std::string& path) {
        auto gpx = MakeOwned<TGPX>();
        gpx->LoadGPXFile(path);
        return gpx;
    }
    testkit::TempDir FDir;
};

TEST_F(GpxTracks, GpsbabelLogsMatchPictureTimes) {
    const std::string files[] = {Babel("tracks10.gpx", "-o gpx,gpxver=1.0"),
                                 Babel("segments11.gpx", "-x track,trk2seg -o gpx,gpxver=1.1")};
    struct Case {
        TDateTime time;
        bool found;
        double lat, lon, alt;
    };
    // In the gap: from 52.2/13.4 at 09:30:20 toward 53.0/14.0 at 10:00:00, 1780 s; 09:45:10 is 890 s in.
    const Case cases[] = {
        {At(9, 30, 10), true, 52.1, 13.2, 120},
        {At(9, 30, 5), true, 52.05, 13.1, 110},
        {At(9, 30, 0), true, 52.0, 13.0, 100},
        {At(10, 0, 10), true, 53.1, 14.1, 220},
        {At(9, 45, 10), true, 52.6, 13.7, 170},
        {At(9, 29, 59), false, 90, 90, 0},
        {At(10, 0, 11), false, 90, 90, 0},
    };
    for (const std::string& file : files) {
        auto gpx = Load(file);
        ASSERT_GT(gpx->Tracks()->Count(), 0) << file;
        EXPECT_EQ(gpx->StartTime(), At(9, 30, 0));
        EXPECT_NEAR(gpx->FinishTime(), At(10, 0, 10), 1e-9);
        for (const Case& c : cases) {
            double lat = 0, lon = 0, alt = -1;
            EXPECT_EQ(gpx->FindCoordinatesForZuluTimeStamp(c.time, lat, lon, alt), c.found) << file << " " << c.time;
            EXPECT_NEAR(lat, c.lat, 1e-6) << file << " " << c.time;
            EXPECT_NEAR(lon, c.lon, 1e-6);
            EXPECT_NEAR(alt, c.alt, 1e-9);
        }
        double lat = 0, lon = 0, alt = 0;
        // A picture taken at 11:30:10 two hours east of UTC.
        EXPECT_TRUE(gpx->FindCoordinatesForTimezoneTimeStamp(At(11, 30, 10), 2, lat, lon, alt));
        EXPECT_NEAR(lat, 52.1, 1e-9);
    }
    EXPECT_EQ(Load(files[0])->Tracks()->Count(), 2);
    auto segments = Load(files[1]);
    ASSERT_EQ(segments->Tracks()->Count(), 1);
    EXPECT_EQ(segments->Tracks()->Items(0)->TrackSegments()->Count(), 2);
}

const char* const kHandMade = R"(<?xml version="1.0"?>
<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1">
  <wpt lat="48.5" lon="9.25"><time>2012-07-14T08:00:00Z</time><cmt>bench</cmt></wpt>
  <wpt lat="48.0" lon="9.0"><name>Hut</name><sym>Flag</sym><desc>view</desc><time>2012-07-14 09:00:00+02:00</time></wpt>
  <trk><name>late</name><trkseg>
    <trkpt lat="50" lon="8"><ele>10</ele><time>2012-07-14T12:30:00+02:00</time><speed>1.5</speed></trkpt>
    <trkpt lat="51" lon="9"><ele>20</ele><time>2012-07-14T10:30:10</time></trkpt>
  </trkseg></trk>
  <trk><trkseg>
    <trkpt lat="41" lon="2"><time>2012-07-14T09:30:10Z</time></trkpt>
    <trkpt lat="40" lon="1"><ele>5</ele><time>2012-07-14T11:30:00+02:00</time></trkpt>
    <trkpt lat="42" lon="3"><ele>7</ele><time>2012-07-14T09:30:10.020Z</time></trkpt>
    <trkpt lat="43" lon="4"><ele>9</ele><time>2012-07-14T09:30:10.020Z</time></trkpt>
  </trkseg></trk>
</gpx>)";

TEST_F(GpxTracks, TimesBecomeUTCAndEverythingIsNamedAndSorted) {
    auto gpx = Load(Write("hand.gpx", kHandMade));
    ASSERT_EQ(gpx->Tracks()->Count(), 2);
    // Sorted by start: the unnamed second track (09:30) comes first.
    TGPSTrack* early = gpx->Tracks()->Items(0);
    EXPECT_EQ(early->TrackName(), "track_2");
    TGPSTrackPoints* points = early->TrackSegments()->Items(0)->TrackPoints();
    ASSERT_EQ(points->Count(), 4);
    EXPECT_EQ(points->Items(1)->Latitude(), 41);
    EXPECT_EQ(points->Items(3)->Latitude(), 43);  // equal times keep the file's order
    EXPECT_EQ(points->Items(0)->Latitude(), 40);  // "+02:00" stored as UTC
    EXPECT_NEAR(points->Items(0)->Time(), At(9, 30, 0), 1e-9);
    TGPSTrack* late = gpx->Tracks()->Items(1);
    EXPECT_EQ(late->TrackName(), "late");
    TGPSTrackPoints* latePoints = late->TrackSegments()->Items(0)->TrackPoints();
    EXPECT_NEAR(latePoints->Items(0)->Time(), At(10, 30, 0), 1e-9);
    EXPECT_EQ(latePoints->Items(0)->Speed(), 1.5);
    // A time without a zone is UTC.
    EXPECT_NEAR(latePoints->Items(1)->Time(), At(10, 30, 10), 1e-9);
    double lat = 0, lon = 0, alt = 0;
    EXPECT_TRUE(gpx->FindCoordinatesForZuluTimeStamp(At(10, 30, 10), lat, lon, alt));
    EXPECT_EQ(lat, 51);
    EXPECT_EQ(alt, 20);
    EXPECT_TRUE(gpx->FindCoordinatesForZuluTimeStamp(At(9, 30, 10), lat, lon, alt));
    EXPECT_EQ(lat, 41);
    EXPECT_EQ(alt, 0);
    // Points 20 ms apart count as one time: the later one's position, not a mix.
    EXPECT_TRUE(gpx->FindCoordinatesForZuluTimeStamp(At(9, 30, 10, 10), lat, lon, alt));
    EXPECT_EQ(lat, 42);
    EXPECT_EQ(alt, 7);
    // Two points at the same time: the first of them is both neighbours.
    EXPECT_TRUE(gpx->FindCoordinatesForZuluTimeStamp(At(9, 30, 10, 20), lat, lon, alt));
    EXPECT_EQ(lat, 42);

    ASSERT_EQ(gpx->Waypoints()->Count(), 2);
    TGPSWaypoint* hut = gpx->Waypoints()->Items(0);
    EXPECT_EQ(hut->WaypointName(), "Hut");
    EXPECT_EQ(hut->Symbol(), "Flag");
    EXPECT_EQ(hut->Description(), "view");
    EXPECT_NEAR(hut->Time(), At(7, 0, 0), 1e-9);
    TGPSWaypoint* bench = gpx->Waypoints()->Items(1);
    EXPECT_EQ(bench->WaypointName(), "waypoint_1");
    EXPECT_EQ(bench->Symbol(), "Scenic Area");
    EXPECT_EQ(bench->Comment(), "bench");
    EXPECT_EQ(bench->Latitude(), 48.5);
    EXPECT_EQ(bench->Longitude(), 9.25);
}

TEST_F(GpxTracks, ClockCorrections) {
    auto gpx = Load(Write("hand.gpx", kHandMade));
    TGPSTrackPoint* first = gpx->Tracks()->Items(0)->FirstTrackPoint();
    TGPSWaypoint* hut = gpx->Waypoints()->Items(0);
    const TDateTime hutTime = hut->Time();
    TGPSDeltaTime delta;
    delta.Second = 30;
    gpx->ShiftDelta(delta);
    EXPECT_NEAR(first->Time(), At(9, 30, 30), 1e-9);
    EXPECT_NEAR(gpx->Tracks()->Items(1)->LastTrackPoint()->Time(), At(10, 30, 40), 1e-9);
    EXPECT_EQ(hut->Time(), hutTime);  // the file's shifts leave the waypoints
    gpx->ShiftDelta(InvertGPSDeltaTime(delta));
    EXPECT_NEAR(first->Time(), At(9, 30, 0), 1e-9);
    gpx->ShiftTimes(1);
    EXPECT_NEAR(first->Time(), At(9, 30, 0) + 1, 1e-9);
    hut->ShiftTimes(-1);
    EXPECT_NEAR(hut->Time(), hutTime - 1, 1e-9);

    TGPSDeltaTime month;
    month.Month = 1;
    first->SetTime(EncodeDate(2012, 1, 31) + EncodeTime(8, 0, 0, 0));
    first->ShiftDelta(month);
    EXPECT_EQ(first->Time(), EncodeDate(2012, 2, 29) + EncodeTime(8, 0, 0, 0));
    first->ShiftDelta(InvertGPSDeltaTime(month));
    EXPECT_EQ(first->Time(), EncodeDate(2012, 1, 29) + EncodeTime(8, 0, 0, 0));
    TGPSDeltaTime year;
    year.Year = 1;
    first->SetTime(EncodeDate(2012, 2, 29));
    first->ShiftDelta(year);
    EXPECT_EQ(first->Time(), EncodeDate(2013, 2, 28));

    TGPSDeltaTime extreme;
    extreme.Year = -32768;
    extreme.Minute = 5;
    const TGPSDeltaTime inverted = InvertGPSDeltaTime(extreme);
    EXPECT_EQ(inverted.Year, -32768);
    EXPECT_EQ(inverted.Minute, -5);
    EXPECT_EQ(NullDelta.Hour, 0);
}

TEST_F(GpxTracks, ListsFindTheirFileByExactTag) {
    auto list = MakeOwned<TGPXs>();
    auto* a = static_cast<TGPX*>(list->Add());
    a->SetTagString("Trip");
    auto* b = static_cast<TGPX*>(list->Add());
    b->SetTagString("trip");
    EXPECT_EQ(list->FindTag("trip"), b);
    EXPECT_EQ(list->FindTag("Trip"), a);
    EXPECT_EQ(list->FindTag("TRIP"), nullptr);
    double lat = 0, lon = 0, alt = 1;
    // Without tracks only time 0 passes the bounds, and there is no point there.
    EXPECT_FALSE(a->FindCoordinatesForZuluTimeStamp(0, lat, lon, alt));
    EXPECT_EQ(lat, 90);
    EXPECT_EQ(alt, 0);
}

TEST_F(GpxTracks, BrokenLargeAndHostileFiles) {
    auto gpx = Load(Write("hand.gpx", kHandMade));
    EXPECT_THROW(gpx->LoadGPXFile(Write("cut.gpx", std::string(kHandMade).substr(0, 400))), EXMLReadError);
    EXPECT_EQ(gpx->Tracks()->Count(), 0);
    EXPECT_EQ(gpx->Waypoints()->Count(), 0);
    EXPECT_THROW(gpx->LoadGPXFile(Write("text.gpx", "no xml at all")), EXMLReadError);
    EXPECT_THROW(gpx->LoadGPXFile(FDir.File("missing.gpx")), Exception);

    // A number that is no number stops the load; what came before stays.
    EXPECT_THROW(gpx->LoadGPXFile(Write("bad.gpx", "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/>"
                                                   "<trkpt lat=\"1,5\" lon=\"2\"/></trkseg></trk></gpx>")),
                 EConvertError);
    ASSERT_EQ(gpx->Tracks()->Count(), 1);
    EXPECT_EQ(gpx->Tracks()->Items(0)->TrackSegments()->Items(0)->TrackPoints()->Count(), 2);
    // Nor are "NaN" and "Inf" numbers, nor a position past a pole or the date line.
    for (const char* point : {"<trkpt lat=\"NaN\" lon=\"2\"/>", "<trkpt lat=\"1\" lon=\"-Inf\"/>",
                              "<trkpt lat=\"1\" lon=\"inf\"/>", "<trkpt lat=\"90.5\" lon=\"2\"/>",
                              "<trkpt lat=\"-91\" lon=\"2\"/>", "<trkpt lat=\"1\" lon=\"180.01\"/>",
                              "<trkpt lat=\"1\" lon=\"2\"><ele>nan</ele></trkpt>",
                              "<trkpt lat=\"1\" lon=\"2\"><speed>-infinity</speed></trkpt>",
                              "<trkpt><lat>1e400</lat><lon>2</lon></trkpt>"})
        EXPECT_THROW(gpx->LoadGPXFile(Write("nan.gpx", std::string("<gpx><trk><trkseg>") + point +
                                                          "</trkseg></trk></gpx>")),
                     EConvertError)
            << point;
    EXPECT_THROW(gpx->LoadGPXFile(Write("wpt.gpx", "<gpx><wpt lat=\"nan\" lon=\"0\"/></gpx>")), EConvertError);
    // The poles and the date line themselves are places.
    gpx->LoadGPXFile(Write("edges.gpx", "<gpx><trk><trkseg><trkpt lat=\"-90\" lon=\"180\"/>"
                                         "<trkpt lat=\"90\" lon=\"-180\"/></trkseg></trk></gpx>"));
    EXPECT_EQ(gpx->Tracks()->Items(0)->TrackSegments()->Items(0)->TrackPoints()->Count(), 2);

    const std::string large = FDir.File("large.gpx");
    std::ofstream(large) << "<gpx>";
    std::filesystem::resize_file(large, MaxGPXFileSize + 1);
    EXPECT_THROW(gpx->LoadGPXFile(large), EXMLReadError);

    // Entities are neither fetched nor expanded.
    const std::string secret = Write("secret.txt", "SECRET");
    gpx->LoadGPXFile(Write("entity.gpx", "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY s SYSTEM \"file://" + secret +
                                             "\"><!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                             "<gpx><trk><name>&s;&b;</name><trkseg/></trk></gpx>"));
    ASSERT_EQ(gpx->Tracks()->Count(), 1);
    EXPECT_EQ(gpx->Tracks()->Items(0)->TrackName().find("SECRET"), std::string::npos);
    EXPECT_LT(gpx->Tracks()->Items(0)->TrackName().size(), 80u);
}

// The parser checks each attribute of a tag against all before it: a point of more attributes than the bound
// is refused before parsing, with the reason; a point at the bound reads.
TEST_F(GpxTracks, AttributesPerElementAreBounded) {
    auto point = [](size_t count) {
        std::string tag = "<gpx><trk><trkseg><trkpt lat=\"1.5\" lon=\"2.5\"";
        for (size_t i = 2; i < count; ++i) tag += " x" + std::to_string(i) + "=\"1\"";
        return tag + "/></trkseg></trk></gpx>";
    };
    auto gpx = Load(Write("fine.gpx", point(MaxXMLAttributesPerElement)));
    ASSERT_EQ(gpx->Tracks()->Count(), 1);
    EXPECT_EQ(gpx->Tracks()->Items(0)->TrackSegments()->Items(0)->TrackPoints()->Count(), 1);
    try {
        gpx->LoadGPXFile(Write("many.gpx", point(MaxXMLAttributesPerElement + 1)));
        ADD_FAILURE() << "no exception";
    } catch (const EXMLReadError& error) {
        EXPECT_EQ(error.Message(), "GPX document not read: an element has more than 4096 attributes");
    }
    EXPECT_EQ(gpx->Tracks()->Count(), 0);
}

} // namespace
} // namespace zf
