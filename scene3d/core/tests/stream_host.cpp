/*
 * Converts components to text and back for the tests, using memory streams and the framework's
 * binary form as the step between. Writing goes from component to binary to text; reading turns
 * text into binary and loads that into a component the caller already has. The host component here
 * publishes the value objects that such a round trip carries.
 */
#include "stream_host.h"

#include "framework/component_text.h"
#include "framework/filer.h"
#include "rtl/memory_stream.h"

namespace zf {

ZF_PUBLISHED(TdxStreamHost) {
    c.Property("Position", &TdxStreamHost::Position, &TdxStreamHost::SetPosition);
    c.Property("Scale", &TdxStreamHost::Scale, &TdxStreamHost::SetScale);
    c.Property("Margins", &TdxStreamHost::Margins, &TdxStreamHost::SetMargins);
    c.Property("BitmapRect", &TdxStreamHost::BitmapRect, &TdxStreamHost::SetBitmapRect);
    // The setter assigns into the object already attached, so a host needs SetExtraObject before
    // it reads a text that holds Extra.
    c.Property("Extra", &TdxStreamHost::Extra, &TdxStreamHost::SetExtra);
}

TdxStreamHost::TdxStreamHost(TComponent* AOwner)
    : TComponent(AOwner), FPosition(new TdxPosition({0, 0, 0})), FScale(new TdxPosition({1, 1, 1})),
      FMargins(new TdxBounds), FBitmapRect(new TdxBitmapRect) {}

TdxStreamHost::~TdxStreamHost() {
    // Only the four objects made in the constructor are freed; FExtra belongs to the caller.
    FreeAndNil(FPosition);
    FreeAndNil(FScale);
    FreeAndNil(FMargins);
    FreeAndNil(FBitmapRect);
}

namespace {

std::string Bytes(TMemoryStream* stream) {
    // The size is passed because binary data may contain zero bytes, which would cut a plain C
    // string short.
    return std::string(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

} // namespace

std::string ComponentTextOf(TComponent* AComponent) {
    auto binary = MakeOwned<TMemoryStream>();
    WriteComponent(binary.get(), AComponent);
    // The converter reads from the current position, which writing left at the end.
    binary->SetPosition(0);
    auto text = MakeOwned<TMemoryStream>();
    ComponentBinaryToText(binary.get(), text.get());
    return Bytes(text.get());
}

std::string BinaryOfText(const std::string& AText) {
    auto input = MakeOwned<TMemoryStream>();
    input->WriteBuffer(AText.data(), static_cast<int64_t>(AText.size()));
    input->SetPosition(0);
    auto binary = MakeOwned<TMemoryStream>();
    ComponentTextToBinary(input.get(), binary.get());
    return Bytes(binary.get());
}

void ReadComponentText(const std::string& AText, TComponent* AComponent) {
    const std::string binary = BinaryOfText(AText);
    auto stream = MakeOwned<TMemoryStream>();
    stream->WriteBuffer(binary.data(), static_cast<int64_t>(binary.size()));
    stream->SetPosition(0);
    ReadComponent(stream.get(), AComponent);
}

} // namespace zf
