// The component stream's XML form: binary input (it starts with the signature) converted to XML, any other
// input read as XML, converted to binary and back to XML.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "framework/component_xml.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Refusable([&] {
        Owned<TMemoryStream> input = fuzz::StreamOf(data, size);
        Owned<TMemoryStream> xml = MakeOwned<TMemoryStream>();
        if (size >= 4 && std::memcmp(data, "TPF0", 4) == 0) {
            ObjectBinaryToXML(input.get(), xml.get());
            xml->SetPosition(0);
        } else {
            xml.reset(input.release());
        }
        Owned<TMemoryStream> binary = MakeOwned<TMemoryStream>();
        ObjectXMLToBinary(xml.get(), binary.get());
        binary->SetPosition(0);
        Owned<TMemoryStream> again = MakeOwned<TMemoryStream>();
        ObjectBinaryToXML(binary.get(), again.get());
    });
    return 0;
}
