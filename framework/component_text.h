#pragma once
// The text form of component streams ("object Name: TClass ... end") and the conversions between it and
// the binary "TPF0" form.

#include <string>

#include "rtl/exceptions.h"
#include "rtl/streams.h"

namespace zf {

// Malformed text form; the message ends with the place: " (at line,column, stream offset hex)".
ZF_DECLARE_EXCEPTION(EParserError, Exception)

// Converts the binary component stream at input's position into its text form, written at output's
// position (lines end with CR LF, two blanks per level). Singles, currencies, dates and unsigned 64-bit
// values have no text form: EReadError "Invalid property type from streamed property: %d". Truncated or
// malformed input raises EReadError / EFilerError.
void ComponentBinaryToText(TStream* input, TStream* output);
// The reverse; malformed text raises EParserError ("Invalid property value" for a value it cannot read).
void ComponentTextToBinary(TStream* input, TStream* output);

// The text of an extended float in the text form: sign or blank, 17 significant digits, four-digit
// exponent (" 1.5000000000000000E+0000").
std::string ComponentFloatText(long double value);

} // namespace zf
