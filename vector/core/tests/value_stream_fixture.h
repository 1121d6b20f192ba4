#pragma once
// Streams one persistent value as the "Value" property of a small host component, through the binary
// component stream and its text form.

#include <string>

#include "rtl/component.h"

namespace zf {

class TvxValueHost : public TComponent {
    ZF_CLASS(TvxValueHost, TComponent)
public:
    explicit TvxValueHost(TComponent* owner = nullptr) : TComponent(owner) {}
    TPersistent* Value() const { return FValue; }
    void SetValue(TPersistent* value) { FValue->Assign(value); }
    TPersistent* FValue = nullptr; // not owned
};

// Counts the change notifications of a value.
struct TChangeCount {
    int Count = 0;
    TNotifyEvent Handler() {
        return [this](TObject*) { ++Count; };
    }
};

// The component text of a host, and reading such text into one.
std::string HostText(TvxValueHost* host);
void ReadHostText(const std::string& text, TvxValueHost* host);
// The component text of a host named "Host" holding value.
std::string ValueText(TPersistent* value);
// Reads component text (as ValueText writes it) into value.
void ReadValueText(const std::string& text, TPersistent* value);
// Writes source and reads the text back into target.
void CopyThroughText(TPersistent* source, TPersistent* target);

} // namespace zf
