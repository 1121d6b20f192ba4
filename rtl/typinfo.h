#pragma once
// Published-property information: one table per class, read by component streaming, the property
// engine, animations and scripts. Values are reached by name through the accessors below.

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/enum_info.h"

namespace zf {

class TObject;
class Variant;
struct TClassInfo;
using TClass = const TClassInfo*;

// Numbered as the original runtime numbers them (streams and scripts see these numbers).
enum TTypeKind {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkSet, tkMethod, tkSString, tkLString,
    tkAString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkClass, tkObject, tkWChar,
    tkBool, tkInt64, tkQWord, tkDynArray, tkInterfaceRaw, tkProcVar, tkUString, tkUChar, tkHelper,
    tkFile, tkClassRef, tkPointer
};
ZF_ENUM_NAMES(TTypeKind, "tkUnknown", "tkInteger", "tkChar", "tkEnumeration", "tkFloat", "tkSet", "tkMethod",
              "tkSString", "tkLString", "tkAString", "tkWString", "tkVariant", "tkArray", "tkRecord",
              "tkInterface", "tkClass", "tkObject", "tkWChar", "tkBool", "tkInt64", "tkQWord", "tkDynArray",
              "tkInterfaceRaw", "tkProcVar", "tkUString", "tkUChar", "tkHelper", "tkFile", "tkClassRef",
              "tkPointer")

enum TOrdType { otSByte, otUByte, otSWord, otUWord, otSLong, otULong, otSQWord, otUQWord };
ZF_ENUM_NAMES(TOrdType, "otSByte", "otUByte", "otSWord", "otUWord", "otSLong", "otULong", "otSQWord", "otUQWord")

enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };
ZF_ENUM_NAMES(TFloatType, "ftSingle", "ftDouble", "ftExtended", "ftComp", "ftCurr")

// Value groups by kind: ordinal (integer, char, enumeration, set, bool, int64, qword: GetOrd/SetOrd,
// sets as bit masks), float (GetFloat/SetFloat), text (GetStr/SetStr, UTF-8), class (GetObject/SetObject),
// variant, method (the handler as std::any holding the event's std::function).
struct TPropInfo {
    std::string Name;
    TTypeKind Kind = tkUnknown;
    std::string TypeName;
    TOrdType OrdType = otSLong;
    TFloatType FloatType = ftDouble;
    const TEnumTypeInfo* EnumType = nullptr; // enumeration and bool values; the element type of a set
    TClass PropClass = nullptr;              // the declared class of a class-type property
    TClass DeclaringClass = nullptr;
    // Ordinal default, or for floats the bit pattern of the default as a single; none: always stored.
    std::optional<int64_t> Default;

    std::function<int64_t(const TObject*)> GetOrd;
    std::function<void(TObject*, int64_t)> SetOrd;
    std::function<long double(const TObject*)> GetFloat;
    std::function<void(TObject*, long double)> SetFloat;
    std::function<std::string(const TObject*)> GetStr;
    std::function<void(TObject*, const std::string&)> SetStr;
    std::function<TObject*(const TObject*)> GetObject;
    std::function<void(TObject*, TObject*)> SetObject;
    std::function<void(const TObject*, Variant&)> GetVariant;
    std::function<void(TObject*, const Variant&)> SetVariant;
    std::function<std::any(const TObject*)> GetMethod;
    std::function<void(TObject*, const std::any&)> SetMethod;
    std::function<bool(const TObject*)> Stored; // empty: always stored

    bool IsOrdinal() const;
    bool IsText() const;
    bool Writable() const;
};

using PPropInfo = const TPropInfo*;
using TPropList = std::vector<PPropInfo>;

// Look-ups; names compare ignoring case. GetPropInfo returns nullptr for an unknown name.
PPropInfo GetPropInfo(TClass cls, std::string_view name);
PPropInfo GetPropInfo(const TObject* obj, std::string_view name);
// All published properties of a class, inherited first, in declaration order.
const TPropList& GetPropList(TClass cls);
bool IsPublishedProp(const TObject* obj, std::string_view name);
bool IsStoredProp(const TObject* obj, PPropInfo prop);
// The float default of a property (from its single-precision bit pattern); none when it declares none.
std::optional<float> FloatDefault(PPropInfo prop);
TTypeKind PropType(const TObject* obj, std::string_view name);

// Get and set by name or by info. Each raises EPropertyError for an unknown name ("Unknown property: "x"")
// and for a kind that does not fit the accessor.
int64_t GetOrdProp(const TObject* obj, PPropInfo prop);
int64_t GetOrdProp(const TObject* obj, std::string_view name);
void SetOrdProp(TObject* obj, PPropInfo prop, int64_t value);
void SetOrdProp(TObject* obj, std::string_view name, int64_t value);
long double GetFloatProp(const TObject* obj, PPropInfo prop);
long double GetFloatProp(const TObject* obj, std::string_view name);
void SetFloatProp(TObject* obj, PPropInfo prop, long double value);
void SetFloatProp(TObject* obj, std::string_view name, long double value);
std::string GetStrProp(const TObject* obj, PPropInfo prop);
std::string GetStrProp(const TObject* obj, std::string_view name);
void SetStrProp(TObject* obj, PPropInfo prop, const std::string& value);
void SetStrProp(TObject* obj, std::string_view name, const std::string& value);
TObject* GetObjectProp(const TObject* obj, PPropInfo prop);
TObject* GetObjectProp(const TObject* obj, std::string_view name);
void SetObjectProp(TObject* obj, PPropInfo prop, TObject* value);
void SetObjectProp(TObject* obj, std::string_view name, TObject* value);
std::any GetMethodProp(const TObject* obj, PPropInfo prop);
void SetMethodProp(TObject* obj, PPropInfo prop, const std::any& value);
void GetVariantProp(const TObject* obj, PPropInfo prop, Variant& value);
void SetVariantProp(TObject* obj, PPropInfo prop, const Variant& value);

// Enumerations and sets by their names; a set's text is "[a,b]" as the original writes it.
std::string GetEnumProp(const TObject* obj, std::string_view name);
void SetEnumProp(TObject* obj, std::string_view name, std::string_view value);
std::string SetToString(PPropInfo prop, int64_t bits, bool brackets = true);
int64_t StringToSet(PPropInfo prop, std::string_view text);
std::string GetSetProp(const TObject* obj, std::string_view name, bool brackets = true);
void SetSetProp(TObject* obj, std::string_view name, std::string_view value);

} // namespace zf
