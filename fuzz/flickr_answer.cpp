// A Flickr answer read into each kind of answer object, as the client reads what the service sends.
#include "fuzz/fuzz_support.h"
#include "transfer/web/flickr/flickr_xml.h"

using namespace zf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Bytes(data, size);
    // The guard sits inside the lambda, with a new TAPIError per call, so a target that refuses
    // the text does not keep the remaining ones from reading it.
    auto read = [&](TFlickrXml& target) {
        fuzz::Refusable([&] {
            TAPIError error;
            target.CheckResponse(text, error);
        });
    };
    TFlickrPhoto photo(nullptr);
    TFlickrPhotoList photos(nullptr);
    TFlickrPhotoset set(nullptr);
    TFlickrPhotosetList sets(nullptr);
    TFlickrPeople people(nullptr);
    TFlickrCollection collection(nullptr);
    TFlickrSizeList sizes(nullptr);
    for (TFlickrXml* target : std::initializer_list<TFlickrXml*>{&photo, &photos, &set, &sets, &people,
                                                                  &collection, &sizes})
        read(*target);
    TFlickrXml plain;
    // Called outside Refusable: even one of the runtime's exceptions leaves the function here and
    // counts as a finding, unlike in the CheckResponse calls above.
    plain.ParsePhotoID(text);
    return 0;
}
