/*
 * Converts colours between 8-bit RGB, XYZ and Lab, computes white points and estimates the
 * temperature of a colour. Going forward, channels are linearised, mixed by a matrix into XYZ, and
 * divided by the white point to give Lab; the way back undoes these steps in reverse and clamps
 * only at the final quantising. Two caches support this, a process-wide table of linear levels and
 * the last white point of each thread; both fill on demand, so the functions can be called in any
 * order.
 */
#include "imaging/color_temperature.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "rtl/numbers.h"

namespace zf {

namespace {

constexpr double kCachedGamma = 2.2;

// 100 x the linear value of each level at gamma 2.2, per channel; -1 until first use.
struct TLinearCache {
    // Relaxed order is enough: each entry stands alone, and no other data is published through it.
    // Real values lie in 0..100, so -1 cannot be mistaken for one.
    std::atomic<double> Levels[3][256];
    TLinearCache() {
        for (auto& channel : Levels)
            for (auto& level : channel) level.store(-1, std::memory_order_relaxed);
    }
};

TLinearCache& LinearCache() {
    static TLinearCache cache;
    return cache;
}

double LinearLevel(uint8_t level, double gamma) {
    double v = level / 255.0;
    double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, gamma);
    return 100 * linear;
}

double Linearise(int channel, uint8_t level, double gamma) {
    // The tolerance lets a gamma that passed through float, such as 2.2f, still use the table.
    // Entries are filled with kCachedGamma rather than the argument, so their value does not
    // depend on which caller came first.
    if (std::fabs(gamma - kCachedGamma) >= 0.0001) return LinearLevel(level, gamma);
    std::atomic<double>& entry = LinearCache().Levels[channel][level];
    double value = entry.load(std::memory_order_relaxed);
    if (value < 0) {
        value = LinearLevel(level, kCachedGamma);
        entry.store(value, std::memory_order_relaxed);
    }
    return value;
}

// Per thread, so adjustments on several worker threads never see each other's half-written point.
struct TWhitePointCache {
    bool Filled = false;
    int Temperature = 0;
    int Tint = 0;
    TXYZColor WhitePoint;
};
thread_local TWhitePointCache WhitePointCache;

// The straight part replaces the cube root near 0, where its slope grows without bound; the two
// meet at about 0.2069. White has t = 1 and f = 1.
double LabF(double t) {
    return t <= 0.008856 ? 7.787 * t + 16.0 / 116 : std::cbrt(t);
}

double LabFInverse(double f) {
    double cube = f * f * f;
    return cube <= 0.008856 ? (f - 16.0 / 116) / 7.787 : cube;
}

// Linear sRGB (0..1 per channel) from XYZ / 100.
void XYZToLinearRGB(const TXYZColor& XYZ, double& r, double& g, double& b) {
    double x = XYZ.X / 100, y = XYZ.Y / 100, z = XYZ.Z / 100;
    r = 3.24071 * x - 1.53726 * y - 0.498571 * z;
    g = -0.969258 * x + 1.87599 * y + 0.0415557 * z;
    b = 0.0556352 * x - 0.203996 * y + 1.05707 * z;
}

double Compand(double v, double gamma) {
    // Negative values from out-of-gamut colours take the linear branch, so pow never sees a
    // negative base.
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / gamma) - 0.055;
}

// Clamped before rounding: the same result, and no overflow for far out-of-gamut colours.
int Quantise(double v, double maximum) {
    return int(Round(std::clamp(v * maximum, 0.0, maximum)));
}

// Channel is deduced from the red field, so one body serves both triple widths; maximum must be
// the largest value that type holds.
template <class Triple>
void XYZToTriple(const TXYZColor& XYZ, Triple& triple, double gamma, double maximum) {
    using Channel = decltype(triple.rgbtRed);
    // Keeps 1 / gamma in Compand finite for a zero gamma.
    gamma = std::max(gamma, 0.1);
    double r, g, b;
    XYZToLinearRGB(XYZ, r, g, b);
    triple.rgbtRed = Channel(Quantise(Compand(r, gamma), maximum));
    triple.rgbtGreen = Channel(Quantise(Compand(g, gamma), maximum));
    triple.rgbtBlue = Channel(Quantise(Compand(b, gamma), maximum));
}

