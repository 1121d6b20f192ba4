// uGPSReadWrite: a script finds the position between two track points an hour apart as the C++ GPX does,
// hostile GPX files stay within the reader's bounds, delta records cross as new wrappers and var
// arguments come back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "metadata/gps/gpx.h"
#include "rtl/date_time.h"
#include "metadata/gps/gps_read_write.h"
#include "rtl/float_text.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// Runs Pascal scripts against the uGPSReadWrite binding and compares the lines they print with
// what the C++ classes return for the same input. RunScript hands back the printed lines, while
// ScriptError hands back the error text, or "no error" when the script ends normally, and can fill
// a list of lines as well. GPX input is written into the fixture's temporary directory first, and
// its path is then spliced into the script source as a quoted literal.
class UGPSReadWriteLibrary : public ::testing::Test {
protected:
    // Binary mode keeps the text byte for byte. The stream is a temporary that closes at the end
    // of its statement, so the content is on disk before the path is returned to a reader.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = FDir.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    testkit::TempDir FDir;
};

// Latitude and longitude each rise by one degree in exactly one hour, so the halfway time 10:30
// must give 48.5 and 9.5.
constexpr char kTwoPoints[] =
    "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"hand\"><trk><name>walk</name><trkseg>"
    "<trkpt lat=\"48.0\" lon=\"9.0\"><ele>100</ele><time>2021-06-05T10:00:00Z</time></trkpt>"
    "<trkpt lat=\"49.0\" lon=\"10.0\"><ele>300</ele><time>2021-06-05T11:00:00Z</time></trkpt>"
    "</trkseg></trk></gpx>";

TEST_F(UGPSReadWriteLibrary, AScriptFindsThePositionBetweenTwoPoints) {
    const std::string file = Write("walk.gpx", kTwoPoints);
    // T is a day count, so T + 1 is the same clock time on 6 June, a day after the track ended.
    // Lat is set to 7 before that failing lookup to show what the call hands back through its var
    // argument. Before and After must be the very objects in Points, not copies.
    auto lines = RunScript(R"(uses SysUtils, uGPSReadWrite;
var G: TGPX; Lat, Lon, Alt: Double; Before, After: TGPSTrackPoint; Points: TGPSTrackPoints; T: TDateTime;
begin
  G := TGPX.Create(nil);
  G.LoadGPXFile(')" + file + R"(');
  T := EncodeDate(2021, 6, 5) + EncodeTime(10, 30, 0, 0);
  Lat := 0; Lon := 0; Alt := 0;
  WriteLn(G.FindCoordinatesForZuluTimeStamp(T, Lat, Lon, Alt));
  WriteLn(FloatToStr(Lat) + ' ' + FloatToStr(Lon) + ' ' + FloatToStr(Alt));
  Lat := 7;
  WriteLn(G.FindCoordinatesForZuluTimeStamp(T + 1, Lat, Lon, Alt));
  WriteLn(FloatToStr(Lat));
  Points := G.Tracks[0].TrackSegments[0].TrackPoints;
  WriteLn(Points.FindTrackPointsForZuluTime(T, Before, After));
  WriteLn((Before = Points[0]) and (After = Points[1]));
  WriteLn(G.Tracks.FindTrackForZuluTime(T + 1) = nil);
  G.Free;
end.)");
    // The C++ reader on the same file.
    TGPX gpx;
    // The object lives on the stack, so the test calls AfterConstruction itself before use and
    // BeforeDestruction before the scope ends.
    gpx.AfterConstruction();
    gpx.LoadGPXFile(file);
    double lat = 0, lon = 0, alt = 0;
    ASSERT_TRUE(gpx.FindCoordinatesForZuluTimeStamp(EncodeDate(2021, 6, 5) + EncodeTime(10, 30, 0, 0), lat, lon, alt));
    // A time outside the track: the member says no and leaves its own values in the variables.
    double outside = 7, lon2 = 0, alt2 = 0;
    // 6 June matches the script's T + 1, and outside starts at 7 as the script's Lat does, so both
    // sides print the same value whatever the member leaves there.
    EXPECT_FALSE(gpx.FindCoordinatesForZuluTimeStamp(EncodeDate(2021, 6, 6) + EncodeTime(10, 30, 0, 0), outside, lon2, alt2));
    gpx.BeforeDestruction();
    // Fixed numbers are needed besides the comparison below: an interpolation that is wrong in the
    // same way for both callers would otherwise pass.
    EXPECT_NEAR(lat, 48.5, 1e-9);
    EXPECT_NEAR(lon, 9.5, 1e-9);
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", FloatToStr(lat) + " " + FloatToStr(lon) + " " + FloatToStr(alt),
                                               "FALSE", FloatToStr(outside), "TRUE", "TRUE", "TRUE"}));
}

