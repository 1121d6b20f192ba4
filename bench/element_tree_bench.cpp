// Element-tree text speed: a tree of catalogue items whose XML (or JSON) text is about 10 MB, written and
// read by the element tree, beside the plain parse of the same text by libxml2 and by nlohmann-json, so
// the cost of building the tree on top of the parser can be read from the ratio. Bytes processed are the
// text's, in every case. Then the XML readers of outside input (the element tree, XMP packets, GPX logs)
// on start tags of many attributes.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <nlohmann/json.hpp>

#include <string>

#include "bench/peer_ratio.h"
#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "framework/xml_attribute_bound.h"
#include "metadata/gps/gpx.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp.h"
#include "xmp/schema/xmp_catalogue.h"

namespace zf {
namespace {

constexpr size_t TargetSize = 10 * 1000 * 1000;
// Every case runs untimed first: a first pass touches fresh memory, which is the steady state of neither
// side.
constexpr double WarmUp = 0.5;

// Each item has a name of its own: a JSON object keeps one value of a key, so with one name for all the
// peer's document would keep only the last item, a few hundred bytes, where ours holds the whole catalogue.
void AddItem(TcvElements* list, int i) {
    TcvElement* item = list->Add();
    item->SetName("Item" + std::to_string(i));
    item->SetAllowDuplicates(true);
    item->SetAttr("id", i);
    item->AddProp("Name", Variant::FromText("Item number " + std::to_string(i), varOleStr));
    item->AddProp("Size", i * 37);
    item->AddProp("Price", i * 0.25);
    item->AddProp("InStock", i % 3 == 0);
    item->AddProp("Added", VarFromDateTime(45000.0 + i / 1000.0));
    item->AddProp("Note", Variant::FromText("5 < 6 & \"quoted\" text", varOleStr));
    TcvElement* tags = item->AddProp("Tags", Unassigned());
    for (const char* tag : {"red", "green", "blue"}) tags->AddProp("Tag", tag);
}

// A tree with items enough for its text (as made by `text`) to reach about 10 MB.
template <class TextOf>
Owned<TcvElement> CatalogTree(TextOf text) {
    auto probe = MakeOwned<TcvElement>(nullptr);
    probe->SetName("Catalog");
    for (int i = 0; i < 1000; ++i) AddItem(probe->Elements(), i);
    const size_t perThousand = text(probe.get()).size();
    const int count = static_cast<int>(1000 * TargetSize / perThousand);
    auto top = MakeOwned<TcvElement>(nullptr);
    top->SetName("Catalog");
    top->SetAllowDuplicates(true);
    for (int i = 0; i < count; ++i) AddItem(top->Elements(), i);
    return top;
}

std::string XmlText(TcvElement* e) {
    std::string text;
    e->SaveAsXML(text);
    return text;
}

std::string JsonText(TcvElement* e) {
    std::string text;
    e->SaveAsJSONString(text);
    return text;
}

TcvElement* XmlTree() {
    static Owned<TcvElement> tree = CatalogTree(XmlText);
    return tree.get();
}

TcvElement* JsonTree() {
    static Owned<TcvElement> tree = CatalogTree(JsonText);
    return tree.get();
}

const std::string& XmlDocument() {
    static const std::string text = XmlText(XmlTree());
    return text;
}

const std::string& JsonDocument() {
    static const std::string text = JsonText(JsonTree());
    return text;
}

// The documents are made before a case runs, so that a case's own calls are its passes alone (as
// callgrind counts them).
void MakeXmlDocument(const benchmark::State&) { XmlDocument(); }
void MakeJsonDocument(const benchmark::State&) { JsonDocument(); }

void Processed(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

} // namespace

static void BM_ElementXMLWrite(benchmark::State& state) {
    TcvElement* tree = XmlTree();
    auto stream = MakeOwned<TMemoryStream>();
    for (auto _ : state) {
        stream->Clear();
        tree->SaveAsXMLStream(stream.get());
    }
    Processed(state, static_cast<size_t>(stream->Size()));
}
BENCHMARK(BM_ElementXMLWrite)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp);

// Each pass makes its tree and frees it, as the peers make and free their documents: however few passes a
// run takes, both sides are measured for the same work.
static void BM_ElementXMLRead(benchmark::State& state) {
    const std::string& text = XmlDocument();
    for (auto _ : state) {
        auto tree = MakeOwned<TcvElement>(nullptr);
        tree->LoadFromXML(text);
    }
    Processed(state, text.size());
}
BENCHMARK(BM_ElementXMLRead)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp)->Setup(MakeXmlDocument);

static void BM_LibXml2ReadMemory(benchmark::State& state) {
    const std::string& text = XmlDocument();
    xmlInitParser();
    for (auto _ : state) {
        const int options = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
        xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, options);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    Processed(state, text.size());
}
BENCHMARK(BM_LibXml2ReadMemory)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp)->Setup(MakeXmlDocument);

static void BM_ElementJSONWrite(benchmark::State& state) {
    TcvElement* tree = JsonTree();
    std::string text;
    for (auto _ : state) tree->SaveAsJSONString(text);
    Processed(state, text.size());
}
BENCHMARK(BM_ElementJSONWrite)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp);