// Robertson's isotemperature lines: reciprocal megakelvin, then u, v and slope t in CIE 1960 UCS
// (Wyszecki and Stiles, Color Science, 2nd ed., table 1(3.11); u at 325 MK^-1 as corrected to 0.24792).
struct TIsoTemperatureLine {
    double rt, u, v, t;
};
// XYZToTemperature needs the rows in rising rt, that is falling temperature, and its loop bounds
// repeat the row count.
constexpr TIsoTemperatureLine kRobertsonLines[31] = {
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},  {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},  {325, 0.24792, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},  {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},  {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45},
};

} // namespace

void TemperatureWhitePoint(int Temperature, TXYZColor& WhitePoint, int Tint) {
    // Clamping comes before the cache lookup, so key and stored value agree; it also keeps t away
    // from 0 in the divisions below.
    Temperature = std::clamp(Temperature, 2000, 25000);
    Tint = std::clamp(Tint, -100, 100);
    TWhitePointCache& cache = WhitePointCache;
    if (cache.Filled && cache.Temperature == Temperature && cache.Tint == Tint) {
        WhitePoint = cache.WhitePoint;
        return;
    }
    // The CIE daylight locus.
    double t = Temperature;
    double x;
    // At 6500 K the middle formula gives x = 0.3128 and then y = 0.3292, so X is about 95.0 and Z
    // about 108.8.
    if (Temperature < 4000)
        x = 0.145986 + 1.17444e3 / t - 0.98598e6 / (t * t) + 0.27475e9 / (t * t * t);
    else if (Temperature <= 7000)
        x = 0.244063 + 0.09911e3 / t + 2.9678e6 / (t * t) - 4.607e9 / (t * t * t);
    else
        x = 0.23704 + 0.24748e3 / t + 1.9018e6 / (t * t) - 2.0064e9 / (t * t * t);
    double y = -3.0 * x * x + 2.87 * x - 0.275;
    double z = 1 - x - y;

    WhitePoint.X = x / y * 100;
    // Only X is scaled: a Tint of 10 moves 95.0 to 104.5 and leaves Y and Z alone.
    if (Tint != 0) WhitePoint.X += WhitePoint.X / 100 * Tint;
    WhitePoint.Y = 100;
    WhitePoint.Z = z / y * 100;
    cache = {true, Temperature, Tint, WhitePoint};
}

void RGBToXYZ(TXYZColor& XYZ, double Gamma, TvxColor Color) {
    Gamma = std::max(Gamma, 0.1);
    double r = Linearise(0, uint8_t(Color >> 16), Gamma);
    double g = Linearise(1, uint8_t(Color >> 8), Gamma);
    double b = Linearise(2, uint8_t(Color), Gamma);
    XYZ.X = 0.412424 * r + 0.357579 * g + 0.180464 * b;
    XYZ.Y = 0.212656 * r + 0.715158 * g + 0.0721856 * b;
    XYZ.Z = 0.0193324 * r + 0.119193 * g + 0.950444 * b;
}

void XYZToLab(const TXYZColor& XYZ, TLabColor& Lab, int Temperature, int Tint) {
    TXYZColor white;
    TemperatureWhitePoint(Temperature, white, Tint);
    double xn = white.X == 0 ? 0.0001 : white.X;
    double yn = white.Y == 0 ? 0.0001 : white.Y;
    double zn = white.Z == 0 ? 0.0001 : white.Z;
    double fx = LabF(XYZ.X / xn), fy = LabF(XYZ.Y / yn), fz = LabF(XYZ.Z / zn);
    Lab.L = 116 * fy - 16;
    Lab.a = 500 * (fx - fy);
    Lab.b = 200 * (fy - fz);
}

void RGBToLab(TLabColor& Lab, int Temperature, int Tint, double Gamma, TvxColor Color) {
    TXYZColor xyz;
    RGBToXYZ(xyz, Gamma, Color);
    XYZToLab(xyz, Lab, Temperature, Tint);
}

// Solves the equations of XYZToLab backwards. Going to Lab under one temperature and returning
// under another shifts the colour; a round trip that restores it needs the same temperature and a
// tint of 0.
void LabToXYZ(const TLabColor& Lab, TXYZColor& XYZ, int Temperature) {
    TXYZColor white;
    TemperatureWhitePoint(Temperature, white, 0);
    double fy = (Lab.L + 16) / 116;
    double fx = Lab.a / 500 + fy;
    double fz = fy - Lab.b / 200;
    XYZ.X = LabFInverse(fx) * white.X;
    XYZ.Y = LabFInverse(fy) * white.Y;
    XYZ.Z = LabFInverse(fz) * white.Z;
}

