// Math: powers, logarithms, rounding, ranges, angles, statistics over open arrays and comparisons with a
// tolerance.
#include <cmath>
#include <limits>
#include <vector>

#include "platform/script/runtime_library_kit.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"

namespace zf {

using namespace rtlib;

namespace {

// The values of an open array argument ([1, 2.5] or a dynamic array).
std::vector<double> Values(VM& vm, int i) {
    // Anything but an array yields no values, so Sum and Mean of it are 0. The high bound is
    // inclusive, and an empty array has it below the low one, which skips the loop.
    std::vector<double> r;
    const Variant& v = vm.ArgValue(i);
    if (!VarIsArray(v)) return r;
    for (int k = VarArrayLowBound(v, 1); k <= VarArrayHighBound(v, 1); ++k) r.push_back(v.GetElement({k}).AsDouble());
    return r;
}

double SumOf(const std::vector<double>& d) {
    double s = 0;
    for (double x : d) s += x;
    return s;
}

double SumOfSquaresOf(const std::vector<double>& d) {
    double s = 0;
    for (double x : d) s += x * x;
    return s;
}

double MeanOf(const std::vector<double>& d) {
    return d.empty() ? 0 : SumOf(d) / static_cast<double>(d.size());
}

// Sum of the squared deviations from the mean, found without a second pass as the sum of squares
// less the squared sum over the count. For [1, 2, 3, 4] that is 30 - 100 / 4 = 5.
double TotalVarianceOf(const std::vector<double>& d) {
    if (d.size() == 1) return 0;
    double s = SumOf(d), sq = SumOfSquaresOf(d);
    return sq - s * s / static_cast<double>(d.size());
}

// Sample variance, dividing by one less than the count: 5 / 3 for [1, 2, 3, 4], where
// PopnVarianceOf gives 5 / 4. A single value is answered up front, as its divisor would be 0.
double VarianceOf(const std::vector<double>& d) {
    return d.size() == 1 ? 0 : TotalVarianceOf(d) / static_cast<double>(d.size() - 1);
}

double PopnVarianceOf(const std::vector<double>& d) {
    return TotalVarianceOf(d) / static_cast<double>(d.size());
}

// A float argument compared against a tolerance that defaults the way fpc's does: a relative one from the
// magnitudes of both values.
double Epsilon(VM& vm, int i, double a, double b) {
    // A tolerance of 0 counts as none given. The default scales with the smaller magnitude but
    // never drops below 1e-12: 1000 and 2000 give 1e-9, while 0.5 and 0.25 give 1e-12.
    if (Has(vm, i) && Dbl(vm, i) != 0) return Dbl(vm, i);
    return std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
}

// Booleans, dates and texts are not integers here, so CompareValue and the extreme-value routines
// treat them as floating point.
bool IsIntegerValue(const Variant& v) {
    switch (v.VType()) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
    case varQWord: return true;
    default: return false;
    }
}

// The runtime's integer power, in its extended precision: squaring, one multiplication per set bit.
long double IntPowerOf(long double base, int64_t exponent) {
    // The inner loop ends because i is nonzero and so has a set bit. For exponent 5, r takes base,
    // then base is squared twice and r becomes base * base^4. Exponent 0 skips the loop and gives
    // 1; a negative one gives the reciprocal, so 2 to the -3 is 1 / 8.
    uint64_t i = static_cast<uint64_t>(exponent < 0 ? -exponent : exponent);
    long double r = 1.0L;
    while (i > 0) {
        while ((i & 1) == 0) {
            i >>= 1;
            base *= base;
        }
        --i;
        r *= base;
    }
    return exponent < 0 ? 1.0L / r : r;
}

// The order of the cases matters. Exponent 0 gives 1 for every base, 0 included; base 0 is settled
// before the logarithm can see it; whole exponents go to IntPowerOf, which lets a negative base
// through, so -2 to the 3 is -8. A negative base with a fractional exponent has no real result and
// raises EInvalidOp.
long double PowerOf(long double base, long double exponent) {
    if (exponent == 0) return 1.0L;
    if (base == 0 && exponent > 0) return 0.0L;
    if (std::fabs(exponent) <= INT32_MAX && std::trunc(exponent) == exponent) return IntPowerOf(base, static_cast<int64_t>(exponent));
    if (base < 0) throw EInvalidOp("Invalid floating point operation");
    return std::exp(exponent * std::log(base));
}

// The cash-flow factor of the financial routines: the sum of q^k for the periods, one more period when
// payments fall at the start of each.
long double CashFactor(long double q, long double qn, bool atStart) {
    // Closed form of the geometric sum, with qn being q to the number of periods: q = 1.1 over 2
    // periods gives 0.21 / 0.1 = 2.1, which is 1 + 1.1, or 2.31 with payments at the start. q must
    // not be 1, so callers handle a zero rate first.
    long double factor = (qn - 1) / (q - 1);
    return atStart ? factor * q : factor;
}

// Money paid out is negative and money received positive, hence the leading minus. Paying -100 in
// each of 2 periods at rate 0.1 from nothing gives -(0 - 100 * 2.1) = 210.
long double FutureValueOf(long double rate, int64_t periods, long double payment, long double present, bool atStart) {
    if (rate == 0) return -present - payment * static_cast<long double>(periods);
    long double q = 1.0L + rate, qn = PowerOf(q, static_cast<long double>(periods));
    return -(present * qn + payment * CashFactor(q, qn, atStart));
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. Their double
// parameter also picks the overload of the std function.
void Unary(TatLibrary& lib, const char* name, double (*f)(double)) {
    Fn(lib, name, 1, [f](VM& vm) { vm.SetResult(f(Dbl(vm, 0))); });
}

} // namespace

// Argument positions count from 0. Routines that hand values back write them with WriteBackArg,
// and the same positions must be listed in SetByRefArgs; keep the two in step when changing a
// signature.
void InitMathLibrary(TatLibrary& lib) {
    lib.BindConstant("EqualsValue", 0);
    lib.BindConstant("LessThanValue", -1);
    lib.BindConstant("GreaterThanValue", 1);
    lib.BindConstant("NegativeValue", -1);
    lib.BindConstant("ZeroValue", 0);
    lib.BindConstant("PositiveValue", 1);
    // The smallest subnormal double. numeric_limits<double>::min() would be the smallest normal
    // one, about 2.2e-308, and so far larger.
    lib.BindConstant("MinFloat", 4.9406564584124654e-324);
    lib.BindConstant("MaxFloat", std::numeric_limits<double>::max());
    lib.BindConstant("MinDouble", 4.9406564584124654e-324);
    lib.BindConstant("MaxDouble", std::numeric_limits<double>::max());
    lib.BindConstant("MinSingle", 1.4012984643e-45);
    lib.BindConstant("MaxSingle", 3.4028234663852886e+38);
    lib.BindConstant("NaN", std::numeric_limits<double>::quiet_NaN());
    lib.BindConstant("Infinity", std::numeric_limits<double>::infinity());
    lib.BindConstant("NegInfinity", -std::numeric_limits<double>::infinity());

    // Compares as Variants and returns the chosen argument itself, so an integer stays an integer.
    // On a tie the first argument wins.
    auto both = [](VM& vm, bool max) {
        const Variant& a = vm.ArgValue(0);
        const Variant& b = vm.ArgValue(1);
        bool pickA = max ? (a >= b) : (a <= b);
        vm.SetResult(pickA ? a : b);
    };
    Fn(lib, "Max", 2, [both](VM& vm) { both(vm, true); });
    Fn(lib, "Min", 2, [both](VM& vm) { both(vm, false); });
    Fn(lib, "Power", 2, [](VM& vm) { vm.SetResult(static_cast<double>(PowerOf(Dbl(vm, 0), Dbl(vm, 1)))); });
    Fn(lib, "IntPower", 2, [](VM& vm) { vm.SetResult(static_cast<double>(IntPowerOf(Dbl(vm, 0), I64(vm, 1)))); });
    Fn(lib, "Ceil", 1, [](VM& vm) { vm.SetResult(static_cast<int32_t>(Ceil(Dbl(vm, 0)))); });
    Fn(lib, "Floor", 1, [](VM& vm) { vm.SetResult(static_cast<int32_t>(Floor(Dbl(vm, 0)))); });
    Fn(lib, "Ceil64", 1, [](VM& vm) { vm.SetResult(Ceil(Dbl(vm, 0))); });
    Fn(lib, "Floor64", 1, [](VM& vm) { vm.SetResult(Floor(Dbl(vm, 0))); });
    Unary(lib, "Log10", [](double x) { return std::log10(x); });
    Unary(lib, "Log2", [](double x) { return std::log2(x); });
    Unary(lib, "LnXP1", [](double x) { return std::log1p(x); });
    // The base comes first: LogN(2, 8) is 3.
    Fn(lib, "LogN", 2, [](VM& vm) { vm.SetResult(std::log(Dbl(vm, 1)) / std::log(Dbl(vm, 0))); });
    Unary(lib, "Tan", [](double x) { return std::tan(x); });
    Unary(lib, "Cotan", [](double x) { return 1 / std::tan(x); });
    Unary(lib, "Cot", [](double x) { return 1 / std::tan(x); });
    Unary(lib, "Secant", [](double x) { return 1 / std::cos(x); });
    Unary(lib, "Sec", [](double x) { return 1 / std::cos(x); });
    Unary(lib, "Cosecant", [](double x) { return 1 / std::sin(x); });
    Unary(lib, "Csc", [](double x) { return 1 / std::sin(x); });
    Unary(lib, "ArcSin", [](double x) { return std::asin(x); });
    Unary(lib, "ArcCos", [](double x) { return std::acos(x); });
    Unary(lib, "CosH", [](double x) { return std::cosh(x); });
    Unary(lib, "SinH", [](double x) { return std::sinh(x); });
    Unary(lib, "TanH", [](double x) { return std::tanh(x); });
    Unary(lib, "ArcCosH", [](double x) { return std::acosh(x); });
    Unary(lib, "ArcSinH", [](double x) { return std::asinh(x); });
    Unary(lib, "ArcTanH", [](double x) { return std::atanh(x); });
    Unary(lib, "ArCosH", [](double x) { return std::acosh(x); });
    Unary(lib, "ArSinH", [](double x) { return std::asinh(x); });
    Unary(lib, "ArTanH", [](double x) { return std::atanh(x); });
    Fn(lib, "ArcTan2", 2, [](VM& vm) { vm.SetResult(std::atan2(Dbl(vm, 0), Dbl(vm, 1))); });
    Proc(lib, "SinCos", 3, [](VM& vm) {
        // Read into a local before anything is written back, so both results come from the same
        // angle.
        double t = Dbl(vm, 0);
        vm.WriteBackArg(1, Variant(std::sin(t)));
        vm.WriteBackArg(2, Variant(std::cos(t)));
    }).SetByRefArgs({1, 2});
    Fn(lib, "Hypot", 2, [](VM& vm) { vm.SetResult(std::hypot(Dbl(vm, 0), Dbl(vm, 1))); });
    // The quotient is cut towards zero, so the result takes the sign of the dividend: FMod(-7, 3)
    // is -7 + 3 * 2 = -1.
    Fn(lib, "FMod", 2, [](VM& vm) { double a = Dbl(vm, 0), b = Dbl(vm, 1); vm.SetResult(a - b * std::trunc(a / b)); });
    Fn(lib, "Ldexp", 2, [](VM& vm) { vm.SetResult(std::ldexp(Dbl(vm, 0), static_cast<int>(I64(vm, 1)))); });
    Proc(lib, "Frexp", 3, [](VM& vm) {
        int e = 0;
        // The mantissa's magnitude lies from 0.5 up to but not including 1, so 8 splits into 0.5
        // and exponent 4; zero gives 0 and 0.
        double m = std::frexp(Dbl(vm, 0), &e);
        vm.WriteBackArg(1, Variant(m));
        vm.WriteBackArg(2, Variant(e));
    }).SetByRefArgs({1, 2});
    Fn(lib, "RoundTo", 2, [](VM& vm) { vm.SetResult(RoundTo(Dbl(vm, 0), static_cast<int>(I64(vm, 1)))); });
    // The second argument may be left out and is then -2, which rounds to hundredths.
    Fn(lib, "SimpleRoundTo", 2, [](VM& vm) { vm.SetResult(SimpleRoundTo(Dbl(vm, 0), Has(vm, 1) ? static_cast<int>(I64(vm, 1)) : -2)); }, 1);
    Fn(lib, "Sign", 1, [](VM& vm) {
        double d = Dbl(vm, 0);
        vm.SetResult(static_cast<int32_t>(d > 0 ? 1 : d < 0 ? -1 : 0));
    });
    // Both bounds belong to the range.
    Fn(lib, "InRange", 3, [](VM& vm) { vm.SetResult(vm.ArgValue(0) >= vm.ArgValue(1) && vm.ArgValue(0) <= vm.ArgValue(2)); });
    Fn(lib, "EnsureRange", 3, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        // The lower bound is tested first, so it wins if the bounds are swapped: EnsureRange(5,
        // 10, 1) gives 10.
        vm.SetResult(v < vm.ArgValue(1) ? vm.ArgValue(1) : v > vm.ArgValue(2) ? vm.ArgValue(2) : v);
    });
    Unary(lib, "DegToRad", [](double x) { return x * (M_PI / 180.0); });
    Unary(lib, "RadToDeg", [](double x) { return x * (180.0 / M_PI); });
    Unary(lib, "GradToRad", [](double x) { return x * (M_PI / 200.0); });
    Unary(lib, "RadToGrad", [](double x) { return x * (200.0 / M_PI); });
    // The runtime folds these two factors to single precision.
    Unary(lib, "DegToGrad", [](double x) { return x * static_cast<double>(static_cast<float>(200.0 / 180.0)); });
    // The narrowing is visible in results: 100 grads give about 89.9999976 degrees, not 90.
    Unary(lib, "GradToDeg", [](double x) { return x * static_cast<double>(static_cast<float>(180.0 / 200.0)); });
    Unary(lib, "CycleToRad", [](double x) { return x * (2 * M_PI); });
    Unary(lib, "RadToCycle", [](double x) { return x / (2 * M_PI); });
    Unary(lib, "DegNormalize", [](double x) {
        // Removing the whole turns leaves the sign of x, so a negative rest gets one more turn:
        // 750 becomes 30, and -30 becomes 330.
        double r = x - std::trunc(x / 360) * 360;
        return r < 0 ? r + 360 : r;
    });

