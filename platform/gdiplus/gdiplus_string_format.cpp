// String formats: the layout settings DrawString, MeasureCharacterRanges and AddPathString read.

#include "platform/gdiplus/gdiplus_objects.h"

namespace zf {

// GDI+ measures at most this many character ranges in one call.
static constexpr INT kMaxCharacterRanges = 32;

// The layout compares alignments against named values and lets others fall through, so the setters
// refuse any value outside these three.
static bool IsAlignment(StringAlignment align) {
    return align == StringAlignmentNear || align == StringAlignmentCenter || align == StringAlignmentFar;
}

// The caller owns the new object and releases it with GdipDeleteStringFormat. Settings not passed
// here keep the GpStringFormat defaults, the same ones LayOutText uses when it gets no format.
GpStatus GdipCreateStringFormat(INT formatAttributes, uint16_t language, GpStringFormat** format) {
    if (!format) return InvalidParameter;
    auto* created = new GpStringFormat;
    created->FFlags = formatAttributes;
    created->FLanguage = language;
    *format = created;
    return Ok;
}

GpStatus GdipDeleteStringFormat(GpStringFormat* format) {
    if (!format) return InvalidParameter;
    delete format;
    return Ok;
}

GpStatus GdipSetStringFormatFlags(GpStringFormat* format, INT flags) {
    if (!format) return InvalidParameter;
    // Replaces the whole set: to add one flag, read the old value first and combine the two.
    format->FFlags = flags;
    return Ok;
}

GpStatus GdipGetStringFormatFlags(GpStringFormat* format, INT* flags) {
    if (!format || !flags) return InvalidParameter;
    *flags = format->FFlags;
    return Ok;
}

// Near and Far follow the reading direction: with StringFormatFlagsDirectionRightToLeft set, Near
// puts lines at the right edge.
GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
    if (!format || !IsAlignment(align)) return InvalidParameter;
    format->FAlign = align;
    return Ok;
}

GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
    if (!format || !IsAlignment(align)) return InvalidParameter;
    format->FLineAlign = align;
    return Ok;
}

GpStatus GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming) {
    // The setting takes effect only when the layout rectangle has a positive width.
    if (!format || trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath)
        return InvalidParameter;
    format->FTrimming = trimming;
    return Ok;
}

GpStatus GdipSetStringFormatMeasurableCharacterRanges(GpStringFormat* format, INT rangeCount,
                                                      const CharacterRange* ranges) {
    if (!format || rangeCount < 0 || (rangeCount > 0 && !ranges)) return InvalidParameter;
    // 32 ranges pass and 33 return ValueOverflow, with the earlier list left as it was.
    if (rangeCount > kMaxCharacterRanges) return ValueOverflow;
    // The ranges are copied, and a count of zero clears the list. Their positions are checked only
    // in GdipMeasureCharacterRanges, where the text is known.
    format->FRanges.assign(ranges, ranges + rangeCount);
    return Ok;
}

GpStatus GdipGetStringFormatMeasurableCharacterRangeCount(GpStringFormat* format, INT* count) {
    if (!format || !count) return InvalidParameter;
    *count = INT(format->FRanges.size());
    return Ok;
}

} // namespace zf
