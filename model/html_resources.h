#pragma once
// A list of named binary resources (a name, an extension and the bytes), as pages and pictures gather
// the pictures they carry.

#include <string>

#include "framework/xom_class.h"

namespace zf {

class TMemoryStream;

class THTMLResource : public TXOMObject {
    ZF_CLASS(THTMLResource, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& Extension() const { return FExtension; }
    void SetExtension(const std::string& value) { FExtension = value; }
    // Owned; empty until bytes are copied in.
    TMemoryStream* Stream() const { return FStream; }

private:
    std::string FExtension;
    TMemoryStream* FStream = nullptr;
};

class THTMLResources : public TXOMClass {
    ZF_CLASS(THTMLResources, TXOMClass)
public:
    explicit THTMLResources(TPersistent* owner = nullptr, const std::string& name = "");
    THTMLResource* Items(int index) const override;
    THTMLResource* Add() override;
};

} // namespace zf