    Fn(lib, "Sum", 1, [](VM& vm) { vm.SetResult(SumOf(Values(vm, 0))); });
    // Adds in Int64 instead of going through Values, as a double cannot hold every integer beyond
    // 2^53.
    Fn(lib, "SumInt", 1, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        int64_t s = 0;
        if (VarIsArray(v))
            for (int k = VarArrayLowBound(v, 1); k <= VarArrayHighBound(v, 1); ++k) s += v.GetElement({k}).AsInt64();
        vm.SetResult(s);
    });
    Fn(lib, "SumOfSquares", 1, [](VM& vm) { vm.SetResult(SumOfSquaresOf(Values(vm, 0))); });
    Proc(lib, "SumsAndSquares", 3, [](VM& vm) {
        std::vector<double> d = Values(vm, 0);
        vm.WriteBackArg(1, Variant(SumOf(d)));
        vm.WriteBackArg(2, Variant(SumOfSquaresOf(d)));
    }).SetByRefArgs({1, 2});
    Fn(lib, "Mean", 1, [](VM& vm) { vm.SetResult(MeanOf(Values(vm, 0))); });
    Fn(lib, "Variance", 1, [](VM& vm) { vm.SetResult(VarianceOf(Values(vm, 0))); });
    Fn(lib, "TotalVariance", 1, [](VM& vm) { vm.SetResult(TotalVarianceOf(Values(vm, 0))); });
    Fn(lib, "StdDev", 1, [](VM& vm) { vm.SetResult(std::sqrt(VarianceOf(Values(vm, 0)))); });
    Fn(lib, "PopnVariance", 1, [](VM& vm) { vm.SetResult(PopnVarianceOf(Values(vm, 0))); });
    Fn(lib, "PopnStdDev", 1, [](VM& vm) { vm.SetResult(std::sqrt(PopnVarianceOf(Values(vm, 0)))); });
    Proc(lib, "MeanAndStdDev", 3, [](VM& vm) {
        std::vector<double> d = Values(vm, 0);
        vm.WriteBackArg(1, Variant(MeanOf(d)));
        vm.WriteBackArg(2, Variant(std::sqrt(VarianceOf(d))));
    }).SetByRefArgs({1, 2});
    Fn(lib, "Norm", 1, [](VM& vm) { vm.SetResult(std::sqrt(SumOfSquaresOf(Values(vm, 0)))); });
    auto extreme = [](VM& vm, bool max) {
        const Variant& v = vm.ArgValue(0);
        // There is no extreme of nothing, so an empty array or a value that is no array raises,
        // unlike Sum and Mean, which give 0.
        if (!VarIsArray(v) || VarArrayHighBound(v, 1) < VarArrayLowBound(v, 1)) throw ERangeError("Range check error");
        Variant best = v.GetElement({VarArrayLowBound(v, 1)});
        for (int k = VarArrayLowBound(v, 1) + 1; k <= VarArrayHighBound(v, 1); ++k) {
            Variant e = v.GetElement({k});
            if (max ? e > best : e < best) best = e;
        }
        // The comparison runs on the elements as they are; only the winner is converted. An
        // integer keeps its type and anything else comes back as a double.
        vm.SetResult(IsIntegerValue(best) ? best : Variant(best.AsDouble()));
    };
    Fn(lib, "MaxValue", 1, [extreme](VM& vm) { extreme(vm, true); });
    Fn(lib, "MinValue", 1, [extreme](VM& vm) { extreme(vm, false); });
    Fn(lib, "MaxIntValue", 1, [extreme](VM& vm) { extreme(vm, true); });
    Fn(lib, "MinIntValue", 1, [extreme](VM& vm) { extreme(vm, false); });
    Proc(lib, "DivMod", 4, [](VM& vm) {
        int64_t dividend = I64(vm, 0), divisor = I64(vm, 1);
        // Checked by hand because integer division by zero is undefined in C++ and would not raise
        // a script error. The quotient is cut towards zero: -7 by 2 gives -3, remainder -1.
        if (divisor == 0) throw EDivByZero("Division by zero");
        vm.WriteBackArg(2, Variant(static_cast<int32_t>(dividend / divisor)));
        vm.WriteBackArg(3, Variant(static_cast<int32_t>(dividend % divisor)));
    }).SetByRefArgs({2, 3});
    Fn(lib, "CompareValue", 3, [](VM& vm) {
        const Variant& a = vm.ArgValue(0);
        const Variant& b = vm.ArgValue(1);
        // Integers without a tolerance are compared as Int64, since as doubles 2^53 and 2^53 + 1
        // would look equal. A tolerance given, even 0, sends them to the floating-point comparison
        // below.
        if (IsIntegerValue(a) && IsIntegerValue(b) && !Has(vm, 2)) {
            vm.SetResult(a.AsInt64() == b.AsInt64() ? 0 : a.AsInt64() < b.AsInt64() ? -1 : 1);
            return;
        }
        double x = a.AsDouble(), y = b.AsDouble(), delta = Has(vm, 2) ? Dbl(vm, 2) : 0;
        vm.SetResult(std::fabs(x - y) <= delta ? 0 : x < y ? -1 : 1);
    }, 2);
    Fn(lib, "SameValue", 3, [](VM& vm) {
        double a = Dbl(vm, 0), b = Dbl(vm, 1);
        // Here a tolerance of 0 means the default from Epsilon, whereas CompareValue takes 0 as an
        // exact comparison.
        double eps = Epsilon(vm, 2, a, b);
        vm.SetResult(a > b ? (a - b) <= eps : (b - a) <= eps);
    }, 2);
    Fn(lib, "IsZero", 2, [](VM& vm) {
        // With only one value to judge there is no magnitude to scale by, so the default is the
        // fixed floor that Epsilon uses too.
        double eps = Has(vm, 1) && Dbl(vm, 1) != 0 ? Dbl(vm, 1) : 1e-12;
        vm.SetResult(std::fabs(Dbl(vm, 0)) <= eps);
    }, 1);
    Fn(lib, "IsNan", 1, [](VM& vm) { vm.SetResult(std::isnan(Dbl(vm, 0))); });
    Fn(lib, "IsInfinite", 1, [](VM& vm) { vm.SetResult(std::isinf(Dbl(vm, 0))); });
    Fn(lib, "RandomRange", 2, [](VM& vm) {
        int64_t a = I64(vm, 0), b = I64(vm, 1);
        // The bounds may come in either order, and the larger one is never returned:
        // RandomRange(5, 2) has lo 2 and span 3 and gives 2, 3 or 4. Equal bounds skip the
        // distribution, whose upper limit would be -1.
        int64_t lo = std::min(a, b), span = std::abs(b - a);
        vm.SetResult(span == 0 ? lo : lo + std::uniform_int_distribution<int64_t>(0, span - 1)(Rng()));
    });
    Fn(lib, "RandomFrom", 1, [](VM& vm) {
        const Variant& v = vm.ArgValue(0);
        if (!VarIsArray(v)) { vm.SetResult(v); return; }
        int lo = VarArrayLowBound(v, 1), hi = VarArrayHighBound(v, 1);
        // Unlike RandomRange, the last index can be drawn. An empty array gives an empty Variant
        // without a draw.
        vm.SetResult(hi < lo ? Variant() : v.GetElement({lo + std::uniform_int_distribution<int>(0, hi - lo)(Rng())}));
    });
    Fn(lib, "IfThen", 3, IfThen, 2);
    // Normal distribution by the polar method: points are drawn in a square until one falls inside
    // the unit circle, then scaled. The centre is rejected as well, since s2 = 0 would break both
    // the logarithm and the division. Argument 0 is the mean and argument 1 the standard
    // deviation.
    Fn(lib, "RandG", 2, [](VM& vm) {
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        double u1, s2;
        do {
            u1 = 2 * uniform(Rng()) - 1;
            double u2 = 2 * uniform(Rng()) - 1;
            s2 = u1 * u1 + u2 * u2;
        } while (s2 >= 1 || s2 == 0);
        vm.SetResult(std::sqrt(-2 * std::log(s2) / s2) * u1 * Dbl(vm, 1) + Dbl(vm, 0));
    });
    Proc(lib, "MomentSkewKurtosis", 7, [](VM& vm) {
        std::vector<double> d = Values(vm, 0);
        // n holds the reciprocal of the count, so multiplying by it averages. The mean has to be
        // complete before the second loop can take deviations from it.
        long double n = 1.0L / static_cast<long double>(d.size()), m1 = 0, m2 = 0, m3 = 0, m4 = 0;
        for (double x : d) m1 += x;
        m1 *= n;
        for (double x : d) {
            long double dev = x - m1, dev2 = dev * dev;
            m2 += dev2;
            m3 += dev2 * dev;
            m4 += dev2 * dev2;
        }
        m2 *= n;
        m3 *= n;
        m4 *= n;
        // Skewness is m3 over m2 to the 1.5, kurtosis m4 over m2 squared, with no 3 subtracted.
        // For [1, 2, 3, 4]: mean 2.5, m2 1.25, m3 0, m4 2.5625, skewness 0, kurtosis 1.64.
        const long double out[6] = {m1, m2, m3, m4, m3 / (std::sqrt(m2) * m2), m4 / (m2 * m2)};
        for (int i = 0; i < 6; ++i) vm.WriteBackArg(i + 1, Variant(static_cast<double>(out[i])));
    }).SetByRefArgs({1, 2, 3, 4, 5, 6});

    // Financial routines (TPaymentTime: ptEndOfPeriod, ptStartOfPeriod).
    lib.BindConstant("ptEndOfPeriod", 0);
    lib.BindConstant("ptStartOfPeriod", 1);
    // Only 1 means payments at the start; any other number counts as the end of the period.
    auto atStart = [](VM& vm, int i) { return I64(vm, i) == 1; };
    Fn(lib, "FutureValue", 5, [atStart](VM& vm) {
        vm.SetResult(static_cast<double>(FutureValueOf(Dbl(vm, 0), I64(vm, 1), Dbl(vm, 2), Dbl(vm, 3), atStart(vm, 4))));
    });
    Fn(lib, "PresentValue", 5, [atStart](VM& vm) {
        long double rate = Dbl(vm, 0), payment = Dbl(vm, 2), future = Dbl(vm, 3);
        int64_t periods = I64(vm, 1);
        if (rate == 0) {
            vm.SetResult(static_cast<double>(-future - payment * static_cast<long double>(periods)));
            return;
        }
        long double q = 1.0L + rate, qn = PowerOf(q, static_cast<long double>(periods));
        // FutureValueOf solved for the present value: 2 payments of -100 at 0.1 with no future
        // value give 210 / 1.21, about 173.55.
        vm.SetResult(static_cast<double>(-(future + payment * CashFactor(q, qn, atStart(vm, 4))) / qn));
    });
    Fn(lib, "Payment", 5, [atStart](VM& vm) {
        long double rate = Dbl(vm, 0), present = Dbl(vm, 2), future = Dbl(vm, 3);
        int64_t periods = I64(vm, 1);
        if (rate == 0) {
            vm.SetResult(static_cast<double>(-(future + present) / static_cast<long double>(periods)));
            return;
        }
        long double q = 1.0L + rate, qn = PowerOf(q, static_cast<long double>(periods));
        // The same equation solved for the payment: reaching 210 in 2 periods at 0.1 from nothing
        // takes -210 / 2.1 = -100 each.
        vm.SetResult(static_cast<double>(-(future + present * qn) / CashFactor(q, qn, atStart(vm, 4))));
    });
    Fn(lib, "NumberOfPeriods", 5, [atStart](VM& vm) {
        long double rate = Dbl(vm, 0), payment = Dbl(vm, 1), present = Dbl(vm, 2), future = Dbl(vm, 3);
        if (rate == 0) {
            vm.SetResult(static_cast<double>(-(present + future) / payment));
            return;
        }
        long double q = 1.0L + rate;
        if (atStart(vm, 4)) payment *= q;
        // Solving for q^n gives x1 / x2, and the logarithms then yield n. Rate 0.1, payment -100,
        // present 0 and future 210 give -121 / -100 = 1.21, so 2 periods. When x2 is 0 or the
        // signs differ, no number of periods reaches the future value and the answer is infinity.
        long double x1 = payment - future * rate, x2 = payment + present * rate;
        auto sign = [](long double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
        if (x2 == 0 || sign(x1) * sign(x2) < 0) vm.SetResult(std::numeric_limits<double>::infinity());
        else vm.SetResult(static_cast<double>(std::log(x1 / x2) / std::log(q)));
    });
    Fn(lib, "InterestRate", 5, [atStart](VM& vm) {
        int64_t periods = I64(vm, 0);
        long double payment = Dbl(vm, 1), present = Dbl(vm, 2), future = Dbl(vm, 3), r1 = 0.05L, dr;
        bool start = atStart(vm, 4);
        int iteration = 0;
        // The rate has no closed form, so it is approached in Newton steps from 0.05, the slope
        // being measured between r1 and r1 + 0.001. The loop stops once a step is below 1e-9 or
        // after 20 rounds, and returns the last guess even if it has not settled.
        do {
            long double fv1 = FutureValueOf(r1, periods, payment, present, start);
            long double fv2 = FutureValueOf(r1 + 0.001L, periods, payment, present, start);
            dr = (future - fv1) / (fv2 - fv1) * 0.001L;
            r1 += dr;
            ++iteration;
        } while (!(std::fabs(dr) < 1e-9L || iteration >= 20));
        vm.SetResult(static_cast<double>(r1));
    });
}

} // namespace zf
