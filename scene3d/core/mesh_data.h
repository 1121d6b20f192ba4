#pragma once
// TdxMeshData: an indexed triangle list whose vertices carry a position, a normal and texture coordinates.
// It streams as the binary property "Mesh"; the four text properties read and write the arrays for a designer
// or a stored text.

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/persistent.h"
#include "scene3d/core/maths.h"

namespace zf {

class TStream;

// Streams and texts never make a mesh larger than this many vertices or indices.
inline constexpr int32_t dxMaxMeshCount = 1 << 24;

class TdxMeshData : public TPersistent {
    ZF_CLASS(TdxMeshData, TPersistent)
public:
    TdxMeshData() = default;

    std::vector<TdxTexVertexNormal> VertexBuffer;
    // Entries 3k, 3k+1, 3k+2 form triangle k.
    std::vector<uint16_t> IndexBuffer;

    void Assign(TPersistent* Source) override;
    // Each vertex normal becomes the sum of the unit normals of the triangles that use it. A triangle with an
    // index at or above the vertex count is skipped; a trailing incomplete triangle is ignored.
    void CalcNormals();
    // True when all three indices of triangle k name a vertex.
    bool TriangleValid(size_t k) const;

    std::string Normals() const;
    std::string Points() const;
    std::string TexCoordinates() const;
    std::string TriangleIndices() const;
    void SetNormals(const std::string& Value);
    void SetPoints(const std::string& Value);
    void SetTexCoordinates(const std::string& Value);
    void SetTriangleIndices(const std::string& Value);

    void ReadMesh(TStream* Stream);
    void WriteMesh(TStream* Stream) const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void Changed();
    // Reads entries of `count` numbers each into the vertices, starting at `field` of a vertex record.
    void ParseVertexText(const std::string& Text, int Count, size_t Field);

    TNotifyEvent FOnChange;
};

} // namespace zf