void XYZToRGB(const TXYZColor& XYZ, TRGBTriple& Triple, double Gamma) {
    XYZToTriple(XYZ, Triple, Gamma, 255);
}

void XYZToRGB16(const TXYZColor& XYZ, TRGBTriple16& Triple, double Gamma) {
    XYZToTriple(XYZ, Triple, Gamma, 65535);
}

void LabToRGB(const TLabColor& Lab, TRGBTriple& Triple, int Temperature, double Gamma) {
    TXYZColor xyz;
    LabToXYZ(Lab, xyz, Temperature);
    XYZToRGB(xyz, Triple, Gamma);
}

void LabToRGB16(const TLabColor& Lab, TRGBTriple16& Triple, int Temperature, double Gamma) {
    TXYZColor xyz;
    LabToXYZ(Lab, xyz, Temperature);
    XYZToRGB16(xyz, Triple, Gamma);
}

void XYZToTemperature(const TXYZColor& XYZ, int& Temperature) {
    Temperature = 2000;
    // Black has no chromaticity, and its denominator would be 0.
    if (XYZ.X < 1e-20 && XYZ.Y < 1e-20 && XYZ.Z < 1e-20) return;
    double denominator = XYZ.X + 15 * XYZ.Y + 3 * XYZ.Z;
    double u = 4 * XYZ.X / denominator;
    double v = 6 * XYZ.Y / denominator;

    // The first pair of neighbouring lines on whose two sides (u, v) lies; the last pair when none.
    double dPrevious = 0, d = 0;
    int i = 0;
    for (; i < 31; ++i) {
        const TIsoTemperatureLine& line = kRobertsonLines[i];
        d = (v - line.v) - line.t * (u - line.u);
        if (i > 0 && ((d < 0) != (dPrevious < 0))) break;
        // The last row leaves dPrevious alone, so when no crossing is found the formula below
        // still has the distances of rows 29 and 30.
        if (i < 30) dPrevious = d;
    }
    i = std::min(i, 30);
    const TIsoTemperatureLine& line = kRobertsonLines[i];
    const TIsoTemperatureLine& previous = kRobertsonLines[i - 1];
    // The root turns vertical offsets into perpendicular distances, which makes the two comparable
    // although their slopes differ.
    double di = d / std::sqrt(1 + line.t * line.t);
    double dm = dPrevious / std::sqrt(1 + previous.t * previous.t);
    // Interpolates in reciprocal megakelvin: with dm = 0.003 and di = -0.001, p is 0.75, which
    // between rows 150 and 175 gives 168.75, or 5926 K.
    double p = dm / (dm - di);
    Temperature = int(Round(1e6 / (previous.rt + (line.rt - previous.rt) * p)));
}

void RGBToTemperature(int& Temperature, double Gamma, TvxColor Color) {
    TXYZColor xyz;
    RGBToXYZ(xyz, Gamma, Color);
    XYZToTemperature(xyz, Temperature);
}

int EstimateColorTemperature(int& Correction, TvxColor Color) {
    int temperature;
    RGBToTemperature(temperature, 2.2, Color);
    // Both steps truncate towards 0: 3000 K gives 45, then 27; 12000 K gives -60, then -36.
    if (temperature <= 5499)
        Correction = int(Trunc((5500 - temperature) / 5500.0 * 100));
    else if (temperature <= 7500)
        Correction = 0;
    else
        Correction = int(Trunc((temperature - 7500) / 7500.0 * -100));
    Correction = int(Trunc(Correction * 0.6));
    return temperature;
}

int EstimateTColorTemperature(uint32_t Color, int& Correction) {
    // Exchanges red and blue: 0x000080FF becomes 0x00FF8000. The top byte is dropped, as alpha
    // plays no part.
    TvxColor swapped = ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF);
    return EstimateColorTemperature(Correction, swapped);
}

void MakeRGBTriple(uint8_t R, uint8_t G, uint8_t B, TRGBTriple& Triple) {
    Triple.rgbtBlue = B;
    Triple.rgbtGreen = G;
    Triple.rgbtRed = R;
}

} // namespace zf
