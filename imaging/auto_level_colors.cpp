/*
 * Looks up and edits per-colour levels by scanning the list from the front, so AddColor updates
 * the entry that LevelOf will later read.
 */
#include "imaging/auto_level_colors.h"

namespace zf {

ZF_PUBLISHED(TAutoLevelColorValue) {
    c.Property("Level", &TAutoLevelColorValue::Level, &TAutoLevelColorValue::SetLevel).Default(0);
    c.Property("Color", &TAutoLevelColorValue::Color, &TAutoLevelColorValue::SetColor).Default(alcRed);
}
ZF_IMPLEMENT_CLASS(TAutoLevelColorValues)

TAutoLevelColorValues::TAutoLevelColorValues(TPersistent* owner, const std::string& name)
    : TXOMClass(TAutoLevelColorValue::StaticClass(), owner, name) {}

// With duplicate colours the lowest index wins; later ones are ignored.
TAutoLevelColorValue* TAutoLevelColorValues::FindColor(TAutoLevelColor Color) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Color() == Color) return Items(i);
    return nullptr;
}

TAutoLevelColorValue* TAutoLevelColorValues::AddColor(TAutoLevelColor Color, int32_t Level) {
    TAutoLevelColorValue* value = FindColor(Color);
    if (!value) value = static_cast<TAutoLevelColorValue*>(Add());
    value->SetLevel(Level);
    // Needed for a newly added entry, which starts out as alcRed.
    value->SetColor(Color);
    return value;
}

// True for no entries and equally for entries all at 0.
bool TAutoLevelColorValues::Empty() const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Level() != 0) return false;
    return true;
}

int32_t TAutoLevelColorValues::LevelOf(TAutoLevelColor Color, int32_t fallback) const {
    TAutoLevelColorValue* value = FindColor(Color);
    // A stored level of 0 is returned as 0, not replaced by fallback.
    return value ? value->Level() : fallback;
}

} // namespace zf
