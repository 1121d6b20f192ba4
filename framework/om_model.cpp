/*
 * Loads and saves a model as one component stream, in binary or text form. The reading methods end
 * in FromStream and the writing ones start from ToStream, so a descendant that overrides these two
 * changes files, strings and memory streams together.
 */
#include "framework/om_model.h"

#include "framework/component_stream_reader.h"
#include "framework/component_text.h"
#include "framework/filer.h"
#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"

namespace zf {

ZF_PUBLISHED(TOMModel) { c.Property("Description", &TOMModel::Description, &TOMModel::SetDescription); }

void TOMModel::Load(const std::string& fileName) {
    if (!WideFileExists(fileName)) return;
    auto stream = MakeOwned<TTntFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
    FromStream(stream.get());
    // Cleared last, because items added while reading mark the model as modified. FromStream and
    // FromString on their own leave the flag as the reading set it.
    FModified = false;
}

void TOMModel::Save(const std::string& fileName) {
    if (WideFileExists(fileName)) WideDeleteFile(fileName); // a file that cannot go makes the creation fail
    auto stream = MakeOwned<TTntFileStream>(fileName, fmCreate | fmShareDenyWrite);
    ToStream(stream.get());
    // Reached only when writing raised nothing, so a failed save leaves the flag as it was.
    FModified = false;
}

void TOMModel::ToStream(TStream* stream) { WriteComponent(stream, this); }

std::string TOMModel::AsString() {
    Owned<TMemoryStream> binary(AsStream());
    auto text = MakeOwned<TStringStream>();
    ComponentBinaryToText(binary.get(), text.get());
    return text->DataString();
}

TMemoryStream* TOMModel::AsStream() {
    // Owned frees the stream if writing throws; release then hands it to the caller.
    Owned<TMemoryStream> stream = MakeOwned<TMemoryStream>();
    ToStream(stream.get());
    stream->SetPosition(0);
    return stream.release();
}

void TOMModel::FromString(const std::string& text) {
    auto input = MakeOwned<TStringStream>(text);
    auto binary = MakeOwned<TMemoryStream>();
    ComponentTextToBinary(input.get(), binary.get());
    FromStream(binary.get());
}

void TOMModel::FromStream(TStream* stream) {
    stream->SetPosition(0);
    auto reader = MakeOwned<TOMStreamReader>();
    reader->ReadComponent(stream, this);
    Changed();
}

} // namespace zf
