#include "layout/bitmap/bitmap_font.h"

#include <mutex>

#include "rtl/exceptions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TBitmapFont32)

namespace {

// Held in a function so that a font class may install itself while the program's statics are made.
std::mutex& FactoryLock() {
    static std::mutex lock;
    return lock;
}
TBitmapFont32Factory& Factory() {
    static TBitmapFont32Factory factory;
    return factory;
}

} // namespace

void SetBitmapFont32Factory(TBitmapFont32Factory Value) {
    std::lock_guard<std::mutex> guard(FactoryLock());
    Factory() = std::move(Value);
}

TBitmapFont32* NewBitmapFont32() {
    TBitmapFont32Factory factory;
    {
        std::lock_guard<std::mutex> guard(FactoryLock());
        factory = Factory();
    }
    if (!factory) throw ENotImplemented("Layout bitmaps have no text font: none is installed");
    return factory();
}

} // namespace zf