static void BM_ElementJSONRead(benchmark::State& state) {
    const std::string& text = JsonDocument();
    for (auto _ : state) {
        auto tree = MakeOwned<TcvElement>(nullptr);
        // Keys are appended without looking for an earlier one of the same name: the reader's path that
        // this row has always measured (the keyed one looks each key up among its siblings).
        tree->SetAllowDuplicates(true);
        tree->LoadFromJSON(text);
    }
    Processed(state, text.size());
}
BENCHMARK(BM_ElementJSONRead)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp)->Setup(MakeJsonDocument);

static void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = JsonDocument();
    for (auto _ : state) {
        auto json = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    Processed(state, text.size());
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp)->Setup(MakeJsonDocument);

// --- start tags of many attributes ---
// libxml2 checks each attribute of a tag against all before it, and the trees built on it looked each one up
// in the attributes so far: each reader's time per attribute (the counter "per_attribute") from 1 000 to
// 100 000 attributes. In the "Tags" runs the attributes fill tags of at most the bound, so that every
// document reads whole; in the "OneTag" runs they are one tag, refused beyond the bound after one pass.

// count attributes in tags of at most perTag: open, then each tag as "<" + tag + its attributes + "/>", then
// close; the first tag of each also carries fixed.
std::string AttributeDocument(size_t count, size_t perTag, const std::string& open, const std::string& tag,
                              const std::string& fixed, const std::string& close) {
    std::string text = open;
    for (size_t done = 0; done < count;) {
        text += "<" + tag + fixed;
        for (size_t i = 0; i < perTag && done < count; ++i, ++done)
            text += " a:n" + std::to_string(done) + "=\"" + std::to_string(done % 1000) + "\"";
        text += "/>";
    }
    return text + close;
}

void PerAttribute(benchmark::State& state, size_t count) {
    state.counters["per_attribute"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Room for each reader's few fixed attributes of a tag beside the counted ones.
size_t TagSize(const benchmark::State& state, bool oneTag) {
    return oneTag ? size_t(state.range(0)) : MaxXMLAttributesPerElement - 4;
}

void BM_ManyAttributesXMP(benchmark::State& state, bool oneTag) {
    static Owned<TMacroParamModel> catalogue = [] {
        auto m = MakeOwned<TMacroParamModel>();
        InitializeXMPModel(m.get(), false);
        return m;
    }();
    XMPModel = catalogue.get();
    const size_t count = size_t(state.range(0));
    auto lines = MakeOwned<TStringList>();
    lines->SetText(AttributeDocument(count, TagSize(state, oneTag),
                                     "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                     "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">",
                                     "rdf:Description", " rdf:about=\"\" xmlns:a=\"urn:a\"", "</rdf:RDF></x:xmpmeta>"));
    for (auto _ : state) {
        auto x = MakeOwned<TXMP>();
        x->LoadFromStrings(lines.get());
        benchmark::DoNotOptimize(x->HasXMP());
    }
    PerAttribute(state, count);
}

void BM_ManyAttributesGPX(benchmark::State& state, bool oneTag) {
    const size_t count = size_t(state.range(0));
    const std::string text = AttributeDocument(count, TagSize(state, oneTag), "<gpx><trk><trkseg>", "trkpt",
                                               " lat=\"1.5\" lon=\"2.5\" xmlns:a=\"urn:a\"", "</trkseg></trk></gpx>");
    for (auto _ : state) {
        auto gpx = MakeOwned<TGPX>();
        try {
            gpx->LoadGPXText(text);
        } catch (const EXMLReadError&) {
        }
        benchmark::DoNotOptimize(gpx->Tracks()->Count());
    }
    PerAttribute(state, count);
}

void BM_ManyAttributesElementTree(benchmark::State& state, bool oneTag) {
    const size_t count = size_t(state.range(0));
    const std::string text =
        AttributeDocument(count, TagSize(state, oneTag), "<r>", "e", " xmlns:a=\"urn:a\"", "</r>");
    for (auto _ : state) {
        auto tree = MakeOwned<TcvElement>();
        try {
            tree->LoadFromXML(text);
        } catch (const EXMLReadError&) {
        }
        benchmark::DoNotOptimize(tree->Count());
    }
    PerAttribute(state, count);
}

#define ZF_MANY_ATTRIBUTES(reader)                                                                            \
    BENCHMARK_CAPTURE(BM_ManyAttributes##reader, Tags, false)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_ManyAttributes##reader, OneTag, true)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
ZF_MANY_ATTRIBUTES(XMP)
ZF_MANY_ATTRIBUTES(GPX)
ZF_MANY_ATTRIBUTES(ElementTree)
#undef ZF_MANY_ATTRIBUTES

} // namespace zf

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_ElementXMLRead", "BM_LibXml2ReadMemory", "element tree from 10 MB XML"},
                                    {"BM_ElementJSONRead", "BM_NlohmannParse", "element tree from 10 MB JSON"}});
}
