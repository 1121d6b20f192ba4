/*
 * Checks SmartAssign on small fixture classes whose published properties span an integer, a float,
 * a string, an enum, a boolean, an object and an event. The ZF_PUBLISHED blocks tie each property
 * name to a getter and setter, and the test reads the results back through the same getters. The
 * set of type kinds passed in decides what is copied, so one source is copied first with nearly
 * all kinds and then with two. A class outside TPersistent follows.
 */
#include "imaging/smart_assign.h"

#include <gtest/gtest.h>

#include "rtl/enum_info.h"

namespace zf {

enum TTestShape { tsBox, tsRound, tsStar };
ZF_ENUM_NAMES(TTestShape, "tsBox", "tsRound", "tsStar")

class TTestSettings : public TPersistent {
    ZF_CLASS(TTestSettings, TPersistent)
public:
    int Level() const { return FLevel; }
    void SetLevel(int value) { FLevel = value; }
    void Assign(TPersistent* Source) override {
        if (auto* s = dynamic_cast<TTestSettings*>(Source))
            FLevel = s->FLevel;
        else
            TPersistent::Assign(Source);
    }

private:
    int FLevel = 0;
};

class TTestKernel : public TPersistent {
    ZF_CLASS(TTestKernel, TPersistent)
public:
    // The kernel owns its settings from construction to destruction, so the pointer stays the same
    // for its whole life.
    TTestKernel() : FSettings(Create<TTestSettings>()) {}
    ~TTestKernel() override { FSettings->Free(); }
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    float Radius() const { return FRadius; }
    void SetRadius(float value) { FRadius = value; }
    std::string Name() const { return FName; }
    void SetName(const std::string& value) { FName = value; }
    TTestShape Shape() const { return FShape; }
    void SetShape(TTestShape value) { FShape = value; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool value) { FWrap = value; }
    TTestSettings* Settings() const { return FSettings; }
    // Copies the contents of value into the owned object. Storing the pointer instead would leave
    // two kernels freeing the same settings.
    void SetSettings(TTestSettings* value) { FSettings->Assign(value); }
    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

private:
    int FWidth = 0;
    float FRadius = 0;
    std::string FName;
    TTestShape FShape = tsBox;
    bool FWrap = false;
    TTestSettings* FSettings;
    TNotifyEvent FOnChange;
};

// Objects that are no persistents publish properties too (the image adjustments).
class TTestPlain : public TObject {
    ZF_CLASS(TTestPlain, TObject)
public:
    int Level() const { return FLevel; }
    void SetLevel(int value) { FLevel = value; }

private:
    int FLevel = 0;
};

ZF_PUBLISHED(TTestPlain) {
    c.Property("Level", &TTestPlain::Level, &TTestPlain::SetLevel);
}

ZF_PUBLISHED(TTestSettings) {
    c.Property("Level", &TTestSettings::Level, &TTestSettings::SetLevel);
}
ZF_PUBLISHED(TTestKernel) {
    using T = TTestKernel;
    c.Property("Width", &T::Width, &T::SetWidth);
    c.Property("Radius", &T::Radius, &T::SetRadius);
    c.Property("Name", &T::Name, &T::SetName);
    c.Property("Shape", &T::Shape, &T::SetShape);
    c.Property("Wrap", &T::Wrap, &T::SetWrap);
    c.Property("Settings", &T::Settings, &T::SetSettings);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}

namespace {

// Walks the ordinals from tkUnknown to tkPointer, so a kind declared outside that span would be
// missing from the set.
TTypeKinds AllBut(TTypeKind excluded) {
    TTypeKinds kinds;
    for (int k = tkUnknown; k <= tkPointer; ++k)
        if (k != excluded) kinds.Include(TTypeKind(k));
    return kinds;
}

TEST(SmartAssign, CopiesPublishedPropertiesOfTheChosenKinds) {
    auto source = MakeOwned<TTestKernel>();
    source->SetWidth(7);
    source->SetRadius(2.5f);
    source->SetName("Lanczos");
    source->SetShape(tsStar);
    source->SetWrap(true);
    source->Settings()->SetLevel(3);
    // An empty handler is enough: it makes the source's event non-empty, so an event copied by
    // mistake would show in dest.
    source->SetOnChange([](TObject*) {});
    TTestSettings* settings;
    {
        // dest dies at the end of this block while source lives on, so settings shared by both
        // would be freed twice.
        auto dest = MakeOwned<TTestKernel>();
        settings = dest->Settings();
        SmartAssign(source.get(), dest.get(), AllBut(tkMethod));
        EXPECT_EQ(dest->Width(), 7);
        EXPECT_EQ(dest->Radius(), 2.5f);
        EXPECT_EQ(dest->Name(), "Lanczos");
        EXPECT_EQ(dest->Shape(), tsStar);
        EXPECT_TRUE(dest->Wrap());
        EXPECT_EQ(dest->Settings(), settings); // assigned into, not replaced
        EXPECT_EQ(dest->Settings()->Level(), 3);
        EXPECT_FALSE(dest->OnChange()); // methods were not asked for
    }
    auto partial = MakeOwned<TTestKernel>();
    // The nested Level is an integer too, but it is reached only through the Settings property,
    // whose kind is not in the set: it stays 0 although the source has 3.
    SmartAssign(source.get(), partial.get(), TTypeKinds{tkInteger, tkFloat});
    EXPECT_EQ(partial->Width(), 7);
    EXPECT_EQ(partial->Radius(), 2.5f);
    EXPECT_EQ(partial->Name(), "");
    EXPECT_EQ(partial->Shape(), tsBox);
    EXPECT_EQ(partial->Settings()->Level(), 0);

    auto plain = MakeOwned<TTestPlain>(), other = MakeOwned<TTestPlain>();
    plain->SetLevel(9);
    SmartAssign(plain.get(), other.get(), TTypeKinds{tkInteger});
    EXPECT_EQ(other->Level(), 9);
}

} // namespace
} // namespace zf
