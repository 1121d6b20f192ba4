#pragma once
// TPeriod: a span of time between two moments, as far as the picture collections ask it (whether a moment
// falls in it).

#include "rtl/date_time.h"
#include "rtl/persistent.h"

namespace zf {

class TPeriod : public TPersistent {
    ZF_CLASS(TPeriod, TPersistent)
public:
    TPeriod() = default;
    TPeriod(TDateTime fromMoment, TDateTime toMoment) : FFromMoment(fromMoment), FToMoment(toMoment) {}

    TDateTime FromMoment() const { return FFromMoment; }
    void SetFromMoment(TDateTime value) { FFromMoment = value; }
    TDateTime ToMoment() const { return FToMoment; }
    void SetToMoment(TDateTime value) { FToMoment = value; }

    // Whether the period shares time with the millisecond that starts at moment.
    bool ContainsMoment(TDateTime moment) const;

private:
    TDateTime FFromMoment = 0.0;
    TDateTime FToMoment = 0.0;
};

} // namespace zf
