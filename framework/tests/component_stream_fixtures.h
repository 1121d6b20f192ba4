#pragma once
// Classes streamed by the component stream tests, and byte helpers.

#include <string>

#include "rtl/collection.h"
#include "rtl/component.h"
#include "rtl/memory_stream.h"
#include "rtl/variant.h"

namespace zf {

enum TStreamAlign { saLeft, saRight, saCenter };
ZF_ENUM_NAMES(TStreamAlign, "saLeft", "saRight", "saCenter")
enum TStreamStyle { ssBold, ssItalic, ssUnderline, ssStrike };
ZF_ENUM_NAMES(TStreamStyle, "ssBold", "ssItalic", "ssUnderline", "ssStrike")
using TStreamStyles = Set<TStreamStyle>;

class TStreamTestItem : public TCollectionItem {
    ZF_CLASS(TStreamTestItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    std::string Caption;
    int Value = 0;
};

// A persistent sub-object, streamed in place as "Sub.Width", "Sub.Ratio".
class TStreamTestSub : public TPersistent {
    ZF_CLASS(TStreamTestSub, TPersistent)
public:
    int Width = 0;
    double Ratio = 0;
    void Assign(TPersistent* source) override;
};

// Everything the stream writes: integers, floats, enumeration, set, boolean, texts, variant, a sub-object
// and a collection.
class TStreamTestRoot : public TComponent {
    ZF_CLASS(TStreamTestRoot, TComponent)
public:
    explicit TStreamTestRoot(TComponent* owner = nullptr);
    ~TStreamTestRoot() override;

    int Count = 0;
    int64_t Big = 0;
    double Ratio = 0;        // no default: always written
    float Scale = 1;         // default 1
    long double Precise = 0; // default 0
    int Color = 0;           // type "TStreamColor", for identifier mappings
    TStreamAlign Align = saLeft;
    TStreamStyles Style;
    bool Enabled = true;
    char Letter = 'a';
    std::string Caption;
    std::string Title; // wide text
    Variant Data;
    TComponent* Link = nullptr; // a reference, written by name
    TStreamTestSub* Sub() const { return FSub; }
    void SetSub(TStreamTestSub* value) { FSub->Assign(value); }
    TCollection* Items() const { return FItems; }
    void SetItems(TCollection* value) { FItems->Assign(value); }
    int LoadedCalls = 0;
    bool WasLoadingInLoaded = false;

    TStreamTestItem* AddItem(const std::string& caption, int value);
    void Loaded() override;

private:
    TStreamTestSub* FSub;
    TCollection* FItems;
};

// The same class in a "newer" version with one property more, and in an "older" one with a read-only one.
class TStreamTestRootV2 : public TStreamTestRoot {
    ZF_CLASS(TStreamTestRootV2, TStreamTestRoot)
public:
    using TStreamTestRoot::TStreamTestRoot;
    int Extra = 0;
};

// Publishes a property without a write access.
class TReadOnlyRoot : public TComponent {
    ZF_CLASS(TReadOnlyRoot, TComponent)
public:
    using TComponent::TComponent;
    int Count = 0;
    int Version() const { return 7; }
};

// A persistent sub-object with a defined property of its own, written as "Sub.Extra".
class TDefinedSub : public TPersistent {
    ZF_CLASS(TDefinedSub, TPersistent)
public:
    std::string Extra;

protected:
    void DefineProperties(TFiler* filer) override;
};

// Carries a plain and a binary defined property besides its published ones.
class TDefinedPropsRoot : public TComponent {
    ZF_CLASS(TDefinedPropsRoot, TComponent)
public:
    using TComponent::TComponent;
    int Count = 0;
    std::string Note; // defined as "Note" (a plain text value)
    std::string Blob; // defined as "Blob" (binary)
    bool FailNote = false;
    bool FailBlob = false;
    TDefinedSub* Sub() const { return FSub.get(); }
    void SetSub(TDefinedSub* value) { FSub->Extra = value->Extra; }

protected:
    void DefineProperties(TFiler* filer) override;

private:
    Owned<TDefinedSub> FSub = MakeOwned<TDefinedSub>();
};

// Integers of every width, a sub-component without a setter.
class TNumbersRoot : public TComponent {
    ZF_CLASS(TNumbersRoot, TComponent)
public:
    explicit TNumbersRoot(TComponent* owner = nullptr);
    uint64_t Q = 0;
    uint32_t L = 0;
    int8_t S8 = 0;
    char16_t W = u'a';
    TStreamTestRoot* Inner() const { return FInner; }

private:
    TStreamTestRoot* FInner; // owned as a component, marked as a sub-component
};

// Byte helpers.
std::string Hex(const std::string& bytes);
std::string Unhex(const std::string& hex);
std::string StreamBytes(TStream* stream);
Owned<TMemoryStream> StreamOf(const std::string& bytes);
std::string SaveBinary(TComponent* root);

} // namespace zf
