/*
 * Takes the header segments of a JPEG stream apart into a list of code and data pairs, finds them
 * by kind or code, and writes them back in ranked order. Reading repeats ReadOne until the bytes
 * no longer start a segment; finding by kind goes through the Kinds table and IsKind. A marker's
 * rank is computed once, from its code and, for JFIF and EXIF, from whether it is the list's first
 * of that kind, so code and list must be in place before MarkerAppOrder is first asked.
 */
#include "metadata/jpg_markers.h"

#include <algorithm>
#include <vector>

#include "framework/stream_classes.h"
#include "metadata/list_search.h"
#include "metadata/swapped_io.h"
#include "metadata/tif_tags.h"
#include "rtl/format.h"

namespace zf {

ZF_PUBLISHED(TJpgMarker) {
    c.Property("AppCode", &TJpgMarker::AppCode, &TJpgMarker::SetAppCode);
    // The getter fills the cached rank, hence the cast; the value is derived, so it is not stored.
    c.Property("MarkerAppOrder", [](const TJpgMarker& m) { return const_cast<TJpgMarker&>(m).MarkerAppOrder(); })
        .Stored(false);
}

ZF_IMPLEMENT_CLASS(TJpgMarkers)

namespace {

struct TKindInfo {
    int Code;
    std::string_view Signature;
};

// Indexed by TJpgAppKind, so the rows must keep the enum's order. The explicit lengths keep the
// zero bytes, at which a view built from the bare literal would stop.
constexpr TKindInfo Kinds[] = {
    {0xFFE0, {"JFIF\0", 5}},
    {0xFFE0, {"JFXX\0", 5}},
    {0xFFE1, {"Exif\0\0", 6}},
    {0xFFE1, {"http://ns.adobe.com/xap/1.0/\0", 29}},
    {0xFFE2, {"ICC_PROFILE\0", 12}},
    {0xFFE3, {"META\0\0", 6}},
    {0xFFEC, {}},
    {0xFFEC, {"Ducky\0", 6}},
    {0xFFED, {"Photoshop 3.0\0", 14}},
    {0xFFEE, {}},
    {0xFFFE, {}},
};

bool IsKind(TJpgMarker* marker, TJpgAppKind kind) {
    if (marker->AppCode() != Kinds[kind].Code) return false;
    if (kind == jaCommentApp) return true;
    std::string_view signature = Kinds[kind].Signature;
    // Only the four letters and one zero are compared for EXIF; the sixth byte may hold any value.
    if (kind == jaExifApp) signature.remove_suffix(1);
    TDataMemoryStream* data = marker->Data();
    if (signature.empty() || data->Size() == 0) return false;
    // Data shorter than the signature is compared over its own length, which also keeps the read
    // inside the buffer: a segment holding just the four bytes "JFIF" still matches.
    const size_t compared = std::min<size_t>(signature.size(), static_cast<size_t>(data->Size()));
    return std::string_view(static_cast<const char*>(data->Memory()), compared) == signature.substr(0, compared);
}

// Reads a big-endian word and does move the stream, so callers restore the position themselves.
// Bytes missing at the end count as zero, and got tells how many were read.
uint32_t PeekWord(TStream* stream, int64_t& got) {
    uint8_t bytes[2] = {0, 0};
    got = stream->Read(bytes, 2);
    return (bytes[0] << 8) | bytes[1];
}

} // namespace

std::string JpgAppSignature(int kind) {
    if (kind < 0 || kind > jaCommentApp) return {};
    return std::string(Kinds[kind].Signature);
}

int JpgAppCode(int kind) {
    return kind < 0 || kind > jaCommentApp ? 0 : Kinds[kind].Code;
}

// --- TJpgMarker -------------------------------------------------------------------------------------

TJpgMarker::TJpgMarker(TCollection* collection) : TXOMObject(collection) {}

void TJpgMarker::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FData = Create<TDataMemoryStream>();
}

void TJpgMarker::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FData);
}

void TJpgMarker::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    if (auto* other = dynamic_cast<TJpgMarker*>(source)) {
        CopyDataStream(FData, other->FData);
    }
}

void TJpgMarker::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    DefineDataStreamProperty(filer, "DataStream", FData, FData->Size() > 0);
}

// The first JFIF segment ranks 5 and other FFE0 segments 6; the first EXIF segment ranks 10 and
// other FFE1 segments, such as XMP, 15. Codes without a case get 10000 plus their index, so index
// 3 gives 10003 and they follow the rest in list order.
int32_t TJpgMarker::MarkerAppOrder() {
    if (FMarkerAppOrder != -1000) return FMarkerAppOrder;
    auto* list = dynamic_cast<TJpgMarkers*>(Collection());
    switch (FAppCode) {
    case 0xFFE0: FMarkerAppOrder = list && list->FindMarker(jaJfifApp) == this ? 5 : 6; break;
    case 0xFFFE: FMarkerAppOrder = 7; break;
    case 0xFFE1: FMarkerAppOrder = list && list->FindMarker(jaExifApp) == this ? 10 : 15; break;
    case 0xFFED: FMarkerAppOrder = 18; break;
    case 0xFFE2: FMarkerAppOrder = 20; break;
    case 0xFFE3: FMarkerAppOrder = 30; break;
    case 0xFFEC: FMarkerAppOrder = 121; break;
    case 0xFFEE: FMarkerAppOrder = 140; break;
    default: FMarkerAppOrder = 10000 + Index(); break;
    }
    return FMarkerAppOrder;
}

