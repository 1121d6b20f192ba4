// MsMultiPartFormData: request bodies for scripts: form fields, stream parts and raw text in multipart
// or url-encoded form, with the content type the request must carry.
#include "scripting/libraries/program_libraries.h"
#include "platform/script/gui/binding_kit.h"
#include "platform/script/typed_adapters.h"
#include "transfer/net/multipart_form_data.h"

namespace zf {

namespace ms_multi_part_form_data_library {

using namespace script_bind;

void Init(TatLibrary& lib) {
    TatClass* body = lib.BindClass("TMsMultiPartFormDataStream", script_gui::LibraryClass("Classes", "tmemorystream"),
                                   TMsMultiPartFormDataStream::StaticClass());
    // Stream members (Size, Position, Read ...) come from the stream class it descends from.
    Constructor<TMsMultiPartFormDataStream>(body);
    Method<&TMsMultiPartFormDataStream::AddFormField>(body, "AddFormField");
    Method<&TMsMultiPartFormDataStream::AddStreamPart>(body, "AddStreamPart");
    Method<&TMsMultiPartFormDataStream::AddRawText>(body, "AddRawText");
    Method<&TMsMultiPartFormDataStream::PrepareStreamForDispatch>(body, "PrepareStreamForDispatch");
    Method<&TMsMultiPartFormDataStream::RequestContentType>(body, "RequestContentType");
    Property<&TMsMultiPartFormDataStream::Boundary, &TMsMultiPartFormDataStream::SetBoundary>(body, "Boundary");
    Property<&TMsMultiPartFormDataStream::MultiContentType, &TMsMultiPartFormDataStream::SetMultiContentType>(
        body, "MultiContentType");
}

} // namespace ms_multi_part_form_data_library

void RegisterMsMultiPartFormDataLibrary() {
    RegisterBindingLibrary("MsMultiPartFormData", ms_multi_part_form_data_library::Init);
}

} // namespace zf
