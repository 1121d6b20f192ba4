#include "imaging/color_temperature.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// A small chart: primaries, secondaries, greys, skin and sky tones, near-black levels on the linear toe.
const std::vector<TvxColor> kChart = {
    0xFFFFFF, 0x000000, 0x808080, 0x404040, 0xC0C0C0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
    0xFF00FF, 0xE0A080, 0x6080C0, 0x30A050, 0x0A0A0A, 0x020304, 0xF0E0D0, 0x102030, 0x8000FF, 0xFF8000,
};

std::string RunPython(const std::string& script) {
    testkit::TempDir dir;
    std::string file = dir.File("reference.py");
    testkit::WriteFileBytes(file, script);
    return testkit::MustRunTool("/usr/bin/python3 '" + file + "' 2>&1");
}

std::string ChartList() {
    std::string list = "[";
    for (TvxColor c : kChart) list += std::to_string(c) + ",";
    return list + "]";
}

// The reference computes from published definitions only, not from our constants:
// - the CIE daylight locus (CIE 15:2004, eq. 3.3 and 3.2) for the white point,
// - IEC 61966-2-1 (sRGB: 4-digit matrix and its inverse, the sRGB transfer curve; with the curve's exponent
//   set to the gamma under test),
// - CIE 1976 L*a*b* with the exact constants epsilon = 216/24389 and kappa = 24389/27.
const char* const kReferenceFormulas = R"PY(
def daylight_white(T):
    if T <= 7000:
        x = -4.6070e9 / T**3 + 2.9678e6 / T**2 + 0.09911e3 / T + 0.244063
    else:
        x = -2.0064e9 / T**3 + 1.9018e6 / T**2 + 0.24748e3 / T + 0.237040
    y = -3.000 * x * x + 2.870 * x - 0.275
    return (x / y * 100, 100.0, (1 - x - y) / y * 100)

M = [[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]]
MI = [[3.2406, -1.5372, -0.4986], [-0.9689, 1.8758, 0.0415], [0.0557, -0.2040, 1.0570]]
EPS, KAPPA = 216 / 24389, 24389 / 27

def linear(level, gamma):
    v = level / 255
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** gamma

def rgb_to_xyz(c, gamma):
    rgb = [100 * linear((c >> s) & 255, gamma) for s in (16, 8, 0)]
    return [sum(M[i][j] * rgb[j] for j in range(3)) for i in range(3)]

def f(t):
    return t ** (1 / 3) if t > EPS else (KAPPA * t + 16) / 116

def finv(f):
    return f ** 3 if f ** 3 > EPS else (116 * f - 16) / KAPPA

def xyz_to_lab(xyz, white):
    fx, fy, fz = (f(xyz[i] / white[i]) for i in range(3))
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))

def lab_to_rgb8(lab, white, gamma):
    fy = (lab[0] + 16) / 116
    xyz = [finv(lab[1] / 500 + fy) * white[0], finv(fy) * white[1], finv(fy - lab[2] / 200) * white[2]]
    out = []
    for i in range(3):
        v = sum(MI[i][j] * xyz[j] for j in range(3)) / 100
        v = 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / gamma) - 0.055
        out.append(min(255, max(0, round(v * 255))))
    return out
)PY";

TEST(ColorTemperatureWhitePoint, DaylightLocusMatchesCIEFormula) {
    std::string script = kReferenceFormulas;
    script += "for T in range(4000, 25001, 250):\n"
              "    print(T, *('%.12f' % v for v in daylight_white(T)))\n";
    std::istringstream lines(RunPython(script));
    int count = 0, temperature;
    double x, y, z;
    while (lines >> temperature >> x >> y >> z) {
        TXYZColor white;
        TemperatureWhitePoint(temperature, white, 0);
        EXPECT_NEAR(white.X, x, 1e-9) << temperature;
        EXPECT_EQ(white.Y, 100) << temperature;
        EXPECT_NEAR(white.Z, z, 1e-9) << temperature;
        ++count;
    }
    EXPECT_EQ(count, 85);
}

