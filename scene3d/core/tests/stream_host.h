#pragma once
// A component that publishes one of each of the kit's value objects, and the component text of it, so tests
// see what a stream holds and read texts back.

#include <string>

#include "rtl/component.h"
#include "scene3d/core/value_types.h"

namespace zf {

class TdxStreamHost : public TComponent {
    ZF_CLASS(TdxStreamHost, TComponent)
public:
    explicit TdxStreamHost(TComponent* AOwner = nullptr);
    ~TdxStreamHost() override;

    TdxPosition* Position() const { return FPosition; }
    TdxPosition* Scale() const { return FScale; }
    TdxBounds* Margins() const { return FMargins; }
    TdxBitmapRect* BitmapRect() const { return FBitmapRect; }
    TPersistent* Extra() const { return FExtra; }
    void SetPosition(TdxPosition* Value) { FPosition->Assign(Value); }
    void SetScale(TdxPosition* Value) { FScale->Assign(Value); }
    void SetMargins(TdxBounds* Value) { FMargins->Assign(Value); }
    void SetBitmapRect(TdxBitmapRect* Value) { FBitmapRect->Assign(Value); }
    void SetExtra(TPersistent* Value) { FExtra->Assign(Value); }
    // A further value object to stream (not owned).
    void SetExtraObject(TPersistent* Value) { FExtra = Value; }

private:
    TdxPosition* FPosition;
    TdxPosition* FScale;
    TdxBounds* FMargins;
    TdxBitmapRect* FBitmapRect;
    TPersistent* FExtra = nullptr;
};

// The component text of a component (its binary stream converted to text).
std::string ComponentTextOf(TComponent* AComponent);
// Reads component text into an existing component.
void ReadComponentText(const std::string& AText, TComponent* AComponent);
// The binary stream of component text.
std::string BinaryOfText(const std::string& AText);

} // namespace zf
