/*
 * Streams a data object or list as the published property of a small component, in binary or text
 * form. The binary form is the base: AsString has SaveToStream write it to memory and converts the
 * result, while FromString converts the text back and hands it to LoadFromStream. The file methods
 * choose between the two forms by format and build on these same methods.
 */
#include "framework/xom_streamer.h"

#include "framework/component_stream_reader.h"
#include "framework/component_text.h"
#include "framework/filer.h"
#include "framework/safe_file.h"
#include "framework/wide_file_stream.h"
#include "framework/xom_class.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"

namespace zf {

// The carried object and list are written only because their properties have setters.
ZF_IMPLEMENT_CLASS(TXOMBaseStreamer)
ZF_PUBLISHED(TXOMObjectStreamer) {
    // The property name is written into the stream, so renaming it would cut the link to data
    // already saved. The same holds for "XOMClass" below.
    c.Property("XOMObject", &TXOMObjectStreamer::XOMObject, &TXOMObjectStreamer::SetXOMObject);
}
ZF_PUBLISHED(TXOMClassStreamer) {
    c.Property("XOMClass", &TXOMClassStreamer::XOMClass, &TXOMClassStreamer::SetXOMClass);
}
ZF_PUBLISHED(TXOMBaseLoadSaveComponent) {
    c.Property("DataObject", &TXOMBaseLoadSaveComponent::DataObject,
               &TXOMBaseLoadSaveComponent::SetDataObject);
}

namespace {

// The text form as lines that each end with CR LF.
std::string TextLines(const std::string& text) {
    // "a\nb" becomes "a\r\nb\r\n": the list splits the text into lines and puts the new break
    // after each, the last included.
    auto lines = MakeOwned<TStringList>();
    lines->SetText(text);
    lines->SetLineBreak("\r\n");
    return lines->Text();
}

} // namespace

void TXOMBaseStreamer::SaveToStream(TStream* stream) {
    if (!stream) return;
    if (dynamic_cast<TMemoryStream*>(stream)) {
        WriteComponent(stream, this);
        return;
    }
    // Writing to memory first means that an error while the component is written leaves the target
    // stream untouched. A count of 0 makes CopyFrom take the whole buffer from its start, so no
    // rewind is needed.
    auto buffer = MakeOwned<TMemoryStream>();
    WriteComponent(buffer.get(), this);
    stream->Seek(0, soEnd);
    stream->CopyFrom(buffer.get(), 0);
}

void TXOMBaseStreamer::LoadFromStream(TStream* stream) {
    if (!stream) return;
    auto reader = MakeOwned<TOMStreamReader>();
    if (dynamic_cast<TMemoryStream*>(stream)) {
        reader->ReadComponent(stream, this);
        return;
    }
    auto buffer = MakeOwned<TMemoryStream>();
    buffer->CopyFrom(stream, 0);
    // Copying leaves the buffer at its end, so it must be rewound or the reader would find no
    // data.
    buffer->SetPosition(0);
    reader->ReadComponent(buffer.get(), this);
}

void TXOMBaseStreamer::SaveToFile(const std::string& fileName, int format) {
    if (format == StreamFormatBinary) {
        SafeReplaceFile(fileName, [this](TStream* file) { SaveToStream(file); });
    } else if (format == StreamFormatText) {
        // The text is complete before the replacement starts, so an error while building it does
        // not touch the file.
        const std::string text = TextLines(AsString());
        SafeReplaceFile(
            fileName,
            [&text](TStream* file) { file->WriteBuffer(text.data(), static_cast<int64_t>(text.size())); },
            false);
    }
}

void TXOMBaseStreamer::LoadFromFile(const std::string& fileName, int format) {
    if (format == StreamFormatBinary) {
        // fmShareDenyNone lets others keep the file open, even for writing, while it is read.
        auto file = MakeOwned<TTntFileStream>(fileName, fmOpenRead | fmShareDenyNone);
        LoadFromStream(file.get());
    } else if (format == StreamFormatText) {
        // Through the active file system, as every other file access.
        auto file = MakeOwned<TTntFileStream>(fileName, fmOpenRead | fmShareDenyNone);
        auto lines = MakeOwned<TStringList>();
        lines->LoadFromStream(file.get());
        lines->SetLineBreak("\r\n");
        FromString(lines->Text());
    }
}

std::string TXOMBaseStreamer::AsString() {
    auto binary = MakeOwned<TMemoryStream>();
    SaveToStream(binary.get());
    // The converter reads from the current position, which is at the end after saving.
    binary->SetPosition(0);
    auto text = MakeOwned<TStringStream>();
    ComponentBinaryToText(binary.get(), text.get());
    return text->DataString();
}

void TXOMBaseStreamer::FromString(const std::string& text) {
    auto input = MakeOwned<TStringStream>(text);
    auto binary = MakeOwned<TMemoryStream>();
    // The reverse of AsString: the binary form is built completely before loading starts, so text
    // that fails to convert changes nothing in the carried object.
    ComponentTextToBinary(input.get(), binary.get());
    binary->SetPosition(0);
    LoadFromStream(binary.get());
}

TXOMObjectStreamer* TXOMObjectStreamer::CreateFor(TXOMObject* object) {
    auto* streamer = Create<TXOMObjectStreamer>(nullptr);
    streamer->SetXOMObject(object);
    return streamer;
}

TXOMClassStreamer* TXOMClassStreamer::CreateFor(TXOMClass* list) {
    auto* streamer = Create<TXOMClassStreamer>(nullptr);
    streamer->SetXOMClass(list);
    return streamer;
}

} // namespace zf
