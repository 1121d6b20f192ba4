#include "model/period.h"

namespace zf {

ZF_PUBLISHED(TPeriod) {
    using T = TPeriod;
    c.Property("FromMoment", &T::FromMoment, &T::SetFromMoment).TypeName("TDateTime");
    c.Property("ToMoment", &T::ToMoment, &T::SetToMoment).TypeName("TDateTime");
}

bool TPeriod::ContainsMoment(TDateTime moment) const {
    constexpr double oneMillisecond = 1.0 / 86400000.0;
    const double b1 = moment;
    const double b2 = moment + oneMillisecond;
    const double a1 = FFromMoment;
    const double a2 = FToMoment;
    // Half-open spans that share time, or the millisecond inside the period with both bounds included.
    return (a1 < b2 && b1 < a2) || (a1 <= b1 && b2 <= a2);
}

} // namespace zf
