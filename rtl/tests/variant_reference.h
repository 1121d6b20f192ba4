#pragma once
// Printing shared by the variant and property-value tests: a variant as "Type:text" and an exception as
// "Class: message", the same way in the reference programs (PascalHelpers) and here.

#include <string>

#include "rtl/variant.h"
#include "testkit/reference_table.h"

namespace zf::varianttest {

inline const char* const PascalHelpers = R"(
function Err(E: Exception): string;
begin
  Result := E.ClassName + ': ' + E.Message;
end;

function D(const v: Variant): string;
begin
  try
    Result := VarTypeAsText(VarType(v)) + ':' + VarToStr(v);
  except
    on E: Exception do Result := Err(E);
  end;
end;
)";

inline std::string Err(const Exception& e) {
    return testkit::ErrorText(e);
}

inline std::string D(const Variant& v) {
    return testkit::Guard([&] { return VarTypeAsText(VarType(v)) + ":" + VarToStr(v); });
}

} // namespace zf::varianttest
