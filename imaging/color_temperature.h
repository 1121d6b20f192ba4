#pragma once
// Colour science routines: 8-bit RGB to CIE XYZ and CIE L*a*b* and back, the daylight white point of a
// colour temperature with a tint, and the correlated colour temperature of a colour (Robertson's method).
//
// XYZ is scaled so that Y of white is 100. RGB is linearised with the sRGB curve whose exponent is the
// Gamma argument (2.4 gives sRGB itself; the program mostly passes 2.2). White points are daylight
// chromaticities; Yn is always 100. Alpha of an input colour is ignored.
//
// Thread safety: the linearisation tables are shared and filled on first use with the same values by any
// thread; the white point cache is per thread.

#include <cstdint>

#include "vector/core/types.h"

namespace zf {

struct TXYZColor {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

struct TLabColor {
    double L = 0;
    double a = 0;
    double b = 0;
};

// 8-bit and 16-bit colour triples, stored blue, green, red.
struct TRGBTriple {
    uint8_t rgbtBlue = 0;
    uint8_t rgbtGreen = 0;
    uint8_t rgbtRed = 0;
};

struct TRGBTriple16 {
    uint16_t rgbtBlue = 0;
    uint16_t rgbtGreen = 0;
    uint16_t rgbtRed = 0;
};

// Temperature clamped to 2000..25000 K, Tint to -100..100; a tint scales Xn by (1 + Tint / 100).
void TemperatureWhitePoint(int Temperature, TXYZColor& WhitePoint, int Tint);

// Gamma below 0.1 counts as 0.1.
void RGBToXYZ(TXYZColor& XYZ, double Gamma, TvxColor Color);
// Under the white point of (Temperature, Tint); a white point component of 0 counts as 0.0001.
void XYZToLab(const TXYZColor& XYZ, TLabColor& Lab, int Temperature, int Tint);
void RGBToLab(TLabColor& Lab, int Temperature, int Tint, double Gamma, TvxColor Color);
// Under the white point of Temperature with tint 0.
void LabToXYZ(const TLabColor& Lab, TXYZColor& XYZ, int Temperature);

// Channels rounded (ties to even) and clamped to 0..255, respectively 0..65535.
void XYZToRGB(const TXYZColor& XYZ, TRGBTriple& Triple, double Gamma);
void XYZToRGB16(const TXYZColor& XYZ, TRGBTriple16& Triple, double Gamma);
void LabToRGB(const TLabColor& Lab, TRGBTriple& Triple, int Temperature, double Gamma);
void LabToRGB16(const TLabColor& Lab, TRGBTriple16& Triple, int Temperature, double Gamma);

// Correlated colour temperature in kelvin; 2000 for black (X, Y and Z all below 1e-20).
void XYZToTemperature(const TXYZColor& XYZ, int& Temperature);
void RGBToTemperature(int& Temperature, double Gamma, TvxColor Color);

// The temperature of Color at gamma 2.2 (the result) and a white-balance correction: positive for warm
// colours below 5500 K, negative for cool ones above 7500 K, 0 between; scaled by 0.6.
int EstimateColorTemperature(int& Correction, TvxColor Color);
// The same for a component-library colour $00BBGGRR.
int EstimateTColorTemperature(uint32_t Color, int& Correction);

void MakeRGBTriple(uint8_t R, uint8_t G, uint8_t B, TRGBTriple& Triple);

} // namespace zf
