#pragma once
// The declared types of script variables. Every value is a Variant; a typed variable converts what is
// stored in it (an Integer wraps to 32 bits, a Single rounds), so reads need no conversion.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "platform/script/lexer.h"
#include "rtl/variant.h"

namespace zf::script {

enum class TTypeKind : uint8_t {
    Variant,
    Integer,
    Int64,
    Byte,
    Word,
    ShortInt,
    SmallInt,
    Cardinal,
    Double,
    Single,
    Currency,
    DateTime,
    Boolean,
    String,
    WideString,
    UnicodeString,
    Char,
    Array, // a variant array (dynamic `array of T` or `array[lo..hi] of T`)
    Object, // an object reference of a bound class (ClassName); nil to start with
    Record, // a variant array of the fields, in declaration order (Info->Fields)
    Set,    // a variant array of the members
};

struct TExpr;
struct TTypeRef;

inline bool IsIntegerType(TTypeKind k) {
    switch (k) {
    case TTypeKind::Integer: case TTypeKind::Int64: case TTypeKind::Byte: case TTypeKind::Word:
    case TTypeKind::ShortInt: case TTypeKind::SmallInt: case TTypeKind::Cardinal:
        return true;
    default: return false;
    }
}

struct TTypeRef {
    TTypeKind Kind = TTypeKind::Variant;
    TTypeKind Element = TTypeKind::Variant; // Array
    bool Static = false;                   // Array with bounds
    int Low = 0, High = -1;                // static bounds
    std::string ClassName;                 // Object: the class as written; before resolving, any type name
    TSourcePos Pos;                        // where the type is named
    std::shared_ptr<struct TTypeInfo> Info; // records, enumerations, subranges, arrays of other than scalars
    bool Named = false;                    // a name the resolver still has to look up
};

struct TRecordField {
    std::string Name;
    TTypeRef Type;
};

// What a TTypeRef cannot hold in itself.
struct TTypeInfo {
    std::vector<TRecordField> Fields;        // Record
    std::vector<std::string> EnumNames;      // an enumeration: its values 0..n-1
    bool HasBounds = false;                  // an ordinal with bounds (enumeration, subrange)
    int64_t LowBound = 0, HighBound = 0;
    // Static arrays: the bounds of each dimension as written (constant expressions), then resolved.
    std::vector<std::shared_ptr<TExpr>> BoundExprs; // low, high, low, high, ...
    std::vector<int> Bounds;
    std::shared_ptr<TTypeRef> ElementType;   // an array's element when it is not a scalar
    std::shared_ptr<TExpr> LowExpr, HighExpr; // a subrange as written
};

inline TTypeRef ScalarType(TTypeKind kind) {
    TTypeRef t;
    t.Kind = kind;
    return t;
}

// The type of a type name (Integer, LongInt, string, Variant, ...); false when it names none.
bool FindTypeName(std::string_view lowerName, TTypeKind& kind);

// The value a variable of the type starts with.
Variant DefaultValue(const TTypeRef& type);

// Stores `value` into a variable of the type, converting it as an assignment does.
void StoreTyped(Variant& target, const TTypeRef& type, const Variant& value);
void StoreTyped(Variant& target, const TTypeRef& type, Variant&& value);

// The value converted to a scalar type (a typecast or a store).
Variant ConvertTo(TTypeKind kind, const Variant& value);

// The variant type code a scalar type stores (varVariant for Variant and arrays).
TVarType StoredVarType(TTypeKind kind);

// Bounds of an ordinal type for High and Low; false for other types.
bool OrdinalBounds(TTypeKind kind, int64_t& low, int64_t& high);

} // namespace zf::script
