#pragma once
// Publishing helpers the control families share.

#include "vector/scene/control.h"

namespace zf {

// "BindingSource" as a component reference property of a control class.
template <class C> void PublishBindingSource(TClassBuilder<C>& c) {
    c.Property("BindingSource", [](const C& o) -> TComponent* { return o.BindingSource(); },
               [](C& o, TComponent* v) { o.SetBindingSource(As<TvxControl>(v)); });
}

// Round half to even, as the kit rounds everywhere.
float RoundEven(float Value);

} // namespace zf