TEST(ColorTemperatureWhitePoint, ClampsTintsAndCaches) {
    TXYZColor white;
    TemperatureWhitePoint(6500, white, 0);
    EXPECT_NEAR(white.X, 95.017, 0.0005);
    EXPECT_EQ(white.Y, 100);
    EXPECT_NEAR(white.Z, 108.765, 0.0005);

    TXYZColor low, clampedLow, high, clampedHigh;
    TemperatureWhitePoint(2000, low, 0);
    TemperatureWhitePoint(1500, clampedLow, 0);
    TemperatureWhitePoint(25000, high, 0);
    TemperatureWhitePoint(30000, clampedHigh, 0);
    EXPECT_EQ(clampedLow.X, low.X);
    EXPECT_EQ(clampedLow.Z, low.Z);
    EXPECT_EQ(clampedHigh.X, high.X);
    EXPECT_EQ(clampedHigh.Z, high.Z);

    // The warm branch below 4000 K joins the daylight locus closely.
    TXYZColor below, at;
    TemperatureWhitePoint(3999, below, 0);
    TemperatureWhitePoint(4000, at, 0);
    EXPECT_NEAR(below.X, at.X, 0.1);
    EXPECT_NEAR(below.Z, at.Z, 0.1);

    // The cache must not hand back the last point for another tint, nor for a clamped-equal one.
    TXYZColor doubled, zero, over;
    TemperatureWhitePoint(6500, doubled, 100);
    EXPECT_NEAR(doubled.X, 2 * white.X, 1e-9);
    EXPECT_EQ(doubled.Z, white.Z);
    TemperatureWhitePoint(6500, over, 250);
    EXPECT_EQ(over.X, doubled.X);
    TemperatureWhitePoint(6500, zero, -100);
    EXPECT_EQ(zero.X, 0);
    TemperatureWhitePoint(6500, white, 0);
    EXPECT_NEAR(white.X, 95.017, 0.0005);

    // Xn of 0 is read as 0.0001: finite, very red.
    TLabColor lab;
    XYZToLab({50, 50, 50}, lab, 6500, -100);
    EXPECT_TRUE(std::isfinite(lab.a));
    EXPECT_GT(lab.a, 10000);
}

// Lab and back against sRGB and CIE 1976 computed by the reference, under the 6504 K daylight white.
TEST(ColorTemperatureLab, ChartMatchesPublishedFormulas) {
    std::string script = kReferenceFormulas;
    script += "chart = " + ChartList() + "\n" +
              "w = daylight_white(6504)\n"
              "for gamma in (2.4, 2.2, 1.8):\n"
              "    for c in chart:\n"
              "        lab = xyz_to_lab(rgb_to_xyz(c, gamma), w)\n"
              "        print(gamma, c, *('%.9f' % v for v in lab), *lab_to_rgb8(lab, w, gamma))\n";
    std::istringstream lines(RunPython(script));
    int count = 0;
    double gamma, l, a, b;
    TvxColor color;
    int r, g, bl;
    while (lines >> gamma >> color >> l >> a >> b >> r >> g >> bl) {
        SCOPED_TRACE(testing::Message() << "gamma " << gamma << " colour " << std::hex << color);
        TLabColor lab;
        RGBToLab(lab, 6504, 0, gamma, 0xFF000000 | color);
        EXPECT_NEAR(lab.L, l, 0.02);
        EXPECT_NEAR(lab.a, a, 0.02);
        EXPECT_NEAR(lab.b, b, 0.02);

        TRGBTriple triple;
        LabToRGB({l, a, b}, triple, 6504, gamma);
        EXPECT_NEAR(triple.rgbtRed, r, 1);
        EXPECT_NEAR(triple.rgbtGreen, g, 1);
        EXPECT_NEAR(triple.rgbtBlue, bl, 1);
        ++count;
    }
    EXPECT_EQ(count, 3 * int(kChart.size()));
}

TEST(ColorTemperatureLab, RoundTripKeepsEveryChartColour) {
    for (double gamma : {2.2, 2.4, 1.0}) {
        for (TvxColor color : kChart) {
            SCOPED_TRACE(testing::Message() << "gamma " << gamma << " colour " << std::hex << color);
            TLabColor lab;
            RGBToLab(lab, 5000, 0, gamma, color);
            TRGBTriple triple;
            LabToRGB(lab, triple, 5000, gamma);
            EXPECT_EQ(triple.rgbtRed, (color >> 16) & 0xFF);
            EXPECT_EQ(triple.rgbtGreen, (color >> 8) & 0xFF);
            EXPECT_EQ(triple.rgbtBlue, color & 0xFF);
            TRGBTriple16 wide;
            LabToRGB16(lab, wide, 5000, gamma);
            EXPECT_NEAR(wide.rgbtRed, ((color >> 16) & 0xFF) * 257, 2);
            EXPECT_NEAR(wide.rgbtGreen, ((color >> 8) & 0xFF) * 257, 2);
            EXPECT_NEAR(wide.rgbtBlue, (color & 0xFF) * 257, 2);
        }
    }
}

