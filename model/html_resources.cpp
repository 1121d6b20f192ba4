#include "model/html_resources.h"

#include "rtl/memory_stream.h"

namespace zf {

ZF_PUBLISHED(THTMLResource) {
    c.Property("Extension", &THTMLResource::Extension, &THTMLResource::SetExtension);
}
ZF_IMPLEMENT_CLASS(THTMLResources)

void THTMLResource::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FStream = Create<TMemoryStream>();
}

void THTMLResource::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FStream);
}

THTMLResources::THTMLResources(TPersistent* owner, const std::string& name)
    : TXOMClass(THTMLResource::StaticClass(), owner, name) {}

THTMLResource* THTMLResources::Items(int index) const { return static_cast<THTMLResource*>(TXOMClass::Items(index)); }

THTMLResource* THTMLResources::Add() { return static_cast<THTMLResource*>(TXOMClass::Add()); }

} // namespace zf