TEST_F(UGPSReadWriteLibrary, HostileFilesStayWithinTheReadersBounds) {
    // One line of 100 MB: refused before it is read.
    const std::string huge = FDir.File("huge.gpx");
    std::ofstream(huge) << "<gpx><trk><name>";
    // Growing the file appends zero bytes and no line break, so everything from the opening tags
    // to the end, 104857600 bytes, is a single line.
    std::filesystem::resize_file(huge, 100u << 20);
    EXPECT_NE(ScriptError("uses uGPSReadWrite; var G: TGPX; begin G := TGPX.Create(nil); G.LoadGPXFile('" + huge +
                          "'); end.")
                  .find("too large"),
              std::string::npos);
    // A million points: read whole (the file is within the size bound), or refused; never more.
    std::string many = "<gpx><trk><trkseg>";
    // Each point is 24 characters, which makes about 24 MB in total, well under the 100 MB of the
    // refused file.
    for (int i = 0; i < 1000000; ++i) many += "<trkpt lat=\"1\" lon=\"2\"/>";
    many += "</trkseg></trk></gpx>";
    const std::string file = Write("many.gpx", many);
    std::vector<std::string> lines;
    // The count is printed after loading, so a refused file leaves no line at all. A reader that
    // silently stopped early would print a smaller count and fail the first branch.
    const std::string error = ScriptError("uses uGPSReadWrite; var G: TGPX; begin G := TGPX.Create(nil); G.LoadGPXFile('" +
                                              file + "'); WriteLn(G.Tracks[0].TrackSegments[0].TrackPoints.Count); "
                                              "G.Free; end.",
                                          &lines);
    if (error == "no error")
        EXPECT_EQ(lines, std::vector<std::string>{"1000000"});
    else
        EXPECT_TRUE(lines.empty()) << error;
}

TEST_F(UGPSReadWriteLibrary, DeltaRecordsAndLocations) {
    // Inverting day 1, hour -2, minute 30, millisecond 5 gives -1, 2, -30, -5, and D must still
    // read 1 and -2 afterwards. Setting N1.Day to 9 must reach neither N2 nor a later NullDelta,
    // so each read of NullDelta needs a wrapper of its own.
    auto lines = RunScript(R"(uses SysUtils, uGPSReadWrite;
var D, E, N1, N2: TGPSDeltaTimeWrapper; L: TGPSLocations; P: TGPSLocation; R: TGPSReadWrite; Lat, Lon: Double;
begin
  D := NullDelta;
  D.Day := 1; D.Hour := -2; D.Minute := 30; D.MilliSecond := 5;
  E := InvertGPSDeltaTime(D);
  WriteLn(IntToStr(E.Year) + ' ' + IntToStr(E.Day) + ' ' + IntToStr(E.Hour) + ' ' + IntToStr(E.Minute) + ' ' +
          IntToStr(E.MilliSecond));
  WriteLn(IntToStr(D.Day) + ' ' + IntToStr(D.Hour));
  N1 := NullDelta; N2 := NullDelta;
  N1.Day := 9;
  WriteLn((N1 <> N2) and (N2.Day = 0) and (NullDelta.Day = 0));
  L := TGPSLocations.Create(TGPSLocation, 'places');
  P := L.AddLocation(10.5, 20.25, 300, 'L', 'C', 'S', 'XX', 'N');
  WriteLn(FloatToStr(P.Latitude) + ' ' + FloatToStr(P.Longitude) + ' ' + FloatToStr(P.Altitude) + ' ' + P.Location +
          P.City + P.State + P.CountryCode + P.Country);
  WriteLn((L[0] = P) and P.HasGPS);
  L.Free;
  R := TGPSReadWrite.Create;
  R.MiddlePoint(0, 0, 0, 10, Lat, Lon, 0.1);
  WriteLn(FloatToStr(Lon));
  R.Free;
end.)");
    // The fraction goes in single precision, as the C++ call takes it.
    double lat = 0, lon = 0;
    TGPSReadWrite::MiddlePoint(0, 0, 0, 10, lat, lon, 0.1f);
    // 0.1 in single precision is slightly more than 0.1, so the longitude is not exactly 1. If it
    // printed as "1", the comparison below could not tell a single from a double fraction.
    ASSERT_NE(FloatToStr(lon), "1");
    // LCSXXN shows that the text arguments of AddLocation land in location, city, state, country
    // code and country, in that order.
    EXPECT_EQ(lines, (std::vector<std::string>{"0 -1 2 -30 -5", "1 -2", "TRUE", "10.5 20.25 300 LCSXXN", "TRUE",
                                               FloatToStr(lon)}));
    EXPECT_NE(ScriptError("uses uGPSReadWrite; var G: TGPX; begin G := TGPX.Create(nil); G.ShiftDelta(nil); end.")
                  .find("A delta time wrapper is expected"),
              std::string::npos);
}

} // namespace
} // namespace zf
