/*
 * Streams any persistent object as component text and back by making it the Value property of a
 * small host component. Writing goes from host to binary stream to text, and reading takes the
 * opposite way. Each stream is rewound between being filled and being read.
 */
#include "value_stream_fixture.h"

#include "framework/component_text.h"
#include "framework/filer.h"
#include "rtl/memory_stream.h"

namespace zf {

ZF_PUBLISHED(TvxValueHost) {
    c.Property("Value", &TvxValueHost::Value, &TvxValueHost::SetValue);
}

namespace {

std::string StreamBytes(TMemoryStream* stream) {
    return std::string(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

} // namespace

std::string HostText(TvxValueHost* host) {
    auto binary = MakeOwned<TMemoryStream>();
    WriteComponent(binary.get(), host);
    binary->SetPosition(0);
    auto text = MakeOwned<TMemoryStream>();
    ComponentBinaryToText(binary.get(), text.get());
    return StreamBytes(text.get());
}

std::string ValueText(TPersistent* value) {
    auto host = MakeOwned<TvxValueHost>();
    host->SetName("Host");
    // The field is set directly, so SetValue does not run and the host refers to the caller's own
    // object.
    host->FValue = value;
    return HostText(host.get());
}

void ReadHostText(const std::string& text, TvxValueHost* host) {
    auto input = MakeOwned<TMemoryStream>();
    input->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    input->SetPosition(0);
    auto binary = MakeOwned<TMemoryStream>();
    ComponentTextToBinary(input.get(), binary.get());
    binary->SetPosition(0);
    ReadComponent(binary.get(), host);
}

void ReadValueText(const std::string& text, TPersistent* value) {
    auto host = MakeOwned<TvxValueHost>();
    // The host points at the caller's object during the read, so the properties in the text end up
    // in that object. Those the text does not mention are not assigned.
    host->FValue = value;
    ReadHostText(text, host.get());
}

void CopyThroughText(TPersistent* source, TPersistent* target) {
    ReadValueText(ValueText(source), target);
}

} // namespace zf
