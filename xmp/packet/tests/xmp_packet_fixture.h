#pragma once
// What the packet tests share: the schema catalogue installed as XMPModel, and packet texts as line lists.

#include <string>

#include "metadata/tif_unit.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/xmp_catalogue.h"
#include "xmp/schema/xmp_settings.h"

namespace zf::xmptest {

// Installs one catalogue for the whole program (built, never read from or written to a file).
inline TMacroParamModel* Catalogue() {
    static Owned<TMacroParamModel> model = [] {
        auto m = MakeOwned<TMacroParamModel>();
        InitializeXMPModel(m.get(), false);
        return m;
    }();
    XMPModel = model.get();
    return model.get();
}

// The contents of an array's elements, joined; "<none>" for no property.
inline std::string ArrayText(TMacroParam* p, const char* separator = "|") {
    if (!p) return "<none>";
    std::string out;
    for (int i = 0; i < p->ArrayContent()->Count(); ++i)
        out += (i ? separator : "") + VarToStr(p->ArrayContent()->Items(i)->Content());
    return out;
}

// The picture unit, the catalogue, and a mapping model of the test's own (filled from the catalogue by the
// first packet made).
struct TagUnitScope {
    Owned<TImageMetaMappingModel> model = MakeOwned<TImageMetaMappingModel>();
    TImageMetaMappingModel* saved = MetaMappingModel;
    bool savedDeleting = AllowIPTCDeleting;
    TagUnitScope() {
        Catalogue();
        InitTifUnit();
        MetaMappingModel = model.get();
    }
    ~TagUnitScope() {
        AllowIPTCDeleting = savedDeleting;
        MetaMappingModel = saved;
        DoneTifUnit();
    }
};

inline Owned<TStringList> Lines(const std::string& text) {
    auto lines = MakeOwned<TStringList>();
    lines->SetText(text);
    return lines;
}

inline Owned<TXMP> Parsed(const std::string& text) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    auto lines = Lines(text);
    x->LoadFromStrings(lines.get());
    return x;
}

inline constexpr const char* DcUri = "http://purl.org/dc/elements/1.1/";
inline constexpr const char* XapUri = "http://ns.adobe.com/xap/1.0/";
inline constexpr const char* ExifUri = "http://ns.adobe.com/exif/1.0/";

inline constexpr const char* RdfOpen =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
inline constexpr const char* RdfClose = "</rdf:RDF>\n</x:xmpmeta>\n";

inline std::string Packet(const std::string& body) {
    return std::string(RdfOpen) + body + RdfClose;
}

} // namespace zf::xmptest
