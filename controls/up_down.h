#pragma once
// TvxUpDown: a narrow pair of triangle buttons, one above the other, that steps a number up to Max or down
// to Min by Increment and reports each step. It holds the number and shows no text.

#include "vector/scene/background.h"

namespace zf {

class TvxMacPath;

class TvxUpDown : public TvxLayout {
    ZF_CLASS(TvxUpDown, TvxLayout)
public:
    explicit TvxUpDown(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;

    virtual void Up();
    virtual void Down();
    virtual void DoChange();

    float Min() const { return FMin; }
    void SetMin(float Value) { FMin = Value; }
    float Max() const { return FMax; }
    void SetMax(float Value) { FMax = Value; }
    float Increment() const { return FIncrement; }
    // Stores the absolute value; 0 becomes 1.
    void SetIncrement(float Value);
    float Value() const { return FValue; }
    // Stored as given: no limits, no event.
    void SetValue(float Value) { FValue = Value; }
    TvxMacPath* UpArrow() const { return FUpArrow; }
    TvxMacPath* DownArrow() const { return FDownArrow; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    TvxMacPath* FUpArrow = nullptr;   // owned
    TvxMacPath* FDownArrow = nullptr; // owned
    float FIncrement = 1;
    float FMax = 10;
    float FMin = 0;
    TNotifyEvent FOnChange;
    float FValue = 0;
};

} // namespace zf
