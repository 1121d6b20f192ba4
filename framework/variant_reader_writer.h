#pragma once
// The variant record: a 16-bit variant type, then by type nothing (Null), one byte (Byte), two bytes (Word),
// or a 32-bit length and one value of the binary component form.

#include "rtl/streams.h"
#include "rtl/variant.h"

namespace zf {

class TXOMVariantReaderWriter : public TObject {
    ZF_CLASS(TXOMVariantReaderWriter, TObject)
public:
    // Raises EWriteError "Unsupported property variant type %d" for a type without a binary form (32-bit
    // unsigned, arrays ...); nothing is written then.
    static void WriteVariant(TStream* stream, const Variant& value);
    // Null leaves value as it was; other types take their type from the value's tag, so an ansi text comes
    // back as a wide text (varOleStr). Truncated or malformed records raise EReadError.
    static void ReadVariant(TStream* stream, Variant& value);
};

} // namespace zf
