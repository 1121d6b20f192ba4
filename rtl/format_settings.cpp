/*
 * Keeps both settings objects as function-local statics, built on first call and shared by
 * reference.
 */
#include "rtl/format_settings.h"

namespace zf {

const TFormatSettings& TFormatSettings::Invariant() {
    static const TFormatSettings invariant;
    return invariant;
}

TFormatSettings& DefaultFormatSettings() {
    static TFormatSettings settings;
    return settings;
}

} // namespace zf