void TJpgMarker::SaveToStream(TStream* stream) {
    const int64_t size = FData->Size();
    // A segment is never dropped: one too large for its length field stops the write.
    if (size > MaxJpgMarkerData)
        throw Exception(Format("A JPEG segment of %d bytes does not fit its length field.", {size}));
    WriteWordSwapped(stream, static_cast<uint32_t>(FAppCode), true);
    // The length counts its own two bytes: 14 bytes of data are announced as 16.
    WriteWordSwapped(stream, static_cast<uint32_t>(size + 2), true);
    if (size > 0) stream->CopyFrom(FData, 0);
}

// --- TJpgMarkers -------------------------------------------------------------------------------------

TJpgMarkers::TJpgMarkers(TPersistent* owner, const std::string& name)
    : TXOMClass(TJpgMarker::StaticClass(), owner, name) {}

int32_t TJpgMarkers::ParseFromStream(TStream* stream) {
    int32_t count = 0;
    if (!stream) return 0;
    while (ReadOne(stream)) ++count;
    return count;
}

bool TJpgMarkers::ReadOne(TStream* stream) {
    const int64_t start = stream->Position();
    int64_t got;
    const uint32_t code = PeekWord(stream, got);
    stream->SetPosition(start);
    if (got < 2 || (code >> 8) != 0xFF || code == 0xFFD9) return false;
    TJpgMarker* marker = Add();
    stream->Seek(2, soCurrent);
    marker->SetAppCode(static_cast<int32_t>(code));
    const int64_t behindCode = stream->Position();
    const uint32_t length = PeekWord(stream, got);
    // A length that cannot hold itself or runs past the end ends the list.
    if (got < 2 || length < 2 || behindCode + length > stream->Size()) return false;
    if (length > 2) marker->Data()->CopyFrom(stream, length - 2);
    marker->Data()->SetPosition(0);
    stream->SetPosition(behindCode + length);
    // Pairs of FF fill bytes before the next marker are skipped: with FF FF FF E1 the first pair
    // is dropped and the second is handed back by the seek below.
    uint32_t fill = PeekWord(stream, got);
    while (got == 2 && fill == 0xFFFF) fill = PeekWord(stream, got);
    stream->Seek(-got, soCurrent);
    return true;
}

void TJpgMarkers::SaveToStream(TStream* stream) {
    // Segments of equal writing order keep their list order: the chunks of a colour profile must stay in
    // sequence.
    std::vector<TJpgMarker*> order;
    for (int i = 0; i < Count(); ++i) order.push_back(Items(i));
    std::stable_sort(order.begin(), order.end(),
                     [](TJpgMarker* a, TJpgMarker* b) { return a->MarkerAppOrder() < b->MarkerAppOrder(); });
    // Filling the places in ascending order leaves those already settled alone, and the list
    // itself ends up in writing order.
    for (size_t k = 0; k < order.size(); ++k) order[k]->SetIndex(static_cast<int>(k));
    for (TJpgMarker* marker : order) marker->SaveToStream(stream);
}

TJpgMarker* TJpgMarkers::FindMarker(TJpgAppKind kind) const {
    if (kind < jaJfifApp || kind > jaCommentApp) return nullptr;
    return FirstListItem<TJpgMarker>(this, [kind](TJpgMarker* marker) { return IsKind(marker, kind); });
}

TJpgMarker* TJpgMarkers::FindMarkerApp(int code) const {
    return FirstListItem<TJpgMarker>(this, [code](TJpgMarker* marker) { return marker->AppCode() == code; });
}

void TJpgMarkers::DeleteMarker(TJpgAppKind kind) {
    // Runs backwards because freeing an item takes it out of the list and moves the later ones
    // down.
    for (int i = Count() - 1; i >= 0; --i)
        if (kind >= jaJfifApp && kind <= jaCommentApp && IsKind(Items(i), kind)) Items(i)->Free();
}

// Uses the first frame header: byte 0 is the sample precision, then come height and width as
// big-endian words, so 08 04 38 07 80 gives 1080 high and 1920 wide. Without a usable header both
// stay zero, which XDim and YDim hand on.
bool TJpgMarkers::Dimensions(int32_t& width, int32_t& height) const {
    width = height = 0;
    TJpgMarker* frame = nullptr;
    for (int i = 0; i < Count() && !frame; ++i)
        if (IsJpgFrameMarker(static_cast<uint32_t>(Items(i)->AppCode()))) frame = Items(i);
    if (!frame || frame->Data()->Size() < 5) return false;
    const auto* bytes = static_cast<const uint8_t*>(frame->Data()->Memory());
    height = (bytes[1] << 8) | bytes[2];
    width = (bytes[3] << 8) | bytes[4];
    if (width + height > 0) return true;
    width = height = 0;
    return false;
}

std::string TJpgMarkers::ReadDimensions() const {
    int32_t width, height;
    return Dimensions(width, height) ? std::to_string(width) + "x" + std::to_string(height) : std::string();
}

int32_t TJpgMarkers::XDim() const {
    int32_t width, height;
    Dimensions(width, height);
    return width;
}

int32_t TJpgMarkers::YDim() const {
    int32_t width, height;
    Dimensions(width, height);
    return height;
}

} // namespace zf
