#pragma once
// Shared by the variant implementation files only: raw access to a Variant's storage and the runtime's
// per-type conversions (each raises EVariantError "Invalid variant type cast" for a value that does not
// convert, Null included; the Null rules of assignments are applied by the callers).

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "rtl/variant.h"

namespace zf {

// The bounds of an array's dimensions, first dimension first; up to two are kept in place, so making the
// usual array allocates nothing for them.
class TVarArrayBounds {
public:
    TVarArrayBounds() = default;
    TVarArrayBounds(std::span<const TVarArrayBound> bounds) {
        if (bounds.size() > FInline.size()) FHeap.assign(bounds.begin(), bounds.end());
        else std::copy(bounds.begin(), bounds.end(), FInline.begin());
        FCount = bounds.size();
    }
    TVarArrayBounds(const TVarArrayBounds& other) : TVarArrayBounds(std::span<const TVarArrayBound>(other)) {}
    TVarArrayBounds& operator=(const TVarArrayBounds& other) {
        if (this != &other) *this = TVarArrayBounds(other);
        return *this;
    }
    TVarArrayBounds(TVarArrayBounds&&) noexcept = default;
    TVarArrayBounds& operator=(TVarArrayBounds&&) noexcept = default;

    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    TVarArrayBound* begin() { return FCount > FInline.size() ? FHeap.data() : FInline.data(); }
    const TVarArrayBound* begin() const { return FCount > FInline.size() ? FHeap.data() : FInline.data(); }
    TVarArrayBound* end() { return begin() + FCount; }
    const TVarArrayBound* end() const { return begin() + FCount; }
    TVarArrayBound& operator[](size_t i) { return begin()[i]; }
    const TVarArrayBound& operator[](size_t i) const { return begin()[i]; }
    TVarArrayBound& back() { return begin()[FCount - 1]; }
    operator std::span<const TVarArrayBound>() const { return {begin(), FCount}; }

private:
    std::array<TVarArrayBound, 2> FInline{};
    std::vector<TVarArrayBound> FHeap;
    size_t FCount = 0;
};

struct Variant::TArrayData {
    TVarType ElementType = varVariant;
    TVarArrayBounds Bounds;
    std::vector<Variant> Elements;      // the first index runs fastest
};

struct VariantAccess {
    static int64_t Int(const Variant& v) { return v.FInt; }
    static uint64_t UInt(const Variant& v) { return v.FUInt; }
    static double Dbl(const Variant& v) { return v.FDouble; }
    static float Sgl(const Variant& v) { return v.FSingle; }
    static bool Bool(const Variant& v) { return v.FBool; }
    static const std::string& Str(const Variant& v) { return v.FStr; }
    static std::string& MutableStr(Variant& v) { return v.FStr; }
    static void SetInt(Variant& v, int64_t value) { v.FInt = value; }
    static const Variant::TArrayData* Array(const Variant& v) { return v.FArray.get(); }
    // The array for writing; copied first when other variants share it.
    static Variant::TArrayData& MutableArray(Variant& v);
    static Variant MakeArray(TVarType elementType, std::vector<TVarArrayBound> bounds);
    // A one-dimensional varVariant array taking `elements` as they are (checked by the caller).
    static Variant MakeArray(TVarArrayBound bound, std::vector<Variant>&& elements);

    static Variant OfType(TVarType type) {
        Variant v;
        v.FType = type;
        return v;
    }
    static Variant Currency(int64_t scaled) {
        Variant v = OfType(varCurrency);
        v.FInt = scaled;
        return v;
    }
    static Variant Date(TDateTime value) {
        Variant v = OfType(varDate);
        v.FDouble = value;
        return v;
    }
};

inline bool IsTextType(TVarType t) {
    return t == varString || t == varOleStr || t == varUString;
}

// Raises EVariantError "Invalid variant type cast": a value that does not convert.
[[noreturn]] void VariantTypeMismatch();

// The ordinal of a value for the integer targets, before narrowing to the target's width (Int64 for all
// signed targets; QWord text is parsed as unsigned).
int64_t VariantToInt64(const Variant& v);
uint64_t VariantToQWord(const Variant& v);
inline int32_t VariantToLongInt(const Variant& v) {
    return static_cast<int32_t>(VariantToInt64(v));
}
double VariantToDouble(const Variant& v);
float VariantToSingle(const Variant& v);
int64_t VariantToCurrency(const Variant& v); // scaled by 10 000
TDateTime VariantToDate(const Variant& v);
bool VariantToBoolean(const Variant& v);
std::string VariantToText(const Variant& v);

} // namespace zf
