#pragma once
// Per-colour level values (red, green, blue) as a list: the colour balance of the image adjustments and the
// settings of the camera RAW conversion.

#include "framework/xom_class.h"
#include "framework/xom_object.h"

namespace zf {

enum TAutoLevelColor { alcRed, alcGreen, alcBlue };
ZF_ENUM_NAMES(TAutoLevelColor, "alcRed", "alcGreen", "alcBlue")

class TAutoLevelColorValue : public TXOMObject {
    ZF_CLASS(TAutoLevelColorValue, TXOMObject)
public:
    explicit TAutoLevelColorValue(TCollection* collection = nullptr) : TXOMObject(collection) {}
    // A percentage, as a rule -100..100.
    int32_t Level() const { return FLevel; }
    void SetLevel(int32_t value) { FLevel = value; }
    TAutoLevelColor Color() const { return FColor; }
    void SetColor(TAutoLevelColor value) { FColor = value; }

private:
    int32_t FLevel = 0;
    TAutoLevelColor FColor = alcRed;
};

class TAutoLevelColorValues : public TXOMClass {
    ZF_CLASS(TAutoLevelColorValues, TXOMClass)
public:
    explicit TAutoLevelColorValues(TPersistent* owner = nullptr, const std::string& name = "");
    TAutoLevelColorValue* Items(int index) const override { return static_cast<TAutoLevelColorValue*>(TXOMClass::Items(index)); }
    // The colour's value (appended when missing) set to Level.
    TAutoLevelColorValue* AddColor(TAutoLevelColor Color, int32_t Level);
    TAutoLevelColorValue* FindColor(TAutoLevelColor Color) const;
    // No value with a Level other than 0.
    bool Empty() const;
    // The colour's level, or fallback when the colour has no value.
    int32_t LevelOf(TAutoLevelColor Color, int32_t fallback = 0) const;
};

} // namespace zf