TEST(ColorTemperatureLab, WhiteBlackAndOutOfGamut) {
    TLabColor lab;
    RGBToLab(lab, 6500, 0, 2.2, 0xFFFFFFFF);
    EXPECT_NEAR(lab.L, 100, 0.05);
    RGBToLab(lab, 6500, 0, 2.2, 0xFF000000);
    EXPECT_EQ(lab.L, 0);

    // Alpha takes no part.
    TXYZColor opaque, clear;
    RGBToXYZ(opaque, 2.2, 0xFF336699);
    RGBToXYZ(clear, 2.2, 0x00336699);
    EXPECT_EQ(opaque.X, clear.X);
    EXPECT_EQ(opaque.Z, clear.Z);
    // Gamma below 0.1 counts as 0.1.
    TXYZColor tiny, tenth;
    RGBToXYZ(tiny, -3, 0x336699);
    RGBToXYZ(tenth, 0.1, 0x336699);
    EXPECT_EQ(tiny.Y, tenth.Y);

    // Far outside the gamut: clamped channels, and 16-bit white is full scale.
    TRGBTriple triple;
    LabToRGB({100, 300, -300}, triple, 6500, 2.2);
    EXPECT_EQ(triple.rgbtRed, 255);
    EXPECT_EQ(triple.rgbtGreen, 0);
    EXPECT_EQ(triple.rgbtBlue, 255);
    TRGBTriple16 wide;
    XYZToRGB16({95.047, 100, 108.883}, wide, 2.2); // D65, the white of the sRGB matrix
    EXPECT_NEAR(wide.rgbtRed, 65535, 8);
    EXPECT_NEAR(wide.rgbtGreen, 65535, 8);
    EXPECT_NEAR(wide.rgbtBlue, 65535, 8);

    MakeRGBTriple(1, 2, 3, triple);
    EXPECT_EQ(triple.rgbtRed, 1);
    EXPECT_EQ(triple.rgbtGreen, 2);
    EXPECT_EQ(triple.rgbtBlue, 3);
}

// Correlated colour temperatures of the CIE standard illuminants (XYZ and CCT: CIE 15:2004, tables T.1
// and T.3, 2 degree observer). Robertson's method is within a few kelvin of the tabulated values.
TEST(ColorTemperatureCCT, CIEIlluminants) {
    struct Case {
        const char* name;
        TXYZColor xyz;
        int cct;
    };
    const Case cases[] = {
        {"A", {109.850, 100, 35.585}, 2856},   {"D50", {96.422, 100, 82.521}, 5003},
        {"D55", {95.682, 100, 92.149}, 5503},  {"D65", {95.047, 100, 108.883}, 6504},
        {"D75", {94.972, 100, 122.638}, 7504}, {"F2", {99.187, 100, 67.395}, 4230},
        {"F7", {95.044, 100, 108.755}, 6500},  {"F11", {100.966, 100, 64.370}, 4000},
    };
    for (const Case& c : cases) {
        int temperature = 0;
        XYZToTemperature(c.xyz, temperature);
        EXPECT_NEAR(temperature, c.cct, c.cct * 0.002) << c.name;
    }
    int black = 0;
    XYZToTemperature({0, 0, 0}, black);
    EXPECT_EQ(black, 2000);
    RGBToTemperature(black, 2.2, 0xFF000000);
    EXPECT_EQ(black, 2000);
}

