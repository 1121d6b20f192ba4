// XMP packet round trips (parse the text, write it again) through TXMP beside libexiv2's XmpParser on the
// same texts: a camera packet of about 6 KB and a keyword packet of about 300 KB (2 000 keywords).

#include <benchmark/benchmark.h>

#include <exiv2/exiv2.hpp>

#include "bench/peer_ratio.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp.h"
#include "xmp/schema/xmp_catalogue.h"

namespace {

using namespace zf;

// The static model is built on the first call and lives until the program ends. XMPModel only
// borrows the pointer, so later calls just set the same address again.
void EnsureCatalogue() {
    static Owned<TMacroParamModel> model = [] {
        auto m = MakeOwned<TMacroParamModel>();
        InitializeXMPModel(m.get(), false);
        return m;
    }();
    XMPModel = model.get();
}

// The texts, written once by TXMP itself: 0 a camera packet, 1 a packet of 2 000 keywords.
std::string MakePacket(int kind) {
    EnsureCatalogue();
    auto x = MakeOwned<TXMP>();
    const char* dc = "http://purl.org/dc/elements/1.1/";
    const char* tiff = "http://ns.adobe.com/tiff/1.0/";
    const char* exif = "http://ns.adobe.com/exif/1.0/";
    x->QuickSetProperty(dc, "dc:title", "Harbour at dawn");
    x->QuickSetProperty(tiff, "tiff:Make", "NIKON CORPORATION");
    x->QuickSetProperty(tiff, "tiff:Model", "NIKON D90");
    x->QuickSetProperty(exif, "exif:GPSLatitude", "48,51.504N");
    x->QuickSetProperty(exif, "exif:ExposureTime", "1/250");
    // Only kind 0 gets these properties, from cam:Setting0 with "value 0" to cam:Setting149 with
    // "value 1043".
    for (int i = 0; kind == 0 && i < 150; ++i)
        x->QuickSetProperty("urn:camera", "cam:Setting" + std::to_string(i), "value " + std::to_string(i * 7));
    std::string keywords;
    // The comma goes in front of every entry but the first, so the joined text starts with no
    // empty keyword.
    for (int i = 0; i < (kind == 0 ? 10 : 2000); ++i)
        keywords += (i ? "," : "") + std::string("keyword number ") + std::to_string(i) + " of the harbour pictures, the boats, the nets and the morning light";
    x->QuickSetProperty(dc, "dc:subject", keywords);
    return x->DocumentText();
}

// Both texts are made on the first call, whichever kind is asked for, and making them also sets
// XMPModel, which the TXMP benchmark relies on. The kind indexes an array of two, so it must be 0
// or 1.
const std::string& PacketText(int kind) {
    static const std::string texts[2] = {MakePacket(0), MakePacket(1)};
    return texts[kind];
}

void BM_TXMPRoundTrip(benchmark::State& state) {
    const std::string& text = PacketText(static_cast<int>(state.range(0)));
    auto lines = MakeOwned<TStringList>();
    for (auto _ : state) {
        // Filling the line list is inside the timed loop because it belongs to the parse; only the
        // list object is reused between rounds.
        lines->SetText(text);
        auto x = MakeOwned<TXMP>();
        x->LoadFromStrings(lines.get());
        benchmark::DoNotOptimize(x->DocumentText());
    }
    // Each round counts the packet's size once, although the text is both read and written.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_TXMPRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PeerExiv2RoundTrip(benchmark::State& state) {
    const std::string& text = PacketText(static_cast<int>(state.range(0)));
    // Muting the log and starting the parser before the loop keeps both out of the timing.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
    for (auto _ : state) {
        Exiv2::XmpData data;
        Exiv2::XmpParser::decode(data, text);
        std::string out;
        Exiv2::XmpParser::encode(out, data);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PeerExiv2RoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The names must match the registered ones, with the argument appended after a slash.
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_TXMPRoundTrip/0", "BM_PeerExiv2RoundTrip/0", "6 KB camera packet: parse and write"},
                                    {"BM_TXMPRoundTrip/1", "BM_PeerExiv2RoundTrip/1", "300 KB packet of 2 000 keywords"}});
}
