#pragma once
// The date and time macros ("%yyyy", "%importdate:mm", "#system:hh12" ...; the date comes as the context
// of the expansion) and the program and folder macros ("%ProgramName", "%WinDirMyPictures" ...).

#include "rtl/date_time.h"
#include "xmp/params/macro_values.h"

namespace zf {

// The 28 date tokens in registration order.
extern const char* const DateMacroTokens[28];

class TDateTimeMacroHandler : public TMacroHandler {
    ZF_CLASS(TDateTimeMacroHandler, TMacroHandler)
public:
    // The tokens under "%", "%importdate:", "%lastupdate:" and "#system:" (112 entries).
    void Initialize(TMacroValues* values) override;
    // The value of one token for date.
    std::string TokenValue(const std::string& token, TDateTime date);

private:
    TDateTime FCachedDate = -1.0;
    int FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMinute = 0, FSecond = 0, FMilli = 0;
};

class TOptionsMacroHandler : public TMacroHandler {
    ZF_CLASS(TOptionsMacroHandler, TMacroHandler)
public:
    void Initialize(TMacroValues* values) override;
};

} // namespace zf
