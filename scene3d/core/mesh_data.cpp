/*
 * Fills, copies and streams an indexed triangle mesh held in two arrays, VertexBuffer and
 * IndexBuffer. The three vertex texts are views of the same vertex records, so setting one
 * rewrites its own fields and also decides how many vertices remain. Assign and the text setters
 * end in Changed, which tells the owner through FOnChange. Indices are not checked against the
 * vertex count when they are set or read, so the arrays can arrive in either order; TriangleValid
 * makes that check when triangles are used.
 */
#include "scene3d/core/mesh_data.h"

#include <algorithm>
#include <cstring>

#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/int_text.h"
#include "rtl/streams.h"

namespace zf {

ZF_PUBLISHED(TdxMeshData) {
    // The arrays travel in the binary "Mesh" property; the texts are for designers and stored texts.
    c.Property("Normals", &TdxMeshData::Normals, &TdxMeshData::SetNormals).Stored(false);
    c.Property("Points", &TdxMeshData::Points, &TdxMeshData::SetPoints).Stored(false);
    c.Property("TexCoordinates", &TdxMeshData::TexCoordinates, &TdxMeshData::SetTexCoordinates).Stored(false);
    c.Property("TriangleIndices", &TdxMeshData::TriangleIndices, &TdxMeshData::SetTriangleIndices).Stored(false);
}

void TdxMeshData::Changed() {
    if (FOnChange) FOnChange(this);
}

// Copies the mesh but not the source's FOnChange: the handler called is the one set on this
// object. Any other kind of source, null included, goes to the base class.
void TdxMeshData::Assign(TPersistent* Source) {
    if (auto* mesh = dynamic_cast<TdxMeshData*>(Source)) {
        VertexBuffer = mesh->VertexBuffer;
        IndexBuffer = mesh->IndexBuffer;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

bool TdxMeshData::TriangleValid(size_t k) const {
    const size_t n = VertexBuffer.size();
    // The size test comes first so that the reads after it stay inside IndexBuffer. With 7
    // indices, k = 1 needs entry 5 and passes, while k = 2 needs entry 8 and fails.
    return 3 * k + 2 < IndexBuffer.size() && IndexBuffer[3 * k] < n && IndexBuffer[3 * k + 1] < n &&
           IndexBuffer[3 * k + 2] < n;
}

void TdxMeshData::CalcNormals() {
    const auto position = [&](uint16_t i) {
        const TdxTexVertexNormal& v = VertexBuffer[i];
        return TdxVector{v.X, v.Y, v.Z, 1};
    };
    // Sums start from zero, or a second call would add to the first result. Only vertices named by
    // an index are cleared; the others keep the normals they had.
    for (uint16_t i : IndexBuffer)
        if (i < VertexBuffer.size()) {
            VertexBuffer[i].NX = 0;
            VertexBuffer[i].NY = 0;
            VertexBuffer[i].NZ = 0;
        }
    for (size_t k = 0; 3 * k + 2 < IndexBuffer.size(); ++k) {
        if (!TriangleValid(k)) continue;
        const uint16_t i0 = IndexBuffer[3 * k], i1 = IndexBuffer[3 * k + 1], i2 = IndexBuffer[3 * k + 2];
        // The corners go in as i2, i1, i0, the reverse of their stored order; swapping them would
        // turn the normals to the other side.
        const TdxVector n = dxCalcPlaneNormal(position(i2), position(i1), position(i0));
        // The sum is not scaled back to unit length: a vertex shared by two triangles that both
        // face (0, 0, 1) ends with (0, 0, 2).
        for (uint16_t i : {i0, i1, i2}) {
            VertexBuffer[i].NX += n.X;
            VertexBuffer[i].NY += n.Y;
            VertexBuffer[i].NZ += n.Z;
        }
    }
}

// --- texts --------------------------------------------------------------------------------------------

namespace {

// The reserve argument is a guess at characters per item; a low one costs only a reallocation.
template <class Item, class Emit>
std::string JoinEntries(const std::vector<Item>& items, size_t reserve, const Emit& emit) {
    std::string text;
    text.reserve(items.size() * reserve);
    for (const Item& item : items) emit(text, item);
    return text;
}

} // namespace

std::string TdxMeshData::Points() const {
    return JoinEntries(VertexBuffer, 40, [](std::string& t, const TdxTexVertexNormal& v) {
        t += dxFloatToStr(v.X) + " " + dxFloatToStr(v.Y) + " " + dxFloatToStr(v.Z) + "  ";
    });
}

std::string TdxMeshData::Normals() const {
    return JoinEntries(VertexBuffer, 40, [](std::string& t, const TdxTexVertexNormal& v) {
        t += dxFloatToStr(v.NX) + " " + dxFloatToStr(v.NY) + " " + dxFloatToStr(v.NZ) + "  ";
    });
}

std::string TdxMeshData::TexCoordinates() const {
    return JoinEntries(VertexBuffer, 28, [](std::string& t, const TdxTexVertexNormal& v) {
        t += dxFloatToStr(v.TU) + " " + dxFloatToStr(v.TV) + "  ";
    });
}

std::string TdxMeshData::TriangleIndices() const {
    std::string text;
    // Seven characters cover the longest entry: five digits for 65535, its space and the extra
    // space that closes a triangle.
    text.reserve(IndexBuffer.size() * 7);
    for (size_t i = 0; i < IndexBuffer.size(); ++i) {
        text += IntToStr(IndexBuffer[i]) + " ";
        if (i % 3 == 2) text += " ";
    }
    return text;
}

// Field counts floats, not bytes, from the start of a vertex record. Vertices that already exist
// keep their other fields and new ones start at zero, so points, normals and texture coordinates
// can be set in any order. An empty text removes all vertices.
void TdxMeshData::ParseVertexText(const std::string& Text, int Count, size_t Field) {
    const int length = static_cast<int>(Text.size());
    int pos = 1;
    size_t n = 0;
    while (pos < length && n < static_cast<size_t>(dxMaxMeshCount)) {
        ++n;
        if (VertexBuffer.size() < n) VertexBuffer.resize(n, TdxTexVertexNormal{});
        // Taken anew for each entry, after the resize, which may move the array.
        float* values = reinterpret_cast<float*>(&VertexBuffer[n - 1]) + Field;
        for (int i = 0; i < Count; ++i) {
            try {
                // The token reader moves pos forward. With Count 3, "1 x 2 3 4" sets only the
                // first value of entry 0, then gives 2, 3, 4 to entry 1.
                values[i] = dxStrToFloat(dxGetTokenAt(pos, Text, " ,"));
            } catch (const EConvertError&) {
                // The bad token ends this entry; the next token starts the next one.
                break;
            }
        }
    }
    if (VertexBuffer.size() > n) VertexBuffer.resize(n);
    Changed();
}

void TdxMeshData::SetPoints(const std::string& Value) {
    ParseVertexText(Value, 3, offsetof(TdxTexVertexNormal, X) / sizeof(float));
}

void TdxMeshData::SetNormals(const std::string& Value) {
    ParseVertexText(Value, 3, offsetof(TdxTexVertexNormal, NX) / sizeof(float));
}

void TdxMeshData::SetTexCoordinates(const std::string& Value) {
    ParseVertexText(Value, 2, offsetof(TdxTexVertexNormal, TU) / sizeof(float));
}

void TdxMeshData::SetTriangleIndices(const std::string& Value) {
    const int length = static_cast<int>(Value.size());
    int pos = 1;
    size_t n = 0;
    while (pos < length && n < static_cast<size_t>(dxMaxMeshCount)) {
        const std::string token = dxGetTokenAt(pos, Value, " ");
        int64_t index = 0;
        const bool number = TryStrToInt64(token, index);
        // An index a 16-bit entry cannot hold names no vertex: it is left out.
        if (number && (index < 0 || index > 0xFFFF)) continue;
        // A token that is no number still takes a slot, which keeps its old value or the 0 of a
        // new one. An index out of range takes none, so later ones move up: "0 70000 12" gives 0,
        // 12.
        ++n;
        if (IndexBuffer.size() < n) IndexBuffer.resize(n, 0);
        if (number) IndexBuffer[n - 1] = static_cast<uint16_t>(index);
    }
    if (IndexBuffer.size() > n) IndexBuffer.resize(n);
    Changed();
}

// --- binary property ----------------------------------------------------------------------------------

namespace {

// A count read from the stream, cut to what the stream still holds of whole records and to the mesh limit.
size_t BoundedCount(TStream* stream, int32_t count, size_t recordSize) {
    if (count <= 0) return 0;
    // A position past the end counts as nothing left. With 101 bytes left and 2-byte records, a
    // count of 1000 becomes 50, so a damaged count cannot force a huge allocation.
    const int64_t left = std::max<int64_t>(stream->Size() - stream->Position(), 0);
    return static_cast<size_t>(
        std::min<int64_t>({count, dxMaxMeshCount, left / static_cast<int64_t>(recordSize)}));
}

int32_t ReadCount(TStream* stream) {
    int32_t count = 0;
    // A stream that ends inside the count reads as an empty array, not as an error.
    if (stream->Read(&count, 4) != 4) return 0;
    return count;
}

} // namespace

// Layout: vertex count, raw vertex records, index count, raw indices. A count of zero still clears
// the old array.
void TdxMeshData::ReadMesh(TStream* Stream) {
    const size_t vertices = BoundedCount(Stream, ReadCount(Stream), sizeof(TdxTexVertexNormal));
    VertexBuffer.assign(vertices, TdxTexVertexNormal{});
    if (vertices) Stream->ReadBuffer(VertexBuffer.data(), static_cast<int64_t>(vertices * sizeof(TdxTexVertexNormal)));
    const size_t indices = BoundedCount(Stream, ReadCount(Stream), sizeof(uint16_t));
    IndexBuffer.assign(indices, 0);
    if (indices) Stream->ReadBuffer(IndexBuffer.data(), static_cast<int64_t>(indices * sizeof(uint16_t)));
}

void TdxMeshData::WriteMesh(TStream* Stream) const {
    const auto vertices = static_cast<int32_t>(VertexBuffer.size());
    Stream->WriteBuffer(&vertices, 4);
    // The sizes 32 and 2 must equal the record sizes ReadMesh uses, so a change to the vertex
    // record has to be made here too.
    if (vertices) Stream->WriteBuffer(VertexBuffer.data(), static_cast<int64_t>(vertices) * 32);
    const auto indices = static_cast<int32_t>(IndexBuffer.size());
    Stream->WriteBuffer(&indices, 4);
    if (indices) Stream->WriteBuffer(IndexBuffer.data(), static_cast<int64_t>(indices) * 2);
}

// The property is written only while there are vertices; indices alone are not streamed.
void TdxMeshData::DefineProperties(TFiler* Filer) {
    Filer->DefineBinaryProperty(
        "Mesh", [this](TStream* stream) { ReadMesh(stream); },
        [this](TStream* stream) { WriteMesh(stream); }, !VertexBuffer.empty());
}

} // namespace zf