// Against the Planckian locus of Krystek (1985, rational approximation in CIE 1960 UCS): the reference
// finds the temperature whose locus point lies nearest to each colour's chromaticity.
TEST(ColorTemperatureCCT, NearNeutralColoursAgreeWithPlanckianLocus) {
    std::vector<TvxColor> colours;
    for (int r = 96; r <= 255; r += 32)
        for (int g = 96; g <= 255; g += 32)
            for (int b = 96; b <= 255; b += 32) colours.push_back(TvxColor(r << 16 | g << 8 | b));
    std::string list = "[";
    for (TvxColor c : colours) list += std::to_string(c) + ",";
    list += "]";

    std::string script = kReferenceFormulas;
    script += R"PY(
import math
def locus(T):
    u = (0.860117757 + 1.54118254e-4 * T + 1.28641212e-7 * T * T) / (1 + 8.42420235e-4 * T + 7.08145163e-7 * T * T)
    v = (0.317398726 + 4.22806245e-5 * T + 4.20481691e-8 * T * T) / (1 - 2.89741816e-5 * T + 1.61456053e-7 * T * T)
    return u, v
def cct(X, Y, Z):
    d = X + 15 * Y + 3 * Z
    u, v = 4 * X / d, 6 * Y / d
    dist = lambda T: (locus(T)[0] - u) ** 2 + (locus(T)[1] - v) ** 2
    lo, hi, g = 1000.0, 15000.0, (math.sqrt(5) - 1) / 2
    for _ in range(200):
        a, b = hi - g * (hi - lo), lo + g * (hi - lo)
        if dist(a) < dist(b): hi = b
        else: lo = a
    d = math.sqrt(dist(lo))
    return (lo + hi) / 2, d
)PY";
    script += "for c in " + list + ":\n"
              "    T, duv = cct(*rgb_to_xyz(c, 2.2))\n"
              "    print(c, '%.3f' % T, '%.6f' % duv)\n";
    std::istringstream lines(RunPython(script));
    int compared = 0;
    TvxColor color;
    double reference, duv;
    while (lines >> color >> reference >> duv) {
        // Only colours near the locus and inside the range both methods are made for.
        if (duv > 0.02 || reference < 2500 || reference > 10000) continue;
        int temperature = 0;
        RGBToTemperature(temperature, 2.2, color);
        EXPECT_NEAR(temperature, reference, reference * 0.005) << std::hex << color;
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

TEST(ColorTemperatureEstimate, CorrectionsByRange) {
    // Colours of exactly 5500 K and 7500 K lie on the edges of the neutral range.
    TvxColor at5500 = 0, at7500 = 0;
    for (int r = 200; r <= 255 && !(at5500 && at7500); ++r)
        for (int b = 200; b <= 255; ++b) {
            int t;
            TvxColor c = TvxColor(r << 16 | 0xF0 << 8 | b);
            RGBToTemperature(t, 2.2, c);
            if (t == 5500) at5500 = c;
            if (t == 7500) at7500 = c;
        }
    ASSERT_NE(at5500, 0u);
    ASSERT_NE(at7500, 0u);
    int correction = -1;
    EXPECT_EQ(EstimateColorTemperature(correction, at5500), 5500);
    EXPECT_EQ(correction, 0);
    correction = -1;
    EXPECT_EQ(EstimateColorTemperature(correction, at7500), 7500);
    EXPECT_EQ(correction, 0);

    // Warm: (5500 - T) / 5500 x 100, then x 0.6, each cut towards zero; cool: (T - 7500) / 7500 x -100.
    struct Case {
        TvxColor color;
        int expected(int t) const {
            int c = t <= 5499 ? int((5500 - t) / 5500.0 * 100) : t <= 7500 ? 0 : int((t - 7500) / 7500.0 * -100);
            return int(c * 0.6);
        }
    };
    for (TvxColor color : {0xFF8000u, 0xFFC080u, 0xFFFFFFu, 0xC0D0FFu, 0xDCE6FFu}) {
        int t;
        RGBToTemperature(t, 2.2, color);
        int result = EstimateColorTemperature(correction, color);
        EXPECT_EQ(result, t);
        EXPECT_EQ(correction, Case{color}.expected(t)) << std::hex << color;
    }
    // An orange of about 1950 K gets +38; a pale blue of about 11190 K gets -29.
    EstimateColorTemperature(correction, 0xFF8000);
    EXPECT_EQ(correction, 38);
    EXPECT_NEAR(EstimateColorTemperature(correction, 0xC0D0FF), 11185, 5);
    EXPECT_EQ(correction, -29);

    // A component-library colour is $00BBGGRR.
    int swapped = 0, direct = 0;
    EXPECT_EQ(EstimateTColorTemperature(0x0080FF, swapped), EstimateColorTemperature(direct, 0xFF8000));
    EXPECT_EQ(swapped, direct);
}

} // namespace
} // namespace zf
