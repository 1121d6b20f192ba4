// Element-tree text speed: a tree of catalogue items whose XML (or JSON) text is about 10 MB, written and
// read by the element tree, beside the plain parse of the same text by libxml2 and by nlohmann-json, so
// the cost of building the tree on top of the parser can be read from the ratio. Bytes processed are the
// text's, in every case.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <nlohmann/json.hpp>

#include <string>

#include "bench/peer_ratio.h"
#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "rtl/memory_stream.h"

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

} // namespace zf

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_ElementXMLRead", "BM_LibXml2ReadMemory", "element tree from 10 MB XML"},
                                    {"BM_ElementJSONRead", "BM_NlohmannParse", "element tree from 10 MB JSON"}});
}
